// The TNC link's calls into the screen notices, the sounds, the prompts and the error trap.
#include "link/link_io.h"

#include "core/prompts.h"
#include "core/station.h"
#include "core/status_line.h"
#include "core/text.h"
#include "core/trap.h"
#include "core/tones.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

void LinkNotice(Station& st, const std::string& text, int colour) { StatusNotice(st, text, colour); }

void LinkBand(Station& st, const std::string& text, int colour) { BandNotice(st, text, colour); }

void LinkFailure(Station& st, const std::string& text) { FailureNotice(st, text); }

void LinkFailureOver(Station& st) { DropHeldMessage(st); }

void LinkBeep(Station& st) { Beep(st); }

void LinkTrap(Station& st, int code, const std::string& name) { Trap(st, code, name); }

std::string LinkPrompt(Station& st, const std::string& question) { return Ask(st, question); }

void LinkModeLine(Station& st) { DrawStatusLine(st); }

}  // namespace velk
