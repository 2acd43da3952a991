// Timers of the own transmissions: beacon, position report, and the text that rides with them.
#pragma once

#include <string>

namespace velk {

// Times are seconds since midnight; intervals are seconds.
struct TransmitSchedule {
  double next_beacon_s = 0;
  double beacon_interval_s = 120;
  double next_position_s = 0;
  double position_interval_s = 30;
  double last_pass_s = 0;           // clock reading of the previous scheduler pass
  double last_transmit_s = 0;       // set by TxNotice
  std::string last_report;          // the last own position report sent
  std::string pending_tnc_command;  // sent and cleared by the next SendBeaconText ("BT /...")
  double band_factor = 1;           // 2 on an HF station
};

}  // namespace velk
