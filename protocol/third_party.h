// Third-party packets: "}" and a whole monitor line that another station passes on.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// Third-party packets passed on inside others are opened this deep at most.
constexpr int kMaxThirdPartyDepth = 8;

// The innermost monitor line of a third-party payload ("}" followed by a line with a ">" in
// its header and a ":" after it, whose own payload may be another third-party packet); false
// when the payload is not one, or is nested deeper than kMaxThirdPartyDepth.
bool ThirdPartyLine(std::string_view payload, std::string& inner);

// The header the DIGIS list keeps for an inner line: its header up to the ":" with the
// sender as a digipeater marked heard ("*"), added at the end unless the path names it
// already, so the list shows whom it came through and never takes the station as heard direct.
std::string ThirdPartyHeader(std::string_view inner_header, std::string_view sender);

}  // namespace velk
