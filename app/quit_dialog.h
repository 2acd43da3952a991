// The quit dialogue of the "Q" key: the TNC's beacon and own settings restored, BACKUP.BK saved, the end.
#pragma once

namespace velk {

struct Station;

// Offers to quit; any key but "Q" goes back to the program (false). "Q" asks for the TNC's
// beacon period, sends it and the lines of SYSTEM\RESTORE.TNC to the TNC, saves the backup
// (BACKUP.BK unless another name is given) and marks the program to end (true). When that
// save fails, the TNC is initialised again and the program goes on (false).
bool QuitDialog(Station& st);

}  // namespace velk
