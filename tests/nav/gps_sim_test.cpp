// Tests of the demo's simulated GPS: sound sentences the intake takes, a mobile that moves along its loop.
#include <gtest/gtest.h>

#include <cmath>

#include "nav/gps_sim.h"
#include "tests/nav/nav_fixture.h"

namespace velk::testing {
namespace {

TEST(GpsSim, SentencesMakeFixesThatMoveAroundTheLoop) {
  NavFixture f;
  std::string last_position;
  for (double t : {0.0, 60.0, 3000.0, 86399.0}) {
    const std::string text = GpsSimSentences(t, "150126");
    size_t start = 0;
    int sentences = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++sentences)
      EXPECT_TRUE(NmeaSentenceSound(text.substr(start, end - start), 0)) << text;
    EXPECT_EQ(sentences, 3);
    const std::string rmc = text.substr(text.find("$GPRMC"), text.find("\r\n", text.find("$GPRMC")) - text.find("$GPRMC"));
    f.st.nav.position_taken = false;
    ASSERT_TRUE(f.FromGps(rmc)) << rmc;
    const std::string position = Mid(f.st.commit_record, 26, 18);
    EXPECT_EQ(Mid(position, 1, 3), "385");
    EXPECT_EQ(Mid(position, 10, 4), "0762");
    EXPECT_NE(position, last_position);
    EXPECT_EQ(Mid(f.st.commit_record, 49, 3), "024");  // speed in knots
    last_position = position;
  }
  // About 24 knots: a minute moves the mobile some 0.4 nautical miles.
  const SimFix a = GpsSimFix(600), b = GpsSimFix(660);
  const double nm = std::hypot((b.lat - a.lat) * 60, (b.lon - a.lon) * 60 * std::cos(a.lat * M_PI / 180));
  EXPECT_NEAR(nm, 0.4, 0.05);
}

TEST(GpsSim, TheDeviceGivesEachSecondOnceAsTheClockPasses) {
  NavPlatform platform;
  GpsSimDevice gps(&platform, 5 * 3600);
  std::string out;
  EXPECT_GT(gps.Waiting(), 0);
  ASSERT_EQ(gps.Read(out, 10000), 0);
  EXPECT_NE(out.find("$GPGGA,170000.00,"), std::string::npos);  // 12:00 local at zone -5
  EXPECT_EQ(gps.Waiting(), 0);
  platform.now += 2;
  gps.Read(out, 10000);
  EXPECT_NE(out.find("$GPGGA,170001.00,"), std::string::npos);
  EXPECT_NE(out.find("$GPGGA,170002.00,"), std::string::npos);
}

}  // namespace
}  // namespace velk::testing
