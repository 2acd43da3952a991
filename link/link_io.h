// What the TNC link needs from the screen, the sounds, the prompts and the error trap.
#pragma once

#include <string>

namespace velk {

struct Station;

// The 20-character notice at the top right, framed in a colour.
void LinkNotice(Station& st, const std::string& text, int colour);
// A one-line notice in the foot band.
void LinkBand(Station& st, const std::string& text, int colour);
// A failure in the foot band, held there over the redraws (FailureNotice).
void LinkFailure(Station& st, const std::string& text);
// The failure held is over (the port came back): it need not stay.
void LinkFailureOver(Station& st);
// The console bell.
void LinkBeep(Station& st);
// Reports a failure through the error trap's messages (code 53 with the file name, 57 the
// I/O glitch, 69 the buffer overflow) and goes on: nothing is retried.
void LinkTrap(Station& st, int code, const std::string& name = "");
// Asks a question on the prompt line and returns the answer ("" for none).
std::string LinkPrompt(Station& st, const std::string& question);
// Redraws the mode status line.
void LinkModeLine(Station& st);

}  // namespace velk
