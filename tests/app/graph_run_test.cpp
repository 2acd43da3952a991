// End-to-end: Alt-G graphs a weather station and a telemetry station from the lists and the stored files, steps through time and goes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk::testing {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void WriteFile(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string WxLine(const std::string& ddhhmm, const std::string& weather) {
  return RTrim(Fit("QX3WX-1   " + ddhhmm + " !******/3858.40N/07630.00W" + weather, 80)) + "\r\n";
}

TEST(GraphRun, WeatherAndTelemetryGraphsFromTheListsAndTheStoredFiles) {
  ScriptRun run;
  WriteTncConfig(run.home());
  // Yesterday afternoon to this morning every 30 minutes, a cut line and a damaged one.
  std::string history;
  for (int i = 0; i < 40; ++i) {
    const int m = 15 * 60 + 30 * i;
    const std::string stamp = (m < 1440 ? "14" : "15") + Digits2(m % 1440 / 60) + Digits2(m % 60);
    history += WxLine(stamp, "_180/010/T0" + std::to_string(40 + i % 10) + "/D030/B132");
  }
  history += "QX3WX-1   150900 !******/3858.40N/07630.00W_180/010/T0\r\n";    // cut in a figure
  history += "QX3WX-1   1509%% garbled\r\n";                                 // no position
  history += "QX3WX-1   1509";                                               // the file cut
  WriteFile(run.home() / "HSTS" / "TK151000.HST", history);
  // A history of the first of the month is older than the page reads.
  WriteFile(run.home() / "HSTS" / "TK011200.HST", WxLine("011100", "_180/010/T099"));
  std::string log;
  for (int i = 0; i < 12; ++i)
    log += "QX3TLM-11 1510" + Digits2(i * 5) + " T#" + Digits2(i) + "0," + std::to_string(100 + i) + ",50,60,70,10111\r\n";
  log += "QX3TLM-11 151100 T#999,300,xx,60,70,1011\r\n";
  WriteFile(run.home() / "LOGS" / "BL151100.LOG", log);

  ASSERT_EQ(run.Run("wait 3\n"
                    "tnc QX3WX-1>VELK:!3858.40N/07630.00W_180/012/T052/D031/B130/WX rept\n"
                    "tnc QX3TLM-11>VELK:QX3TLM-11:BITS.10111,Tide shed\n"
                    "tnc QX3TLM-11>VELK:T#120,112,50,60,70,10111\n"
                    "wait 3\n"
                    "key Alt-G\n"
                    "line QX3WX-1\n"
                    "text wx.txt\n"
                    "screen wx.png\n"
                    "key 6\n"
                    "text wx6.txt\n"
                    "key PgUp\n"
                    "text wx6back.txt\n"
                    "key PgDn\nkey PgDn\n"
                    "text wx6on.txt\n"
                    "key Esc\n"
                    "text back.txt\n"
                    "key Alt-T\n"
                    "key Alt-G\n"
                    "text tlm.txt\n"
                    "key Esc\n"
                    "text tlmback.txt\n"
                    "key Space\n"
                    "key Alt-G\n"
                    "line QX9NONE\n"
                    "text none.txt\n"
                    // Today's weather form, twice, the second with its temperature missing.
                    "tnc QX3WX-2>VELK:!3857.40N/07631.00W_180/010g015t050r005p012P012h50b10132\n"
                    "wait 300\n"
                    "tnc QX3WX-2>VELK:!3857.40N/07631.00W_190/012g018t...r006p013P013h52b10130\n"
                    "wait 3\n"
                    "key Space\n"
                    "key Alt-G\n"
                    "line QX3WX-2\n"
                    "text today.txt\n"
                    "key 1\n"
                    "text today1h.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string wx = run.Read("wx.txt");
  EXPECT_TRUE(Has(wx, " WEATHER AT QX3WX-1 ")) << wx;
  EXPECT_TRUE(Has(wx, " 1 day to Jan 15 12:00")) << wx;
  // 40 records of the file, the cut one and the one heard: 42; skipped: the cut figure and
  // the two lines that do not read. The old file is not read.
  EXPECT_TRUE(Has(wx, "42 reports, 3 skipped")) << wx;
  EXPECT_TRUE(Has(wx, "Temp F       60")) << wx;
  EXPECT_TRUE(Has(wx, "15:00   18:00")) << wx;
  EXPECT_TRUE(Has(run.Read("wx6.txt"), " 6 hours to Jan 15 12:00")) << run.Read("wx6.txt");
  EXPECT_TRUE(Has(run.Read("wx6back.txt"), " 6 hours to Jan 15 06:00")) << run.Read("wx6back.txt");
  EXPECT_TRUE(Has(run.Read("wx6on.txt"), " 6 hours to Jan 15 12:00")) << run.Read("wx6on.txt");
  EXPECT_FALSE(Has(run.Read("back.txt"), "WEATHER AT")) << run.Read("back.txt");
  const std::string tlm = run.Read("tlm.txt");
  EXPECT_TRUE(Has(tlm, " TELEMETRY OF QX3TLM-11: Tide shed ")) << tlm;
  EXPECT_TRUE(Has(tlm, "14 reports, 1 skipped")) << tlm;
  EXPECT_TRUE(Has(tlm, "Analog1")) << tlm;
  EXPECT_TRUE(Has(tlm, "Digtl1")) << tlm;
  EXPECT_TRUE(Has(run.Read("tlmback.txt"), "VELK TELEMETRY FOR Tide shed")) << run.Read("tlmback.txt");
  EXPECT_TRUE(Has(run.Read("none.txt"), "No weather or telemetry reports of QX9NONE were found.")) << run.Read("none.txt");
  const std::string today = run.Read("today.txt");
  EXPECT_TRUE(Has(today, " WEATHER AT QX3WX-2")) << today;
  EXPECT_TRUE(Has(today, "2 reports, 1 skipped")) << today;
  EXPECT_TRUE(Has(run.Read("today1h.txt"), "Press mb 1013.2")) << run.Read("today1h.txt");
}

}  // namespace
}  // namespace velk::testing
