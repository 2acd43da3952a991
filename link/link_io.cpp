// The TNC link's calls into the screen notices, the sounds, the prompts and the error trap.
#include "link/link_io.h"

#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "housekeeping/tones.h"
#include "platform/platform.h"
#include "screens/notices.h"

namespace velk {

void LinkNotice(Station& st, const std::string& text, int colour) { StatusNotice(st, text, colour); }

void LinkBand(Station& st, const std::string& text, int colour) { BandNotice(st, text, colour); }

void LinkTone(Station& st, double frequency, double ticks) { GatedTone(st, frequency, ticks); }

void LinkAlwaysTone(Station& st, double frequency, double ticks) { Tone(st, frequency, ticks); }

void LinkBeep(Station& st) { Beep(st); }

void LinkTrap(Station& st, int code, const std::string& name) { Trap(st, code, name); }

std::string LinkPrompt(Station& st, const std::string& question) {
  (void)question;
  std::string answer;
  for (;;) {
    std::string key = st.platform->PollKey();
    if (key.empty()) {
      st.platform->Wait(0.01);
      continue;
    }
    if (key == "\r" || key == "\x1b") break;
    if (key == "\b") {
      if (!answer.empty()) answer.pop_back();
    } else if (key[0] != '\0') {
      answer += key;
    }
  }
  return answer;
}

void LinkModeLine(Station& st) { CallHook(st.hooks.draw_mode_status, st); }

}  // namespace velk
