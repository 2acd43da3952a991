// The lines a TNC takes in converse mode: what ends a command, and the own packets written.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Whether a command line returns the TNC to converse mode ("conv", "converse", "k").
bool EndsCommand(const std::string& line);
// Follows the text written to the TNC (a Ctrl-C starts a command, "conv" ends it) and, while
// the network feed is logged in, keeps each converse line as an own packet for it. Third-party
// packets (passed on from the network) are not kept.
void NoteOwnPackets(Station& st, std::string_view bytes);

}  // namespace velk
