// The GPS and position devices as the main loop and the drain run them: the acquisition cycle, the hand-offs, the fix commits.
#include "app/gps.h"

#include "app/commit.h"
#include "app/mainloop.h"
#include "core/clock.h"
#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "housekeeping/housekeeping.h"
#include "nav/devices.h"
#include "nav/nmea.h"
#include "nav/nav_state.h"
#include "persist/nmea_log.h"
#include "protocol/intake.h"

namespace velk {

namespace {

// Carries position fixes from devices and packets to their commits. An acquisition cycle, or a
// line the intake hands over, leaves a record or a fix in the station state; displaced, patched
// and pending fixes then wait there until a commit function takes them. Each of those copies the
// row, clears the waiting marks and only then calls CommitPosition, so no fix is committed twice.
// Row -1 and time 0 mean that nothing waits.
constexpr int kShownLength = 12;  // the intake shows the status word of longer lines

}  // namespace

bool GpsCycle(Station& st) {
  if (!NmeaCycleStart(st)) return false;
  bool more;
  do {
    more = NmeaCycleStep(st);
    // The commits of older fixes go first.
    CommitDisplacedFix(st);
    CommitPatchedFix(st);
    if (st.lists.commit_now) CommitPosition(st, st.commit_record, 0);
    LogNmea(st);
  } while (more);
  // Reached only when a cycle ran; a call with no cycle due returns false before it.
  Housekeeping(st);
  return true;
}

void FinishNmeaHandoff(Station& st, IntakeResult& r) {
  std::string& record = st.link.decoded_record;
  const std::string_view line = r.line;
  const std::string call(r.nmea_call);
  // Cleared first, so that the flag read below can only come from this sentence.
  st.lists.commit_now = false;
  if (r.nmea_offset > 0) {
    NmeaFromPacket(st, line, r.nmea_offset, call, record);
  } else {
    DoNMEA(st, line, 0, call, record);
  }
  if (static_cast<int>(line.size()) > kShownLength) ShowOnMonitorRow(st, 2, st.lists.status_word);
  LogNmea(st);
  r.row = st.lists.current;
  r.commit = st.lists.commit_now && r.row != -1;
  r.record = record;
}

void FinishArnavHandoff(Station& st, IntakeResult& r) {
  LinkState& lk = st.link;
  std::string line(r.line), waypoint;
  // The burst is rewritten in a local copy, because r, which the line came from, is replaced by
  // the new result.
  if (ArnavBurst(st, line, r.arnav_separator, waypoint)) r = DoRcvPkt(st, line);
  if (!waypoint.empty()) lk.followup = waypoint;
}

void CommitDisplacedFix(Station& st) {
  NavState& nav = st.nav;
  if (nav.displaced_fix_station == -1) return;
  const int row = nav.displaced_fix_station;
  nav.displaced_fix_station = -1;
  CommitPosition(st, nav.displaced_fix, row);
}

void CommitPatchedFix(Station& st) {
  NavState& nav = st.nav;
  if (!nav.course_speed_patched) return;
  // Dropped even when no fix is pending, so a stale mark cannot release a later fix early.
  nav.course_speed_patched = false;
  Lists& l = st.lists;
  if (l.pending_fix_station == -1 || nav.pending_fix_time_s == 0) return;
  const int row = l.pending_fix_station;
  l.pending_fix_station = -1;
  nav.position_taken = false;
  nav.pending_fix_time_s = 0;
  CommitPosition(st, nav.pending_fix, row);
}

void CommitPendingFix(Station& st, double now) {
  NavState& nav = st.nav;
  if (nav.pending_fix_time_s == 0 || !TimerElapsed(now, nav.pending_fix_time_s, kPendingFixAge_s))
    return;
  Lists& l = st.lists;
  const int row = l.pending_fix_station;
  l.pending_fix_station = -1;
  nav.pending_fix_time_s = 0;
  nav.position_taken = false;
  CommitPosition(st, nav.pending_fix, row);
  // The commit accepts whatever row was pending, but the display reads the list and needs a valid
  // index.
  if (row >= 0 && row < kListRows) PacketDisplay(st, l.plist[row], " Pos", l.posits_first);
}

void LogNmea(Station& st) {
  for (const NmeaLogEntry& e : TakeNmeaLog(st.nav)) LogNmeaSentence(st, e.call, e.sentence);
}

}  // namespace velk
