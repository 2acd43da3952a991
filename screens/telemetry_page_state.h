// State of the telemetry page: the station whose reports are shown.
#pragma once

#include <string>

namespace velk {

struct TelemetryPageState {
  std::string station;   // 10-column key of the station shown, empty before the first page
};

}  // namespace velk
