// The other position devices: ARNAV bursts over the radio, the DGPS relay to the GPS, the STREETS.GPS output.
#include "nav/devices.h"

#include <algorithm>
#include <cctype>

#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "link/tnc.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "protocol/position.h"
#include "core/notices.h"

namespace velk {

namespace {

constexpr int kBurstLineMin = 4;      // a burst goes on while this many characters wait
constexpr double kBurstSettle_s = 0.2;
constexpr double kBurstTail_s = 0.3;
constexpr int kStreetsRows = 50;      // the newest rows a street-map program is given

bool Digits(const std::string& s, int n) { return static_cast<int>(s.size()) == n && AllDigits(s); }

// Degrees, minutes and hundredths at fixed columns into "DDMM.hhN" (or "DDDMM.hhW"); empty
// when a part is not digits, the hemisphere is not one of the two letters or it is out of range.
std::string BurstAngle(std::string_view l, int hemi_col, int deg_col, int deg_width, int min_col,
                       int hund_col, char pos, char neg, int max_degrees) {
  const char h = At(l, hemi_col);
  const std::string d = Mid(l, deg_col, deg_width), m = Mid(l, min_col, 2), c = Mid(l, hund_col, 2);
  if ((h != pos && h != neg) || !Digits(d, deg_width) || !Digits(m, 2) || !Digits(c, 2)) return "";
  const int degrees = static_cast<int>(Val(d)), minutes = static_cast<int>(Val(m));
  if (minutes >= 60 || degrees > max_degrees || (degrees == max_degrees && (minutes | static_cast<int>(Val(c))) != 0))
    return "";
  return d + m + "." + c + h;
}

// A line with a source callsign, ">" and a ":" after it: a packet, not a line of the burst.
bool MonitorLine(const std::string& l) {
  const int gt = Instr(l, ">");
  return gt >= 4 && gt <= 10 && Instr(l, ":", gt) > 0;
}

int TncWaiting(Station& st) {
  return static_cast<int>(PartialLine(st).size()) + st.platform->PortWaiting(kTncPort);
}

}  // namespace

bool ArnavBurst(Station& st, std::string& line, int sep, std::string& follow_up) {
  StatusNotice(st, " PARSING ARNAV DATA", 11);
  // By the sender's callsign: a station heard for the first time has no P-List row yet.
  const int gt = Instr(line, ">");
  const bool own = st.lists.current == 0;
  std::string symbol = Fit(own ? SsidSymbol(st, 0) : SsidSymbolOfCall(st, gt > 1 ? Left(line, gt - 1) : ""), 1);
  if (symbol == "/") symbol = "'";
  st.trace = "Parsing these ARNAV ID's: ";
  TncWait(st, kBurstSettle_s);

  std::string lat, lon, course, speed, altitude, waypoint;
  auto take = [&](std::string_view l) {
    const char id = At(l, 1);
    st.trace += id;
    if (std::isalpha(static_cast<unsigned char>(id)) && At(l, 2) == 'b') {
      const std::string a = Mid(l, 4, 5);
      if (Digits(a, 5)) altitude = "/A=0" + a;
      return;
    }
    switch (id) {
      case 'A': lat = BurstAngle(l, 2, 4, 2, 7, 9, 'N', 'S', 90); break;
      case 'B': lon = BurstAngle(l, 2, 4, 3, 8, 10, 'E', 'W', 180); break;
      case 'C': {
        const std::string c = Mid(l, 2, 3);
        if (Instr(c, "-") > 0) course = "000";
        else if (Digits(c, 3)) course = c;
        break;
      }
      case 'D': {
        const std::string d = Mid(l, 2, 3);
        if (Digits(d, 3)) speed = d;
        break;
      }
      case 'W': {
        const std::string name = RTrim(Mid(l, 2, 5));
        const std::string wlat = BurstAngle(l, 8, 10, 2, 13, 15, 'N', 'S', 90);
        const std::string wlon = BurstAngle(l, 18, 20, 3, 24, 26, 'E', 'W', 180);
        if (!name.empty() && !wlat.empty() && !wlon.empty())
          waypoint = name + ">VELK:!" + wlat + "/" + wlon + "oWayPoint";
        break;
      }
      default: break;  // "@" and the others carry nothing used here
    }
  };
  if (At(line, sep + 2) == 'A') take(Mid(line, sep + 2));
  // The further lines of the burst; a packet heard among them, and what is left after it,
  // stay for the drain in their order, so none is lost.
  while (TncWaiting(st) >= kBurstLineMin) {
    ReadTncLine(st);
    if (MonitorLine(st.input)) {
      st.link.held_lines.push_back(st.input);
      continue;
    }
    if (!st.input.empty()) take(st.input);
  }
  TncWait(st, kBurstTail_s);

  if (!waypoint.empty()) follow_up = waypoint;
  if (lat.empty() || lon.empty()) return false;
  line = Left(line, sep) + st.stamps.time_field + lat + "/" + lon + symbol + course + "/" + speed +
         altitude + "/ARNAV data";
  return true;
}

bool DgpsRelay(Station& st, std::string_view payload) {
  const Settings& s = st.settings;
  if (s.dgps == 0 || s.gps_mode == 0 || st.link.second_down || !st.platform ||
      !st.platform->PortOpen(kSecondPort))
    return false;
  for (char c : payload) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '$' || u < 32 || u > 127) return false;
  }
  if (st.platform->PortWrite(kSecondPort, payload) != 0) st.link.second_down = true;
  return true;
}

void WriteStreets(Station& st) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, 1, 18, " *** outputing STREETS.GPS *** ", fb.fg, fb.bg);
  const Lists& l = st.lists;
  const int last = std::min(l.plist_count, kListRows - 1);
  const int first = last > kStreetsRows - 1 ? last - (kStreetsRows - 1) : 0;
  std::string out;
  for (int row = first; row <= last; ++row) {
    const RecordPosition p = TextToPosition(l.plist[row]);
    if (p.lat == 0 || p.lon == 0) continue;
    out += NumField(p.lat) + NumField(-p.lon) + " Type" + Fit(Mid(l.plist[row], 44, 1), 1) + " " +
           Left(l.plist[row], 9) + "\r\n";
  }
  const std::string name = "STREETS.GPS";
  Trapped(st, [&] { return ReplaceFile(ResolveName(st.home, name), out); }, name);
  st.loop.last_nmea_poll_s = st.platform->Seconds();
}

}  // namespace velk
