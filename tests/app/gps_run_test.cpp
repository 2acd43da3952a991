// End to end: NMEA sentences on the GPS port and in packets move stations, and the own report carries the fix.
#include <gtest/gtest.h>

#include <memory>

#include "core/station.h"
#include "core/lists.h"
#include "core/text.h"
#include "persist/config.h"
#include "tests/app/run_script.h"
#include "tests/app/tnc_station.h"
#include "tests/nav/nav_fixture.h"

namespace velk::testing {
namespace {

// The station QX3AB-9 with its TNC on COM1: and a GPS on COM2: (the script's ports).
void WriteGpsConfig(const std::filesystem::path& home) {
  auto st = TncStation(home);
  st->settings.gps_mode = -1;
  st->settings.second_port = "COM2:";
  st->settings.second_baud = "4800";
  st->settings.device_refresh_s = 5;
  st->settings.device_transmit_s = 60;
  WriteAt(EditRow(st->lists.plist, 0), 44, ">");  // a car
  ASSERT_EQ(WriteConfig(*st), 0);
}

// The P-List row of a callsign in a `lists` dump, without the "P n|" in front; "" when absent.
std::string PRow(const std::string& lists, const std::string& call) {
  size_t at = 0;
  while ((at = lists.find("\nP ", at)) != std::string::npos) {
    const size_t bar = lists.find('|', at);
    const size_t end = lists.find('\n', at + 1);
    const std::string record = lists.substr(bar + 1, end - bar - 1);
    if (RTrim(Left(record, 10)) == call) return record;
    at = end;
  }
  return "";
}

std::string Crlf(const std::string& sentence) { return sentence + "\\x0D\\x0A"; }

TEST(GpsRun, OwnFixMovesRowZeroAndGoesOutInTheNextReport) {
  ScriptRun run;
  WriteGpsConfig(run.home());
  const std::string gga = Sentence("GPGGA,170005.00,3900.500,N,07628.250,W,1,08,0.9,12.0,M,,,,");
  const std::string vtg = Sentence("GPVTG,054.7,T,,M,005.5,N,010.2,K");
  const std::string rmc = Sentence("GPRMC,170125.00,A,3901.000,N,07627.500,W,012.0,090.0,150126,,");
  const std::string script =
      "wait 4\n"
      "port2 " + Crlf(gga) + Crlf(vtg) + "\n"
      "wait 1\nlists pending.txt\n"
      "wait 5\nlists gga.txt\nscreen gga.png\n"
      "wait 68\ntncout out1.txt\n"
      "port2 " + Crlf(rmc) + "\n"
      "wait 1\nlists rmc.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");

  // The fix and its VTG make one record with course and speed, at once.
  EXPECT_EQ(RTrim(PRow(run.Read("pending.txt"), "QX3AB-9")),
            "QX3AB-9   151200 @151700z3900.50N/07628.25W>055/006/VELK/GGA FIX/A=000039");
  EXPECT_EQ(RTrim(PRow(run.Read("gga.txt"), "QX3AB-9")),
            "QX3AB-9   151200 @151700z3900.50N/07628.25W>055/006/VELK/GGA FIX/A=000039");
  // The next position report carries the new position, course and speed.
  EXPECT_NE(run.Read("out1.txt").find("@151700z3900.50N/07628.25W>055/006/VELK/GGA FIX/A=000039\r"),
            std::string::npos);
  // An RMC is committed at once.
  EXPECT_EQ(Mid(PRow(run.Read("rmc.txt"), "QX3AB-9"), 18, 34), "@151701z3901.00N/07627.50W>090/012");
}

// A receiver that only speaks GN, sharing the TNC port: its GGA and VTG make one record with
// course and speed, and an RMC speed of "40.0" goes on the air as "040".
TEST(GpsRun, AGnReceiverOnTheSharedPortGivesCourseAndSpeedInThreeDigits) {
  ScriptRun run;
  {
    auto st = TncStation(run.home());
    st->settings.shared_port = -1;
    st->settings.device_transmit_s = 60;
    WriteAt(EditRow(st->lists.plist, 0), 44, ">");
    ASSERT_EQ(WriteConfig(*st), 0);
  }
  const std::string gga = Sentence("GNGGA,170005.00,3900.500,N,07628.250,W,1,08,0.9,12.0,M,,,,");
  const std::string vtg = Sentence("GNVTG,054.7,T,,M,005.5,N,010.2,K");
  const std::string rmc = Sentence("GNRMC,170125.00,A,3901.000,N,07627.500,W,40.0,90.0,150126,,");
  ASSERT_EQ(run.Run("wait 4\ntnc " + gga + "\ntnc " + vtg + "\nwait 1\nlists gga.txt\n"
                    "wait 70\ntnc " + rmc + "\nwait 140\nlists rmc.txt\ntncout out.txt\n"),
            0)
      << run.Read("stderr.txt");
  EXPECT_EQ(RTrim(PRow(run.Read("gga.txt"), "QX3AB-9")),
            "QX3AB-9   151200 @151700z3900.50N/07628.25W>055/006/VELK/GGA FIX/A=000039");
  EXPECT_EQ(Mid(PRow(run.Read("rmc.txt"), "QX3AB-9"), 18, 34), "@151701z3901.00N/07627.50W>090/040");
  const std::string out = run.Read("out.txt");
  EXPECT_NE(out.find("@151700z3900.50N/07628.25W>055/006/VELK/GGA FIX/A=000039\r"), std::string::npos);
  EXPECT_NE(out.find("@151701z3901.00N/07627.50W>090/040/VELK/RMC Fix\r"), std::string::npos) << out;
}

TEST(GpsRun, ASentenceInAPacketPlacesItsSender) {
  ScriptRun run;
  WriteGpsConfig(run.home());
  const std::string rmc = Sentence("GPRMC,170125.00,A,3857.000,N,07630.000,W,030.0,180.0,150126,,");
  const std::string gga = Sentence("GPGGA,170126.00,3856.000,N,07631.000,W,1,08,0.9,,,,,,");
  const std::string vtg = Sentence("GPVTG,270.0,T,,M,015.0,N,027.8,K");
  const std::string script = "wait 4\n"
                             "tnc QX3CAR-9>VELK,WIDE2-2:" + rmc + "\n"
                             "tnc QX3BUS-1>VELK:" + gga + "\n"
                             "tnc QX3BUS-1>VELK:" + vtg + "\n"
                             "wait 1\nlists l.txt\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  const std::string lists = run.Read("l.txt");
  EXPECT_EQ(Mid(PRow(lists, "QX3CAR-9"), 18, 39), "@151701z3857.00N/07630.00W>180/030/raw*");
  EXPECT_EQ(Mid(PRow(lists, "QX3BUS-1"), 18, 39), "@151701z3856.00N/07631.00Wa270/015/raw*");
}

// With the NMEA log open, each GGA that gives a position and each RMC reach its file, from the
// own GPS and from packets; VTG and a GGA without a fix do not.
TEST(GpsRun, TheNmeaLogTakesEachPositionGgaAndEachRmc) {
  ScriptRun run;
  WriteGpsConfig(run.home());
  const std::string gga = Sentence("GPGGA,170005.00,3900.500,N,07628.250,W,1,08,0.9,12.0,M,,,,");
  const std::string vtg = Sentence("GPVTG,054.7,T,,M,005.5,N,010.2,K");
  const std::string no_fix = Sentence("GPGGA,170012.00,,,,,0,00,,,,,,,");
  const std::string rmc = Sentence("GPRMC,170013.00,A,3901.000,N,07627.500,W,012.0,090.0,150126,,");
  const std::string heard = Sentence("GPRMC,170014.00,A,3857.000,N,07630.000,W,030.0,180.0,150126,,");
  const std::string script = "wait 1\nkey Alt-S\nkey M\nkey !\nwait 3\n"
                             "port2 " + Crlf(gga) + Crlf(vtg) + "\nwait 6\n"
                             "port2 " + Crlf(no_fix) + Crlf(rmc) + "\nwait 6\n"
                             "tnc QX3CAR-9>VELK,WIDE2-2:" + heard + "\nwait 1\n";
  ASSERT_EQ(run.Run(script), 0) << run.Read("stderr.txt");
  EXPECT_EQ(run.Read("home/LOGS/NMEA1200.15"),
            "QX3AB-9   " + gga + "\r\nQX3AB-9   " + rmc + "\r\nQX3CAR-9  " + heard + "\r\n");
}

// The demo station is a mobile: its simulated GPS moves row 0 and the reports follow it.
TEST(GpsRun, TheDemoMobileMovesAndReports) {
  ScriptRun run;
  ASSERT_EQ(run.Run("wait 30\nlists a.txt\nwait 130\nlists b.txt\nscreen b.png\ntncout o.txt\n", "--demo"), 0)
      << run.Read("stderr.txt");
  const std::string a = Mid(PRow(run.Read("a.txt"), "QX3AB-9"), 26, 18);
  const std::string b = Mid(PRow(run.Read("b.txt"), "QX3AB-9"), 26, 18);
  EXPECT_EQ(Mid(a, 1, 3), "385");
  EXPECT_NE(a, b);
  const std::string out = run.Read("o.txt");
  int reports = 0;
  for (const char* fix : {"/VELK/GGA FIX", "/VELK/RMC Fix"})
    for (size_t at = 0; (at = out.find(fix, at)) != std::string::npos; ++at) ++reports;
  EXPECT_GE(reports, 3);  // a report at least every minute
}

}  // namespace
}  // namespace velk::testing
