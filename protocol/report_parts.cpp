// A decoded position report in parts, and the report text of the station's own forms built from it.
#include "protocol/report_parts.h"

#include <cmath>

#include "core/text.h"

namespace velk {

namespace {

// A whole number zero-filled to width (a minus sign counts in the width).
std::string ZeroFilled(long v, int width) {
  std::string d = IntText(v < 0 ? -v : v);
  const int digits = width - (v < 0 ? 1 : 0);
  if (static_cast<int>(d.size()) < digits) d.insert(0, digits - d.size(), '0');
  return (v < 0 ? "-" : "") + d;
}

void AddWord(std::string& out, const std::string& word) {
  if (word.empty()) return;
  if (!out.empty()) out += ' ';
  out += word;
}

}  // namespace

long ClampField(double v, long low, long high) {
  if (!std::isfinite(v)) return low;
  const double r = std::round(v);
  if (r < low) return low;
  if (r > high) return high;
  return static_cast<long>(r);
}

std::string PartReport(const ReportParts& r) {
  std::string out(1, r.type);
  if (r.type != '!') out += r.time_field;
  out += r.latitude;
  out += r.table;
  out += r.longitude;
  out += r.symbol;
  std::string tail;
  const bool course_speed = r.course >= 0 && r.speed >= 0;
  if (course_speed) {
    out += ZeroFilled(ClampField(r.course, 0, 360), 3) + "/" + ZeroFilled(ClampField(r.speed, 0, 999), 3);
  }
  if (r.has_altitude) AddWord(tail, "/A=" + ZeroFilled(ClampField(r.altitude_ft, -99999, 999999), 6));
  AddWord(tail, r.words);
  AddWord(tail, r.comment);
  if (course_speed && !tail.empty()) out += ' ';
  out += tail;
  return out;
}

}  // namespace velk
