// The first-run set-up questions, the device periods question, and the own station's records.
#pragma once

#include <string>

namespace velk {

struct Station;
struct Settings;

// Asks the set-up questions on the prompt line (callsign, TNC port, baud rate, band, TNC type,
// clock and time zone, the second port and its device) and builds rows 0 of the P-List and
// the LATEST list. Never fails: every answer has a default.
void FirstRunSetup(Station& st);
// Asks the device refresh period and the device transmit period (SETUP "POSrate", and the
// first-run set-up); empty answers keep the current values.
void PosRate(Station& st);

// Sets the TNC type flags from an answer to "Type of TNC": "A" AEA, "KI" KISS, "K" KAM,
// anything else TAPR (no flag). An empty answer for a network TNC (host:port) means KISS.
void SetTncType(Settings& s, const std::string& answer, bool network);

// True when a second port number shares an interrupt line with the TNC port number (or is
// the same port).
bool PortConflict(int second_port, int tnc_port);

}  // namespace velk
