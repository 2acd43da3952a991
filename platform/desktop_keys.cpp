// The window's keys as the program's key identities, from SDL key codes and text input.
#include "platform/desktop_keys.h"

#include <SDL.h>

namespace velk {

namespace {

// Turns SDL keyboard input into the program's key strings by two routes that share no state.
// KeyIdentity maps one key press and its modifiers to a string, and returns an empty one for plain
// printable keys, because those arrive as text input, which TextKeys decodes. An extended key is
// two bytes, a zero and a scan code, which Ext builds with an explicit length since a zero inside
// a C literal would end the string.
std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// PC scan codes of the letters A..Z (what Alt and a letter gives).
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// A navigation key with its scan codes plain, with Ctrl and with Alt.
struct NavKey {
  SDL_Keycode key;
  SDL_Keycode keypad;  // the keypad key doing the same with Num Lock off
  int plain, ctrl, alt;
};
constexpr NavKey kNavKeys[] = {
    {SDLK_HOME, SDLK_KP_7, 71, 119, 151},     {SDLK_UP, SDLK_KP_8, 72, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, 73, 132, 153},   {SDLK_LEFT, SDLK_KP_4, 75, 115, 155},
    {SDLK_RIGHT, SDLK_KP_6, 77, 116, 157},    {SDLK_END, SDLK_KP_1, 79, 117, 159},
    {SDLK_DOWN, SDLK_KP_2, 80, 145, 160},     {SDLK_PAGEDOWN, SDLK_KP_3, 81, 118, 161},
    {SDLK_INSERT, SDLK_KP_0, 82, 146, 162},   {SDLK_DELETE, SDLK_KP_PERIOD, 83, 147, 163},
};

// Alt with a digit or punctuation key.
struct AltKey {
  SDL_Keycode key;
  int scan;
};
constexpr AltKey kAltKeys[] = {
    {SDLK_1, 120}, {SDLK_2, 121}, {SDLK_3, 122}, {SDLK_4, 123}, {SDLK_5, 124},
    {SDLK_6, 125}, {SDLK_7, 126}, {SDLK_8, 127}, {SDLK_9, 128}, {SDLK_0, 129},
    {SDLK_MINUS, 130}, {SDLK_EQUALS, 131}, {SDLK_LEFTBRACKET, 26}, {SDLK_RIGHTBRACKET, 27},
    {SDLK_SEMICOLON, 39}, {SDLK_QUOTE, 40}, {SDLK_BACKQUOTE, 41}, {SDLK_BACKSLASH, 43},
    {SDLK_COMMA, 51}, {SDLK_PERIOD, 52}, {SDLK_SLASH, 53},
};

// Characters beyond ASCII that the PC character set has, with their codes.
struct Cp437 {
  char32_t unicode;
  unsigned char code;
};
constexpr Cp437 kCp437[] = {
    {U'Ç', 128}, {U'ü', 129}, {U'é', 130}, {U'â', 131}, {U'ä', 132}, {U'à', 133}, {U'å', 134},
    {U'ç', 135}, {U'ê', 136}, {U'ë', 137}, {U'è', 138}, {U'ï', 139}, {U'î', 140}, {U'ì', 141},
    {U'Ä', 142}, {U'Å', 143}, {U'É', 144}, {U'æ', 145}, {U'Æ', 146}, {U'ô', 147}, {U'ö', 148},
    {U'ò', 149}, {U'û', 150}, {U'ù', 151}, {U'ÿ', 152}, {U'Ö', 153}, {U'Ü', 154}, {U'¢', 155},
    {U'£', 156}, {U'¥', 157}, {U'á', 160}, {U'í', 161}, {U'ó', 162}, {U'ú', 163}, {U'ñ', 164},
    {U'Ñ', 165}, {U'ª', 166}, {U'º', 167}, {U'¿', 168}, {U'¬', 170}, {U'½', 171}, {U'¼', 172},
    {U'¡', 173}, {U'«', 174}, {U'»', 175}, {U'ß', 225}, {U'µ', 230}, {U'±', 241}, {U'÷', 246},
    {U'°', 248}, {U'·', 250}, {U'²', 253}, {U'§', 21}, {U'¶', 20},
};

}  // namespace

// The tests run in order and the first match returns. Where several modifiers are tested together,
// Alt wins over Ctrl and Ctrl over Shift.
std::string KeyIdentity(int sdl_keycode, int sdl_mod) {
  const SDL_Keycode key = sdl_keycode;
  const bool alt = (sdl_mod & KMOD_ALT) && !(sdl_mod & KMOD_MODE);  // AltGr types characters
  const bool ctrl = (sdl_mod & KMOD_CTRL) != 0;
  const bool shift = (sdl_mod & KMOD_SHIFT) != 0;
  const bool numlock = (sdl_mod & KMOD_NUM) != 0;

  // Needs SDLK_a to SDLK_z to be consecutive. Ctrl+C gives letter 2 and so character 3; Shift
  // alone changes nothing here, as the text input carries the capital.
  if (key >= SDLK_a && key <= SDLK_z) {
    int letter = key - SDLK_a;
    if (alt) return Ext(kLetterScan[letter]);
    if (ctrl) return std::string(1, static_cast<char>(letter + 1));
    return "";
  }
  // Each modifier has its own run of ten codes: Shift+F3 has n = 2 and gives 84 + 2 = 86.
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    int n = key - SDLK_F1;
    if (alt) return Ext(104 + n);
    if (ctrl) return Ext(94 + n);
    if (shift) return Ext(84 + n);
    return Ext(59 + n);
  }
  // F11 and F12 do not continue those runs but have pairs of their own, so Ctrl+F12 gives 138.
  if (key == SDLK_F11 || key == SDLK_F12) {
    int n = key == SDLK_F12 ? 1 : 0;
    if (alt) return Ext(139 + n);
    if (ctrl) return Ext(137 + n);
    if (shift) return Ext(135 + n);
    return Ext(133 + n);
  }
  for (const NavKey& k : kNavKeys) {
    // With Num Lock on, a keypad digit matches nothing here or below and is left to the text
    // input.
    if (key == k.key || (key == k.keypad && !numlock)) {
      if (alt) return Ext(k.alt);
      if (ctrl) return Ext(k.ctrl);
      return Ext(k.plain);
    }
  }
  // Comes before the Alt test, so Alt+Enter still gives "\r".
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ctrl ? "\n" : "\r";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_TAB:
      return shift ? Ext(15) : "\t";
    case SDLK_BACKSPACE:
      return ctrl ? "\x7f" : "\b";
    default:
      break;
  }
  if (alt) {
    for (const AltKey& k : kAltKeys)
      if (key == k.key) return Ext(k.scan);
    // Stops here even when Ctrl is also held, so the table below sees Ctrl without Alt.
    return "";
  }
  if (ctrl) {
    if (key == SDLK_LEFTBRACKET) return "\x1b";
    if (key == SDLK_BACKSLASH) return "\x1c";
    if (key == SDLK_RIGHTBRACKET) return "\x1d";
    if (key == SDLK_6) return "\x1e";
    if (key == SDLK_MINUS) return "\x1f";
    if (key == SDLK_2) return Ext(3);
  }
  return "";
}

std::vector<std::string> TextKeys(std::string_view utf8) {
  std::vector<std::string> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      i++;  // a stray continuation byte
      continue;
    }
    i++;
    bool ok = true;
    // For é (C3 A9) cp starts at 3 and becomes 3 * 64 + 41 = 233, which the table turns into 130.
    // A break skips the i++, so the byte that broke the sequence is examined again as a possible
    // first byte.
    for (int k = 0; k < extra; k++, i++) {
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    if (!ok) continue;
    // Control characters and 127 fail this test and have no table entry, so they are dropped;
    // KeyIdentity supplies those keys.
    if (cp >= 0x20 && cp < 0x7F) {
      keys.emplace_back(1, static_cast<char>(cp));
      continue;
    }
    for (const Cp437& m : kCp437)
      if (m.unicode == cp) keys.emplace_back(1, static_cast<char>(m.code));
  }
  return keys;
}

}  // namespace velk
