// End to end: what goes to the TNC with the packet forms "as written" and "current", and the setting saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/run_script.h"
#include "core/lists.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

using testing::Count;

// The station with its own position in whole minutes and one decimal, as it writes them.
void WriteStation(const std::filesystem::path& home) {
  auto st = testing::TncStation(home);
  EditRow(st->lists.plist, 0) = Fit("QX3AB-9   000000 @000000/3830   N/07629.5 W-Home", 80);
  ASSERT_EQ(WriteConfig(*st), 0);
}

// The own position forced out with XMT, a message typed with S, and the answers to two
// received; "current" chosen from SETUP. The virtual clock starts on the 15th at 12:00 local time.
std::string Script(bool current) {
  std::string s = "wait 3\n";
  if (current) s += "key Alt-S\nkey F\nkey C\n";
  s += "key X\nkey P\nwait 1\n"
       "key S\nline qx3bb\nline hello there\nwait 1\n"
       "tnc QX3BB>VELK:QX3AB-9  :Got it, thanks{7\nwait 1\n"
       "tnc QX3CC>VELK::QX3AB-9  :Today's form{AB12C\nwait 1\n"
       "tncout tnc.txt\n";
  return s;
}

TEST(PacketFormsEndToEnd, AsWrittenSendsTheStationsOwnForms) {
  testing::ScriptRun run;
  WriteStation(run.home());
  ASSERT_EQ(run.Run(Script(false)), 0) << run.Read("stderr.txt");
  const std::string tnc = run.Read("tnc.txt");
  EXPECT_EQ(Count(tnc, "@151200/3830   N/07629.5 W-Home\r"), 1) << tnc;
  EXPECT_EQ(Count(tnc, "\rQX3BB    :hello there{1\r"), 1) << tnc;
  EXPECT_EQ(Count(tnc, "\rQX3BB    :ack7\r"), 1) << tnc;
  // A message in today's form is answered in it whatever the setting.
  EXPECT_EQ(Count(tnc, ":QX3CC    :ackAB12C\r"), 1) << tnc;
  EXPECT_EQ(Count(tnc, "=3830"), 0);
}

TEST(PacketFormsEndToEnd, CurrentSendsTodaysFormsAndIsSavedOnALine44) {
  testing::ScriptRun run;
  WriteStation(run.home());
  ASSERT_EQ(run.Run(Script(true) + "key Alt-S\nkey S\nkey Enter\nwait 1\n"), 0) << run.Read("stderr.txt");
  const std::string tnc = run.Read("tnc.txt");
  EXPECT_EQ(Count(tnc, "@151200/3830.00N/07629.50W-Home\r"), 1) << tnc;
  EXPECT_EQ(Count(tnc, ":QX3BB    :hello there{1\r"), 1) << tnc;
  EXPECT_EQ(Count(tnc, ":QX3BB    :ack7\r"), 1) << tnc;
  EXPECT_EQ(Count(tnc, ":QX3CC    :ackAB12C\r"), 1) << tnc;
  const std::string config = run.Read("home/CFIG68.VLK");
  EXPECT_NE(config.find("\r\n-1 , Packet forms: current\r\n"), std::string::npos) << config;

  // The saved setting holds at the next start: the own report goes out in today's form at once.
  ASSERT_EQ(run.Run("wait 12\ntncout tnc2.txt\n"), 0) << run.Read("stderr.txt");
  EXPECT_NE(run.Read("tnc2.txt").find("3830.00N/07629.50W-Home\r"), std::string::npos);
}

// A heard station hooked on the map and placed with Insert becomes an own object, sent at the
// next pass: with its leading ";" when "current" is set.
TEST(PacketFormsEndToEnd, OwnObjectInEachForm) {
  for (const bool current : {false, true}) {
    testing::ScriptRun run;
    testing::WriteTncConfig(run.home());
    std::string script = "wait 3\n";
    if (current) script += "key Alt-S\nkey F\nkey C\n";
    script += "tnc XY10ZZ>VELK:@151210z3858.20N/07628.80W>123/045test station\nwait 1\n"
              "key Esc\nkey Enter\nwait 0.5\nkey Insert\nkey Enter\nline\nline\nline moved\nline\nkey y\n"
              "wait 12\ntncout tnc.txt\n";
    ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
    const std::string tnc = run.Read("tnc.txt");
    // The cursor's position goes out with both decimals of its minutes in either form.
    const std::string own = "\rXY10ZZ   *151200/3858.20N/07628.80W>123/045tmoved\r";
    const std::string today = "\r;XY10ZZ   *151200/3858.20N/07628.80W>123/045tmoved\r";
    EXPECT_GE(Count(tnc, current ? today : own), 1) << tnc;
    EXPECT_EQ(Count(tnc, current ? own : today), 0) << tnc;
    EXPECT_EQ(Count(tnc, "XY10ZZ   *"), Count(tnc, current ? today : own)) << tnc;
  }
}

}  // namespace
}  // namespace velk
