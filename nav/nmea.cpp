// NMEA sentence intake: GGA, GLL, VTG and RMC into position records, the acquisition cycle, PDC and GPS time.
#include "nav/nmea.h"

#include <algorithm>
#include <cmath>

#include "core/event_tones.h"
#include "core/clock.h"
#include "core/lists.h"
#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "link/tnc.h"
#include "platform/platform.h"
#include "protocol/intake.h"
#include "protocol/position.h"

namespace velk {

namespace {

constexpr const char* kNoCourseSpeed = "000/000";  // a fix without course and speed
constexpr double kVtgPause_s = 0.2;         // after a GGA or GLL, a pause for its VTG to arrive
constexpr double kVtgWindow_s = 2.2;        // a VTG patches a pending fix younger than this
constexpr double kCycleLength_s = 3;        // an acquisition cycle reads at most this long
constexpr int kCycleThreshold = 40;         // characters that must wait for a cycle to run
constexpr size_t kBacklogLimit = 500;       // older characters beyond this are thrown away
constexpr int kBacklogChunk = 4096;         // the backlog is read this many at a time...
constexpr int kBacklogChunks = 1024;        // ...at most this often in one cycle start (4 MB)
constexpr double kLineHandOver_s = 0.5;     // an unfinished GPS line is taken as it is after this
constexpr double kFeetPerMetre = 3.2808;
constexpr double kPdcWarnDegrees = 0.0008;  // about 100 yards of latitude
constexpr double kPdcIgnoreDegrees = 0.02;  // a larger error is not used for correction
constexpr double kPdcUnitDegrees = 0.00016;
constexpr int kPdcPlotX = 139, kPdcPlotY = 28, kPdcPlotRight = 154, kPdcPlotMaxUnits = 10;

// The field that starts at pos: up to the next comma, the checksum mark or the end.
std::string FieldAt(std::string_view s, int pos) {
  std::string f;
  for (int c = pos; c >= 1 && c <= static_cast<int>(s.size()); ++c) {
    const char ch = s[c - 1];
    if (ch == ',' || ch == '*') break;
    f += ch;
  }
  return f;
}

// Moves pos to the next field without judging the field skipped or reached.
void SkipField(std::string_view s, int& pos) {
  const int c = Instr(s, ",", std::max(pos, 1));
  pos = c == 0 ? static_cast<int>(s.size()) + 1 : c + 1;
}

// A number as receivers write it: digits with at most one decimal point.
bool Decimal(std::string_view s) {
  int points = 0, digits = 0;
  for (char c : s) {
    if (c == '.') ++points;
    else if (IsDigit(c)) ++digits;
    else return false;
  }
  return digits > 0 && points <= 1;
}

// "ddmm.mm" from a field with `whole` digits before the point, cut or padded to two
// decimals; empty when the field is not such a number or lies out of range.
std::string AngleField(const std::string& f, int whole, int max_degrees) {
  const size_t point = f.find('.');
  const std::string head = f.substr(0, point);
  const std::string tail = point == std::string::npos ? "" : f.substr(point + 1);
  if (static_cast<int>(head.size()) != whole || !AllDigits(head)) return "";
  if (!tail.empty() && !AllDigits(tail)) return "";
  const int degrees = static_cast<int>(Val(head.substr(0, whole - 2)));
  const int minutes = static_cast<int>(Val(head.substr(whole - 2)));
  const std::string decimals = Left(tail + "00", 2);
  if (minutes >= 60 || degrees > max_degrees) return "";
  if (degrees == max_degrees && (minutes > 0 || decimals != "00")) return "";
  return head + "." + decimals;
}

// Text on the top line at a column, framed in a colour when colour >= 0.
void TopLine(Station& st, int col, const std::string& text, int colour) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, 1, col, text, fb.fg, fb.bg);
  if (colour >= 0) FrameCells(fb, 1, col, static_cast<int>(text.size()), colour);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The time field of GGA and RMC: hhmmss with optional decimals.
struct FixTime {
  bool present = false;   // a field was there (else the stamp is "*******/")
  bool sound = true;      // false: the field is not a time of day
  std::string text;       // the field as it stands
  int hour = 0, minute = 0, second = 0;
};

// Moves to the time field and reads it; a line with no comma after pos has no time.
FixTime ReadFixTime(std::string_view s, int& pos) {
  FixTime t;
  const int comma = Instr(s, ",", std::max(pos, 1));
  if (comma == 0) return t;
  pos = comma + 1;
  t.text = FieldAt(s, pos);
  if (t.text.empty()) return t;
  t.present = true;
  const std::string whole = t.text.substr(0, t.text.find('.'));
  if (whole.size() != 6 || !AllDigits(whole) || !Decimal(t.text)) {
    t.sound = false;
    return t;
  }
  t.hour = static_cast<int>(Val(whole.substr(0, 2)));
  t.minute = static_cast<int>(Val(whole.substr(2, 2)));
  t.second = static_cast<int>(Val(whole.substr(4, 2)));
  t.sound = t.hour < 24 && t.minute < 60 && t.second <= 60;
  return t;
}

// Day of the month and month length of the program's date, from its "MM-DD-YYYY" text.
struct Calendar {
  int year = 2000, month = 1;
};

Calendar ProgramCalendar(Station& st) {
  Calendar c;
  if (!st.platform) return c;
  const std::string d = st.platform->DateText();
  c.month = std::clamp(static_cast<int>(Val(Mid(d, 1, 2))), 1, 12);
  c.year = static_cast<int>(Val(Mid(d, 7, 4)));
  return c;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[std::clamp(month, 1, 12) - 1];
}

// The report time "@" + UTC day + hhmm + "z". The day is that of the current stamp, moved
// to the UTC date when the clock keeps local time and UTC is already in the next (or still
// in the previous) day.
std::string FixStamp(Station& st, const FixTime& t) {
  if (!t.present || !t.sound) return "*******/";
  int day = static_cast<int>(Val(Left(st.stamps.ddhhmm, 2)));
  if (st.settings.pc_clock_utc == 0) {
    const Calendar c = ProgramCalendar(st);
    const double local = t.hour + st.settings.time_zone;
    if (local < 0) {
      day = day >= DaysInMonth(c.year, c.month) ? 1 : day + 1;
    } else if (local >= 24) {
      day = day <= 1 ? DaysInMonth(c.year, c.month == 1 ? 12 : c.month - 1) : day - 1;
    }
  }
  return "@" + Digits2(day) + Left(t.text, 4) + "z";
}

// The Timesync request: the program's clock takes the GPS minutes and seconds (moved by the
// part of the time zone that is not whole hours) and keeps its own hour, moved by one when
// that puts it nearer (a clock a little fast or slow at the turn of an hour). The system
// clock is never set. A time that would leave the day waits for the next GPS time.
bool SyncClock(Station& st, const FixTime& t) {
  if (st.settings.timesync_request == 0 || !t.present || !t.sound || !st.platform) return false;
  Platform& p = *st.platform;
  const double pc = p.Seconds();
  const double hour = std::floor(pc / 3600);
  // A local clock in a zone of half or quarter hours is that much off the GPS minutes.
  const double zone_s =
      st.settings.pc_clock_utc == 0 ? std::round(std::fmod(st.settings.time_zone, 1.0) * 3600) : 0;
  double target = hour * 3600 + t.minute * 60 + t.second + zone_s;
  if (target - pc > 1800) target -= 3600;
  if (target - pc < -1800) target += 3600;
  if (!std::isfinite(target) || target < 0 || target >= 86400) return false;
  p.SetClock(0, 0, 0, target);
  st.settings.timesync_request = 0;
  TopLine(st, 17, " * PC now locked to GPS mins *", -1);
  Beep(st);
  return true;
}

// A field as a whole number no greater than max; -1 when it is no number or too large.
long WholeField(const std::string& f, long max) {
  if (!Decimal(f)) return -1;
  const double v = std::round(Val(f));
  return v <= max ? static_cast<long>(v) : -1;
}

}  // namespace

std::string CourseSpeedField(const std::string& course, const std::string& speed) {
  long c = WholeField(course, 360);
  if (c == 0) c = 360;  // north is 360: 000 means no course
  if (c < 0) c = 0;
  const long knots = std::max(WholeField(speed, 999), 0L);
  return Right("00" + IntText(c), 3) + "/" + Right("00" + IntText(knots), 3);
}

namespace {

// The altitude tag "/A=" + six characters in feet, or "" when the field gives none.
std::string AltitudeTag(const std::string& value, const std::string& unit) {
  if (!Decimal(value.size() > 1 && value[0] == '-' ? value.substr(1) : value)) return "";
  double feet = Val(value);
  if (unit == "M") feet *= kFeetPerMetre;
  else if (unit != "F" && !unit.empty()) return "";
  feet = std::floor(feet);
  if (!std::isfinite(feet) || feet > 999999 || feet < -99999) return "";
  const long whole = static_cast<long>(feet);
  if (whole < 0) return "/A=-" + Right("0000" + IntText(-whole), 5);
  return "/A=" + Right("00000" + IntText(whole), 6);
}

void KeepLogLine(NavState& nav, const std::string& call10, std::string_view sentence) {
  if (nav.log_count >= kNmeaLogQueue) return;  // the caller takes them after every call
  nav.log_lines[nav.log_count++] = NmeaLogEntry{call10, std::string(sentence)};
}

// Number of GPS characters read or waiting.
int GpsWaiting(Station& st) {
  return static_cast<int>(st.nav.gps_partial.size()) + st.platform->PortWaiting(kSecondPort);
}

// Reads what waits on the GPS port onto the partial line, up to room characters.
void PullGps(Station& st, int room) {
  const int n = std::min(st.platform->PortWaiting(kSecondPort), room);
  if (n <= 0) return;
  std::string got;
  const int rc = st.platform->PortRead(kSecondPort, got, n);
  st.nav.gps_partial += got;
  if (rc == kErrDeviceIo) st.link.second_down = true;  // opened again when it comes back
}

// One line of the GPS port, without its line end. Waits for the end of an unfinished line at
// most kLineHandOver_s and never past the deadline; after that the unfinished line is taken
// as it is (a long line is cut at kMaxLineLength). False when nothing was there.
bool ReadGpsLine(Station& st, std::string& line, double deadline) {
  Platform& p = *st.platform;
  std::string& part = st.nav.gps_partial;
  const double start = p.Seconds();
  for (;;) {
    // Line ends: CR, LF or both; empty lines between them are skipped.
    const size_t end = part.find_first_of("\r\n");
    if (end == 0) {
      part.erase(0, 1);
      continue;
    }
    if (end != std::string::npos || static_cast<int>(part.size()) >= kMaxLineLength) {
      const size_t n = std::min(end, static_cast<size_t>(kMaxLineLength));
      line = part.substr(0, n);
      part.erase(0, n);
      return true;
    }
    if (p.PortWaiting(kSecondPort) > 0) {
      PullGps(st, kMaxLineLength - static_cast<int>(part.size()));
      continue;
    }
    const double now = p.Seconds();
    if (std::fabs(now - start) >= kLineHandOver_s || now >= deadline || now < start) {
      if (part.empty()) return false;
      line.swap(part);
      part.clear();
      return true;
    }
    p.Wait(std::min(kLineHandOver_s - std::fabs(now - start), deadline - now));
  }
}

// Reads everything waiting on the GPS port and keeps only the newest kBacklogLimit
// characters of it, from the start of a line, so that a cycle works on the newest fix
// however fast the receiver sends. What arrives while it reads is read too, up to a bound.
void DropGpsBacklog(Station& st) {
  std::string& part = st.nav.gps_partial;
  bool cut = false;
  for (int chunk = 0; chunk < kBacklogChunks && st.platform->PortWaiting(kSecondPort) > 0; ++chunk) {
    PullGps(st, kBacklogChunk);
    if (part.size() > kBacklogLimit) {
      part.erase(0, part.size() - kBacklogLimit);
      cut = true;
    }
  }
  if (!cut) return;
  const size_t end = part.find_first_of("\r\n");  // the rest of the line the cut went through
  part.erase(0, end == std::string::npos ? part.size() : end);
}

// The fix that sentences of one UTC time make together: a GGA and an RMC of the same time
// (with a VTG after either) give one record with the altitude, course and speed.
bool SameFix(const NavState& nav, const std::string& call10, const FixTime& t) {
  return t.present && t.sound && nav.fix_call == call10 && nav.fix_time == t.text;
}

void NoteFix(NavState& nav, const std::string& call10, const FixTime& t) {
  if (SameFix(nav, call10, t)) return;
  nav.fix_call = call10;
  nav.fix_time = t.present && t.sound ? t.text : "";
  nav.fix_course_speed.clear();
}

}  // namespace

void NextField(Station& st, std::string_view s, int& pos, bool& err) {
  const int len = static_cast<int>(s.size());
  if (pos < 1 || pos > len + 1) {
    err = true;
    TopLine(st, 17, " Can't find comma ", -1);
    pos = 1;
  }
  const int c = Instr(s, ",", pos);
  if (c == 0) {
    err = true;
    pos = len + 1;
    return;
  }
  pos = c + 1;
  const char next = At(s, pos);
  if (next == ',' || next == '*' || next == 0) err = true;
}

std::string ParseLatLon(Station& st, std::string_view s, int& pos, bool& err) {
  NextField(st, s, pos, err);
  const std::string lat = FieldAt(s, pos);
  NextField(st, s, pos, err);
  const std::string ns = FieldAt(s, pos);
  NextField(st, s, pos, err);
  const std::string lon = FieldAt(s, pos);
  NextField(st, s, pos, err);
  const std::string ew = FieldAt(s, pos);
  const std::string lat_text = AngleField(lat, 4, 90);
  const std::string lon_text = AngleField(lon, 5, 180);
  if (lat_text.empty() || lon_text.empty() || (ns != "N" && ns != "S") || (ew != "E" && ew != "W"))
    err = true;
  if (err) {
    TopLine(st, 17, " BAD NMEA L/L: " + Fit(lat + ns + "/" + lon + ew, 19), 12);
    return Left(lat, 7) + Left(ns, 1) + "/" + Left(lon, 8) + Left(ew, 1);
  }
  return lat_text + ns + "/" + lon_text + ew;
}

bool NmeaSentenceSound(std::string_view line, int offset) {
  if (offset < 0 || At(line, offset + 1) != '$') return false;
  const std::string_view s = line.substr(static_cast<size_t>(offset));  // from the "$"
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) return false;
  }
  const size_t star = s.find('*');
  if (star == std::string_view::npos) return true;  // old receivers and packets carry none
  if (s.size() < star + 3) return false;
  const int hi = HexValue(s[star + 1]), lo = HexValue(s[star + 2]);
  if (hi < 0 || lo < 0) return false;
  unsigned sum = 0;
  for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(s[i]);
  return sum == static_cast<unsigned>(hi * 16 + lo);
}

bool DoNMEA(Station& st, std::string_view line, int offset, const std::string& call,
            std::string& record) {
  Lists& lists = st.lists;
  LoopState& loop = st.loop;
  NavState& nav = st.nav;
  const Settings& set = st.settings;
  st.trace = "In NMEA";
  const std::string call10 = Fit(call, 10);
  const std::string type = Mid(line, offset + 4, 3);
  const bool loran = type == "GLL" && Mid(line, offset + 2, 2) == "LC";
  if (lists.status_word != "LN2:") lists.status_word = loran ? "LOR:" : type + ":";
  const std::string tag = offset > 4 ? "/raw*" : "/VELK";
  const bool gga = set.gga_option != 0;
  const double now = st.platform ? st.platform->Seconds() : 0;

  // The station is looked up here; its row is made only when a fix is taken.
  int row = FindPList(st, call10);
  if (At(line, offset + 7) != ',' || !NmeaSentenceSound(line, offset)) {
    st.trace = "Finished NMEA";
    return false;
  }

  int pos = offset + 7;
  bool taken = false, err = false;
  FixTime time;
  std::string stamp, position, course_speed, comment, altitude;
  auto PauseForVtg = [&] {
    if (st.platform) Pause(st, kVtgPause_s);
  };

  bool complete = false;  // the record has its course and speed: committed at once
  if (type == "GGA" && (!nav.position_taken || gga)) {
    taken = true;
    PauseForVtg();
    course_speed = kNoCourseSpeed;
    if (gga && st.platform) {
      Framebuffer& fb = st.platform->Screen();
      const int band = st.display.bottom_row - 2;
      PutText(fb, band, 1, Fit(" GGA DATA:  " + Mid(line, offset + 8), kTextColumns), fb.fg, fb.bg);
      Box(fb, 0, st.layout.r3, kScreenWidth - 1, st.layout.r2 - 1, 15);
    }
    time = ReadFixTime(line, pos);
    if (time.present && !time.sound) err = true;
    stamp = FixStamp(st, time);
    position = ParseLatLon(st, line, pos, err);
    if (!err) {
      // Only a position taken closes the cycle to later GGA and GLL: one without a fix does not.
      nav.position_taken = true;
      if (offset <= 4) nav.gga_heard = true;
      // The RMC of the same fix came first: its course and speed complete this record.
      if (SameFix(nav, call10, time) && !nav.fix_course_speed.empty()) {
        course_speed = nav.fix_course_speed;
        complete = true;
        nav.cycle_complete = true;
      }
      NoteFix(nav, call10, time);
      // pos is at the E/W field: fix quality, satellites, dilution, altitude, unit follow.
      const int hemisphere = pos;
      SkipField(line, pos);
      comment = FieldAt(line, pos) == "1" ? "/GGA FIX" : "/Last gps fix";
      if (hemisphere + 7 >= static_cast<int>(line.size())) {
        comment = "/PACCOMM 3.1 GGA ";
      } else {
        SkipField(line, pos);  // satellites
        SkipField(line, pos);  // dilution
        bool alt_err = false;
        NextField(st, line, pos, alt_err);
        const std::string value = FieldAt(line, pos);
        NextField(st, line, pos, alt_err);
        const std::string unit = FieldAt(line, pos);
        if (!alt_err) altitude = AltitudeTag(value, unit);
      }
      KeepLogLine(nav, call10, line.substr(offset));
    }
  } else if (type == "GLL" && !nav.position_taken && !gga) {
    taken = true;
    PauseForVtg();
    comment = loran ? "/Last LORAN fix" : "/Last NMEA fix";
    stamp = st.stamps.time_field;
    course_speed = kNoCourseSpeed;
    position = ParseLatLon(st, line, pos, err);
    if (!err) nav.position_taken = true;
  } else if (type == "VTG" && nav.position_taken) {
    nav.cycle_complete = true;
    const int pending = lists.pending_fix_station;
    if (row != -1 && row == pending && nav.pending_fix_time_s != 0 &&
        std::fabs(now - nav.pending_fix_time_s) < kVtgWindow_s) {
      // Course true is the first field, speed in knots the fifth; the fields between may be
      // empty.
      pos = offset + 8;
      const std::string course = FieldAt(line, pos);
      for (int i = 0; i < 4; ++i) SkipField(line, pos);
      const std::string speed = FieldAt(line, pos);
      course_speed = CourseSpeedField(course, speed);
      WriteField(nav.pending_fix, kPListWidth, 45, course_speed);
      nav.course_speed_patched = true;
      if (nav.fix_call == call10) nav.fix_course_speed = course_speed;
    }
  } else if (type == "RMC" && !gga) {
    taken = true;
    nav.cycle_complete = true;
    time = ReadFixTime(line, pos);
    if (time.present && !time.sound) err = true;
    stamp = FixStamp(st, time);
    NextField(st, line, pos, err);
    if (FieldAt(line, pos) != "A") err = true;  // "V": the receiver has no fix
    position = ParseLatLon(st, line, pos, err);
    SkipField(line, pos);
    const std::string speed = FieldAt(line, pos);
    SkipField(line, pos);
    const std::string course = FieldAt(line, pos);
    course_speed = CourseSpeedField(course, speed);  // an empty or missing field is unknown
    comment = "/RMC Fix";
    KeepLogLine(nav, call10, line.substr(offset));
    if (!err) {
      const int pending = lists.pending_fix_station;
      const bool pending_here = row != -1 && row == pending && nav.pending_fix_time_s != 0;
      if (pending_here && SameFix(nav, call10, time)) {
        // The GGA of this fix waits: it takes the course and speed and is committed as one.
        WriteField(nav.pending_fix, kPListWidth, 45, course_speed);
        nav.course_speed_patched = true;
        nav.fix_course_speed = course_speed;
        taken = false;
      } else {
        NoteFix(nav, call10, time);
        nav.fix_course_speed = course_speed;
        // A receiver that sends GGA too sends this fix's GGA next: the cycle waits for it.
        if (offset <= 4 && nav.gga_heard && nav.fix_time != "") nav.cycle_complete = false;
      }
    }
  }

  // A sound time sets the clock when asked, even from a receiver still without a fix.
  const bool synced = taken && SyncClock(st, time);

  bool built = false;
  if (taken && !err) {
    if (row == -1) row = AddPList(st, call10);
    lists.current = row;
    const std::string symbol = Fit(SsidSymbol(st, row), 1);
    record = Fit(call10 + Fit(st.stamps.receive_stamp, 7) + Fit(stamp, 8) + position + symbol +
                     Fit(course_speed, 7) + tag + comment + altitude,
                 kPListWidth);
    if (set.pdc_mode != 0) CheckGpsError(st, record);
    const double fix_time = st.platform ? st.platform->Seconds() : 0;
    // A fix still pending is older: it is stored first. A record committed at once takes
    // the place of its own station's pending fix, which would else be stored after it.
    const bool at_once = type == "RMC" || complete;
    const int pending = nav.pending_fix_time_s != 0 ? lists.pending_fix_station : -1;
    if (pending != -1 && (!at_once || pending == row)) {
      nav.displaced_fix = nav.pending_fix;
      nav.displaced_fix_station = pending;
      if (at_once) {
        lists.pending_fix_station = -1;
        nav.pending_fix_time_s = 0;
      }
    }
    if (at_once) {
      lists.commit_now = true;
    } else {
      nav.pending_fix = record;
      nav.pending_fix_time_s = fix_time == 0 ? 1e-6 : fix_time;  // 0 would mean none pending
      lists.pending_fix_station = row;
    }
    loop.own_position_defaulted = false;
    loop.last_nmea_poll_s = fix_time;
    StatusNotice(st, " Got good " + type + " fix...", 10);
    built = true;
  }
  lists.current = row;

  // Back to the TNC once the fix is complete, when the HSP switch has the GPS connected.
  if (set.hsp != 0 && nav.cycle_complete && st.platform &&
      (st.platform->ModemControl(kTncPort) & kModemDtr) == 0) {
    StatusNotice(st, " Got complete " + type + " fix...", 10);
    st.platform->SetModemControl(kTncPort, st.platform->ModemControl(kTncPort) | kModemDtr | kModemRts);
    loop.last_nmea_poll_s = st.platform->Seconds();
    if (TncConfigured(st)) FlushTnc(st);
  }
  if (st.screen == Screen::View) FrameViewRow(st, 3, false);
  if (synced) StatusNotice(st, " Program clock = GPS", 10);
  st.trace = "Finished NMEA";
  return built;
}

bool NmeaFromPacket(Station& st, std::string_view line, int separator, const std::string& call,
                    std::string& record) {
  if (Mid(line, separator + 4, 3) != "VTG") {
    st.nav.position_taken = false;
    st.nav.cycle_complete = false;
  }
  return DoNMEA(st, line, separator, call, record);
}

void CheckGpsError(Station& st, std::string& record) {
  NavState& nav = st.nav;
  const Settings& set = st.settings;
  double lat = 0, lon = 0;
  PositionTextToDegrees(Mid(record, 26, 18), lat, lon);
  const bool own = st.lists.current == 0;
  if (!(own && set.survey_lat != 0 && set.survey_lon != 0)) {
    lat = std::clamp(lat + nav.pdc_error_lat, -90.0, 90.0);
    lon += nav.pdc_error_lon;
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    WriteAt(record, 26, LatitudeText(lat) + "/" + LongitudeText(lon));
    record = Fit(record, kPListWidth);
    return;
  }
  nav.pdc_error_lat = set.survey_lat - lat;
  nav.pdc_error_lon = set.survey_lon - lon;
  const double cos_lat = std::cos(st.map.centre_lat * M_PI / 180);
  const double lon_limit = cos_lat > 1e-6 ? kPdcWarnDegrees / cos_lat : 1e9;
  if (std::fabs(nav.pdc_error_lat) > kPdcWarnDegrees || std::fabs(nav.pdc_error_lon) > lon_limit) {
    TopLine(st, 21, " WARNING!  GPS err > 100 YDS", 14);
    SoundEvent(st, ToneEvent::GpsError);
    if (std::fabs(nav.pdc_error_lat) > kPdcIgnoreDegrees) nav.pdc_error_lat = 0;
    if (std::fabs(nav.pdc_error_lon) > kPdcIgnoreDegrees) nav.pdc_error_lon = 0;
  }
  if (st.screen != Screen::Map || !st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, 1, 17, "PDC ", fb.fg, fb.bg);
  const int lat_units = static_cast<int>(std::floor((set.survey_lat - lat) / kPdcUnitDegrees));
  const int lon_units = static_cast<int>(std::floor(
      std::clamp((set.survey_lon - lon) / kPdcUnitDegrees, -1e6, 1e6)));
  if (nav.pdc_dot_x >= 0) PSet(fb, nav.pdc_dot_x, nav.pdc_dot_y, 9);
  int frame = 12;
  if (std::abs(lat_units) > kPdcPlotMaxUnits || std::abs(lon_units) > kPdcPlotMaxUnits) {
    PutText(fb, 2, 17, NumText(-lat_units), fb.fg, fb.bg);
    PutText(fb, 3, 17, NumText(-lon_units), fb.fg, fb.bg);
    frame = 14;
  } else {
    PSet(fb, kPdcPlotX, kPdcPlotY, 10);
    nav.pdc_dot_x = kPdcPlotX + 2 * lon_units;
    nav.pdc_dot_y = kPdcPlotY + 2 * lat_units;
    PSet(fb, nav.pdc_dot_x, nav.pdc_dot_y, 14);
  }
  Box(fb, 0, 0, kPdcPlotRight, st.layout.h4, frame);
}

bool NmeaCycleStart(Station& st) {
  if (!st.platform) return false;
  NavState& nav = st.nav;
  const double now = st.platform->Seconds();
  if (GpsWaiting(st) <= kCycleThreshold ||
      !TimerElapsed(now, st.loop.last_nmea_poll_s, st.settings.device_refresh_s))
    return false;
  StatusNotice(st, " Getting NMEA fix... ", 10);
  DropGpsBacklog(st);
  nav.position_taken = false;
  nav.cycle_complete = false;
  nav.cycle_start_s = now;
  return true;
}

bool NmeaCycleStep(Station& st) {
  Platform& p = *st.platform;
  NavState& nav = st.nav;
  std::string line;
  st.lists.commit_now = false;
  nav.displaced_fix_station = -1;
  if (!ReadGpsLine(st, line, nav.cycle_start_s + kCycleLength_s)) return false;
  if (!line.empty() && static_cast<unsigned char>(line[0]) < ' ') line.erase(0, 1);
  st.lists.current = 0;
  DoNMEA(st, line, 0, Fit(st.lists.plist[0], 10), st.commit_record);
  return !nav.cycle_complete && !TimerElapsed(p.Seconds(), nav.cycle_start_s, kCycleLength_s) &&
         GpsWaiting(st) >= kCycleThreshold;
}

std::vector<NmeaLogEntry> TakeNmeaLog(NavState& nav) {
  std::vector<NmeaLogEntry> out(nav.log_lines.begin(), nav.log_lines.begin() + nav.log_count);
  for (int i = 0; i < nav.log_count; ++i) nav.log_lines[i] = NmeaLogEntry();
  nav.log_count = 0;
  return out;
}

}  // namespace velk
