// Weather reports: the figures of a weather text, the alarm test, the top-line display, manual entry and raw station data.
#include "protocol/weather.h"

#include <algorithm>
#include <cmath>

#include "core/event_tones.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "protocol/current_weather.h"
#include "platform/platform.h"
#include "protocol/position.h"
#include "core/notices.h"

namespace velk {

namespace {

// Turns weather from typed answers, raw hexadecimal station lines and positionless packets into
// one fixed-column text starting at column 44 of a P-List record, and reads that text back for
// alarms and display. Direction, speed and temperature fill columns 44-56 and optional groups
// start at column 57, so a writer that changes a width shifts what ReadWeather, CheckWxAlarm and
// WxLine find. EnterWx stores its result in the own row itself, while RemoteWx and PositionlessWx
// hand a changed copy to the caller. The alarm functions share the alarm row and two flags, one
// for sounding and one for the map having been centred.
constexpr int kWxFrameColour = 9;
constexpr int kStationLineLength = 15;
constexpr int kRemoteTagColumn = 69;
// Used for display. WxSpeedGroup divides typed km/h by 1.61 and ParseUiiLine divides station km/h
// by 1.6, so a change here does not reach them.
constexpr double kKmPerMile = 1.609344;
constexpr char kDegree = static_cast<char>(248);

// Zero-filled digits of a whole number, at least `width` of them.
std::string ZeroFilled(long v, int width) {
  // The width counts digits without the sign: -5 at width 2 gives "-05", three characters.
  std::string d = IntText(v < 0 ? -v : v);
  if (static_cast<int>(d.size()) < width) d.insert(0, width - d.size(), '0');
  return v < 0 ? "-" + d : d;
}

long Clamp(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

// The digits that follow column col of s (at most max_digits).
std::string DigitsAfter(const std::string& s, int col, int max_digits) {
  std::string d;
  for (int c = col + 1; c <= static_cast<int>(s.size()) && static_cast<int>(d.size()) < max_digits; ++c) {
    if (!IsDigit(s[c - 1])) break;
    d += s[c - 1];
  }
  return d;
}

// A hexadecimal digit in either case; -1 for anything else.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of the hexadecimal digits at positions from..to of line; false when one is not a digit.
bool HexField(const std::string& line, int from, int to, long& value) {
  // On a false return value may hold the digits read so far, so callers must not use it.
  value = 0;
  for (int p = from; p <= to; ++p) {
    const int v = HexValue(At(line, p));
    if (v < 0) return false;
    value = value * 16 + v;
  }
  return true;
}

long MphToKmh(double mph) { return std::lround(mph * kKmPerMile); }
long FToC(double f) { return std::lround((f - 32) * 5 / 9); }

// The weather figures in the units the operator reads: "KPH"/"C" with the metric setting.
std::string SpeedText(const Settings& s, double mph) {
  return Right(Spaces(3) + IntText(s.metric != 0 ? MphToKmh(mph) : std::lround(mph)), 3) +
         (s.metric != 0 ? " KPH " : " MPH ");
}

std::string TemperatureText(const Settings& s, double f) {
  return IntText(s.metric != 0 ? FToC(f) : std::lround(f)) + kDegree;
}

// Rain digits shown as inches: the first digit, ".", the others ("05" 0.5, "123" 1.23).
std::string RainText(const std::string& digits) {
  if (digits.empty()) return "";
  return digits.substr(0, 1) + "." + digits.substr(1);
}

// Asks a question on the prompt line and reads the answer one blank after it; false on Esc.
bool AskAfter(Station& st, const std::string& question, std::string& answer) {
  const Answer a = AskFor(st, question, 3 + static_cast<int>(question.size()));
  answer = a.text;
  return !a.cancelled;
}

}  // namespace

bool ReadTemperature(const std::string& text, double& value) {
  // A sign may stand after blanks or zeros ("0-5", " -5"); the rest are digits.
  std::string t = LTrim(text);
  size_t zeros = 0;
  while (zeros < t.size() && t[zeros] == '0') ++zeros;
  // Zeros are dropped just when a minus follows: "0-5" becomes "-5", while "072" stays whole and
  // reads as 72.
  if (zeros < t.size() && t[zeros] == '-') t.erase(0, zeros);
  bool negative = false;
  if (!t.empty() && t[0] == '-') {
    negative = true;
    t.erase(0, 1);
  }
  if (!AllDigits(t)) return false;
  value = Val(t) * (negative ? -1 : 1);
  return true;
}

WxFigures ReadWeather(const std::string& record) {
  WxFigures w;
  // Padding to the full record width first lets the column tests below run on a short record,
  // which then reads as blanks.
  const std::string r = Fit(record, kPListWidth);
  if (At(r, 44) != '_') return w;
  w.weather = true;
  // Garbled data first: its text begins with "NWS" too.
  if (Mid(r, 45, 17) == "NWS Wx garbled...") {
    w.garbled = true;
    w.source = "NWS";
    return w;
  }
  if (Mid(r, 45, 3) == "NWS") {
    w.nws_site = true;
    w.source = "NWS";
    return w;
  }
  const std::string dir = Mid(r, 45, 3);
  // Direction 000 stays invalid because the writers use it for an unknown direction; north is
  // written as 360.
  if (AllDigits(dir) && Val(dir) >= 1 && Val(dir) <= 360) w.direction = {true, Val(dir)};
  const std::string speed = Mid(r, 49, 3);
  if (At(r, 48) == '/' && AllDigits(speed)) w.speed = {true, Val(speed)};
  double t = 0;
  if (Mid(r, 52, 2) == "/T" && ReadTemperature(Mid(r, 54, 3), t)) w.temperature = {true, t};

  // Optional groups from column 57: "/" + a letter + digits, up to the source tag.
  const int tag = Instr(r, "/WX rept", 57) ? Instr(r, "/WX rept", 57)
                  : Instr(r, "/U-II(", 57) ? Instr(r, "/U-II(", 57)
                  : Instr(r, kPacketTag, 57) ? Instr(r, kPacketTag, 57)
                  : Instr(r, kNwsTag, 45);
  // Stopping before the tag keeps its own "/" and letters from being taken for a weather group.
  // Without a tag the whole record is scanned.
  const int end = tag ? tag - 1 : kPListWidth;
  // The order matters: "/U-II(" also matches a remote record, so "/U-II(remote)" has to be tested
  // before it.
  if (Instr(r, "/WX rept", 57)) w.source = "manual";
  else if (Instr(r, kPacketTag, 57)) w.source = "packet";
  else if (Instr(r, "/U-II(remote)", 57)) w.source = "remote";
  else if (Instr(r, "/U-II(", 57)) w.source = "station";
  else if (Instr(r, kNwsTag, 45)) w.source = "NWS";
  for (int c = 57; c < end; ++c) {
    if (At(r, c) != '/') continue;
    const char letter = At(r, c + 1);
    // A group runs to the next "/" or the tag; digits must fill it.
    const int next = Instr(r, "/", c + 1);
    const int group_end = (next && next <= end) ? next - 1 : end;
    // Skips the "/" and the letter. With "/R05/P123" at column 57 the next "/" is at 61, so
    // group_end is 60 and the body is the two characters "05".
    const std::string body = RTrim(Mid(r, c + 2, group_end - c - 1));
    switch (letter) {
      case 'R':
        // The first digit is whole inches whatever the length: "05" is 5/10 = 0.5 and "123" is
        // 123/100 = 1.23. This takes both the two-digit manual form and the three-digit station
        // form.
        if ((body.size() == 2 || body.size() == 3) && AllDigits(body))
          w.rain_hour = {true, Val(body) / std::pow(10.0, body.size() - 1)};
        break;
      case 'P':
        if (body.size() == 3 && AllDigits(body)) w.rain_day = {true, Val(body) / 100};
        break;
      case 'r':
        if (AllDigits(body)) w.rain_counter = {true, Val(body)};
        break;
      case 'S':
        if (body.size() == 2 && AllDigits(body)) w.snow = {true, Val(body)};
        break;
      case 'D':
        if (body.size() == 3 && ReadTemperature(body, t)) w.dew_point = {true, t};
        break;
      case 'B':
        if (body.size() == 3 && AllDigits(body)) {
          // The last three digits of tenths of millibars: 132 is 1013.2, 985 is 998.5.
          const double tenths = Val(body);
          // The split at 500 limits the readable range to 950.0 (500) through 1049.9 (499).
          w.pressure = {true, (tenths < 500 ? 1000 : 900) + tenths / 10};
        }
        break;
      default:
        break;
    }
  }
  return w;
}

int CheckWxAlarm(const Station& st, const std::string& record) {
  const Settings& s = st.settings;
  const RecordPosition p = TextToPosition(record);
  // The area is a box, not a circle: a range of 30 allows 0.5 degrees either way, in latitude and
  // longitude alike.
  const double r = s.alarm_range / 60;
  if (std::fabs(p.lat - st.map.centre_lat) > r || std::fabs(p.lon - st.map.centre_lon) > r) return 0;
  const std::string rec = Fit(record, kPListWidth);
  double t = 0;
  // The limits differ at equality: a temperature equal to the high limit is an alarm, one equal to
  // the low limit is not.
  if (At(rec, 53) == 'T' && ReadTemperature(Mid(rec, 54, 3), t) &&
      (t >= s.alarm_high_temp || t < s.alarm_low_temp)) {
    return kAlarmColour;
  }
  const std::string speed = Mid(rec, 49, 3);
  // A wind limit of 0 switches the wind test off.
  if (At(rec, 48) == '/' && s.alarm_wind != 0 && AllDigits(speed) && Val(speed) >= s.alarm_wind) {
    return kAlarmColour;
  }
  // Rain in tenths: the two digits after the first "R" from column 57 when it stands in
  // columns 58-63, or after the "/R" of a rain group further on (a dew point or pressure group
  // may come first).
  auto rain_over = [&](int c) {
    // Two digits are enough for both rain forms: "R05" gives 5 tenths, and "R123" (1.23 inches)
    // gives 12.
    const std::string tenths = Mid(rec, c + 1, 2);
    return tenths.size() == 2 && AllDigits(tenths) && s.alarm_rain <= Val(tenths);
  };
  const int first_r = Instr(rec, "R", 57);
  // Column 58 is a rain group standing first; column 63 is one after a five-column dew point or
  // pressure group.
  if (first_r >= 58 && first_r <= 63 && rain_over(first_r)) return kAlarmColour;
  const int group = Instr(rec, "/R", 56);
  if (group > 0 && rain_over(group + 1)) return kAlarmColour;
  return 0;
}

std::string WxLine(const Settings& s, const std::string& record) {
  const std::string r = Fit(record, kPListWidth);
  std::string line = " " + Left(r, 9) + " ";
  // NWS rows carry plain text instead of figures, so 30 columns of it from column 52 are shown as
  // they stand.
  if (Mid(r, 45, 3) == "NWS") return line + Mid(r, 52, 30);
  const WxFigures w = ReadWeather(r);
  line += (w.direction.valid ? Mid(r, 45, 3) : std::string("---")) + ":";
  line += w.speed.valid ? SpeedText(s, w.speed.value) : std::string("---") + (s.metric != 0 ? " KPH " : " MPH ");
  line += w.temperature.valid ? TemperatureText(s, w.temperature.value) : std::string("---");
  line += s.metric != 0 ? "C " : "F ";
  // Seven columns whatever follows, so a shorter figure leaves nothing of the last one shown.
  const char at58 = At(r, 58);
  std::string tail;
  if (at58 == 'D' && w.dew_point.valid) {
    tail = "Dp " + TemperatureText(s, w.dew_point.value);
  } else if (at58 == 'R' && w.rain_hour.valid) {
    tail = RainText(DigitsAfter(r, 58, 3)) + " in";
  }
  return line + Fit(tail, 7);
}

void WxTopLine(Station& st, const std::string& text, int colour) {
  if (!st.platform || text.empty()) return;
  Framebuffer& fb = st.platform->Screen();
  // Always the full width: a shorter text leaves nothing of a longer one, and the frame stays
  // left of the "At hhmm" box.
  PutText(fb, 1, kWxTopLineColumn, Fit(text, kWxTopLineWidth), fb.fg, fb.bg);
  // Character cells are 8 pixels wide: columns 17-51 give a frame from x 126, two pixels left of
  // the text, to x 407.
  const int x1 = 8 * (kWxTopLineColumn - 1) - 2;
  const int x2 = 8 * (kWxTopLineColumn - 1 + kWxTopLineWidth) - 1;
  Box(fb, x1, 0, x2, st.layout.h1, colour);
}

void ShowWx(Station& st, int row) {
  const Lists& l = st.lists;
  // Row 0 is the own station and plist_count is itself a valid row, hence ">" rather than ">=".
  if (row < 0 || row > l.plist_count || row >= kListRows) return;
  WxTopLine(st, WxLine(st.settings, l.plist[row]), kWxFrameColour);
}

// --- Manual entry ---

std::string WxDirectionGroup(const std::string& answer) {
  const std::string a = Trim(answer);
  const double v = Val(a);
  const bool number = !a.empty() && (IsDigit(a[0]) || a[0] == '.');
  // An answer that is no number or lies above 360 becomes "_000", which ReadWeather takes as no
  // direction.
  if (!number || v > 360 || v < 0) return "_000";
  return "_" + ZeroFilled(std::lround(v), 3);
}

std::string WxSpeedGroup(Settings& s, const std::string& answer) {
  std::string a = Trim(answer);
  double v = 0;
  if (!a.empty() && (a.back() == 'K' || a.back() == 'k')) {
    // A K answer also changes the operator's metric setting, and the questions and conversions
    // that follow depend on it. "100K" becomes floor(62.11 + 0.5) = 62, written "/062".
    s.metric = -1;
    a.pop_back();
    v = std::floor(Val(a) / 1.61 + 0.5);
  } else {
    v = Val(a);
  }
  return "/" + ZeroFilled(Clamp(std::lround(std::floor(v)), 0, 999), 3);
}

std::string WxTemperatureGroup(Settings& s, const std::string& letter, const std::string& answer) {
  std::string a = Trim(answer);
  if (!a.empty() && (a.back() == 'C' || a.back() == 'c')) {
    s.metric = -1;
    a.pop_back();
    a = Trim(a);
  }
  const bool number = !a.empty() && (IsDigit(a[0]) || a[0] == '-' || a[0] == '.');
  // The dots keep the temperature's five columns filled so that the next groups still start at
  // column 57, and they do not read as a temperature. A dew point has no fixed place and can be
  // left out.
  if (!number) return letter == "T" ? "/T..." : "";
  double v = Val(a);
  // With the metric setting on, a plain number counts as Celsius even without a "C". 20 gives
  // floor(68.5) = 68.
  if (s.metric != 0) v = std::floor(v * 1.8 + 32.5);
  // These limits keep the figure within three characters, sign included.
  const long n = Clamp(std::lround(std::floor(v)), -99, 999);
  std::string digits = n < 0 ? "-" + IntText(-n) : IntText(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');  // -5 is "0-5" here
  std::string group = "/" + letter + digits;
  if (At(group, 4) == '-') group[2] = ' ';  // minus five is "/T -5"
  return group;
}

std::string WxRainGroup(const std::string& answer) {
  std::string a = Trim(answer);
  if (a.empty()) return "";
  std::string letter = "R";
  if (a.back() == 'S' || a.back() == 's') {
    letter = "S";
    a.pop_back();
  }
  if (a.empty() || !(IsDigit(a[0]) || a[0] == '.')) return "";
  // Rain is typed in tenths and snow in inches: "5" gives "/R05", read back as 0.5 inch, and "3S"
  // gives "/S03", 3 inches.
  return "/" + letter + ZeroFilled(Clamp(std::lround(std::floor(Val(a))), 0, 99), 2);
}

std::string WxPressureGroup(const std::string& answer) {
  std::string digits;
  const std::string a = Trim(answer);
  if (a.find('.') != std::string::npos) {
    // Millibars as read ("1013.2"): the field holds tenths of a millibar.
    if (a.empty() || !(IsDigit(a[0]) || a[0] == '.')) return "";
    digits = IntText(std::lround(Val(a) * 10));
  } else {
    for (char c : a) {
      if (IsDigit(c)) digits += c;
    }
  }
  if (digits.empty()) return "";
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  // Keeping the last three digits drops the thousands and hundreds: "1013.2" becomes 10132 and
  // then "132", "998.5" becomes 9985 and then "985". ReadWeather puts the hundreds back.
  return "/B" + Right(digits, 3);
}

void EnterWx(Station& st) {
  Settings& s = st.settings;
  Lists& l = st.lists;
  // Esc at any question leaves the entry: nothing is stored or sent, the units stay.
  const double metric_before = s.metric;
  std::string a[7];
  const bool answered =
      AskAfter(st, "Enter Wind direction", a[0]) && AskAfter(st, "Enter Wind speed in MPH (end with K if KPH)", a[1]);
  // Converted before the next question is asked, because a "K" here decides which unit that
  // question names.
  const std::string speed = answered ? WxSpeedGroup(s, a[1]) : "";
  // A km/h answer has switched to metric: the temperature is then read in C.
  if (!answered ||
      !AskAfter(st, s.metric != 0 ? "Enter Temperature in C" : "Enter Temperature in F (end with C if Celsius)", a[2]) ||
      !AskAfter(st, "Enter DewPoint", a[3]) ||
      !AskAfter(st, "Enter Rain (10ths) in the last hour (If SNOW then INCHES & end with S)", a[4]) ||
      !AskAfter(st, "Barometric Pressure in tenths of Millibars (last 3 digits)", a[5]) ||
      !AskAfter(st, "Enter any other WX conditions", a[6])) {
    // Undoes the switch WxSpeedGroup may have made; the temperature and dew point answers are not
    // converted until the entry is complete.
    s.metric = metric_before;
    ClearPromptLine(st);
    return;
  }
  const std::string direction = WxDirectionGroup(a[0]);
  // Must run before the dew point: a "C" here turns metric on, so "20C" followed by a plain "10"
  // reads the dew point as 10 C, stored as 50 F.
  const std::string temperature = WxTemperatureGroup(s, "T", a[2]);
  const std::string dew = WxTemperatureGroup(s, "D", a[3]);
  const std::string rain = WxRainGroup(a[4]);
  const std::string pressure = WxPressureGroup(a[5]);

  std::string& own = EditRow(l.plist, 0);
  own = Fit(own, kPListWidth);
  WriteField(own, kPListWidth, 11, st.stamps.receive_stamp);
  WriteField(own, kPListWidth, 18, Fit(st.stamps.time_field, 8));
  // Four, four and five characters fill columns 44-56 exactly, which is why the next field can
  // start at 57.
  WriteField(own, kPListWidth, 44, direction + speed + temperature);
  // The blanks that end kManualTag overwrite what a longer earlier text left behind.
  WriteField(own, kPListWidth, 57, dew + pressure + rain + kManualTag);

  EditRow(l.latest, 0) = Fit(Left(Fit(own, 10), 10) + st.stamps.receive_stamp + "@" + st.stamps.ddhhmm + "/" + a[6],
                    kLatestWidth);
  ClearPromptLine(st);

  const double now = st.platform ? st.platform->Seconds() : 0;
  TransmitSchedule& t = st.schedule;
  t.beacon_interval_s = 15;
  t.position_interval_s = 15;
  // Setting both times to now makes the beacon and the position due at once, with 15-second
  // intervals after that.
  t.next_beacon_s = now;
  t.next_position_s = now;
}

// --- Raw weather-station data ---

bool ParseUiiLine(WeatherState& ws, const std::string& line, double resolution, int minute,
                  int hour, std::string& text) {
  if (static_cast<int>(line.size()) != kStationLineLength) return false;
  long dir_digit = 0, speed = 0, temp_byte = 0, counter = 0;
  // All figures are read before ws or text is touched, so a line that fails leaves both unchanged.
  if (!HexField(line, 3, 3, dir_digit) || !HexField(line, 4, 5, speed) ||
      !HexField(line, 6, 7, temp_byte) || !HexField(line, 12, 15, counter)) {
    return false;
  }
  const bool kmh = At(line, 2) == '#';
  long degrees = static_cast<long>(std::floor(dir_digit * 22.5));
  // North must be 360, since 000 reads back as no direction. Digit 4 gives 90, and digit 1 gives
  // 22 after rounding down.
  if (degrees == 0) degrees = 360;
  if (kmh) speed = static_cast<long>(std::floor(speed / 1.6));
  // The byte is offset by 56 so that it can carry temperatures below zero: hexadecimal 80 is 128,
  // which is 72 F.
  const long temperature = temp_byte - 56;

  std::string rain;
  if (resolution == 99) {
    rain = "/r" + ZeroFilled(counter, 4);  // 10000 and more keep their fifth digit
  } else if (resolution != 0) {
    // Hundredths of an inch: at resolution 100 a counter of 123 is 123, at resolution 10 a counter
    // of 12 is 120.
    const int amount = static_cast<int>(std::floor(100 / resolution * counter));
    // Clamping slot and hour keeps the ring indexes in bounds whatever clock values the caller
    // passes.
    const int slot = std::max(0, std::min(5, minute / 10));
    hour = std::max(0, std::min(24, hour));
    auto& ten = ws.rain_ten_minutes;
    auto& hours = ws.rain_hours;
    // A 9 in element 7 marks rings not yet started, as real slots run 0-5. Filling them with the
    // present amount makes the first report show no rain.
    if (ten[7] == 9) {
      ten.fill(amount);
      hours.fill(amount);
      ten[7] = slot;
      hours[26] = hour;
    }
    // Each slot holds the amount from when it was last left. At 10:25 slot 2 dates from about
    // 9:30, so the difference covers roughly the last hour; the hour ring does the same for a day.
    int last_hour = amount - ten[slot];
    int last_day = amount - hours[hour];
    if (last_hour < 0 || last_day < 0) {
      // The counter went back (reset or wrapped): start the rings again from here.
      ten.fill(amount);
      hours.fill(amount);
      ten[7] = slot;
      hours[26] = hour;
      last_hour = last_day = 0;
    }
    rain = "/R" + ZeroFilled(Clamp(last_hour, 0, 999), 3);
    if (last_day != 0) rain += "/P" + ZeroFilled(Clamp(last_day, 0, 999), 3);
    // The slot being left gets the amount only after the differences are taken. Element 7
    // remembers which slot that is, as element 26 does for the hours.
    if (ten[7] != slot) {
      const int left = std::max(0, std::min(5, ten[7]));
      ten[left] = amount;
      ten[7] = slot;
    }
    if (hours[26] != hour) {
      const int left = std::max(0, std::min(24, hours[26]));
      hours[left] = amount;
      hours[26] = hour;
    }
  }
  // Width 2 for a negative temperature leaves room for the sign, so "-05" and "072" both take
  // three characters and the rain group starts at column 57.
  text = "_" + ZeroFilled(degrees, 3) + "/" + ZeroFilled(Clamp(speed, 0, 999), 3) + "/T" +
         (temperature < 0 ? ZeroFilled(temperature, 2) : ZeroFilled(temperature, 3)) + rain +
         kStationTag;
  return true;
}

bool RemoteWx(Station& st, std::string_view payload, const std::string& source_key,
              std::string& record) {
  Lists& l = st.lists;
  l.status_word = "WX:";
  std::string text;
  // Resolution 99 passes on the raw counter and leaves the own station's rain rings alone, so the
  // zero minute and hour are not used.
  if (!ParseUiiLine(st.weather, Left(payload, kStationLineLength), 99, 0, 0, text)) return false;
  const int row = FindPList(st, Fit(source_key, 10));
  // Row 0 is refused so that received data cannot replace the own station's row, and a row without
  // "_" in column 44 is not a weather station.
  if (row <= 0 || row >= kListRows || At(l.plist[row], 44) != '_') return false;
  record = Fit(l.plist[row], kPListWidth);
  WriteField(record, kPListWidth, 11, st.stamps.receive_stamp + Fit(st.stamps.time_field, 8));
  WriteField(record, kPListWidth, 44, text);
  // With a four-digit counter the rain group ends at column 62 and "/U-II(" at 68, so this turns
  // "auto)" into "remote)", which ReadWeather looks for.
  WriteField(record, kPListWidth, kRemoteTagColumn, "remote) ");
  return true;
}

bool PositionlessWx(Station& st, std::string_view payload, const std::string& source_key,
                    std::string& record) {
  Lists& l = st.lists;
  std::string text;
  if (!PositionlessWeatherText(payload, text)) return false;
  // Set only once the payload has proved to be a weather report, so other payloads leave the
  // status word as it was.
  l.status_word = "WX:";
  const int row = FindPList(st, Fit(source_key, 10));
  if (row <= 0 || row >= kListRows || At(l.plist[row], 44) != '_') return false;
  record = Fit(l.plist[row], kPListWidth);
  WriteField(record, kPListWidth, 11, st.stamps.receive_stamp + Fit(st.stamps.time_field, 8));
  WriteField(record, kPListWidth, 44, text);
  // The alarm test needs the finished record, as it reads both the position kept from the row and
  // the new weather text.
  if (CheckWxAlarm(st, record) == kAlarmColour) l.alarm = row;
  return true;
}

// --- Alarms ---

void ClearWxAlarm(Station& st) {
  st.lists.alarm_sounding = false;
  // Reset together with the sounding flag so that the next alarm centres the map again.
  st.weather.alarm_centred = false;
}

void ShowWxAlarm(Station& st) {
  const Lists& l = st.lists;
  if (!l.alarm_sounding || l.alarm < 0 || l.alarm > l.plist_count || l.alarm >= kListRows) return;
  WxTopLine(st, WxLine(st.settings, l.plist[l.alarm]), kAlarmColour);
}

bool WxAlarmStep(Station& st) {
  Lists& l = st.lists;
  if (!l.alarm_sounding) return false;
  ShowWxAlarm(st);
  // The tones sound even when the alarm row is out of range and ShowWxAlarm has drawn nothing.
  SoundEvent(st, ToneEvent::Alarm);
  if (st.weather.alarm_centred) return false;
  // Set before the row is checked, so the request to centre is made once per alarm at most, and a
  // bad row is not tried again.
  st.weather.alarm_centred = true;
  return l.alarm >= 0 && l.alarm <= l.plist_count && l.alarm < kListRows;
}

}  // namespace velk
