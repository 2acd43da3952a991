// The first-run set-up questions, the device periods question, and the own station's records.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;
struct Settings;

// Asks the set-up questions on the prompt line (callsign, TNC port, baud rate, band, TNC type,
// clock and time zone, the second port and its device) and builds rows 0 of the P-List and
// the LATEST list. Never fails: every answer has a default.
void FirstRunSetup(Station& st);
// Asks the device refresh period and the device transmit period (SETUP "POSrate" when a
// device feeds the position, and the first-run set-up); empty answers keep the current values.
void PosRate(Station& st);

// A port question asked until the answer names a port (CheckPortAnswer), "None" (port
// "NONE") or, with gpsd, a gpsd address; the devices present are offered in the foot band
// and a refusal says why there. An empty answer is taken as empty_means. False on Esc.
bool AskPort(Station& st, std::string_view question, const std::string& empty_means, bool gpsd,
             std::string& port);
// The TNC type question, naming the current type ("" none) and, for a network TNC, that an
// empty answer means KISS.
std::string TncTypeQuestion(bool network, const std::string& current);

// Sets the TNC type flags from an answer to "Type of TNC": "A" AEA, "KI" KISS, "K" KAM,
// anything else TAPR (no flag). An empty answer for a network TNC (host:port) means KISS.
void SetTncType(Settings& s, const std::string& answer, bool network);

// True when a second port number shares an interrupt line with the TNC port number (or is
// the same port).
bool PortConflict(int second_port, int tnc_port);

}  // namespace velk
