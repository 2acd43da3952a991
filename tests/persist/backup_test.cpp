// Backups: the file round trip, Load and Append, damaged files, the names, the FILE commands and the automatic save.
#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "persist/backup.h"
#include "core/lists.h"
#include "persist/text_file.h"
#include "tests/persist/persist_fixture.h"
#include "tests/platform/small_disk.h"

namespace velk::test {
namespace {

class BackupTest : public PersistTest {
 protected:
  // A second station of the same operator (own rows as st's), on the same platform.
  std::unique_ptr<Station> Fresh(const std::string& own_call = "N3OWN") {
    auto s = std::make_unique<Station>();
    s->platform = &fake;
    s->home = home;
    s->layout = st.layout;
    AllocateLists(s->lists);
    EditRow(s->lists.plist, 0) = Fit(own_call + "     151200 @151200/3858.20N/07629.00W-own", 80);
    EditRow(s->lists.latest, 0) = Fit(own_call + "     151200 @151200/VELK 6.8a on line.", 120);
    return s;
  }

  // Fills every kind of line: 78 stations (all lists full), ALL, MAIL mid-ring, 23 hours,
  // messages, an own object being sent, the view.
  void FillEverything(int stations = kListMaxEntries) {
    for (int i = 1; i <= stations; ++i) AddStation("K" + IntText(i));
    for (int i = 1; i <= kListMaxEntries; ++i) AppendAll(st, Fit("K" + IntText(i), 10) + "201530 >all " + IntText(i));
    WriteAt(EditRow(st.lists.plist, 5), 18, "+");
    for (int i = 1; i <= kMailRing; ++i) st.lists.mail[i] = Fit("MAIL " + IntText(i), 80);
    st.lists.mail_index = 9;
    st.lists.heard_slots = kHeardHours;
    for (int s = 1; s <= kHeardHours; ++s) {
      st.lists.heard[s][0] = static_cast<int16_t>(s % 24);
      for (int i = 1; i <= stations; ++i) st.lists.heard[s][i] = static_cast<int16_t>((s * i) % 100);
    }
    st.lists.outgoing_count = 2;
    st.lists.outgoing[1].text = "K1       :hello there{1";
    st.lists.outgoing[2].text = "K2       :*ACK* second{2";
    st.lists.incoming_count = 1;
    st.lists.incoming[1].text = "K3       :to you{7";
    st.map.centre_lat = 38.98333;
    st.map.centre_lon = 76.49;
    st.map.range = 64;
  }
};

TEST_F(BackupTest, WrittenListsComeBackRowForRow) {
  FillEverything();
  const std::string text = BackupText(st);
  auto b = Fresh();
  b->lists.mail_index = 17;  // the ring of the running station is somewhere else
  const BackupReadResult r = ReadBackup(*b, text, false);
  EXPECT_TRUE(r.own);
  EXPECT_EQ(r.skipped, 0);
  const Lists &a = st.lists, &l = b->lists;
  ASSERT_EQ(l.latest_count, a.latest_count);
  ASSERT_EQ(l.plist_count, a.plist_count);
  ASSERT_EQ(l.all_count, kListMaxEntries);  // every ALL row, not 48
  for (int i = 0; i <= a.latest_count; ++i) EXPECT_EQ(l.latest[i], a.latest[i]) << i;
  for (int i = 1; i <= a.plist_count; ++i)
    EXPECT_EQ(l.plist[i], i == 5 ? Left(a.plist[i], 17) + "*" + Mid(a.plist[i], 19) : a.plist[i]) << i;
  for (int i = 1; i <= a.all_count; ++i) EXPECT_EQ(l.all[i], a.all[i]) << i;
  // The MAIL ring in its order, oldest first, with the newest row written last.
  ASSERT_EQ(l.mail_index, kMailRing);
  for (int k = 1; k <= kMailRing; ++k) EXPECT_EQ(l.mail[k], a.mail[(9 + k - 1) % kMailRing + 1]) << k;
  // All 23 hours, every station.
  ASSERT_EQ(l.heard_slots, kHeardHours);
  for (int s = 0; s <= kHeardHours; ++s)
    for (int i = 0; i <= kListMaxEntries; ++i) EXPECT_EQ(l.heard[s][i], a.heard[s][i]) << s << "," << i;
  ASSERT_EQ(l.outgoing_count, 2);
  EXPECT_EQ(l.outgoing[2].text, a.outgoing[2].text);
  ASSERT_EQ(l.incoming_count, 1);
  EXPECT_EQ(l.incoming[1].text, a.incoming[1].text);
  EXPECT_NEAR(b->map.centre_lat, 38.98333, 1e-5);
  EXPECT_NEAR(b->map.centre_lon, 76.49, 1e-5);
  EXPECT_EQ(b->map.range, 64);
  // What was loaded writes back the same file (the held object excepted).
  std::string again = text;
  const std::size_t plus = again.find("p," + RTrim(Left(a.plist[5], 17)));
  ASSERT_NE(plus, std::string::npos);
  again[plus + 2 + 17] = '*';
  EXPECT_EQ(BackupText(*b), again);
}

TEST_F(BackupTest, AnotherStationsFileGivesPositionsButNoMessages) {
  FillEverything(10);
  auto b = Fresh("W9XYZ");
  const BackupReadResult r = ReadBackup(*b, BackupText(st), false);
  EXPECT_FALSE(r.own);
  EXPECT_EQ(r.skipped, 0);
  EXPECT_EQ(b->lists.outgoing_count, 0);
  EXPECT_EQ(b->lists.incoming_count, 0);
  // The file's own station is a station here: row 1; its stations follow one row down, and
  // the hour counts go with their stations by name.
  EXPECT_EQ(Left(b->lists.latest[1], 5), "N3OWN");
  EXPECT_EQ(b->lists.latest[2], st.lists.latest[1]);
  EXPECT_EQ(b->lists.heard[4][2], st.lists.heard[4][1]);
  EXPECT_EQ(b->lists.heard[4][1], 0);
}

TEST_F(BackupTest, AppendAddsRowsAndLeavesTheRest) {
  AddStation("K1");
  AddStation("K2");
  st.lists.mail_index = 1;
  st.lists.mail[1] = Fit("MINE", 80);
  st.lists.heard_slots = 1;
  st.lists.outgoing_count = 1;
  st.lists.outgoing[1].text = "K1       :kept{1";
  const std::string file = BackupText(st);  // written by this station: own row first

  auto other = Fresh();
  AddStation("K9");  // st now K1, K2, K9
  WriteAt(EditRow(st.lists.latest, 1), 18, "newer text");
  WriteAt(EditRow(st.lists.plist, 2), 26, "3901.00N");
  const BackupReadResult r = ReadBackup(st, file, true);
  EXPECT_TRUE(r.appended);
  // The own row of the file is not added again, and K1 and K2 have their rows updated.
  EXPECT_EQ(st.lists.latest_count, 3);
  EXPECT_EQ(st.lists.plist_count, 3);
  EXPECT_EQ(RTrim(Mid(st.lists.latest[1], 18)), ">beacon of K1");
  EXPECT_EQ(Mid(st.lists.plist[2], 26, 8), "3900.00N");
  EXPECT_EQ(Left(st.lists.latest[3], 2), "K9");
  EXPECT_EQ(st.lists.outgoing_count, 1);
  EXPECT_EQ(st.lists.mail_index, 1);
  EXPECT_EQ(RTrim(st.lists.mail[1]), "MINE");

  // On an empty list Append is a Load.
  const BackupReadResult r2 = ReadBackup(*other, file, true);
  EXPECT_FALSE(r2.appended);
  EXPECT_EQ(other->lists.latest_count, 2);
  EXPECT_EQ(other->lists.outgoing_count, 1);
}

TEST_F(BackupTest, DamagedLinesAreSkippedAndCounted) {
  const std::string good_p = "p,K1        201530 @201530/3900.00N/07630.00W>ok";
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {
      {"unknown kind", "x,whatever"},
      {"no comma", "garbage"},
      {"10 kB record", "l," + std::string(10000, 'A')},
      {"P-List record wider than 80", "p," + Fit("K2", 81) + "X"},
      {"garbled %", "p,K3        201530 @2015%0/3900.00N/07630.00W>"},
      {"garbled &", "p,K4        201530 @201530/3900.&0N/07630.00W>"},
      {"no callsign", "p,          201530 @201530/3900.00N/07630.00W>"},
      {"centre that does not read", "c, abc , 76 , 64 "},
      {"range 0", "c, 38 , 76 , 0 "},
      {"hour count that does not read", "h,K1        , 3  x , 999"},
      {"hour count above 99", "h,K1        , 300 , 999"},
      {"hours without the end mark", "h,TIME      , 1  2 "},
      {"binary noise", std::string("\x01\xff,\x00\x7f\x80", 6)},
  };
  for (const Case& c : cases) {
    auto b = Fresh();
    const std::string text = "l,K1        201530 >x\r\n" + good_p + "\r\n" + c.line + "\r\n";
    const BackupReadResult r = ReadBackup(*b, text, false);
    EXPECT_EQ(r.skipped, 1) << c.what;
    EXPECT_EQ(b->lists.plist_count, 1) << c.what;
    EXPECT_EQ(RTrim(b->lists.plist[1]), Mid(good_p, 3)) << c.what;
    EXPECT_EQ(b->lists.latest_count, 1) << c.what;
    EXPECT_EQ(b->map.range, 8192) << c.what;
    for (int i = 0; i < kListRows; ++i) {
      EXPECT_EQ(b->lists.plist[i].size(), 80u) << c.what;
      EXPECT_EQ(b->lists.latest[i].size(), 120u) << c.what;
    }
  }
}

TEST_F(BackupTest, MoreRowsThanTheListsHoldKeepTheLastInTheLastRow) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "a,K" + IntText(i) + "        201530 >x\r\n";
  for (int i = 1; i <= 30; ++i) text += "r,MAIL " + IntText(i) + "\r\n";
  auto b = Fresh();
  const BackupReadResult r = ReadBackup(*b, text, false);
  EXPECT_EQ(b->lists.all_count, kListMaxEntries);
  EXPECT_EQ(Left(b->lists.all[kListMaxEntries], 4), "K100");
  EXPECT_EQ(b->lists.mail_index, kMailRing);
  EXPECT_EQ(RTrim(b->lists.mail[1]), "MAIL 1");
  EXPECT_EQ(r.skipped, 0);  // not damaged: there is no room for them
  EXPECT_EQ(r.no_room, (100 - 78) + (30 - 23));
}

TEST_F(BackupTest, ATruncatedFileLoadsWhatItHasBeforeTheCutRecord) {
  FillEverything();
  const std::string text = BackupText(st);
  auto b = Fresh();
  const std::size_t cut = text.find("p,K40");
  const BackupReadResult r = ReadBackup(*b, text.substr(0, cut + 20), false);
  EXPECT_EQ(b->lists.latest_count, kListMaxEntries);
  EXPECT_EQ(b->lists.plist_count, 39);  // the cut record is damaged: no row without a position
  EXPECT_EQ(b->lists.all_count, 0);
  EXPECT_EQ(r.skipped, 1);
  // Cut at a line end, or ended by a DOS editor's Ctrl-Z, nothing is damaged.
  EXPECT_EQ(ReadBackup(*Fresh(), text.substr(0, cut), false).skipped, 0);
  EXPECT_EQ(ReadBackup(*Fresh(), text.substr(0, cut) + "\x1a", false).skipped, 0);
}

TEST_F(BackupTest, ACutBackupIsKeptAsBadAndRowsWithoutRoomAreSaidSo) {
  AddStation("K1");
  const std::string cut = BackupText(st) + "p,K2        201530 @2015";
  Write("BAKS/BACKUP.BK", cut);
  st.pending_command = "L";
  Type("B");
  LoadBackup(st);
  EXPECT_TRUE(OnScreen("1 damaged lines skipped, the file is kept as BACKUP.BK.bad"));
  EXPECT_EQ(Read("BAKS/BACKUP.BK.bad"), cut);
  EXPECT_EQ(st.lists.plist_count, 1);

  std::string many;
  for (int i = 1; i <= 80; ++i) many += "a,K" + IntText(i) + "        201530 >x\r\n";
  Write("BAKS/MANY.BK", many);
  Type("MANY");
  LoadBackup(st);
  EXPECT_TRUE(OnScreen("MANY.BK: 2 rows found no room in the lists")) << Screen();
}

TEST_F(BackupTest, AFileWithNothingReadableChangesNothing) {
  AddStation("K1");
  const BackupReadResult r = ReadBackup(st, "MAPLIST\r\nnot a backup\r\n\x1a", false);
  EXPECT_TRUE(r.nothing);
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(st.lists.plist_count, 1);
  EXPECT_EQ(st.lists.latest_count, 1);
}

// A packet text holding a line feed cannot smuggle a line of its own into the file.
TEST_F(BackupTest, ALineFeedInsideARecordCannotAddALine) {
  AddStation("K1");
  WriteAt(EditRow(st.lists.latest, 1), 18, "hi\np,EVIL      201530 @201530/3900.00N/07630.00W>");
  auto b = Fresh();
  const BackupReadResult r = ReadBackup(*b, BackupText(st), false);
  EXPECT_EQ(r.skipped, 0);
  EXPECT_EQ(b->lists.plist_count, 1);
  EXPECT_EQ(Left(b->lists.plist[1], 2), "K1");
  EXPECT_EQ(b->lists.latest_count, 1);
}

TEST_F(BackupTest, LoadForgetsPointersIntoTheOldRows) {
  AddStation("K1");
  AddStation("K2");
  st.lists.tracked = 2;
  st.lists.alarm = 1;
  st.lists.hooked = 2;
  st.lists.beacon_log_marker = "old";
  ReadBackup(st, "p,K7        201530 @201530/3900.00N/07630.00W>\r\n", false);
  EXPECT_EQ(st.lists.tracked, -1);
  EXPECT_EQ(st.lists.alarm, -1);
  EXPECT_EQ(st.lists.hooked, -1);
  EXPECT_EQ(st.lists.beacon_log_marker, "");
}

TEST(BackupNames, ReloadAndSaveNames) {
  struct Case {
    const char* answer;
    bool hf;
    const char* reload;
  };
  const Case cases[] = {
      {"146", false, "FREQ146.BK"},   {"14", true, "HF14.BK"},        {"FREQ-146.52", false, "FREQ-146.52"},
      {"b", false, "BACKUP.BK"},      {"12345", false, "12345.BK"},   {"1234567", true, "1234567.BK"},
      {"field", false, "FIELD.BK"},   {".X", false, ".X.BK"},         {"", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReloadFileName(c.answer, c.hf), c.reload) << c.answer;
  EXPECT_EQ(SaveFileName("none"), "NONE.BK");
  EXPECT_EQ(SaveFileName("backup"), "BACKUP.BK");
  EXPECT_EQ(SaveFileName("A.B"), "A.B.BK");  // a "." in the first two characters does not count
  EXPECT_EQ(SaveFileName("FREQ-146.52"), "FREQ-146.52");
  EXPECT_EQ(PlaceInBaks("FREQ146.BK"), "BAKS\\FREQ146.BK");
  EXPECT_EQ(PlaceInBaks("\\ROOT.BK"), "\\ROOT.BK");
  EXPECT_EQ(PlaceInBaks("C:X.BK"), "C:X.BK");
  EXPECT_EQ(PlaceInBaks(".\\X.BK"), ".\\X.BK");
  EXPECT_TRUE(IsFrequencyName("HF14.BK"));
  EXPECT_TRUE(IsFrequencyName("FREQ146.BK"));
  EXPECT_FALSE(IsFrequencyName("BACKUP.BK"));
}

TEST_F(BackupTest, LoadByDigitsFindsTheFrequencyFileAndSaveOffersIt) {
  AddStation("K1");
  Write("BAKS/FREQ146.BK", BackupText(st));
  auto b = Fresh();
  b->pending_command = "L";
  Type("146");
  LoadBackup(*b);
  EXPECT_EQ(b->lists.latest_count, 1);
  EXPECT_EQ(b->persist.backup.freq_file, "FREQ146.BK");
  EXPECT_EQ(b->screen, Screen::Latest);
  EXPECT_EQ(b->settings.fade, 0);  // not the standard backup: the fade display goes off

  fake.keys.push_back("\r");  // take the offered name
  SaveBackup(*b);
  EXPECT_TRUE(OnScreen("Enter NONE or filename if other than (FREQ146.BK)"));
  EXPECT_TRUE(Exists("BAKS/FREQ146.BK"));
}

TEST_F(BackupTest, LoadOfAMissingFileChangesNothing) {
  AddStation("K1");
  st.pending_command = "L";
  Type("999");
  LoadBackup(st);
  EXPECT_TRUE(OnScreen("BAKS\\FREQ999.BK-NotFound"));
  EXPECT_EQ(st.lists.latest_count, 1);
  EXPECT_EQ(st.persist.backup.freq_file, "FREQ999.BK");
  Type("");
  LoadBackup(st);
  EXPECT_TRUE(OnScreen("load aborted..."));
}

TEST_F(BackupTest, SaveAnswers) {
  AddStation("K1");
  st.lists.track_count = 1;
  st.lists.track[1] = st.lists.plist[1];
  Type("none");
  EXPECT_EQ(SaveWithName(st, "BK201530.BK"), SaveOutcome::NotWanted);
  EXPECT_TRUE(std::filesystem::is_empty(Path("BAKS")));

  Type("backup");
  EXPECT_EQ(SaveWithName(st, "BK201530.BK"), SaveOutcome::Written);
  EXPECT_TRUE(Exists("BAKS/BACKUP.BK"));
  EXPECT_TRUE(std::filesystem::is_empty(Path("HSTS")));
  EXPECT_TRUE(std::filesystem::is_empty(Path("LOGS")));

  // Any other name is a system save: track history and beacon log too, logging off or not.
  AppendAll(st, "K1        201530 >x");
  Type("");
  EXPECT_EQ(SaveWithName(st, "BK201530.BK"), SaveOutcome::Written);
  EXPECT_TRUE(Exists("BAKS/BK201530.BK"));
  EXPECT_TRUE(Exists("HSTS/TK201530.HST"));
  EXPECT_TRUE(Exists("LOGS/BL201530.LOG"));
}

TEST_F(BackupTest, ASaveIntoAMissingFolderSaysSoAndWritesNothing) {
  std::filesystem::remove_all(Path("BAKS"));
  Type("");
  EXPECT_EQ(SaveWithName(st, "BACKUP.BK"), SaveOutcome::Failed);
  EXPECT_TRUE(OnScreen("ERROR! Check your VELK SUBDIR"));  // the trap's word on the top line
  EXPECT_TRUE(OnScreen("NOT SAVED"));
  EXPECT_FALSE(Exists("BAKS"));
}

TEST_F(BackupTest, ADamagedBackupIsKeptBeforeAnythingReplacesIt) {
  AddStation("K1");
  const std::string damaged = BackupText(st) + "x,noise\r\np,K2        201530 @20%530/3900.00N/07630.00W>\r\n";
  Write("BAKS/BACKUP.BK", damaged);
  st.pending_command = "L";
  Type("B");
  LoadBackup(st);
  EXPECT_TRUE(OnScreen("2 damaged lines skipped, the file is kept as BACKUP.BK.bad"));
  EXPECT_EQ(Read("BAKS/BACKUP.BK.bad"), damaged);
  EXPECT_EQ(st.lists.plist_count, 1);
  EXPECT_EQ(st.settings.fade, -1);  // the standard backup leaves the fade display alone
}

TEST_F(BackupTest, TheFirstSaveOfARunKeepsTheEarlierBackup) {
  AddStation("K1");
  const std::string earlier = BackupText(st);
  Write("BAKS/BACKUP.BK", earlier);
  AddStation("K2");
  ASSERT_EQ(WriteBackup(st, "BAKS\\BACKUP.BK"), 0);
  EXPECT_EQ(Read("BAKS/BACKUP.BK.old"), earlier);
  EXPECT_EQ(Read("BAKS/BACKUP.BK"), BackupText(st));
  AddStation("K3");
  ASSERT_EQ(WriteBackup(st, "BAKS\\BACKUP.BK"), 0);
  EXPECT_EQ(Read("BAKS/BACKUP.BK.old"), earlier);  // only the earlier run's file

  // An earlier file that does not read cleanly is kept as .bad, with a notice.
  auto b = Fresh();
  Write("BAKS/BACKUP.BK", "p,K1        201530 @20&530/3900.00N/07630.00W>\r\n");
  ASSERT_EQ(WriteBackup(*b, "BAKS\\BACKUP.BK"), 0);
  EXPECT_TRUE(Exists("BAKS/BACKUP.BK.bad"));
  EXPECT_TRUE(OnScreen("did not read cleanly: kept as BACKUP.BK.bad"));
}

// A write cut short by a kill leaves its temporary file; the next save clears old ones.
TEST_F(BackupTest, OldTemporariesOfAnUnfinishedWriteGo) {
  Write("BAKS/.BACKUP.BK.a1B2c3", "half a file");
  Write("BAKS/.BACKUP.BK.x9Y8z7", "being written right now");
  std::filesystem::last_write_time(Path("BAKS/.BACKUP.BK.a1B2c3"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(WriteBackup(st, "BAKS\\BACKUP.BK"), 0);
  EXPECT_FALSE(Exists("BAKS/.BACKUP.BK.a1B2c3"));
  EXPECT_TRUE(Exists("BAKS/.BACKUP.BK.x9Y8z7"));
}

TEST_F(BackupTest, AutoSaveWritesEveryTenMinutesWhenTheListsChanged) {
  fake.now = 1000;
  EXPECT_FALSE(AutoSave(st));  // the first look notes the start
  fake.now += 601;
  EXPECT_FALSE(AutoSave(st));  // nothing changed
  EXPECT_FALSE(Exists("BAKS/BACKUP.BK"));
  AddStation("K1");
  fake.now += 300;
  EXPECT_FALSE(AutoSave(st));  // not yet ten minutes since the last look
  fake.now += 301;
  EXPECT_TRUE(AutoSave(st));
  EXPECT_EQ(Read("BAKS/BACKUP.BK"), BackupText(st));
  EXPECT_EQ(Beeps(), 0);  // quietly
  fake.now += 601;
  EXPECT_FALSE(AutoSave(st));  // written already

  // A failing save says so once and keeps the old file.
  AddStation("K2");
  std::filesystem::remove_all(Path("BAKS"));
  fake.now += 601;
  EXPECT_FALSE(AutoSave(st));
  EXPECT_TRUE(OnScreen("Automatic save: BACKUP.BK NOT SAVED (No such directory)"));
}

TEST_F(BackupTest, EndOfRunSavesTheListsAndTheTrackMemory) {
  Write("BAKS/BACKUP.BK", "earlier");
  EXPECT_EQ(EndOfRunSave(st), "still starting: lists not saved");
  AutoSave(st);  // the main loop's first pass notes the start
  EXPECT_NE(EndOfRunSave(st).find("lists unchanged"), std::string::npos);
  EXPECT_EQ(Read("BAKS/BACKUP.BK"), "earlier");
  AddStation("K1");
  st.lists.track_count = 1;
  st.lists.track[1] = st.lists.plist[1];
  const std::string said = EndOfRunSave(st);
  EXPECT_NE(said.find("lists saved"), std::string::npos) << said;
  EXPECT_EQ(Read("BAKS/BACKUP.BK"), BackupText(st));
  EXPECT_EQ(Read("HSTS/TK201530.HST"), RTrim(st.lists.plist[1]) + "\r\n");
  EXPECT_EQ(Beeps(), 0);
}

// The disk-full case on a small tmpfs (root only; skipped where mounting is refused).
TEST_F(BackupTest, AFullDiskLeavesTheOldBackupWhole) {
  const std::filesystem::path mnt = home / "small";
  const SmallDisk disk(mnt, 64);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
  std::filesystem::create_directories(mnt / "BAKS");
  st.home = mnt;
  AddStation("K1");
  ASSERT_EQ(WriteBackup(st, "BAKS\\BACKUP.BK"), 0);
  const std::string old = BackupText(st);
  disk.Fill();
  for (int i = 2; i <= 60; ++i) AddStation("K" + IntText(i));
  EXPECT_NE(WriteBackup(st, "BAKS\\BACKUP.BK"), 0);
  EXPECT_TRUE(OnScreen("BAKS\\BACKUP.BK NOT SAVED (disk full); the old file is kept"));
  std::ifstream in(mnt / "BAKS" / "BACKUP.BK", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), old);
  std::filesystem::remove(mnt / "filler");
}

}  // namespace
}  // namespace velk::test
