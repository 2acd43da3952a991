// The TNC link's calls into the screen notices, the sounds, the prompts and the error trap.
#include "link/link_io.h"

#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"

namespace velk {

void LinkNotice(Station& st, const std::string& text, int colour) {
  (void)st;
  (void)text;
  (void)colour;
}

void LinkBand(Station& st, const std::string& text, int colour) {
  (void)st;
  (void)text;
  (void)colour;
}

void LinkTone(Station& st, double frequency, double ticks) {
  if (st.settings.quiet == 0) st.platform->Tone(frequency, ticks);
}

void LinkAlwaysTone(Station& st, double frequency, double ticks) {
  st.platform->Tone(frequency, ticks);
}

void LinkBeep(Station& st) { st.platform->Beep(); }

void LinkTrap(Station& st, int code, const std::string& name) {
  (void)name;
  st.last_error = code;
  st.error_count += 1;
}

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

void LinkModeLine(Station& st) { (void)st; }

}  // namespace velk
