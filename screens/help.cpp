// On-screen help, the help menu, the text file viewer, the command summary and the new-user help.
#include "screens/help.h"

#include "core/clock.h"
#include <array>
#include <deque>

#include "core/limits.h"
#include "core/prompts.h"
#include "map/menu_prompt.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "map/symbols.h"
#include "map/view.h"
#include "platform/platform.h"
#include "core/status_line.h"

namespace velk {

namespace {

// The position in the array is the entry number, so the empty string at index 0 keeps the list
// counting from 1. Moving a string moves what each window of three shows, and the array size ties
// the list to kHelpEntries.
const std::array<std::string, kHelpEntries + 1> kEntries = {
    "",
    " ON SCREEN HELP", "  use up/down  ", " arrows to see ", " A ALL BCNS/DX ",
    " B BULLETINS ", " C CONTROLS   ", " D DIGI's/DXmsg", " E Erase MsgsTO",
    " F FILES Menu ", " G Goto me/trak", " H Heard log  ", " I INPUT MENU",
    " J Just 1 type", " K Kill MsgsFM", " L LATEST list", " M MAP Menu",
    " N Next WX stn", " O OPS Menu   ", " P POSITIONS  ", " Q Quit   ",
    " R Read Mail  ", " S Send Traffic", " T Traffic list", " U Unproto Via",
    " V VIEW packets", " W WX Menu    ", " X XMT now", " @B Alter BText",
    " @S Alter SETUP", " @T TELEMETRY  ", "TAB shows setup", " F1 Help menu",
    " F9 map all stn", "HOME map to cur", "END map to cfig", "+- selects next",
};

constexpr int kHelpLastWindow = 31;
constexpr int kHelpWindowRight = 123;
constexpr int kViewerPage = 23;           // lines shown per page request
constexpr double kViewerIdle_s = 75;      // the viewer ends after this long without a key

// Dereferences the platform without a test, so every drawing function here returns early when
// st.platform is null.
Framebuffer& Fb(Station& st) { return st.platform->Screen(); }

void Put(Station& st, int row, int col, std::string_view text) {
  Framebuffer& fb = Fb(st);
  PutText(fb, row, col, text, fb.fg, fb.bg);
}

// Waits for any key (the loop is held meanwhile).
std::string WaitAnyKey(Station& st) {
  // An empty string from PollKey means that no key is waiting; the key that ends the wait is used
  // up here.
  for (;;) {
    std::string key = st.platform->PollKey();
    if (!key.empty()) return key;
    st.platform->Wait();
  }
}

// The viewer's text rows 1..R-1: lines are added at the foot and scroll up when it is full.
class ViewerRows {
 public:
  // One row less than the screen has, because the bottom row holds the viewer's key hint.
  explicit ViewerRows(Station& st) : st_(st), rows_(st.display.bottom_row - 1) {}
  void Add(const std::string& line) {
    std::string text;
    for (char c : line) {
      // A tab fills up to the next multiple of 8: after 3 characters it adds 5 spaces, after 8 it
      // adds 8. The width is counted in the expanded text, before the line is cut into rows.
      if (c == '\t') text += Spaces(8 - static_cast<int>(text.size() % 8));
      else text += c;
    }
    // The test stands at the end so that an empty line still takes one row. A line of 200
    // characters becomes rows of 80, 80 and 40.
    do {
      AddRow(Left(text, kTextColumns));
      text = Mid(text, kTextColumns + 1);
    } while (!text.empty());
  }

 private:
  void AddRow(const std::string& row) {
    // Until the area is full, the new size of shown_ is also the screen row to write. After that
    // the oldest row is dropped and every row is written again, padded to full width so that
    // nothing of a longer earlier row remains.
    if (static_cast<int>(shown_.size()) < rows_) {
      shown_.push_back(row);
      Put(st_, static_cast<int>(shown_.size()), 1, Fit(row, kTextColumns));
      return;
    }
    shown_.pop_front();
    shown_.push_back(row);
    for (int i = 0; i < rows_; ++i) Put(st_, i + 1, 1, Fit(shown_[i], kTextColumns));
  }
  Station& st_;
  int rows_;
  std::deque<std::string> shown_;
};

}  // namespace

const std::string& HelpEntry(int index) {
  // The result is a reference, so an index outside the list needs an empty string that outlives
  // the call.
  static const std::string none;
  return index >= 1 && index <= kHelpEntries ? kEntries[index] : none;
}

void HelpWindow(Station& st, int index) {
  // Kept before any test, so the index changes even without a platform or when the value is out of
  // range and nothing is drawn. HelpWindowStep counts on from it.
  st.screens.help_index = index;
  if (!st.platform) return;
  if (index == 0) {
    SelectMapAndRedraw(st);
    return;
  }
  if (index < 1 || index > kHelpLastWindow) return;
  for (int i = 0; i < 3; ++i) Put(st, i + 1, 1, Fit(HelpEntry(index + i), 16));
  Box(Fb(st), 0, 0, kHelpWindowRight, 3 * st.display.char_height, 12);
}

void HelpWindowStep(Station& st, int dir) {
  // Any negative dir steps back, anything else forward. From window 1 a step back gives -2, which
  // becomes 31; from 31 a step forward gives 34, which becomes 1.
  int index = st.screens.help_index + 3 * (dir < 0 ? -1 : 1);
  if (index < 0) index = kHelpLastWindow;
  if (index > 33) index = 1;
  HelpWindow(st, index);
}

std::string ViewerFileName(const std::string& name, bool system_dir) {
  std::string file = name;
  // Only the last five characters are searched: "NOTES" becomes "NOTES.TXT" and "NOTES.DOC" stays,
  // but "A.LONGEXT" also gets ".TXT" because its point lies further left.
  if (Instr(Right(file, 5), ".") == 0) file += ".TXT";
  return std::string(system_dir ? "SYSTEM\\" : "README\\") + file;
}

void ViewTextFile(Station& st, const std::string& name, bool system_dir) {
  if (!st.platform) return;
  Platform& p = *st.platform;
  const std::string file = ViewerFileName(name, system_dir);
  std::vector<std::string> lines;
  // The whole file is read before the screen is cleared, so a failed read leaves the picture in
  // place.
  if (ReadStationFile(st, file, lines) != 0) return;
  Framebuffer& fb = Fb(st);
  const int r = st.display.bottom_row;
  const int h = st.display.char_height;
  ClearScreen(fb);
  Put(st, 1, 1, "Loading " + file + "...");
  Put(st, r, 1, " F1(HELP)-FILES:   Use Down arrow key and PgDN to scroll.  Q to QUIT.          ");
  Box(fb, 0, h * (r - 1), kScreenWidth - 1, h * r - 1, 11);
  Put(st, 1, 1, Spaces(kTextColumns));

  ViewerRows rows(st);
  // The number of file lines that may still be shown without a key. A long line costs one even
  // when it wraps over several rows. PgDn, Enter and Space set it back to a full page, while Down
  // adds one.
  int budget = kViewerPage;
  double last_key_s = p.Seconds();
  size_t next = 0;
  // Each pass shows at most one line and polls once, so Q also works in the middle of a page. The
  // loop ends with the last line and does not wait for a key; the text stays on the screen, and a
  // caller that wants it read must wait itself.
  while (next < lines.size()) {
    if (budget > 0) {
      st.trace = "Last line read:" + lines[next];
      rows.Add(lines[next++]);
      --budget;
    }
    const std::string key = p.PollKey();
    if (!key.empty()) {
      last_key_s = p.Seconds();
      if (key == ExtendedKey(scan::kPgDn) || key == "\r" || key == " ") budget = kViewerPage;
      else if (key == ExtendedKey(scan::kDown)) ++budget;
      else if (key == "q" || key == "Q") break;
    } else if (budget == 0) {
      // The idle time counts only while the viewer is waiting with the page used up. It runs from
      // the last key, or from the opening of the file if none was pressed.
      if (TimerElapsed(p.Seconds(), last_key_s, kViewerIdle_s)) break;
      p.Wait();
    }
  }
  Put(st, r, 1, Spaces(kTextColumns));
  // Drawing the same box in colour 0 removes the frame around the key hint.
  Box(fb, 0, h * (r - 1), kScreenWidth - 1, h * r - 1, 0);
}

void HelpPage(Station& st) {
  if (!st.platform) return;
  Framebuffer& fb = Fb(st);
  const int h = st.display.char_height;
  ClearScreen(fb);
  FilledBox(fb, 0, 0, kScreenWidth - 1, static_cast<int>(1.3 * h), 14);
  st.screen = Screen::Help;
  Put(st, 1, 3, " HELP vr " + st.version + " ");
  const Lists& l = st.lists;
  // Two numbers follow: the free entries of the P-List and of the LATEST list, each the maximum
  // less the present count.
  Put(st, 1, 52, " Memory:" + NumText(kListMaxEntries - l.plist_count) +
                     NumText(kListMaxEntries - l.latest_count));
  static const char* const kPage[] = {
      " DISPLAY SCREENS:    OTHER COMMANDS:       SPECIAL FUNCTIONS:",
      " A - ALL BCNS        G - Goto TRACK        TAB - Shows CONTROLS and SETUP",
      " B - BULLETINS       J - Just one symbol   ",
      " D - Digi's used     N - Next WX stn       F1  - HELP menu (or ?) ",
      " H - HEARD log       Q - Quit              F7  - Toggle VGA/EGA mode",
      " L - LATEST Bcns     U - Unproto via digi  F9  - Center Map on all stations",
      " P - POSITIONS       X - XMT packets       ",
      " V - VIEW Packets    Y - Yaxis to 3Ds      DX cluster mode in CONTROLS menu",
      " MAJOR MENUS:        MSG TRAFFIC CMDS:     ALTERNATE KEYS:      ",
      " C - CONTROLS        E - Erase TO          alt-A ALL DX call areas",
      " F - FILES           K - Kill FROM         alt-B Alter BEACON text",
      " I - INPUT POS/DF    S - Send              alt-S SETUP and CONFIG save",
      " M - MAP FUNCTIONS   R - READ Messages     alt-T TELEMETRY PAGE",
      " O - OPERATIONS      T - Traffic    ",
      " W - WEATHER CMDS        ",
      " SpaceBar # or * - Display MAP (#/* will display only OBJ's marked on P-List) ",
      " White Arrows    - Move cursor (shift moves 5 times faster)    ",
      " Home            - Home screen to cursor.   ESC - Escape cursor to center     ",
      " PgDn/Up  (ctrl) - ZOOM in/out (ctrl zooms by factor of 8)     ",
      " End (or 1,3...9)- Draw Map in Ur configFile or saved in keys 1,3,5,7 and 9 ",
      " ENTER or (+/-)  - Hook/Unhook (select) station. (+/- cycle through all objects)",
  };
  int row = 3;
  for (const char* line : kPage) Put(st, row++, 1, line);
  // These lines overwrite parts of the page just drawn, so they must come after it. Their rows
  // depend on the order of kPage, which starts at row 3: row 4 is its second line, row 6 its
  // fourth and row 16 its fourteenth. Inserting a line above them means moving these rows too.
  if (st.settings.dx_mode != 0) {
    Put(st, 4, 2, "A - ALL DX spots");
    Put(st, 6, 2, "D - DX Message List");
    Put(st, 16, 44, "alt-F Filter DX spots");
  }
  // Row n begins at pixel (n - 1) * h, so the two rules lie on the top edges of row 11 (MAJOR
  // MENUS) and row 18 (SpaceBar).
  Line(fb, 0, 10 * h, kScreenWidth - 1, 10 * h, 15);
  Line(fb, 0, 17 * h, kScreenWidth - 1, 17 * h, 15);
  Line(fb, 330, h, 330, 17 * h, 15);
  Box(fb, 0, 0, kScreenWidth - 1, 23 * h, 15);
}

void NewUserHelp(Station& st) {
  if (!st.platform) return;
  // The viewer clears the screen and returns after the last line without waiting. The title and
  // frame are therefore drawn afterwards, and WaitAnyKey holds the text.
  ViewTextFile(st, "HELPNEW.sys", true);
  Framebuffer& fb = Fb(st);
  const int h = st.display.char_height;
  FilledBox(fb, 0, 0, kScreenWidth - 1, static_cast<int>(2.6 * h), 14);
  Put(st, 2, 3, " SIMPLIFIED HELP FOR NEW USERS ");
  st.screen = Screen::HelpNew;
  Box(fb, 0, 0, kScreenWidth - 1, 23 * h, 15);
  Put(st, st.display.bottom_row, 1, " Hit any key to continue...");
  WaitAnyKey(st);
}

void HelpMenu(Station& st) {
  if (!st.platform) return;
  const std::string key = MenuPrompt(st, "HELP:  Digi,  Files,  Help,  Logo,  NEW,  On-screen,  Symbols");
  if (key == "D") {
    st.screen = Screen::Via;
    ViewTextFile(st, "UNPROTO.sys", true);
    DrawControlsLine(st);
  } else if (key == "F") {
    Framebuffer& fb = Fb(st);
    ClearScreen(fb);
    PrintText(fb,
              "The following TXT files are available in the VELK\\README directory.  You may\r"
              "select any of these files to review and use the PageDOWN and the DOWN arrow\r"
              "keys to scan through the file.  Although you can scan forward at will, you\r"
              "cannot scan backward but one full page.\r\r");
    std::string listing;
    for (const std::string& name : ListDir(ResolveName(st.home, "README"))) listing += Fit(name, 16);
    PrintText(fb, listing + "\r\r");
    const std::string answer = Trim(Ask(st, "Enter filename (or END)"));  // Esc: none
    ClearPromptLine(st);
    if (!answer.empty() && Upper(answer) != "END") ViewTextFile(st, answer, false);
  } else if (key == "H") {
    HelpPage(st);
  } else if (key == "N") {
    NewUserHelp(st);
    ViewTextFile(st, "SUMMARY.sys", true);
  } else if (key == "O") {
    HelpWindow(st, 1);
  } else if (key == "S") {
    ShowSymbolChart(st);
  }
}

}  // namespace velk
