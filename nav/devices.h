// The other position devices: ARNAV bursts over the radio, the DGPS relay to the GPS, the STREETS.GPS output.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// A packet whose payload starts with STX (the ARNAV option on): reads the burst's further
// lines from the TNC port and replaces the payload of line (after the separator) by a
// timestamped position report with course, speed and altitude, "/ARNAV data". A burst that
// gives no sound latitude and longitude leaves the line as it was, so no position is made of
// it. The last waypoint line of the burst becomes follow_up, a position report of the
// waypoint to be handled as the next monitor line. Returns true when the payload was replaced.
bool ArnavBurst(Station& st, std::string& line, int separator, std::string& follow_up);

// The payload of a packet addressed "DGPS...": written unchanged, without a line end, to the
// GPS port when the DGPS option is on and a GPS port is open. Text that could command the
// receiver (an NMEA "$" sentence, control or 8-bit bytes) is not relayed. Returns true when
// it was written.
bool DgpsRelay(Station& st, std::string_view payload);

// Writes "STREETS.GPS" in the station directory: one line per P-List row with a known
// position (the newest 50 rows when there are more), latitude and longitude east-positive,
// " Type" + symbol, the callsign. The file is replaced whole; a failure is reported through
// the error trap. Sets the last device time to now.
void WriteStreets(Station& st);

}  // namespace velk
