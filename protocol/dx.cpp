// DX-cluster lines: spots placed by grid square, prefix table or cluster database; talk, mail listings, band filter.
#include "protocol/dx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "protocol/gridsquare.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/messages.h"
#include "protocol/position.h"

namespace velk {

namespace {

// Spot columns count from 1 at the character after the header's separator, so column c is
// character q + c of the monitor line.
constexpr int kFreqCol = 17;        // frequency in kHz, columns 17-24
constexpr int kCallCol = 27;        // spotted callsign, columns 27-36
constexpr int kCommentCol = 40;     // comment, columns 40-75
constexpr int kCommentWidth = 36;
constexpr int kFirstListRow = 6;    // list screens show their rows from text row 6
constexpr int kLastSpotRow = 23;    // a spot line below this goes to the third row from the bottom
constexpr int kLatOffset = 2;       // random offsets of a prefix placing, whole degrees
constexpr int kLonOffset = 3;

// Capitals only, so callers put the text through Upper first.
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// A callsign as clusters spot them: 3 to 10 letters, digits, "/" or "-", with a letter and a digit.
bool IsCallsign(const std::string& call) {
  if (call.size() < 3 || call.size() > 10) return false;
  bool letter = false, digit = false;
  for (char c : call) {
    if (IsLetter(c)) letter = true;
    else if (IsDigit(c)) digit = true;
    else if (c != '/' && c != '-') return false;
  }
  return letter && digit;
}

// A whole number of optional sign and digits only.
bool ReadWhole(const std::string& text, int& value) {
  // The size limit of five includes the sign and keeps the value well inside int. An empty text or
  // a lone sign fails too, and value is left untouched on failure.
  const std::string t = Trim(text);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i >= t.size() || t.size() > 5) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (!IsDigit(t[k])) return false;
  value = static_cast<int>(Val(t));
  return true;
}

// Next random number 0..n-1, the generator stirred with the clock at every draw.
int Random(Station& st, int n) {
  DxState& dx = st.dx;
  // The remainder by 4e9 stays below 2^32, so the conversion to unsigned is defined however long
  // the clock has run.
  if (st.platform) dx.random_state ^= static_cast<unsigned>(std::fmod(std::fabs(st.platform->Seconds()) * 1000, 4e9));
  dx.random_state = dx.random_state * 1103515245u + 12345u;
  // The high half of the state is used because the low bits of such a generator repeat after short
  // periods. n must be above zero.
  return static_cast<int>((dx.random_state >> 16) % static_cast<unsigned>(n));
}

// Writes a spot line at once: below the rows of the ALL screen, else on the third row from
// the bottom. A full ALL list drops its oldest entry, so spots are shown then too.
void ShowSpotAtOnce(Station& st, const std::string& spot) {
  if (!st.platform) return;
  const int bottom = st.display.bottom_row;
  int row = -1;
  // With all_next_row at 10 and two spots already written, this one goes to row 12. The counter
  // advances even when the next line moves the spot to the fallback row.
  if (st.screen == Screen::All) row = st.dx.all_next_row + st.dx.spots_written++;
  if (row < 0 || row > kLastSpotRow || row < kFirstListRow) row = bottom - 2;
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, row, 1, Fit(spot, kTextColumns), fb.fg, fb.bg);
  if (row == kLastSpotRow) {
    const int h = st.display.char_height;
    Box(fb, 0, h * (row - 1), kScreenWidth - 1, h * row - 1, 12);
  }
}

// A place from the cluster database's "Location" line: "DD MM H DDD MM H" from column 16.
// Empty when the fields do not read as a latitude and longitude.
std::string DatabasePosition(std::string_view line, int q) {
  // The search starts at the latitude minutes and finds the blank after them; the later fields are
  // read relative to it. Minutes written with decimals therefore shift the rest without breaking
  // it, and only their first two digits are kept.
  const int blank = Instr(line, " ", q + 19);
  if (blank == 0) return "";
  const int blank2 = Instr(line, " ", blank + 7);
  if (blank2 == 0) return "";
  const std::string lat = Mid(line, q + 16, 2) + Mid(line, q + 19, 2);
  const std::string lat_h = Upper(Mid(line, blank + 1, 1));
  const std::string lon = Mid(line, blank + 3, 3) + Mid(line, blank + 7, 2);
  const std::string lon_h = Upper(Mid(line, blank2 + 1, 1));
  auto digits = [](const std::string& s, size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(c); });
  };
  // The exact lengths also refuse a line that was cut short, where Mid yields fewer characters.
  if (!digits(lat, 4) || !digits(lon, 5)) return "";
  if ((lat_h != "N" && lat_h != "S") || (lon_h != "E" && lon_h != "W")) return "";
  if (Val(Left(lat, 2)) > 90 || Val(Right(lat, 2)) >= 60) return "";
  if (Val(Left(lon, 3)) > 180 || Val(Right(lon, 2)) >= 60) return "";
  // Minutes are whole, so the two decimals stay blank: 42 36 N, 071 30 W becomes "4236.  N/07130.
  // W", the same widths as other position text.
  return lat + ".  " + lat_h + "/" + lon + ".  " + lon_h;
}

// Talk and announcements ("kind de CALL: text") go to the MAIL ring.
void TalkLine(Station& st, std::string_view line, int q) {
  // " de " has to follow a kind of 4 to 9 characters. In "DX de " and "WX de " it starts at the
  // third character, before the search begins, so those openings do not match.
  const int de = Instr(line, " de ", q + 5);
  if (!(de > q + 4 && de < q + 11)) return;
  // The colon must come within 11 characters of " de ", which leaves at most seven for the
  // callsign. A colon further on belongs to the text and the line is not taken as talk.
  const int colon = Instr(line, ": ", q + 13);
  if (!(colon > q + 12 && colon < de + 12)) return;
  std::string clean(line);
  while (!clean.empty() && clean.back() == '\a') clean.pop_back();
  std::string kind = Trim(Mid(clean, q + 1, de - q - 1));
  // "To ALL" is filed as "ALL".
  if (Upper(Left(kind, 3)) == "TO ") kind = Trim(Mid(kind, 4));
  const std::string call = Fit(Trim(Mid(clean, de + 4, colon - de - 4)), 10);
  StoreMail(st, call, kind, Spaces(9) + Mid(clean, colon + 2));
}

// The cluster user a frame is sent to is kept in LATEST, without disturbing the line's own row.
void NoteClusterUser(Station& st, const std::string& path) {
  const std::string user = Fit(Left(path, 10), 10);
  if (Trim(user).empty()) return;
  // Saved here and put back after either path, so the caller still has the row of the line it is
  // handling.
  const int latest = st.lists.current_latest;
  if (FindLatest(st, user) == -1) AddLatest(st, user, true);
  st.lists.current_latest = latest;
}

// Compares whole lines without trailing blanks, newest entry first. The caller passes the spot
// already trimmed; one differing character, such as another time, makes it a new spot.
bool InAllList(const Station& st, const std::string& spot) {
  const Lists& l = st.lists;
  for (int i = std::min(l.all_count, kListRows - 1); i >= 1; --i)
    if (RTrim(l.all[i]) == spot) return true;
  return false;
}

bool CwOn(const Station& st) { return st.settings.cw_enabled != 0; }

// Makes the P-List row of a callsign current, adding it when new.
void CurrentRow(Station& st, const std::string& call10) {
  if (FindPList(st, call10) == -1) AddPList(st, call10);
}

}  // namespace

// Tries the line as mail listing, then talk, then a database answer, then a spot or bulletin. The
// record is written only on the two paths that set placed, each after CurrentRow has chosen the
// P-List row it belongs to.
DxOutcome DoDxLine(Station& st, std::string_view line, int q, const std::string& path,
                   std::string& record) {
  DxOutcome out;
  st.trace = "In DXall";
  DxState& dx = st.dx;
  const std::string info = Mid(line, q + 1);

  // The "Z " test comes first because DxMailLine stores the row as it accepts it.
  if (Mid(line, q + 46, 2) == "Z " && DxMailLine(st, info)) {
    out.handled = true;
    return out;
  }
  // Talk does not end the handling: a "To ALL" line can go to the mail ring here and still reach
  // the ALL list below.
  TalkLine(st, line, q);

  const std::string kind = Left(info, 6);
  if (kind == "User  ") {
    const int blank = Instr(line, " ", q + 16);
    const std::string call = Upper(blank ? Mid(line, q + 16, blank - q - 16) : Mid(line, q + 16));
    // An unreadable callsign leaves the earlier user_call standing.
    if (IsCallsign(call)) dx.user_call = call;
    return out;
  }
  // The "Location" line does not carry the callsign, so it is paired with the one remembered from
  // the "User  " line before it.
  if (kind == "Locati" && dx.user_call != "xxxx") {
    const std::string pos = DatabasePosition(line, q);
    const std::string call10 = Fit(dx.user_call, 10);
    // Cleared before the position is checked, so one callsign serves one location line even if
    // that line is unreadable.
    dx.user_call = "xxxx";
    if (pos.empty()) return out;
    CurrentRow(st, call10);
    record = Fit(call10 + st.stamps.receive_stamp + "*DXbase/" + pos + "? From Cluster Database",
                 kPListWidth);
    out.placed = true;
    out.redraw_all = st.screen == Screen::All;
    return out;
  }
  if (kind != "DX de " && kind != "To ALL" && kind != "To LOC" && kind != "WX de " &&
      kind != "WWV de") {
    return out;
  }

  const std::string spot = RTrim(Left(info, kDxLineWidth));
  // Done before the duplicate test, so a user who gets a repeated spot is noted as well.
  NoteClusterUser(st, path);
  if (InAllList(st, spot)) return out;
  if (kind != "DX de ") {
    // Announcements and bulletins are listed on the DX page; they place nothing.
    ShowSpotAtOnce(st, spot);
    AppendAll(st, spot);
    return out;
  }

  // Padding gives the fixed columns their full width even when the line was cut short.
  const std::string padded = Fit(spot, kDxLineWidth);
  std::string pos, placing, symbol = "c";
  const std::string call = Upper(Trim(Mid(padded, kCallCol, 10)));
  const bool callsign = IsCallsign(call);
  // A spot the filter rejects is still added to the ALL list below, but it is not shown at once,
  // placed or sent in Morse.
  if (PassesBandFilter(st.settings.dx_band_filter, spot)) {
    ShowSpotAtOnce(st, spot);
    if (callsign) CurrentRow(st, Fit(call, 10));
    const std::string grid = Mid(padded, kCommentCol, 4);
    if (Upper(grid) == "IOTA") {
      symbol = "i";
    } else if (Instr(padded, " ", kCommentCol) == kCommentCol + 4 && callsign) {
      // The brackets put the grid letters where parseGdSq expects them with an offset of 0. The
      // callsign's first four characters fix the jitter, so a station lands on the same point of
      // its square each time.
      const GridSquare g = parseGdSq(st, "[" + grid + "] /", 0, Left(call, 4));
      if (!g.position.empty()) {
        pos = g.position;
        placing = "[" + Upper(grid) + "] /";
        symbol = Left(g.symbol, 1);
        if (CwOn(st)) out.cw = Upper(grid);
      }
    }
    // Also reached when a four-letter word such as "GOOD" was tried as a grid square and gave no
    // position.
    if (pos.empty() && callsign) {
      pos = DxPrefixLookup(st, DxPrefixKey(call));
      placing = "*ByCall/";
      if (CwOn(st)) out.cw = DxCwText(st, spot);
    }
  }
  AppendAll(st, spot);
  if (pos.empty() || !callsign) return out;
  // placing already ends in "/", so the leading "/" of pos is dropped. The symbol follows the
  // longitude directly, then the spot's comment.
  record = Fit(Fit(call, 10) + st.stamps.receive_stamp + placing + Mid(pos, 2) + symbol +
                   Mid(padded, kCommentCol, kCommentWidth),
               kPListWidth);
  out.placed = true;
  out.redraw_all = st.screen == Screen::All;
  return out;
}

bool DxMailLine(Station& st, std::string_view text) {
  if (st.settings.dx_mode == 0) return false;
  if (Mid(text, 37, 1) != "-" || Mid(text, 23, 2) != "  ") return false;
  Lists& l = st.lists;
  // Set before the duplicate check, so a repeated row also counts as mail activity.
  st.dx.last_mail_s = st.platform ? st.platform->Seconds() : 0;
  const std::string row = Fit(text, kDigisWidth);
  // The count is used as an index below, so it is forced into range first.
  l.dx_count = std::clamp(l.dx_count, 0, kListMaxEntries);
  for (int i = 1; i <= l.dx_count; ++i)
    if (l.digis[i] == row) return true;
  if (l.dx_count < kListMaxEntries) {
    EditRow(l.digis, ++l.dx_count) = row;
  } else {
    // Row 1 drops out and the others move down one index. Going upwards copies each row before it
    // is overwritten.
    for (int i = 1; i < kListMaxEntries; ++i) EditRow(l.digis, i) = l.digis[i + 1];
    EditRow(l.digis, kListMaxEntries) = row;
  }
  return true;
}

void SortDxMail(Station& st) {
  Lists& l = st.lists;
  const int count = std::clamp(l.dx_count, 0, kListMaxEntries);
  std::vector<std::string> rows;
  for (int i = 1; i <= count; ++i) rows.push_back(l.digis[i]);
  // This is character order, so numbers at the start of rows rank by value only when they have
  // equal width.
  std::stable_sort(rows.begin(), rows.end(), std::greater<>());
  for (int i = 1; i <= count; ++i) EditRow(l.digis, i) = std::move(rows[i - 1]);
}

std::string DxPrefixKey(const std::string& call) {
  const std::string u = Upper(call);
  const std::string two = Left(u, 2);
  const std::string third = Mid(u, 3, 1);
  // The call-area digit is the third character when that is a digit, else the second: "VE3" gives
  // "*3", "KA1" gives "#1", and "W1A" gives "#1".
  const std::string digit = (!third.empty() && IsDigit(third[0])) ? third : Mid(u, 2, 1);
  if (two == "VE" || two == "VA") return "*" + digit;
  auto between = [&](const char* low, const char* high) { return two > low && two < high; };
  // Both bounds are excluded and "/" sorts just before "0", so K0 to KG match while KH and later
  // pairs keep their own callsign as key.
  if (between("A9", "AH") || between("K/", "KH") || between("N/", "NH") || between("W/", "WH"))
    return "#" + digit;
  return Left(u, 9);
}

// Relies on the table being sorted. The result points into dx.table, so it holds only until the
// table is filled again.
const DxPrefix* FindDxPrefix(const DxState& dx, const std::string& key) {
  const std::string k = Upper(key);
  const DxPrefix* taken = nullptr;
  const int count = std::min(dx.table_count, static_cast<int>(dx.table.size()));
  for (int i = 0; i < count; ++i) {
    const std::string& p = dx.table[i].prefix;
    const size_t blank = p.find(' ');
    const int len = blank == std::string::npos ? 3 : static_cast<int>(blank);
    // Each entry is compared over its own length. With G, GM and HA in the table, "GM3" passes G
    // and GM and stops at HA, giving GM. "GX1" also gives GM: the entry found need not be a prefix
    // of the key.
    if (Left(p, len) > Left(k, len)) break;
    taken = &dx.table[i];
  }
  return taken;
}

std::string DxPrefixLookup(Station& st, const std::string& key) {
  // Keys are made of callsign characters and the call-area marks; anything else has no place.
  const std::string k = Upper(key);
  if (k.empty() || !std::all_of(k.begin(), k.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '/' || c == '-' || c == '#' || c == '*';
      })) {
    return "";
  }
  // Has to come before the search, as the table is read on first use.
  LoadDxPrefixes(st);
  const DxPrefix* e = FindDxPrefix(st.dx, k);
  // A zero in either coordinate means the entry has no place, so a table entry cannot put a spot
  // on latitude 0 or longitude 0.
  if (!e || e->lat == 0 || e->lon == 0) return "";
  // Random(5) gives 0 to 4, less 2 makes -2 to 2; the longitude likewise gets -3 to 3. This
  // spreads the spots of one prefix.
  double lat = e->lat + Random(st, 2 * kLatOffset + 1) - kLatOffset;
  double lon = e->lon + Random(st, 2 * kLonOffset + 1) - kLonOffset;
  lat = std::clamp(lat, -89.0, 89.0);
  // Keeps longitude above -180 and up to 180: 179 with an offset of 3 becomes 182, then -178.
  if (lon > 180) lon -= 360;
  if (lon <= -180) lon += 360;
  std::string pos = "/" + LatitudeText(lat) + "/" + LongitudeText(lon);
  // Characters 6 to 8 and 16 to 18 of the text are the point and hundredths of the minutes.
  WriteAt(pos, 6, "   ");
  WriteAt(pos, 16, "   ");
  return pos;
}

int ParseDxPrefixes(DxState& dx, const std::vector<std::string>& lines) {
  dx.table_count = 0;
  dx.table_lines_skipped = 0;
  const int capacity = static_cast<int>(dx.table.size());
  for (const std::string& raw : lines) {
    if (Trim(raw).empty()) continue;
    std::string fields[3];
    int n = 0;
    size_t start = 0;
    bool too_many = false;
    for (;;) {
      const size_t comma = raw.find(',', start);
      const std::string field = raw.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // Fields past the third are counted but not stored, which keeps the array in bounds and
      // marks the record as broken.
      if (n < 3) fields[n] = field;
      else too_many = true;
      ++n;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    std::string prefix = fields[0];
    prefix.erase(std::remove(prefix.begin(), prefix.end(), '"'), prefix.end());
    prefix = Upper(Trim(prefix));
    // Accepted in either case and with quotes; whatever follows in the file is ignored and not
    // counted as skipped.
    if (prefix == "END") break;
    int lat = 0, lon = 0;
    const bool printable = std::all_of(prefix.begin(), prefix.end(),
                                       [](char c) { return c > ' ' && c < 127; });
    // Records beyond the table's capacity are counted as skipped along with the malformed ones.
    if (n != 3 || too_many || prefix.empty() || prefix.size() > 3 || !printable ||
        !ReadWhole(fields[1], lat) || !ReadWhole(fields[2], lon) || lat < -90 || lat > 90 ||
        lon < -180 || lon > 180 || dx.table_count >= capacity) {
      ++dx.table_lines_skipped;
      continue;
    }
    dx.table[dx.table_count++] = DxPrefix{prefix, lat, lon};
  }
  // FindDxPrefix needs this order. Equal prefixes keep their file order, and as the search takes
  // the last match, the later line wins.
  std::stable_sort(dx.table.begin(), dx.table.begin() + dx.table_count,
                   [](const DxPrefix& a, const DxPrefix& b) { return a.prefix < b.prefix; });
  return dx.table_count;
}

int LoadDxPrefixes(Station& st) {
  DxState& dx = st.dx;
  if (dx.table_read) return 0;
  // Set before reading, so a failed read is not repeated at every spot. Later calls return 0 even
  // if the first one failed.
  dx.table_read = true;
  std::vector<std::string> lines;
  const int err = ReadStationFile(st, kDxPrefixFile, lines);
  if (err != 0) {
    dx.table_count = 0;
    return err;
  }
  ParseDxPrefixes(dx, lines);
  return 0;
}

bool PassesBandFilter(double filter, const std::string& spot_line) {
  if (filter != 1 && filter != 2) return true;
  const std::string freq = Mid(spot_line, kFreqCol, 8);
  // Without this test a blank frequency would read as 0 and pass as HF.
  if (std::none_of(freq.begin(), freq.end(), [](char c) { return IsDigit(c); })) return false;
  // The first three of the eight columns hold the MHz: " 14025.0" gives 14 and "144200.0" gives
  // 144.
  const double mhz = Val(Mid(spot_line, kFreqCol, 3));
  // The two ranges overlap, so spots at 27 to 29 MHz pass either filter.
  return filter == 1 ? mhz < 30 : mhz > 26;
}

std::string DxCwText(const Station& st, const std::string& spot_line) {
  const std::string f = Fit(spot_line, kDxLineWidth);
  std::string text = Left(Trim(Mid(f, kCallCol, 10)), 6);
  if (st.settings.cw_freq == 0) return text;
  std::string freq;
  // The place of the decimal point tells the layout. At column 23 or 22 the whole kHz are sent and
  // the decimals dropped, " 14025.0" giving "14025". At column 20 three decimals are kept,
  // "432.100" giving "432R100".
  if (Mid(f, 23, 1) == ".") freq = Mid(f, kFreqCol, 6);
  else if (Mid(f, 22, 1) == ".") freq = Mid(f, kFreqCol, 5);
  else if (Mid(f, 20, 1) == ".") freq = Mid(f, kFreqCol, 3) + "R" + Mid(f, 21, 3);
  else freq = Mid(f, kFreqCol, 8);
  std::replace(freq.begin(), freq.end(), '.', 'R');
  freq = Trim(freq);
  if (!freq.empty()) text += " AT " + freq;
  return text;
}

void SelectDxFilter(Station& st) {
  const Answer asked = AskFor(st, "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs");
  ClearPromptLine(st);
  if (asked.cancelled) return;  // Esc keeps the filter
  const std::string answer = Upper(Trim(asked.text));
  const char c = answer.empty() ? ' ' : answer[0];
  // Only the first letter counts, and an empty answer removes the filter.
  st.settings.dx_band_filter = c == 'H' ? 1 : c == 'V' ? 2 : 0;
}

}  // namespace velk
