// The one-line menus on the bottom row; their answer comes from the keyboard or the serial mouse.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Seconds MenuKey waits for an answer before it gives up.
constexpr double kMenuTimeout_s = 20;

// Waits up to 20 seconds for one key and returns it upper-cased ("" on Enter or time-out;
// an extended key is "\0" + its scan character). The answer also becomes the pending
// command letter. A serial mouse on the second port may deliver the key.
std::string MenuKey(Station& st);
// Shows " " + menu text + " ? _" on the bottom row framed in yellow, reads the answer with
// MenuKey and blanks the row again.
std::string MenuPrompt(Station& st, std::string_view menu_text);

}  // namespace velk
