// The monitor-line intake: header parse, dispatch of each payload by its form, LATEST/ALL/DIGIS/HEARD upkeep.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/limits.h"
#include "protocol/intake_state.h"

namespace velk {

struct Station;

// Decodes one monitor line (the drain has stored it in the raw-line ring and counted it) and
// returns what it leaves: the record and row to commit, a hand-off, the read-outs. Leaves the
// status word. Any bytes are accepted; a bad line ends with its status word.
IntakeResult DoRcvPkt(Station& st, std::string_view line);

// Header parse of `line` (status words "To?", "No>:", "My:", "Hdr?", "Ok>").
Header ParseHeader(Station& st, std::string_view line);
// Rewrites a "VELK DE" fixed-column line into a monitor line; false leaves it unchanged.
bool RewriteVelkDe(std::string& line);
// When the payload holds a bare comma-separated GGA body, inserts "$GPGGA," after the
// separator and returns true.
bool InsertBareGga(std::string& line, int separator);

// Writes text on the monitor row from column col (cut at column 80); nothing while a station
// is hooked or the VIEW screen is shown. A column above 2 blanks the row first.
void ShowOnMonitorRow(Station& st, int col, std::string_view text);
// The monitor row and the row above it.
int MonitorRow(const Station& st);
// VIEW screen: the "V" key shows the banner and the raw-line ring, oldest first from the
// slot written next (slots 0..12).
void ShowViewScreen(Station& st, const std::array<std::string, kRawLineRing>& ring, int next_slot);
// On the VIEW screen, a line the drain does not hand to DoRcvPkt (a frame of a KISS TNC that
// carries no packet, or one it dropped) is shown where DoRcvPkt shows each line.
void ViewNote(Station& st, std::string_view text);
// The VIEW banner on the monitor row, drawn again after each keyboard step on VIEW.
void DrawViewBanner(Station& st);
// Outlines the row above the monitor row in a colour (VIEW screen results); inset 4 pixels
// for the LATEST-text frame.
void FrameViewRow(Station& st, int colour, bool inset);

}  // namespace velk
