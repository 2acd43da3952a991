// End-to-end: weather reports on the page and the map, the alarm, the own weather station on the second port, NWS bulletins and telemetry.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/station.h"
#include "core/lists.h"
#include "core/text.h"
#include "persist/config.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"

namespace velk::testing {
namespace {

// Each test prepares a home directory, plays a script through the program with ScriptRun and then
// looks for fragments of text in the files that the script saved. Input arrives as packets from
// the TNC, as an NWSDATA.TXT file or as bytes on the second port. Configuration and data files
// have to exist before Run. Within a script the order matters, since a text step saves the screen
// that the keys before it opened.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(WeatherRun, ReportsAlarmBulletinAndTelemetryShowWhereTheyBelong) {
  ScriptRun run;
  WriteTncConfig(run.home());
  ASSERT_EQ(run.Run("wait 3\n"
                    "tnc QX3WX-1>VELK:!3858.40N/07630.00W_270/008/T045/R05/WX rept\n"
                    "tnc QX3STM-4>VELK:!3858.10N/07627.30W_200/104/T091/R45/U-II(auto)\n"
                    "tnc QX3TLM-11>VELK:QX3TLM-11:PARM.Battery,Solar,Temp\n"
                    "tnc QX3TLM-11>VELK:QX3TLM-11:UNIT.Volts,Volts,deg.F\n"
                    "tnc QX3TLM-11>VELK:QX3TLM-11:EQNS.0,0.075,0,0,0.1,0,0,0.5,-40\n"
                    "tnc QX3TLM-11>VELK:QX3TLM-11:BITS.10111,Tide gauge shed\n"
                    "tnc QX3TLM-11>VELK:T#001,164,089,141,021,10111\n"
                    "tnc QX3NWS>VELK:BLN1WX   :NWS Sterling: small craft advisory\n"
                    "wait 12\n"
                    "tones tones.txt\n"
                    "screen map.png\n"
                    "text map.txt\n"
                    "lists lists.txt\n"
                    "key W\nkey S\n"
                    "text wx.txt\n"
                    "key Alt-T\n"
                    "text tlm.txt\n"
                    "key B\n"
                    "text bltns.txt\n"),
            0)
      << run.Read("stderr.txt");
  // The storm station's wind is over the limit: it is the alarm station and the alarm sounds.
  std::string beats;
  // One beat is a 2000 Hz tone of 1 tick and then 20000 Hz for 1.82 ticks; eight must follow each
  // other without a gap.
  for (int i = 0; i < 8; ++i) beats += "2000 1\n20000 1.82\n";
  EXPECT_TRUE(Has(run.Read("tones.txt"), beats)) << run.Read("tones.txt");
  EXPECT_TRUE(Has(run.Read("map.txt"), "QX3STM-4  200:104 MPH 91")) << run.Read("map.txt");
  // Row 0 is the own station and rows fill in order of arrival, so QX3WX-1 takes row 1 and the
  // storm station row 2.
  EXPECT_TRUE(Has(run.Read("lists.txt"), "ALARM 2")) << run.Read("lists.txt");
  const std::string wx = run.Read("wx.txt");
  EXPECT_TRUE(Has(wx, "QX3WX-1    ")) << wx;
  // R05 counts tenths, so it shows as 0.50; the report has no value for the column before it,
  // which stays dashes.
  EXPECT_TRUE(Has(wx, "  270     8    45   ---    0.50")) << wx;
  EXPECT_TRUE(Has(wx, "QX3STM-4 A")) << wx;
  const std::string tlm = run.Read("tlm.txt");
  EXPECT_TRUE(Has(tlm, "VELK TELEMETRY FOR Tide gauge shed")) << tlm;
  EXPECT_TRUE(Has(tlm, "SER TIME Battery  Solar    Temp")) << tlm;
  EXPECT_TRUE(Has(tlm, "         Volts    Volts    deg.F")) << tlm;
  // Each EQNS triple a,b,c turns a count x into a*x*x + b*x + c: 164 * 0.075 = 12.3, 89 * 0.1 =
  // 8.9 and 141 * 0.5 - 40 = 30.5.
  EXPECT_TRUE(Has(tlm, "001 1200  12.3     8.9      30.5")) << tlm;
  EXPECT_TRUE(Has(run.Read("bltns.txt"), "NWS Sterling: small craft advisory")) << run.Read("bltns.txt");
}

TEST(WeatherRun, NwsSitesAndTheirObservationsShowOnTheListsThePageAndTheTopLine) {
  ScriptRun run;
  WriteTncConfig(run.home());
  std::ofstream(run.home() / "NWSDATA.TXT", std::ios::binary)
      << "BWI MD 1254 CLR/72/55/2712/996\r\n"
         "NAK MD 1254 RAIN/68/66/3608/985\r\n"      // a north wind
         "DCA DC 1300 RAIN/68\r\n"                  // no closing "/"
         "DMH MD 1254 FOG/135/55/2712/996\r\n";     // a garbled temperature
  ASSERT_EQ(run.Run("wait 2\n"
                    "key W\nkey G\nwait 1\n"
                    "key W\nkey L\nkey Enter\nwait 1\n"
                    "key N\nkey N\n"
                    "text top.txt\n"
                    "key W\nkey S\n"
                    "text wx.txt\n"
                    "key L\n"
                    "text latest.txt\n"),
            0)
      << run.Read("stderr.txt");
  const std::string top = run.Read("top.txt");
  EXPECT_TRUE(Has(top.substr(0, top.find('\n')), "BWI       270: 12 MPH 72")) << top;
  const std::string wx = run.Read("wx.txt");
  // The group 2712 splits into 270 degrees and 12 mph, and 996 is the last three digits of 999.6.
  // The stamp joins day 15 to the observation's 1254.
  EXPECT_TRUE(Has(wx, "BWI        151254  270    12    72    55     ---     ---  ---   999.6 NWS")) << wx;
  EXPECT_TRUE(Has(wx, "NAK        151254  360     8    68    66")) << wx;
  EXPECT_TRUE(Has(wx, "DCA        151300  ---   ---   ---   ---")) << wx;
  EXPECT_TRUE(Has(wx, "DMH        151254   garbled")) << wx;
  EXPECT_TRUE(Has(wx, "ESN        151200   NWS site")) << wx;
  EXPECT_FALSE(Has(wx, "IAD")) << wx;   // outside the box around the map centre
  const std::string latest = run.Read("latest.txt");
  // The first stamp is the time of receipt, the one after the asterisk that of the observation.
  // ESN below has no observation, so both read 151200.
  EXPECT_TRUE(Has(latest, "BWI       151200 *151254/MD CLR/72/55/2712/996")) << latest;
  EXPECT_TRUE(Has(latest, "ESN       151200 *151200/EASTON / NEWMAN FIELD")) << latest;
}

// The configuration of a station with a weather station on the second port.
void WriteWeatherStationConfig(const std::filesystem::path& home) {
  WriteTncConfig(home);
  auto st = std::make_unique<Station>();
  st->home = home;
  ApplyDefaults(*st);
  // ASSERT_ macros return from the function they stand in, so this helper has to be void.
  ASSERT_TRUE(ReadConfig(*st));
  st->settings.wx_mode = -1;
  st->settings.rain_resolution = 100;
  st->settings.second_port = "COM2:";
  st->settings.second_baud = "2400";
  st->settings.device_refresh_s = 5;
  // Row 0 is the own station; the underscore after the longitude is the weather symbol, and the
  // position comes back in the report that the test expects.
  EditRow(st->lists.plist, 0) = Fit("QX3AB-9   000000 @000000/3858.00N/07629.00W_", 80);
  ASSERT_EQ(WriteConfig(*st), 0);
}

TEST(WeatherRun, TheOwnWeatherStationBecomesTheOwnReport) {
  ScriptRun run;
  WriteWeatherStationConfig(run.home());
  // Direction 4 (90 degrees), 5 mph, 110 - 56 = 54 F, rain counter 100; a partial line after.
  ASSERT_EQ(run.Run("port2 !04056E00000064\\x0D\\x0A!04056E00000064\\x0D\\x0A!04\n"
                    "wait 30\n"
                    "tncout out.txt\n"
                    "lists lists.txt\n"),
            0)
      << run.Read("stderr.txt");
  // Direction 4 times 22.5 gives 090. The rain counter reads 100 in both complete lines, so no
  // rain fell between them and the report says R000.
  EXPECT_TRUE(Has(run.Read("out.txt"), "3858.00N/07629.00W_090/005/T054/R000/U-II(auto)\r"))
      << run.Read("out.txt");
}

}  // namespace
}  // namespace velk::testing
