// Track history, beacon log and NMEA log: names, when they are written, failures, and reading a track file back.
#include <string>

#include "persist/beacon_log.h"
#include "core/lists.h"
#include "persist/nmea_log.h"
#include "persist/track_history.h"
#include "tests/persist/persist_fixture.h"

namespace velk::test {
namespace {

class LogsTest : public PersistTest {
 protected:
  // n stations in the P-List and n records in the track memory.
  void Track(int n) {
    for (int i = 1; i <= n; ++i) {
      if (i <= kListMaxEntries) AddStation("K" + IntText(i));
      st.lists.track_count = i;
      st.lists.track[i] = Fit("K" + IntText(i) + "        201530 @201530/3900.00N/07630.00W>", 80);
    }
  }
};

TEST_F(LogsTest, FileNamesFromTheCurrentTime) {
  EXPECT_EQ(TrackHistoryName(st), "TK201530.HST");
  EXPECT_EQ(BeaconLogName(st), "BL201530.LOG");
  st.settings.dx_mode = -1;
  EXPECT_EQ(BeaconLogName(st), "DX201530.LOG");
  st.stamps.ddhhmm = "070805";
  EXPECT_EQ(NmeaLogName(st), "logs\\NMEA0805.07");
}

TEST_F(LogsTest, TrackHistoryWithLoggingOffResetsWithoutAFile) {
  Track(3);
  EXPECT_TRUE(SaveTrackHistory(st, false));
  EXPECT_TRUE(std::filesystem::is_empty(Path("HSTS")));
  EXPECT_EQ(st.lists.track_count, 3);  // a copy of the P-List
  EXPECT_EQ(st.lists.track[2], st.lists.plist[2]);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(LogsTest, TrackHistoryIsWrittenWhenLoggingOrForced) {
  Track(2);
  st.lists.track[2] = Fit("K2        201530 @201530/3901.00N/07631.00W>moved", 80);
  st.settings.logging = -1;
  ASSERT_TRUE(SaveTrackHistory(st, false));
  EXPECT_EQ(Read("HSTS/TK201530.HST"), "K1        201530 @201530/3900.00N/07630.00W>\r\n"
                                       "K2        201530 @201530/3901.00N/07631.00W>moved\r\n");
  EXPECT_TRUE(OnScreen(" | TRACK-HISTORY=TK201530.HST"));
  // The restarted memory is known to the file: saved again, it writes nothing twice.
  st.settings.logging = 0;
  EXPECT_FALSE(SaveTrackHistory(st, true));
  // A second save in the same minute keeps the first one's records and adds the new one.
  AddToTrack(st, 1);
  ASSERT_TRUE(SaveTrackHistory(st, true));
  const std::string both = Read("HSTS/TK201530.HST");
  EXPECT_EQ(both.find("moved"), both.rfind("moved"));
  EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 3);
}

TEST_F(LogsTest, TheRestartedMemoryLeavesOutStationsNotYetPlaced) {
  Track(2);
  AddStation("K3");  // the row of a station heard but not yet placed
  WriteAt(EditRow(st.lists.plist, 3), 18, "@******/0000.00N/00000.00W/000/000");
  ASSERT_TRUE(SaveTrackHistory(st, false));
  EXPECT_EQ(st.lists.track_count, 2);
  std::string record;
  EXPECT_FALSE(ParseTrackLine(RTrim(st.lists.plist[3]), record));
}

TEST_F(LogsTest, TrackHistoryWithoutItsFolderKeepsTheMemory) {
  Track(5);
  std::filesystem::remove_all(Path("HSTS"));
  st.settings.logging = -1;
  EXPECT_FALSE(SaveTrackHistory(st, false));
  EXPECT_EQ(st.lists.track_count, 5);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(OnScreen("ERROR! Check your VELK SUBDIR"));
  EXPECT_TRUE(OnScreen("TRACK HISTORY NOT SAVED"));
}

TEST_F(LogsTest, TheStepSavesANearlyFullMemoryOnceUntilItGrows) {
  Track(kTrackRows - 3);
  st.settings.logging = -1;
  SaveFullTrackMemory(st);
  EXPECT_FALSE(Exists("HSTS/TK201530.HST"));  // 197: room left
  st.lists.track_count++;                     // 198
  SaveFullTrackMemory(st);
  EXPECT_TRUE(Exists("HSTS/TK201530.HST"));
  EXPECT_EQ(st.lists.track_count, kListMaxEntries);

  // Failing: tried once, again only after the memory grew; never past record 199.
  std::filesystem::remove_all(Path("HSTS"));
  st.lists.track_count = kTrackRows - 2;
  SaveFullTrackMemory(st);
  const int errors = st.error_count;
  SaveFullTrackMemory(st);
  EXPECT_EQ(st.error_count, errors);
  AddToTrack(st, 1);
  AddToTrack(st, 1);
  EXPECT_EQ(st.lists.track_count, kTrackRows - 1);
  SaveFullTrackMemory(st);
  EXPECT_EQ(st.error_count, errors + 1);
}

TEST_F(LogsTest, ReadingATrackFilePassesOverBrokenLines) {
  const std::string good = "W3ABC     201530 @201530/3900.00N/07630.00W>";
  const std::string vague = "W3ABC     201530 @201530/39  .  N/076  .  W>";  // less precise position
  const std::string content = good + "\r\n" + vague + "\n" + std::string(10000, 'x') + "\r\n" +
                              "          201530 @201530/3900.00N/07630.00W>\r\n" +   // no callsign
                              "W3ABC     201530 @20%530/3900.00N/07630.00W>\r\n" +   // garbled
                              "W3ABC     201530 @201530/9900.00N/07630.00W>\r\n" +   // latitude 99
                              "W3ABC     201530 @201530/3900.00X/07630.00W>\r\n" +   // hemisphere
                              "W3ABC     201530\r\n" +                               // cut short
                              "\r\n" + std::string("\x80\x01\xff", 3) + "\r\n\x1a";
  const TrackFile f = ReadTrackHistory(content);
  ASSERT_EQ(f.records.size(), 2u);
  EXPECT_EQ(f.records[0], Fit(good, 80));
  EXPECT_EQ(f.records[1], Fit(vague, 80));
  EXPECT_EQ(f.skipped, 7);
}

TEST_F(LogsTest, BeaconLogWritesTheAllListAndNotesTheMarker) {
  for (int i = 1; i <= 3; ++i) AppendAll(st, Fit("K" + IntText(i), 10) + "201530 >beacon " + IntText(i));
  EXPECT_TRUE(SaveBeaconLog(st, false));  // logging off: nothing written, the marker stays
  EXPECT_TRUE(std::filesystem::is_empty(Path("LOGS")));
  EXPECT_EQ(st.lists.beacon_log_marker, "");
  EXPECT_EQ(Beeps(), 1);

  st.settings.logging = -1;
  EXPECT_TRUE(SaveBeaconLog(st, false));
  EXPECT_EQ(Read("LOGS/BL201530.LOG"),
            "K1        201530 >beacon 1\r\nK2        201530 >beacon 2\r\nK3        201530 >beacon 3\r\n");
  EXPECT_EQ(RTrim(st.lists.beacon_log_marker), "K2        201530 >beacon 2");
  EXPECT_TRUE(OnScreen(" | BEACON-LOG=BL201530.LOG"));

  std::filesystem::remove_all(Path("LOGS"));
  st.lists.beacon_log_marker = "kept";
  EXPECT_FALSE(SaveBeaconLog(st, true));
  EXPECT_EQ(st.lists.beacon_log_marker, "kept");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(LogsTest, AFullAllListMakesTheLogDueAndTheStepWritesIt) {
  st.settings.logging = -1;
  for (int i = 1; i < kListMaxEntries; ++i) AppendAll(st, Fit("K" + IntText(i), 10) + "201530 >b");
  BeaconLogStep(st);
  EXPECT_FALSE(Exists("LOGS/BL201530.LOG"));
  // The list full: the first log is written before the run's first beacon can drop out.
  AppendAll(st, "K78       201530 >b");
  EXPECT_TRUE(st.lists.log_due);
  BeaconLogStep(st);
  EXPECT_FALSE(st.lists.log_due);
  EXPECT_EQ(Left(Read("LOGS/BL201530.LOG"), 3), "K1 ");
  AppendAll(st, "K99       201530 >b");  // K1 goes, logged already
  EXPECT_FALSE(st.lists.log_due);
}

// With logging off the marker stays while the rows move on; once it has left the list the
// log is still due, so turning logging on again writes it.
TEST_F(LogsTest, ALogIsStillDueAfterTheMarkerLeftTheList) {
  for (int i = 1; i <= kListMaxEntries; ++i) AppendAll(st, Fit("K" + IntText(i), 10) + "201530 >b");
  st.settings.logging = -1;
  SaveBeaconLog(st, false);  // marker: K77
  st.settings.logging = 0;
  for (int i = 100; i < 100 + kListMaxEntries; ++i) {
    AppendAll(st, Fit("K" + IntText(i), 10) + "201530 >b");
    BeaconLogStep(st);  // logging off: nothing written, the marker stays
  }
  EXPECT_EQ(Left(st.lists.beacon_log_marker, 3), "K77");
  const int beeps = Beeps();
  AppendAll(st, "K998      201530 >b");
  BeaconLogStep(st);
  EXPECT_EQ(Beeps(), beeps);  // not due over and over while logging is off
  st.settings.logging = -1;
  AppendAll(st, "K999      201530 >b");
  EXPECT_TRUE(st.lists.log_due);
  BeaconLogStep(st);
  EXPECT_NE(Read("LOGS/BL201530.LOG").find("K999"), std::string::npos);
}

TEST_F(LogsTest, NmeaLogOpenLogAndClose) {
  st.stamps.ddhhmm = "070805";
  LogNmeaSentence(st, "N3OWN", "$GPRMC,closed");  // closed: nothing
  OpenNmeaLog(st);
  ASSERT_TRUE(st.persist.nmea_log.open);
  EXPECT_TRUE(OnScreen("OPENING NMEA FILE: logs\\NMEA0805.07"));
  LogNmeaSentence(st, "N3OWN", "$GPGGA,1");
  LogNmeaSentence(st, "K1-9", "$GPRMC,2");
  EXPECT_EQ(Read("LOGS/NMEA0805.07"), "N3OWN     $GPGGA,1\r\nK1-9      $GPRMC,2\r\n");
  OpenNmeaLog(st);
  EXPECT_TRUE(OnScreen("LOG FILE logs\\NMEA0805.07 IS OPEN..."));
  EXPECT_EQ(Beeps(), 2);

  // A write that fails closes the log with a notice.
  std::filesystem::remove_all(Path("LOGS"));
  LogNmeaSentence(st, "N3OWN", "$GPGGA,3");
  EXPECT_FALSE(st.persist.nmea_log.open);
  EXPECT_TRUE(OnScreen("NMEA LOG logs\\NMEA0805.07 closed"));
}

}  // namespace
}  // namespace velk::test
