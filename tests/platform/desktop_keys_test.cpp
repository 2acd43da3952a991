// The window's keys as key identities: SDL key codes with modifiers, and text input.
#include <SDL.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/desktop_keys.h"

namespace velk {
namespace {

// These tests pin the two ways a key press becomes a string: KeyIdentity turns an SDL key code
// with its modifiers into one, and TextKeys splits UTF-8 text input into one-byte keys. A key
// without a character of its own is a zero byte followed by a scan code, which Ext builds; Enter,
// Tab and the control letters are a single byte. An empty result from KeyIdentity means the press
// gives no key here, either because the text input supplies the character or because it is a bare
// modifier. Both functions are called directly, so no window or event queue is needed.
std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(DesktopKeys, Table) {
  struct Case { const char* what; SDL_Keycode key; int mod; std::string want; };
  const Case cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, "\r"},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, "\r"},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {"Tab", SDLK_TAB, KMOD_NONE, "\t"},
      {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, Ext(15)},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {"Up", SDLK_UP, KMOD_NONE, Ext(72)},      // "H"
      {"Down", SDLK_DOWN, KMOD_NONE, Ext(80)},  // "P"
      {"Left", SDLK_LEFT, KMOD_NONE, Ext(75)},  // "K"
      {"Right", SDLK_RIGHT, KMOD_NONE, Ext(77)},
      {"Home", SDLK_HOME, KMOD_NONE, Ext(71)},
      {"End", SDLK_END, KMOD_NONE, Ext(79)},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, Ext(73)},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Ext(81)},
      {"Insert", SDLK_INSERT, KMOD_NONE, Ext(82)},
      {"Delete", SDLK_DELETE, KMOD_NONE, Ext(83)},
      {"Ctrl-PgUp", SDLK_PAGEUP, KMOD_LCTRL, Ext(132)},
      {"Ctrl-PgDn", SDLK_PAGEDOWN, KMOD_RCTRL, Ext(118)},
      {"Ctrl-Home", SDLK_HOME, KMOD_LCTRL, Ext(119)},
      {"keypad 9, Num Lock off", SDLK_KP_9, KMOD_NONE, Ext(73)},
      {"keypad 9, Num Lock on", SDLK_KP_9, KMOD_NUM, ""},  // a digit, from the text input
      {"F1", SDLK_F1, KMOD_NONE, Ext(59)},
      {"F3", SDLK_F3, KMOD_NONE, Ext(61)},
      {"F10", SDLK_F10, KMOD_NONE, Ext(68)},
      {"Shift-F1", SDLK_F1, KMOD_LSHIFT, Ext(84)},
      {"Ctrl-F1", SDLK_F1, KMOD_LCTRL, Ext(94)},
      {"Alt-F1", SDLK_F1, KMOD_LALT, Ext(104)},
      {"F11", SDLK_F11, KMOD_NONE, Ext(133)},
      {"Alt-A", SDLK_a, KMOD_LALT, Ext(30)},
      {"Alt-B", SDLK_b, KMOD_LALT, Ext(48)},
      {"Alt-E", SDLK_e, KMOD_RALT, Ext(18)},
      {"Alt-F", SDLK_f, KMOD_LALT, Ext(33)},
      {"Alt-S", SDLK_s, KMOD_LALT | KMOD_CAPS, Ext(31)},
      {"Alt-T", SDLK_t, KMOD_LALT, Ext(20)},
      {"Alt-X", SDLK_x, KMOD_LALT, Ext(45)},
      {"Alt-Q", SDLK_q, KMOD_LALT, Ext(16)},
      {"Alt-M", SDLK_m, KMOD_LALT, Ext(50)},
      {"Alt-Z", SDLK_z, KMOD_LALT, Ext(44)},
      {"Alt-1", SDLK_1, KMOD_LALT, Ext(120)},
      {"Ctrl-A", SDLK_a, KMOD_LCTRL, "\x01"},
      {"Ctrl-C", SDLK_c, KMOD_LCTRL, "\x03"},
      {"Ctrl-N", SDLK_n, KMOD_RCTRL, "\x0e"},
      {"Ctrl-Z", SDLK_z, KMOD_LCTRL, "\x1a"},
      {"plain a", SDLK_a, KMOD_NONE, ""},
      {"Shift-a", SDLK_a, KMOD_LSHIFT, ""},
      {"AltGr-q", SDLK_q, KMOD_RALT | KMOD_MODE, ""},  // types a character
      {"space", SDLK_SPACE, KMOD_NONE, ""},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyIdentity(c.key, c.mod), c.want) << c.what;
}

TEST(DesktopKeys, EveryAltLetterHasItsScanCode) {
  // The letters stand in keyboard order, because scan codes run on along a row and not through the
  // alphabet.
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; r++)
    for (std::size_t i = 0; i < rows[r].size(); i++) {
      // SDL letter codes are the lower-case ASCII values, so the distance from 'A' carries over:
      // 'Q' is 16 past 'A' and gives SDLK_q.
      SDL_Keycode key = SDLK_a + (rows[r][i] - 'A');
      // 'E' is at index 2 of the first row, so its scan code is 16 + 2 = 18, as in the table
      // above.
      EXPECT_EQ(KeyIdentity(key, KMOD_LALT), Ext(first[r] + static_cast<int>(i))) << rows[r][i];
    }
}

TEST(DesktopKeys, TextInput) {
  EXPECT_EQ(TextKeys("aZ 9?"), (std::vector<std::string>{"a", "Z", " ", "9", "?"}));
  EXPECT_EQ(TextKeys("\xc2\xb0"), (std::vector<std::string>{"\xf8"}));  // degree sign
  EXPECT_EQ(TextKeys("\xc3\xbc"), (std::vector<std::string>{"\x81"}));  // u umlaut
  EXPECT_TRUE(TextKeys("\xe2\x82\xac").empty());                          // euro: not in the set
  // A lead byte without its second byte gives no key, and the text before it is kept.
  EXPECT_EQ(TextKeys("a\xc3"), (std::vector<std::string>{"a"}));          // cut short
  // A continuation byte with no lead byte is passed over, and reading goes on with the next
  // character.
  EXPECT_EQ(TextKeys("\x80x"), (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace velk
