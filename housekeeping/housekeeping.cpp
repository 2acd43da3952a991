// The five-second housekeeping step.
#include "housekeeping/housekeeping.h"

#include "core/clock.h"
#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "housekeeping/scheduler.h"
#include "map/view.h"
#include "protocol/position.h"
#include "protocol/weather.h"
#include "link/tnc.h"
#include "map/df_plots.h"
#include "persist/beacon_log.h"
#include "persist/day_archive.h"
#include "protocol/dx.h"
#include "platform/platform.h"
#include "protocol/queries.h"
#include "core/notices.h"
#include "core/lists.h"

namespace velk {

namespace {

constexpr double kStepPeriod_s = 5;
constexpr double kScreenSaverIdle_s = 300;
constexpr double kLoadPeriod_s = 15;
// A count that spans this long or longer is dropped without a notice.
constexpr double kLoadWindow_s = 600;
constexpr double kFadeReturn_s = 3600;

// The NETCON cycle: one held object ("*") sent as live per turn, the cursor one row on.
void NetconTurn(Station& st, double now) {
  HousekeepingState& hk = st.housekeeping;
  Lists& l = st.lists;
  if (hk.cycle_row == 0 || !TimerElapsed(now, hk.cycle_turn_s, hk.cycle_period_s)) return;
  hk.cycle_row += 1;
  // Past the last row the cursor wraps to 1 and not to 0, as 0 would switch the cycle off.
  if (hk.cycle_row > l.plist_count) hk.cycle_row = 1;
  // The search runs from the cursor to the end of the list and sends the first held row it meets:
  // with the cursor at 2 and row 5 the next one held, row 5 goes out. The cursor itself stays at
  // 2.
  for (int row = static_cast<int>(hk.cycle_row); row <= l.plist_count; ++row) {
    if (Mid(l.plist[row], 18, 1) != "*") continue;
    // The letter "X" makes SendObject ignore the send time and the transmit switch, and leave the
    // object's own interval alone. It is cleared right after the call, or the scheduler pass later
    // in the same step would be forced too.
    st.pending_command = "X";
    SendObject(st, '+', row);
    st.pending_command.clear();
    break;
  }
  hk.cycle_turn_s = now;
}

// Warns when the own packets are not heard back through a digipeater.
void DigipeatCheck(Station& st, double now) {
  HousekeepingState& hk = st.housekeeping;
  const Settings& s = st.settings;
  if (!TncConfigured(st) || s.transmit == 0 || Trim(s.unproto_path).size() < 3) return;
  if (st.schedule.last_transmit_s == 0) return;  // nothing sent yet
  if (!TimerElapsed(now, st.schedule.last_transmit_s, 12) || now < hk.digi_check_s) return;
  hk.digi_check_s = now + 900;
  if (!TimerElapsed(now, st.intake.last_own_digipeat_s, 18)) return;
  constexpr char kNoDigipeat[] = " VELK did not see a DIGIpeat of your last packet...  ";
  // The foot band takes it while the last row shows something else.
  if (LastRowTaken(st)) FailureNotice(st, kNoDigipeat);
  else LastRowNotice(st, kNoDigipeat, 12);
}

}  // namespace

void MakeStamps(Station& st) {
  const StampClock c = StampDayHour(st);
  // The minutes come straight from the clock text, while day and hour come from StampDayHour,
  // which is where a UTC shift belongs. Day 17, 14:05 gives "171405", and as time field "@171405z"
  // in UTC or "@171405/" in local time.
  const std::string minute = Mid(st.platform->TimeText(), 4, 2);
  const Settings& s = st.settings;
  const bool utc = s.pc_clock_utc != 0 || s.hf != 0;
  st.stamps.ddhhmm = Digits2(c.day) + Digits2(c.hour) + Fit(minute, 2);
  st.stamps.receive_stamp = st.stamps.ddhhmm + " ";
  st.stamps.time_field = "@" + st.stamps.ddhhmm + (utc ? "z" : "/");
}

bool HousekeepingDue(Station& st) {
  // Needs a platform: the clock is read through it without a test, here and throughout the step.
  if (!TimerElapsed(st.platform->Seconds(), st.housekeeping.last_s, kStepPeriod_s)) return false;
  Housekeeping(st);
  return true;
}

std::string CountdownFigure(double seconds) {
  const double minutes = std::clamp(std::ceil(seconds / 60), 0.0, 99.0);
  return Right(Spaces(2) + IntText(static_cast<long>(minutes)), 2);
}

int ChannelLoad(int packets, double elapsed_s) {
  // Zero, negative or non-numeric time gives no load instead of a division by zero.
  if (!(elapsed_s > 0)) return 0;
  // Two seconds per packet times 100 percent makes the 200: 3 packets in 15 seconds are 40
  // percent. The result is not limited to 100.
  return static_cast<int>(std::floor(packets * 200.0 / elapsed_s));
}

int ChannelLoadColour(int load) {
  // The limits are exclusive and tested from the top down: 30 gives no notice, 31 the first
  // colour.
  if (load > 90) return 12;
  if (load > 60) return 14;
  if (load > 30) return 10;
  return 0;
}

void Housekeeping(Station& st) {
  Platform& p = *st.platform;
  HousekeepingState& hk = st.housekeeping;
  const double now = p.Seconds();
  hk.last_s = now;
  MakeStamps(st);
  if (st.settings.dx_mode != 0) SortDxMail(st);

  NetconTurn(st, now);

  // The hourly roll, when the hour differs from the newest hour label.
  const int hour = static_cast<int>(Val(Mid(st.stamps.ddhhmm, 3, 2)));
  const Lists& l = st.lists;
  if (l.heard_slots == 0 || l.heard[l.heard_slots][0] != hour) {
    HourlyTick(st);
    ExpireBearing(st);
    KeepDiskBounded(st);  // a new day: the past day's files are gathered
  }

  // The weather alarm's tones while it sounds; the first time the map is centred on the station.
  if (WxAlarmStep(st)) {
    const RecordPosition pos = TextToPosition(l.plist[l.alarm]);
    st.map.centre_lat = pos.lat;
    st.map.centre_lon = pos.lon;
    if (st.screen == Screen::Map) SelectMapAndRedraw(st);
  }

  // Screen saver.
  if (st.settings.screen_saver != 0 && TimerElapsed(now, hk.last_key_s, kScreenSaverIdle_s)) {
    Framebuffer& fb = p.Screen();
    ClearScreen(fb);
    PutText(fb, 1, 1, "ScrnSaved...", 15, 0);
    hk.screen_saved = true;
  }

  SchedulerPass(st);
  ShowNotices(st);
  ShowWxAlarm(st);
  st.schedule.band_factor = st.settings.hf != 0 ? 2 : 1;
  // The beacon log, when rows never logged are about to leave the ALL list.
  BeaconLogStep(st);

  // Channel load every 15 seconds.
  if (TimerElapsed(now, hk.load_checked_s, kLoadPeriod_s)) {
    double elapsed = std::fabs(now - hk.load_start_s);
    if (elapsed < kLoadWindow_s) {
      int load = ChannelLoad(static_cast<int>(st.link.received_lines), elapsed);
      int colour = ChannelLoadColour(load);
      if (colour != 0 && !LastRowTaken(st)) {
        Framebuffer& fb = p.Screen();
        const int row = st.display.bottom_row;
        std::string text = " Channel Load is at" + NumText(load) + "% ";
        PutText(fb, row, 53, text, st.settings.text_fg, st.settings.text_bg);
        FrameCells(fb, row, 53, static_cast<int>(text.size()), colour);
      }
    }
    st.link.received_lines = 0;
    hk.load_start_s = now;
    hk.load_checked_s = now;
  }

  // Fade comes back on by itself after an hour.
  if (st.settings.fade == 0 && TimerElapsed(now, hk.fade_off_s, kFadeReturn_s)) st.settings.fade = -1;
}

void ShowNotices(Station& st) {
  Platform& p = *st.platform;
  Framebuffer& fb = p.Screen();
  const Settings& s = st.settings;
  const TransmitSchedule& sc = st.schedule;
  const double now = p.Seconds();
  const int fg = s.text_fg, bg = s.text_bg;

  if (s.tnc_port != "NONE" && !s.tnc_port.empty()) {
    const bool on = s.transmit != 0;
    std::string text = "At " + Mid(st.stamps.ddhhmm, 3, 4) + (s.pc_clock_utc != 0 ? "z" : " ");
    text += Fit(on ? " Mins:" : " OFF! ", 6);  // the figures count minutes to go
    text += "B" + CountdownFigure(sc.next_beacon_s - now);
    text += " P" + CountdownFigure(sc.next_position_s - now);
    double next_object = NextObjectTime(st);
    text += next_object >= 0 ? " O" + CountdownFigure(next_object - now) : Spaces(4);
    double next_message = NextMessageTime(st);
    text += next_message >= 0 ? " M" + CountdownFigure(next_message - now) : Spaces(4);
    PutText(fb, 1, 52, text, fg, bg);
    FrameCells(fb, 1, 52, static_cast<int>(text.size()), on ? 12 : 13);
  }

  SendPendingQuery(st);  // a queued query goes out once per update while it has turns left
  DigipeatCheck(st, now);

  // SATFAC: once such a station has been heard, whether it was heard lately.
  if (st.intake.last_satfac_s > -1e8) {
    const bool recent = std::fabs(now - st.intake.last_satfac_s) < 800;
    const std::string text = recent ? "SATFAC HEARD. CONDX GOOD" : "SATFAC not heard recently";
    PutText(fb, 1, 18, text, fg, bg);
    FrameCells(fb, 1, 18, static_cast<int>(text.size()), recent ? 10 : 12);
  }
  if (s.timesync_request != 0) PutText(fb, 1, 17, " WAITING FOR NEXT GPS TIME... ", fg, bg);

  if (st.lists.tracked >= 0) {
    PutText(fb, 1, 23, " AUTO-TRACK MODE IS ON ", fg, bg);
    FrameCells(fb, 1, 23, 23, 14);
  }

  // The mode word: the last that applies wins.
  std::string mode;
  if (s.dx_mode != 0) mode = "DXclustr";
  if (s.amtor != 0) mode = "AMTOR   ";
  if (s.grid_mode != 0) mode = "GridSQ  ";
  if (s.ignore_mode != 0) mode = "IGNORE  ";
  if (s.role == 2) mode = "SLAVE   ";
  if (s.role == 1) mode = "MASTER  ";
  if (st.persist.nmea_log.open) mode = "NMEA LOG";
  if (!mode.empty()) {
    std::string text = " Mode is set to  " + mode;
    PutText(fb, 2, 54, text, fg, bg);
    FrameCells(fb, 2, 54, static_cast<int>(text.size()), 14);
  }
}

}  // namespace velk
