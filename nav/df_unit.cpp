// The direction-finding unit on the second port: its bearings become the own DF report.
#include "nav/df_unit.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Readings become unit vectors, so that bearings on both sides of north average correctly: 350 and
// 10 give 360, not 180. ReadDfUnit drains the port, turns numbers or letters into sine and cosine
// sums, and hands them with a reading count and a hit figure to DfResult, which makes the text.
// Unless that text is "none", the bearing is written into a copy of the own record and, on the map
// screen, shown on the top line. Between reads the state carried over is the unfinished Doppler
// token in st.df_unit.partial.
constexpr int kBacklog = 255;        // a backlog this long is thinned...
constexpr int kThinStep = 80;        // ...this many characters at a time
constexpr int kFewWaiting = 8;       // fewer than this: wait a second for more
constexpr int kReadMax = 1024;       // characters taken in one read at most
constexpr double kPhase = 1.570681;  // the units' quarter turn
constexpr double kStep = 0.3926702;  // one of sixteen TALVO directions
constexpr double kNoDirection = 0.01;  // resultant per reading below which there is no bearing

bool Separator(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u <= 32 || u >= 127 || c == ',' || c == ';';
}

// A bearing token: digits with at most one decimal point (an optional "+" first).
bool BearingToken(const std::string& t, double& value) {
  // The empty token between two separators, such as CR and LF, ends here and counts as no reading.
  if (t.empty() || t.size() > static_cast<size_t>(kDfNumberMax)) return false;
  size_t i = t[0] == '+' ? 1 : 0;
  int digits = 0, points = 0;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') ++digits;
    else if (t[i] == '.') ++points;
    else return false;
  }
  if (digits == 0 || points > 1) return false;
  value = Val(t);
  // No minus sign gets this far, so the value is not negative; 360 itself is accepted and means
  // north.
  return value < 361;
}

std::string Digits3(int v) {
  std::string d = IntText(v);
  return d.size() < 3 ? std::string(3 - d.size(), '0') + d : Right(d, 3);
}

}  // namespace

std::string DfResult(double sin_sum, double cos_sum, int count, int hits, double course_deg) {
  if (hits <= 0 || count <= 0) return "none";
  // The callers' angles run counterclockwise from east, so sin_sum is the north part and cos_sum
  // the east part.
  const double length2 = sin_sum * sin_sum + cos_sum * cos_sum;
  // Readings that (all but) cancel out point nowhere.
  if (!(length2 > kNoDirection * kNoDirection * count * count)) return "none";
  // A zero east part is due north or south and must not reach the division. Otherwise the
  // arctangent covers only half a circle, and the sign of cos_sum picks the half: 90 for east, 270
  // for west. A reading of 45 has equal parts, so 90 - 45 gives 45 again.
  double bearing = cos_sum == 0 ? (sin_sum > 0 ? 0 : 180)
                                : (cos_sum > 0 ? 90 : 270) - std::atan(sin_sum / cos_sum) * 57.3;
  bearing += std::isfinite(course_deg) ? course_deg : 0;
  // Adding the course can pass a full turn: bearing 90 on course 300 is 390, which becomes 030.
  int b = static_cast<int>(std::lround(bearing)) % 360;
  if (b < 0) b += 360;
  if (b == 0) b = 360;  // north; 000 would mean no bearing
  // Quality is the squared mean vector length in eighths: full agreement gives 8, a mean length of
  // 0.5 gives 2. The 1e-9 keeps a sum just short of a whole number from being cut to the one
  // below.
  const int q = std::min(8, static_cast<int>(length2 / (static_cast<double>(count) * count) * 8 + 1e-9));
  return Digits3(b) + "/" + IntText(std::min(hits, 8)) + "0" + IntText(q);
}

DfReading ReadDfUnit(Station& st, const std::string& record, double elapsed_s) {
  DfReading out;
  out.record = Fit(record, kPListWidth);
  out.result = "none";
  Platform& p = *st.platform;
  const Settings& s = st.settings;
  std::string chunk;
  while (p.PortWaiting(kSecondPort) >= kBacklog) {
    // An error or an empty read must end the loop, since the waiting count might then never fall.
    if (p.PortRead(kSecondPort, chunk, kThinStep) != 0 || chunk.empty()) break;
  }
  if (p.PortWaiting(kSecondPort) < kFewWaiting) PauseSeconds(st, 1);
  std::string data;
  // The cap on the total keeps a unit that sends without pause from holding the program here.
  while (static_cast<int>(data.size()) < kReadMax && p.PortWaiting(kSecondPort) > 0) {
    const int want = std::min(p.PortWaiting(kSecondPort), kReadMax - static_cast<int>(data.size()));
    if (p.PortRead(kSecondPort, chunk, want) != 0 || chunk.empty()) break;
    data += chunk;
  }

  // The hit figures divide by this, so a refresh time of zero or less counts as one second.
  const double period = s.device_refresh_s > 0 ? s.device_refresh_s : 1;
  double sin_sum = 0, cos_sum = 0;
  int count = 0, hits = 0;
  std::string tag;
  if (s.df_mode == 99) {
    tag = "/DSInc DF";
    std::string token = st.df_unit.partial;
    for (char c : data) {
      if (!Separator(c)) {
        token += c;
        // No number contains "#", so the token stays invalid however many digits follow, and its
        // length stays bounded.
        if (token.size() > static_cast<size_t>(kDfNumberMax)) token = "#";
        continue;
      }
      double b = 0;
      if (BearingToken(token, b)) {
        const double theta = kPhase - b / 57.3;
        sin_sum += std::sin(theta);
        cos_sum += std::cos(theta);
        ++count;
      }
      token.clear();
    }
    st.df_unit.partial = token;
    // The cut to a whole number can give 0 and so "none": with a period of 10, two readings make
    // 0.8, three make 1.2 and count as one hit.
    hits = std::min(8, static_cast<int>(count * 4 / period));
  } else {
    tag = "/TALVO DF";
    for (char c : data) {
      const int code = static_cast<unsigned char>(c);
      double theta = 0;
      // Capitals count steps clockwise from "@" at north, so "D" is four steps, or 90 degrees.
      // Small letters run the other way: "o" is one step and "a" fifteen.
      if (code >= '@' && code <= 'O') theta = kPhase - (code - 64) * kStep;
      else if (code >= '`' && code <= 'o') theta = kPhase - (112 - code) * kStep;
      else continue;
      sin_sum += std::sin(theta);
      cos_sum += std::cos(theta);
      ++count;
    }
    hits = std::min(8, static_cast<int>(count / period));
  }

  const bool gps = s.gps_mode != 0 || s.shared_port != 0 || s.hsp != 0;
  // Columns 45 to 47 hold the course; the writes below leave them and the speed after them as they
  // are.
  const double course = gps ? Val(Mid(out.record, 45, 3)) : 0;
  out.result = DfResult(sin_sum, cos_sum, count, hits, course);
  if (out.result == "none") return out;

  WriteAt(out.record, 44, "\\");
  WriteAt(out.record, 52, "/" + out.result + tag);
  out.record = Fit(out.record, kPListWidth);
  out.changed = true;
  out.send_soon = elapsed_s > s.device_transmit_s;
  if (st.screen == Screen::Map) {
    Framebuffer& fb = p.Screen();
    PutText(fb, 1, 17, Spaces(34), st.settings.text_fg, st.settings.text_bg);
    PutText(fb, 1, 17, " DF Bearing/Hits-Quality = " + out.result, st.settings.text_fg,
            st.settings.text_bg);
    Box(fb, 132, 0, 402, st.display.char_height, kLightMagenta);
  }
  return out;
}

}  // namespace velk
