// The drain of the TNC port: every waiting monitor line through the intake, then its commits.
#pragma once

#include <string>

namespace velk {

struct Station;

// Hands every waiting monitor line to the intake and commits what it decoded.
void TncDrain(Station& st);
// One monitor line and every follow-up line it brings: kept in the raw-line ring, decoded,
// its records committed, and what the intake left for the layers above it done.
void HandleLine(Station& st, std::string line);
// A line of the network feed, handled as a line of the TNC is.
void HandleNetworkLine(Station& st, const std::string& line);

}  // namespace velk
