// Strips of the graph page: scales, the mapping of figures and moments to pixels, and the drawing of curves, dots and bit bands.
#include "screens/graph_strips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text.h"
#include "platform/civil_time.h"
#include "platform/framebuffer.h"

namespace velk {

namespace {

constexpr int kFrameColour = kDarkGrey;
constexpr int kLabelColour = kWhite;
constexpr uint16_t kDotted = 0x8888;
constexpr int kScaleSteps = 4;
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

using Points = std::vector<GraphPoint>;

// The first point at or after t.
Points::const_iterator FirstFrom(const Points& p, long t) {
  return std::lower_bound(p.begin(), p.end(), t, [](const GraphPoint& a, long v) { return a.t_min < v; });
}

double NiceStep(double raw) {
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * mag >= raw * (1 - 1e-9)) return m * mag;
  }
  return 10 * mag;
}

// The figure at moment t on the segment a-b.
double At(const GraphPoint& a, const GraphPoint& b, long t) {
  if (b.t_min == a.t_min) return a.value;
  return a.value + (b.value - a.value) * static_cast<double>(t - a.t_min) / static_cast<double>(b.t_min - a.t_min);
}

void Cross(Framebuffer& fb, int x, int y, int colour) {
  Line(fb, x - 1, y, x + 1, y, colour);
  Line(fb, x, y - 1, x, y + 1, colour);
}

void DrawLines(Framebuffer& fb, const GraphSeries& s, const StripScale& sc, const StripBox& b, long start,
               long span, long gap) {
  const long end = start + span;
  const Points& p = s.points;
  auto i = FirstFrom(p, start);
  if (i != p.begin()) --i;   // the point before the window starts the first segment
  auto joined = [gap](const GraphPoint& a, const GraphPoint& c) { return c.t_min - a.t_min <= gap; };
  for (; i != p.end() && i->t_min <= end + gap; ++i) {
    const auto next = i + 1;
    const bool to_next = next != p.end() && joined(*i, *next);
    const bool from_prev = i != p.begin() && joined(*(i - 1), *i);
    if (to_next && next->t_min >= start && i->t_min <= end) {
      const long t1 = std::max(i->t_min, start), t2 = std::min(next->t_min, end);
      Line(fb, TimeX(start, span, b.x0, b.x1, t1), ValueY(sc, b.y0, b.y1, At(*i, *next, t1)),
           TimeX(start, span, b.x0, b.x1, t2), ValueY(sc, b.y0, b.y1, At(*i, *next, t2)), s.colour);
    } else if (!to_next && !from_prev && i->t_min >= start && i->t_min <= end) {
      Cross(fb, TimeX(start, span, b.x0, b.x1, i->t_min), ValueY(sc, b.y0, b.y1, i->value), s.colour);
    }
  }
}

void DrawDots(Framebuffer& fb, const GraphSeries& s, const StripScale& sc, const StripBox& b, long start,
              long span) {
  for (auto i = FirstFrom(s.points, start); i != s.points.end() && i->t_min <= start + span; ++i) {
    const int x = TimeX(start, span, b.x0, b.x1, i->t_min), y = ValueY(sc, b.y0, b.y1, i->value);
    PSet(fb, x, y, s.colour);
    PSet(fb, x + 1, y, s.colour);
  }
}

// One band a bit: filled while the bit is active, a thin line while it is reported off,
// nothing across a gap.
void DrawBits(Framebuffer& fb, const GraphStrip& strip, const StripBox& b, long start, long span, long gap) {
  const int rows = static_cast<int>(strip.series.size());
  if (rows == 0) return;
  const int band = (b.y1 - b.y0 + 1) / rows;
  for (int k = 0; k < rows; ++k) {
    const GraphSeries& s = strip.series[k];
    const int top = b.y0 + k * band + 2, bottom = b.y0 + (k + 1) * band - 3;
    PutText(fb, b.first_row + k, 1, Fit(s.name, kStripLabelColumns - 1), s.colour, kBlack);
    const Points& p = s.points;
    auto i = FirstFrom(p, start);
    if (i != p.begin()) --i;
    for (; i != p.end() && i->t_min <= start + span; ++i) {
      const auto next = i + 1;
      long until = i->t_min;
      if (next != p.end() && next->t_min - i->t_min <= gap) until = next->t_min;
      if (until < start) continue;
      const int x1 = TimeX(start, span, b.x0, b.x1, std::max(i->t_min, start));
      const int x2 = std::max(x1, TimeX(start, span, b.x0, b.x1, std::min(until, start + span)));
      if (i->value != 0) FilledBox(fb, x1, top, x2, bottom, s.colour);
      else Line(fb, x1, bottom, x2, bottom, kDarkGrey);
    }
  }
}

}  // namespace

StripScale ScaleOf(const GraphStrip& strip, long start, long end) {
  if (strip.fixed) return {strip.lo, strip.hi};
  bool any = false;
  double lo = 0, hi = 0;
  for (const GraphSeries& s : strip.series) {
    for (auto i = FirstFrom(s.points, start); i != s.points.end() && i->t_min <= end; ++i) {
      if (!std::isfinite(i->value)) continue;
      lo = any ? std::min(lo, i->value) : i->value;
      hi = any ? std::max(hi, i->value) : i->value;
      any = true;
    }
  }
  if (!any) return {0, 1};
  if (strip.from_zero) lo = std::min(lo, 0.0);
  if (hi - lo < 1e-9) {
    if (strip.from_zero && lo == 0) {
      hi = 1;
    } else {
      lo -= 1;
      hi += 1;
    }
  }
  const double step = NiceStep((hi - lo) / kScaleSteps);
  return {std::floor(lo / step + 1e-9) * step, std::ceil(hi / step - 1e-9) * step};
}

int ValueY(const StripScale& sc, int y0, int y1, double v) {
  const double f = (v - sc.lo) / (sc.hi - sc.lo);
  return y1 - static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * (y1 - y0)));
}

int TimeX(long start, long span, int x0, int x1, long t) {
  if (span <= 0) return x0;
  const double f = static_cast<double>(t - start) / static_cast<double>(span);
  return x0 + static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * (x1 - x0)));
}

std::string MomentText(long t, bool with_time) {
  const CivilDate d = CivilFromDays(t / kMinutesPerDay);
  std::string text = std::string(kMonths[d.month - 1]) + " " + IntText(d.day);
  if (!with_time) return text;
  const long m = t % kMinutesPerDay;
  return text + " " + Digits2(static_cast<int>(m / 60)) + ":" + Digits2(static_cast<int>(m % 60));
}

std::string ScaleText(double v, int width) {
  for (int decimals = 2; decimals >= 0; --decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    if (static_cast<int>(s.size()) <= width) return s;
  }
  return Repeat(width, '*');
}

void DrawStrip(Framebuffer& fb, const GraphStrip& strip, const StripBox& b, long start, long span, long gap) {
  Box(fb, b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1, kFrameColour);
  if (strip.kind == StripKind::Bits) {
    DrawBits(fb, strip, b, start, span, gap);
    return;
  }
  const StripScale sc = ScaleOf(strip, start, start + span);
  constexpr int kValueColumns = 6;
  const int name_columns = kStripLabelColumns - kValueColumns - 1;
  PutText(fb, b.first_row, 1, Fit(strip.label, name_columns), kLabelColour, kBlack);
  PutText(fb, b.first_row, name_columns + 1, Right(Spaces(kValueColumns) + ScaleText(sc.hi, kValueColumns), kValueColumns),
          kLabelColour, kBlack);
  PutText(fb, b.last_row, name_columns + 1, Right(Spaces(kValueColumns) + ScaleText(sc.lo, kValueColumns), kValueColumns),
          kLabelColour, kBlack);
  // Below the label: the unit, then the names of the curves in their colours when there are several.
  int row = b.first_row + 1;
  if (!strip.unit.empty() && row <= b.last_row) PutText(fb, row++, 1, Fit(strip.unit, name_columns), kLabelColour, kBlack);
  for (size_t k = strip.series.size() > 1 ? 0 : 1; k < strip.series.size() && row <= b.last_row; ++k)
    PutText(fb, row++, 1, Fit(strip.series[k].name, name_columns), strip.series[k].colour, kBlack);
  for (const GraphSeries& s : strip.series) {
    if (strip.kind == StripKind::Dots) DrawDots(fb, s, sc, b, start, span);
    else DrawLines(fb, s, sc, b, start, span, gap);
  }
}

void DrawTimeAxis(Framebuffer& fb, int row, int x0, int x1, int y0, int y1, long start, long span, long zone) {
  const long step = span <= 60 ? 10 : span <= 360 ? 60 : span <= kMinutesPerDay ? 180 : kMinutesPerDay;
  const long local_start = start + zone;
  long tick = (local_start / step + (local_start % step != 0 ? 1 : 0)) * step;
  int free_column = kStripLabelColumns + 1;   // the first column a label may take
  for (; tick <= local_start + span; tick += step) {
    const int x = TimeX(start, span, x0, x1, tick - zone);
    Line(fb, x, y0, x, y1, kDarkGrey, kDotted);
    std::string label;
    if (step == kMinutesPerDay) {
      label = MomentText(tick, false);
    } else {
      const long m = tick % kMinutesPerDay;
      label = Digits2(static_cast<int>(m / 60)) + ":" + Digits2(static_cast<int>(m % 60));
    }
    const int col = x / 8 + 1 - static_cast<int>(label.size()) / 2;
    if (col < free_column || col + static_cast<int>(label.size()) - 1 > 80) continue;
    PutText(fb, row, col, label, kLabelColour, kBlack);
    free_column = col + static_cast<int>(label.size()) + 1;
  }
}

}  // namespace velk
