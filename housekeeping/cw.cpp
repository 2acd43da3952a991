// Morse code: the table, the timing at the configured speed, and the CW read-out of news.
#include "housekeeping/cw.h"

#include <algorithm>
#include <array>

#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

namespace {

// Each entry: the character, then its code.
constexpr std::array<const char*, 42> kMorseTable = {
    "    ",     "A.-",     "B-...",   "C-.-.",   "D-..",    "E.",      "F..-.",
    "G--.",     "H....",   "I..",     "J.---",   "K-.-",    "L.-..",   "M--",
    "N-.",      "O---",    "P.--.",   "Q--.-",   "R.-.",    "S...",    "T-",
    "U..-",     "V...-",   "W.--",    "X-..-",   "Y-.--",   "Z--..",   "..-.-.-",
    ",--..--",  "=-...-",  "/-..-.",  "1.----",  "2..---",  "3...--",  "4....-",
    "5.....",   "6-....",  "7--...",  "8---..",  "9----.",  "0-----",  "?..--..",
};

constexpr int kAnnounceColumn = 6;
// Starting at column 6, the text can reach column 79.
constexpr int kAnnounceWidth = 74;
constexpr int kTextColumn = 18;  // an ALL row's packet text

}  // namespace

// Folds only a to z to upper case, then returns the matching entry from its second character on,
// so 'e' gives "." and a blank gives three blanks.
std::string MorseCode(char c) {
  const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (const char* entry : kMorseTable)
    if (entry[0] == u) return entry + 1;
  return "";
}

double CwUnitTicks(double wpm) {
  // The negated test also catches a NaN speed, which compares false with everything, so the
  // division below never gets zero or NaN.
  if (!(wpm >= kCwMinWpm)) wpm = kCwMinWpm;
  // At 20 wpm this is 1.2 / 20 = 0.06 s, or 1.092 ticks.
  return 1.2 / wpm * kTicksPerSecond;
}

void SendCw(Station& st, const std::string& text) {
  StatusNotice(st, " Paused - Sending CW", 14);
  st.trace = "Inside CW";
  if (!st.platform) return;
  const double unit = CwUnitTicks(st.settings.cw_wpm);
  for (char c : text) {
    const std::string code = MorseCode(c);
    if (code.empty()) continue;
    // Adds up all that is queued for the character, silences included, as the length of the pause
    // below. An E takes 1 + 1 + 3 = 5 units; a blank takes three times 3 + 1, then 3, so 15 units.
    double ticks = 0;
    for (char element : code) {
      const double length = element == ' ' ? 3 * unit : element == '-' ? 3 * unit : unit;
      Tone(st, element == ' ' ? kSilentHz : kCwHz, length);
      Tone(st, kSilentHz, unit);
      ticks += length + unit;
    }
    Tone(st, kSilentHz, 3 * unit);
    ticks += 3 * unit;
    // One character at a time, so that the tone queue never holds a long text.
    PauseSeconds(st, ticks / kTicksPerSecond);
  }
}

void CwTest(Station& st) {
  SendCw(st, "test de " + RTrim(Left(st.lists.plist[0], 9)));
}

void AnnounceNewest(Station& st) {
  Lists& l = st.lists;
  // The count doubles as the index of the newest row, so it is range-checked before the access.
  if (st.settings.cw_enabled == 0 || l.all_count < 1 || l.all_count >= kListRows) return;
  const std::string& rec = l.all[l.all_count];
  // A taken last row suppresses only the display; the Morse is still sent.
  if (st.platform && !LastRowTaken(st)) {
    Framebuffer& fb = st.platform->Screen();
    const int row = st.display.bottom_row;
    PutText(fb, row, 1, Spaces(kTextColumns), fb.fg, fb.bg);
    PutText(fb, row, kAnnounceColumn, Left(rec, kAnnounceWidth), fb.fg, fb.bg);
  }
  // Padding is trimmed because each blank would cost 15 units of silence.
  SendCw(st, "de " + RTrim(Left(rec, 9)) + " " + RTrim(Mid(rec, kTextColumn)));
}

}  // namespace velk
