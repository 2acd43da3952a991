// The command menus (XMT, FILE, INPUTS, OPERATIONS, PLOTS, WX, CONTROLS, CW) and the hooked-station commands.
#include "app/menus.h"

#include "core/clock.h"
#include "app/keystep.h"
#include "core/prompts.h"
#include "map/menu_prompt.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/text.h"
#include "housekeeping/cw.h"
#include "housekeeping/housekeeping.h"
#include "map/capgrid.h"
#include "map/grid_plots.h"
#include "link/beacon_entry.h"
#include "housekeeping/scheduler.h"
#include "link/tnc.h"
#include "map/df_plots.h"
#include "map/mapfiles.h"
#include "map/mapmenus.h"
#include "map/plot.h"
#include "map/view.h"
#include "persist/backup.h"
#include "persist/replay.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "protocol/messages.h"
#include "protocol/objects.h"
#include "protocol/position.h"
#include "protocol/queries.h"
#include "screens/df_entry.h"
#include "screens/list_screens.h"
#include "core/notices.h"
#include "screens/report_editor.h"
#include "core/status_line.h"
#include "core/lists.h"
#include "app/commit.h"
#include "map/plot.h"
#include "protocol/nws.h"
#include "protocol/weather.h"
#include "screens/weather_page.h"

namespace velk {

namespace {

constexpr double kBearingReport_s = 5;  // an own bearing goes out this soon

// The answer of a menu that also takes the Home key.
bool IsHome(const std::string& key) { return key == ExtendedKey(scan::kHome); }

}  // namespace

// Confirmed records from AddObject, OwnPosition and FadePointCommand meet here. The commit comes
// first, so the row holds the new text before it is offered for sending. Row must be a real P-List
// row: callers return early when AddPList gives a negative one.
void CommitPlaced(Station& st, int row, const std::string& record) {
  CommitPosition(st, record, row, true);
  SendObjectNow(st, row, kObjectPlacedInterval_s);
  // Row 0 is the own station, whose report has its own schedule besides the object one. Setting
  // the next time to now makes it due at once, and the short interval governs what follows.
  if (row == 0) {
    st.schedule.position_interval_s = kObjectPlacedInterval_s;
    st.schedule.next_position_s = Now(st);
  }
  // The row is un-hooked, yet on the map its data are still shown, so the operator sees what was
  // stored.
  st.lists.hooked = -1;
  if (st.screen == Screen::Map) ShowHooked(st, row);
}

namespace {

// The position the cursor readout last gave, else the own station's.
std::string CursorPosition(const Station& st) {
  // A readout shorter than 18 characters holds no full position. The fallback takes columns 26 to
  // 43 of the own record, padded to the same 18 characters, so callers get one width either way.
  if (st.map.cursor_text.size() >= 18) return PlacedPositionText(st.map.cursor_lat, st.map.cursor_lon);
  return Fit(Mid(st.lists.plist[0], 26, 18), 18);
}

// INPUTS "AddOBJ": a new own object, at the cursor unless another position is entered.
void AddObject(Station& st) {
  PlotCur(st);
  std::string position = CursorPosition(st);
  if (!EnterPosition(st, position)) return;
  constexpr size_t kObjectNameMost = 9;  // all a packet carries
  const std::string name = Ask(st, "Enter callsign or object name to add", 0, kObjectNameMost);
  if (Trim(name).empty()) return;
  std::string record = NewObjectRecord(st, name, position);
  if (!EditReport(st, record)) return;
  // The row is added last: leaving the position, the name or the editor earlier returns with the
  // lists untouched. The row name comes from the first ten columns of the edited record, not from
  // the typed name, so a change made in the editor counts.
  const int row = AddPList(st, Left(record, 10));
  if (row < 0) return;
  CommitPlaced(st, row, record);
}

// INPUTS "My-pos": the own position entered, then the own record in the editor.
void OwnPosition(Station& st) {
  std::string position = CursorPosition(st);
  if (!EnterPosition(st, position)) return;
  // The editor works on a copy, so a cancelled edit leaves row 0 as it was. The 18 characters
  // written at column 26 end at column 43, just before the symbol code at column 44.
  std::string record = Fit(st.lists.plist[0], kPListWidth);
  WriteAt(record, 26, position);
  if (!EditReport(st, record)) return;
  st.loop.own_position_defaulted = false;
  CommitPlaced(st, 0, record);
  // The survey position is read back from the list row after the commit, not from the local copy,
  // so the settings follow what row 0 really holds.
  const RecordPosition own = TextToPosition(st.lists.plist[0]);
  st.settings.survey_lat = own.lat;
  st.settings.survey_lon = own.lon;
}

// Redraws the list screen that is shown (LATEST, HEARD or DIGIS).
void RedrawLatestScreen(Station& st) {
  if (st.screen == Screen::Heard) ShowHeardList(st);
  else if (st.screen == Screen::Digis) ShowDigisList(st);
  else ShowLatestList(st);
}

}  // namespace

// The rest period is tested after the menu is answered, so time spent at the prompt counts towards
// it. A refused attempt stamps the time again: asking too early starts the rest anew rather than
// letting the old one run out. An empty answer past the test sends nothing but also sets the
// stamp.
void XmtMenu(Station& st) {
  KeyState& k = st.keys;
  const std::string key = MenuPrompt(st, "XMT WHICH PACKET:  All,  Beacon, bUlletin,  Messages,  Posit,  Objects");
  if (!TimerElapsed(Now(st), k.xmt_time_s, kXmtRest_s)) {
    PromptFailure(st, "XMT aborted.  You are transmitting too rapidly...");
    k.xmt_time_s = Now(st);
    return;
  }
  st.pending_command = "X";
  if (key == "A" && st.settings.grid_mode == 0) SchedulerPass(st);
  else if (key == "B") SendBeaconText(st);
  else if (key == "M" || key == "U") SendMessages(st, key);
  else if (key == "P") SendPositionReport(st);
  else if (key == "O") ObjectsPass(st);
  if (!key.empty()) {
    PromptLine(st);
    PromptText(st, "Transmitting...");
    PauseSeconds(st, 1);
    ClearPromptLine(st);
  }
  k.xmt_time_s = Now(st);
}

void FileMenu(Station& st) {
  const std::string key = MenuPrompt(st, "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem");
  if (key == "A" || key == "L") {
    LoadBackup(st);  // the answer, the pending command letter, tells Append from Load
  } else if (key == "C") {
    ChangeMapList(st);
  } else if (key == "D") {
    FileDos(st);
  } else if (key == "R") {
    ReplayFromFile(st);
    Housekeeping(st);
  } else if (key == "S") {
    SaveBackup(st);
  } else if (key == "O") {
    // The list letter is set before the LATEST screen is drawn, here as in ZeroMemory.
    OrderListsScreen(st);
    st.lists.list_letter = "L";
    ShowLatestList(st);
  } else if (key == "Z") {
    ZeroMemory(st);
  }
}

// The shell takes over the screen, so everything drawn must be presented before it starts, and the
// graphics mode, character height, text rows and notices are set up again after it ends. The map
// is just marked for a full redraw here; it is not drawn.
void FileDos(Station& st) {
  Platform& p = *st.platform;
  DisplayState& d = st.display;
  Framebuffer& fb = p.Screen();
  ClearScreen(fb);
  d.bottom_row = 25;
  PutText(fb, 25, 1, "To return to VELK, be sure you are in VELK directory and type EXIT...", fb.fg, fb.bg);
  p.Present();
  p.RunShell();
  if (d.display_class == DisplayClass::Vga) {
    p.SetGraphicsMode(GraphicsMode::Ega350);
    p.SetPalette(6, 6);
  } else {
    p.SetGraphicsMode(d.two_colour ? GraphicsMode::Cga2 : GraphicsMode::Ega200);
  }
  // Adding 0.5 before the cast rounds to the nearest whole pixel: a scale of 1 gives 14, and a
  // scale of 200/350 gives 8.5, cut to 8.
  d.char_height = static_cast<int>(14 * d.vertical_scale + 0.5);
  SetTextRows(st, d.bottom_row);
  ShowNotices(st);
  st.maps.redraw_kind = RedrawKind::Full;
}

// The question stays up until a key comes, and the prompt line is cleared for either answer,
// before the caller starts to wipe anything.
bool ConfirmWipe(Station& st, std::string_view question) {
  PromptLine(st);
  PromptText(st, question, 2);
  const bool yes = MenuKey(st) == "Y";
  ClearPromptLine(st);
  return yes;
}

void ZeroMemory(Station& st) {
  if (!ConfirmWipe(st, "Clear every station list and message? (Y/N)")) return;
  ClearAllLists(st);
  // The map may still show stations that no longer exist in the lists, so a full redraw is
  // requested as well as the LATEST screen.
  st.maps.redraw_kind = RedrawKind::Full;
  st.lists.list_letter = "L";
  ShowLatestList(st);
}

// AddOBJ works from the map cursor, so its letter does nothing on other screens; the other three
// entries work on the own record from whichever screen is shown.
void InputsMenu(Station& st) {
  const std::string key = MenuPrompt(st, "INPUTS:  AddOBJ, DF-brg/sig, My-pos, PwrHtGain");
  if (key == "A" && st.screen == Screen::Map) AddObject(st);
  else if (key == "D") OwnDfEntry(st);
  else if (key == "M") OwnPosition(st);
  else if (key == "P") EnterOwnPhg(st);
}

void OwnDfEntry(Station& st) {
  const DfEntry e = EnterDfBearing(st);
  if (!e.changed) return;
  // A signal entry without a bearing changes the record but leaves the report schedule alone. With
  // a bearing entered at second 1000, the report is due at 1005, unlike CommitPlaced, which makes
  // it due at once.
  if (e.bearing) {
    st.schedule.next_position_s = Now(st) + kBearingReport_s;
    st.schedule.position_interval_s = kBearingReport_s;
  }
  CommitPosition(st, e.record, 0);
  if (st.screen == Screen::Map) PlotCur(st);
}

void PlotsMenu(Station& st) {
  // D, H and N share one plot routine, which gets the letter to tell them apart. GridSq, FadeDF
  // and RngRngs need the map on screen and are ignored elsewhere.
  const std::string key = MenuPrompt(st, "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, PwrHtGn, RngRngs");
  if (key == "C") CapGridPlot(st);
  else if (key == "D" || key == "H" || key == "N") DfSignalPlot(st, key[0]);
  else if (key == "P") CoveragePlot(st);
  else if (key == "G" && st.screen == Screen::Map) GridSqPlot(st);
  else if (key == "F" && st.screen == Screen::Map) FadeDfPlot(st);
  else if (key == "R" && st.screen == Screen::Map) RangeRings(st);
}

void FadePointCommand(Station& st) {
  const std::string record = NewFadePoint(st);
  // The first ten columns are the row's name, the same key AddObject uses. Looking it up before
  // adding keeps a reused name from taking a second row.
  const std::string name = Left(record, 10);
  // After ten points without a new pass a name comes round again: its row is reused.
  int row = FindPList(st, name);
  if (row < 0) row = AddPList(st, name);
  if (row < 0) return;
  CommitPlaced(st, row, record);
}

void OperationsMenu(Station& st) {
  const std::string key = MenuPrompt(st, "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA");
  if (key == "C") {
    CommMenu(st);
  } else if (key == "D") {
    Digipath(st);
  } else if (key == "F") {
    FindCommand(st);
  } else if (key == "P") {
    // The notice is called whatever the transmit setting, but the test packet goes out only with
    // transmit on. Its text carries the current path, so a receiver can read which one was used.
    TxNotice(st);
    if (st.settings.transmit != 0) SendTnc(st, "Ping! (test pkt via " + st.settings.unproto_path + ")\r");
  } else if (key == "Q") {
    QueryCommand(st, st.map.cursor_lat, st.map.cursor_lon);
  } else if (key == "R") {
    ReplayFromMemory(st);
    Housekeeping(st);
  } else if (key == "U") {
    SetUnprotoPath(st);
  }
  // The bottom row is blanked after any answer, an unknown one included, so no prompt text is left
  // behind.
  if (st.platform) {
    Framebuffer& fb = st.platform->Screen();
    PutText(fb, st.display.bottom_row, 1, Spaces(kTextColumns), fb.fg, fb.bg);
  }
}

void CommMenu(Station& st) {
  const std::string key = MenuPrompt(st, "COMMunicate with GPS, WX, DF or TNC port");
  const Settings& s = st.settings;
  // An empty answer means the TNC. G is taken here only when the GPS shares the TNC port; without
  // that, G falls through to the second port along with every other letter.
  if (key == "T" || key.empty()) TerminalMode(st, "T", "Entering CMD: mode...");
  else if (key == "G" && (s.hsp != 0 || s.shared_port != 0)) TerminalMode(st, "G", "Entering HSP: mode...");
  else Port2Terminal(st);
}

void WxMenu(Station& st) {
  const std::string key = MenuPrompt(st, "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites");
  if (key == "A") {
    WxAlarmEditor(st);
  } else if (key == "E") {
    EnterWx(st);
    // Row 0 is the own record that the weather entry belongs to, so that row is shown again and,
    // on the map, redrawn.
    ShowWx(st, 0);
    if (st.screen == Screen::Map) DrawRow(st, 0, 1);
  } else if (key == "G") {
    LoadNwsSites(st);
    if (st.screen == Screen::Map) StationPass(st);
  } else if (key == "L") {
    LoadWxFile(st);
    SelectMapAndRedraw(st);
  } else if (key == "Q") {
    TxNotice(st);
    SendTnc(st, "?WX?\r");
  } else if (key == "S") {
    ShowWeatherPage(st);
  }
}

std::string ControlsMenu(Station& st) {
  // On/off settings here use -1 for on and 0 for off, so test them against 0 and not against 1.
  // The controls line is drawn before the prompt with the old state and again at the end with the
  // new one.
  Settings& s = st.settings;
  DrawControlsLine(st);
  const std::string key = MenuPrompt(st, "CONTROLS:   Bcns, DR, Fade, HF, loG, Othr, PosFil, Xmt, Uplnks, VHF, cW");
  if (key == "B") {
    s.packet_display = -1;
    s.dx_mode = 0;
  } else if (key == "O") {
    s.packet_display = 0;
    s.dx_mode = 0;
  } else if (key == "D") {
    Toggle(s.dead_reckoning);
  } else if (key == "F") {
    Toggle(s.fade);
    // The moment of switching off is recorded for the housekeeping; switching fade on leaves the
    // earlier time standing.
    if (s.fade == 0) st.housekeeping.fade_off_s = Now(st);
  } else if (key == "G") {
    Toggle(s.logging);
  } else if (key == "P") {
    Toggle(s.fine_position_filter);
  } else if (key == "U") {
    Toggle(s.uplinks);
  } else if (key == "X") {
    Toggle(s.transmit);
  } else if (key == "H" || key == "V") {
    const bool hf = key == "H";
    s.hf = hf ? -1 : 0;
    // The band's own default path follows the band; a path of the operator's stays.
    const std::string path = Upper(s.unproto_path);
    // For example, going to HF with "relay,wide" matches on its first five letters in upper case
    // and becomes NONE; going back to VHF turns NONE into the new-station path. A path such as
    // "GATE" matches neither test and is kept.
    const bool changed = hf ? Left(path, 5) == "RELAY" || path == kNewStationPath
                            : Left(path, 4) == "NONE";
    if (changed) s.unproto_path = hf ? "NONE" : kNewStationPath;
    // The path is stored before the TNC is set up again. A KAM is set up on every H or V answer,
    // even when the path stays.
    if (changed || s.kam != 0) InitTnc(st);
  } else if (key == "W") {
    CwMenu(st);
  }
  DrawControlsLine(st);
  return key;
}

void CwMenu(Station& st) {
  Settings& s = st.settings;
  const std::string key = MenuPrompt(st, "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test");
  if (key == "E") {
    s.cw_enabled = -1;
  } else if (key == "D") {
    s.cw_enabled = 0;
  } else if (key == "F") {
    // FREQ applies to DX mode, so it is ignored while that mode is off.
    if (s.dx_mode != 0) Toggle(s.cw_freq);
  } else if (key == "S") {
    // Any figure is kept; below 5 it is sent at 5 words a minute. No answer keeps the speed.
    const std::string answer = Trim(Ask(st, "Speed in WPM"));
    // A negative figure is refused like an empty answer, and the old speed stays.
    if (!answer.empty() && Val(answer) >= 0) s.cw_wpm = Val(answer);
    ClearPromptLine(st);
  } else if (key == "T") {
    CwTest(st);
  }
  DrawStatusLine(st);
}

void LatestHookedCommands(Station& st, int latest_row) {
  Lists& l = st.lists;
  // The row equal to the count is accepted: with a count of 12, rows 0 to 12 pass and 13 returns.
  // The kListRows test keeps the index inside the arrays even when the count is at its limit.
  if (latest_row < 0 || latest_row > l.latest_count || latest_row >= kListRows) return;
  st.screens.hooked_latest = latest_row;
  // A station can be in the LATEST list without a P-List row; the result is then negative. In that
  // case nothing is hooked, HOME does nothing, and Create adds the missing row.
  const int prow = PListRowOfLatest(st, latest_row);
  if (prow >= 0) {
    l.hooked = prow;
    ShowHooked(st, prow);
  }
  const std::string key =
      MenuPrompt(st, "L-LIST HOOKED COMMANDS:   All beacons,  Create posit,  Delete,  HOMEmap");
  if (key == "D") {
    // Row 0 cannot be deleted from here. After a delete the list is redrawn first, then the hook
    // cursor moves back one step.
    if (latest_row > 0) {
      DeleteLatest(st, latest_row);
      RedrawLatestScreen(st);
      HookCursorStep(st, -1);
    }
  } else if (key == "H" || IsHome(key)) {
    if (prow >= 0) CentreOnStation(st, prow);
  } else if (key == "A") {
    AllList(st, Left(l.latest[latest_row], 9));
  } else if (key == "C") {
    if (prow >= 0) {
      CentreOnStation(st, prow);
    } else {
      // The new row starts with just the ten-column name. The map is redrawn before the row is
      // hooked and shown, so the redraw cannot paint over the readout. When no row could be added,
      // the map still comes up, with no new hook.
      const int row = AddPList(st, Fit(Left(l.latest[latest_row], 10), 10));
      SelectMapAndRedraw(st);
      if (row >= 0) {
        l.hooked = row;
        ShowHooked(st, row);
      }
    }
  }
}

// The caller clamps the map range between the two limits. A range of 300 becomes 512 for 'i',
// stays 300 for 'q' and becomes 64 for an ordinary symbol; 'c' has equal limits, so it fixes the
// range at 1024.
void HomeRangeLimits(char symbol, double& lower, double& upper) {
  switch (symbol) {
    case 'c': lower = 1024; upper = 1024; break;
    case 'i': lower = 512; upper = 1024; break;
    case 'q': lower = 128; upper = 512; break;
    default: lower = 8; upper = 64; break;
  }
}

void PListHookedCommands(Station& st, int row) {
  Lists& l = st.lists;
  if (row < 0 || row > l.plist_count || row >= kListRows) return;
  l.hooked = row;
  ShowHooked(st, row);
  const std::string key =
      MenuPrompt(st, "CMDS: Alarm, Change, Delete, HOME, Kill, Move, QuitUP, Track, UPlink, #Mark");
  // Change and Move alter nothing in the row here: they bring up the map and hook the row again
  // after the redraw, leaving the operator there with the station hooked.
  if (key == "C" || key == "M") {
    SelectMapAndRedraw(st);
    l.hooked = row;
    ShowHooked(st, row);
    return;
  }
  if (key == "H" || IsHome(key)) {
    double lower = 0, upper = 0;
    // The symbol code is column 44 of the record. A record too short to have one gets '?', which
    // takes the default limits.
    HomeRangeLimits(Mid(l.plist[row], 44, 1).empty() ? '?' : Mid(l.plist[row], 44, 1)[0], lower, upper);
    if (st.map.range > upper) st.map.range = upper;
    if (st.map.range < lower) st.map.range = lower;
    CentreOnStation(st, row);
    return;
  }
  // The commands below act on the row and then refresh the list. An answer that matches none of
  // them clears rewrite, and the method returns without drawing.
  bool rewrite = true, deleted = false;
  if (key == "Q") {
    QuitObject(st, row);
  } else if (key == "K") {
    KillObject(st, row);
  } else if (key == "#") {
    // Marks are kept per row, so several rows can be marked at once, while tracking and the alarm
    // each hold a single row number, with -1 for none.
    l.mark[row] = l.mark[row] != 0 ? 0 : -1;
  } else if (key == "U") {
    UplinkObject(st, row);
  } else if (key == "T") {
    // With row 3 tracked, T on row 5 moves tracking to 5; a second T on row 5 ends it.
    l.tracked = l.tracked == row ? -1 : row;
  } else if (key == "A") {
    // Choosing the row that already has the alarm switches it off and clears the weather alarm
    // too. Choosing another row moves the alarm there and leaves the weather alarm as it is.
    if (l.alarm == row) {
      l.alarm = -1;
      ClearWxAlarm(st);
    } else {
      l.alarm = row;
    }
  } else if (key == "D") {
    deleted = DeleteObjectRow(st, row);
  } else {
    rewrite = false;
  }
  if (!rewrite || !st.platform) return;
  // The row is copied to a temporary string first, because source and destination are the same
  // row. It is written back at the full record width.
  AssignFit(EditRow(l.plist, row), std::string(l.plist[row]), kPListWidth);
  // Turns a list row into a screen row: with the list starting at row 10, row 12 lands two lines
  // below the first list line. Rows scrolled out of view are skipped. The 71 characters cover
  // columns 10 to 80.
  const int screen_row = row - l.posits_first + kFirstListScreenRow;
  if (screen_row >= kFirstListScreenRow && screen_row <= kLastListScreenRow) {
    Framebuffer& fb = st.platform->Screen();
    PutText(fb, screen_row, 10, Mid(PositsRow(st, row), 10, 71), fb.fg, fb.bg);
  }
  ShowPositsList(st);
  if (deleted) HookCursorStep(st, -1);  // a refused delete leaves the cursor on its row
}

void DeleteHooked(Station& st) {
  const int row = st.lists.hooked;
  // One test covers both cases to refuse: -1, when nothing is hooked, and 0, the own station's
  // row.
  if (row <= 0) return;
  DeleteObjectRow(st, row);
}

void KillHooked(Station& st) { KillObject(st, st.lists.hooked); }

}  // namespace velk
