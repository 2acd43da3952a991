// End-to-end runs of direction finding: the own PHG going out, coverage circles at two ranges,
// three DF stations and their crossing, a temporary bearing's expiry and a DF unit's bearing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "persist/config.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"
#include "tests/platform/png_shot.h"

namespace velk {
namespace {

using testing::ScriptRun;

// The station with a DF unit of the given type on the second port besides its TNC.
void WriteDfUnitConfig(const std::filesystem::path& home, double df_mode) {
  testing::WriteTncConfig(home);
  auto st = std::make_unique<Station>();
  st->home = home;
  ASSERT_TRUE(ReadConfig(*st));
  st->settings.df_mode = df_mode;
  st->settings.second_port = "COM2:";
  st->settings.second_baud = df_mode == 99 ? "300" : "2400";
  st->settings.device_refresh_s = 10;
  ASSERT_EQ(WriteConfig(*st), 0);
}

using test::ReadShot;
using test::Shot;

constexpr uint32_t kWhite = 0xFFFFFF, kMagenta = 0xFF55FF;

// The station's pixel in a view of 640x350 centred on (38.97, 76.48) at a range.
void Pixel(double lat, double lon, double range, double& x, double& y) {
  const double s = 10000 / range, a = 1.371429 * std::cos(38.97 / 57.296);
  x = (76.48 - lon) * s * a + 320;
  y = (38.97 - lat) * s + 175;
}

// The own station's P-List record in a lists dump.
std::string OwnRecord(const std::string& lists) {
  const size_t at = lists.find("\nP 0|");
  if (at == std::string::npos) return "";
  return lists.substr(at + 5, lists.find('\n', at + 5) - at - 5);
}

TEST(DfRun, OwnPhgGoesOutInTheNextPositionReport) {
  ScriptRun run;
  testing::WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 2\nkey I\nkey P\nline 50\nline 160\nline 6\nline 90\n"
                    "lists l.txt\nwait 120\ntncout out.txt\n"), 0) << run.Read("stderr.txt");
  EXPECT_EQ(Mid(OwnRecord(run.Read("l.txt")), 45, 13), "PHG7462/Home");
  EXPECT_NE(run.Read("out.txt").find("3858.00N/07629.00W-PHG7462/Home\r"), std::string::npos);
}

TEST(DfRun, CoverageCirclesFollowTheDigitsAtTwoRanges) {
  ScriptRun run;
  testing::WriteTncConfig(run.home());
  // The own PHG3130 (10 W, 20 ft, 3 dB, omni): 6.2 miles.
  ASSERT_EQ(run.Run("wait 2\nkey I\nkey P\nline 10\nline 20\nline 3\nline 0\n"
                    "key M\nkey P\nkey P\nwait 1\nscreen r16.png\nkey PgUp\nwait 1\nscreen r32.png\n"
                    "key Space\nwait 1\nscreen off.png\n"), 0) << run.Read("stderr.txt");
  const double radius_mi = std::sqrt(2 * 20 * std::sqrt(9 * std::pow(10, 0.3) / 20));
  for (double range : {16.0, 32.0}) {
    const Shot shot = ReadShot(run.file(range == 16 ? "r16.png" : "r32.png").string());
    ASSERT_EQ(shot.width, 640);
    double x = 0, y = 0;
    Pixel(38.9667, 76.4833, range, x, y);
    // Along the station's row the circle is the first white pixel left of the symbol (map
    // labels may lie farther out).
    const int row = static_cast<int>(std::lround(y));
    int left = -1;
    for (int px = static_cast<int>(std::lround(x)) - 8; px >= 0 && left < 0; --px) {
      if (shot.At(px, row) == kWhite) left = px;
    }
    EXPECT_NEAR(x - left, radius_mi * 10000 / range / 51, 2) << range;
  }
  // Space turns the plots off: no circle on the redrawn map.
  const Shot off = ReadShot(run.file("off.png").string());
  double x = 0, y = 0;
  Pixel(38.9667, 76.4833, 32, x, y);
  EXPECT_NE(off.At(static_cast<int>(std::lround(x - radius_mi * 10000 / 32 / 51)),
                   static_cast<int>(std::lround(y))), kWhite);
}

TEST(DfRun, ThreeBearingsMarkTheirCrossingNearTheTransmitter) {
  ScriptRun run;
  testing::WriteTncConfig(run.home());
  // The transmitter at 38.9620N 76.4650W; three stations give their bearings to it.
  ASSERT_EQ(run.Run("wait 2\n"
                    "tnc QX3DFA>VELK:!3901.50N/07630.90W\\\\000/000/148/908/North team\n"
                    "wait 1\n"
                    "tnc QX3DFB>VELK:!3855.80N/07632.70W\\\\000/000/063/908/West team\n"
                    "wait 1\n"
                    "tnc QX3DFC>VELK:!3856.10N/07624.60W\\\\000/000/302/908/East team\n"
                    "wait 2\nscreen fix.png\n"
                    // The cursor, 10 pixels west and 5 north of the crossing, moved onto it.
                    "key Right\nkey Right\nkey Down\nwait 1\ntext readout.txt\n"), 0)
      << run.Read("stderr.txt");
  const Shot shot = ReadShot(run.file("fix.png").string());
  ASSERT_EQ(shot.width, 640);
  double x = 0, y = 0;
  Pixel(38.962, 76.465, 16, x, y);
  int near = 0, far = 0;
  for (int py = 0; py < shot.height; ++py) {
    for (int px = 0; px < shot.width; ++px) {
      if (shot.At(px, py) != kMagenta) continue;
      (std::hypot(px - x, py - y) < 12 ? near : far)++;
    }
  }
  EXPECT_GT(near, 12);
  EXPECT_EQ(far, 0);
  // The readout gives the crossing within a tenth of a minute of the transmitter.
  const std::string readout = run.Read("readout.txt");
  const size_t lat = readout.find("\n Fix  38 "), lon = readout.find("\n Fix 076 ");
  ASSERT_NE(lat, std::string::npos) << readout;
  ASSERT_NE(lon, std::string::npos) << readout;
  EXPECT_NEAR(Val(readout.substr(lat + 10, 5)), 57.72, 0.1) << readout;
  EXPECT_NEAR(Val(readout.substr(lon + 10, 5)), 27.90, 0.1) << readout;
  EXPECT_NE(readout.find("\n 3 brgs"), std::string::npos) << readout;
}

TEST(DfRun, FadePointsGoOutAsOwnObjects) {
  ScriptRun run;
  testing::WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 2\nkey F5\nkey N\nkey Right\nkey F5\nkey Enter\nkey F5\nkey Y\n"
                    "wait 30\ntncout out.txt\nlists l.txt\n"), 0) << run.Read("stderr.txt");
  const std::string out = run.Read("out.txt"), lists = run.Read("l.txt");
  for (const char* name : {"(3AB)A1", "(3AB)A2", "(3AB)B1"}) {
    EXPECT_NE(out.find(std::string(name) + "  *"), std::string::npos) << name;
    EXPECT_NE(lists.find(std::string("|") + name), std::string::npos) << name;
  }
  EXPECT_NE(out.find("/3858.2 N/07628.8 WoFade point\r"), std::string::npos) << out;
}

TEST(DfRun, TemporaryBearingGoesOutAndExpiresAfterThreeHours) {
  ScriptRun run;
  testing::WriteTncConfig(run.home());
  // Entered at 12:00; the hourly roll at 16:00 is the first more than 3 hours later.
  ASSERT_EQ(run.Run("wait 2\nkey I\nkey D\nline 090\nline 8\nline T\nline 146.52\n"
                    "wait 10\nlists entered.txt\ntncout sent.txt\n"
                    "wait 10740\nlists at15.txt\nwait 3600\nlists at16.txt\n"), 0)
      << run.Read("stderr.txt");
  const std::string entered = OwnRecord(run.Read("entered.txt"));
  EXPECT_EQ(RTrim(Mid(entered, 44)), "\\Home   /090/908/DF-BRG/QAL on 146.52");
  EXPECT_NE(run.Read("sent.txt").find("07629.00W\\Home   /090/908/DF-BRG/QAL on 146.52\r"),
            std::string::npos);
  EXPECT_EQ(Mid(OwnRecord(run.Read("at15.txt")), 26), Mid(entered, 26));
  EXPECT_EQ(RTrim(Mid(OwnRecord(run.Read("at16.txt")), 45)), "Beam heading canceled after 3 hours");
}

TEST(DfRun, DfUnitBearingBecomesTheOwnRecord) {
  ScriptRun run;
  WriteDfUnitConfig(run.home(), -1);
  ASSERT_EQ(run.Run("wait 2\nport2 DDDDDDDDDDDDDDDDDDDDDDDDD\nwait 3\nlists l.txt\ntext t.txt\n"), 0)
      << run.Read("stderr.txt");
  const std::string own = OwnRecord(run.Read("l.txt"));
  EXPECT_EQ(Mid(own, 44, 1), "\\");
  EXPECT_EQ(Mid(own, 52, 17), "/090/208/TALVO DF");
  EXPECT_NE(run.Read("t.txt").find("DF Bearing/Hits-Quality = 090/208"), std::string::npos);
}

}  // namespace
}  // namespace velk
