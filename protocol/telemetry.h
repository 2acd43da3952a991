// Telemetry: the channel definitions of a station (names, units, equations, bit senses) and its reports in the ALL list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/limits.h"

namespace velk {

struct Lists;

constexpr int kTelemetryNames = 10;    // 5 analog columns, then 5 bits
constexpr int kTelemetryCoefficients = 15;

// The definitions that apply to one station's reports.
struct TelemetryDefinitions {
  std::array<std::string, kTelemetryNames> names;
  std::array<std::string, kTelemetryNames> units;       // 5 analog units, then the active-bit labels
  std::array<double, kTelemetryCoefficients> eqns{};    // a, b, c of each analog column
  std::array<bool, kTelemetryChannels> eqn_valid{};     // false when a coefficient is not a number
  std::array<int, kTelemetryBits> active{};             // the state that counts as active
  std::string bits = "11111,DEFAULT TITLE";             // the BITS definition as found
  std::string title = "DEFAULT TITLE";
};

// One report ("T#sss,r1,r2,r3,r4,bbbbb") of the ALL list.
struct TelemetryReport {
  std::string station;                                  // columns 1-10
  std::string serial;                                   // columns 20-22
  std::string time;                                     // columns 13-16: hour and minute of reception
  std::array<bool, kTelemetryChannels> reading_valid{};
  std::array<double, kTelemetryChannels> reading{};     // the fifth is reading 4 again
  std::array<int, kTelemetryBits> bits{};               // 0 or 1, -1 when missing or garbled
};

// The defaults of every definition.
TelemetryDefinitions DefaultTelemetry();
// Splits a definition list: fields up to each ","; a trailing message number ("{n") is not
// part of the last field; past the end of the list every field repeats the last one.
std::vector<std::string> SplitDefinition(const std::string& list, int count);
// Applies one definition ("PARM", "UNIT", "EQNS" or "BITS" and its list) to defs. Missing
// equation numbers keep their defaults; a coefficient that is not a number makes its
// column's equation invalid.
void ApplyDefinition(TelemetryDefinitions& defs, const std::string& word, const std::string& list);
// The definitions of a station (10-column key, or all stations when empty): the MAIL rows in
// row order, then the own outgoing lines, a later find replacing an earlier one.
TelemetryDefinitions GatherDefinitions(const Lists& lists, const std::string& station);

// Whether ALL row text is a telemetry report; reads it into report.
bool ReadTelemetryReport(const std::string& all_row, TelemetryReport& report);
// The reports of a station (10-column key; all when empty), oldest first.
std::vector<TelemetryReport> StationReports(const Lists& lists, const std::string& station);
// The stations with reports, in the order of their newest report (newest last).
std::vector<std::string> TelemetryStations(const Lists& lists);

// The engineering value of analog column k (0-4) of a report; false when the reading or the
// equation is unusable.
bool ChannelValue(const TelemetryDefinitions& defs, const TelemetryReport& report, int k,
                  double& value);
// A number written in at most width characters, led by a blank: fewer decimals when it does
// not fit, "*" characters when it still does not.
std::string FitNumber(double value, int width);

}  // namespace velk
