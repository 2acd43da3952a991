// Tests of the NMEA sentence intake: records built from each sentence type, bad input, the pending fix, GPS time.
#include <gtest/gtest.h>

#include "app/gps.h"
#include "nav/nmea.h"
#include "tests/nav/nav_fixture.h"

namespace velk::testing {
namespace {

// The GGA and the RMC carry the same time and place, so records from either start their report
// with @151235z4807.03N/01131.00E. Minutes are cut to two decimals, not rounded: 4807.038 becomes
// 4807.03. The altitude of 545.4 M is recorded in feet, 545.4 * 3.2808 = 1789, as A=001789.
const std::string kGga = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
// Course 054.7 and speed 005.5 knots give 054/005 in a completed fix: the fractions are dropped,
// and the km/h figure plays no part.
const std::string kVtg = "GPVTG,054.7,T,,M,005.5,N,010.2,K";
const std::string kRmc = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";

// The log lines as the NMEA log writes them: the call, then the sentence.
std::vector<std::string> Logged(NavState& nav) {
  std::vector<std::string> lines;
  // Taking the log empties it, so a second call returns just what was logged since. The call is
  // padded to ten columns, hence the blanks in the expected lines.
  for (const NmeaLogEntry& e : TakeNmeaLog(nav)) lines.push_back(e.call + e.sentence);
  return lines;
}

TEST(Nmea, EachSentenceFormBuildsItsRecord) {
  struct Case {
    const char* name;
    std::string line;
    int offset;
    const char* call;
    const char* record;
  };
  const Case cases[] = {
      {"GGA with altitude in feet", Sentence(kGga), 0, "N3OWN",
       "N3OWN     151200 @151235z4807.03N/01131.00E-000/000/VELK/GGA FIX/A=001789"},
      {"fix quality 0 still a fix", Sentence("GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,,,,"), 0,
       "N3OWN", "N3OWN     151200 @151235z4807.03N/01131.00E-000/000/VELK/Last gps fix/A=001789"},
      {"ends after the quality", Sentence("GPGGA,123519,4807.038,N,01131.000,E,1"), 0, "N3OWN",
       "N3OWN     151200 @151235z4807.03N/01131.00E-000/000/VELK/PACCOMM 3.1 GGA"},
      {"below sea level, altitude in feet", Sentence("GPGGA,123519,3130.5,N,03530.25,E,1,08,0.9,-120,F,,,,"),
       0, "N3OWN", "N3OWN     151200 @151235z3130.50N/03530.25E-000/000/VELK/GGA FIX/A=-00120"},
      {"no time, no checksum", "$GPGGA,,4807.038,N,01131.000,W,1,08,0.9,,M", 0, "N3OWN",
       "N3OWN     151200 *******/4807.03N/01131.00W-000/000/VELK/GGA FIX"},
      {"LORAN GLL", Sentence("LCGLL,4807.038,N,01131.000,W,123519,A"), 0, "N3OWN",
       "N3OWN     151200 @151200/4807.03N/01131.00W-000/000/VELK/Last LORAN fix"},
      {"RMC", Sentence(kRmc), 0, "N3OWN",
       "N3OWN     151200 @151235z4807.03N/01131.00E-084/022/VELK/RMC Fix"},
      {"RMC without course", Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,000.0,,230394,,"), 0,
       "N3OWN", "N3OWN     151200 @151235z4807.03N/01131.00E-000/000/VELK/RMC Fix"},
      {"GGA in a packet", "K1ABC-9>VELK,WIDE2-2:" + Sentence(kGga), 21, "K1ABC-9",
       "K1ABC-9   151200 @151235z4807.03N/01131.00E>000/000/raw*/GGA FIX/A=001789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavFixture f;
    std::string record = "untouched";
    EXPECT_TRUE(DoNMEA(f.st, c.line, c.offset, c.call, record));
    EXPECT_EQ(RTrim(record), c.record);
    EXPECT_EQ(record.size(), 80u);
    EXPECT_EQ(f.st.lists.current, f.PRow(c.call));
  }
}

TEST(Nmea, CourseAndSpeedAreThreeDigitsEachWhateverTheReceiverWrites) {
  struct Case {
    const char* course;
    const char* speed;
    const char* field;
  };
  const Case cases[] = {
      {"084.4", "40.0", "084/040"}, {"90.5", "0.13", "091/000"}, {"7", "5", "007/005"},
      {"0.0", "12.6", "360/013"},   {"359.6", "999", "360/999"}, {"", "", "000/000"},
      {"361", "-1", "000/000"},     {"-5", "999.9", "000/000"},  {"NaN", "1e9", "000/000"},
      {"12.3.4", "NaN", "000/000"}, {"45", "inf", "045/000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.course) + " " + c.speed);
    EXPECT_EQ(CourseSpeedField(c.course, c.speed), c.field);
  }
  // In the records of RMC and VTG alike, never wider than its columns.
  for (const char* speed : {"", "-1", "999.9", "1e9", "NaN", "40.0"}) {
    SCOPED_TRACE(speed);
    NavFixture f;
    ASSERT_TRUE(f.FromGps(Sentence(std::string("GPRMC,123519,A,4807.038,N,01131.000,E,") + speed +
                                   ",084.4,230394,,")));
    EXPECT_EQ(Mid(f.st.commit_record, 45, 12), std::string(speed) == "40.0" ? "084/040/VELK" : "084/000/VELK");
    NavFixture g;
    ASSERT_TRUE(g.FromGps(Sentence(kGga)));
    g.FromGps(Sentence(std::string("GPVTG,054.7,T,,M,") + speed + ",N,010.2,K"));
    EXPECT_EQ(Mid(g.st.nav.pending_fix, 45, 12), std::string(speed) == "40.0" ? "055/040/VELK" : "055/000/VELK");
  }
}

TEST(Nmea, EveryTalkerIsTaken) {
  for (const char* talker : {"GP", "GN", "GL", "GA", "GB", "BD"}) {
    SCOPED_TRACE(talker);
    NavFixture f;
    ASSERT_TRUE(f.FromGps(Sentence(talker + kGga.substr(2))));
    f.FromGps(Sentence(talker + kVtg.substr(2)));
    EXPECT_EQ(Mid(f.st.nav.pending_fix, 26, 31), "4807.03N/01131.00E-055/006/VELK");
    NavFixture r;
    ASSERT_TRUE(r.FromGps(Sentence(talker + kRmc.substr(2))));
    EXPECT_EQ(Mid(r.st.commit_record, 45, 7), "084/022");
  }
}

// A GGA and an RMC of one time make one record with altitude, course and speed, in either
// order; a GGA without a fix does not keep a good one out of the cycle.
TEST(GpsCycle, GgaAndRmcOfOneFixMakeOneRecordInEitherOrder) {
  const std::string rmc_first = Sentence(kRmc) + "\r\n" + Sentence(kGga) + "\r\n";
  const std::string gga_first = Sentence(kGga) + "\r\n" + Sentence(kRmc) + "\r\n";
  const std::string no_fix = Sentence("GPGGA,123518,,,,,0,00,99.9,,,,,,") + "\r\n" + gga_first;
  for (const std::string& input : {rmc_first, gga_first, no_fix}) {
    SCOPED_TRACE(input);
    NavFixture f;
    f.st.nav.gga_heard = true;  // a receiver that has sent GGA before
    f.platform.ports[1].incoming = input;
    ASSERT_TRUE(GpsCycle(f.st));
    EXPECT_EQ(Mid(f.Own(), 18, 56), "@151235z4807.03N/01131.00E-084/022/VELK/GGA FIX/A=001789");
    EXPECT_EQ(f.st.nav.pending_fix_time_s, 0);  // nothing older waits to be stored after it
    EXPECT_TRUE(f.st.nav.cycle_complete);
    f.platform.now += 3;
    CommitPendingFix(f.st, f.platform.now);
    EXPECT_EQ(Mid(f.Own(), 18, 56), "@151235z4807.03N/01131.00E-084/022/VELK/GGA FIX/A=001789");
  }
  // An RMC of a later fix takes the place of a GGA still pending, which is stored first.
  NavFixture f;
  f.platform.ports[1].incoming = Sentence(kGga) + "\r\n" +
      Sentence("GPRMC,123520,A,4807.538,N,01131.000,E,022.4,084.4,230394,,") + "\r\n";
  ASSERT_TRUE(GpsCycle(f.st));
  EXPECT_EQ(Mid(f.Own(), 26, 26), "4807.53N/01131.00E-084/022");
  EXPECT_EQ(f.st.lists.track_count, 2);
  f.platform.now += 3;
  CommitPendingFix(f.st, f.platform.now);
  EXPECT_EQ(Mid(f.Own(), 26, 8), "4807.53N");
}

TEST(Nmea, BadSentencesGiveNoFixAndLeaveEverythingAsItWas) {
  // The checksum of kGga is 47, so the variant ending in 00 fails on the checksum alone.
  const std::string good = Sentence(kGga);
  const std::string cases[] = {
      good.substr(0, good.size() - 2) + "00",                               // wrong checksum
      good.substr(0, good.size() - 1),                                      // cut in the checksum
      "$GPGGA,123519,4807.0",                                               // truncated
      Sentence("GPGGA,123519,,N,01131.000,E,1,08,0.9,545.4,M,,,,"),         // no latitude
      Sentence("GPGGA,123519,48O7.038,N,01131.000,E,1,08,0.9,545.4,M,,,,"), // a letter in it
      Sentence("GPGGA,123519,9107.038,N,01131.000,E,1,08,0.9,545.4,M,,,,"), // 91 degrees
      Sentence("GPGGA,123519,4860.000,N,01131.000,E,1,08,0.9,545.4,M,,,,"), // 60 minutes
      Sentence("GPGGA,123519,4807.038,N,18131.000,E,1,08,0.9,545.4,M,,,,"), // 181 degrees
      Sentence("GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,,,,"), // no hemisphere
      Sentence("GPGGA,12h519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,"), // a letter in the time
      Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,,"), // receiver void
      std::string("$GPGGA,\x01\xff\x80,4807.038,N,01131.000,E,1,08", 36),  // binary noise
      "$GPGGA",
      "$",
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    // Each case needs a fresh station, because a refused sentence can still change state that is
    // not compared here: a void RMC, for one, ends the cycle.
    NavFixture f;
    const std::string own = f.st.lists.plist[0];
    std::string record = "untouched";
    EXPECT_FALSE(DoNMEA(f.st, line, 0, "N3OWN", record));
    EXPECT_EQ(record, "untouched");
    EXPECT_EQ(f.st.lists.plist[0], own);
    // A time of 0 means nothing went into the pending slot. With commit_now false as well, neither
    // way into the list, waiting or immediate, was started.
    EXPECT_EQ(f.st.nav.pending_fix_time_s, 0);
    EXPECT_FALSE(f.st.lists.commit_now);
    // From another station it makes no P-List row either.
    EXPECT_FALSE(DoNMEA(f.st, "K1ABC>VELK:" + line, 11, "K1ABC", record));
    // The own station in row 0 is not counted, so 0 means that K1ABC got no row.
    EXPECT_EQ(f.st.lists.plist_count, 0);
  }
}

TEST(Nmea, EmptyPositionShowsTheBadNmeaNotice) {
  NavFixture f;
  std::string record;
  // The commas are all there but the latitude and longitude fields are empty. No record is built,
  // and the operator is told on the top line.
  EXPECT_FALSE(f.FromGps(Sentence("GPGGA,123519,,,,,0,00,99.9,,,,,,")));
  EXPECT_NE(f.TopLine().find(" BAD NMEA L/L: "), std::string::npos);
}

TEST(Nmea, VtgCompletesThePendingFixWithin2point2Seconds) {
  NavFixture f;
  ASSERT_TRUE(f.FromGps(Sentence(kGga)));
  EXPECT_EQ(f.st.lists.pending_fix_station, 0);
  EXPECT_FALSE(f.st.lists.commit_now);
  f.platform.now += 1.5;
  EXPECT_FALSE(f.FromGps(Sentence(kVtg)));  // a VTG builds no record of its own
  EXPECT_TRUE(f.st.nav.cycle_complete);
  EXPECT_TRUE(f.st.nav.course_speed_patched);
  EXPECT_EQ(Mid(f.st.nav.pending_fix, 45, 12), "055/006/VELK");

  // Too late: the VTG only ends the cycle.
  NavFixture late;
  ASSERT_TRUE(late.FromGps(Sentence(kGga)));
  late.platform.now += 2.3;
  late.FromGps(Sentence(kVtg));
  EXPECT_TRUE(late.st.nav.cycle_complete);
  EXPECT_FALSE(late.st.nav.course_speed_patched);
  EXPECT_EQ(Mid(late.st.nav.pending_fix, 45, 7), "000/000");

  // A VTG for another station, or with no position taken, patches nothing.
  NavFixture other;
  ASSERT_TRUE(other.FromGps(Sentence(kGga)));
  std::string record;
  DoNMEA(other.st, Sentence(kVtg), 0, "K1ABC", record);
  EXPECT_FALSE(other.st.nav.course_speed_patched);
  NavFixture none;
  none.FromGps(Sentence(kVtg));
  EXPECT_FALSE(none.st.nav.cycle_complete);
}

TEST(Nmea, VtgWithLettersInItsNumbersPatchesAnError) {
  NavFixture f;
  ASSERT_TRUE(f.FromGps(Sentence(kGga)));
  f.FromGps(Sentence("GPVTG,05x.7,T,,M,005.5,N,010.2,K"));
  EXPECT_EQ(Mid(f.st.nav.pending_fix, 45, 7), "000/006");
}

TEST(Nmea, GgaOptionTakesEveryGgaAndNothingElse) {
  NavFixture f;
  ASSERT_TRUE(f.FromGps(Sentence(kGga)));
  // By default the first position of a cycle counts: position_taken is set by now, and the second
  // GGA builds no record.
  EXPECT_FALSE(f.FromGps(Sentence("GPGGA,123520,4807.040,N,01131.000,E,1,08,0.9,545.4,M,,,,")));
  EXPECT_EQ(Mid(f.st.nav.pending_fix, 18, 8), "@151235z");

  NavFixture g;
  // Switches in the settings are -1 for on and 0 for off.
  g.st.settings.gga_option = -1;
  ASSERT_TRUE(g.FromGps(Sentence(kGga)));
  ASSERT_TRUE(g.FromGps(Sentence("GPGGA,123520,4807.040,N,01131.000,E,1,08,0.9,545.4,M,,,,")));
  EXPECT_EQ(Mid(g.st.nav.pending_fix, 18, 8), "@151235z");
  // The pending slot holds one fix. The second GGA takes it over, and the first moves to
  // displaced_fix along with its row number, 0.
  EXPECT_EQ(g.st.nav.displaced_fix_station, 0);  // the older fix is pushed out, not lost
  EXPECT_EQ(Mid(g.st.nav.displaced_fix, 18, 8), "@151235z");
  EXPECT_FALSE(g.FromGps(Sentence(kRmc)));
  EXPECT_FALSE(g.FromGps(Sentence("GPGLL,4807.038,N,01131.000,W,123519,A")));
  EXPECT_NE(TextGrid(g.platform.fb).find(" GGA DATA:  123520,4807.040"), std::string::npos);
}

TEST(Nmea, RmcCommitsAtOnceAndVoidStillEndsTheCycleAndIsLogged) {
  NavFixture f;
  ASSERT_TRUE(f.FromGps(Sentence(kRmc)));
  EXPECT_TRUE(f.st.lists.commit_now);
  EXPECT_TRUE(f.st.nav.cycle_complete);
  // -1 means no fix is waiting; 0 would be the own row. An RMC brings its own course and speed, so
  // there is no VTG to wait for.
  EXPECT_EQ(f.st.lists.pending_fix_station, -1);
  EXPECT_EQ(f.st.loop.last_nmea_poll_s, f.platform.now);

  NavFixture v;
  const std::string void_rmc = Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,,,230394,,");
  EXPECT_FALSE(v.FromGps(void_rmc));
  // Ending the cycle does not depend on a usable position: the void RMC builds no record, yet it
  // closes the cycle and is logged.
  EXPECT_TRUE(v.st.nav.cycle_complete);
  EXPECT_NE(v.TopLine().find(" BAD NMEA L/L: "), std::string::npos);
  EXPECT_EQ(Logged(v.st.nav), std::vector<std::string>{"N3OWN     " + void_rmc});
}

TEST(Nmea, LogTakesGgaFixesAndRmcButNotGll) {
  NavFixture f;
  f.FromGps(Sentence(kGga));
  // The GGA has set this flag. Clearing it lets the GLL be handled as a first position, so its
  // absence from the log is due to its type and not to the taken position.
  f.st.nav.position_taken = false;
  f.FromGps(Sentence("GPGLL,4807.038,N,01131.000,W,123519,A"));
  f.FromGps(Sentence("GPGGA,123519,,,,,0,00,99.9,,,,,,"));  // no position: not logged
  std::string record;
  NmeaFromPacket(f.st, "K1ABC>VELK:" + Sentence(kRmc), 11, "K1ABC", record);
  EXPECT_EQ(Logged(f.st.nav),
            (std::vector<std::string>{"N3OWN     " + Sentence(kGga), "K1ABC     " + Sentence(kRmc)}));
  EXPECT_TRUE(TakeNmeaLog(f.st.nav).empty());
}

TEST(Nmea, TwoStationsGgaPacketsInARowBothArrive) {
  NavFixture f;
  std::string record;
  ASSERT_TRUE(NmeaFromPacket(f.st, "K1ABC>VELK:" + Sentence(kGga), 11, "K1ABC", record));
  ASSERT_TRUE(NmeaFromPacket(f.st, "K1XYZ>VELK:" + Sentence(kGga), 11, "K1XYZ", record));
  // Both stations share the one pending slot, so K1XYZ's fix displaces K1ABC's, and each keeps the
  // row of its sender.
  EXPECT_EQ(f.st.nav.displaced_fix_station, f.PRow("K1ABC"));
  EXPECT_EQ(f.st.lists.pending_fix_station, f.PRow("K1XYZ"));
  // A VTG from the second completes its fix.
  f.platform.now += 1;
  NmeaFromPacket(f.st, "K1XYZ>VELK:" + Sentence(kVtg), 11, "K1XYZ", record);
  EXPECT_TRUE(f.st.nav.course_speed_patched);
}

TEST(Nmea, ReportDayFollowsTheUtcDate) {
  struct Case {
    // Hours to add to UTC for local time, negative to the west.
    double zone;
    const char* date;
    const char* ddhhmm;
    const char* utc;
    const char* stamp;
  };
  const Case cases[] = {
      {-5, "01-15-2026", "152200", "023519", "@160235z"},  // local evening, UTC next day
      {-5, "01-31-2026", "312200", "023519", "@010235z"},  // past the month's last day
      {-5, "04-30-2026", "302200", "023519", "@010235z"},  // a 30-day month
      {-5, "01-15-2026", "151200", "123519", "@151235z"},
      {2, "03-01-2026", "010030", "223519", "@282235z"},   // east: UTC still the day before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    NavFixture f;
    f.st.settings.time_zone = c.zone;
    f.platform.date = c.date;
    f.st.stamps.ddhhmm = c.ddhhmm;
    // The RMC's date field is empty, so the day must come from the station's clock. At -5, 22:00
    // on the 15th is 03:00 UTC on the 16th, so 0235 is stamped with day 16. At +2, 00:30 on March
    // 1 is 22:30 UTC on February 28.
    ASSERT_TRUE(f.FromGps(Sentence("GPRMC," + std::string(c.utc) + ",A,4807.038,N,01131.000,E,,,,,")));
    EXPECT_EQ(Mid(f.st.commit_record, 18, 8), c.stamp);
  }
  NavFixture zulu;
  zulu.st.settings.pc_clock_utc = -1;
  zulu.st.stamps.ddhhmm = "152200";
  ASSERT_TRUE(zulu.FromGps(Sentence("GPRMC,023519,A,4807.038,N,01131.000,E,,,,,")));
  // The clock already runs on UTC, so no zone shift is applied and the day stays 15.
  EXPECT_EQ(Mid(zulu.st.commit_record, 18, 8), "@150235z");
}

TEST(Nmea, TimesyncSetsTheProgramClockToTheGpsMinutes) {
  struct Case {
    // Both pc and set are seconds since midnight.
    double pc;
    const char* utc;
    double set;
  };
  const Case cases[] = {
      {12 * 3600 + 34 * 60 + 56, "173519", 12 * 3600 + 35 * 60 + 19},
      {12 * 3600 + 59 * 60 + 58, "180003", 13 * 3600 + 3},   // the hour turned on the GPS first
      {13 * 3600 + 1, "175958", 12 * 3600 + 59 * 60 + 58},   // the clock was a little fast
  };
  for (const Case& c : cases) {
    NavFixture f;
    f.platform.now = c.pc;
    f.st.settings.timesync_request = -1;
    f.FromGps(Sentence("GPRMC," + std::string(c.utc) + ",A,4807.038,N,01131.000,E,,,,,"));
    // The clock goes to the nearest time that fits the GPS minutes: from 13:00:01 with GPS
    // 17:59:58 it steps back 3 seconds to 12:59:58, not ahead to 13:59:58.
    EXPECT_EQ(f.platform.now, c.set);
    // The request is good for one setting and is cleared once the clock is set.
    EXPECT_EQ(f.st.settings.timesync_request, 0);
    EXPECT_NE(f.TopLine().find("* PC now locked to GPS mins *"), std::string::npos);
    EXPECT_NE(f.TopLine().find("Program clock = GPS"), std::string::npos);
  }
  // A local clock in a half-hour zone keeps its half hour.
  NavFixture half;
  half.platform.now = 9 * 3600 + 5 * 60;
  half.st.settings.time_zone = -3.5;
  half.st.settings.timesync_request = -1;
  half.FromGps(Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,,,,,"));
  // 12:35:19 UTC less 3.5 hours is 09:05:19. Taking the GPS minutes as they stand would put the
  // clock half an hour off.
  EXPECT_EQ(half.platform.now, 9 * 3600 + 5 * 60 + 19);
  // A corrupt time leaves the request waiting.
  NavFixture bad;
  bad.st.settings.timesync_request = -1;
  bad.FromGps(Sentence("GPRMC,17x519,A,4807.038,N,01131.000,E,,,,,"));
  EXPECT_EQ(bad.st.settings.timesync_request, -1);
  EXPECT_EQ(bad.platform.now, 43200);
}

TEST(Nmea, PdcMeasuresTheOwnErrorAndCorrectsOthers) {
  NavFixture f;
  f.st.settings.pdc_mode = -1;
  f.st.settings.survey_lat = 48.0 + 7.065 / 60;      // 0.035' north of the fix as recorded
  f.st.settings.survey_lon = -(11.0 + 31.00 / 60);   // east is negative
  f.st.map.centre_lat = 48;
  ASSERT_TRUE(f.FromGps(Sentence(kRmc)));
  // The error is the surveyed position minus the fix as recorded: 7.065 - 7.03 = 0.035 minutes,
  // held in degrees.
  EXPECT_NEAR(f.st.nav.pdc_error_lat, 0.035 / 60, 1e-6);  // the fix reads 4807.03
  EXPECT_NEAR(f.st.nav.pdc_error_lon, 0, 1e-5);
  // 0.035 minutes of latitude is 0.035 nautical miles, about 71 yards.
  EXPECT_TRUE(f.platform.tones.empty());                  // within 100 yards

  std::string record;
  ASSERT_TRUE(NmeaFromPacket(f.st, "K1ABC>VELK:" + Sentence(kRmc), 11, "K1ABC", record));
  // The own error is added to the other station's latitude: 7.03 + 0.035 = 7.065, cut to 07.06.
  // Blanks stand in for the zero decimals of the longitude, so the field keeps its 18 columns.
  EXPECT_EQ(Mid(record, 26, 18), "4807.06N/01131   E");  // the conversions' own form

  // An error over 100 yards warns with three tones that sound even with beeps off.
  NavFixture far;
  far.st.settings.pdc_mode = -1;
  far.st.settings.quiet = -1;
  // About 0.08 degrees from the fix, some 5 nautical miles, so far over the limit.
  far.st.settings.survey_lat = 48.2;
  far.st.settings.survey_lon = -11.5;
  ASSERT_TRUE(far.FromGps(Sentence(kRmc)));
  EXPECT_EQ(far.platform.tones.size(), 3u);
  EXPECT_NE(far.TopLine().find(" WARNING!  GPS err > 100 YDS"), std::string::npos);
  EXPECT_EQ(far.st.nav.pdc_error_lat, 0);  // too large to correct with
}

TEST(Nmea, HspSwitchesBackToTheTncOnlyWhileTheGpsIsConnected) {
  NavFixture f;
  f.st.settings.hsp = -1;
  f.st.settings.shared_port = -1;
  f.platform.ports[0].modem = 0;  // DTR low: the switch has the GPS on the port
  std::string record;
  ASSERT_TRUE(DoNMEA(f.st, Sentence(kRmc), 0, "N3OWN", record));
  // Raising both lines gives the port back to the TNC once the fix is in.
  EXPECT_EQ(f.platform.ports[0].modem, kModemDtr | kModemRts);
  EXPECT_NE(f.TopLine().find("Got complete RMC fi"), std::string::npos);

  // A sentence in a packet comes through the TNC: nothing is switched or flushed.
  NavFixture g;
  g.st.settings.hsp = -1;
  g.platform.ports[0].modem = kModemDtr;
  ASSERT_TRUE(NmeaFromPacket(g.st, "K1ABC>VELK:" + Sentence(kRmc), 11, "K1ABC", record));
  EXPECT_EQ(g.platform.ports[0].modem, kModemDtr);
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

TEST(GpsCycle, ACycleTakesGgaAndVtgIntoOneOwnRecordAtOnce) {
  NavFixture f;
  f.platform.ports[1].incoming = Sentence(kGga) + "\r\n" + Sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1") +
                     "\r\n" + Sentence(kVtg) + "\r\n" + Sentence(kGga) + "\r\n";
  ASSERT_TRUE(GpsCycle(f.st));
  EXPECT_TRUE(f.st.nav.cycle_complete);
  EXPECT_EQ(f.st.lists.pending_fix_station, -1);
  EXPECT_EQ(f.Own(), "N3OWN     151200 @151235z4807.03N/01131.00E-055/006/VELK/GGA FIX/A=001789");
  EXPECT_EQ(f.st.lists.track_count, 1);
  EXPECT_EQ(f.st.nav.gps_partial + f.platform.ports[1].incoming, "\r\n" + Sentence(kGga) + "\r\n");  // ended at the VTG
  EXPECT_NE(f.TopLine().find("Got good GGA fix..."), std::string::npos);
  // Nothing runs again before the refresh period has passed.
  EXPECT_FALSE(GpsCycle(f.st));
  f.platform.now += f.st.settings.device_refresh_s + 1;
  EXPECT_TRUE(GpsCycle(f.st));
}

TEST(GpsCycle, AnRmcIsCommittedToTheOwnRowAtOnce) {
  NavFixture f;
  f.platform.ports[1].incoming = Sentence(kRmc) + "\r\n";
  ASSERT_TRUE(GpsCycle(f.st));
  // The record is in row 0 already, without a pending step, and the track list has gained a point.
  EXPECT_EQ(f.Own(), "N3OWN     151200 @151235z4807.03N/01131.00E-084/022/VELK/RMC Fix");
  EXPECT_EQ(f.st.lists.track_count, 1);
}

TEST(GpsCycle, ABacklogIsThrownAwayAndNoiseNeverHoldsTheLoop) {
  NavFixture f;
  // The old sentences report 4000.00N, so the latitude in the own row shows which sentence was
  // used.
  std::string old;
  while (old.size() < 3000) old += Sentence("GPGGA,110000,4000.000,N,07000.000,W,1,08,0.9,1,M,,,,") + "\r\n";
  f.platform.ports[1].incoming = old + Sentence(kRmc) + "\r\n";
  ASSERT_TRUE(GpsCycle(f.st));
  EXPECT_EQ(Mid(f.st.lists.plist[0], 26, 18), "4807.03N/01131.00E");  // the newest was used

  NavFixture noise;
  noise.platform.ports[1].incoming = std::string(300, '\xAA');  // no line end at all
  const double start = noise.platform.now;
  // True says that a cycle ran, not that it found a fix: noise gives true as well.
  ASSERT_TRUE(GpsCycle(noise.st));
  // The cycle itself moves the fake clock on while it waits, so the difference is the time it held
  // the main loop.
  EXPECT_LT(noise.platform.now - start, 3.5);
  EXPECT_FALSE(GpsCycle(noise.st));                  // taken, not waiting to be read again
  EXPECT_EQ(noise.Own(), "N3OWN     150000 @150000/3858.20N/07629.00W-own");
}

}  // namespace
}  // namespace velk::testing
