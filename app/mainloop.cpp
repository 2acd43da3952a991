// The main polling loop: one pass of eight steps, repeated until quit, and the HSP port switch.
#include "app/mainloop.h"

#include <cmath>

#include "core/hooks.h"
#include "core/station.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

bool TimerElapsed(double now_s, double since_s, double interval_s) {
  // Clock readings carry binary fractions: a difference equal to the interval up to
  // rounding has not yet exceeded it.
  constexpr double kRounding_s = 1e-6;
  return std::fabs(now_s - since_s) > interval_s + kRounding_s;
}

namespace {

// Step 3: a pending GPS fix is committed once it is older than 2.3 seconds.
void CommitPendingFix(Station& st, double now) {
  LoopState& loop = st.loop;
  if (loop.pending_fix_time_s == 0 || !TimerElapsed(now, loop.pending_fix_time_s, kPendingFixAge_s))
    return;
  Lists& l = st.lists;
  l.current = l.pending_fix_station;
  l.pending_fix_station = -1;
  st.commit_record = loop.pending_fix;
  loop.pending_fix_time_s = 0;
  loop.position_taken = false;
  CommitPosition(st);
  if (l.current >= 0 && l.current < kListRows)
    PacketDisplay(st, l.plist[l.current], " Pos", l.posits_first);
}

// Step 8: the first device mode that is on gets its turn; true when it read something.
bool DeviceStep(Station& st, double now) {
  const Settings& s = st.settings;
  LoopState& loop = st.loop;
  Hooks& h = st.hooks;
  if (s.gps_mode != 0) return h.nmea_poll && h.nmea_poll(st);  // a cycle ends with housekeeping
  if (s.streets_mode != 0) {
    if (TimerElapsed(now, loop.last_nmea_poll_s, s.device_refresh_s)) {
      CallHook(h.streets_output, st);
      loop.last_nmea_poll_s = now;
    }
    return false;
  }
  if (s.hsp != 0) {
    HspSwitch(st);
    return false;
  }
  if (s.wx_mode != 0 || s.df_mode != 0) {
    const double elapsed = std::fabs(now - loop.device_read_s);
    if (st.platform->PortWaiting(kSecondPort) > 1 && elapsed > s.device_refresh_s) {
      const bool weather = s.wx_mode != 0;
      if (weather ? !h.wx_reader : !h.df_reader) return false;
      loop.device_read_s = now;
      st.commit_record = weather ? h.wx_reader(st, st.commit_record)
                                 : h.df_reader(st, st.commit_record, elapsed);
      st.lists.current = 0;
      CommitPosition(st);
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
  if ((m & 1) != 0) {
    if (TimerElapsed(now, loop.last_nmea_poll_s, st.settings.device_refresh_s)) {
      StatusNotice(st, " Toggling for NMEA...", 10);
      p.SetModemControl(kTncPort, m & 254);
      loop.hsp_switch_s = now;
    }
  } else if (TimerElapsed(now, loop.hsp_switch_s, kHspTimeout_s)) {
    StatusNotice(st, " HSP PORT TIME OUT...", 10);
    p.SetModemControl(kTncPort, m | 3);
    loop.last_nmea_poll_s = now;
  }
}

bool LoopPass(Station& st) {
  Platform& p = *st.platform;
  Hooks& h = st.hooks;
  bool busy = false;

  // 1-2.
  st.last_error = 0;
  CallHook(h.housekeeping, st);
  // 3.
  CommitPendingFix(st, p.Seconds());
  // 4. The TNC stream, once more than 9 characters wait.
  CallHook(h.watch_ports, st);
  if (h.tnc_drain && st.settings.tnc_port != "NONE" && st.settings.tnc_device == "TNC" &&
      p.PortWaiting(kTncPort) > kDrainThreshold) {
    h.tnc_drain(st);
    busy = true;
  }
  // 5-6.
  st.input.clear();
  if (h.mouse_reader && st.settings.serial_mouse != 0 && p.PortWaiting(kSecondPort) > 2) {
    h.mouse_reader(st);
    busy = true;
  }
  CallHook(h.pointer, st);
  // 7. The keyboard is polled here for the step, so the pass knows whether a key came.
  if (st.input.empty()) st.input = p.PollKey();
  if (!st.input.empty()) busy = true;
  CallHook(h.key_step, st);
  // 8.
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
