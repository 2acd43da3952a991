// The first-run set-up questions, the device periods question, and the own station's records.
#include "app/firstrun.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/answer_checks.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/queries.h"
#include "core/notices.h"
#include "core/lists.h"
#include "link/port_names.h"
#include "platform/gpsd.h"
#include "map/mapfiles.h"
#include "protocol/position_entry.h"

namespace velk {

namespace {

// An answer, blanks around it removed.
std::string AskTrimmed(Station& st, std::string_view question, int column = 0) {
  return Trim(Ask(st, question, column));
}

// The first letter of an answer, upper-cased ("" when empty).
std::string FirstLetter(const std::string& answer) { return Upper(Left(answer, 1)); }

// The number of a "COMn:" port name, 0 for any other name.
int PortNumber(const std::string& name) {
  if (Upper(Left(name, 3)) != "COM") return 0;
  return static_cast<int>(Val(Mid(name, 4)));
}

// A question asked until check takes the answer (it returns "" then, else the reason, shown
// in the foot band with the accepted answers while the question is asked again). Esc
// leaves the question: false.
bool AskChecked(Station& st, std::string_view question, std::string& answer,
                const std::function<std::string(const std::string&)>& check, std::string_view accepted = "") {
  for (;;) {
    const Answer a = AskFor(st, question);
    if (a.cancelled) {
      ClearRefusal(st);
      return false;
    }
    answer = Trim(a.text);
    const std::string why = check(answer);
    if (why.empty()) {
      ClearRefusal(st);
      return true;
    }
    RefuseAnswer(st, why, accepted);
  }
}

// A warning on the prompt line, with two beeps around a pause.
void Warn(Station& st, std::string_view text) {
  PromptLine(st);
  PromptText(st, text, 2);
  Beep(st);
  PauseSeconds(st, 1);
  Beep(st);
  PauseSeconds(st, 3);
}

// The station's position, asked again with the reason and the accepted forms until it is one
// of them; an empty answer gives none (ok false).
PositionEntry AskOwnPosition(Station& st) {
  PositionEntry position;
  std::string answer;
  const bool answered = AskChecked(st, "Your position for the maps (eg 38.97N 76.48W or FM18lx) [none]", answer,
                                   [&position](const std::string& a) {
                                     if (a.empty()) return std::string();
                                     position = ParsePositionEntry(a);
                                     return position.why;
                                   },
                                   kPositionForms);
  if (!answered || answer.empty()) return {};
  return position;
}

// Offers the map list of the position's region when it is not the one in use.
void AskMapRegion(Station& st, const PositionEntry& position) {
  Settings& s = st.settings;
  const MapListChoice choice = MapListForPosition(st, position.lat, position.lon);
  if (choice.name.empty() || Upper(choice.name) == Upper(s.maplist_name)) return;
  const std::string answer =
      AskTrimmed(st, "Use the maps of " + choice.region + " (" + choice.name + ")? (Y/N) [Y]");
  if (FirstLetter(answer) != "N") s.maplist_name = choice.name;
}

// The own station at a position: its record, the view centred on it at the range of the most
// detailed map of the list that covers it.
void PlaceOwnStation(Station& st, const PositionEntry& position) {
  WriteField(EditRow(st.lists.plist, 0), kPListWidth, 26, position.text);
  st.settings.survey_lat = position.lat;
  st.settings.survey_lon = position.lon;
  st.map.centre_lat = st.map.cursor_lat = position.lat;
  st.map.centre_lon = st.map.cursor_lon = position.lon;
  st.map.range = 8192;
  if (ReadMapList(st, st.settings.maplist_name) == 0) st.map.range = DetailedRange(st, position.lat, position.lon);
}

// The second port and the device on it.
void AskSecondPort(Station& st) {
  Settings& s = st.settings;
  std::string port;
  if (!AskPort(st, "Which port is GPS/LORAN/DF/WX/MOUSE on?  COM (1,2,3,4 or None) [N]", "N", true, port) ||
      port == "NONE") {
    s.second_port = "NONE";
    return;
  }
  s.second_port = port;
  std::string gpsd_address;
  const bool gpsd = GpsdPortName(port, gpsd_address);
  const int gps = PortNumber(s.second_port);
  const int tnc = PortNumber(s.tnc_port);
  // COM ports conflict by their interrupt lines; a device named otherwise only with itself.
  const bool conflict = gps != 0 ? PortConflict(gps, tnc) : s.second_port == s.tnc_port;
  if (conflict) {
    // Two devices on one interrupt line: leave the second port closed.
    s.second_port = "NONE";
  } else {
    const std::string kind =
        FirstLetter(AskTrimmed(st, "Type of device on " + s.second_port + " (Wx, Df, Gps, Loran, Mouse)"));
    bool mouse = false;
    if (kind == "W") {
      s.wx_mode = -1;
      s.second_baud = "2400";
      s.device_refresh_s = 20;
      const std::string rain = AskTrimmed(st, "RainGuage in 100ths, 10ths or none (100,10, or 0)");
      s.rain_resolution = (rain == "100" || rain == "10") ? Val(rain) : 0;
    } else if (kind == "D") {
      s.df_mode = -1;
      s.second_baud = "2400";
      s.device_refresh_s = 10;
      if (FirstLetter(AskTrimmed(st, "(D)oppler Systems or TALVO design")) == "D") {
        s.second_baud = "300";
        s.df_mode = 99;
      }
    } else if (kind == "G" || kind == "L") {
      s.gps_mode = -1;
      s.device_transmit_s = 300;
      std::string baud;
      if (!gpsd && !IsNetworkPort(port)) {  // gpsd and a network device have no baud rate
        AskChecked(st, " NMEA-0183 baudrate (4800)", baud, [](const std::string& a) {
          std::string why;
          return a.empty() || ParseBaudRate(a, why) ? std::string() : why;
        });
      }
      s.second_baud = baud.empty() ? "4800" : baud;
    } else if (kind == "M") {
      s.serial_mouse = -1;
      s.second_baud = "1200";
      mouse = true;
    } else {
      s.second_port = "NONE";
    }
    if (!mouse) PosRate(st);
  }
  if (conflict) Warn(st, "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
  if (gps > 2 || tnc > 2) Warn(st, "WARNING!  COM3/4 MUST use the same interrupts as 1/2 for this to work!!!!!!");
}

}  // namespace

bool AskPort(Station& st, std::string_view question, const std::string& empty_means, bool gpsd,
             std::string& port) {
  const std::vector<std::string> devices = st.platform->SerialDevices();
  const std::string offered = DeviceChoices(devices) + (gpsd ? " or gpsd" : "");
  BandNotice(st, offered, kYellow);
  std::string answer;
  const bool answered = AskChecked(st, question, answer,
                                   [&](const std::string& typed) {
                                     const std::string a = typed.empty() ? empty_means : typed;
                                     std::string address;
                                     if (FirstLetter(a) == "N") {
                                       port = "NONE";
                                     } else if (gpsd && GpsdPortName(a, address)) {
                                       port = a;
                                     } else {
                                       const PortAnswer checked = CheckPortAnswer(a, devices);
                                       if (!checked.ok) return checked.why;
                                       port = checked.port;
                                     }
                                     return std::string();
                                   },
                                   offered);
  BandNotice(st, "", st.settings.text_bg);
  return answered;
}

std::string TncTypeQuestion(bool network, const std::string& current) {
  if (network) return "Type of TNC (AEA, KAM, TAPR or KISS; Enter: KISS for a network TNC)";
  return "Type of TNC (AEA, KAM, TAPR or KISS)" + (current.empty() ? "" : " [" + current + "]");
}

void SetTncType(Settings& s, const std::string& answer, bool network) {
  const std::string a = Upper(Trim(answer));
  s.aea = s.kam = s.kiss = 0;
  if (a.rfind("KI", 0) == 0 || (a.empty() && network)) s.kiss = -1;  // a TNC over TCP speaks KISS
  else if (a.rfind("A", 0) == 0) s.aea = -1;
  else if (a.rfind("K", 0) == 0) s.kam = -1;
}

bool PortConflict(int second_port, int tnc_port) {
  if (second_port == tnc_port) return true;
  return (second_port == 3 && tnc_port == 1) || (second_port == 4 && tnc_port == 2) ||
         (second_port == 1 && tnc_port == 3) || (second_port == 2 && tnc_port == 4);
}

void FirstRunSetup(Station& st) {
  Settings& s = st.settings;
  const int bg = s.text_bg;

  // The callsign (the top line, with the missing file's name, is cleared first).
  StatusNotice(st, "", bg);
  DropHeldMessage(st);
  if (st.platform) {
    Framebuffer& fb = st.platform->Screen();
    PutText(fb, 1, 1, Fit(" A new station: answer these questions (Esc at a question keeps its default)", kTextColumns),
            s.text_fg, bg);
  }
  std::string call;
  AskChecked(st, "Enter your radio CALLSIGN ?  ", call,
             [](const std::string& a) { return a.empty() ? std::string() : CallsignRefusal(a); });
  if (call.empty()) call = "NOCALL";  // nothing is sent under it (transmitting off below)
  s.own_call = Fit(Upper(call), 9);

  // The TNC.
  s.tnc_baud = "9600";
  s.tnc_device = "TNC";
  s.unproto_path = kNewStationPath;
  std::string port;
  if (!AskPort(st, "Enter TNC COM port (1,2,3,4 or None) [1]", "1", false, port)) port = "NONE";
  if (port == "NONE") {
    s.tnc_in_use = 0;
    s.tnc_port = "NONE";
    s.transmit = 0;
  } else {
    s.tnc_in_use = -1;
    s.tnc_port = port;
    const bool network = IsNetworkPort(s.tnc_port);
    if (!network) {  // a TNC over TCP has no baud rate
      std::string baud;
      AskChecked(st, "TNC baud rate (9600)", baud, [](const std::string& a) {
        std::string why;
        return a.empty() || ParseBaudRate(a, why) ? std::string() : why;
      });
      if (!baud.empty()) s.tnc_baud = baud;
    }
    if (FirstLetter(AskTrimmed(st, "Band HF or VHF (VHF)")) == "H") {
      s.hf = -1;
      s.unproto_path = "NONE";
    }
    SetTncType(s, AskTrimmed(st, TncTypeQuestion(network, "")), network);
  }
  if (Trim(s.own_call) == "NOCALL") s.transmit = 0;

  // The clock.
  s.time_zone = -5;
  s.pc_clock_utc = 0;
  if (FirstLetter(AskTrimmed(st, "PC clock in (Z)ulu or (L)ocal? (L)")) == "Z") s.pc_clock_utc = -1;
  std::string zone;
  double hours = 0;
  if (AskChecked(st, "Enter Time Zone (-5 if EST, -8 if PST etc)", zone, [&hours](const std::string& a) {
        std::string why;
        hours = 0;  // an empty answer counts as 0
        return a.empty() || ParseTimeZone(a, hours, why) ? std::string() : why;
      }))
    s.time_zone = hours;

  // The station's position and the map list of its region.
  const PositionEntry position = AskOwnPosition(st);
  if (position.ok) AskMapRegion(st, position);

  // The second port.
  AskSecondPort(st);
  ClearPromptLine(st);

  // The own records, at the map cursor of a new map.
  st.screen = Screen::Map;
  BuildOwnRecords(st);

  // A new station's view and start: at its position, else at the map list's view.
  st.map.centre_lat = 0;
  st.map.centre_lon = 0;
  st.map.range = 8192;
  st.loop.own_position_defaulted = !position.ok;
  if (position.ok) PlaceOwnStation(st, position);
  s.logging = 0;
  QueueQuery(st, "?VELK?", 2);
}

void PosRate(Station& st) {
  Settings& s = st.settings;
  if (!(s.shared_port != 0 && s.hsp == 0)) {
    const std::string refresh = AskTrimmed(
        st, "Seconds between screen updates from the GPS/LORAN/WX/DF device (" + LTrim(NumText(s.device_refresh_s)) + ")");
    if (!refresh.empty()) s.device_refresh_s = Val(refresh);
    if (s.df_mode != 0 && s.device_refresh_s < 1) s.device_refresh_s = 1;
    if ((s.wx_mode != 0 || s.gps_mode != 0 || s.streets_mode != 0) && s.device_refresh_s < 5) s.device_refresh_s = 5;
  }
  const std::string transmit = AskTrimmed(
      st, "Seconds between position packets from the GPS/WX/DF device (" +
              LTrim(NumText(s.device_transmit_s)) + ")");
  if (!transmit.empty()) {
    s.device_transmit_s = Val(transmit);
    st.schedule.next_position_s = st.platform->Seconds();
    st.schedule.position_interval_s = std::floor(s.device_transmit_s / 2);
  }
  if (s.device_transmit_s < 10) s.device_transmit_s = 10;
  ClearPromptLine(st);
}

}  // namespace velk
