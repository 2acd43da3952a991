// Time fields of today's reports: day-hour-minute in UTC or local time, and hour-minute-second.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Settings;
struct TimeStamps;

// Reads a 7-character time field: "DDHHMMz" (UTC), "DDHHMM/" (local) or "HHMMSSh" (UTC hours,
// minutes and seconds). Gives the form a record keeps, "DDHHMMz" or "DDHHMM/"; an "h" time
// takes the day of utc_ddhhmm (the current UTC day, hour and minute), or the day before
// when the time lies more than 12 hours ahead of it (the day after when more than 12 hours
// behind). False when the field has none of these forms or a number out of its range.
bool ReadTimeField(std::string_view seven, std::string_view utc_ddhhmm, std::string& out);

// The current UTC day, hour and minute, DDHHMM, from the station's stamps and clock settings.
// Like the stamps, the month is not considered: days 00 and 32 occur.
std::string UtcDdhhmm(const TimeStamps& stamps, const Settings& settings);

}  // namespace velk
