// The station's own server port: client logins, their packets, the lines sent to them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/net_state.h"

namespace velk {

struct Station;

// The address and port of the listen setting ("PORT", "ADDRESS:PORT" or "[IPV6]:PORT"; the
// loopback address when none is given). False when the setting is none of these.
bool ParseListenSetting(const std::string& setting, std::string& address, int& port);
// The answer to a login line "user CALL pass CODE ...": whether it is a login, the callsign
// and whether the passcode is the callsign's.
struct NetLogin {
  bool login = false;
  bool verified = false;
  std::string call;
};
NetLogin ReadLoginLine(std::string_view line);

// Opens the listening socket as the setting says (closes it when the setting is off or
// changed); a port that cannot be opened is said in the band and tried again in 30 seconds.
void KeepNetServer(Station& st);
// Accepts waiting clients (refusing those beyond kNetClientsMax), answers their logins,
// drops clients that did not log in within kNetLoginTimeout_s or went away, and adds the
// packet lines of verified clients to lines (at most kNetLinesPerPass from each).
void TakePeerLines(Station& st, std::vector<NetLine>& lines);
// Sends a line to every logged-in client but one (except: its index, -1 for none).
void SendToPeers(Station& st, std::string_view text, int except);
// Closes the port and every client.
void CloseNetServer(Station& st);

}  // namespace velk
