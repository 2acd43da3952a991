// Tests of the bearing crossing fix: least squares of the lines, lines that do not cross,
// rubbish bearings, the mark on the map and the readout beside the cursor.
#include "map/bearing_fix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/lists.h"
#include "map/plot.h"
#include "protocol/position.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;
using maptest::Record;

constexpr double kRad = 57.29578;

// Initial great-circle bearing from one place to another (longitude positive west), degrees.
double TrueBearing(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 / kRad, p2 = lat2 / kRad, dl = (lon1 - lon2) / kRad;
  const double b = std::atan2(std::sin(dl) * std::cos(p2),
                              std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
  double d = b * kRad;
  if (d <= 0) d += 360;
  return d;
}

double MilesApart(double lat1, double lon1, double lat2, double lon2) {
  const double dy = (lat2 - lat1) * 69.05, dx = (lon2 - lon1) * 69.05 * std::cos(lat1 / kRad);
  return std::hypot(dx, dy);
}

// A DF station's record with a bearing of three digits.
std::string DfRecord(const std::string& call, double lat, double lon, int bearing,
                     const std::string& nrq = "908") {
  char b[8];
  std::snprintf(b, sizeof b, "%03d", bearing);
  return Record(call, LatitudeText(lat), LongitudeText(lon), '\\',
                "000/000/" + std::string(b) + "/" + nrq + "/DF-BRG/QAL");
}

const double kFoxLat = 38.95, kFoxLon = 76.45;
struct Site { const char* call; double lat, lon; };
const Site kSites[] = {{"QX3DFA", 39.05, 76.55}, {"QX3DFB", 38.90, 76.60}, {"QX3DFC", 38.92, 76.30}};

std::vector<BearingLine> LinesTo(double fox_lat, double fox_lon, const double noise[3]) {
  std::vector<BearingLine> lines;
  for (int i = 0; i < 3; ++i) {
    const Site& s = kSites[i];
    lines.push_back({i + 1, s.lat, s.lon, TrueBearing(s.lat, s.lon, fox_lat, fox_lon) + noise[i]});
  }
  return lines;
}

TEST(BearingFix, ThreeBearingsFixTheTransmitter) {
  const double exact[3] = {0, 0, 0};
  BearingFix fix = FixFromLines(LinesTo(kFoxLat, kFoxLon, exact));
  ASSERT_TRUE(fix.found);
  EXPECT_EQ(fix.lines, 3);
  EXPECT_LT(MilesApart(fix.lat, fix.lon, kFoxLat, kFoxLon), 0.1);
  EXPECT_LT(fix.spread_mi, 0.1);
  // Bearings a few degrees off: the fix stays near, the spread shows the triangle.
  const double noisy[3] = {2, -3, 2.5};
  fix = FixFromLines(LinesTo(kFoxLat, kFoxLon, noisy));
  ASSERT_TRUE(fix.found);
  EXPECT_LT(MilesApart(fix.lat, fix.lon, kFoxLat, kFoxLon), 1.0);
  EXPECT_GT(fix.spread_mi, 0.1);
  EXPECT_LT(fix.spread_mi, 1.5);
}

TEST(BearingFix, LinesThatDoNotCrossAheadGiveNoFix) {
  const std::vector<BearingLine> none[] = {
      {},
      {{1, 39.0, 76.5, 90}},
      {{1, 39.0, 76.5, 90}, {2, 38.9, 76.5, 90}},     // parallel
      {{1, 39.0, 76.5, 45}, {2, 38.9, 76.5, 135}},    // crossing behind both
      {{1, 39.0, 76.5, 180}, {2, 38.9, 76.5, 360}},   // facing each other on one meridian
      {{1, 39.0, 76.5, 45}, {2, 39.0, 56.5, 315}},    // crossing beyond the reach
      {{1, 39.0, 76.5, 90}, {2, 39.0, 66.5, 270.5}},  // all but parallel
  };
  for (const auto& lines : none) EXPECT_FALSE(FixFromLines(lines).found) << lines.size();
}

TEST(BearingFix, ALineThatPointsAwayIsLeftOut) {
  const double exact[3] = {0, 0, 0};
  std::vector<BearingLine> lines = LinesTo(kFoxLat, kFoxLon, exact);
  lines[2].bearing_deg = std::fmod(lines[2].bearing_deg + 180, 360);  // the wrong way
  const BearingFix fix = FixFromLines(lines);
  ASSERT_TRUE(fix.found);
  EXPECT_EQ(fix.lines, 2);
  EXPECT_LT(MilesApart(fix.lat, fix.lon, kFoxLat, kFoxLon), 0.1);
}

TEST(BearingFix, OnlyPlausibleBearingsOfDfStationsCount) {
  struct Case { std::string rec; bool counts; };
  const Case cases[] = {
      {DfRecord("DF1", 39, 76.5, 90), true},
      {DfRecord("DF1", 39, 76.5, 360), true},
      {DfRecord("DF1", 39, 76.5, 0), false},           // no bearing
      {DfRecord("DF1", 39, 76.5, 400), false},         // no such bearing
      {DfRecord("DF1", 39, 76.5, 90, "200"), false},   // a line that shows nothing
      {DfRecord("DF1", 39, 76.5, 90, "9x8"), false},
      {Record("DF1", "3900.00N", "07630.00W", '\\', "000/000/0a5/908"), false},
      {Record("DF1", "3900.00N", "07630.00W", '-', "000/000/090/908"), false},
      {Record("DF1", "0000.00N", "00000.00W", '\\', "000/000/090/908"), false},
      {Record("DF1", "3900.00N", "07630.00W", '\\', "Beam heading canceled after 3 hours"), false},
  };
  for (const Case& c : cases) {
    double b = 0;
    EXPECT_EQ(RecordBearing(c.rec, b), c.counts) << c.rec;
  }
}

// Three DF stations in the P-List with their bearings to the fox.
void AddHunters(Station& st) {
  for (int i = 0; i < 3; ++i) {
    const Site& s = kSites[i];
    EditRow(st.lists.plist, i + 1) = DfRecord(s.call, s.lat, s.lon,
                                     static_cast<int>(std::lround(TrueBearing(s.lat, s.lon, kFoxLat, kFoxLon))));
  }
  st.lists.plist_count = 3;
}

TEST(BearingFix, StationPassMarksTheCrossing) {
  MapStation s(38.97, 76.48, 32);
  Station& st = *s.st;
  st.map.features.calls = false;
  AddHunters(st);
  const BearingFix fix = CurrentFix(st);
  ASSERT_TRUE(fix.found);
  EXPECT_LT(MilesApart(fix.lat, fix.lon, kFoxLat, kFoxLon), 0.5);
  StationPass(st);
  const int x = static_cast<int>(std::lround(ProjectLon(st, fix.lon)));
  const int y = static_cast<int>(std::lround(ProjectLat(st, fix.lat)));
  int ring = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) ring += Point(s.fb(), x + dx, y + dy) == 13;
  EXPECT_GT(ring, 12);
  // With the headings off there are no lines and no mark.
  MapStation t(38.97, 76.48, 32);
  t.st->map.features.headings = false;
  AddHunters(*t.st);
  StationPass(*t.st);
  EXPECT_EQ(t.Count(13), 0);
}

TEST(BearingFix, PreviousBearingTurnsBlueAsItsSymbol) {
  MapStation s(38.97, 76.48, 16);
  s.st->map.features.calls = false;
  DrwUnit(*s.st, 0, DfRecord("DF1", 38.97, 76.48, 90), 0, "", 0, 2);
  EXPECT_EQ(s.Count(14), 0);
  EXPECT_GT(s.Count(1), 250);
}

TEST(BearingFix, ReadoutShowsTheFixWhileTheCursorIsNearIt) {
  MapStation s(38.97, 76.48, 32);
  Station& st = *s.st;
  AddHunters(st);
  const BearingFix fix = CurrentFix(st);
  st.map.cursor_lat = fix.lat;
  st.map.cursor_lon = fix.lon;
  PlotCur(st);
  const std::string lat = LatitudeText(fix.lat), lon = LongitudeText(fix.lon);
  EXPECT_EQ(s.Row(5), " Fix  " + Left(lat, 2) + " " + Right(lat, 6));
  EXPECT_EQ(s.Row(6), " Fix " + Left(lon, 3) + " " + Right(lon, 6));
  EXPECT_EQ(Left(s.Row(7), 9), " 3 brgs \xF1");
  MoveCursor(st, 40, 0);
  EXPECT_EQ(s.Row(5), "");
  EXPECT_EQ(s.Row(7), "");
}

}  // namespace
}  // namespace velk
