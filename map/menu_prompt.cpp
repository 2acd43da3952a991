// The one-line menus on the bottom row; their answer comes from the keyboard or the serial mouse.
#include "map/menu_prompt.h"

#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/view.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr char kEnter = 13;

void Put(Station& st, int row, int col, std::string_view text) {
  PutText(st.platform->Screen(), row, col, text, st.settings.text_fg, st.settings.text_bg);
}

}  // namespace

std::string MenuKey(Station& st) {
  std::string answer;
  const double start = st.platform->Seconds();
  for (;;) {
    std::string key = st.platform->PollKey();
    if (!key.empty()) {
      answer = Upper(key);
      break;
    }
    if (st.settings.serial_mouse != 0 && st.platform->PortWaiting(kSecondPort) > 2) {
      // The serial mouse may deliver the key (through the input text, kept otherwise).
      const std::string held = st.input;
      st.input.clear();
      ReadSerialMouse(st);
      std::string delivered = st.input;
      st.input = held;
      if (!delivered.empty()) {
        answer = Upper(delivered);
        break;
      }
    }
    if (std::fabs(st.platform->Seconds() - start) > kMenuTimeout_s) break;
    st.platform->Wait();
  }
  if (answer == std::string(1, kEnter)) answer.clear();
  st.pending_command = answer;
  return answer;
}

std::string MenuPrompt(Station& st, std::string_view menu_text) {
  const int r = st.display.bottom_row;
  const int h = st.display.char_height;
  std::string line = " " + std::string(menu_text) + " ? _";
  Put(st, r, 1, Fit(line, kTextColumns));
  Box(st.platform->Screen(), 0, h * (r - 1), kScreenWidth - 1, h * r - 1, kYellow);
  std::string answer = MenuKey(st);
  Put(st, r, 1, Spaces(kTextColumns));
  return answer;
}

}  // namespace velk
