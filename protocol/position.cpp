// Position report formats: conversions between position text and degrees, the received forms, extension fields.
#include "protocol/position.h"

#include <cctype>
#include <cmath>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "protocol/ambiguity.h"
#include "protocol/gridsquare.h"
#include "protocol/intake.h"
#include "protocol/weather.h"

namespace velk {

namespace {

int Code(const std::string& s, int col) { return static_cast<unsigned char>(At(s, col)); }

// Whole degrees zero-filled on the left to `width` digits.
std::string DegreeDigits(double degrees, int width) {
  std::string d = IntText(static_cast<long>(degrees));
  if (static_cast<int>(d.size()) < width) d.insert(0, width - d.size(), '0');
  return Right(d, width);
}

// Degrees and minutes text with the hemisphere letter; minutes are cut.
std::string AngleText(double value, int width, char positive, char negative) {
  if (!std::isfinite(value)) value = 0;
  const double a = std::fabs(value);
  const double degrees = std::floor(a);
  return DegreeDigits(degrees, width) + MinutesText((a - degrees) * 60) +
         (value >= 0 ? positive : negative);
}

// Degrees and minutes text with the hemisphere letter, rounded to a hundredth of a minute.
std::string ExactAngleText(double value, int width, char positive, char negative) {
  if (!std::isfinite(value)) value = 0;
  const long hundredths = std::lround(std::fabs(value) * 6000);
  const long minutes = hundredths % 6000;
  return DegreeDigits(static_cast<double>(hundredths / 6000), width) + Digits2(static_cast<int>(minutes / 100)) +
         "." + Digits2(static_cast<int>(minutes % 100)) + (value >= 0 ? positive : negative);
}

// A three-character group of a course or speed field: digits, blanks, a point or "%".
bool NumberGroup(const std::string& s) {
  if (s.size() != 3) return false;
  for (char c : s) {
    if (!IsDigit(c) && c != ' ' && c != '.' && c != '%') return false;
  }
  return true;
}

double GroupValue(const std::string& s) {
  return s.find('%') != std::string::npos ? 0 : Val(s);
}

std::string ThreeDigits(int v) {
  if (v < 0) v = 0;
  std::string d = IntText(v);
  if (d.size() < 3) d.insert(0, 3 - d.size(), '0');
  return Right(d, 3);
}

// Record the position: the P-List row of the record's name, the alarm station, the LATEST text.
void StorePosition(Station& st, const std::string& time_text, const std::string& comment,
                   int wx_answer) {
  Lists& lists = st.lists;
  IntakeState& in = st.intake;
  lists.status_word = "Pos:";
  const std::string name = Left(in.record, 10);
  // The intake has usually just found this name: its row is then the current index already.
  const int cur = lists.current;
  const bool found = cur >= 0 && cur <= lists.plist_count && cur < kListRows &&
                     lists.plist[cur].compare(0, 10, name) == 0;
  if (!found && FindPList(st, name) == -1) AddPList(st, name);
  if (wx_answer == 12) lists.alarm = lists.current;

  const int row = lists.current_latest;
  if (row < 0 || row >= kListRows) return;
  const std::string_view text = RTrimmed(MidView(lists.latest[row], 18));
  if (text == "NEW") {
    in.latest_text = time_text;
    in.latest_text += comment;
    return;
  }
  if (text.ends_with(RTrimmed(comment))) WriteAt(EditRow(lists.latest, row), 11, st.stamps.ddhhmm);
}

}  // namespace

std::string MinutesText(double minutes) {
  if (!std::isfinite(minutes) || minutes < 0) minutes = 0;
  const std::string t = LTrim(NumText(minutes));
  minutes = Val(t);  // the ranges follow the number as written (9.9999999 is written 10)
  std::string out;
  if (minutes < 0.1) {
    const char hundredths = (t.size() >= 3 && t[0] == '.' && IsDigit(t[2])) ? t[2] : '0';
    out = std::string("00.0") + hundredths;
  } else {
    const std::string five = Fit(t, 5);
    if (minutes < 1) {
      out = "00" + Left(five, 3);
    } else if (minutes < 10) {
      out = "0" + Left(five, 4);
    } else {
      out = five;
    }
  }
  // Seven significant digits can round 59.9999999 up to 60: keep the minutes below 60.
  if (Val(out) >= 60) out = "59.99";
  return out;
}

std::string LatitudeText(double lat) { return AngleText(lat, 2, 'N', 'S'); }

std::string LongitudeText(double lon) { return AngleText(lon, 3, 'W', 'E'); }

std::string PlacedPositionText(double lat, double lon) {
  auto angle = [](double value, int width, char positive, char negative) {
    if (!std::isfinite(value)) value = 0;
    // Hundredths of a minute, cut; the small term keeps 1.5 minutes from reading 1.49.
    const long hundredths = static_cast<long>(std::floor(std::fabs(value) * 6000 + 1e-6));
    const long degrees = hundredths / 6000;
    const std::string minutes = IntText(hundredths % 6000 + 10000).substr(1);  // "MMmm"
    return DegreeDigits(static_cast<double>(degrees), width) + Left(minutes, 2) + "." +
           Right(minutes, 2) + (value >= 0 ? positive : negative);
  };
  return angle(lat, 2, 'N', 'S') + "/" + angle(lon, 3, 'W', 'E');
}

std::string ExactLatitudeText(double lat) { return ExactAngleText(lat, 2, 'N', 'S'); }

std::string ExactLongitudeText(double lon) { return ExactAngleText(lon, 3, 'W', 'E'); }

void PositionTextToDegrees(const std::string& text, double& lat, double& lon) {
  lat = Val(Mid(text, 1, 2)) + Val(Mid(text, 3, 5)) / 60;
  if (Upper(Mid(text, 8, 1)) == "S") lat = -lat;
  lon = Val(Mid(text, 10, 3)) + Val(Mid(text, 13, 5)) / 60;
  if (Upper(Mid(text, 18, 1)) == "E") lon = -lon;
}

RecordPosition TextToPosition(const std::string& record) {
  RecordPosition p;
  PositionTextToDegrees(Mid(record, 26, 18), p.lat, p.lon);
  p.marker = At(record, 18) ? At(record, 18) : ' ';
  p.symbol = At(record, 44) ? At(record, 44) : ' ';
  return p;
}

Extension ReadExtension(const std::string& record) {
  Extension e;
  const std::string field = Mid(record, 45, 3);
  const std::string digits = Mid(record, 48, 4);
  bool four_digits = digits.size() == 4;
  for (char c : digits) four_digits = four_digits && IsDigit(c);
  const char sym = At(record, 44);
  const char mid = At(record, 48);
  if ((field == "PHG" || field == "Pwr") && four_digits) {
    e.phg = "PHG" + digits;
    e.comment_col = 53;
  } else if (field == "DFS" && sym == '\\' && four_digits) {
    e.phg = "DFS" + digits;
    e.comment_col = 53;
  } else if ((mid == '/' || mid == '@' || mid == '1') && NumberGroup(Mid(record, 45, 3)) &&
             NumberGroup(Mid(record, 49, 3))) {
    e.course_speed = true;
    e.course = GroupValue(Mid(record, 45, 3));
    e.speed = GroupValue(Mid(record, 49, 3)) + (mid == '1' ? 1000 : 0);
    e.comment_col = 53;
  }
  if (sym == '\\') {
    e.df_bearing = Val(Mid(record, 53, 3));
    e.df_nrq = Mid(record, 57, 3);
  }
  return e;
}

std::string DefaultPhg(const std::string& record) {
  const Extension e = ReadExtension(record);
  if (!e.phg.empty()) return e.phg;
  const char sym = At(record, 44);
  if (sym == '\\') return "PHG5230";
  if (sym == '_') return "PHG3130";
  return e.course_speed ? "PHG3020" : "PHG3130";
}

std::string SsidSymbol(Station& st, int row) {
  const Lists& lists = st.lists;
  if (row < 0 || row >= kListRows) return "/";
  if (row == 0) return Fit(Mid(lists.plist[0], 44, 1), 1);
  return SsidSymbolOfCall(st, lists.plist[row]);
}

std::string SsidSymbolOfCall(const Station& st, const std::string& callsign) {
  const Lists& lists = st.lists;
  const std::string call = Fit(callsign, 10);
  const int dash = Instr(call, "-");
  const int n = static_cast<int>(Val(dash ? Mid(call, dash + 1, 2) : Left(call, 2)));
  const std::string& table = st.map.ssid_symbols;
  std::string symbol = (n > 0 && n <= static_cast<int>(table.size())) ? table.substr(n - 1, 1) : "/";
  for (int i = 1; i <= lists.latest_count && i < kListRows; ++i) {
    const std::string& latest = lists.latest[i];
    if (latest.compare(0, 10, call) == 0 && At(latest, 18) == '{' && At(latest, 20) == '}') {
      return std::string(1, At(latest, 19));
    }
  }
  return symbol;
}

void DecodeCompressed(Station& st, std::string& line, int sep, int dest_start) {
  int p[7] = {0};
  for (int i = 1; i <= 6; ++i) {
    int v = Code(line, dest_start + i - 1) - 48;
    if (dest_start + i - 1 >= sep) v = 0;  // the destination field ends at the separator
    if (v > 8) v -= 8;
    p[i] = v < 0 ? 0 : v;
  }
  int q[7] = {0};
  for (int i = 1; i <= 6; ++i) {
    int v = Code(line, sep + 1 + i) - 64;
    q[i] = v < 0 ? 0 : v;
  }
  const double lat_sign = (p[1] & 16) ? 1 : -1;
  const double lon_sign = (p[1] & 8) ? 1 : -1;
  const int rest = p[1] & ~24;
  const int a = rest & 3;
  const int t = (rest >> 2) & 1;
  p[2] += 32 * a;

  const int c = (q[1] >> 1) & 1;
  const int e = q[1] & 1;
  const double lat_deg = 10 * (p[2] / 10) + (p[3] % 16);
  const double lat_min = 32 * (p[3] / 16) + p[4] + (64 * c + q[2]) / 100.0;
  const double lon_deg = 100 * t + 10 * (p[2] % 10) + (p[5] % 16);
  const double lon_min = 32 * (p[5] / 16) + p[6] + (64 * e + q[3]) / 100.0;
  const std::string time_field = (q[1] & 32) ? Fit(st.stamps.time_field, 8) : "/******/";

  const int f = q[4] / 8;
  const int g = (q[4] >> 2) & 1, h = (q[4] >> 1) & 1, j = q[4] & 1;
  const int course = 100 * f + 64 * g + q[5];
  int speed = 64 * j + q[6];
  if (h) speed *= 10;

  const double lat = (lat_deg + lat_min / 60) * lat_sign;
  const double lon = (lon_deg + lon_min / 60) * lon_sign;
  const int row = st.lists.current;
  const std::string symbol = row > 0 ? Fit(SsidSymbol(st, row), 1) : ".";

  std::string out = Left(line, sep);
  out += time_field;
  out += ExactLatitudeText(lat);
  out += "/";
  out += ExactLongitudeText(lon);
  out += symbol;
  out += ThreeDigits(course);
  out += "/";
  out += ThreeDigits(speed);
  out += "/CVELK";
  out += Mid(line, sep + 9);
  line = out;
}

namespace {

// The whole number at the start of a field (after blanks), as the lenient reading takes it.
int LeadingWhole(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  int v = 0;
  for (; i < s.size() && IsDigit(s[i]) && v < 1000; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// Degrees and minutes at 1-based column `col` of the line (read leniently: blanks of
// ambiguity end a number) on the globe, of digits, blanks and a point only.
bool AngleInRange(std::string_view line, int col, int degree_digits, int max_degrees) {
  const size_t at = static_cast<size_t>(col - 1), width = static_cast<size_t>(degree_digits) + 5;
  if (col < 1 || line.size() < at + width) return false;
  bool minutes_zero = true;
  for (size_t i = at; i < at + width; ++i) {
    const char c = line[i];
    if (!IsDigit(c) && c != ' ' && c != '.') return false;
    if (i >= at + static_cast<size_t>(degree_digits) && IsDigit(c) && c != '0') minutes_zero = false;
  }
  const int degrees = LeadingWhole(line.substr(at, static_cast<size_t>(degree_digits)));
  const int minutes = LeadingWhole(line.substr(at + static_cast<size_t>(degree_digits), 5));
  return minutes < 60 && (degrees < max_degrees || (degrees == max_degrees && minutes_zero));
}

// The position tests of a report whose data-type character stands at base + 1; a latitude
// over 90 degrees, a longitude over 180 or minutes of 60 and more are no position.
bool PositionAt(std::string_view line, int base) {
  const char at8 = At(line, base + 8), at17 = At(line, base + 17);
  const char at26 = static_cast<char>(std::toupper(static_cast<unsigned char>(At(line, base + 26))));
  // The table character may also be an overlay (a digit or a capital letter).
  return (at8 == '/' || at8 == 'z' || at8 == '!') && TableChar(at17) && (at26 == 'W' || at26 == 'E') &&
         AngleInRange(line, base + 9, 2, 90) && AngleInRange(line, base + 18, 3, 180);
}

bool TimedType(const std::string& type) {
  return type == "@" || type == "z" || type == "Z" || type == "*" || type == "-" || type == "/";
}

// Decode report; the bare form is looked for only when allow_bare is set. A time-stamped
// report is never taken for a bare one: a "!" in its comment is text.
bool Decode(Station& st, std::string_view line, int sep, const std::string& source_key, bool allow_bare,
            std::string& cw_text) {
  IntakeState& in = st.intake;
  const bool timed = TimedType(Mid(line, sep + 1, 1)) && PositionAt(line, sep);
  // An object or item of today's forms that did not read is no bare position either, nor a
  // third-party packet that could not be opened.
  const char first = At(line, sep + 1);
  const bool other_form = first == ';' || first == ')' || first == '}';
  const int bang = allow_bare && !timed && !other_form ? Instr(line, "!", 7) : 0;
  const bool bare = bang > 0 && At(line, bang + 5) == '.';
  const int base = bare ? bang - 8 : sep;
  const std::string type = bare ? "!******/" : Mid(line, sep + 1, 1);
  const bool position = bare ? PositionAt(line, base) : timed;

  if (position) {
    int s = sep, offset = 28;
    std::string time_text;
    in.record = source_key;
    in.record += st.stamps.receive_stamp;
    in.record += type;
    if (bare) {
      s = bang - 1;
      offset = 21;
      in.record.append(line, std::min(line.size(), static_cast<size_t>(bang)));
    } else {
      time_text = Mid(line, sep + 1, 7) + "/";
      in.record.append(line, std::min(line.size(), static_cast<size_t>(sep + 1)));
    }
    in.record.resize(kPListWidth, ' ');
    // Course and speed: the comment follows the speed, or the "/" after it when there is one.
    if (At(line, s + 31) == '/') offset = At(line, s + 35) == '/' ? 36 : 35;
    // A weather station's report is tested against the alarm limits as it will be stored.
    const int wx_answer = Mid(in.record, 44, 1) == "_" ? CheckWxAlarm(st, in.record) : 0;
    StorePosition(st, time_text, Mid(line, s + offset), wx_answer);
    return true;
  }

  if (!position && (type == "[" || type == "@")) {
    const bool six = At(line, sep + 8) == ']';
    const bool four = At(line, sep + 6) == ']';
    if (!six && !four) return false;
    const GridSquare g = parseGdSq(st, line, sep, Left(source_key, 4));
    if (g.position.empty()) return false;
    if (!g.cw.empty()) cw_text = g.cw;
    // The square, padded to seven columns, and the "/" of the position text form the time field.
    const int square = six ? 8 : 6;
    in.record = source_key;
    in.record += st.stamps.receive_stamp;
    in.record += Fit(Mid(line, sep + 1, square), 7);
    in.record += g.position;
    in.record += g.symbol;
    in.record.resize(kPListWidth, ' ');
    StorePosition(st, Mid(line, sep + 1, square), Mid(line, sep + square + 1), 0);
    return true;
  }
  return false;
}

}  // namespace

bool DecodeReport(Station& st, std::string_view line, int sep, const std::string& source_key,
                  std::string& cw_text) {
  return Decode(st, line, sep, source_key, true, cw_text);
}

bool DecodeTimedReport(Station& st, std::string_view line, int sep, const std::string& source_key) {
  std::string no_cw;  // a time-stamped report is no grid report
  return Decode(st, line, sep, source_key, false, no_cw);
}

}  // namespace velk
