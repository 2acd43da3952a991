// The PLOTS of direction finding: DF signal-strength circles, coverage, fade points and their
// bisectors, and the expiry of the own temporary bearing.
#include "map/df_plots.h"

#include <cmath>

#include "core/lists.h"
#include "core/limits.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/df_plots_state.h"
#include "map/mapfiles.h"
#include "map/menu_prompt.h"
#include "map/plot.h"
#include "map/view.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/position.h"

namespace velk {

namespace {

// Draws direction-finding plots from the P-List and times the own station's temporary bearing,
// with its state in st.df. A signal plot takes two steps: DfSignalPlot records the strengths and
// asks for a redraw, and RunDfSignalPlot draws the matching records filled, doing nothing unless
// signal_plot is set; CoveragePlot and PlotsOff clear that flag. NewFadePoint builds records whose
// names let FadeDfPlot pair the points of one pass.
constexpr double kDay_s = 86400;
// Half length of a drawn bisector, pixels.
constexpr double kBisectorPixels = 200;
// Points farther off the raster than this are not drawn.

bool Near(double x, double y) { return std::fabs(x) < kFarPixels && std::fabs(y) < kFarPixels; }

bool IsFadePoint(const std::string& rec) { return Mid(rec, 1, 1) == "(" && Mid(rec, 5, 1) == ")"; }

void PlotsOnlyRedraw(Station& st) {
  st.maps.redraw_kind = RedrawKind::PlotsOnly;
  SelectMapAndRedraw(st);
}

}  // namespace

void DfSignalPlot(Station& st, char which) {
  DfPlotsState& df = st.df;
  switch (which) {
    // Strength 10 stands for the digit 0, mapped back in RunDfSignalPlot, so D covers 1 to 9 and
    // then 0, while N takes 0 alone. Another letter leaves the state as it was.
    case 'D': df.strength_from = 1; df.strength_to = 10; break;
    case 'H': df.strength_from = 1; df.strength_to = 9; break;
    case 'N': df.strength_from = 10; df.strength_to = 10; break;
    default: return;
  }
  df.signal_plot = true;
  st.map.plot.plots_mode = kPlotsDfOutline;
  PlotsOnlyRedraw(st);
}

void RunDfSignalPlot(Station& st) {
  DfPlotsState& df = st.df;
  if (!df.signal_plot) return;
  PlotState& ps = st.map.plot;
  ps.plots_mode = kPlotsDfFilled;
  ps.df_filled_running = true;
  const int last = std::min(st.lists.plist_count, kListRows - 1);
  // The list is walked once per strength, so records are drawn in order of strength with 0 last.
  // The filled mode set above has to be put back to outline afterwards.
  for (int s = df.strength_from; s <= df.strength_to; ++s) {
    const int strength = s == 10 ? 0 : s;
    for (int i = 0; i <= last; ++i) {
      const std::string& rec = st.lists.plist[i];
      const std::string field = ReadExtension(rec).phg;
      // A field of just DFS has a NUL at index 3, which gives -48 and matches no strength.
      if (Left(field, 3) != "DFS" || field[3] - '0' != strength) continue;
      DrwUnit(st, 0, rec, st.lists.mark[i], ps.filter, strength, 0);
    }
  }
  ps.df_filled_running = false;
  ps.plots_mode = kPlotsDfOutline;
}

void CoveragePlot(Station& st) {
  st.df.signal_plot = false;
  st.map.plot.plots_mode = kPlotsCoverage;
  PlotsOnlyRedraw(st);
}

void PlotsOff(Station& st) {
  st.df.signal_plot = false;
  st.map.plot.plots_mode = kPlotsOff;
  st.map.plot.df_filled_running = false;
}

void FadeDfPlot(Station& st) {
  Framebuffer& fb = MapScreen(st);
  const MapView& v = st.map;
  const double k = K(st);
  const int last = std::min(st.lists.plist_count, kListRows - 1);
  for (int i = 1; i <= last; ++i) {
    const std::string& a_rec = st.lists.plist[i];
    if (!IsFadePoint(a_rec)) continue;
    const RecordPosition a = TextToPosition(a_rec);
    const double ax = ProjectLon(st, a.lon), ay = ProjectLat(st, a.lat);
    if (!Near(ax, ay)) continue;
    Circle(fb, RoundPixel(ax), RoundPixel(ay), 8, kWhite);
    // Starting at i + 1 takes each pair once. The first six columns hold the bracketed name and
    // the pass, as in (ALL)A.
    for (int j = i + 1; j <= last; ++j) {
      const std::string& b_rec = st.lists.plist[j];
      if (Left(b_rec, 6) != Left(a_rec, 6)) continue;
      const RecordPosition b = TextToPosition(b_rec);
      const double bx = ProjectLon(st, b.lon), by = ProjectLat(st, b.lat);
      if (!Near(bx, by)) continue;
      Line(fb, RoundPixel(ax), RoundPixel(ay), RoundPixel(bx), RoundPixel(by), kLightBlue);
      const double mx = (ax + bx) / 2, my = (ay + by) / 2;
      Circle(fb, RoundPixel(mx), RoundPixel(my), 4, kLightGreen);
      // The perpendicular on the ground, east and north in the same measure, back to pixels.
      const double east = (bx - ax) / (v.S * kAspect), north = -(by - ay) / (v.S * k);
      if (east == 0 && north == 0) continue;  // one place: no bisector
      // A right angle taken in pixels would be skewed on the ground where the two scales differ.
      // Screen y grows downward, hence the minus on py; two points due east and west of each other
      // give px = 0, a vertical bisector.
      double px = -north * v.S * kAspect, py = -east * v.S * k;
      const double len = std::hypot(px, py);
      px *= kBisectorPixels / len;
      py *= kBisectorPixels / len;
      Line(fb, RoundPixel(mx), RoundPixel(my), RoundPixel(mx + px), RoundPixel(my + py), kWhite, 0x0FF0);
      Line(fb, RoundPixel(mx), RoundPixel(my), RoundPixel(mx - px), RoundPixel(my - py), kWhite, 0x0FF0);
    }
  }
}

// Takes the last three characters of the call before its suffix: N0CALL-7 has its dash at column
// 7, so columns 4 to 6 give (ALL)A1 for pass A, point 1. The search for a space starts at column
// 4, which keeps end - 3 at 1 or more for short calls.
std::string FadePointName(const std::string& own_call, char pass, int point) {
  const std::string call = Fit(own_call, 10);
  int end = Instr(call, " ", 4);
  if (end == 0) end = static_cast<int>(call.size()) + 1;
  for (int c = 5; c <= 7; ++c) {
    if (Mid(call, c, 1) == "-") {
      if (c < end) end = c;
      break;
    }
  }
  if (point < 0 || point > 9) point = 0;
  return Fit("(" + Mid(call, end - 3, 3) + ")" + std::string(1, pass) + IntText(point), 10);
}

std::string NewFadePoint(Station& st) {
  DfPlotsState& df = st.df;
  PromptLine(st);
  PromptText(st, "New pass configuration (Y/N)?  (N)");
  if (MenuKey(st) == "Y") {
    df.fade_pass = (df.fade_pass >= 'Z' || df.fade_pass < 'A') ? 'A' : static_cast<char>(df.fade_pass + 1);
    df.fade_point = 0;
  }
  ClearPromptLine(st);
  // Points run from 1 to 9, then 0, then 1 again, which keeps the number to one digit.
  df.fade_point = df.fade_point >= 9 ? 0 : df.fade_point + 1;
  const MapView& v = st.map;
  std::string rec = FadePointName(Left(st.lists.plist[0], 10), df.fade_pass, df.fade_point) +
                    Fit(st.stamps.receive_stamp, 7) + Fit(st.stamps.time_field, 8) +
                    LatitudeText(v.cursor_lat) + "/" + LongitudeText(v.cursor_lon) + "o" + "Fade point";
  rec = Fit(rec, kPListWidth);
  // Ten columns of name and seven of stamp put the time field at column 18, where the + replaces
  // its first character.
  WriteAt(rec, 18, "+");
  return rec;
}

void SetBearingTimer(Station& st, bool temporary) {
  st.df.bearing_timer = temporary;
  st.df.bearing_start_s = temporary && st.platform ? st.platform->Seconds() : 0;
}

bool ExpireBearing(Station& st) {
  DfPlotsState& df = st.df;
  if (!df.bearing_timer || !st.platform) return false;
  double age = st.platform->Seconds() - df.bearing_start_s;
  // The clock starts again at midnight: set at 86000 and read at 400, the age is -85600 + 86400 =
  // 800 s.
  if (age < 0) age += kDay_s;
  if (age <= kTemporaryBearing_s) return false;
  std::string& own = EditRow(st.lists.plist, 0);
  // Keeps the first 44 columns, through the symbol, and overwrites the rest, including columns
  // 53-55 where a bearing is read.
  own = Fit(Left(Fit(own, kPListWidth), 44) + "Beam heading canceled after 3 hours", kPListWidth);
  df.bearing_timer = false;
  df.bearing_start_s = 0;
  return true;
}

}  // namespace velk
