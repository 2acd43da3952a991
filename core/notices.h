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
// The bottom line after a command that held the loop (a load, the terminal, the quit offer).
inline constexpr char kResumed[] = "VELK HAS RESUMED PROCESSING... Enter next VELK command...";
// Writes the text on the last row (R) from column 1 and frames the row in the colour.
void LastRowNotice(Station& st, std::string_view text, int colour);
// Writes a failure or refusal message at a text row and column and keeps it there over the
// redraws that follow (KeepHeldMessage) until a key after it and at least 2 seconds.
void HoldMessage(Station& st, int row, int col, std::string_view text);
// The same at the text cursor, which moves on as PrintText moves it.
void HoldMessageAtCursor(Station& st, std::string_view text);
// Main loop, after the keyboard step: paints the held message again, or lets it go once a
// key came after it and 2 seconds have passed. key_taken: the step took a key.
void KeepHeldMessage(Station& st, bool key_taken);
// Lets a held message go at once (a screen that replaces everything, such as the first run).
void DropHeldMessage(Station& st);
// A failure in the foot band (BandNotice framed red), held there as HoldMessage holds it.
void FailureNotice(Station& st, std::string_view text);
// The last row shows something a passing figure must not cover: the hooked station's
// commands, the VIEW banner or a held message.
bool LastRowTaken(const Station& st);

// Shows the record just stored for the current station: in place on the LATEST (" Bcn") or
// POSITS (" Pos") screen when its row is on the page, otherwise in the foot band; on the VIEW
// screen only the data band is outlined. first is the first list index of the page.
void PacketDisplay(Station& st, const std::string& record, const std::string& tag, int first);

}  // namespace velk
