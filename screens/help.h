// On-screen help on the map, the help menu, the text file viewer, the summary page, new-user help.
#pragma once

#include <string>

namespace velk {

struct Station;

// Entries of the on-screen help list, index 1..36 (index 0 unused).
constexpr int kHelpEntries = 36;
const std::string& HelpEntry(int index);

// Shows the on-screen help window with entries index..index+2 on rows 1-3; index 0 hides it
// and has the map redrawn. The index is kept in the screen state.
void HelpWindow(Station& st, int index);
// A cursor step on the map while the window is shown: 3 entries in the step's direction
// (dir -1 up, 1 down), wrapping from the first window to the last and back.
void HelpWindowStep(Station& st, int dir);

// The F1 menu: Digi, Files, Help, Logo, NEW, On-screen, Symbols.
void HelpMenu(Station& st);
// The file name the viewer opens: ".TXT" appended when the name has no "." in its last five
// characters, then "README\" or "SYSTEM\" in front.
std::string ViewerFileName(const std::string& name, bool system_dir);
// Shows a text file of README (or SYSTEM) page by page: PgDn, Enter or Space show 23 more
// lines, Down one more, Q ends, and so do 75 seconds without a key. A missing file goes to
// the error trap ("-NotFound" on the top line).
void ViewTextFile(Station& st, const std::string& name, bool system_dir);
// The command summary page.
void HelpPage(Station& st);
// The simplified help for new users, ended by any key.
void NewUserHelp(Station& st);

}  // namespace velk
