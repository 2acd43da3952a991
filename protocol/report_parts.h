// A decoded position report in parts, and the report text of the station's own forms built from it.
#pragma once

#include <string>

namespace velk {

// What a decoder of one of today's forms found. The position texts are those of a record:
// latitude "DDMM.mmN" (8) and longitude "DDDMM.mmW" (9).
struct ReportParts {
  std::string time_field;      // "DDHHMMz" or "DDHHMM/" (7); empty for a report without time
  char type = '!';             // data type of the report text: "!" without time, "@" or "/" with
  std::string latitude;
  char table = '/';            // "/", "\", or an overlay digit or capital letter
  std::string longitude;
  char symbol = '/';
  int course = -1;             // degrees; -1 when the report carries no course and speed
  int speed = -1;              // knots
  bool has_altitude = false;
  long altitude_ft = 0;
  std::string words;           // text put before the comment ("RNG0020", a status)
  std::string comment;
};

// Clamps a number to a range, for fields of fixed width.
long ClampField(double v, long low, long high);

// The report text in the station's own forms, as a payload the report decoder takes: the
// data type and time ("!" alone without time), the position text, the symbol code, course and
// speed as "ccc/sss", then the altitude as "/A=" and six digits of feet, the words and the
// comment, each after a blank.
std::string PartReport(const ReportParts& r);

}  // namespace velk
