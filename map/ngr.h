// British national grid references: the conversion of a latitude and longitude, and the cursor's NGR readout.
#pragma once

#include <string>

namespace velk {

struct Station;

// A national grid reference: easting and northing in hectometres from the false origin, the
// two letters of its 500 km and 100 km squares.
struct NgrRef {
  long easting = 0;
  long northing = 0;
  std::string letters;
};

// The grid reference of a point (latitude north, longitude WEST positive) by the Transverse
// Mercator series of the Ordnance Survey grid on the Airy ellipsoid, no datum shift.
NgrRef NationalGrid(double lat, double lon_west);

// "TQ 301 801": the letters, then the easting and northing within the 100 km square.
std::string NgrText(const NgrRef& ref);

// Whether the readout applies: 49 to 60 degrees north, 8 degrees west to 2 east.
bool InNgrArea(double lat, double lon_west);

// After every cursor readout: " NGR " and the reference at row 4 in a colour-11 box when the
// cursor is over Great Britain; otherwise row 4 is blanked and the readout box drawn again.
void ShowNgr(Station& st);

}  // namespace velk
