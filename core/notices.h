// Screen notices: the top-right notice, the foot-band notice and the display of a stored record.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Writes text padded or cut to 20 characters at row 1, column 60 and frames it from pixel
// (404, 0) to the bottom of the top line in the colour. Does nothing without a platform.
void StatusNotice(Station& st, std::string_view text, int colour);
// Clears the foot band (row R - 1), writes the text there cut to 80 characters and frames the
// band in the colour.
void BandNotice(Station& st, std::string_view text, int colour);
// Writes the text on the last row (R) from column 1 and frames the row in the colour.
void LastRowNotice(Station& st, std::string_view text, int colour);
// Shows the record just stored for the current station: in place on the LATEST (" Bcn") or
// POSITS (" Pos") screen when its row is on the page, otherwise in the foot band; on the VIEW
// screen only the data band is outlined. first is the first list index of the page.
void PacketDisplay(Station& st, const std::string& record, const std::string& tag, int first);

}  // namespace velk
