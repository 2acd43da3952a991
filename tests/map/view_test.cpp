// Tests of the map view: projection, scale bar, range limits, bearings, fitting, re-centring,
// the cursor, the hooked band and the mouse.
#include "map/view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/lists.h"
#include "map/plot.h"
#include "platform/keys.h"
#include "protocol/position.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;
using maptest::Record;

// Switches a station to a picture 200 rows high: the half height is 100 and the vertical scale is
// 200 / 350. SetScaleFactors comes last so that the factors are worked out from the new display
// values.
void UseCga(Station& st) {
  st.display.map_half_height = 100;
  st.display.vertical_scale = 0.5714286;
  st.display.char_height = 8;
  SetScaleFactors(st);
}

TEST(View, ProjectionAtTheCentreAndOneDegreeNorth) {
  for (bool cga : {false, true}) {
    MapStation s(38.97, 76.48, 100);
    if (cga) UseCga(*s.st);
    const Station& st = *s.st;
    EXPECT_NEAR(ProjectLon(st, 76.48), 320, 1e-9);
    EXPECT_NEAR(ProjectLat(st, 38.97), Yc(st), 1e-9);
    // North is up, so y falls as latitude grows. At range 100 a degree of latitude is 100 * K(st)
    // pixels, which makes the same check hold for both picture heights.
    EXPECT_NEAR(ProjectLat(st, 39.97), Yc(st) - 100 * K(st), 1e-6) << cga;
    // 200 pixels across are very nearly `range` miles: one degree of longitude west.
    EXPECT_NEAR(ProjectLon(st, 77.48) - 320, -100 * 1.371429 * std::cos(38.97 / 57.296), 1e-4);
  }
}

// The expected figures fit y' = 175 + 61250 / (700 - y), with x drawn towards 320 by 350 / (700 -
// y). At y = 350 the factor is 1 and nothing moves; at y = 0 it is one half, so x = 0 becomes 160
// and 640 becomes 480. Limiting y to 360 gives the divisor 340 and keeps it well away from zero.
TEST(View, PerspectiveKeepsTheBottomAndSqueezesTheTop) {
  MapStation s;
  double x = 0, y = 350;
  ProjectPerspective(*s.st, x, y);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 350, 1e-9);
  x = 0, y = 0;
  ProjectPerspective(*s.st, x, y);
  EXPECT_NEAR(y, 262.5, 1e-9);
  EXPECT_NEAR(x, 160, 1e-9);
  x = 640, y = 0;
  ProjectPerspective(*s.st, x, y);
  EXPECT_NEAR(x, 480, 1e-9);
  x = 320, y = 1000;  // limited to 360 first
  ProjectPerspective(*s.st, x, y);
  EXPECT_NEAR(y, 61250.0 / 340 + 175, 1e-9);
}

// The bar spans x = 120 to 320, text columns 15 to 40 at 8 pixels each. The closing mark must stay
// at its end whatever the length of the number, so "16" is followed by two spaces of padding and
// ".125", written without a leading zero, by none.
TEST(View, ScaleBarTexts) {
  MapStation a(38.97, 76.48, 16);
  DrawScaleBar(*a.st);
  EXPECT_EQ(a.Row(25), Spaces(15) + "|<-- 16 Statute Mi -->  |");
  EXPECT_EQ(Point(a.fb(), 120, 348), 14);
  EXPECT_EQ(Point(a.fb(), 320, 349), 14);
  MapStation b(38.97, 76.48, 0.125);
  DrawScaleBar(*b.st);
  EXPECT_EQ(b.Row(25), Spaces(15) + "|<-- .125 Statute Mi -->|");
  MapStation c(38.97, 76.48, 8192);
  DrawScaleBar(*c.st);
  EXPECT_EQ(c.Row(25).substr(15, 10), "|<-- 8192 ");
}

// The lower limit depends on the map scale: 0.125 at scales 100 and 1000, but 0.03125 at 2400. The
// upper limit of 8192 is tested at scale 100, and a range between the limits is left as it is.
TEST(View, RangeClamps) {
  struct Case { double range, scale, expect; };
  for (const Case& c : {Case{0.0625, 1000, 0.125}, Case{0.0625, 2400, 0.0625},
                        Case{0.03125, 2400, 0.03125}, Case{0.015625, 2400, 0.03125},
                        Case{0.015625, 100, 0.125}, Case{16384, 100, 8192}, Case{8192, 100, 8192},
                        Case{16, 100, 16}}) {
    MapView v;
    v.range = c.range;
    v.map_scale = c.scale;
    ClampRange(v);
    EXPECT_EQ(v.range, c.expect) << c.range << " on scale " << c.scale;
  }
}

TEST(View, BearingFromTheCentreToTheCursor) {
  struct Case { double dlat, dlon; int bearing; };
  // Longitude is west positive, so a cursor with a smaller longitude than the centre lies east, at
  // 90. With no offset there is no direction to work out, and the bearing is 0.
  for (const Case& c : {Case{0, -0.1, 90}, Case{0, 0.1, 270}, Case{0.1, 0, 0}, Case{-0.1, 0, 180},
                        Case{0, 0, 0}}) {
    MapStation s(38.97, 76.48, 16);
    s.st->map.cursor_lat = 38.97 + c.dlat;
    s.st->map.cursor_lon = 76.48 + c.dlon;
    int bearing = -1, distance = -1;
    CentreToCursor(*s.st, bearing, distance);
    EXPECT_EQ(bearing, c.bearing) << c.dlat << "," << c.dlon;
  }
  MapStation s(38.97, 76.48, 16);
  // A tenth of a degree north is about 6.9 statute miles, shown as 7. The bearing is padded to
  // three digits.
  s.st->map.cursor_lat = 39.07;
  s.st->map.cursor_lon = 76.48;
  PlotCur(*s.st);
  RangeRings(*s.st);
  EXPECT_EQ(s.Row(4), " B/R 000 7 mi");
  EXPECT_EQ(Point(s.fb(), 320 + 196, 175), 7);  // ring of one range: 10000 / 51 pixels
}

TEST(View, FitToOneStationAndToNone) {
  MapStation s(30, 90, 512);
  Station& st = *s.st;
  // 38 degrees 58.20 minutes is 38.97 and 76 degrees 28.80 minutes is 76.48, so the fit must
  // centre exactly there. A single station has no extent, and the range comes out as 2.
  EditRow(st.lists.plist, 1) = Record("W3XYZ", "3858.20N", "07628.80W", '>');
  EditRow(st.lists.plist, 2) = Record("FAR", "5130.00N", "00010.00E", '>');  // outside the box
  st.lists.plist_count = 2;
  EXPECT_TRUE(ZoomToFit(st));
  EXPECT_EQ(st.map.range, 2);
  EXPECT_NEAR(st.map.centre_lat, 38.97, 1e-9);
  EXPECT_NEAR(st.map.centre_lon, 76.48, 1e-9);

  // The latitudes now run from 38.00 to 38.97: half the span is 0.485 and the middle is 38.485.
  // The range of 32 is the next power of two above 30.1.
  EditRow(st.lists.plist, 3) = Record("W3ABC", "3800.00N", "07700.00W", '>');
  st.lists.plist_count = 3;
  EXPECT_TRUE(ZoomToFit(st));
  EXPECT_EQ(st.map.range, 32);  // a = 0.485: b = 30.1
  EXPECT_NEAR(st.map.centre_lat, 38.485, 1e-9);

  // With no station inside the box the fit returns false and must leave the old range and centre
  // alone.
  MapStation none(30, 90, 512);
  EditRow(none.st->lists.plist, 1) = Record("FAR", "5130.00N", "00010.00E", '>');
  none.st->lists.plist_count = 1;
  EXPECT_FALSE(ZoomToFit(*none.st));
  EXPECT_EQ(none.st->map.range, 512);
  EXPECT_EQ(none.st->map.centre_lat, 30);
}

TEST(View, TrackedStationRecentresAhead) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  const double px_per_deg_lon = st.map.S * st.map.A;
  // S * A is the number of pixels to a degree of longitude, so dividing by it turns a screen
  // distance into degrees. It is added because west is positive.
  const double lon = 76.48 + 200 / px_per_deg_lon;  // 200 pixels west of the centre
  st.lists.current = 3;
  st.lists.tracked = 5;
  EXPECT_FALSE(KeepInView(st, false, 38.9, lon));  // not the tracked station
  EXPECT_EQ(st.map.centre_lon, 76.48);
  st.lists.tracked = 3;
  // The latitude is centred on the station but the longitude goes past it: a station that was 200
  // pixels west of the centre ends up about 146 pixels east of it, which leaves most of the window
  // ahead of it.
  EXPECT_TRUE(KeepInView(st, false, 38.9, lon));
  EXPECT_EQ(st.map.centre_lat, 38.9);
  const double x = ProjectLon(st, lon);
  // 625 is the pixels per degree of latitude at range 16. The cosine in A cancels out of the
  // shift, leaving 0.1707 * 1.371429 * 625 = 146.3.
  EXPECT_NEAR(x - 320, 0.8 * 16 / 75 * 1.371429 * 625, 0.01);  // about 146 pixels east
  EXPECT_NEAR(x - 320, 146, 1);
  // Inside the middle nothing moves; north beyond 93 pixels moves the latitude only.
  EXPECT_FALSE(KeepInView(st, true, 38.9, lon - 0.01));
  // Using the centre's own longitude leaves no sideways offset, so only the latitude rule can act.
  // The station starts 100 pixels above the centre and ends about 75 below it.
  const double centre_lon = st.map.centre_lon;
  EXPECT_TRUE(KeepInView(st, true, 38.9 + 100 / st.map.SK, centre_lon));
  EXPECT_NEAR(ProjectLat(st, 38.9 + 100 / st.map.SK), 175 + 0.8 * 0.7 * 16 / 75 * 625, 1e-6);
}

TEST(View, EmptySavedViewChangesNothing) {
  MapStation s(38.97, 76.48, 16);
  // The key is reported as handled even though slot 5 is empty, but nothing is recalled and no
  // pixel is drawn.
  EXPECT_TRUE(MapKey(*s.st, "5"));
  EXPECT_EQ(s.st->map.range, 16);
  EXPECT_EQ(s.st->map.centre_lat, 38.97);
  EXPECT_EQ(s.NonZero(), 0);
  // Slot 4 does not take a view, and its latitude stays 0; slot 5 stores latitude and range.
  SaveView(*s.st, 4);
  EXPECT_EQ(s.st->map.saved_lat[4], 0);
  SaveView(*s.st, 5);
  EXPECT_EQ(s.st->map.saved_lat[5], 38.97);
  EXPECT_EQ(s.st->map.saved_range[5], 16);
}

TEST(View, CursorIsExclusiveOrAndReadoutFollowsIt) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  // A background other than 0 shows that the cursor is combined with the picture: 2 ^ 14 is 12,
  // and a second exclusive or with 14 brings back 2.
  FilledBox(s.fb(), 0, 0, 639, 349, 2);
  const std::vector<uint8_t> before = s.fb().pixels;
  PlotCur(st);
  EXPECT_NE(s.fb().pixels, before);
  EXPECT_EQ(Point(s.fb(), 320, 172), 2 ^ 14);  // top of the radius-4 circle
  const std::string lat = LatitudeText(38.97), lon = LongitudeText(76.48);
  // The readout puts a space after the degrees, two digits for latitude and three for longitude,
  // while cursor_text keeps both texts unsplit.
  EXPECT_EQ(s.Row(1), " Rng  16 Miles");
  EXPECT_EQ(s.Row(2), " Lat  " + lat.substr(0, 2) + " " + lat.substr(2));
  EXPECT_EQ(s.Row(3), " Lon " + lon.substr(0, 3) + " " + lon.substr(3));
  EXPECT_EQ(st.map.cursor_text, lat + "/" + lon);
  MoveCursor(st, 5, 0);
  EXPECT_EQ(Point(s.fb(), 320, 172), 2);       // erased at the old place
  EXPECT_EQ(Point(s.fb(), 325, 172), 2 ^ 14);
  // Off the window: neither erased nor drawn, the readout still shows where it is.
  MoveCursor(st, 400, 0);
  EXPECT_GT(st.map.cursor_x, 635);
  // The readout changes with each move, so the top 50 pixel rows, at 640 bytes a row, are left
  // out. Anything else that changes would be a cursor drawn or erased outside the window.
  auto below_readout = [&] { return std::vector<uint8_t>(s.fb().pixels.begin() + 50 * 640, s.fb().pixels.end()); };
  const std::vector<uint8_t> away = below_readout();
  const std::string readout = s.Row(3);
  MoveCursor(st, 10, 0);
  EXPECT_EQ(below_readout(), away);
  EXPECT_NE(s.Row(3), readout);
  EXPECT_EQ(s.Row(3), " Lon " + LongitudeText(st.map.cursor_lon).substr(0, 3) + " " +
                          LongitudeText(st.map.cursor_lon).substr(3));
}

TEST(View, ReadoutWaitsWhileKeysComeQuickly) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  // The first key writes the readout at once. A second one 0.05 later only marks it pending, and a
  // tick at that same moment is too early; 0.2 later the tick writes it and clears the mark.
  MapKey(st, ExtendedKey(scan::kRight));
  EXPECT_FALSE(st.map.readout_pending);
  s.platform.now += 0.05;
  MapKey(st, ExtendedKey(scan::kRight));
  EXPECT_TRUE(st.map.readout_pending);
  ReadoutTick(st);
  EXPECT_TRUE(st.map.readout_pending);
  s.platform.now += 0.2;
  ReadoutTick(st);
  EXPECT_FALSE(st.map.readout_pending);
}

TEST(View, PickStationHooksAndUnhooks) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  EditRow(st.lists.plist, 1) = Record("W3XYZ", "3858.20N", "07628.80W", '>');
  st.lists.plist_count = 1;
  // The cursor is 0.001 degrees from the station, inside the reach of 16 x 0.0008 = 0.0128.
  st.map.cursor_lat = 38.971;
  EXPECT_TRUE(PickStation(st));
  EXPECT_EQ(st.lists.hooked, 1);
  // Picking the hooked station again releases it. The result is still true, because it tells that
  // a station was found, not that one is hooked.
  EXPECT_TRUE(PickStation(st));
  EXPECT_EQ(st.lists.hooked, -1);
  // Hooked once more so that the miss below has a hook to release.
  EXPECT_TRUE(PickStation(st));
  st.map.cursor_lat = 38.99;  // beyond 16 x 0.0008 degrees: the hook is released
  EXPECT_FALSE(PickStation(st));
  EXPECT_EQ(st.lists.hooked, -1);
  EXPECT_EQ(s.Row(22), "Nothing found...");
}

TEST(View, HookedBandWithoutLatestAndWithHeardCounts) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  EditRow(st.lists.plist, 1) = Record("W3XYZ", "3858.20N", "07628.80W", '>', "comment");
  st.lists.plist_count = 1;
  st.lists.hooked = 1;
  ShowHooked(st, 1);
  EXPECT_EQ(s.Row(22), " Hooked W3XYZ");
  EXPECT_EQ(s.Row(23).substr(0, 20), " Pos:@151200/3858.20");
  EXPECT_EQ(s.Row(24), "");
  EXPECT_EQ(s.Row(25).substr(0, 14), " HOOKED CMDS: ");

  // The record has fixed columns counted from 1, so it is made at full width first: the call
  // starts in column 1 and the text in column 18.
  std::string latest = Spaces(120);
  WriteAt(latest, 1, "W3XYZ");
  WriteAt(latest, 18, ">VELK:hello");
  EditRow(st.lists.latest, 1) = latest;
  st.lists.latest_count = 1;
  EditRow(st.lists.digis, 1) = "*W3XYZ>VELK,RELAY";
  // The first index is the time slot and the second the station's row. Slots are shown from the
  // newest, 23, backwards, so the line reads 3, 12, 5; slots with no count show a dot, up to ten
  // figures.
  st.lists.heard_slots = 23;
  st.lists.heard[21][1] = 5;
  st.lists.heard[22][1] = 12;
  st.lists.heard[23][1] = 3;
  st.lists.hooked = -1;
  // The same row is shown without being hooked, so the title changes to the cursor form and the
  // command line left by the first call has to be cleared.
  ShowHooked(st, 1);
  EXPECT_EQ(s.Row(22), " Cursr@*W3XYZ    >VELK,RELAY" + Spaces(13) + " Heard:  3 12  5  .  .  .  .  .  .  .");
  EXPECT_EQ(s.Row(24), " Bcn:>VELK:hello");
  EXPECT_EQ(s.Row(25), "");
}

TEST(View, SteppingThroughStationsLeavesOneRing) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  EditRow(st.lists.plist, 0) = Record("OWN", "3858.20N", "07628.80W", '-');
  EditRow(st.lists.plist, 1) = Record("A", "3900.00N", "07635.00W", '>');
  EditRow(st.lists.plist, 2) = Record("B", "3855.00N", "07620.00W", '>');
  st.lists.plist_count = 2;
  // Row 0 is the own station and takes part in the stepping, so three steps from no hook pass rows
  // 0, 1 and 2.
  for (int i = 0; i < 3; ++i) StepHooked(st, 1);
  EXPECT_EQ(st.lists.hooked, 2);
  // Only the band frames and the last ring are in colour 14: nothing near the first two.
  int ring_pixels_near_first = 0;
  // This is station A's place on the screen, cut to whole pixels. Its ring was drawn on the second
  // step and must be gone after the third.
  const int x0 = static_cast<int>(ProjectLon(st, 76 + 35.0 / 60)), y0 = static_cast<int>(ProjectLat(st, 39));
  for (int y = y0 - 20; y <= y0 + 20; ++y)
    for (int x = x0 - 22; x <= x0 + 22; ++x) ring_pixels_near_first += Point(s.fb(), x, y) == 14;
  EXPECT_EQ(ring_pixels_near_first, 0);
  StepHooked(st, 1);  // wraps to the own station
  EXPECT_EQ(st.lists.hooked, 0);
  StepHooked(st, -1);
  EXPECT_EQ(st.lists.hooked, 2);
}

TEST(View, SerialMouseReportsMoveAndClick) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  st.settings.serial_mouse = -1;
  PlotCur(st);
  // A stray byte, then 0xC8: no buttons, y high bits 128; dx = +10, dy = 125 + 128 - 256 = -3.
  // Both axes step by SK, so 10 pixels of x move A / K times as far on the screen.
  const double step_x = st.map.A / K(st);
  // The low seven bits of the second and third bytes carry the movement: 0x8A gives 10 and 0xFD
  // gives 125. The stray 0x10 must be skipped without shifting the packet.
  s.platform.ports[kSecondPort].incoming = std::string("\x10\xC8\x8A\xFD", 4);
  MouseStep(st);
  EXPECT_NEAR(st.map.cursor_x, 320 + 10 * step_x, 1e-6);
  EXPECT_NEAR(st.map.cursor_y, 172, 1e-6);
  EXPECT_TRUE(st.input.empty());
  // Left click: acts as Enter; the rest waiting is discarded.
  s.platform.ports[kSecondPort].incoming = std::string("\xE0\x80\x80\xC0\x8A\x80", 6);
  MouseStep(st);
  EXPECT_EQ(st.input, "\r");
  EXPECT_TRUE(s.platform.ports[kSecondPort].incoming.empty());
  EXPECT_NEAR(st.map.cursor_x, 320 + 10 * step_x, 1e-6);
  // Right click opens the zoom bar; a left click on it picks the factor by x.
  st.input.clear();
  s.platform.ports[kSecondPort].incoming = std::string("\xD0\x80\x80", 3);
  MouseStep(st);
  EXPECT_TRUE(st.mouse.zoom_bar);
  EXPECT_NE(TextGrid(s.fb()).find("ZOOM .1 .2 .5  1  2  4  8  16"), std::string::npos);
  // The factor 4 turns range 16 into 64. This click queues Home in place of Enter, and the 36
  // steps made along the bar are undone.
  s.platform.ports[kSecondPort].incoming = std::string("\xE0\xA4\x80", 3);  // 36 more: x = 320 + 46 x 1.067 -> 4
  MouseStep(st);
  EXPECT_FALSE(st.mouse.zoom_bar);
  EXPECT_EQ(st.map.range, 64);
  EXPECT_EQ(st.input, ExtendedKey(scan::kHome));
  EXPECT_NEAR(st.map.cursor_lon, 76.48 - 10 / st.map.SK, 1e-9);  // back where the bar opened
}

TEST(View, WindowPointerMovesTheCursor) {
  MapStation s(38.97, 76.48, 16);
  Station& st = *s.st;
  s.platform.mouse = true;
  s.platform.mouse_x = 10;
  s.platform.mouse_y = 10;
  PollWindowMouse(st);  // first sight of the pointer: nothing moves
  s.platform.mouse_x = 400;
  s.platform.mouse_y = 100;
  // The cursor goes to the pointer itself. Adding the pointer's movement of 390 and 90 to the
  // centre would have put it at 710 and 265.
  PollWindowMouse(st);
  EXPECT_NEAR(st.map.cursor_x, 400, 1e-6);
  EXPECT_NEAR(st.map.cursor_y, 100, 1e-6);
  s.platform.mouse_buttons = 1;
  PollWindowMouse(st);
  EXPECT_EQ(st.input, "\r");
}

TEST(View, AltitudeScaleFigures) {
  MapStation s(38.97, 76.48, 16);
  DrawAltitudeScale(*s.st);
  // Figures are right-aligned in the last seven columns, 74 to 80. Four text rows stand for range
  // x 1000 feet: at range 16, row 17 is 16,000 and row 5, sixteen rows above zero, is 64,000.
  EXPECT_EQ(s.Row(3).substr(73), "ALT(ft)");
  EXPECT_EQ(s.Row(21).substr(73), "      0");
  EXPECT_EQ(s.Row(17).substr(73), " 16,000");
  EXPECT_EQ(s.Row(5).substr(73), " 64,000");
  MapStation w(38.97, 76.48, 512);
  DrawAltitudeScale(*w.st);
  EXPECT_EQ(w.Row(17).substr(73), "512,000");
  // At range 512 row 13 would need 1,024,000, nine characters for seven columns, so the row stays
  // empty.
  EXPECT_EQ(w.Row(13).size(), 0u);  // 1,024,000 is not written
}

}  // namespace
}  // namespace velk
