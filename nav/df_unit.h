// The direction-finding unit on the second port: its bearings become the own DF report.
#pragma once

#include <string>

namespace velk {

struct Station;

// What one read of the unit gave.
struct DfReading {
  std::string record;      // the own record, with the bearing when one was found
  std::string result;      // bearing "/" hits "0" quality, or "none"
  bool changed = false;    // the record carries a new bearing: commit it
  bool send_soon = false;  // the unit was silent longer than the device transmit period
};

// Longest Doppler number kept across reads; anything longer is rubbish.
constexpr int kDfNumberMax = 8;

// Reads what the unit sent since the last read (elapsed_s ago) and averages its bearings:
// numbers in degrees from a Doppler unit (df_mode 99; anything but a number below 361
// between separators is skipped), direction letters from a TALVO unit (other characters are
// skipped). Too few readings, or readings that cancel out, give "none" and leave the record
// as it was. A backlog of 255 characters or more is thinned 80 at a time first; with fewer
// than 8 waiting it waits a second for more. With a GPS the own course is added.
DfReading ReadDfUnit(Station& st, const std::string& record, double elapsed_s);

// The averaged bearing text of summed unit vectors: "BBB/N0Q" (north is 360), or "none" when
// hits is 0 or the sum has no direction. course_deg is added (a GPS's own course).
std::string DfResult(double sin_sum, double cos_sum, int count, int hits, double course_deg);

}  // namespace velk
