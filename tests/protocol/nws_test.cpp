// NWS data: the observation groups, the parse into the sites' rows and the sites taken from the table.
#include "protocol/nws.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/protocol/weather_fixture.h"

namespace velk {
namespace {

using test::WeatherTest;

TEST(Nws, WeatherTextOfAnObservationLine) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"BWI MD 1254 CLR/72/55/2712/996", "270/012/T072/D055/B996/NWS data"},
      {"BWI MD 1254 CLR/5/-3/3605/132", "360/005/T005/D0-3/B132/NWS data"},   // north wind
      {"BWI MD 1254 CLR/-12/-20/0000/101", "000/000/T-12/D-20/B101/NWS data"},
      {"BWI MD 1254 CLR/135/55/2712/996", "NWS Wx garbled...                   "},
      {"BWI MD 1254 CLR/72/55/3712/996", "NWS Wx garbled...                   "},
      {"BWI MD 1254 CLR/72/55/27", "270/0  /T072/D055/B   /NWS data"},         // truncated wind
      {"BWI MD 1254 CLR/72", "---/---/T---/D---/B---/NWS data"},               // no closing "/"
  };
  for (const auto& c : cases) EXPECT_EQ(NwsWeatherText(c.line), c.text) << c.line;
}

class NwsTest : public WeatherTest {
 protected:
  void SetUp() override {
    WeatherTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("velk-nws-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "SYSTEM");
    st.home = dir;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::filesystem::path dir;
};

TEST_F(NwsTest, SitesInTheBoxAreAddedOnceAndTheFileFillsThem) {
  // Centre 38.98 N 76.5 W, range 64: latitude 37.91-40.05 (3754.6-4003.2 as DDMM).
  Write("SYSTEM/NWSposns.dat",
        "BWI    3911  7640  BALTIMORE\r\n"
        "DCA    3851  7702  WASHINGTON\r\n"
        "ESN    4002  7604  EASTON NORTH\r\n"     // 40 02' is inside; 40.02 as decimals is not
        "ACY    3927  7434  ATLANTIC CITY\r\n"    // east of the box
        "JUNK   39xx  7640  NOT A POSITION\r\n");
  EXPECT_EQ(LoadNwsSites(st), 3);
  EXPECT_EQ(LoadNwsSites(st), 3);                  // loading again rewrites the same rows
  ASSERT_EQ(st.lists.plist_count, 3);
  EXPECT_EQ(RTrim(st.lists.plist[1]), "BWI       151200 *151200/3911.  N/ 7640.  W_NWS in BALTIMORE");
  EXPECT_EQ(Left(st.lists.plist[3], 3), "ESN");
  EXPECT_EQ(RTrim(st.lists.latest[2]), "DCA       151200 *151200/WASHINGTON");

  Write("NWSDATA.TXT",
        "BWI MD 1254 CLR/72/55/2712/996\r\n"
        "XYZ VA 1254 CLR/50/40/1005/100\r\n"
        "DCA DC 1300 RAIN/68\r\n");
  Type("");
  ASSERT_TRUE(LoadWxFile(st));
  EXPECT_EQ(Mid(st.lists.plist[1], 21, 4), "1254");
  EXPECT_EQ(RTrim(Mid(st.lists.plist[1], 45)), "270/012/T072/D055/B996/NWS data");
  // DCA's line has no closing "/": none of BWI's figures are carried over.
  EXPECT_EQ(RTrim(Mid(st.lists.plist[2], 45)), "---/---/T---/D---/B---/NWS data");
  EXPECT_EQ(RTrim(Mid(st.lists.latest[1], 21)), "1254/MD CLR/72/55/2712/996");
  EXPECT_EQ(Mid(st.lists.latest[2], 21, 4), "1300");
}

TEST_F(NwsTest, MissingFilesAreReportedAndChangeNothing) {
  EXPECT_EQ(LoadNwsSites(st), -1);
  EXPECT_EQ(st.last_error, kErrNotFound);
  EXPECT_FALSE(ParseNwsFile(st, "NOSUCH.TXT"));
  EXPECT_FALSE(ParseNwsFile(st, "..\\..\\etc\\passwd"));   // outside the station directory
  EXPECT_EQ(st.lists.plist_count, 0);
}

}  // namespace
}  // namespace velk
