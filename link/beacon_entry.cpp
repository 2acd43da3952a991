// Beacon text entry and the named digipeater paths.
#include "link/beacon_entry.h"

#include "core/status_line.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "link/kiss_link.h"
#include "link/tnc.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

namespace {

// Lets the operator retype the own beacon text and keep named digipeater paths in the settings. A
// new text is written into row 0 of the LATEST list, displayed, and made due at once in the
// schedule; the sending itself is left to the scheduler. The path menu edits slots 1 to 12, or
// copies the path of one into the UNPROTO setting, which a text TNC must also be told by command.
constexpr int kBeaconFrameColour = 10;

// Text row r starts at pixel row h * (r - 1), so the box encloses text rows r - 1 and r: with h =
// 14 and r = 25 it spans pixel rows 322 to 349.
void FrameBottomBand(Station& st, int colour) {
  const int h = st.display.char_height;
  const int r = st.display.bottom_row;
  Box(st.platform->Screen(), 0, h * (r - 2), 639, h * r - 1, colour);
}

void ShowBeaconText(Station& st) {
  Framebuffer& fb = st.platform->Screen();
  const int r = st.display.bottom_row;
  const std::string& own = st.lists.latest[0];
  const int fg = st.settings.text_fg, bg = st.settings.text_bg;
  // The label is 17 characters long, so record column 18 lands in screen column 18 and the 63
  // characters end at column 80; the next row goes on from record column 81.
  PutText(fb, r - 1, 1, Fit(" Beacon Text is: " + Mid(own, 18, 63), 80), fg, bg);
  PutText(fb, r, 1, Fit(Mid(own, 81, 46) + Spaces(26), 80), fg, bg);
}

void ListDigipaths(Station& st) {
  Framebuffer& fb = st.platform->Screen();
  ClearScreen(fb);
  st.screen = Screen::Digipath;
  const int h = st.display.char_height;
  FilledBox(fb, 0, 0, 639, static_cast<int>(2.3 * h), 9);
  PutText(fb, 2, 1, " DIGIPEATER PATHS SAVED ", 15, 9);
  for (int i = 1; i <= 12; ++i)
    PutText(fb, 3 + i, 1, st.settings.digi_paths[i], st.settings.text_fg, st.settings.text_bg);
}

}  // namespace

void BeaconTextEntry(Station& st) {
  ShowBeaconText(st);
  FrameBottomBand(st, kBeaconFrameColour);
  // The text from column 26 of the own LATEST record.
  const std::string answer = Ask(st, "Enter new Beacon Text... ", 0, static_cast<size_t>(kLatestWidth - 25));
  ClearPromptLine(st);
  // The same box in the background colour erases the frame.
  FrameBottomBand(st, st.settings.text_bg);
  if (answer.empty()) {
    ShowBeaconText(st);
    return;
  }
  std::string& own = EditRow(st.lists.latest, 0);
  WriteField(own, kLatestWidth, 1, Fit(st.settings.own_call, 9) + " " + st.stamps.ddhhmm + " ");
  // With a "]" in column 25 the field at column 18 stays as it is; otherwise the current time is
  // written there.
  if (Mid(own, 25, 1) != "]") WriteField(own, kLatestWidth, 18, st.stamps.time_field);
  // The blanks wipe what a longer earlier text would leave behind the new one.
  WriteField(own, kLatestWidth, 26, answer + Spaces(97));
  if (st.settings.grid_mode != 0) WriteField(EditRow(st.lists.plist, 0), kPListWidth, 45, answer + Spaces(35));
  ShowBeaconText(st);
  st.schedule.beacon_interval_s = 8;
  st.schedule.next_beacon_s = st.platform->Seconds();
  st.lists.current_latest = 0;
  PacketDisplay(st, own, " Bcn", st.lists.latest_first);
  if (st.settings.dx_mode == 0) AppendAll(st, own);
}

void SaveDigipath(Station& st, const std::string& answer) {
  if (answer.size() <= 4) return;
  auto& slots = st.settings.digi_paths;
  int slot = 0;
  for (int i = 1; i <= 12 && slot == 0; ++i)
    if (Left(slots[i], 3) == Left(answer, 3)) slot = i;
  // Unlike the loop above, this one does not stop at its first hit: with slots 5 and 9 empty, 9 is
  // taken.
  if (slot == 0)
    for (int i = 1; i <= 12; ++i)
      if (Trim(slots[i]).empty()) slot = i;
  if (slot == 0) slot = 12;
  slots[slot] = Left(answer, kDigiPathWidth);
}

void DeleteDigipath(Station& st, const std::string& name) {
  for (int i = 1; i <= 12; ++i)
    if (Left(st.settings.digi_paths[i], 2) == Left(name, 2)) st.settings.digi_paths[i].clear();
}

bool SelectDigipath(Station& st, const std::string& name) {
  for (int i = 1; i <= 12; ++i) {
    const std::string& slot = st.settings.digi_paths[i];
    // The name is compared uncut, so an answer of three or more letters matches no slot.
    if (Trim(slot).empty() || Left(slot, 2) != name) continue;
    // "HF,RELAY,WIDE" gives "RELAY,WIDE".
    const std::string path = RTrim(Mid(slot, 4));
    st.settings.unproto_path = path;
    if (KissMode(st)) return true;  // the path goes into every frame: nothing to tell the TNC
    // Ctrl-C puts the TNC in command mode, where UNPROTO is understood, and the closing conv
    // returns it to converse mode; without that, later text would be read as commands. A longer
    // path gets a longer wait: 10 characters add 0.03 s.
    SendTnc(st, "\x03");
    TncWait(st, 0.1);
    SendTnc(st, "UNPROTO VELK VIA " + path + "\r");
    TncWait(st, 0.1);
    TncWait(st, 0.003 * static_cast<double>(path.size()));
    SendTnc(st, "conv\r");
    return true;
  }
  return false;
}

void Digipath(Station& st) {
  std::string menu = "SELECT:  [List/Save/Del] or";
  for (int i = 1; i <= 12; ++i) menu += (i > 1 ? "," : "") + std::string(" ") + Left(st.settings.digi_paths[i], 2);
  // Esc at any of its questions leaves the menu and the paths as they were.
  const Answer choice = AskFor(st, menu + " ");
  if (choice.cancelled) {
    ClearPromptLine(st);
    return;
  }
  std::string answer = Upper(choice.text);
  if (answer.empty()) answer = "L";
  if (answer == "D") {
    const Answer name = AskFor(st, " Delete which TWO letter path name?");
    if (!name.cancelled) DeleteDigipath(st, Upper(name.text));
    // The list is shown even when the question was cancelled.
    answer = "L";
  } else if (answer == "S") {
    Framebuffer& fb = st.platform->Screen();
    PutText(fb, st.display.bottom_row - 1, 1,
            Fit(" Enter TWO letter path name followed by , and then DIGIPEATER LIST", 80), 14,
            st.settings.text_bg);
    const Answer path = AskFor(st, "Path NAME and digipeaters? ", 0, static_cast<size_t>(kDigiPathWidth));
    if (!path.cancelled) SaveDigipath(st, Upper(path.text));
    answer = "L";
  }
  ClearPromptLine(st);
  if (answer == "L") {
    ListDigipaths(st);
  } else if (!SelectDigipath(st, answer)) {
    PromptFailure(st, "NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath.");
  }
  DrawStatusLine(st);
}

}  // namespace velk
