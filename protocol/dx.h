// DX-cluster lines: spots placed by grid square, prefix table or cluster database; talk, mail listings, band filter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/dx_state.h"

namespace velk {

struct Station;

// The prefix table, in the station directory; the spot placing and the prefix map both read it.
constexpr const char* kDxPrefixFile = "SYSTEM\\DXcalls.dat";

// What a DX-cluster line leaves for the layers above the intake.
struct DxOutcome {
  bool handled = false;     // a mail-listing line: nothing else is done with the line
  bool placed = false;      // `record` holds a position for CommitPosition
  bool redraw_all = false;  // the ALL screen shows and its rows are to be drawn again
  std::string cw;           // text to send in Morse (CW on), empty when none
};

// Handles one received frame in DX mode: `line` is the monitor line, `separator` the ":" that
// ends its header, `path` the destination-and-path text. A spot that can be placed fills
// `record` (80 columns, P-List layout) for the current station (lists.current). Bad lines
// (cut short, unreadable frequency or position, a callsign that is not one) place nothing.
DxOutcome DoDxLine(Station& st, std::string_view line, int separator, const std::string& path,
                   std::string& record);

// A cluster mail-listing line (its column 37 "-", columns 23-24 blank, 46-47 "Z "): kept in the
// DIGIS rows 1..dx_count (no duplicates; the oldest row goes when full). True when it took the
// line; false outside DX mode or for any other line.
bool DxMailLine(Station& st, std::string_view text);

// Puts the DIGIS rows 1..dx_count of the mail listing in descending text order (the
// housekeeping step does it in DX mode), so the newest messages come first.
void SortDxMail(Station& st);

// The key a DX callsign is looked up under: "*" + call-area digit for Canada, "#" + digit for
// the USA, else the callsign's first 9 characters.
std::string DxPrefixKey(const std::string& call);

// Position text ("/" + latitude + "/" + longitude, the minutes' decimals blanked) of the table
// entry for a key, placed at a random whole-degree offset (up to 2 of latitude, 3 of
// longitude); empty when the table has no place for the key.
std::string DxPrefixLookup(Station& st, const std::string& key);

// The table entry for a key (the last entry not greater than it), or nullptr.
const DxPrefix* FindDxPrefix(const DxState& dx, const std::string& key);

// Fills the table from the lines of a prefix file: records "prefix,lat,lon" up to the END
// record; broken records are skipped (and counted), the rest sorted. Returns the count.
int ParseDxPrefixes(DxState& dx, const std::vector<std::string>& lines);

// Reads the prefix file once (later calls do nothing). A missing file is reported through the
// error trap and leaves the table empty. Returns 0 or the error code.
int LoadDxPrefixes(Station& st);

// Whether a spot line passes the band filter (0 all, 1 HF below 30 MHz, 2 VHF above 26 MHz).
// A spot whose frequency does not read passes only when no filter is set.
bool PassesBandFilter(double filter, const std::string& spot_line);

// The Morse text of a prefix-placed spot: its first 6 callsign characters and, with FREQ(dx)
// on, " AT " and the frequency with "R" for its decimal point.
std::string DxCwText(const Station& st, const std::string& spot_line);

// Asks for the DX-spot filter on the prompt line: H HF, V VHF, anything else all.
void SelectDxFilter(Station& st);

}  // namespace velk
