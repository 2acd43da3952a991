// Positions as the operator types them: decimal degrees, degrees and minutes, the packed
// record form, or a grid square.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// The forms an answer may take, as the refusals show them.
constexpr const char* kPositionForms =
    "38.97N 76.48W, 38.97 -76.48, 38 58.2N 76 28.8W, 3858.20N 07628.80W or FM18lx";

// A typed position, or why it is none. Degrees are decimal, latitude positive north,
// longitude positive WEST; text is the 18-character "DDMM.mmN/DDDMM.mmW" of the record.
struct PositionEntry {
  bool ok = false;
  double lat = 0;
  double lon = 0;
  std::string text;
  std::string why;  // the reason of a refusal, short enough for the prompt line
};

// A whole position: latitude then longitude ("38.97N 76.48W", "38.97 -76.48",
// "38 58.2N 76 28.8W", "3858.20N 07628.80W", "38.97,-76.48") or a 4- or 6-character grid
// square ("FM18", "FM18lx", an optional leading "["), the square's centre. Without
// hemisphere letters east and north are positive.
PositionEntry ParsePositionEntry(std::string_view text);
// One coordinate, as the latitude or the longitude question takes it: "38.97N", "38.97",
// "-76.48", "38 58.2N", "3858.20N", "07628.80W". text then holds the 8 or 9 characters of
// that coordinate alone.
PositionEntry ParseLatitudeEntry(std::string_view text);
PositionEntry ParseLongitudeEntry(std::string_view text);

}  // namespace velk
