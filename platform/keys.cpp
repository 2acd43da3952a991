// Key names of the headless script and the scan codes of Alt letters.
#include "platform/keys.h"

#include <cctype>

namespace velk {

// Adds the letter's place in its row to the row's first code: 'b' is at index 4 of the third row,
// so 44 + 4 = 48.
int AltLetterScan(char letter) {
  // PC keyboard rows: QWERTYUIOP from 16, ASDFGHJKL from 30, ZXCVBNM from 44.
  static constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int first[] = {16, 30, 44};
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (int r = 0; r < 3; ++r) {
    size_t at = rows[r].find(up);
    if (at != std::string_view::npos) return first[r] + static_cast<int>(at);
  }
  return 0;
}

std::string KeyFromName(std::string_view name) {
  // Comes first, so "F" alone is the letter and not an unfinished function key.
  if (name.size() == 1) return std::string(name);
  struct Named { std::string_view name; std::string key; };
  static const Named named[] = {
      {"Enter", "\r"}, {"Esc", "\x1b"}, {"Tab", "\t"}, {"Backspace", "\b"}, {"Space", " "},
      {"Up", ExtendedKey(scan::kUp)}, {"Down", ExtendedKey(scan::kDown)},
      {"Left", ExtendedKey(scan::kLeft)}, {"Right", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)}, {"End", ExtendedKey(scan::kEnd)},
      {"PgUp", ExtendedKey(scan::kPgUp)}, {"PgDn", ExtendedKey(scan::kPgDn)},
      {"Ctrl-PgUp", ExtendedKey(scan::kCtrlPgUp)}, {"Ctrl-PgDn", ExtendedKey(scan::kCtrlPgDn)},
      {"Insert", ExtendedKey(scan::kInsert)}, {"Delete", ExtendedKey(scan::kDelete)},
  };
  // Names must match exactly, including case: "enter" is unknown.
  for (const auto& n : named)
    if (n.name == name) return n.key;
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return {};
      n = n * 10 + (name[i] - '0');
    }
    // The codes are consecutive: "F10" gives 59 + 10 - 1 = 68. Numbers outside 1 to 10 are unknown
    // names.
    if (n >= 1 && n <= 10) return ExtendedKey(scan::kF1 + n - 1);
    return {};
  }
  if (name.size() == 5 && name.substr(0, 4) == "Alt-") {
    int code = AltLetterScan(name[4]);
    // A code of 0 means no letter, and has to become an empty string, which ParseScript reports as
    // an unknown key.
    return code ? ExtendedKey(code) : std::string();
  }
  if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && std::isalpha(static_cast<unsigned char>(name[5]))) {
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
    // Letters map to control characters 1 to 26: "Ctrl-C" gives 3, and "Ctrl-M" gives 13, the same
    // key as Enter.
    return std::string(1, static_cast<char>(up - 'A' + 1));
  }
  return {};
}

}  // namespace velk
