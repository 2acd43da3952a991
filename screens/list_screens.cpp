// The full-screen text lists: frames, paging, the six list screens, the hook cursor and ordering.
#include "screens/list_screens.h"

#include <algorithm>
#include <vector>
#include <cmath>

#include "core/limits.h"
#include "core/station.h"
#include "protocol/dx.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "core/status_line.h"
#include "core/lists.h"

namespace velk {

namespace {

constexpr char kAllCaptions[] = "STATION   RECVED BEACON TEXT                      ";
constexpr char kListDashes[] =
    "--------  ------ ---------------------------------------------------------------";
constexpr double kHookTopLines = 4.5;   // the hook cursor's starting height, in text lines
// A fixed pixel limit, unlike the top, which grows with the character height.
constexpr int kHookBottomPixel = 330;
constexpr int kHookRadius = 4;

Framebuffer& Fb(Station& st) { return st.platform->Screen(); }
int LineHeight(const Station& st) { return st.display.char_height; }

void Put(Station& st, int row, int col, std::string_view text) {
  Framebuffer& fb = Fb(st);
  PutText(fb, row, col, text, fb.fg, fb.bg);
}

// A full text row: 80 characters from column 1.
void PutRow(Station& st, int row, std::string_view text) { Put(st, row, 1, Fit(text, kTextColumns)); }


// Starts the hook cursor at its top position when another list screen is put up, else draws
// it again where it was.
void ResetHookCursor(Station& st, double x) {
  // st.screen must already name the new screen when this is called, since a change is found by
  // comparing it with hook_screen. Paging within one screen thus keeps the cursor's height. The
  // old circle is not erased here because ScreenFrame has already cleared the picture.
  ScreenState& s = st.screens;
  if (s.hook_screen != st.screen) {
    s.hook_y = kHookTopLines * LineHeight(st);
    s.hook_step = 1;
    s.hook_screen = st.screen;
  }
  s.hook_x = x;
  Circle(Fb(st), static_cast<int>(s.hook_x), static_cast<int>(s.hook_y), kHookRadius, 14);
}

// A P-List row whose callsign (columns 1-10) equals the key, or -1. Sets nothing.
int PListRowOf(const Station& st, const std::string& record) {
  // Both sides are padded to 10 characters, so a short callsign matches only a whole field and not
  // the start of a longer one. The search includes row 0 and row plist_count, and the first match
  // wins.
  const std::string key = Left(Fit(record, 10), 10);
  for (int i = 0; i <= st.lists.plist_count && i < kListRows; ++i)
    if (Left(Fit(st.lists.plist[i], 10), 10) == key) return i;
  return -1;
}

bool DxMode(const Station& st) { return st.settings.dx_mode != 0; }

}  // namespace

void ScreenFrame(Station& st, int colour) {
  Framebuffer& fb = Fb(st);
  // Clears everything, so a list screen calls this before it writes any caption or row.
  ClearScreen(fb);
  const double h = LineHeight(st);
  FilledBox(fb, 0, 0, kScreenWidth - 1, static_cast<int>(2.3 * h), colour);
  if (st.display.bottom_row == 43)
    Box(fb, 0, 0, kScreenWidth - 1, static_cast<int>(22.5 * h), colour);
}

int PageBounds(Station& st, int& first, int count) {
  // A start before the list or past its end goes back to 0. PageKey can therefore add or subtract
  // a page without a check: paging past the end returns to the first page. The corrected value is
  // written back through the reference.
  if (first > count || first < 0) first = 0;
  // The returned row is included in the page, so a full page holds kPageStep + 1 rows and its last
  // row appears again as the first of the next page.
  const int last = std::min(first + kPageStep, count);
  if (count > kPageStep && st.platform) {
    const int page = (first + 14) / kPageStep + 1;
    const int pages = count / kPageStep + 1;
    Put(st, 5, 71, "Pg" + NumField(page) + "of" + NumField(pages));
  }
  if (st.platform) Locate(Fb(st), kFirstListScreenRow, 1);
  return last;
}

void AllList(Station& st, const std::string& only_station) {
  if (!st.platform) return;
  Lists& l = st.lists;
  ScreenState& s = st.screens;
  st.screen = Screen::All;
  // The filter is remembered, and ShowList passes it back in, so a redraw or a page key keeps it
  // until AllList is called with an empty station.
  s.all_filter = Left(only_station, 9);
  ScreenFrame(st, 12);
  if (DxMode(st)) {
    Put(st, 2, 3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ");
    Put(st, 4, 1, "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME       ");
    Put(st, 5, 1, "---------------  -------  ------------ ------------------------------ -----      ");
    const double band = st.settings.dx_band_filter;
    if (band == 1 || band == 2)
      Put(st, 2, 60, std::string(band == 1 ? " HF " : " VHF") + " spots only! ");
  } else {
    Put(st, 2, 4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
    Put(st, 4, 1, kAllCaptions);
    Put(st, 5, 1, kListDashes);
    if (st.settings.packet_display == 0)
      Put(st, 3, 30, "[*** While OTHERpkts is on, LOG is not updated ***]");
  }

  if (!s.all_filter.empty()) {
    // Padded to nine columns to compare the whole callsign field: a filter "AB" does not match a
    // line from "ABC".
    const std::string key = Fit(s.all_filter, 9);
    const std::string caption = "ONLY FROM THE STATION " + key;
    Put(st, 2, 18, caption);
    const int h = LineHeight(st);
    // A two-pixel underline below row 2. The caption starts at column 18, which is pixel 17 * 8 =
    // 136; with 31 characters the line ends at (17 + 31) * 8 - 1 = 383.
    FilledBox(Fb(st), 17 * 8, 2 * h, (17 + static_cast<int>(caption.size())) * 8 - 1, 2 * h + 1, 10);
    int row = kFirstListScreenRow;
    const int bottom = st.display.bottom_row;
    // The filtered view has no pages: it runs from the oldest line and stops drawing at the bottom
    // row. Records are shown at full length, so one of 200 characters takes three rows.
    for (int i = 1; i <= l.all_count && i < kListRows; ++i) {
      if (Left(Fit(l.all[i], 9), 9) != key) continue;
      const std::string text = RTrim(l.all[i]);
      for (size_t at = 0; at < std::max<size_t>(text.size(), 1) && row < bottom; at += kTextColumns)
        PutRow(st, row++, text.substr(at, kTextColumns));
    }
    if (row < bottom) PutRow(st, row, "");
    s.all_last = l.all_count;
    return;
  }

  if (DxMode(st)) {
    // The DX page pages over the lines the band filter lets through.
    std::vector<int> shown;
    // Holds row numbers of l.all, not copies. The band filter can only drop spots; a line that
    // does not begin with "DX de " is kept whatever the filter says.
    for (int i = 1; i <= l.all_count && i < kListRows; ++i)
      if (PassesBandFilter(st.settings.dx_band_filter, l.all[i]) || Left(l.all[i], 6) != "DX de ")
        shown.push_back(i);
    int first = l.all_first;
    const int last = PageBounds(st, first, static_cast<int>(shown.size()));
    // In DX mode all_first and all_last count positions among the lines let through, not rows of
    // l.all. The same all_first can therefore stand for a different line once the band filter or
    // the mode changes.
    l.all_first = first;
    s.all_last = last;
    int row = kFirstListScreenRow;
    // Positions count from 1 while the vector counts from 0, so position 1 is shown[0]. A page
    // starting at 0 skips that position, and with nothing to show last is 0 and the loop does not
    // run.
    for (int k = std::max(first, 1); k <= last; ++k) PutRow(st, row++, Left(l.all[shown[k - 1]], kTextColumns));
    PutRow(st, row, "");
    // The blank row just below the last line is kept as the next row to write, and the count of
    // written spots starts again with each redraw.
    st.dx.all_next_row = row;
    st.dx.spots_written = 0;
    return;
  }
  s.all_last = PageBounds(st, l.all_first, l.all_count);
  int row = kFirstListScreenRow;
  for (int i = l.all_first; i <= s.all_last; ++i) PutRow(st, row++, Left(l.all[i], kTextColumns));
  PutRow(st, row, "");
}

void ShowLatestList(Station& st) {
  if (!st.platform) return;
  Lists& l = st.lists;
  ScreenState& s = st.screens;
  st.screen = Screen::Latest;
  ScreenFrame(st, 2);
  Put(st, 2, 5, DxMode(st) ? " LATEST  packet  from  each  station  " : " LATEST BCNS time of latest receipt ");
  Put(st, 2, 54, " Hook with cursr & Enter ");
  Put(st, 4, 1, "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
  Put(st, 5, 1, kListDashes);
  // latest_first is shared with the HEARD and DIGIS screens, so changing between the three keeps
  // the same stations in view.
  s.latest_last = PageBounds(st, l.latest_first, l.latest_count);
  // With ">" a record longer than 80 characters takes a second row. Fewer records may then fit
  // than latest_last says, which is why the loop also stops at the bottom row.
  const bool full = l.list_letter == ">";
  const int bottom = st.display.bottom_row;
  int row = kFirstListScreenRow;
  for (int i = l.latest_first; i <= s.latest_last && row < bottom; ++i) {
    if (!full) {
      PutRow(st, row++, Left(l.latest[i], kTextColumns));
      continue;
    }
    const std::string text = RTrim(l.latest[i]);
    PutRow(st, row++, Left(text, kTextColumns));
    if (static_cast<int>(text.size()) > kTextColumns && row < bottom)
      PutRow(st, row++, Mid(text, kTextColumns + 1));
  }
  if (s.latest_last == l.latest_count && row < bottom) PutRow(st, row, "");
  ResetHookCursor(st, 131);
}

void ShowPositsList(Station& st) {
  if (!st.platform) return;
  Lists& l = st.lists;
  ScreenState& s = st.screens;
  const Settings& set = st.settings;
  st.screen = Screen::Posits;
  const bool fine = set.fine_position_filter != 0;
  ScreenFrame(st, fine ? 1 : 3);
  Put(st, 2, 3, fine ? " P-Filter=30 ft and all WX/DF data will be saved "
                     : " POSITIONS  (80 yard Pos filter is on)  ");
  const int h = LineHeight(st);
  if (set.grid_mode != 0) {
    // Covers exactly the 25 characters of the caption: column 2 begins at pixel 8 and each
    // character is 8 pixels wide. The second box is a stripe three pixels high just under the
    // title band.
    FilledBox(Fb(st), 8, h, 8 + 25 * 8, 2 * h - 1, 12);
    Put(st, 2, 2, "  POSIT VIA GRIDSQUARE  (");
    FilledBox(Fb(st), 0, static_cast<int>(2.3 * h) + 1, kScreenWidth - 1, static_cast<int>(2.3 * h) + 3, 12);
  }
  Put(st, 2, 54, " Hook with cursr & Enter ");
  Put(st, 4, 1, "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ");
  Put(st, 5, 1, "--------- ------ ------- ------------------$--- --- ----------------------------");
  s.posits_last = PageBounds(st, l.posits_first, l.plist_count);
  int row = kFirstListScreenRow;
  for (int i = l.posits_first; i <= s.posits_last; ++i) PutRow(st, row++, PositsRow(st, i));
  if (s.posits_last == l.plist_count) PutRow(st, row, "");

  const int r = st.display.bottom_row;
  // Written after the list rows, so the legend stays readable where a long page reaches the same
  // rows.
  Put(st, r - 2, 1, " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking ");
  Put(st, r - 1, 1, " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set");
  Box(Fb(st), 0, h * (r - 3), kScreenWidth - 1, h * (r - 1) - 1, 11);
  // Half the count is taken as the percentage: 100 stored points show as 50, and 200 stand for a
  // full memory.
  Put(st, r, 54, Fit("Track Memory is" + NumText(l.track_count / 2) + "% full.", 27));
  Box(Fb(st), 53 * 8 - 1, h * (r - 1), kScreenWidth - 1, h * r - 1, 4);
  ResetHookCursor(st, 131);
}

std::string PositsRow(const Station& st, int row) {
  const Lists& l = st.lists;
  if (row < 0 || row >= kListRows) return "";
  const std::string& rec = l.plist[row];
  std::string mark = " ";
  // One column has to serve three states, so tracking hides an alarm and an alarm hides the "#"
  // mark. The mark takes the place of the record's column 10, and 9 + 1 + 70 columns fill the row.
  if (row == l.tracked) mark = "T";
  else if (row == l.alarm) mark = "A";
  else if (l.mark[row] != 0) mark = "#";
  return Fit(Left(rec, 9), 9) + mark + Fit(Mid(rec, 11, 70), 70);
}

void ShowHeardList(Station& st) {
  if (!st.platform) return;
  Lists& l = st.lists;
  ScreenState& s = st.screens;
  st.screen = Screen::Heard;
  ScreenFrame(st, 4);
  Put(st, 2, 5, " HEARD LOG (per hour for last 24 hrs) ");
  Put(st, 2, 60, " Use F1 for HELP ");
  Put(st, 5, 1, "--------- ----------------------------------------------------------------------");
  // Slots run from the newest on the left to the oldest on the right. Slot 0 is never shown: with
  // three slots in use the columns are 3, 2 and 1, and with none in use both loops are skipped.
  // Entry 0 of a slot holds its hour for the caption, the others the counts by LATEST row.
  const int newest = std::clamp(l.heard_slots, 0, kHeardSlots - 1);
  const int oldest = std::max(newest - (kHeardHours - 1), 1);
  std::string caption = "Time(Hrs) ";
  for (int slot = newest; slot >= oldest; --slot) caption += Right(NumText(l.heard[slot][0]), 2) + " ";
  Put(st, 4, 1, caption);

  s.latest_last = PageBounds(st, l.latest_first, l.latest_count);
  int row = kFirstListScreenRow;
  for (int i = l.latest_first; i <= s.latest_last; ++i, ++row) {
    // Row 0 is left blank but still takes a screen row, so that HookRow finds the right entry
    // below it.
    if (i == 0) {
      PutRow(st, row, "");
      continue;
    }
    std::string text = Fit(Left(l.latest[i], 10), 10);
    for (int slot = newest; slot >= oldest; --slot) {
      // Counts exist only for the first kHeardStations rows; a station beyond them shows "." like
      // one not heard. Only the last two figures fit, so 112 appears as 12.
      const int n = i < kHeardStations ? l.heard[slot][i] : 0;
      text += n == 0 ? " . " : Right(NumText(n), 2) + " ";
    }
    PutRow(st, row, Left(text, kTextColumns));
  }
  ResetHookCursor(st, 76);
}

void ShowDigisList(Station& st) {
  if (!st.platform) return;
  if (DxMode(st)) {
    ShowDxMail(st);
    return;
  }
  Lists& l = st.lists;
  ScreenState& s = st.screens;
  st.screen = Screen::Digis;
  ScreenFrame(st, 6);
  Put(st, 2, 5, " DIGIPEATERS USED (raw packet headers) ");
  Put(st, 4, 1, "*FROM     >TO..,DIGI-1,DIGI-2*,DIGI-3....:   (* shows last digi heard by you)");
  Put(st, 5, 1, Repeat(kTextColumns, '-'));
  s.latest_last = PageBounds(st, l.latest_first, l.latest_count);
  int row = kFirstListScreenRow;
  for (int i = l.latest_first; i <= s.latest_last; ++i, ++row) {
    // The digis rows are read with the same index as the LATEST rows, which is why this screen
    // pages with latest_first.
    const std::string& rec = l.digis[i];
    const int gt = Instr(rec, ">");
    // The sender is padded to 10 columns so that the paths line up: "AB>CD,EF" puts "AB" in column
    // 1 and ">CD,EF" in column 11. A record without ">" gives a blank row.
    PutRow(st, row, gt > 0 ? Fit(Left(rec, gt - 1), 10) + RTrim(Mid(rec, gt, 70)) : std::string());
  }
  s.dx_mail_first = l.latest_first;
  s.dx_mail_count = s.latest_last - l.latest_first + 1;
  DrawStatusLine(st);
  ResetHookCursor(st, 76);
}

void ShowDxMail(Station& st) {
  if (!st.platform) return;
  Lists& l = st.lists;
  ScreenState& s = st.screens;
  st.screen = Screen::DxMessages;
  ScreenFrame(st, 6);
  Put(st, 2, 5, " DX Active MAIL MESSAGES accumulated  ");
  Put(st, 4, 1, "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    ");
  Put(st, 5, 1, Repeat(kTextColumns, '-'));
  // The mail lines are read from l.digis, the same array that ShowDigisList shows as packet
  // headers, but they have their own start row and count.
  const int last = PageBounds(st, s.dx_mail_first, l.dx_count);
  s.dx_mail_count = last - s.dx_mail_first + 1;
  int row = kFirstListScreenRow;
  for (int i = s.dx_mail_first; i < s.dx_mail_first + s.dx_mail_count && i < kListRows; ++i)
    PutRow(st, row++, RTrim(Left(l.digis[i], kTextColumns)));
}

bool ShowList(Station& st, const std::string& letter) {
  // Letters must be capitals. Any other value draws nothing and returns false, so the caller can
  // treat it as a different command.
  if (letter == "A") AllList(st, st.screens.all_filter);
  else if (letter == "L" || letter == ">") ShowLatestList(st);
  else if (letter == "P") ShowPositsList(st);
  else if (letter == "H") ShowHeardList(st);
  else if (letter == "D") ShowDigisList(st);
  else return false;
  return true;
}

bool OnListScreen(const Station& st) {
  const Screen n = st.screen;
  return n == Screen::All || n == Screen::Latest || n == Screen::Heard || n == Screen::Digis ||
         n == Screen::DxMessages || n == Screen::Posits;
}

void PageKey(Station& st, char key_letter) {
  // 'I' pages back and any other letter forward. The start is changed without a limit here,
  // because the screen function puts it right through PageBounds.
  const int step = key_letter == 'I' ? -kPageStep : kPageStep;
  Lists& l = st.lists;
  const Screen n = st.screen;
  if (n == Screen::Latest || n == Screen::Heard || n == Screen::Digis) {
    l.latest_first += step;
    // Paging LATEST sets the letter to "L", so the full-length view chosen with ">" goes back to
    // one row per record.
    l.list_letter = n == Screen::Latest ? "L" : n == Screen::Heard ? "H" : "D";
  } else if (n == Screen::DxMessages) {
    st.screens.dx_mail_first += step;
    l.list_letter = "D";
  } else if (n == Screen::Posits) {
    l.posits_first += step;
    l.list_letter = "P";
  } else if (n == Screen::All) {
    l.all_first += step;
    l.list_letter = "A";
  } else {
    return;
  }
  // The mail screen is called directly, since letter "D" leads to it only while DX mode is on.
  if (n == Screen::DxMessages) ShowDxMail(st);
  else ShowList(st, l.list_letter);
}

void HookCursorStep(Station& st, int dir) {
  if (!st.platform) return;
  ScreenState& s = st.screens;
  Framebuffer& fb = Fb(st);
  const double h = LineHeight(st);
  // The old circle is drawn over in colour 0, which works only while hook_x and hook_y still hold
  // the place where it was drawn. The erasing must therefore come before the move.
  Circle(fb, static_cast<int>(s.hook_x), static_cast<int>(s.hook_y), kHookRadius, 0);
  s.hook_step = dir < 0 ? -1 : 1;
  s.hook_y = std::clamp(s.hook_y + s.hook_step * h, kHookTopLines * h, double(kHookBottomPixel));
  Circle(fb, static_cast<int>(s.hook_x), static_cast<int>(s.hook_y), kHookRadius, 14);
}

int HookRow(const Station& st, int first) {
  const double h = LineHeight(st);
  // Turns the cursor height into a list index, at one screen row per entry. With 14-pixel text the
  // top position is 63: there the index is first - 1, a heading row, and the result is -2. One
  // step down, at 77, (14 + 2) / 14 rounds down to 1 and gives first. The 2 extra pixels keep a
  // small rounding error from losing a row. The list's length is not checked, so the index may lie
  // past the last entry.
  const int index = first - 1 + static_cast<int>(std::floor((st.screens.hook_y - kHookTopLines * h + 2) / h));
  const int row = index - first + kFirstListScreenRow;
  if (row < kFirstListScreenRow || row > kLastListScreenRow) return -2;
  return index;
}

void PlaceHookCursor(Station& st, int row) {
  if (!st.platform) return;
  ScreenState& s = st.screens;
  Framebuffer& fb = Fb(st);
  const double h = LineHeight(st);
  Circle(fb, static_cast<int>(s.hook_x), static_cast<int>(s.hook_y), kHookRadius, 0);
  // Aims at the middle of the text row, the height that HookRow turns back into the same row: row
  // 6 with 14-pixel text gives 77.
  s.hook_y = std::clamp((row - 0.5) * h, kHookTopLines * h, double(kHookBottomPixel));
  Circle(fb, static_cast<int>(s.hook_x), static_cast<int>(s.hook_y), kHookRadius, 14);
}

void ShowFound(Station& st, const std::string& letter, int index) {
  if (!st.platform || index < 0) return;
  Lists& l = st.lists;
  // Integer division picks the page that starts at a multiple of kPageStep, the same starts that
  // paging from 0 reaches.
  const int first = index / kPageStep * kPageStep;
  if (letter == "P") {
    l.posits_first = first;
    ShowPositsList(st);
  } else {
    l.latest_first = first;
    // A hit outside the P-List stays on HEARD or DIGIS if one of them is showing, as they list the
    // same rows; from any other screen it opens LATEST.
    const Screen n = st.screen;
    if (n == Screen::Heard) ShowHeardList(st);
    else if (n == Screen::Digis) ShowDigisList(st);
    else ShowLatestList(st);
  }
  const int row = index - first + kFirstListScreenRow;
  const int h = LineHeight(st);
  // The frame and cursor come after the list function, which clears the screen. That function also
  // draws the hook cursor at its old place, and PlaceHookCursor then erases it and moves it here.
  Box(Fb(st), 0, h * (row - 1), kScreenWidth - 1, h * row - 1, 14);
  PlaceHookCursor(st, row);
  if (letter == "P") {
    l.hooked = index;
  } else {
    st.screens.hooked_latest = index;
    const int p = PListRowOf(st, l.latest[index]);
    // A station without a P-List row leaves the earlier hooked row as it was; only hooked_latest
    // changes.
    if (p >= 0) l.hooked = p;
  }
}

int PListRowOfLatest(const Station& st, int latest_row) {
  // The range is checked before the array is read, so an unhooked or outside row gives -1, the
  // same answer as a station that is not in the P-List.
  if (latest_row < 0 || latest_row >= kListRows) return -1;
  return PListRowOf(st, st.lists.latest[latest_row]);
}

void OrderListsScreen(Station& st) {
  if (st.platform) {
    Framebuffer& fb = Fb(st);
    ClearScreen(fb);
    PrintText(fb, "Ordering LATEST list with latest last.\r");
  }
  // Runs with or without a platform; only the messages need a screen. st.screen is not changed
  // here, though the picture has been cleared.
  OrderLists(st);
  if (st.platform) PrintText(Fb(st), "Now ordering POSITS list with latest last...\r");
}

}  // namespace velk
