// Telemetry: definitions from the MAIL rows and own lines, reports with odd values, and the page lines.
#include "protocol/telemetry.h"

#include <gtest/gtest.h>

#include "core/lists.h"
#include "screens/telemetry_page.h"
#include "tests/protocol/weather_fixture.h"

namespace velk {
namespace {

using test::WeatherTest;

// Checks telemetry from stored rows to the finished page. Helpers build rows in the layouts the
// lists use; reports are read from the one kind, while names, units, equations and title are
// gathered from the other and from the station's own outgoing lines. Definitions and report meet
// when a line is formatted, and the page tests at the end run the whole path on a fake screen. The
// fixed stamp 151215 is why the lines show the time 1215.
std::string AllRow(const std::string& call, const std::string& payload) {
  return Fit(Fit(call, 10) + "151215 " + payload, kLatestWidth);
}

// A MAIL row as the message handling stores it: sender, ">", the end of the addressee.
std::string MailRow(const std::string& sender, const std::string& addressee, const std::string& text) {
  // The key is always cut to fit 11 characters, so a longer sender leaves less of the addressee:
  // QX3TLM to itself gives "QX3TLM>3TLM", QX3AB to QX3TLM gives "QX3AB>X3TLM".
  const std::string key = sender + ">" + Right(addressee, 10 - static_cast<int>(sender.size()));
  return Fit(Fit(key, 11) + ":" + text, 80);
}

TelemetryReport Report(const std::string& payload) {
  TelemetryReport r;
  EXPECT_TRUE(ReadTelemetryReport(AllRow("QX3TLM", payload), r)) << payload;
  return r;
}

TEST(Telemetry, DefaultsShowTheReadingsUnchanged) {
  const TelemetryDefinitions d = DefaultTelemetry();
  EXPECT_EQ(d.title, "DEFAULT TITLE");
  const std::vector<std::string> h = TelemetryHeader(d);
  EXPECT_EQ(h[0], "SER TIME Analog1  Analog2  Anlog3 Anlog4 Reltv4 Digtl1 Digtl2 Digtl3 Dig4 Dig5");
  EXPECT_EQ(h[1], "         units1   units2   units3 units4 unts5  BIT    BIT    BIT    BIT  BIT");
  // Four values fill five columns: the fifth channel repeats the fourth value, so 040 shows as 40
  // twice.
  EXPECT_EQ(TelemetryLine(d, Report("T#005,010,020,030,040,10100")),
            "005 1215  10       20       30     40     40    on     ...    on     ...  ...");
}

TEST(Telemetry, DefinitionsSplitRepeatAndScale) {
  TelemetryDefinitions d = DefaultTelemetry();
  // The message number after "{" is not part of the last name, and that last name fills the
  // channels the list does not reach.
  ApplyDefinition(d, "PARM", "Volts,Amps,Temp{3");
  EXPECT_EQ(d.names[2], "Temp");
  EXPECT_EQ(d.names[9], "Temp");
  // Each channel takes three numbers a, b, c for a*x*x + b*x + c. Channel 1 gives 0.5 * 100 = 50
  // and channel 2 gives 0.01 * 200 * 200 = 400.
  ApplyDefinition(d, "EQNS", "0,0.5,0,0.01,0,0");   // channel 1 halved, channel 2 squared / 100
  ApplyDefinition(d, "BITS", "10101,Garden station{7");
  EXPECT_EQ(d.title, "Garden station");
  const TelemetryReport r = Report("T#006,100,200,030,040,00000");
  double v = 0;
  ASSERT_TRUE(ChannelValue(d, r, 0, v));
  EXPECT_DOUBLE_EQ(v, 50);
  ASSERT_TRUE(ChannelValue(d, r, 1, v));
  EXPECT_DOUBLE_EQ(v, 400);
  ASSERT_TRUE(ChannelValue(d, r, 2, v));   // missing numbers keep the default equation
  EXPECT_DOUBLE_EQ(v, 30);
  // The bad number sits in the second group of three, so channel 2 loses its value while channel 1
  // still has one.
  ApplyDefinition(d, "EQNS", "0,1,0,0,x1,0");
  EXPECT_FALSE(ChannelValue(d, r, 1, v));  // letters: no value rather than a wrong one
  EXPECT_TRUE(ChannelValue(d, r, 0, v));
}

TEST(Telemetry, OddReportsShowWhatTheyCarry) {
  TelemetryReport r = Report("T#007,1,2");
  EXPECT_TRUE(r.reading_valid[0] && r.reading_valid[1]);
  EXPECT_FALSE(r.reading_valid[2] || r.reading_valid[4]);
  // A bit of -1 means not known, which differs from 0, an off bit. Without a bits field the line
  // simply ends after the last reading.
  EXPECT_EQ(r.bits[0], -1);
  EXPECT_EQ(TelemetryLine(DefaultTelemetry(), r), "007 1215  1        2");
  r = Report("T#008,1,2,3,4,5,6,7,8,11000000");   // more values: the bits are the last field
  EXPECT_EQ(r.bits[0], 1);
  EXPECT_EQ(r.bits[2], 0);
  // Index 4 is the fifth channel, which takes the fourth value and not the 5 that follows it.
  EXPECT_DOUBLE_EQ(r.reading[4], 4);
  r = Report("T#009,abc,-2.5,,40,1x1");
  EXPECT_FALSE(r.reading_valid[0]);
  EXPECT_DOUBLE_EQ(r.reading[1], -2.5);
  EXPECT_FALSE(r.reading_valid[2]);
  // Only the unreadable middle character of "1x1" is unknown; a bad bit is not taken as off.
  EXPECT_EQ(r.bits[1], -1);
  TelemetryReport not_one;
  // The serial must have three digits as in the reports above, so "T#5" is refused.
  EXPECT_FALSE(ReadTelemetryReport(AllRow("QX3TLM", "T#5,10,20"), not_one));
  // A number too wide for its field becomes asterisks instead of being cut to a wrong value;
  // decimals are rounded away first if that makes it fit.
  EXPECT_EQ(FitNumber(123456789, 7), " ******");
  EXPECT_EQ(FitNumber(12345.678, 7), "  12346");
  EXPECT_EQ(FitNumber(-0.5, 7), " -.5");
}

TEST(Telemetry, DefinitionsBelongToTheirStationAndOwnLinesWin) {
  Lists l;
  AllocateLists(l);
  l.mail[1] = MailRow("QX3TLM", "QX3TLM", "PARM.Batt,Sun");
  l.mail[2] = MailRow("QX3OTH", "QX3OTH", "PARM.Other");
  // Sender and addressee differ here: the units must reach QX3TLM, the addressee, although QX3AB
  // sent them.
  l.mail[3] = MailRow("QX3AB", "QX3TLM", "UNIT.V,W");
  l.outgoing_count = 1;
  // This competes with "Batt" from the MAIL row for the same name, and the station's own line must
  // win.
  l.outgoing[1].text = "QX3TLM   :PARM.Mine{4";
  const TelemetryDefinitions d = GatherDefinitions(l, "QX3TLM");
  EXPECT_EQ(d.names[0], "Mine");
  EXPECT_EQ(d.units[0], "V");
  EXPECT_EQ(GatherDefinitions(l, "QX3OTH").names[0], "Other");
  EXPECT_EQ(GatherDefinitions(l, "QX3NONE").names[0], "Analog1");
}

TEST_F(WeatherTest, TelemetryPageShowsOneStationAndPagesAfterSixteenLines) {
  Lists& l = st.lists;
  for (int i = 1; i <= 18; ++i) {
    char p[40];
    // Serial and first reading are both i, so a line shows which report it came from, and the
    // equation 0,2,0 turns 17 into 34.
    std::snprintf(p, sizeof p, "T#%03d,%03d,020,030,040,11111", i, i);
    EditRow(l.all, ++l.all_count) = AllRow("QX3TLM", p);
  }
  EditRow(l.all, ++l.all_count) = AllRow("QX3OTH", "T#001,999,999,999,999,00000");
  l.mail[1] = MailRow("QX3TLM", "QX3TLM", "EQNS.0,2,0");
  l.mail[2] = MailRow("QX3TLM", "QX3TLM", "BITS.11111,Battery shed");
  fake.keys.push_back("\r");
  st.screen = Screen::Map;
  // With no station hooked and another screen showing, the page has to choose for itself and takes
  // the newest report's station.
  l.hooked = -1;
  ShowTelemetryPage(st);              // the newest report's station first
  EXPECT_EQ(st.telemetry_page.station, Fit("QX3OTH", 10));
  fake.keys.push_back("\r");
  ShowTelemetryPage(st);              // again on the page: the next station
  EXPECT_EQ(st.screen, Screen::Telemetry);
  EXPECT_EQ(st.telemetry_page.station, Fit("QX3TLM", 10));
  EXPECT_EQ(Row(2), "   VELK TELEMETRY FOR Battery shed" + Spaces(26) + "QX3TLM  (alt-T next)");
  EXPECT_EQ(Left(Row(7), 20), "017 1215  34       2");   // lines 17 and 18 after the MORE prompt
  EXPECT_EQ(Left(Row(8), 12), "018 1215  36");
  // The second part of the page must not leave lines of the first sixteen standing below it.
  EXPECT_EQ(Row(9), "");
}

TEST_F(WeatherTest, AltTStepsOnFromTheHookedTelemetryStation) {
  Lists& l = st.lists;
  for (const char* call : {"QX3AAA", "QX3BBB", "QX3CCC"}) EditRow(l.all, ++l.all_count) = AllRow(call, "T#001,1,2,3,4,5,00000");
  l.plist_count = 1;
  EditRow(l.plist, 1) = Fit("QX3BBB", 80);
  l.hooked = 1;
  // Coming from another screen, the first call starts at the hooked station. The later calls find
  // the page already showing and step to older reports, then wrap to the newest: BBB, AAA, CCC,
  // BBB. The hook stays set, so it must not hold the page on BBB.
  st.screen = Screen::Map;
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    ShowTelemetryPage(st);
    shown.push_back(RTrim(st.telemetry_page.station));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"QX3BBB", "QX3AAA", "QX3CCC", "QX3BBB"}));
}

}  // namespace
}  // namespace velk
