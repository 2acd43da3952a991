// Today's forms through the intake: the records they leave, third-party lines, the emergency, the demo traffic.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/text.h"
#include "intake_fixture.h"
#include "protocol/intake.h"
#include "protocol/position.h"

namespace velk {
namespace {

using testing::IntakeFixture;

struct FormCase {
  const char* line;
  const char* call;      // whose P-List row
  const char* record;    // the row afterwards, blanks on the right removed; nullptr: no row
};

class ReceivedTodaysForms : public ::testing::TestWithParam<FormCase> {};

// The numbers are worked by hand in compressed_test.cpp and dest_encoded_test.cpp. The
// fixture's clock reads 15 12:00 local, UTC-5: 15 17:00 UTC.
TEST_P(ReceivedTodaysForms, LeaveTheRecordOfTheStationsOwnForms) {
  IntakeFixture f;
  const FormCase& c = GetParam();
  EXPECT_EQ(f.Feed(c.line), c.record != nullptr) << c.line;
  EXPECT_EQ(f.PRecord(c.call), c.record ? c.record : "") << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Intake, ReceivedTodaysForms,
    ::testing::Values(
        FormCase{"QX3AB>VELK:=3858.79N/07628.80W>hi", "QX3AB",
                 "QX3AB     151200 !******/3858.79N/07628.80W>hi"},
        FormCase{"QX3AB>VELK,WIDE2-1:!3858.79N107628.80W#digi", "QX3AB",
                 "QX3AB     151200 !******/3858.79N107628.80W#digi"},
        // Any destination is taken: the station's own, the special one, or another.
        FormCase{"QX3AB>SPCL:=3858.79N/07628.80W>hi", "QX3AB",
                 "QX3AB     151200 !******/3858.79N/07628.80W>hi"},
        FormCase{"QX3AB>BEACON,WIDE2-1:=3858.79N/07628.80W>hi", "QX3AB",
                 "QX3AB     151200 !******/3858.79N/07628.80W>hi"},
        FormCase{"QX3AB>VELK:@123456h3858.79N/07628.80W>x", "QX3AB",
                 "QX3AB     151200 @151234z3858.79N/07628.80W>x"},
        FormCase{"QX3AB>VELK:!3858.  N/07628.  W-", "QX3AB",
                 "QX3AB     151200 !******/3858.50N/07628.50W-"},
        FormCase{"QX3AB>VELK:=/:hu(;/x2>7EGcomment", "QX3AB",
                 "QX3AB     151200 !******/3858.79N/07628.80W>088/015 comment"},
        FormCase{"QX3AB>VELK:@092345z/:hu(;/x2>M!Q", "QX3AB",
                 "QX3AB     151200 @092345z3858.79N/07628.80W>/A=002981"},
        // Compressed characters ":", "*" and "_" at payload character 10 (the last longitude
        // character) make no message, object or kill: ":" 25 gives 28.8024', "*" 9 28.8075',
        // "_" 62 28.7908', each rounded to the hundredth.
        FormCase{"QX3AB>VELK:!/:hu(;/x:>7EG", "QX3AB", "QX3AB     151200 !******/3858.79N/07628.80W>088/015"},
        FormCase{"QX3AB>VELK:!/:hu(;/x*>7EG", "QX3AB", "QX3AB     151200 !******/3858.79N/07628.81W>088/015"},
        FormCase{"QX3AB>VELK:!/:hu(;/x_>7EG", "QX3AB", "QX3AB     151200 !******/3858.79N/07628.79W>088/015"},
        FormCase{"QX3EN>SX5X7Y,WIDE1-1:`h8ln<O>/\"4T}hello", "QX3EN",
                 "QX3EN     151200 !******/3858.79N/07628.80W>251/023 /A=000200 En Route hello"},
        // Objects and items, listed under their names with the sender's tag, whatever their
        // table character; an item takes the UTC time it is heard.
        FormCase{"QX3NEW>VELK:;LEADER   *092345z3858.79N\\07628.80W>lead", "LEADER",
                 "LEADER    151200 *092345z3858.79N\\07628.80W>lead                           <NEW>"},
        FormCase{"QX3NEW>VELK:)AID #2!3858.79N707628.80Wa", "AID #2",
                 "AID #2    151200 *151700z3858.79N707628.80Wa                               <NEW>"},
        FormCase{"QX3NEW>VELK:;LEADER   *092345z/:hu(;/x2>7EG", "LEADER",
                 "LEADER    151200 *092345z3858.79N/07628.80W>088/015                        <NEW>"},
        // Not wanted: a destination outside the list that carries no latitude.
        FormCase{"QX3AB>ZZ:=3858.79N/07628.80W>hi", "QX3AB", nullptr},
        // Cut short or out of range: no record anywhere.
        FormCase{"QX3AB>VELK:=/:hu(;/x2>7", "QX3AB", nullptr},
        FormCase{"QX3EN>SX5X7,WIDE1-1:`h8ln<O>/", "QX3EN", nullptr},
        FormCase{"QX3EN>SX5X7Y:`h8\x1bn<O>/", "QX3EN", nullptr}));

TEST(TodaysForms, TheFirstReportsTextIsItsComment) {
  IntakeFixture f;
  f.Feed("QX3EN>SX5X7Y,WIDE1-1:`h8ln<O>/\"4T}hello");
  EXPECT_EQ(f.LatestText("QX3EN"), "251/023 /A=000200 En Route hello");
  // What does not decode keeps its text as received, as the station's own forms do.
  f.Feed("QX3ST>VELK:>151200zStatus with a time");
  EXPECT_EQ(f.LatestText("QX3ST"), ">151200zStatus with a time");
  f.Feed("QX3BD>VELK:=3858.79N|07628.80W>odd");
  EXPECT_EQ(f.LatestText("QX3BD"), "=3858.79N|07628.80W>odd");
  EXPECT_EQ(f.PRow("QX3BD"), -1);
}

TEST(TodaysForms, ThirdPartyLineIsDecodedUnderItsOwnSourceThroughTheSender) {
  IntakeFixture f;
  EXPECT_TRUE(f.Feed("QX3GW>VELK:}QX3FAR>VELK,TCPIP,QX3GW*:=3912.30N/07641.80W-far"));
  EXPECT_EQ(f.PRecord("QX3FAR"), "QX3FAR    151200 !******/3912.30N/07641.80W-far");
  EXPECT_EQ(f.PRow("QX3GW"), -1);
  EXPECT_EQ(f.LatestText("QX3FAR"), "far");
  // Heard; its first text is what it passed on, later ones leave its texts alone.
  EXPECT_EQ(f.LatestText("QX3GW"), "}QX3FAR>VELK,TCPIP,QX3GW*:=3912.30N/07641.80W-far");
  const Lists& l = f.st.lists;
  EXPECT_EQ(RTrim(l.digis[f.LRow("QX3FAR")]), " QX3FAR>VELK,TCPIP,QX3GW*:");  // not heard direct
  EXPECT_EQ(RTrim(l.digis[f.LRow("QX3GW")]), "*QX3GW>VELK:");
  EXPECT_EQ(l.heard[1][f.LRow("QX3GW")], 1);
  EXPECT_EQ(l.heard[1][f.LRow("QX3FAR")], 1);
  // A gateway that does not name itself is added as the digipeater it came through.
  f.Feed("QX3GW>VELK:}QX3OTH>VELK:>status from afar");
  EXPECT_EQ(RTrim(l.digis[f.LRow("QX3OTH")]), " QX3OTH>VELK,QX3GW*:");
  EXPECT_EQ(f.LatestText("QX3OTH"), ">status from afar");
  EXPECT_EQ(f.LatestText("QX3GW"), "}QX3FAR>VELK,TCPIP,QX3GW*:=3912.30N/07641.80W-far");
}

TEST(TodaysForms, ThirdPartyNestedIsOpenedToTheInnermostOrBrokenNotAtAll) {
  IntakeFixture f;
  // Nested: the innermost line is decoded, through the station that passed it on to us.
  EXPECT_TRUE(f.Feed("QX3GW>VELK:}QX3MID>VELK:}QX3FAR>VELK:=3912.30N/07641.80W-far"));
  EXPECT_EQ(f.PRecord("QX3FAR"), "QX3FAR    151200 !******/3912.30N/07641.80W-far");
  EXPECT_EQ(RTrim(f.st.lists.digis[f.LRow("QX3FAR")]), " QX3FAR>VELK,QX3GW*:");
  EXPECT_EQ(f.LRow("QX3MID"), -1);
  // Deeper than any gateway passes on: the sender is heard, nothing is placed.
  std::string deep = "QX3DP>VELK:!3912.30N/07641.80W-deep";
  for (int i = 0; i < 10; ++i) deep = "QX3G" + std::to_string(i) + ">VELK:}" + deep;
  EXPECT_FALSE(f.Feed(deep));
  EXPECT_EQ(f.LRow("QX3DP"), -1);
  EXPECT_EQ(f.PRow("QX3G9"), -1);
  EXPECT_NE(f.LRow("QX3G9"), -1);
  // An inner line that is not wanted, or no line at all: the sender is heard, nothing else.
  EXPECT_FALSE(f.Feed("QX3GX>VELK:}QX3FAZ>ZZ:=3912.30N/07641.80W-far"));
  EXPECT_EQ(f.LRow("QX3FAZ"), -1);
  EXPECT_NE(f.LRow("QX3GX"), -1);
  EXPECT_FALSE(f.Feed("QX3GY>VELK:}not a line"));
  EXPECT_EQ(f.LatestText("QX3GY"), "}not a line");
  // The own station passed back is the own packet heard.
  EXPECT_FALSE(f.Feed("QX3GW>VELK:}N3OWN>VELK:=3858.20N/07629.00W-own"));
  EXPECT_EQ(f.st.intake.last_own_digipeat_s, f.platform.now);
  EXPECT_EQ(f.PRow("N3OWN"), 0);
}

// Objects and items go on to the objects code in the station's own object form (the rewrite's
// cases are in current_forms_test.cpp); the sender is heard, never placed at the object.
TEST(TodaysForms, ObjectsAndItemsGoOnInTheStationsOwnObjectForm) {
  IntakeFixture f;
  f.Feed("QX3NEW>VELK:;FIELDDAY *151200z3857.80N/07631.50W;Field day site");
  EXPECT_EQ(f.st.intake.line, "QX3NEW>VELK:FIELDDAY *151200z3857.80N/07631.50W;Field day site");
  f.Feed("QX3AMB>VELK,WIDE2-1:)AID-2!3859.90N\\07628.40W+First aid tent");
  EXPECT_EQ(f.st.intake.line, "QX3AMB>VELK,WIDE2-1:AID-2    *151700z3859.90N\\07628.40W+First aid tent");
  for (const char* sender : {"QX3NEW", "QX3AMB"}) {
    EXPECT_EQ(f.PRow(sender), -1) << sender;
    EXPECT_NE(f.LRow(sender), -1) << sender;
  }
}

TEST(TodaysForms, EmergencyRaisesTheStationAlarmOnce) {
  IntakeFixture f;
  // Digits in places 1-3 of the destination: the bits 000, Emergency.
  EXPECT_TRUE(f.Feed("QX3EM>385X7Y:'h8ln<O>/"));
  const int row = f.PRow("QX3EM");
  EXPECT_EQ(f.st.lists.alarm, row);
  EXPECT_TRUE(f.st.lists.alarm_sounding);
  EXPECT_NE(f.PRecord("QX3EM").find("Emergency"), std::string::npos);
  f.st.lists.alarm_sounding = false;  // the operator silenced it
  EXPECT_TRUE(f.Feed("QX3EM>385X7Y:'h8ln<O>/"));
  EXPECT_FALSE(f.st.lists.alarm_sounding);
  // Another status is no alarm.
  EXPECT_TRUE(f.Feed("QX3OK>SX5X7Y:'h8ln<O>/"));
  EXPECT_EQ(f.st.lists.alarm, row);
}

TEST(TodaysForms, MessagesWithTheLeadingColonReachTheMessageHandling) {
  IntakeFixture f;
  f.Feed("QX3AA>VELK::N3OWN    :Meet at the club?{AB12C");
  EXPECT_EQ(f.st.lists.status_word, "Msg:");
  ASSERT_EQ(f.st.lists.incoming_count, 1);
  EXPECT_EQ(f.st.lists.incoming[1].text, "QX3AA    :Meet at the club?{AB12C");
  // An addressee whose ninth character is "_" or "*" is no object.
  f.Feed("QX3AA>VELK::QX3BB-12_:hi");
  EXPECT_EQ(f.st.lists.status_word, "Msg:");
  f.Feed("QX3AA>VELK::QX3BB-12*:hi");
  EXPECT_EQ(f.st.lists.status_word, "Msg:");
  // In IGNORE mode today's acknowledgements still pass.
  f.st.settings.ignore_mode = -1;
  f.Feed("QX3AA>VELK::N3OWN    :ack1");
  EXPECT_EQ(f.st.lists.status_word, "Msg:");
}

// Every position line of the demo's traffic in today's forms places its station near Annapolis.
TEST(DemoTraffic, TodaysFormsGiveAPosition) {
  std::ifstream in(std::string(VELK_SOURCE_DIR) + "/data/demo/today.ply");
  ASSERT_TRUE(in.good());
  IntakeFixture f;
  std::string text;
  int positions = 0;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    const std::string line = text.substr(text.find(' ') + 1);
    const bool status_or_message = line.find(":>") != std::string::npos || line.find("::") != std::string::npos;
    // Objects and items are the objects code's to store.
    const bool object = line.find(":;") != std::string::npos || line.find(":)") != std::string::npos;
    if (object) {
      f.Feed(line);
      continue;
    }
    EXPECT_EQ(f.Feed(line), !status_or_message) << line;
    if (status_or_message) continue;
    const RecordPosition p = TextToPosition(f.st.lists.plist[f.st.lists.current]);
    EXPECT_NEAR(p.lat, 39.0, 0.25) << line;
    EXPECT_NEAR(p.lon, 76.55, 0.25) << line;
    ++positions;
  }
  EXPECT_EQ(positions, 6);
  // And every mover of the generated traffic in today's forms.
  std::ifstream traffic(std::string(VELK_SOURCE_DIR) + "/data/demo/traffic.ply");
  int movers = 0;
  while (std::getline(traffic, text)) {
    if (text.find("QX3RUN-9") == std::string::npos && text.find("QX3TUG-8") == std::string::npos &&
        text.find("QX3FIR-9") == std::string::npos && text.find("QX3TAX-9") == std::string::npos)
      continue;
    const std::string line = text.substr(text.find(' ') + 1);
    ASSERT_TRUE(f.Feed(line)) << line;
    const RecordPosition p = TextToPosition(f.st.lists.plist[f.st.lists.current]);
    EXPECT_NEAR(p.lat, 39.0, 0.25) << line;
    EXPECT_NEAR(p.lon, 76.5, 0.25) << line;
    ++movers;
  }
  EXPECT_GT(movers, 20);
}

}  // namespace
}  // namespace velk
