// Key identities: one character, or character 0 followed by the PC scan-code character.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// The identity of an extended key with the given scan code.
inline std::string ExtendedKey(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Scan codes of the extended keys.
namespace scan {
constexpr int kF1 = 59;  // F1..F10 are 59..68
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kInsert = 82, kDelete = 83, kCtrlPgDn = 118, kCtrlPgUp = 132;
}  // namespace scan

// Scan code of Alt + letter (A..Z, either case), 0 for anything else.
int AltLetterScan(char letter);
// The key identity for a script key name ("Enter", "F7", "Alt-B", "Ctrl-C", "x"); empty when
// the name is unknown.
std::string KeyFromName(std::string_view name);

}  // namespace velk
