// State of the weather page: the first weather station shown.
#pragma once

namespace velk {

struct WeatherPageState {
  int first = 0;      // index of the first weather station on the page (0-based)
};

}  // namespace velk
