// The keyboard step: the queued key, the extended-key and plain-key tables and the tail after every key.
#include "app/keystep.h"

#include "protocol/position_entry.h"
#include "app/graph_keys.h"
#include "app/quit_dialog.h"

#include "core/event_tones.h"
#include "core/clock.h"
#include "app/menus.h"
#include "core/prompts.h"
#include "app/setup_menu.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "link/tnc.h"
#include "protocol/gridsquare.h"
#include "map/df_plots.h"
#include "map/dx_map.h"
#include "map/grid_plots.h"
#include "protocol/dx.h"
#include "map/mapdraw_lines.h"
#include "map/mapfiles.h"
#include "map/mapmenus.h"
#include "map/plot.h"
#include "map/view.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "link/beacon_entry.h"
#include "protocol/intake.h"
#include "protocol/messages.h"
#include "protocol/objects.h"
#include "protocol/position.h"
#include "screens/help.h"
#include "screens/list_screens.h"
#include "protocol/messages_screen.h"
#include "core/notices.h"
#include "screens/report_editor.h"
#include "screens/telemetry_page.h"
#include "screens/weather_page.h"
#include "protocol/weather.h"
#include "core/status_line.h"

namespace velk {

namespace {

// Turns one key into at most one command per call. KeyStep chooses the key, capitalises it and
// sends two-character input to the extended-key table and the rest to the plain-key table; KeyTail
// then runs after either. The commands share the current screen, the map view and the hooked
// P-List row, where -1 means none and row 0 is the own station. Off the map the tail drops the
// hook, so a command that hooks a station for later use must leave the map showing.
constexpr double kBulletinNoticeRest_s = 10;
constexpr char kKeyTab = 9, kKeyCtrlN = 14;


// These three screens page through the same LATEST list, so Enter and Find treat them alike.
bool IsLatestScreen(Screen s) { return s == Screen::Latest || s == Screen::Heard || s == Screen::Digis; }

// The first index of the page the screen shows.
int PageFirst(const Station& st) {
  // Every screen but the P-List falls to the LATEST index, so callers must check first that a list
  // is showing.
  return st.screen == Screen::Posits ? st.lists.posits_first : st.lists.latest_first;
}

// Enter on a list screen: the hooked commands of the row under the hook cursor.
void EnterOnList(Station& st) {
  const int index = HookRow(st, PageFirst(st));
  // The list counts hold the index of the last row, not the number of rows, hence the inclusive
  // upper bounds here and in the searches below.
  if (st.screen == Screen::Posits) {
    if (index >= 0 && index <= st.lists.plist_count) PListHookedCommands(st, index);
  } else if (index >= 0 && index <= st.lists.latest_count) {
    LatestHookedCommands(st, index);
  }
}

// "U": the help on digipeater paths, then a new path.
void UnprotoCommand(Station& st) {
  st.screen = Screen::Via;
  ViewTextFile(st, "UNPROTO.sys", true);
  SetUnprotoPath(st);
}

}  // namespace

void HookNextWeatherStation(Station& st) {
  Lists& l = st.lists;
  const int count = l.plist_count;
  // Tries each row once, starting after the hooked one and ending on it, so a lone weather station
  // is found again. With a count of 4 and row 3 hooked the order is 4, 0, 1, 2, 3. With no hook
  // the search starts at row 1 and tries row 0 last. Column 44 holding "_" marks a weather
  // station.
  for (int step = 1; step <= count + 1; ++step) {
    const int row = (std::max(l.hooked, 0) + step) % (count + 1);
    if (row >= kListRows || Mid(l.plist[row], 44, 1) != "_") continue;
    l.hooked = row;
    ShowHooked(st, row);
    ShowWx(st, row);
    return;
  }
}

void KeyStep(Station& st) {
  if (!st.platform) return;
  Platform& p = *st.platform;
  KeyState& k = st.keys;
  // The map's queued key moves over only when no key is queued here, and the swap leaves the map's
  // slot empty so it is not taken twice.
  if (k.queued_key.empty()) std::swap(k.queued_key, st.maps.queued_key);
  if (!k.queued_key.empty()) {
    // The key typed meanwhile is kept for the next step.
    if (!st.input.empty()) k.typed_ahead.push_front(st.input);
    st.input = k.queued_key;
    k.queued_key.clear();
  } else if (st.input.empty() && !k.typed_ahead.empty()) {
    st.input = k.typed_ahead.front();
    k.typed_ahead.pop_front();
  } else if (st.input.empty()) {
    // The keyboard is polled only when no queued, typed-ahead or already read key is there to go
    // first.
    st.input = p.PollKey();
  }
  // Comes before the return below, so the readout is also served on passes without a key.
  ReadoutTick(st);
  if (st.input.empty()) return;

  // The tables compare capitals only. Capitalising also alters a scan code that happens to be a
  // lower-case letter, which ExtendedKeyCommand undoes for Ctrl-PgDn.
  st.input = Upper(st.input);
  st.pending_command = st.input;
  k.key_letter = Mid(st.input, 2, 1);
  // Kept as a copy because the plain-key branch empties the input before the tail needs the key.
  const std::string key = st.input;
  const int hooked_before = st.lists.hooked;
  if (key.size() == 2) {
    ExtendedKeyCommand(st);
  } else {
    PlainKeyCommand(st);
    st.input.clear();
    st.pending_command.clear();
  }
  // Hooking a station ends a sounding weather alarm.
  if (st.lists.hooked >= 0 && st.lists.hooked != hooked_before) ClearWxAlarm(st);
  // Must follow the alarm check: off the map the tail sets the hook to -1, and a station just
  // hooked would go unnoticed.
  KeyTail(st, key);
}

// Names the same three sources KeyStep empties before it polls; a new source has to be added in
// both places.
bool KeyWaiting(const Station& st) {
  return !st.keys.queued_key.empty() || !st.maps.queued_key.empty() || !st.keys.typed_ahead.empty();
}

void ExtendedKeyCommand(Station& st) {
  // The map keys take the key as the keyboard gave it (Ctrl-PgDn's scan code is lower case).
  const std::string key = st.input == Upper(ExtendedKey(scan::kCtrlPgDn)) ? ExtendedKey(scan::kCtrlPgDn) : st.input;
  // The list and weather pagers take just this scan code, while MapKey takes the whole
  // two-character key.
  const char letter = key.size() == 2 ? key[1] : 0;
  const bool list = OnListScreen(st);
  // The graph page has first refusal; a key it does not take goes on through the table.
  if (st.screen == Screen::Graph && GraphScreenKey(st, key)) return;

  // Page and zoom keys first.
  if (key == ExtendedKey(scan::kPgUp) || key == ExtendedKey(scan::kPgDn)) {
    if (list) PageKey(st, letter);
    else if (st.screen == Screen::Weather) WeatherPageKey(st, letter);
    else MapKey(st, key);
    return;
  }
  // Unlike PgUp and PgDn, these go to the map even while a list or the weather page shows.
  if (key == ExtendedKey(scan::kCtrlPgDn) || key == ExtendedKey(scan::kCtrlPgUp) ||
      key == ExtendedKey(scan::kHome)) {
    MapKey(st, key);
    return;
  }

  if (key == ExtendedKey(scan::kInsert)) {
    if (st.lists.hooked >= 0) PlaceHooked(st);
  } else if (key == ExtendedKey(scan::kRight) || key == ExtendedKey(scan::kLeft)) {
    if (list) HookCursorStep(st, st.screens.hook_step);
    else MapKey(st, key);
  } else if (key == ExtendedKey(scan::kUp) || key == ExtendedKey(scan::kDown)) {
    const int dir = key == ExtendedKey(scan::kUp) ? -1 : 1;
    if (list) {
      HookCursorStep(st, dir);
    } else {
      MapKey(st, key);
      // The arrow has already gone to the map and also steps an open help window. KeyTail keeps
      // the help index for Up, Down and F1 only, so any other key ends this.
      if (st.screen == Screen::Map && st.screens.help_index != 0) HelpWindowStep(st, dir);
    }
  } else if (key == ExtendedKey(scan::kEnd) || key == ExtendedKey(scan::kF1 + 8)) {
    // Function keys have consecutive scan codes, so kF1 + 8 is F9; the offsets 2, 3, 4 and 6 below
    // are F3, F4, F5 and F7.
    MapKey(st, key);
  } else if (key == ExtendedKey(AltLetterScan('A'))) {
    // The prefixes of the DX table on the map, now and at every redraw, until asked again.
    st.dx.prefix_map = !st.dx.prefix_map;
    if (st.dx.prefix_map) {
      // The flag is already switched on, so a redraw brings the prefixes with it; only a map
      // already showing needs them drawn directly.
      if (st.screen != Screen::Map) SelectMapAndRedraw(st);
      else DxPrefixMap(st);
    } else {
      SelectMapAndRedraw(st);
    }
  } else if (key == ExtendedKey(AltLetterScan('B'))) {
    BeaconTextEntry(st);
  } else if (key == ExtendedKey(AltLetterScan('E'))) {
    // The screen is tested first, so the question is not even asked away from the bulletins page.
    if (st.screen == Screen::Bulletins && ConfirmWipe(st, "Erase every bulletin? (Y/N)")) EraseBulletins(st);
  } else if (key == ExtendedKey(AltLetterScan('F'))) {
    SelectDxFilter(st);
    AllList(st);
  } else if (key == ExtendedKey(AltLetterScan('T'))) {
    ShowTelemetryPage(st);
  } else if (key == ExtendedKey(AltLetterScan('G'))) {
    GraphCommand(st);
  } else if (key == ExtendedKey(AltLetterScan('S'))) {
    if (SetupCommand(st) == SetupAfter::ShowPosits) {
      ShowPositsList(st);
      DrawControlsLine(st);
    }
  } else if (key == ExtendedKey(scan::kF1)) {
    HelpMenu(st);
  } else if (key == ExtendedKey(scan::kF1 + 2) || key == ExtendedKey(scan::kF1 + 3)) {
    BordersKey(st, key);
  } else if (key == ExtendedKey(scan::kF1 + 4)) {
    FadePointCommand(st);
  } else if (key == ExtendedKey(scan::kF1 + 6)) {
    TextRowSwitch(st);
  }
}

void PlainKeyCommand(Station& st) {
  const std::string key = st.input;
  if (key.size() != 1) return;
  if (st.screen == Screen::Graph && GraphScreenKey(st, key)) return;
  Lists& l = st.lists;
  const char c = key[0];
  switch (c) {
    case '\r':
      if (st.screen == Screen::Posits || IsLatestScreen(st.screen)) EnterOnList(st);
      else if (st.screen == Screen::Map) MapKey(st, key);
      break;
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
    case '+': case '-': case 'Y': case 27:
      MapKey(st, key);
      break;
    case 'A':
      // The first nine characters of the hooked record become the filter; with nothing hooked the
      // filter is empty.
      AllList(st, l.hooked >= 0 && l.hooked < kListRows ? Left(l.plist[l.hooked], 9) : "");
      break;
    case 'B': ShowBulletinsScreen(st); break;
    case 'E': EraseOutgoing(st); break;
    case 'R': ShowMessagesScreen(st); break;
    case 'S': SendAMessage(st); break;
    case 'T': ShowMailScreen(st); break;
    case 'C': {
      const std::string answer = ControlsMenu(st);
      if (answer == "F" || answer == "R") StationPass(st);
      if (answer == "P") {
        ShowPositsList(st);
        DrawControlsLine(st);
      }
      break;
    }
    case 'D':
      // Greater than 0, not 0 itself: with the own station in row 0 hooked, D shows the digis list
      // instead of deleting. K below keeps to the same rule.
      if (l.hooked > 0) {
        DeleteHooked(st);
        SelectMapAndRedraw(st);
      } else {
        ShowDigisList(st);
      }
      break;
    case 'F': FileMenu(st); break;
    case 'G': GoToTracked(st); break;
    case 'H': ShowHeardList(st); break;
    case '?': HelpMenu(st); break;
    case 'I': InputsMenu(st); break;
    case 'J': ShowJustMenu(st); break;
    case 'K':
      if (l.hooked > 0) {
        KillHooked(st);
        SelectMapAndRedraw(st);
      } else {
        KillIncoming(st);
      }
      break;
    case 'L':
    case '>':
      // Stored before the list is shown, since L and > share the one screen and differ only in
      // this letter.
      l.list_letter = c == '>' ? ">" : "L";
      ShowLatestList(st);
      break;
    case 'M':
      if (MapMenu(st)) PlotsMenu(st);
      break;
    case 'N': HookNextWeatherStation(st); break;
    case 'O': OperationsMenu(st); break;
    case 'P': ShowPositsList(st); break;
    case 'Q': QuitDialog(st); break;
    case 'U': UnprotoCommand(st); break;
    case 'V': ShowViewScreen(st, st.link.raw_lines, st.link.raw_index); break;
    case 'W': WxMenu(st); break;
    case 'X': XmtMenu(st); break;
    case ' ':
      // The show-all, borders and plots states are reset before the redraw, so that the new map is
      // drawn without them.
      ShowAllAgain(st);
      LeaveBordersMode(st);
      PlotsOff(st);
      SelectMapAndRedraw(st);
      break;
    case '#':
    case '*':
      ClearShowAll(st);
      SelectMapAndRedraw(st);
      break;
    case kKeyTab: DrawStatusLine(st); break;
    case kKeyCtrlN: NetconSwitch(st); break;
    default: break;
  }
}

void KeyTail(Station& st, const std::string& key) {
  // Used without a null check: KeyStep returns early when there is no platform, and any other
  // caller has to make sure of one.
  Platform& p = *st.platform;
  const double now = Now(st);
  st.map.last_key_s = now;
  st.housekeeping.last_key_s = now;
  if (st.housekeeping.cycle_row != 0)
    BandNotice(st, " ***  CAUTION!  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***", 12);
  // Leaving the map ends the modes that belong to it, so coming back starts with no hook, no
  // borders mode and no show-all selection.
  if (st.screen != Screen::Map) {
    st.lists.hooked = -1;
    st.maps.borders_mode = false;
    st.maps.hierarchy = false;
    st.settings.show_all = -1;
  }
  if (st.screen == Screen::View) DrawViewBanner(st);
  if (key != ExtendedKey(scan::kUp) && key != ExtendedKey(scan::kDown) && key != ExtendedKey(scan::kF1))
    st.screens.help_index = 0;
  KeyState& k = st.keys;
  // The new-bulletin mark is not cleared here, so the notice returns with later keys, but not
  // within ten seconds. Shown at second 100, it stays away for a key at 105 and comes back for one
  // at 111.
  if (st.messages.new_bulletin && TimerElapsed(now, k.new_bulletin_s, kBulletinNoticeRest_s)) {
    Framebuffer& fb = p.Screen();
    PutText(fb, 1, 18, " NEW BULLETIN! CK B-PAGE ", fb.fg, fb.bg);
    Box(fb, 132, 0, 392, st.display.char_height, 13);
    SoundEvent(st, ToneEvent::NewBulletin);
    k.new_bulletin_s = now;
  }
}

void NetconSwitch(Station& st) {
  HousekeepingState& hk = st.housekeeping;
  // A nonzero cycle row is what marks NETCON as on, so the same key switches it off without asking
  // anything.
  if (hk.cycle_row != 0) {
    hk.cycle_row = 0;
    ClearPromptLine(st);
    return;
  }
  const double period = Val(Ask(st, "Enter cycle period in seconds"));
  ClearPromptLine(st);
  if (period <= 0) return;
  hk.cycle_period_s = period;
  hk.cycle_row = 1;
  // Counting from now gives the first turn a full period.
  hk.cycle_turn_s = Now(st);
}

void GoToTracked(Station& st) {
  Lists& l = st.lists;
  const int row = l.tracked >= 0 ? l.tracked : 0;
  if (row >= kListRows) return;
  const RecordPosition pos = TextToPosition(l.plist[row]);
  MapView& v = st.map;
  // With the map showing, only the cursor moves; range and centre stay as they are.
  if (st.screen == Screen::Map) {
    v.cursor_lat = pos.lat;
    v.cursor_lon = pos.lon;
    PlotCur(st);
    l.hooked = row;
    ShowHooked(st, row);
    return;
  }
  // Limited before centring, because CentreOnStation redraws with the range it finds.
  if (v.range > 32) v.range = 32;
  CentreOnStation(st, row);
}

void CentreOnStation(Station& st, int row) {
  Lists& l = st.lists;
  if (row < 0 || row >= kListRows) return;
  const RecordPosition pos = TextToPosition(l.plist[row]);
  st.map.centre_lat = pos.lat;
  st.map.centre_lon = pos.lon;
  SelectMapAndRedraw(st);
  // Hooked after the map has been selected and redrawn; hooked on another screen, the station
  // would be dropped by the key tail.
  l.hooked = row;
  ShowHooked(st, row);
}

void PlaceHooked(Station& st) {
  Lists& l = st.lists;
  const int row = l.hooked;
  if (row < 0 || row >= kListRows) return;
  PlotCur(st);
  // The edit works on a copy padded to full width, so the position columns exist for WriteAt and a
  // cancelled edit leaves the list row untouched.
  std::string record = Fit(l.plist[row], kPListWidth);
  // Without a cursor text the record keeps the position it had.
  if (!st.map.cursor_text.empty()) WriteAt(record, 26, PlacedPositionText(st.map.cursor_lat, st.map.cursor_lon));
  if (!EditReport(st, record)) return;
  // Row 0 is the own station, which is not adopted as an object; placing it instead ends the state
  // of a defaulted position.
  if (row != 0) AdoptObject(record);
  else st.loop.own_position_defaulted = false;
  CommitPlaced(st, row, record);
}

void TextRowSwitch(Station& st) {
  DisplayState& d = st.display;
  const int setting = static_cast<int>(st.settings.text_rows_setting);
  if (d.bottom_row == setting) {
    d.bottom_row = 25;
    // Adding 0.5 before the cast rounds to the nearest pixel: at a scale of 1.25, 14 gives 17.5
    // and becomes 18, while 8 gives exactly 10.
    d.char_height = static_cast<int>(14 * d.vertical_scale + 0.5);
  } else {
    d.bottom_row = setting;
    d.char_height = static_cast<int>(8 * d.vertical_scale + 0.5);
  }
  if (setting == 43) {
    SetTextRows(st, d.bottom_row);
    st.maps.redraw_kind = RedrawKind::Full;
  }
}

void FindCommand(Station& st) {
  const std::string answer = Trim(Ask(st, "Enter CALLSIGN or [GridSquare"));
  if (answer.empty()) return;
  if (Left(answer, 1) == "[") {
    // The bracket must be followed by at least three characters; a shorter entry ends the command
    // without a message.
    if (answer.size() > 3) FindGridSquare(st, answer);
    return;
  }
  const std::string want = Upper(answer);
  // Only as many characters as were typed are compared, so the start of a callsign is enough. The
  // loops run to the end, so of several matches the last row wins.
  const int n = static_cast<int>(want.size());
  Lists& l = st.lists;
  int latest = -1, plist = -1;
  for (int i = 0; i <= l.latest_count && i < kListRows; ++i)
    if (Upper(Left(l.latest[i], n)) == want) latest = i;
  for (int i = 0; i <= l.plist_count && i < kListRows; ++i)
    if (Upper(Left(l.plist[i], n)) == want) plist = i;
  if (st.screen == Screen::Posits && plist >= 0) {
    ShowFound(st, "P", plist);
    return;
  }
  if (IsLatestScreen(st.screen) && latest >= 0) {
    ShowFound(st, "L", latest);
    return;
  }
  if (st.screen == Screen::Map && (plist >= 0 || latest >= 0)) {
    // The P-List is preferred on the map because its row can be centred on; a match in LATEST
    // alone only has its callsign printed.
    if (plist >= 0) {
      CentreOnStation(st, plist);
    } else if (st.platform) {
      Framebuffer& fb = st.platform->Screen();
      PutText(fb, st.display.bottom_row - 3, 1, " CALL:  " + Left(l.latest[latest], 9), fb.fg, fb.bg);
    }
    return;
  }
  // Found, but not on the list this screen shows: the command ends quietly instead of reporting
  // the station as missing.
  if (plist >= 0 || latest >= 0) return;
  // No station of that name: a position centres the map on it.
  const PositionEntry position = ParsePositionEntry(answer);
  if (position.ok) {
    st.map.centre_lat = position.lat;
    st.map.centre_lon = position.lon;
    SelectMapAndRedraw(st);
    return;
  }
  const char first = answer[0];
  // A leading digit or sign is taken as an attempt at a position, so the reason it failed is shown
  // rather than "NOT FOUND".
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
    RefuseAnswer(st, position.why, kPositionForms);
    HoldMessage(st, st.display.bottom_row - 1, 1, " " + position.why);
    return;
  }
  PromptLine(st);
  HoldMessage(st, PromptRow(st), 2, "STATION " + answer + " NOT FOUND!");
  if (st.platform) {
    st.platform->Beep();
    const int h = st.display.char_height;
    const int r = st.display.bottom_row;
    // Frames the text row above the prompt area in pixels: with 25 rows of height 14 the box runs
    // from 307 to 322.
    Box(st.platform->Screen(), 0, h * (r - 3) - 1, kScreenWidth - 1, h * (r - 2), 12);
  }
}

}  // namespace velk
