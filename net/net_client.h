// The connection to a network server: login, reconnects, the server's comments.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// The own callsign as the network knows it (with SSID, in capitals).
std::string NetCall(const Station& st);
// The passcode the login sends: the configured one, else the callsign's.
std::string NetPasscodeText(const Station& st);
// The filter the login asks for: the configured one, else "r/LAT/LON/RANGE" around the own
// position (north and east positive, the range in km: the map range).
std::string NetFilter(const Station& st);
// "user CALL pass CODE vers velk VERSION filter FILTER".
std::string NetLoginLine(const Station& st);

// Keeps the connection to the configured server: connects (and logs in) when it is away,
// at most every 30 seconds, and says so in the band.
void KeepNetClient(Station& st);
// Takes the next line from the server. Server comments ("#") are handled here: the login
// answer is shown in the band. True with a packet line for the intake.
bool TakeServerLine(Station& st, std::string& line);
// Sends a line to the server when connected; a failed connection is closed.
void SendToServer(Station& st, std::string_view text);
// Ends the connection (the server setting changed).
void CloseNetClient(Station& st);

}  // namespace velk
