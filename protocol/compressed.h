// The base-91 compressed position of today's stations: 13 characters after the data type or the time.
#pragma once

#include <string_view>

#include "protocol/report_parts.h"

namespace velk {

// Whether c can begin a compressed position: "/", "\", a capital letter (overlay on the
// alternate table) or "a"-"j" (overlay digits 0-9). A digit begins an uncompressed one.
bool CompressedTable(char c);

// Decodes a compressed position and its comment: the table character, 4 latitude and 4
// longitude characters in base 91, the symbol code, the two characters c s and the type
// character T, then the comment. Fills the position, table, symbol, course and speed, altitude,
// range (as the words "RNG" and four digits of miles) and comment of parts; the time is left
// as it is. False when the text is shorter than 13 characters, a position character is not a
// base-91 digit, or the position lies off the globe; c s that are out of range carry nothing.
bool DecodeBase91Position(std::string_view body, ReportParts& parts);

}  // namespace velk
