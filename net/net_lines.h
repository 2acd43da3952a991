// Lines over a network connection: framing of received bytes, sending, and a line's parts.
#pragma once

#include <string>
#include <string_view>

#include "net/net_state.h"

namespace velk {

// Takes the next whole line received on the link (without its CR/LF). A line longer than
// kNetLineMax is dropped whole. False when no whole line waits; *failed is set when the
// connection is gone (what it had sent is still taken first).
bool TakeNetLine(NetLink& link, std::string& line, bool* failed = nullptr);
// Sends text and CR LF; false when the connection failed (its send queue overflowed).
bool SendNetLine(NetLink& link, std::string_view text);
// Closes the link.
void CloseNetLink(NetLink& link);

// The parts of a monitor line "SRC>DST,PATH:payload": false when it has none (no ">" in the
// first 10 characters, no ":" after it).
struct PacketParts {
  std::string source;
  std::string path;                     // destination and digipeaters
  std::string payload;
};
bool SplitPacket(std::string_view line, PacketParts& out);
// True when the comma-separated path holds the element (compared in upper case, "*" ignored).
bool PathHolds(std::string_view path, std::string_view element);

}  // namespace velk
