// The transmission scheduler and the own position and object packets.
#include "housekeeping/scheduler.h"

#include "core/clock.h"
#include "core/lists.h"
#include "core/settings.h"
#include <algorithm>

#include "map/plot.h"
#include "protocol/current_forms.h"
#include "protocol/messages.h"
#include "core/station.h"
#include "core/text.h"
#include "link/kiss_link.h"
#include "link/tnc.h"
#include "platform/platform.h"
#include "protocol/messages.h"

namespace velk {

namespace {

// NetconTurn sets "X" around a single SendObject call; an "X" found by SchedulerPass applies to
// the whole pass.
bool Forced(const Station& st) { return st.pending_command == "X"; }

bool GpsFeedsPosition(const Station& st) {
  return st.settings.gps_mode != 0 || st.settings.shared_port != 0;
}

}  // namespace

// Skips columns 1 to 7, the marker and six time digits of a report cut from column 18 of the own
// row, so a new time alone is no change. Columns 42 to 52 are not compared either.
bool ReportChanged(const std::string& report, const std::string& last) {
  return Mid(report, 8, 34) != Mid(last, 8, 34) || Mid(report, 53) != Mid(last, 53);
}

void SchedulerPass(Station& st) {
  const double now = st.platform->Seconds();
  TransmitSchedule& sc = st.schedule;
  Lists& l = st.lists;
  // The clock counts seconds since midnight, so a smaller reading means a new day. A timer left at
  // 86390 would otherwise stay out of reach for nearly the whole day.
  if (now < sc.last_pass_s) {
    // Midnight: every timer restarts from its interval.
    sc.next_beacon_s = sc.beacon_interval_s;
    sc.next_position_s = sc.position_interval_s;
    for (int i = 1; i <= kOutgoingMax; ++i) l.outgoing[i].next_send_s = l.outgoing[i].interval_s;
    for (int i = 1; i <= l.plist_count && i < kObjectRows; ++i) l.object_next_s[i] = l.object_interval_s[i];
  }
  sc.last_pass_s = now;
  // Without a TNC nothing can go out: no notices, tones or command sequences into nothing.
  if (TncConfigured(st) && (Forced(st) || st.settings.transmit != 0)) {
    // The beacon text goes first, so a "BT /" command that SendPositionReport leaves pending waits
    // for the next pass.
    SendBeaconText(st);
    SendPositionReport(st);
    ObjectsPass(st);
    SendMessages(st, std::string());
  }
  // Cleared even when nothing could be sent, so a forced request never outlives one pass.
  st.pending_command.clear();
}

void SendPositionReport(Station& st) {
  const Settings& s = st.settings;
  TransmitSchedule& sc = st.schedule;
  const double now = st.platform->Seconds();
  if (s.role == 2) return;  // a SLAVE station sends no position
  if (!OwnPositionSet(st.lists)) return;  // nothing to report before the position is set
  if (!(now > sc.next_position_s) && !Forced(st)) return;

  std::string& own = EditRow(st.lists.plist, 0);
  double speed = Val(Mid(own, 49, 3));
  // A "%" in the speed field or a "P" in column 45 makes the row count as standing still in the
  // test below.
  if (Instr(Mid(own, 49, 3), "%") > 0 || Mid(own, 45, 1) == "P") speed = 0;
  if (!GpsFeedsPosition(st) && s.grid_mode == 0) {
    const std::string trimmed = RTrim(own);
    // The row gets a fresh time when it ends in "(auto)", or when it has no speed and no "_" in
    // column 44. Any other row keeps its old stamp.
    if (Right(trimmed, 6) == "(auto)" || (Mid(own, 44, 1) != "_" && speed == 0)) {
      WriteField(own, kPListWidth, 11, st.stamps.ddhhmm);
      WriteField(own, kPListWidth, 18, st.stamps.time_field);
    } else {
      if (st.screen == Screen::Map) DrawRow(st, 0, 1);
    }
  }

  // Grid mode keeps the 8-character time field and the text from column 45, leaving out the
  // position between them.
  std::string report = s.grid_mode != 0 ? RTrim(Mid(own, 18, 8) + Mid(own, 45)) : RTrim(Mid(own, 18));
  TxNotice(st);
  if (s.amtor != 0 && !KissMode(st)) {  // a KISS TNC sends AX.25 frames only
    SendTnc(st, AmtorPositionLine(st));
  } else {
    // Today's form when so set ("=" or "@"); a grid-square report has no position text.
    const bool today = s.current_forms != 0 && s.grid_mode == 0;
    SendTnc(st, (today ? CurrentPositionReport(report) : report) + "\r");
  }
  // Must run before last_report is overwritten. A changed report drops the interval to 8 s, or to
  // the device's own setting; unchanged ones then stretch it 8, 18, 38, 78 until CapInterval steps
  // in. A forced repeat leaves the interval unstretched.
  if (ReportChanged(report, sc.last_report)) {
    sc.position_interval_s = DeviceFeedsPosition(s) ? s.device_transmit_s : 8;
    sc.pending_tnc_command = RTrim("BT /" + Mid(report, 2));
  } else if (!Forced(st)) {
    sc.position_interval_s = 2 + 2 * sc.position_interval_s;
  }
  sc.position_interval_s = CapInterval(st, sc.position_interval_s);
  sc.last_report = report;
  sc.next_position_s = now + sc.position_interval_s;
}

// Offers every row to SendObject, which drops those whose marker is neither "+" nor "_".
void ObjectsPass(Station& st) {
  for (int row = 1; row <= st.lists.plist_count; ++row) {
    std::string marker = Mid(st.lists.plist[row], 18, 1);
    SendObject(st, marker.empty() ? ' ' : marker[0], row);
  }
}

// The marker is a parameter, not read from the row, so that NetconTurn can send a held "*" row as
// live by passing '+'.
void SendObject(Station& st, char marker, int row) {
  if (marker != '+' && marker != '_') return;
  if (st.settings.uplinks == 0) return;
  // Row 0 is the own station, and the object timers are used only below kObjectRows.
  if (row < 1 || row >= kObjectRows) return;
  Lists& l = st.lists;
  const double now = st.platform->Seconds();
  // Forcing overrides both the timer and the transmit setting.
  const bool due = (now > l.object_next_s[row] && st.settings.transmit != 0) || Forced(st);
  if (!due) return;
  if (st.screen == Screen::Map) DrawRow(st, row, 1);
  TxNotice(st);
  Pause(st, 0.4 * st.schedule.band_factor);
  const std::string& rec = l.plist[row];
  // A "+" row goes out with "*" after its 9-character name, although a stored "*" marks a held
  // object.
  const std::string line = Mid(rec, 1, 9) + (marker == '+' ? "*" : "_") + RTrim(Mid(rec, 19));
  const bool today = st.settings.current_forms != 0;
  // The time field without its "@", such as "091530z", is passed for today's form.
  SendTnc(st, (today ? CurrentObjectLine(line, Mid(st.stamps.time_field, 2, 7)) : line) + "\r");
  // Each regular send stretches the interval, for example 10, 17, 27.5 s before capping; a forced
  // one leaves the timers alone.
  if (!Forced(st)) {
    l.object_interval_s[row] = CapInterval(st, 1.5 * l.object_interval_s[row] + 2);
    l.object_next_s[row] = now + l.object_interval_s[row];
  }
}

// Returns the earliest due time, or -1 when no row qualifies, which ShowNotices turns into blanks.
double NextObjectTime(const Station& st) {
  double next = -1;
  const Lists& l = st.lists;
  for (int row = 1; row <= l.plist_count && row < kObjectRows; ++row) {
    // Index 17 is column 18; the emptiness test comes first so that a short row is not read past
    // its end.
    char m = Mid(l.plist[row], 18, 1).empty() ? ' ' : l.plist[row][17];
    if (m != '+' && m != '_') continue;
    if (next < 0 || l.object_next_s[row] < next) next = l.object_next_s[row];
  }
  return next;
}

double NextMessageTime(const Station& st) {
  double next = -1;
  const Lists& l = st.lists;
  for (int i = 1; i <= l.outgoing_count && i <= kOutgoingMax; ++i) {
    // Empty and finished lines are passed over, so their old timers cannot show up in the
    // countdown.
    if (l.outgoing[i].text.empty() || OutgoingLineDone(l.outgoing[i].text)) continue;
    if (next < 0 || l.outgoing[i].next_send_s < next) next = l.outgoing[i].next_send_s;
  }
  return next;
}

std::string AmtorPositionLine(const Station& st) {
  const std::string& own = st.lists.plist[0];
  // The hemisphere is sent as punctuation: "," for S, ")" for E, and "'" or "(" for anything else.
  const std::string lat_code = Mid(own, 33, 1) == "S" ? "," : "'";
  const std::string lon_code = Mid(own, 43, 1) == "E" ? ")" : "(";
  return "\rVELK DE " + Mid(own, 1, 6) + Mid(own, 8, 1) + "/" + Mid(own, 19, 6) + "/" +
         Mid(own, 26, 7) + lat_code + Mid(own, 35, 8) + lon_code + RTrim(Mid(own, 44)) +
         "\x03" "T" "\x03" "E";  // Ctrl-C T, Ctrl-C E: split, as "\x03E" would read as one byte
}

}  // namespace velk
