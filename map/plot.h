// Station plotting: one P-List entry on the map (DrwUnit), the station pass and the show-just filters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct Station;

// Age in hours (0..48) of an 8-character time field: a type character, DDHHMM, a zone
// character ("z" UTC, "/" local), against the current DDHHMM of the station.
double AgeHours(const Station& st, std::string_view field);

// Whether a symbol passes a filter: "DoW" weather symbols, "DoM" mobile symbols, a single
// character that symbol; "DoL" and "" accept nothing here.
bool PassesFilter(char symbol, const std::string& filter);

// Colour of an entry by the record and the mode (0 normal, 1 just stored, 2 previous place).
// The symbol becomes ' ' for a killed entry (type "-").
int UnitColour(const Station& st, const std::string& record, int mode, char& symbol);

// Draws one P-List record: colour, filters, projection, dead reckoning, perspective altitude,
// symbol, course vector, DF bearing line, call label and, while a PLOTS mode is on, the
// power/height/gain or DF circle (colour_index: the strength of the filled DF plot).
// vector_flag non-zero first erases the previous course vector. Returns the circle's radius
// in miles when one was computed, else 0. Entries without a position (both coordinates 0)
// are skipped silently.
double DrwUnit(Station& st, double vector_flag, const std::string& record, double marked,
               const std::string& filter, int colour_index, int mode);
// DrwUnit for P-List row `row` with its mark and the current filter (the position commit's
// step); a DF station's row also marks the bearings' crossing again.
void DrawRow(Station& st, int row, int mode);
// Every P-List entry, own station first, then the mark where the bearing lines cross. When
// labels are spread and some had no free side, the foot band says how many were left out.
void StationPass(Station& st);
// A full redraw cleared the map: no call label is on it any more.
void ForgetLabels(Station& st);
// A map label written at (row, col): spread call labels keep off its cells.
void KeepLabelsOff(Station& st, int row, int col, int length);
// The map labels are written again: the cells they took are forgotten (call labels are kept).
void ForgetMapLabels(Station& st);
// Whether a map label at (row, col) of that length would touch one already written: on the
// same row with less than one blank between.
bool MapLabelClear(const Station& st, int row, int col, int length);

// Course vector length in pixels for a speed: 9 ln(speed + 2).
double VectorLength(double speed);
// Dash pattern of a DF bearing line from the hits/quality number.
unsigned DfPattern(double hits_quality);

// The notice at the top naming the active filter (nothing when no filter is set).
void FilterNotice(Station& st);
// "J": the SHOW JUST menu; then the map is redrawn, or the filtered list shown on POSITS.
void ShowJustMenu(Station& st);
// Space: show all stations again; "#" / "*": only marked entries (the caller redraws).
void ShowAllAgain(Station& st);
void ClearShowAll(Station& st);
// The filtered P-List list lines (first 9 characters, a flag, columns 11-80).
std::vector<std::string> FilteredPListLines(const Station& st);
void ShowFilteredPList(Station& st);

}  // namespace velk
