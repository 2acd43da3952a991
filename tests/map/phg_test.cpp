// Tests of the power/height/gain and DF signal fields: figures, entry digits, the field in a
// record, and the circles DrwUnit draws for them.
#include "map/phg.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/df_plots_state.h"
#include "map/plot.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;
using maptest::Record;

struct FigureCase {
  const char* field;
  bool df_filled;
  double power, height, gain, direction, radius;
};

TEST(Phg, FiguresFollowTheDigits) {
  const FigureCase cases[] = {
      {"PHG7462", false, 49, 160, 3.98, 90, 31.6},
      {"DFS2360", true, 2.5, 80, 3.98, 0, 10.6},
      {"DFS2360", false, 10, 80, 3.98, 0, 15.0},
      {"PHG0130", false, 0.8, 20, 2.0, 0, 3.36},
      {"DFS0360", true, 10, 80, 3.98, 0, 15.0},   // not heard: as wide as the weakest signal
      {"PHG5239", false, 25, 40, 2.0, 360, 11.24},  // direction at most 360
  };
  for (const FigureCase& c : cases) {
    const PhgFigures f = PhgFiguresOf(c.field, c.df_filled);
    EXPECT_NEAR(f.power_w, c.power, 0.01) << c.field;
    EXPECT_NEAR(f.height_ft, c.height, 0.01) << c.field;
    EXPECT_NEAR(f.gain, c.gain, 0.01) << c.field;
    EXPECT_NEAR(f.direction_deg, c.direction, 0.01) << c.field;
    EXPECT_NEAR(f.radius_mi, c.radius, 0.05) << c.field;
  }
  for (const char* rubbish : {"PHGab12", "PHG12", "PHG12345", "XYZ1234", "DFS-123", ""}) {
    EXPECT_FALSE(PhgFieldValid(rubbish)) << rubbish;
    EXPECT_EQ(PhgFiguresOf(rubbish, false).radius_mi, 0) << rubbish;
  }
}

TEST(Phg, EntryDigits) {
  struct Case { int (*digit)(double); double value; int expected; };
  const Case cases[] = {
      {PowerDigit, 50, 7},     {PowerDigit, 10, 3},      {PowerDigit, 0, 0},
      {PowerDigit, -25, 0},    {PowerDigit, 1000, 9},    {SignalDigit, 4.7, 4},
      {SignalDigit, 12, 9},    {SignalDigit, -3, 0},     {HeightDigit, 160, 4},
      {HeightDigit, 20, 1},    {HeightDigit, 1, 0},      {HeightDigit, 0, 0},
      {HeightDigit, 1e9, 9},   {GainDigit, 6, 6},        {GainDigit, 3.7, 3},
      {GainDigit, 0.5, 0},     {GainDigit, 40, 9},       {DirectionDigit, 90, 2},
      {DirectionDigit, 0, 0},  {DirectionDigit, 360, 8}, {DirectionDigit, 10, 8},
      {DirectionDigit, 337, 7}, {DirectionDigit, 400, 1}, {DirectionDigit, -90, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.digit(c.value), c.expected) << c.value;
  EXPECT_EQ(PhgFieldText(false, 7, 4, 6, 2), "PHG7462");
  EXPECT_EQ(PhgFieldText(true, 2, 3, 6, 0), "DFS2360");
}

TEST(Phg, FieldTakesColumns45To52) {
  struct Case { const char* rest; char symbol; const char* expected; };
  const Case cases[] = {
      {"Home QTH", '-', "PHG7462/Home QTH"},            // comment moves to column 53
      {"PHG5130/Digi", '#', "PHG7462/Digi"},            // a field there is replaced
      {"DFS2360/090/908/DF", '\\', "PHG7462/090/908/DF"},
      {"090/025/Mobile", '>', "PHG7462/Mobile"},        // so is a course and speed
      {"Area", 'l', "Area"},                            // an area object keeps its text
  };
  for (const Case& c : cases) {
    std::string rec = Record("N3ABC", "3858.20N", "07628.80W", c.symbol, c.rest);
    WritePhgField(rec, "PHG7462");
    EXPECT_EQ(RTrim(Mid(rec, 45)), c.expected) << c.rest;
    EXPECT_EQ(rec.size(), 80u);
  }
}

// The columns of a row where colour c shows, first and last (-1 when none).
std::pair<int, int> ColourSpan(const Framebuffer& fb, int y, int c) {
  int first = -1, last = -1;
  for (int x = 0; x < fb.width; ++x) {
    if (Point(fb, x, y) == c) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return {first, last};
}

TEST(Phg, CoverageCircleFollowsTheDigitsAndItsDirection) {
  MapStation s(38.97, 76.48, 64);
  Station& st = *s.st;
  st.map.features.calls = false;
  const std::string rec = Record("N3ABC", "3858.20N", "07628.80W", '-', "PHG7462/Home");
  EXPECT_EQ(DrwUnit(st, 0, rec, 0, "", 0, 0), 0);  // plots off: no circle
  st.map.plot.plots_mode = kPlotsCoverage;
  const double r_mi = DrwUnit(st, 0, rec, 0, "", 0, 0);
  EXPECT_NEAR(r_mi, 31.6, 0.05);
  EXPECT_EQ(st.trace, "Finished DrwUnit");
  // The circle sits a third of the radius east of the station, radius R x S / 51 pixels.
  const double x = ProjectLon(st, 76.48), y = ProjectLat(st, 38.97);
  const double offset_px = r_mi / 3 / (60 * st.map.cos_lat) * st.map.S * st.map.A;
  const double r_px = r_mi * st.map.S / 51;
  const auto span = ColourSpan(s.fb(), static_cast<int>(std::lround(y)), 15);
  EXPECT_NEAR((span.first + span.second) / 2.0, x + offset_px, 2);
  EXPECT_NEAR((span.second - span.first) / 2.0, r_px, 2);
}

TEST(Phg, OutlineModeDrawsOnlyDfSignalCircles) {
  MapStation s(38.97, 76.48, 64);
  Station& st = *s.st;
  st.map.features.calls = false;
  st.map.plot.plots_mode = kPlotsDfOutline;
  const int y = static_cast<int>(std::lround(ProjectLat(st, 38.97)));
  const double x = ProjectLon(st, 76.48);
  const double r_phg =
      DrwUnit(st, 0, Record("N3ABC", "3858.20N", "07628.80W", '-', "PHG7462/Home"), 0, "", 0, 0);
  EXPECT_NEAR(r_phg, 31.6, 0.05);  // figured, but not drawn
  EXPECT_LT(ColourSpan(s.fb(), y, 15).second - x, 10);
  const double r = DrwUnit(st, 0, Record("DF1", "3858.20N", "07628.80W", '\\', "DFS2360/"), 0, "", 0, 0);
  EXPECT_NEAR(r, 15.0, 0.05);
  const auto span = ColourSpan(s.fb(), y, 15);
  EXPECT_NEAR((span.second - span.first) / 2.0, r * st.map.S / 51, 2);
}

TEST(Phg, FilledDfCircleTakesTheStrengthColourAndIsFilled) {
  MapStation s(38.97, 76.48, 64);
  Station& st = *s.st;
  st.map.features.calls = false;
  st.map.plot.plots_mode = kPlotsDfFilled;
  st.map.plot.df_filled_running = true;
  const double r = DrwUnit(st, 0, Record("DF1", "3858.20N", "07628.80W", '\\', "DFS2360/"), 0, "", 2, 0);
  EXPECT_NEAR(r, 10.6, 0.05);
  const int x = static_cast<int>(std::lround(ProjectLon(st, 76.48)));
  const int y = static_cast<int>(std::lround(ProjectLat(st, 38.97)));
  EXPECT_EQ(Point(s.fb(), x, y), 9);       // no symbol over the fill
  EXPECT_EQ(Point(s.fb(), x + 10, y + 5), 9);
  EXPECT_EQ(Point(s.fb(), x + 60, y), 0);  // outside the circle
}

TEST(Phg, FilledCircleLargerThanTheScreenFillsItFromOffScreen) {
  MapStation s(38.97, 76.48, 2);
  Station& st = *s.st;
  st.map.plot.plots_mode = kPlotsDfFilled;
  // 10 miles west of the view, well off the raster; the circle's radius is 16.9 miles.
  DrwUnit(st, 0, Record("DF1", "3858.20N", "07640.00W", '\\', "DFS1360/"), 0, "", 1, 0);
  EXPECT_EQ(Point(s.fb(), 320, 175), 1);
  EXPECT_EQ(Point(s.fb(), 639, 349), 1);
}

TEST(Phg, RubbishFieldsDrawTheirKindsDefault) {
  MapStation s(38.97, 76.48, 64);
  Station& st = *s.st;
  st.map.plot.plots_mode = kPlotsCoverage;
  // Letters in the field: the station reports none, so the default of a fixed station.
  EXPECT_NEAR(DrwUnit(st, 0, Record("N3ABC", "3858.20N", "07628.80W", '-', "PHGab12/x"), 0, "", 0, 0),
              PhgFiguresOf("PHG3130", false).radius_mi, 0.01);
  EXPECT_EQ(st.map.plot.phg, "PHG3130");
  // A DF station that gives its own PHG is plotted with it.
  DrwUnit(st, 0, Record("DF1", "3858.20N", "07628.80W", '\\', "PHG7462/090/908"), 0, "", 0, 0);
  EXPECT_EQ(st.map.plot.phg, "PHG7462");
  DrwUnit(st, 0, Record("DF2", "3858.20N", "07628.80W", '\\', "000/000/090/908"), 0, "", 0, 0);
  EXPECT_EQ(st.map.plot.phg, "PHG5230");
}

}  // namespace
}  // namespace velk
