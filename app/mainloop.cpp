// The main polling loop: one pass of eight steps, repeated until quit, and the HSP port switch.
#include "app/mainloop.h"

#include "core/clock.h"
#include <cmath>

#include "app/commit.h"
#include "app/drain.h"
#include "app/gps.h"
#include "app/keystep.h"
#include "app/net_feed.h"
#include "housekeeping/housekeeping.h"
#include "link/tnc.h"
#include "map/view.h"
#include "nav/devices.h"
#include "nav/df_unit.h"
#include "persist/backup.h"
#include "protocol/weather_station.h"
#include "core/station.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

namespace {

// Names a step in the test seam's log, when a test keeps one.
void LogStep(Station& st, const std::string& step) {
  if (st.loop.step_log) st.loop.step_log->push_back(step);
}

// The DF unit's bearing becomes the own record; after a silence longer than the device
// transmit period the position report is due at once.
void DfUnitRead(Station& st, double elapsed_s) {
  const DfReading r = ReadDfUnit(st, st.lists.plist[0], elapsed_s);
  if (!r.changed) return;
  if (r.send_soon) st.schedule.next_position_s = st.platform->Seconds();
  CommitPosition(st, r.record, 0);
}

// The device step: the first device mode that is on gets its turn; true when it read
// something.
bool DeviceStep(Station& st, double now) {
  const Settings& s = st.settings;
  LoopState& loop = st.loop;
  if (s.gps_mode != 0) {
    LogStep(st, "gps");
    return GpsCycle(st);  // a cycle that ran ends with the housekeeping step
  }
  if (s.streets_mode != 0) {
    if (TimerElapsed(now, loop.last_nmea_poll_s, s.device_refresh_s)) {
      LogStep(st, "streets");
      WriteStreets(st);
      loop.last_nmea_poll_s = now;
    }
    return false;
  }
  if (s.hsp != 0) {
    HspSwitch(st);
    return false;
  }
  // The weather station, when data wait and the refresh period has passed since its last read.
  if (s.wx_mode != 0 && st.platform->PortWaiting(kSecondPort) > 1 &&
      std::fabs(now - loop.device_read_s) > s.device_refresh_s) {
    LogStep(st, "wx");
    loop.device_read_s = now;
    CommitPosition(st, WxStationPoll(st), 0);
    return true;
  }
  // The direction finder, likewise.
  if (s.df_mode != 0 && s.wx_mode == 0 && st.platform->PortWaiting(kSecondPort) > 1) {
    const double elapsed = std::fabs(now - loop.device_read_s);
    if (elapsed > s.device_refresh_s) {
      loop.device_read_s = now;
      LogStep(st, "df");
      DfUnitRead(st, elapsed);
      return true;
    }
  }
  return false;
}

}  // namespace

void HspSwitch(Station& st) {
  Platform& p = *st.platform;
  LoopState& loop = st.loop;
  const double now = p.Seconds();
  const int m = p.ModemControl(kTncPort);
  if ((m & kModemDtr) != 0) {
    if (TimerElapsed(now, loop.last_nmea_poll_s, st.settings.device_refresh_s)) {
      StatusNotice(st, " Toggling for NMEA...", 10);
      p.SetModemControl(kTncPort, m & ~kModemDtr);
      loop.hsp_switch_s = now;
    }
  } else if (TimerElapsed(now, loop.hsp_switch_s, kHspTimeout_s)) {
    StatusNotice(st, " HSP PORT TIME OUT...", 10);
    p.SetModemControl(kTncPort, m | kModemDtr | kModemRts);
    loop.last_nmea_poll_s = now;
  }
}

bool LoopPass(Station& st) {
  Platform& p = *st.platform;
  bool busy = false;

  // The last error code is cleared, then the five-second housekeeping runs when it is due.
  st.last_error = 0;
  if (HousekeepingDue(st)) LogStep(st, "housekeeping");
  // BACKUP.BK every ten minutes when the lists changed.
  if (AutoSave(st)) LogStep(st, "autosave");
  // A pending GPS fix older than 2.3 seconds is committed.
  CommitPendingFix(st, p.Seconds());
  // The TNC stream, once more than 9 characters wait or a whole line is buffered (a device
  // that failed is reopened).
  KeepPortsOpen(st);
  if (st.settings.tnc_port != "NONE" && st.settings.tnc_device == "TNC" &&
      (p.PortWaiting(kTncPort) > kDrainThreshold || TncLineBuffered(st))) {
    LogStep(st, "drain");
    TncDrain(st);
    busy = true;
  }
  // The network feed: its connections, and its lines through the intake.
  if (NetFeedStep(st)) {
    LogStep(st, "net");
    busy = true;
  }
  // The serial mouse and the window's pointer may leave a key in the input.
  st.input.clear();
  if (st.settings.serial_mouse != 0 && p.PortWaiting(kSecondPort) > 2) {
    LogStep(st, "mouse");
    ReadSerialMouse(st);
    busy = true;
  }
  PollWindowMouse(st);
  // One keyboard step; the keyboard is polled here, so the pass knows whether a key came.
  if (st.input.empty() && !KeyWaiting(st)) st.input = p.PollKey();
  if (!st.input.empty() || KeyWaiting(st)) busy = true;
  LogStep(st, "key:" + st.input);
  const bool key_taken = !st.input.empty();
  KeyStep(st);
  KeepHeldMessage(st, key_taken);
  // One device step.
  if (DeviceStep(st, p.Seconds())) busy = true;
  return busy;
}

void MainLoop(Station& st) {
  while (!st.loop.quit) {
    const bool busy = LoopPass(st);
    st.loop.passes++;
    if (!busy && !st.loop.quit) st.platform->Wait();
  }
}

}  // namespace velk
