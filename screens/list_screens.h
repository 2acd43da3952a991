// The full-screen text lists: ALL, LATEST, POSITS, HEARD, DIGIS and DX mail, paging and the hook cursor.
#pragma once

#include <string>

namespace velk {

struct Station;

// Rows of a list page: 17 (first to first + 16), screen rows 6 to 22.
constexpr int kPageStep = 16;
constexpr int kFirstListScreenRow = 6;
constexpr int kLastListScreenRow = 22;

// The paging rule: first is set to 0 when it is negative or past count; returns the last index
// of the page (first + 16, at most count). When count exceeds 16 the page indicator
// "Pg n of m" is written at row 5, column 71. Leaves the text cursor at row 6, column 1.
int PageBounds(Station& st, int& first, int count);

// Clears the screen and draws the title band (and the outline with 43 rows) in the colour.
void ScreenFrame(Station& st, int colour);

// The screens. Each clears the screen, draws its frame and the page, and sets ScreenName.
// AllList limits the rows to one station when only_station (its first 9 characters) is given.
void AllList(Station& st, const std::string& only_station = "");
void ShowLatestList(Station& st);          // ListLetter ">" shows the rows at full length
void ShowPositsList(Station& st);
void ShowHeardList(Station& st);
void ShowDigisList(Station& st);           // the DX mail screen in DX mode
void ShowDxMail(Station& st);
// One POSITS screen row: the record's first 9 characters, the mark ("T" tracked, else "A"
// alarm, else "#" marked, else blank) and columns 11-80.
std::string PositsRow(const Station& st, int row);
// The P-List row of a LATEST row's station (same columns 1-10), or -1.
int PListRowOfLatest(const Station& st, int latest_row);

// Shows the list a letter names ("A", "L", ">", "P", "H", "D"); false for any other letter.
bool ShowList(Station& st, const std::string& letter);

// True while one of the screens above is shown.
bool OnListScreen(const Station& st);
// PgUp (key letter "I") or PgDn ("Q") on a list screen: the page start moves by 16 and the
// screen is drawn again.
void PageKey(Station& st, char key_letter);

// The hook cursor: a yellow circle at (hook_x, hook_y). A step moves it one text line
// (dir 1 down, -1 up), kept between 4.5 text lines and 330 pixels.
void HookCursorStep(Station& st, int dir);
// The list index under the hook cursor for a page starting at first, or -2 off the rows.
int HookRow(const Station& st, int first);
// Puts the hook cursor on screen row row (6..22) of the current list.
void PlaceHookCursor(Station& st, int row);

// Shows the list ("L" for LATEST, HEARD or DIGIS; "P" for POSITS) paged to show index, frames
// its row in yellow, puts the hook cursor there and hooks the station.
void ShowFound(Station& st, const std::string& letter, int index);

// Orders the LATEST and POSITS lists by receive time with the messages on a cleared screen.
void OrderListsScreen(Station& st);

}  // namespace velk
