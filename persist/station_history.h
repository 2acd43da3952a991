// One station's stored reports for the graph page: weather records of the track memory and track histories, telemetry of the ALL list and beacon logs.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Station;

// Days back the stored files are read for (the longest span, and a day to step back into).
constexpr long kHistoryDays = 8;

struct StationHistory {
  std::vector<std::string> weather;     // P-List records (80 columns)
  std::vector<std::string> telemetry;   // ALL records with "T#" reports
  int damaged = 0;                      // lines of the station that could not be read
};

// The stored reports of a station (10-column key): its P-List row, the track memory and the
// track histories of HSTS; the ALL list and the beacon logs ("BL" files) of LOGS. Files named
// by a time stamp older than kHistoryDays are passed over; a file too large to be a history
// is counted as damaged and not read. Missing folders give nothing.
StationHistory GatherStationHistory(const Station& st, const std::string& station);

}  // namespace velk
