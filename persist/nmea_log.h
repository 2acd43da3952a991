// The NMEA log: each logged sentence with its station's callsign, from the MODES menu to the next system save.
#pragma once

#include <string>

namespace velk {

struct Station;

// "logs\NMEA" + HHMM + "." + DD from the current DDHHMM.
std::string NmeaLogName(const Station& st);
// MODES "!": creates the log (replacing a file of that name) and shows "OPENING NMEA FILE: "
// on the top line, or "LOG FILE ... IS OPEN..." when it is open already; beeps either way.
// A log that cannot be created is reported and stays closed.
void OpenNmeaLog(Station& st);
// Appends one sentence: the callsign as 10 characters immediately followed by the sentence.
// Nothing when the log is closed. A write that fails closes the log with a notice.
void LogNmeaSentence(Station& st, const std::string& call, const std::string& sentence);
// Closes the log (the system save does this).
void CloseNmeaLog(Station& st);

}  // namespace velk
