// Tests of the station list operations: full lists, deletes, commits, ordering and the HEARD log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/lists.h"
#include "app/lists_dump.h"
#include "core/station.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"
#include "app/commit.h"

namespace velk {
namespace {

// Runs the list operations on a Station tied to the fake platform, so that clock, tones and screen
// can be set and read back. Entries count from 1; in the P-List and the latest list row 0 is the
// own station. Marks, digis, heard counts and pointers such as tracked, alarm and hooked go by row
// number, so many tests move rows and check that what belongs to a station moved along or was
// forgotten. SetUp builds fresh lists, and tests with a table of cases call it again before each
// case.
class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assigning a new Station drops whatever the last case left, the platform pointer and the
    // lists included, so both are set up again below.
    st = Station{};
    fake.tones.clear();
    st.platform = &fake;
    AllocateLists(st.lists);
    st.stamps.receive_stamp = "151200 ";
    EditRow(st.lists.plist, 0) = Fit("OWN", 80);
    EditRow(st.lists.latest, 0) = Fit("OWN", 120);
  }
  // Adds stations S1..Sn to the P-List.
  void FillPList(int n) {
    for (int i = 1; i <= n; ++i) AddPList(st, "S" + std::to_string(i));
  }
  std::string Call(int row) { return RTrim(Left(st.lists.plist[row], 10)); }

  test::FakePlatform fake;
  Station st;
};

TEST_F(ListsTest, FindTakesTheFirstRowAndMissesWithMinusOne) {
  EditRow(st.lists.plist, 0) = Fit("N0CALL", 80);
  AddPList(st, "N0CALL");
  AddPList(st, "K1ABC");
  // Row 0 is searched too and wins over the same call in row 1.
  EXPECT_EQ(FindPList(st, "N0CALL"), 0);
  EXPECT_EQ(FindPList(st, "K1ABC"), 2);
  // K1AB is only the beginning of K1ABC: the whole ten-column key has to match, and the miss also
  // clears the current row.
  EXPECT_EQ(FindPList(st, "K1AB"), -1);
  EXPECT_EQ(st.lists.current, -1);
  AddLatest(st, "K1ABC");
  EXPECT_EQ(FindLatest(st, "K1ABC"), 1);
  EXPECT_EQ(FindLatest(st, "W9XYZ"), -1);
}

// The first row 0..count whose columns 1-10 hold the call, read from the rows themselves.
int ScanFor(const KeyedRows& rows, int count, const std::string& call) {
  for (int i = 0; i <= count; ++i)
    if (Fit(rows[i], 10) == Fit(call, 10)) return i;  // a short row reads blank-padded
  return -1;
}

// ScanFor reads the rows afresh each time, so a lookup that keeps its own record of where calls
// are and misses a write or a move disagrees with it.
TEST_F(ListsTest, LookupsFollowTheRowsThroughEveryWriteAndMove) {
  Lists& l = st.lists;
  auto expect_found_as_scanned = [&](const char* step) {
    for (int i = 0; i <= 100; ++i) {
      const std::string call = "S" + std::to_string(i);
      EXPECT_EQ(FindPList(st, call), ScanFor(l.plist, l.plist_count, call)) << step << " " << call;
      EXPECT_EQ(FindLatest(st, call), ScanFor(l.latest, l.latest_count, call)) << step << " " << call;
    }
  };
  for (int i = 1; i <= 90; ++i) {  // full lists give up row 1 for each station past 78
    AddPList(st, "S" + std::to_string(i));
    AddLatest(st, "S" + std::to_string(i));
  }
  // After 90 additions S1 to S12 are gone and rows 1 to 78 hold S13 to S90.
  expect_found_as_scanned("full");
  DeletePList(st, 5);
  DeleteLatest(st, 40);
  expect_found_as_scanned("deleted");
  // The blanks overwrite the rest of the ten-column key. Row 7 held S20 after the deletion, so S20
  // must now miss and S99 be found.
  WriteAt(EditRow(l.plist, 7), 1, "S99       ");  // a key written in place
  EditRow(l.latest, 8) = Fit("S7", kLatestWidth);  // two rows with one key: the first is found
  EditRow(l.latest, 9) = Fit("S7", kLatestWidth);
  // S55 is also further down, in row 42, so the search has to settle on row 10.
  EditRow(l.plist, 10) = "S55";  // a row shorter than its key
  expect_found_as_scanned("rewritten");
  WriteAt(EditRow(l.plist, 20), 11, "010000");  // the oldest stamps go first
  WriteAt(EditRow(l.latest, 30), 11, "010000");
  OrderLists(st);
  expect_found_as_scanned("ordered");
  ClearAllLists(st);
  expect_found_as_scanned("cleared");
}

TEST_F(ListsTest, NewPListRowLayout) {
  const int row = AddPList(st, "K1ABC-9");
  EXPECT_EQ(row, 1);
  EXPECT_EQ(st.lists.current, 1);
  EXPECT_EQ(st.lists.plist[1], Fit("K1ABC-9   151200 @******/0000.00N/00000.00W/000/000", 80));
  EXPECT_EQ(st.lists.object_interval_s[1], 8);
  EXPECT_EQ(st.lists.object_next_s[1], 0);
}

TEST_F(ListsTest, FullPListDropsRowOneAndPointersFollowTheirStations) {
  FillPList(78);
  st.lists.tracked = 5;   // S5
  st.lists.alarm = 40;    // S40
  st.lists.hooked = 3;
  st.lists.mark[10] = 1;  // S10 marked
  WriteAt(EditRow(st.lists.plist, 1), 18, "+");  // row 1 goes even as an own object
  // Dropping row 1 moves each later row down by one: S5 goes from row 5 to 4, S40 from 40 to 39
  // and the mark of S10 from 10 to 9.
  AddPList(st, "NEW");
  EXPECT_EQ(st.lists.plist_count, 78);
  EXPECT_EQ(Call(1), "S2");
  EXPECT_EQ(Call(77), "S78");
  EXPECT_EQ(Call(78), "NEW");
  EXPECT_EQ(st.lists.current, 78);
  EXPECT_EQ(Call(st.lists.tracked), "S5");
  EXPECT_EQ(Call(st.lists.alarm), "S40");
  EXPECT_EQ(st.lists.mark[9], 1);
  // The hooked row is forgotten, not moved along, even though S3 is still in the list.
  EXPECT_EQ(st.lists.hooked, -1);
}

TEST_F(ListsTest, FullListDropsTheTrackedStationItself) {
  FillPList(78);
  // Row 1 is the one that makes room, so a pointer to it has no station left and becomes -1.
  st.lists.tracked = 1;
  AddPList(st, "NEW");
  EXPECT_EQ(st.lists.tracked, -1);
}

TEST_F(ListsTest, FullLatestShiftsDigisAndHeardCounts) {
  st.lists.heard_slots = 2;
  for (int i = 1; i <= 78; ++i) {
    AddLatest(st, "S" + std::to_string(i));
    EditRow(st.lists.digis, i) = Fit(" S" + std::to_string(i) + ">VELK", 80);
    // heard is indexed by hour slot, then row. The two slots get numbers 100 apart, so that a
    // mix-up between them shows: S78 brings its 178 in slot 2 from row 78 to 77.
    st.lists.heard[1][i] = static_cast<int16_t>(i);
    st.lists.heard[2][i] = static_cast<int16_t>(i + 100);
  }
  AddLatest(st, "NEW");
  EXPECT_EQ(st.lists.latest_count, 78);
  EXPECT_EQ(RTrim(Left(st.lists.latest[1], 10)), "S2");
  EXPECT_EQ(RTrim(Left(st.lists.latest[78], 10)), "NEW");
  EXPECT_EQ(Mid(st.lists.latest[78], 18, 3), "NEW");
  EXPECT_EQ(RTrim(st.lists.digis[1]), " S2>VELK");
  EXPECT_EQ(RTrim(st.lists.digis[78]), "");
  EXPECT_EQ(st.lists.heard[1][1], 2);
  EXPECT_EQ(st.lists.heard[2][77], 178);
  // The freed last row starts at zero; otherwise the new station would inherit the 78 of S78.
  EXPECT_EQ(st.lists.heard[1][78], 0);
  EXPECT_EQ(st.lists.status_word, "Add:");
}

TEST_F(ListsTest, DxLineAddsDxClusterUserWithoutStatusWord) {
  st.lists.status_word = "Hrd:";
  AddLatest(st, "DX1", true);
  EXPECT_EQ(Mid(st.lists.latest[1], 18, 14), "DXcluster user");
  EXPECT_EQ(st.lists.status_word, "Hrd:");
}

TEST_F(ListsTest, FullAllListLosesRowOneAndRaisesLogDueOnlyForUnloggedRows) {
  struct Case {
    std::string marker_row;  // "" marker empty, else the row number it equals
    bool due;
  };
  // The marker is the text of a row. When A1 drops out, an empty marker or one equal to row 1 or 2
  // raises log_due, and one equal to row 3 does not.
  for (const Case& c : {Case{"", true}, Case{"1", true}, Case{"2", true}, Case{"3", false}}) {
    SetUp();
    st.lists.all_count = 0;
    st.lists.log_due = false;
    for (int i = 1; i <= 78; ++i) AppendAll(st, "A" + std::to_string(i));
    // The 78 additions may have touched the flag; clearing it leaves the outcome to the one
    // addition under test.
    st.lists.log_due = false;
    st.lists.beacon_log_marker =
        c.marker_row.empty() ? "" : st.lists.all[std::stoi(c.marker_row)];
    AppendAll(st, "NEWEST");
    EXPECT_EQ(st.lists.log_due, c.due) << c.marker_row;
    EXPECT_EQ(st.lists.all_count, 78);
    EXPECT_EQ(RTrim(st.lists.all[1]), "A2");
    EXPECT_EQ(RTrim(st.lists.all[77]), "A78");
    EXPECT_EQ(RTrim(st.lists.all[78]), "NEWEST");
  }
}

TEST_F(ListsTest, DeletingAnOwnObjectInTransmissionIsRefusedExceptOnRowOne) {
  FillPList(3);
  WriteAt(EditRow(st.lists.plist, 2), 18, "+");
  EXPECT_FALSE(DeletePList(st, 2));
  EXPECT_EQ(st.lists.plist_count, 3);
  EXPECT_EQ(Call(2), "S2");
  EXPECT_NE(TextGrid(fake.fb).find("KILL vice DELETE your own OBJ so that it is killed from "
                                   "everyone elses screen!"),
            std::string::npos);
  EXPECT_EQ(fake.tones, std::vector<std::string>{"BEEP"});

  // Row 1 carries the same mark and is still deleted, as it also is when a full list needs room.
  WriteAt(EditRow(st.lists.plist, 1), 18, "+");
  EXPECT_TRUE(DeletePList(st, 1));
  EXPECT_EQ(st.lists.plist_count, 2);
  EXPECT_EQ(Call(1), "S2");
}

TEST_F(ListsTest, DeleteAdjustsEveryPointer) {
  struct Case {
    int deleted, tracked, alarm, pending;
    int want_tracked, want_alarm, want_pending;
  };
  const Case cases[] = {
      {3, 3, 5, 4, -1, 4, 3},    // the deleted row is forgotten, rows above move down
      {3, 2, 2, 2, 2, 2, 2},     // rows below stay
      {3, 5, 3, 3, 4, -1, -1},   // a fix for the deleted station is dropped
      {1, -1, -1, 0, -1, -1, 0}, // the own row keeps its pending fix
  };
  for (const Case& c : cases) {
    SetUp();
    st.lists.plist_count = 0;
    FillPList(6);
    st.lists.tracked = c.tracked;
    st.lists.alarm = c.alarm;
    st.lists.pending_fix_station = c.pending;
    st.lists.hooked = 4;
    st.lists.mark[c.deleted + 1] = 7;
    ASSERT_TRUE(DeletePList(st, c.deleted));
    EXPECT_EQ(st.lists.tracked, c.want_tracked);
    EXPECT_EQ(st.lists.alarm, c.want_alarm);
    EXPECT_EQ(st.lists.pending_fix_station, c.want_pending);
    EXPECT_EQ(st.lists.hooked, -1);
    EXPECT_EQ(st.lists.mark[c.deleted], 7);
    EXPECT_EQ(st.lists.plist_count, 5);
  }
}

TEST_F(ListsTest, DeleteLatestMovesDigisAndHeardAndKeepsThePageInRange) {
  st.lists.heard_slots = 1;
  for (int i = 1; i <= 3; ++i) {
    AddLatest(st, "S" + std::to_string(i));
    EditRow(st.lists.digis, i) = Fit("D" + std::to_string(i), 80);
    st.lists.heard[1][i] = static_cast<int16_t>(10 * i);
  }
  // The page starts at the last row; with two rows left it has to start at 2, or it would begin
  // past the end.
  st.lists.latest_first = 3;
  DeleteLatest(st, 2);
  EXPECT_EQ(st.lists.latest_count, 2);
  EXPECT_EQ(st.lists.latest_first, 2);
  EXPECT_EQ(RTrim(Left(st.lists.latest[2], 10)), "S3");
  EXPECT_EQ(RTrim(st.lists.digis[2]), "D3");
  EXPECT_EQ(st.lists.heard[1][2], 30);
  EXPECT_EQ(st.lists.heard[1][3], 0);
}

// A P-List record for a station at a latitude minutes value and a comment.
std::string Record(const std::string& call, const std::string& lat, const std::string& comment,
                   char symbol = '>') {
  // The mark @ falls in column 18, the latitude in 26 to 32, the W of the longitude in 43 and the
  // symbol in 44; the comment begins in 52. Tests that overwrite or read single columns rely on
  // this layout.
  std::string r = Fit(call, 10) + "151200 @151200/" + lat + "N/09512.34W" + symbol + "000/000" +
                  comment;
  return Fit(r, 80);
}

TEST_F(ListsTest, CommitStoresTheRecordButNotAGarbledOne) {
  const int row = AddPList(st, "K1ABC");
  const std::string hello = Record("K1ABC", "3859.12", " hello");
  CommitPosition(st, hello, row);
  EXPECT_EQ(st.lists.plist[1], hello);

  for (const char* garble : {"%", "&"}) {
    // 18 and 43 are the first and last column of the checked range, the @ and the W of the record.
    for (int col : {18, 43}) {
      std::string bad = Record("K1ABC", "3900.00", " moved");
      WriteAt(bad, col, garble);
      CommitPosition(st, bad, row);
      EXPECT_EQ(Mid(st.lists.plist[1], 26, 7), "3859.12") << garble << col;
    }
  }
  // Outside columns 18-43 the characters are ordinary text.
  std::string fine = Record("K1ABC", "3900.00", " 50% & more");
  CommitPosition(st, fine, row);
  EXPECT_EQ(st.lists.plist[1], fine);
}

TEST_F(ListsTest, CommitWithoutStationDoesNothing) {
  // -1 is what a failed lookup returns, so it must not be used as a row or fall back to row 0.
  CommitPosition(st, Record("K1ABC", "3859.12", ""), -1);
  EXPECT_EQ(st.lists.plist_count, 0);
  EXPECT_EQ(RTrim(st.lists.plist[0]), "OWN");
}

TEST_F(ListsTest, OnlyAChangeGoesIntoTheTrackMemory) {
  struct Case {
    std::string lat, comment;
    bool fine;
    char symbol;
    bool tracked;
  };
  const Case cases[] = {
      {"3859.15", " same", false, '>', false},  // 0.03 stays within the filter
      {"3859.17", " same", false, '>', true},   // 0.05 moves
      {"3859.12", " other", false, '>', true},  // the comment changed
      {"3859.13", " same", true, '>', true},    // fine filter: 0.01 moves
      {"3859.12", " same", true, '_', true},    // fine filter: weather always counts
      {"3859.12", " same", false, '_', false},
  };
  for (const Case& c : cases) {
    SetUp();
    st.lists.plist_count = 0;
    st.lists.track_count = 0;
    AddPList(st, "K1ABC");
    // Written straight into the row, so the track memory is still empty and the one commit below
    // decides the count.
    EditRow(st.lists.plist, 1) = Record("K1ABC", "3859.12", " same", c.symbol);
    st.settings.fine_position_filter = c.fine ? -1 : 0;
    const std::string record = Record("K1ABC", c.lat, c.comment, c.symbol);
    CommitPosition(st, record, 1);
    EXPECT_EQ(st.lists.track_count, c.tracked ? 1 : 0) << c.lat << c.comment;
    if (c.tracked) {
      EXPECT_EQ(st.lists.track[1], record);
    }
  }
}

TEST_F(ListsTest, MasterAndSlaveKeepTheirOwnObjectRows) {
  struct Case {
    int role;
    char mark;
    bool replaced;
  };
  // Role 0 lets a + row be replaced, role 1 keeps a + row but not a * row, and role 2 keeps a _
  // row.
  for (const Case& c : {Case{0, '+', true}, Case{1, '+', false}, Case{2, '_', false},
                        Case{1, '*', true}}) {
    SetUp();
    st.lists.plist_count = 0;
    AddPList(st, "OBJ1");
    std::string own = Record("OBJ1", "3859.12", " own");
    own[17] = c.mark;
    EditRow(st.lists.plist, 1) = own;
    st.settings.role = c.role;
    const std::string theirs = Record("OBJ1", "3950.00", " theirs");
    CommitPosition(st, theirs, 1);
    EXPECT_EQ(st.lists.plist[1] == theirs, c.replaced) << c.role << c.mark;
  }
}

TEST_F(ListsTest, MovingAlarmStationSoundsTheAlarmAndIsDrawnOnlyOnTheMap) {
  AddPList(st, "K1ABC");
  EditRow(st.lists.plist, 1) = Record("K1ABC", "3859.12", "");
  st.lists.alarm = 1;
  // The view has to be set by hand, since no map screen has run. The centre lies within a few
  // minutes of the station, so its symbol falls inside the picture at a range of 64.
  st.map.centre_lat = 39;
  st.map.centre_lon = 95.2;
  st.map.range = 64;
  st.map.S = 10000.0 / 64;
  // 57.296 degrees make a radian; the cosine of 39 degrees, about 0.777, narrows longitude as the
  // meridians draw together, and A comes to about 1.066.
  st.map.A = 1.371429 * std::cos(39 / 57.296);
  auto lit = [&] { return std::count_if(fake.fb.pixels.begin(), fake.fb.pixels.end(), [](uint8_t p) { return p != 0; }); };

  st.screen = Screen::All;
  const std::string moved = Record("K1ABC", "3900.12", "");
  // The move is one minute of latitude, from 3859.12 to 3900.12, and sounds the alarm even though
  // another screen is up.
  CommitPosition(st, moved, 1);
  EXPECT_TRUE(st.lists.alarm_sounding);
  EXPECT_EQ(st.lists.plist[1], moved);
  EXPECT_EQ(lit(), 0);  // the map is not shown: nothing is drawn

  st.screen = Screen::Map;
  CommitPosition(st, Record("K1ABC", "3901.12", ""), 1);
  EXPECT_GT(lit(), 0);  // the station is drawn where it now is
}

TEST_F(ListsTest, HeardCountStopsAt99) {
  st.lists.heard_slots = 1;
  AddLatest(st, "K1ABC");
  for (int i = 0; i < 120; ++i) CountHeard(st);
  EXPECT_EQ(st.lists.heard[1][1], 99);
  // Row 0 of a slot holds the hour, so counting the own station there would spoil it.
  st.lists.current_latest = 0;  // the own station is not counted
  CountHeard(st);
  EXPECT_EQ(st.lists.heard[1][0], 0);
}

TEST_F(ListsTest, TwentyFourHourlyTicksKeep23SlotsAndDropTheOldest) {
  AddLatest(st, "K1ABC");
  for (int hour = 0; hour < 24; ++hour) {
    fake.now = hour * 3600 + 1;
    HourlyTick(st);
    // Each hour leaves its own number plus 1 in row 1, so a count can be traced to its slot: hour
    // 1 must end in slot 1 with 2.
    st.lists.heard[st.lists.heard_slots][1] = static_cast<int16_t>(hour + 1);
  }
  EXPECT_EQ(st.lists.heard_slots, 23);
  EXPECT_EQ(st.lists.heard[1][0], 1);   // hour 0 dropped
  EXPECT_EQ(st.lists.heard[23][0], 23);
  EXPECT_EQ(st.lists.heard[1][1], 2);
  EXPECT_EQ(st.lists.heard[23][1], 24);
}

TEST_F(ListsTest, HourlyTicksInARowShareOneMailRow) {
  fake.now = 3600;
  HourlyTick(st);
  EXPECT_EQ(st.lists.mail_index, 1);
  EXPECT_EQ(RTrim(st.lists.mail[1]), "TIME * TICK:01-15-2026 01:00:00");
  HourlyTick(st);
  EXPECT_EQ(st.lists.mail_index, 2);
  fake.now = 7200;
  HourlyTick(st);  // rows 1 and 2 both ticks: the new tick overwrites row 2
  EXPECT_EQ(st.lists.mail_index, 2);
  EXPECT_EQ(RTrim(st.lists.mail[2]), "TIME * TICK:01-15-2026 02:00:00");

  // Row 23 is the last one, and a message there must not be overwritten, so the tick goes round to
  // row 1.
  st.lists.mail_index = 23;
  st.lists.mail[23] = Fit("K1ABC>W9XYZ:hello", 80);
  HourlyTick(st);
  EXPECT_EQ(st.lists.mail_index, 1);
}

TEST_F(ListsTest, OrderingAcrossAMonthEndIsByTextNotAge) {
  // As text 010900 sorts before 301500 and 311200, so S2 leads although its first of the month
  // follows the other two days.
  const char* stamps[] = {"311200", "010900", "301500"};
  for (int i = 0; i < 3; ++i) {
    st.stamps.receive_stamp = std::string(stamps[i]) + " ";
    AddPList(st, "S" + std::to_string(i + 1));
    AddLatest(st, "S" + std::to_string(i + 1));
    EditRow(st.lists.digis, i + 1) = Fit("D" + std::to_string(i + 1), 80);
  }
  st.lists.tracked = 1;   // S1
  st.lists.alarm = 2;     // S2
  st.lists.mark[3] = 5;   // S3
  OrderLists(st);
  EXPECT_EQ(Call(1), "S2");  // day 01 first
  EXPECT_EQ(Call(2), "S3");
  EXPECT_EQ(Call(3), "S1");  // day 31 last
  EXPECT_EQ(Call(st.lists.tracked), "S1");
  EXPECT_EQ(Call(st.lists.alarm), "S2");
  EXPECT_EQ(st.lists.mark[2], 5);
  EXPECT_EQ(RTrim(Left(st.lists.latest[1], 10)), "S2");
  EXPECT_EQ(RTrim(st.lists.digis[1]), "D2");
  EXPECT_EQ(RTrim(st.lists.plist[0]), "OWN");
}

TEST_F(ListsTest, ClearAllEmptiesEveryListButRowZero) {
  FillPList(3);
  AddLatest(st, "K1ABC");
  AppendAll(st, "K1ABC");
  st.lists.heard_slots = 2;
  st.lists.heard[1][1] = 4;
  st.lists.mark[2] = 1;
  st.lists.mail_index = 5;
  st.lists.mail[5] = Fit("X", 80);
  st.lists.tracked = 2;
  st.lists.alarm = 3;
  ClearAllLists(st);
  EXPECT_EQ(st.lists.plist_count, 0);
  EXPECT_EQ(st.lists.latest_count, 0);
  EXPECT_EQ(st.lists.all_count, 0);
  EXPECT_EQ(st.lists.heard_slots, 0);
  EXPECT_EQ(st.lists.heard[1][1], 0);
  EXPECT_EQ(st.lists.mark[2], 0);
  EXPECT_EQ(st.lists.mail_index, 0);
  // Resetting mail_index alone would leave the old text for the dump, which prints mail rows up to
  // 23.
  EXPECT_EQ(RTrim(st.lists.mail[5]), "");
  EXPECT_EQ(st.lists.tracked, -1);
  EXPECT_EQ(st.lists.alarm, -1);
  EXPECT_EQ(RTrim(st.lists.plist[0]), "OWN");
  EXPECT_EQ(st.lists.list_letter, "L");
}

TEST_F(ListsTest, DumpWritesEveryList) {
  AddPList(st, "K1ABC");
  AddLatest(st, "K1ABC");
  AppendAll(st, "K1ABC     151200 >hello");
  st.lists.heard_slots = 1;
  st.lists.heard[1][0] = 12;
  // Counts K1ABC once in slot 1, which gives the H 1|1 line; the 12 set above is the slot's hour
  // and gives H 0|12.
  CountHeard(st);
  st.lists.incoming_count = 1;
  st.lists.incoming[1] = {"K1ABC:hi", 2};
  st.lists.outgoing_count = 1;
  st.lists.outgoing[1] = {"W9XYZ    :test{1", 43200.5, 8};
  st.map.centre_lat = 38.98;
  st.map.centre_lon = 94.67;
  st.map.range = 8192;
  const std::string dump = ListsDump(st);
  const std::string want_start =
      "COUNT P 1 L 1 A 1 B 0 M 0 IN 1 OUT 1 HOURS 1 TRACK 0\n"
      "VIEW 38.98 94.67 8192 0 0\n"
      "HOOK -1 TRACKED -1 ALARM -1\n"
      "P 0|OWN\n"
      "P 1|K1ABC     151200 @******/0000.00N/00000.00W/000/000\n"
      "L 0|OWN\n"
      "L 1|K1ABC     151200 NEW\n"
      "D 0|\n"
      "D 1|\n"
      "A 1|K1ABC     151200 >hello\n"
      "M 1|\n";
  EXPECT_EQ(dump.substr(0, want_start.size()), want_start);
  EXPECT_NE(dump.find("M 23|\nIN 1 2|K1ABC:hi\nOUT 1 43200.5 8|W9XYZ    :test{1\nH 0|12\nH 1|1\n"),
            std::string::npos);
}

}  // namespace
}  // namespace velk
