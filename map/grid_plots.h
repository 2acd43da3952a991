// Grid-square overlays: the PLOTS "GridSq" lines, the cursor's locator and Find by grid square.
#pragma once

#include <string>

namespace velk {

struct Station;

// The 6-character Maidenhead locator of a point (latitude north, longitude WEST positive),
// for example "FM18lv".
std::string Locator(double lat, double lon_west);

// The edges of the square a locator text names ("FM18" or "FM18LV", any case): north,
// south, west and east in degrees (west positive). False when it is not a valid square.
bool SquareBounds(const std::string& square, double& north, double& south, double& west,
                  double& east);

// PLOTS "GridSq": lines in colour 1 at every field boundary (range 600 and above: 20 by 10
// degrees) or square boundary (2 by 1), and " Grid-SQ " with the cursor's locator at row 4,
// which the cursor readout then keeps up to date until the map is redrawn.
void GridSqPlot(Station& st);
// " Grid-SQ " and the cursor's locator at row 4 of the readout, in a colour-10 box.
void ShowLocator(Station& st);

// Find with an answer beginning "[": the square (closed with "]") is decoded with the key
// "ABCD", the map centred there with the range kept within 64..512, redrawn, and the square
// outlined. A square that does not decode shows a message on the prompt line. False then.
bool FindGridSquare(Station& st, const std::string& answer);

}  // namespace velk
