// Tests of the DF unit reader: TALVO letters and Doppler numbers, averaging, quality, hits,
// the own course, noise and cut-off lines.
#include "nav/df_unit.h"

#include <gtest/gtest.h>

#include "tests/map/map_fixture.h"

namespace velk {
namespace {

using maptest::MapStation;
using maptest::Record;

// The mode selects the input format: letters for kTalvo, three-digit numbers ended by a separator
// for kDoppler.
constexpr double kTalvo = -1, kDoppler = 99;

struct UnitCase {
  const char* name;
  double mode;
  std::string input;
  const char* result;
};

class DfUnitReads : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DfUnitReads, Average) {
  const UnitCase& c = GetParam();
  MapStation s;
  Station& st = *s.st;
  st.settings.df_mode = c.mode;
  st.settings.device_refresh_s = 10;
  s.platform.ports[kSecondPort].incoming = c.input;
  const std::string own = Record("N3ABC", "3858.20N", "07628.80W", '-', "PHG5130/Home");
  const DfReading r = ReadDfUnit(st, own, 5);
  // The text none stands for no usable bearing. The changed flag must agree with it, and the
  // record must then come back untouched, so that a silent or noisy unit cannot damage the own
  // position.
  EXPECT_EQ(r.result, c.result) << c.name;
  EXPECT_EQ(r.changed, std::string(c.result) != "none") << c.name;
  if (!r.changed) {
    EXPECT_EQ(r.record, own) << c.name;
  }
  EXPECT_TRUE(s.platform.ports[kSecondPort].incoming.empty()) << c.name;
}

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Units, DfUnitReads,
    ::testing::Values(
        UnitCase{"talvo east", kTalvo, Times(20, "D"), "090/208"},
        UnitCase{"talvo north is 360", kTalvo, Times(30, "@"), "360/308"},
        UnitCase{"talvo lower case runs the other way", kTalvo, Times(20, "h") + Times(20, "d"), "225/404"},
        UnitCase{"talvo noise is skipped", kTalvo, "\r\n12?!" + Times(20, "H") + "xyz~", "180/208"},
        UnitCase{"talvo too few", kTalvo, Times(9, "D"), "none"},
        UnitCase{"talvo readings that cancel", kTalvo, Times(20, "D") + Times(20, "L"), "none"},
        UnitCase{"talvo rubbish only", kTalvo, Times(40, "~xyz"), "none"},
        UnitCase{"doppler", kDoppler, Times(4, "089\r\n091\r\n"), "090/307"},
        UnitCase{"doppler commas", kDoppler, "270,270,270,270,270,", "270/208"},
        UnitCase{"doppler skips 361 and rubbish", kDoppler,
                 "045\r\n400\r\n4x5\r\nabc\r\n045\r\n-45\r\n045\r\n361\r\n", "045/108"},
        UnitCase{"doppler spread lowers the quality", kDoppler, "000\r\n090\r\n000\r\n090\r\n", "045/104"},
        UnitCase{"doppler noise only", kDoppler, Times(30, "\x01\xff#*"), "none"}));

TEST(DfUnit, RecordCarriesTheBearingAndTheTag) {
  MapStation s;
  Station& st = *s.st;
  st.settings.df_mode = kTalvo;
  st.settings.device_refresh_s = 10;
  s.platform.ports[kSecondPort].incoming = Times(20, "D");
  const DfReading r =
      ReadDfUnit(st, Record("N3ABC", "3858.20N", "07628.80W", '-', "PHG5130/Home QTH"), 5);
  EXPECT_EQ(Mid(r.record, 44, 1), "\\");
  EXPECT_EQ(Mid(r.record, 45, 7), "PHG5130");
  // The tag goes in behind the PHG figures and replaces the rest of the comment, here /Home QTH.
  // The record is still 80 characters long.
  EXPECT_EQ(Mid(r.record, 52, 17), "/090/208/TALVO DF");
  EXPECT_EQ(r.record.size(), 80u);
  EXPECT_NE(s.Row(1).find("DF Bearing/Hits-Quality = 090/208"), std::string::npos);
  EXPECT_FALSE(r.send_soon);
  s.platform.ports[kSecondPort].incoming = Times(20, "D");
  st.settings.device_transmit_s = 600;
  // The time 601 is past the transmit interval of 600 seconds, so the reading is now due to be
  // sent.
  EXPECT_TRUE(ReadDfUnit(st, r.record, 601).send_soon);
}

TEST(DfUnit, GpsCourseTurnsTheBearing) {
  MapStation s;
  Station& st = *s.st;
  st.settings.df_mode = kTalvo;
  st.settings.device_refresh_s = 10;
  st.settings.shared_port = -1;
  s.platform.ports[kSecondPort].incoming = Times(20, "D");
  // The unit's bearing is relative to the vehicle, so the course 300 from the record is added: 90
  // + 300 = 390, less 360 is 030.
  EXPECT_EQ(ReadDfUnit(st, Record("N3ABC", "3858.20N", "07628.80W", '>', "300/040/"), 5).result,
            "030/208");
}

TEST(DfUnit, DopplerNumberCutBetweenReadsIsJoined) {
  MapStation s;
  Station& st = *s.st;
  st.settings.df_mode = kDoppler;
  st.settings.device_refresh_s = 4;
  const std::string own = Record("N3ABC", "3858.20N", "07628.80W", '-');
  // The 12 at the end has no separator yet, so it is held back and joined with the 0 of the next
  // read to make 120. Taken at once, it would count as a bearing of 12 degrees.
  s.platform.ports[kSecondPort].incoming = "120\r\n12";
  EXPECT_EQ(ReadDfUnit(st, own, 5).result, "120/108");
  s.platform.ports[kSecondPort].incoming = "0\r\n";
  EXPECT_EQ(ReadDfUnit(st, own, 5).result, "120/108");
  // A run of rubbish without separators is dropped to the next separator.
  s.platform.ports[kSecondPort].incoming = "1234567890123";
  EXPECT_EQ(ReadDfUnit(st, own, 5).result, "none");
  // The 45 is still the tail of the dropped run, so it goes too, and 200 is the first number that
  // counts.
  s.platform.ports[kSecondPort].incoming = "45\r\n200\r\n";
  EXPECT_EQ(ReadDfUnit(st, own, 5).result, "200/108");
}

TEST(DfUnit, BacklogIsThinnedBeforeItIsRead) {
  MapStation s;
  Station& st = *s.st;
  st.settings.df_mode = kTalvo;
  st.settings.device_refresh_s = 100;
  s.platform.ports[kSecondPort].incoming = Times(600, "D");  // thinned 80 at a time to 200
  // Five cuts of 80 bring 600 letters down to 200, and 200 over the 100 seconds of refresh gives 2
  // hits.
  EXPECT_EQ(ReadDfUnit(st, Record("N3ABC", "3858.20N", "07628.80W", '-'), 5).result, "090/208");
}

TEST(DfUnit, WaitsASecondWhenLittleIsWaiting) {
  MapStation s;
  Station& st = *s.st;
  st.settings.df_mode = kTalvo;
  st.settings.device_refresh_s = 1;
  s.platform.ports[kSecondPort].incoming = "DDD";
  const double before = s.platform.now;
  // Three letters over a refresh of one second give 3 hits. The wait is measured on the test
  // platform's clock.
  EXPECT_EQ(ReadDfUnit(st, Record("N3ABC", "3858.20N", "07628.80W", '-'), 5).result, "090/308");
  EXPECT_NEAR(s.platform.now - before, 1, 0.05);
}

}  // namespace
}  // namespace velk
