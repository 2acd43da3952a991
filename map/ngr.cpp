// British national grid references: the conversion of a latitude and longitude, and the cursor's NGR readout.
#include "map/ngr.h"

#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/view.h"
#include "platform/framebuffer.h"

namespace velk {

namespace {

// Airy 1830 scaled by the central scale factor, lengths in hectometres.
constexpr double kAF0 = 63750.203;
constexpr double kBF0 = 63537.227;
// Eccentricity squared of the ellipsoid, used for both radii of curvature.
constexpr double kE2 = 0.0066705397;
// (a - b) / (a + b) of the two axes above: 212.976 / 127287.43. Changing either axis means
// changing this and kE2 too.
constexpr double kN = 0.0016732203;
constexpr double kPi = 3.1415927;
constexpr double kLat0 = 49;       // true origin 49 N, 2 W
// East positive, unlike the longitudes passed in.
constexpr double kLon0East = -2;
constexpr double kE0 = 4000;       // false easting and northing
constexpr double kN0 = -1000;
// Rows of five letters from south to north, each running west to east, without I. The five leading
// blanks fill indexes 1 to 5, which name no square.
constexpr const char* kLetters = "     VWXYZQRSTULMNOPFGHJKABCDE";
constexpr int kNgrRow = 4;

// A reference names the 100 m square the point lies in: the sum is cut to whole hectometres.
long WholeHectometres(double sum) { return static_cast<long>(std::floor(sum)); }

// Division rounding down, where C++ rounds toward zero: -10 / 5000 would give 0, but a point west
// of the origin belongs to square -1.
long FloorDiv(long a, long b) {
  long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// For a positive b the result is 0 to b - 1, so Mod(-1, 5) is 4.
long Mod(long a, long b) { return a - FloorDiv(a, b) * b; }

char Letter(long index) {
  return index >= 1 && index <= 30 ? kLetters[index - 1] : ' ';
}

}  // namespace

// Sums a power series in p, the angle east of the central meridian in radians: even powers give
// the northing, odd powers the easting. Longitude 0 gives p = 2 degrees, or 0.0349.
NgrRef NationalGrid(double lat, double lon_west) {
  const double phi = lat * kPi / 180;
  const double phi0 = kLat0 * kPi / 180;
  const double p = (-lon_west - kLon0East) * kPi / 180;
  const double n = kN, n2 = n * n, n3 = n2 * n;
  const double dp = phi - phi0, sp = phi + phi0;
  // Length of the meridian arc from latitude 49 to the point; it is 0 at latitude 49, where the
  // northing on the central meridian is therefore kN0.
  const double m = kBF0 * ((1 + n + 5.0 / 4 * n2 + 5.0 / 4 * n3) * dp -
                           (3 * n + 3 * n2 + 21.0 / 8 * n3) * std::sin(dp) * std::cos(sp) +
                           (15.0 / 8 * n2 + 15.0 / 8 * n3) * std::sin(2 * dp) * std::cos(2 * sp) -
                           35.0 / 24 * n3 * std::sin(3 * dp) * std::cos(3 * sp));
  const double s = std::sin(phi), c = std::cos(phi), t2 = std::tan(phi) * std::tan(phi);
  // nu and rho are the radii of curvature across and along the meridian, already scaled because
  // kAF0 is.
  const double nu = kAF0 / std::sqrt(1 - kE2 * s * s);
  const double rho = kAF0 * (1 - kE2) / std::pow(1 - kE2 * s * s, 1.5);
  const double eta2 = nu / rho - 1;
  const double i = m + kN0;
  const double ii = nu / 2 * s * c;
  const double iii = nu / 24 * s * c * c * c * (5 - t2 + 9 * eta2);
  const double iiia = nu / 720 * s * std::pow(c, 5) * (61 - 58 * t2 + t2 * t2);
  const double iv = nu * c;
  const double v = nu / 6 * c * c * c * (nu / rho - t2);
  const double vi = nu / 120 * std::pow(c, 5) * (5 - 18 * t2 + t2 * t2 + 14 * eta2 - 58 * t2 * eta2);
  NgrRef ref;
  ref.northing = WholeHectometres(i + ii * p * p + iii * std::pow(p, 4) + iiia * std::pow(p, 6));
  ref.easting = WholeHectometres(kE0 + iv * p + v * p * p * p + vi * std::pow(p, 5));
  // 500 km squares five by five from the false origin, then 100 km squares within them.
  const long first = 5 * (FloorDiv(ref.northing, 5000) + 2) + FloorDiv(ref.easting, 5000) + 3;
  // Worked example: easting 5301 and northing 1801 give first = 5 * 2 + 1 + 3 = 14, "T", then nn =
  // 1 and ee = 5, so second = 5 * 2 + 0 + 1 = 11, "Q".
  const long nn = FloorDiv(ref.northing, 1000), ee = FloorDiv(ref.easting, 1000);
  const long second = 5 * (Mod(nn, 5) + 1) + Mod(ee, 5) + 1;
  ref.letters = std::string(1, Letter(first)) + Letter(second);
  return ref;
}

std::string NgrText(const NgrRef& ref) {
  auto three = [](long v) {
    // The double remainder keeps negative values in 0 to 999, so -1 becomes 999; the zeros in
    // front turn 7 into "007".
    const long r = ((v % 1000) + 1000) % 1000;
    return Right("00" + IntText(r), 3);
  };
  return ref.letters + " " + three(ref.easting) + " " + three(ref.northing);
}

// A plain rectangle with its edges included, so sea and neighbouring land inside it also get a
// reference.
bool InNgrArea(double lat, double lon_west) {
  return lat >= 49 && lat <= 60 && lon_west >= -2 && lon_west <= 8;
}

void ShowNgr(Station& st) {
  st.trace = "in NGR";
  if (!st.platform) return;
  const MapView& v = st.map;
  Framebuffer& fb = MapScreen(st);
  const int h = H(st);
  if (!InNgrArea(v.cursor_lat, v.cursor_lon)) {
    MapText(st, kNgrRow, 1, Spaces(15));
    // Blanking row 4 also wipes the bottom edge of the box above it, which is why that box is
    // drawn again.
    Box(fb, 0, 0, 123, 3 * h, 12);
    return;
  }
  MapText(st, kNgrRow, 1, " NGR " + NgrText(NationalGrid(v.cursor_lat, v.cursor_lon)));
  Box(fb, 0, 3 * h, 123, 4 * h, 11);
}

}  // namespace velk
