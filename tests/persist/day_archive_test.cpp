// Day archives: past days' histories and logs gathered compressed, old ones removed, read back.
#include "persist/day_archive.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/civil_time.h"
#include "platform/files.h"
#include "tests/persist/persist_fixture.h"

namespace velk::test {
namespace {

// Runs KeepFolderBounded on real files in a temporary station directory, with today fixed at 15
// January 2026, and checks what it gathers, merges and deletes. The first two tests write files
// whose names carry their day, then compare the sorted folder listing and the text read back from
// the archives. The last test covers the archive names and the errors of ReadDayArchive.
class DayArchiveTest : public PersistTest {
 protected:
  const long today = DaysFromCivil(2026, 1, 15);
  std::vector<std::string> Names(const std::string& dir) const {
    std::vector<std::string> names = ListDir(Path(dir));
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Archive(const std::string& rel) const {
    std::string content;
    EXPECT_EQ(ReadDayArchive(Path(rel), content, 1 << 20), 0) << rel;
    return content;
  }
};

TEST_F(DayArchiveTest, PastDaysOfHistoriesAreGatheredInTimeOrderAndTodaysStay) {
  Write("HSTS/TK141000.HST", "K2 second\r\n");
  // Written after the later file, so the order expected in the archive can't come from the order
  // of writing.
  Write("HSTS/TK140930.HST", "K1 first\r\n");
  Write("HSTS/TK151200.HST", "today\r\n");
  Write("HSTS/TK010800.HST", "new year\r\n");
  Write("HSTS/TK200800.HST", "last december\r\n");  // the latest 20th before today
  Write("HSTS/NOTES.TXT", "not a history\r\n");
  Write("HSTS/TK20251201.HGZ", "");  // 45 days old
  // These names hold only the day of the month and the time: 14 means 14 January, while 20 is past
  // the 15th and so means 20 December. Two files of the 14th, one of the 1st and one of the 20th
  // make 4.
  const DiskUpkeep done = KeepFolderBounded(Path("HSTS"), DayFiles::Histories, today, 30);
  EXPECT_EQ(done.gathered, 4);
  EXPECT_EQ(done.removed, 1);
  EXPECT_EQ(Names("HSTS"), (std::vector<std::string>{"NOTES.TXT", "TK151200.HST", "TK20251220.HGZ",
                                                     "TK20260101.HGZ", "TK20260114.HGZ"}));
  EXPECT_EQ(Archive("HSTS/TK20260114.HGZ"), "K1 first\r\nK2 second\r\n");
  EXPECT_EQ(Archive("HSTS/TK20251220.HGZ"), "last december\r\n");

  // Another file of a gathered day joins its archive; a shorter retention removes the rest.
  Write("HSTS/TK142300.HST", "K3 late\r\n");
  KeepFolderBounded(Path("HSTS"), DayFiles::Histories, today, 30);
  EXPECT_EQ(Archive("HSTS/TK20260114.HGZ"), "K1 first\r\nK2 second\r\nK3 late\r\n");
  Write("HSTS/TK050800.HST", "too old now\r\n");
  const DiskUpkeep shorter = KeepFolderBounded(Path("HSTS"), DayFiles::Histories, today, 7);
  // 20 December is 26 days back, 1 January 14 and the 5th 10, all beyond 7; the archive of the
  // 14th is one day old and stays.
  EXPECT_EQ(shorter.removed, 3);
  EXPECT_EQ(Names("HSTS"), (std::vector<std::string>{"NOTES.TXT", "TK151200.HST", "TK20260114.HGZ"}));
}

TEST_F(DayArchiveTest, LogsOfADayGoIntoOneArchive) {
  Write("LOGS/BL140000.LOG", "beacons\r\n");
  Write("LOGS/DX140100.LOG", "spots\r\n");
  // Here the day is the extension, and the name holds hour and minute.
  Write("LOGS/NMEA0805.14", "$GPGGA\r\n");
  Write("LOGS/BL150000.LOG", "today\r\n");
  Write("LOGS/TK140930.HST", "a history in the wrong folder stays\r\n");
  const DiskUpkeep done = KeepFolderBounded(Path("LOGS"), DayFiles::Logs, today, 30);
  EXPECT_EQ(done.gathered, 3);
  EXPECT_EQ(Names("LOGS"), (std::vector<std::string>{"BL150000.LOG", "LG20260114.LGZ", "TK140930.HST"}));
  EXPECT_EQ(Archive("LOGS/LG20260114.LGZ"), "beacons\r\nspots\r\n$GPGGA\r\n");
}

TEST_F(DayArchiveTest, ArchiveNamesAndBadArchives) {
  EXPECT_EQ(DayArchiveName(DayFiles::Histories, today), "TK20260115.HGZ");
  EXPECT_EQ(DayArchiveName(DayFiles::Logs, today), "LG20260115.LGZ");
  EXPECT_TRUE(IsDayArchiveName("tk20260115.hgz"));
  EXPECT_FALSE(IsDayArchiveName("TK151200.HST"));
  EXPECT_FALSE(IsDayArchiveName("LG20260115.HGZ"));
  std::string content;
  EXPECT_EQ(ReadDayArchive(Path("HSTS/TK20260101.HGZ"), content, 100), kErrNotFound);
  Write("HSTS/TK140930.HST", std::string(300, 'x') + "\r\n");
  KeepFolderBounded(Path("HSTS"), DayFiles::Histories, today, 30);
  // The text is 302 bytes against a limit of 100, and no part of it may be left in content.
  EXPECT_EQ(ReadDayArchive(Path("HSTS/TK20260114.HGZ"), content, 100), kErrBadFileName) << "too large";
  EXPECT_TRUE(content.empty());
}

}  // namespace
}  // namespace velk::test
