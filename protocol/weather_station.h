// The own weather station on the second port: one read step that turns its last data line into the own report.
#pragma once

#include <string>

namespace velk {

struct Station;

// Reads what waits on the second port (when more than 19 characters wait) and takes the last
// complete line. A 15-character line of hexadecimal figures becomes the own weather text in
// the returned copy of the own P-List row, with the time stamp (outside grid-square mode); any
// other non-empty line is shown on the top line in magenta and changes nothing. An incomplete
// line is kept for the next read. The caller commits the returned record for row 0.
std::string WxStationPoll(Station& st);

// Takes the complete lines out of buffer (CR or LF end a line) and returns the last non-empty
// one; what follows the last line end stays in buffer. A buffer that grows past its capacity
// without a line end is dropped.
std::string LastCompleteLine(std::string& buffer);

}  // namespace velk
