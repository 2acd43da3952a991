// The SETUP menu and the GPS OPTIONS, MODES, OTHER SETTINGS, packet forms and labels menus under it.
#include "app/setup_menu.h"

#include "core/lists.h"
#include "core/answer_checks.h"
#include "persist/nmea_log.h"

#include "core/clock.h"
#include <algorithm>
#include <cmath>

#include "persist/config.h"
#include "app/firstrun.h"
#include "core/notices.h"
#include "core/prompts.h"
#include "map/menu_prompt.h"
#include "core/station.h"
#include "core/status_line.h"
#include "core/text.h"
#include "core/settings.h"
#include "link/port_names.h"
#include "link/tnc.h"
#include "map/view.h"
#include "net/net_client.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/help.h"

namespace velk {

namespace {

constexpr int kAltSScan = 31;

// Flags are -1 on and 0 off.

void ClearRow(Station& st, int row, int col, int count) {
  PutText(st.platform->Screen(), row, col, Spaces(count), st.settings.text_fg, st.settings.text_bg);
}

// The own station's time field (columns 18-25 of both rows 0).
void SetOwnTimeField(Station& st, const std::string& field) {
  WriteField(EditRow(st.lists.latest, 0), kLatestWidth, 18, field);
  WriteField(EditRow(st.lists.plist, 0), kPListWidth, 18, field);
}

void SwitchDxMode(Station& st) {
  Settings& s = st.settings;
  if (s.dx_mode == 0) {
    s.dx_mode = -1;
    s.cw_enabled = -1;
    s.packet_display = 0;
    st.map.centre_lat = 15;
    st.map.centre_lon = 0;
    st.map.range = 8192;
  } else {
    s.dx_mode = 0;
    s.cw_enabled = 0;
    s.packet_display = -1;
    st.map.centre_lat = st.map.home_lat;
    st.map.centre_lon = st.map.home_lon;
    st.map.range = st.map.home_range;
    // The DIGIS rows held DX spots.
    const int last = std::min(st.lists.latest_count, kListRows - 1);
    for (int i = 1; i <= last; ++i) EditRow(st.lists.digis, i) = Spaces(kDigisWidth);
    st.lists.dx_count = 0;
  }
  // The world map for the spots, or the home view again.
  if (st.platform && st.screen == Screen::Map && st.maps.map_count > 0) SelectMapAndRedraw(st);
}

void SwitchGridMode(Station& st) {
  Settings& s = st.settings;
  Toggle(s.grid_mode);
  st.lists.posits_first = 0;  // the POSITS list starts again at its first row
  if (s.grid_mode != 0) {
    s.packet_display = 0;
    ShowHooked(st, 0);
    // The own station's time field carries its grid square; the beacon text follows the position.
    SetOwnTimeField(st, "@" + GridLocator6(st.map.cursor_lat, st.map.cursor_lon) + "]");
    WriteField(EditRow(st.lists.plist, 0), kPListWidth, 45, Mid(st.lists.latest[0], 26));
  } else {
    s.packet_display = -1;
    SetOwnTimeField(st, st.stamps.time_field);
  }
}

void SetAlias(Station& st) {
  Settings& s = st.settings;
  ViewTextFile(st, "WIDE.sys", true);
  PromptLine(st);
  PromptText(st, " Hit  W  to set wide,  R  to set RELAY,  hit ENTER to abort...", 2);
  const std::string key = MenuKey(st);
  if (key == "W") s.digi_alias = "WIDE";
  if (key == "R") s.digi_alias = "RELAY";
  if (s.hf != 0) s.digi_alias = "ECHO";
  if (!key.empty()) InitTnc(st);
  if (s.digi_alias == "WIDE") WriteField(EditRow(st.lists.plist, 0), kPListWidth, 45, "WIDE area VELK digi (manually set) ");
}

// The TNC item: the port (a listed device, a path, host:port), its baud rate and the TNC type;
// Enter keeps each, Esc at any question leaves the settings as they were. The port is then
// opened again and the TNC set up.
void SetupTnc(Station& st) {
  Settings& s = st.settings;
  const Settings before = s;
  const bool had_tnc = TncConfigured(st);
  auto cancel = [&] {
    s = before;
    ClearPromptLine(st);
  };
  std::string port;
  if (!AskPort(st, "TNC port (1-4, device, host:port or None) [" + Trim(s.tnc_port) + "]", Trim(s.tnc_port),
               false, port))
    return cancel();
  if (port == "NONE") {
    s.tnc_port = "NONE";
    s.tnc_in_use = 0;
    s.transmit = 0;
  } else {
    s.tnc_port = port;
    s.tnc_in_use = -1;
    if (!had_tnc) s.transmit = -1;
  }
  if (TncConfigured(st)) {
    const bool network = IsNetworkPort(s.tnc_port);
    if (!network) {
      std::string why;
      for (;;) {
        const Answer baud = AskFor(st, "TNC baud rate (" + s.tnc_baud + ")");
        if (baud.cancelled) return cancel();
        if (Trim(baud.text).empty()) break;
        if (ParseBaudRate(baud.text, why)) {
          s.tnc_baud = Trim(baud.text);
          break;
        }
        RefuseAnswer(st, why);
      }
      ClearRefusal(st);
    }
    const std::string type = s.kiss != 0 ? "KISS" : s.aea != 0 ? "AEA" : s.kam != 0 ? "KAM" : "TAPR";
    const Answer answer = AskFor(st, TncTypeQuestion(network, type));
    if (answer.cancelled) return cancel();
    // Enter keeps the type of a serial TNC; a network TNC is taken as KISS, as the first run does.
    if (!Trim(answer.text).empty() || network) SetTncType(s, answer.text, network);
  }
  ClearPromptLine(st);
  ReopenTnc(st);
}

// A yes/no answer: Enter keeps the flag.
void AskFlag(Station& st, const std::string& question, bool& flag) {
  const std::string answer = Upper(Trim(Ask(st, question + " (Y/N) [" + (flag ? "Y" : "N") + "]")));
  if (!answer.empty()) flag = answer[0] == 'Y';
}

// The Net item: the network server, its passcode and filter, the gates and the own server
// port; Enter keeps each. The passcode is never shown, only whether one is set.
void SetupNet(Station& st) {
  NetSettings& n = st.net.settings;
  auto shown = [](const std::string& v) { return v.empty() ? std::string("None") : v; };
  std::string a = Trim(Ask(st, "Net server host:port, or None [" + shown(n.server) + "]"));
  if (!a.empty()) n.server = Upper(a) == "NONE" ? "" : a;
  a = Trim(Ask(st, std::string("Net passcode (C computes it from the callsign) [") +
                       (n.passcode.empty() ? "computed" : "set") + "]"));
  if (Upper(a) == "C") n.passcode.clear();
  else if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos) n.passcode = a;
  a = Trim(Ask(st, "Net filter (A for the area around you) [" + (n.filter.empty() ? std::string("area") : n.filter) + "]"));
  if (Upper(a) == "A") n.filter.clear();
  else if (!a.empty()) n.filter = a;
  AskFlag(st, "Gate radio packets to the net", n.gate_to_net);
  AskFlag(st, "Gate net messages to stations heard on the radio", n.gate_to_radio);
  a = Trim(Ask(st, "Net server port of this station ([address:]port or None) [" + shown(n.listen) + "]"));
  if (!a.empty()) n.listen = Upper(a) == "NONE" ? "" : a;
  ClearPromptLine(st);
  CloseNetClient(st);  // logs in again with what changed
}

}  // namespace

// Longitude is positive west, so 180 - lon counts degrees eastward from the 180° meridian.
// Latitude 38.9, longitude 77.04 gives l = 102.96 and p = 128.9: fields F and M, squares 1 and 8,
// subsquares l (0.96 * 12 = 11) and v (0.9 * 24 = 21), so "FM18lv". The clamps stop just short of
// 360 and 180, which keeps the first two letters within R; positions out of range stick to the
// edge and do not wrap.
std::string GridLocator6(double lat, double lon) {
  const double l = std::clamp(180 - lon, 0.0, 359.99999);
  const double p = std::clamp(lat + 90, 0.0, 179.99999);
  std::string g;
  g += static_cast<char>('A' + static_cast<int>(l / 20));
  g += static_cast<char>('A' + static_cast<int>(p / 10));
  g += static_cast<char>('0' + static_cast<int>(std::fmod(l, 20) / 2));
  g += static_cast<char>('0' + static_cast<int>(std::fmod(p, 10)));
  g += static_cast<char>('a' + std::min(23, static_cast<int>(std::fmod(l, 2) * 12)));
  g += static_cast<char>('a' + std::min(23, static_cast<int>(std::fmod(p, 1) * 24)));
  return g;
}

namespace {

// Asks for a whole number of seconds from least to most, offering the current value; a number
// outside is refused with the reason and asked again. Esc or an empty answer keeps the value.
// True when the value changed.
bool AskSeconds(Station& st, const std::string& question, double& value, double least, double most) {
  const std::string why = "A whole number of seconds from " + IntText(static_cast<long>(least)) + " to " +
                          IntText(static_cast<long>(most));
  bool changed = false;
  for (;;) {
    const Answer a = AskFor(st, question + " (" + IntText(static_cast<long>(value)) + ")");
    const std::string t = Trim(a.text);
    if (a.cancelled || t.empty()) break;
    const double wanted = Val(t);
    if (t.find_first_not_of("0123456789") == std::string::npos && wanted >= least && wanted <= most) {
      changed = wanted != value;
      value = wanted;
      break;
    }
    RefuseAnswer(st, why);
  }
  ClearRefusal(st);
  ClearPromptLine(st);
  return changed;
}

// The POSrate item: how often the own beacon and position report go out. Each starts at its
// first interval, doubles after every send that brings nothing new, and stops growing at the
// longest period. A device that feeds the position has its own periods after these.
void SetupRates(Station& st) {
  Settings& s = st.settings;
  TransmitSchedule& sc = st.schedule;
  const double now = st.platform->Seconds();
  if (AskSeconds(st, "Beacon: seconds to the next one, then doubling after each", s.beacon_start_s,
                 kStartIntervalLeast_s, kStartIntervalMost_s)) {
    sc.beacon_interval_s = s.beacon_start_s;
    sc.next_beacon_s = now + s.beacon_start_s;
  }
  if (AskSeconds(st, "Position report: seconds to the next one, then doubling after each", s.position_start_s,
                 kStartIntervalLeast_s, kStartIntervalMost_s)) {
    sc.position_interval_s = s.position_start_s;
    sc.next_position_s = now + s.position_start_s;
  }
  AskSeconds(st, "Longest time between own packets in seconds", s.max_period_s, kPeriodLeast_s, kPeriodMost_s);
  if (DeviceFeedsPosition(s)) PosRate(st);
}

// The Retention item: how many days the track histories and logs are kept on disk.
void SetupRetention(Station& st) {
  double& days = st.settings.retention_days;
  const std::string a = Trim(Ask(st, "Days to keep track histories and logs (1-3650) [" + IntText(static_cast<long>(days)) + "]"));
  if (a.empty()) return;
  const double wanted = Val(a);
  if (wanted >= 1 && wanted <= 3650 && wanted == std::floor(wanted)) {
    days = wanted;
    st.persist.disk.done_for_day = -1;  // the next upkeep keeps the new number of days
  } else {
    PromptFailure(st, "Days are a whole number from 1 to 3650: kept at " + IntText(static_cast<long>(days)) + ".");
  }
}

}  // namespace

SetupAfter SetupMenu(Station& st) {
  SetupAfter after = SetupAfter::Nothing;
  const std::string key =
      MenuPrompt(st, "SETUP: GPS.., Modes.., Net, Other.., Forms.., POSrate, Retention, SAVE, TNC");  // fits the row
  if (key == "G") {
    GpsOptionsMenu(st);
  } else if (key == "F") {
    PacketFormsMenu(st);
  } else if (key == "M") {
    if (ModesMenu(st)) after = SetupAfter::ShowPosits;
  } else if (key == "N") {
    SetupNet(st);
  } else if (key == "O") {
    OtherSettingsMenu(st);
  } else if (key == "P") {
    SetupRates(st);
    after = SetupAfter::ShowPosits;
  } else if (key == "R") {
    SetupRetention(st);
  } else if (key == "S") {
    after = SetupAfter::Save;
  } else if (key == "T") {
    SetupTnc(st);
  }
  ClearRow(st, st.display.bottom_row, 1, kTextColumns);
  DrawStatusLine(st);
  return after;
}

SetupAfter SetupCommand(Station& st) {
  const SetupAfter after = SetupMenu(st);
  if (after == SetupAfter::Save) SaveConfig(st);
  return after;
}

void SetupOnlyKeyStep(Station& st) {
  if (st.input.empty()) st.input = st.platform->PollKey();
  if (st.input == ExtendedKey(kAltSScan)) SetupCommand(st);
  // Cleared whether or not the key matched. A key is polled only while the input is empty, so text
  // left here would block every later key.
  st.input.clear();
}

// D and G toggle their flags, while A, H, K, S and T only switch on. H also sets shared_port, and
// N clears hsp, shared_port and gps_mode together.
void GpsOptionsMenu(Station& st) {
  Settings& s = st.settings;
  const std::string key = MenuPrompt(st, "GPS OPTIONS:  ARNAV, DGPS, GGA, HSP, Klynas, No-GPS, SPM, Timesync");
  if (key == "A") {
    s.arnav = -1;
  } else if (key == "D") {
    Toggle(s.dgps);
  } else if (key == "G") {
    Toggle(s.gga_option);
  } else if (key == "H") {
    s.hsp = -1;
    s.shared_port = -1;
  } else if (key == "K") {
    s.streets_mode = -1;
  } else if (key == "N") {
    s.hsp = 0;
    s.shared_port = 0;
    s.gps_mode = 0;
  } else if (key == "S") {
    s.shared_port = -1;
  } else if (key == "T") {
    s.timesync_request = -1;
  }
}

bool ModesMenu(Station& st) {
  Settings& s = st.settings;
  bool show_posits = false;
  const std::string key = MenuPrompt(st, "MODES:  Amtor,  DX, Grid-square,  Ignore,  Master,  Slave,  WIDE");
  // The role a station has, as the MODES menu says it.
  auto say_role = [&] { StatusNotice(st, s.role == 1 ? " Role: MASTER" : s.role == 2 ? " Role: SLAVE" : " Role: normal", 14); };
  if (key == "A") {
    Toggle(s.amtor);
    StatusNotice(st, s.amtor != 0 ? " AMTOR mode on" : " AMTOR mode off", 14);
  } else if (key == "D") {
    SwitchDxMode(st);
  } else if (key == "G") {
    SwitchGridMode(st);
    show_posits = true;
  } else if (key == "I") {
    Toggle(s.ignore_mode);
    if (s.ignore_mode != 0) {
      s.dx_mode = 0;
      s.packet_display = -1;
    }
    InitTnc(st);
    DrawControlsLine(st);
  } else if (key == "M") {
    if (s.role == 0) {
      s.role = 1;
    } else if (s.role == 1) {
      s.role = 0;
    }
    say_role();
  } else if (key == "S") {
    s.role = s.role == 0 ? 2 : 0;
    say_role();
  } else if (key == "P") {
    s.pdc_mode = -1;
  } else if (key == "!") {
    OpenNmeaLog(st);
  } else if (key == "W") {
    SetAlias(st);
  }
  ClearRow(st, 2, 54, 25);
  return show_posits;
}

void PacketFormsMenu(Station& st) {
  const std::string key = MenuPrompt(st, "Packet forms: as written / current");
  if (key == "A") st.settings.current_forms = 0;
  if (key == "C") st.settings.current_forms = -1;
}

bool StationLabelsMenu(Station& st) {
  const std::string key = MenuPrompt(st, "Labels: as written / spread");
  const double before = st.settings.labels_spread;
  if (key == "A") st.settings.labels_spread = 0;
  if (key == "S") st.settings.labels_spread = -1;
  return st.settings.labels_spread != before;
}

void OtherSettingsMenu(Station& st) {
  Settings& s = st.settings;
  const std::string key =
      MenuPrompt(st, "OTHER SETTINGS:  Beeps,  Labels...,  MagVar,  Period,  ScreenSaver,  Zone");
  if (key == "B") {
    Toggle(s.quiet);
  } else if (key == "L") {
    if (StationLabelsMenu(st) && st.screen == Screen::Map) SelectMapAndRedraw(st);
  } else if (key == "M") {
    const Answer a = AskFor(st, "Enter your magnetic variation in degrees (W is -)");
    if (a.cancelled) return ClearPromptLine(st);
    s.mag_var = std::floor(Val(Trim(a.text)));
    PromptLine(st);
    PromptText(st, "MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All VELK is TRUE!", 2);
  } else if (key == "P") {
    // The longest time between the own beacon's and position report's sends.
    AskSeconds(st, "Longest time between own packets in seconds", s.max_period_s, kPeriodLeast_s, kPeriodMost_s);
  } else if (key == "S") {
    Toggle(s.screen_saver);
  } else if (key == "Z") {
    std::string why;
    for (;;) {
      const Answer a = AskFor(st, "Enter new time zone (-5 = EST)");
      double hours = 0;
      if (a.cancelled || ParseTimeZone(a.text, hours, why)) {
        if (!a.cancelled) s.time_zone = hours;
        break;
      }
      RefuseAnswer(st, why);
    }
    ClearRefusal(st);
    ClearPromptLine(st);
  }
}

}  // namespace velk
