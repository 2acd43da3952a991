// The destination-encoded position ("`" or "'"): latitude and message bits in the destination callsign.
#pragma once

#include <string_view>

#include "protocol/report_parts.h"

namespace velk {

// Whether a data-type character is that of the destination-encoded form.
inline bool DestEncodedType(char c) { return c == '`' || c == '\''; }

// The status text of the three message bits (7 = 111 "Off Duty" down to 0 = 000 "Emergency").
const char* DestEncodedStatus(int bits);

// Decodes the position of a destination-encoded packet: destination is the six characters of
// the destination callsign (without SSID), body the payload after the data type. Fills the
// position (blanks of ambiguity put in the middle of their box), table, symbol, course and
// speed, altitude (three base-91 characters and "}" at the start of the comment, metres +
// 10000), the status text as words, and the comment without the altitude. status_bits gets
// the three message bits. False for a destination that is not six characters of the
// encoding, a body shorter than eight bytes or with a byte below 28 in the first six, a
// number out of its range, or a table character that is not one.
bool DecodeDestEncoded(std::string_view destination, std::string_view body, ReportParts& parts,
                       int& status_bits);

}  // namespace velk
