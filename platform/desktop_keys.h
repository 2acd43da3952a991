// The window's keys as the program's key identities (one character, or character 0 and a scan code).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The key identity of a key press from its SDL key code and modifier state: a control
// character ("\r", "\x1b", Ctrl letters as 1..26) or "\0" + the PC scan-code character for
// extended keys (arrows, page keys, F1..F12, Alt letters and digits). Empty when the key is
// left to the text input (printable characters) or means nothing to the program.
std::string KeyIdentity(int sdl_keycode, int sdl_mod);

// The keys of an SDL text input (UTF-8): one character key per character, in the PC
// character set; characters it has no code for are dropped.
std::vector<std::string> TextKeys(std::string_view utf8);

}  // namespace velk
