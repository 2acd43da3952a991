// The beacon log: the ALL list written to LOGS before unlogged rows are lost, and at a named save.
#pragma once

#include <string>

namespace velk {

struct Station;

// "BL" + DDHHMM + ".LOG", in DX mode "DX" + DDHHMM + ".LOG".
std::string BeaconLogName(const Station& st);
// Writes ALL rows 1..count to "LOGS\" + the name when logging is on or force is set, notes
// the second-newest row as the marker and beeps. An existing file of the same name keeps
// its lines, the new ones follow. Nothing happens when the ALL list is empty. When the file
// cannot be written the error is reported, the marker stays and nothing beeps; false then.
bool SaveBeaconLog(Station& st, bool force);
// Housekeeping step: when a log is due (unlogged rows are about to be lost), clears the
// due flag and writes the log.
void BeaconLogStep(Station& st);

}  // namespace velk
