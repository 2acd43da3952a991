// The network feed in the main loop: server and client lines through the intake, the gates.
#pragma once

#include <string>

namespace velk {

struct Station;

// One step of the feed: keeps the server connection and the own server port, sends the own
// packets, takes the lines of the server and of the port's clients through the intake as
// heard from the network (at most kNetLinesPerPass from each), and sends a third-party packet
// for the radio when one is due. True when it took a line.
bool NetFeedStep(Station& st);
// A line heard on the radio: its station noted when heard direct, the line gated to the
// server and sent to the port's clients.
void NetRadioLine(Station& st, const std::string& line);

}  // namespace velk
