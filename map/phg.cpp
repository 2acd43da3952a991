// Power/height/gain and DF signal fields: their digits, the coverage figures and circles.
#include "map/phg.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "core/station.h"
#include "core/text.h"
#include "map/df_plots_state.h"
#include "map/view.h"
#include "platform/framebuffer.h"

namespace velk {

namespace {

// The fraction is cut off, so 7.9 gives 7. The test for finite values comes first because the cast
// needs a number that fits an int; infinity therefore gives 0, not 9.
int Clamp09(double v) {
  if (!std::isfinite(v) || v < 0) return 0;
  return v > 9 ? 9 : static_cast<int>(v);
}

// Pixels beyond which a circle centre is not drawn: far off the raster, and safe as an int.

// A seed for the fill inside the circle and on the raster: the centre, or the raster point
// nearest to it when that lies inside the circle. False when the circle misses the raster.
bool FillSeed(const Framebuffer& fb, double cx, double cy, double rx, double ry, int& sx, int& sy) {
  // The centre is pulled to the nearest raster point, since a fill has to start on the raster even
  // when the circle's centre lies outside it.
  const double nx = std::clamp(cx, 0.0, fb.width - 1.0), ny = std::clamp(cy, 0.0, fb.height - 1.0);
  if (rx <= 1 || ry <= 1) return false;
  const double qx = (nx - cx) / rx, qy = (ny - cy) / ry;
  // Offsets are measured in radii, so 1 would be the outline itself. Stopping at 0.9 keeps the
  // seed within about 95% of the radius, clear of the outline.
  if (qx * qx + qy * qy >= 0.9) return false;
  sx = static_cast<int>(std::lround(nx));
  sy = static_cast<int>(std::lround(ny));
  return true;
}

}  // namespace

// The exact length of 7 lets PhgFiguresOf index characters 3 to 6 without further checks.
bool PhgFieldValid(const std::string& field) {
  if (field.size() != 7) return false;
  const std::string tag = Left(field, 3);
  if (tag != "PHG" && tag != "DFS") return false;
  for (char c : Mid(field, 4, 4)) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// For "PHG5360" the power is 25 W, the height 80 ft, the gain 10^0.6 = 3.98 and the direction 0,
// which gives a radius of about 18.9 miles.
PhgFigures PhgFiguresOf(const std::string& field, bool df_filled) {
  PhgFigures f;
  if (!PhgFieldValid(field)) return f;
  const int first = field[3] - '0', h = field[4] - '0', g = field[5] - '0', d = field[6] - '0';
  if (Left(field, 3) == "DFS") {
    const int s = std::max(first, 1);  // not heard: the circle of the weakest signal
    // The stronger the signal, the smaller the circle: strength 9 counts as 10 / 81 = 0.12 W.
    // Raising 0 to 1 above also prevents a division by zero.
    f.power_w = df_filled ? 10.0 / (s * s) : 10;
  } else {
    f.power_w = first * first;
    if (f.power_w < 1) f.power_w = 0.8;
  }
  f.height_ft = 10 * std::pow(2.0, h);
  f.gain = std::pow(10.0, g / 10.0);
  // Digit 8 gives 360, so north stays distinct from 0, omnidirectional. Digit 9 would give 405 and
  // is held at 360.
  f.direction_deg = std::min(45.0 * d, 360.0);
  f.radius_mi = std::sqrt(2 * f.height_ft * std::sqrt(f.power_w * f.gain / 20));
  return f;
}

int DfFillColour(int strength) {
  static constexpr int kColours[10] = {kDarkGrey, kBlue,  kLightBlue,    kLightGrey, kCyan,
                                       kLightCyan, kMagenta, kLightMagenta, kRed,      kLightRed};
  return strength >= 0 && strength <= 9 ? kColours[strength] : kDarkGrey;
}

double PhgCircle(Station& st, const std::string& field, double x, double y, int colour,
                 int colour_index) {
  const int mode = st.map.plot.plots_mode;
  if (mode == kPlotsOff || !PhgFieldValid(field)) return 0;
  const bool filled = mode == kPlotsDfFilled;
  const bool signal = Left(field, 3) == "DFS";
  const PhgFigures f = PhgFiguresOf(field, filled);
  const double r_mi = f.radius_mi;
  st.trace = "HGDR=" + NumText(f.height_ft) + NumText(f.gain) + NumText(f.direction_deg) +
             NumText(r_mi);
  // The radius is still returned for a power field that this mode does not draw, so a nonzero
  // result does not prove that a circle is on the screen.
  if (mode == kPlotsDfOutline && !signal) return r_mi;

  const MapView& v = st.map;
  double cx = x, cy = y;
  if (f.direction_deg != 0) {
    const double d = std::min(r_mi / 3, 4 * v.range);
    // Turns a compass bearing into an angle from east in radians. Bearing 90 gives 0, a shift
    // purely to the right; the sine is subtracted from y because pixel rows grow downwards.
    const double t = (90 - f.direction_deg) / 57.3;
    cx += std::cos(t) * d / (60 * v.cos_lat) * v.S * v.A;
    cy -= std::sin(t) * d / 60 * v.S * K(st);
  }
  const double r_px = r_mi * v.S / 51;
  // Must come before the rounding to int, which a huge or non-finite value would not survive. NaN
  // passes every greater-than test, hence the separate finite checks.
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r_px) ||
      std::fabs(cx) > kFarPixels || std::fabs(cy) > kFarPixels || r_px > kFarPixels) {
    return r_mi;
  }
  Framebuffer& fb = MapScreen(st);
  const int ix = static_cast<int>(std::lround(cx)), iy = static_cast<int>(std::lround(cy));
  if (filled) {
    const int c = DfFillColour(colour_index);
    // Outline and fill share one colour, so the outline is the border at which the fill stops.
    Circle(fb, ix, iy, r_px, c);
    int sx = 0, sy = 0;
    if (FillSeed(fb, cx, cy, r_px, r_px * DefaultAspect(fb), sx, sy)) Paint(fb, sx, sy, c, c);
  } else {
    Circle(fb, ix, iy, r_px, colour);
  }
  return r_mi;
}

// 50 W gives 7, which reads back as 49 W; from 81 W up the digit is 9. The test for watts above 0
// keeps negative values and NaN out of the root.
int PowerDigit(double watts) { return watts > 0 ? Clamp09(std::sqrt(watts)) : 0; }

int SignalDigit(double strength) { return Clamp09(strength); }

int HeightDigit(double feet) {
  if (!(feet > 0)) return 0;
  // Adding 0.5 before the floor rounds to the nearest doubling of 10 ft: 30 ft gives 1.58, so
  // digit 2, which stands for 40 ft.
  return Clamp09(std::floor(std::log(feet / 10) / std::log(2.0) + 0.5));
}

int GainDigit(double db) { return db < 1 ? 0 : Clamp09(std::floor(db)); }

int DirectionDigit(double degrees) {
  if (!std::isfinite(degrees) || degrees < 1) return 0;
  degrees = std::fmod(degrees, 360.0);
  // Rounds to the nearest 45 degrees: 350 gives 8, and 10 gives 0, which the next line turns into
  // 8.
  const int d = static_cast<int>(degrees / 45 + 0.5);
  return d == 0 ? 8 : d;  // 0 here is a bearing near north, not omnidirectional
}

std::string PhgFieldText(bool signal, int first, int height, int gain, int direction) {
  return std::string(signal ? "DFS" : "PHG") + IntText(Clamp09(first)) + IntText(Clamp09(height)) +
         IntText(Clamp09(gain)) + IntText(Clamp09(direction));
}

void WritePhgField(std::string& record, const std::string& field) {
  std::string r = Fit(record, kPListWidth);
  // The symbol "l" keeps its shape, colour and size in the columns from 45 on, as DrwUnit reads
  // them, so a field written there would destroy the object.
  if (Mid(r, 44, 1) == "l") return;
  const std::string tag = Mid(r, 45, 3);
  if (tag != "PHG" && tag != "DFS" && tag != "Pwr" && Mid(r, 48, 1) != "/") {
    // The text moves eight columns right to make room for the field and its slash; the final Fit
    // holds the record to its width, so what is pushed past the end is lost.
    WriteAt(r, 53, Mid(r, 45));
  }
  WriteAt(r, 45, field + "/");
  record = Fit(r, kPListWidth);
}

}  // namespace velk
