// The command menus on the bottom row and the commands offered for a hooked station.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Each menu shows its text with MenuPrompt and acts on the answer; an answer that is not one
// of its letters does nothing.
void XmtMenu(Station& st);
void FileMenu(Station& st);
void InputsMenu(Station& st);
// The map commands' PLOTS: the CAP grid, the DF signal plots, fade points, grid squares,
// coverage circles and range rings.
void PlotsMenu(Station& st);
void OperationsMenu(Station& st);
void CommMenu(Station& st);
void WxMenu(Station& st);
// Returns the answer, so the keyboard step can redraw what it changed.
std::string ControlsMenu(Station& st);
void CwMenu(Station& st);

// FILE "DOS": the operating-system shell, then back to graphics.
void FileDos(Station& st);
// Asks the question on the prompt line; true only for a Y. Nothing is wiped without one.
bool ConfirmWipe(Station& st, std::string_view question);
// FILE "ZeroMem": every list emptied, then the LATEST screen.
void ZeroMemory(Station& st);

// Enter on the LATEST, HEARD or DIGIS screen: the LATEST row under the hook cursor.
void LatestHookedCommands(Station& st, int latest_row);
// Enter on the POSITS screen: the P-List row under the hook cursor.
void PListHookedCommands(Station& st, int row);
// The range limits of the "H" hooked command for a symbol code.
void HomeRangeLimits(char symbol, double& lower, double& upper);

// Stores a confirmed record (placed or edited) in a P-List row through CommitPosition and has
// it sent at once: object interval 5 and next send now (row 0: the position report); un-hooks.
void CommitPlaced(Station& st, int row, const std::string& record);

// INPUTS "DF-brg/sig": the own DF entry committed as the own record; a bearing makes the
// position report due in 5 seconds, then every 5 until it goes out changed.
void OwnDfEntry(Station& st);
// F5: a new fade point at the cursor, stored as an own object and sent at once.
void FadePointCommand(Station& st);

// "D" with a station hooked: delete it (an own object being sent is refused with a message).
void DeleteHooked(Station& st);
// "K" with a station hooked: an own object ("+" in column 18) is sent as killed.
void KillHooked(Station& st);

}  // namespace velk
