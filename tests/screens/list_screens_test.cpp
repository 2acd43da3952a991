// Tests of the list screens: paging and its indicator, the full-length LATEST rows, the POSITS
// marks, the HEARD columns, the DIGIS rows, the hook cursor, Find's framing and the ordering.
#include "screens/list_screens.h"

#include "core/lists.h"
#include "tests/screens/screen_fixture.h"

namespace velk {
namespace {

using ListScreensTest = test::ScreenTest;

// Checks the list screens by filling the shared lists, drawing a screen and reading its text rows
// back. Index 0 of a list is the own station, drawn on screen row 6, so the first added station
// has index 1 and row 7. A page holds 17 entries but paging moves by 16, which repeats the last
// entry at the top of the next page. The page starts, list letter and hook cursor stay in st
// between calls, so the steps of a test build on each other.
TEST_F(ListScreensTest, PageIndicatorAppearsFromSeventeenRows) {
  for (int i = 1; i <= 16; ++i) AddStation("S" + std::to_string(i), "151200");
  ShowLatestList(st);
  EXPECT_EQ(Row(5), std::string(
      "--------  ------ ---------------------------------------------------------------"));
  // The own row and 16 stations just filled the 17 lines; this 18th entry starts a second page.
  AddStation("S17", "151200");
  ShowLatestList(st);
  EXPECT_EQ(Row(5).substr(70), "Pg 1 of 2");
  EXPECT_EQ(Row(22).substr(0, 3), "S16");   // rows 0..16 on the first page
  st.lists.latest_first = 16;
  ShowLatestList(st);
  EXPECT_EQ(Row(5).substr(70), "Pg 2 of 2");
  EXPECT_EQ(Row(6).substr(0, 3), "S16");
  EXPECT_EQ(Row(8), "");                     // the blank line after the last row
}

// With 21 entries the first Page Down goes to 16, and the next would start at 32, past the end, so
// it wraps to 0. Paging back stops at 0 instead of wrapping.
TEST_F(ListScreensTest, PageDownPastTheEndShowsTheFirstPageAgain) {
  for (int i = 1; i <= 20; ++i) AddStation("S" + std::to_string(i), "151200");
  ShowPositsList(st);
  PageKey(st, 'Q');
  EXPECT_EQ(st.lists.posits_first, 16);
  EXPECT_EQ(st.lists.list_letter, "P");
  PageKey(st, 'Q');
  EXPECT_EQ(st.lists.posits_first, 0);
  EXPECT_EQ(Row(6).substr(0, 5), "AB1CD");
  PageKey(st, 'I');                          // back from the first page: the first page again
  EXPECT_EQ(st.lists.posits_first, 0);
}

TEST_F(ListScreensTest, FullLengthLatestRowsTakeTwoLines) {
  const int row = AddStation("K1LONG", "151200");
  // The text has 10 + 8 + 90 + 3 = 111 characters: 80 fit the first line, and the other 31, ending
  // in END, need a second.
  std::string text = Fit("K1LONG", 10) + "151200 >" + Repeat(90, 'x') + "END";
  EditRow(st.lists.latest, row) = Fit(text, 120);
  ShowLatestList(st);
  EXPECT_EQ(Row(7), Left(text, 80));
  EXPECT_EQ(Row(8), "");
  st.lists.list_letter = ">";
  ShowLatestList(st);
  EXPECT_EQ(Row(7), Left(text, 80));
  EXPECT_EQ(Row(8), Mid(text, 81));
}

TEST_F(ListScreensTest, PositsMarksTrackedBeforeAlarmBeforeMarked) {
  const int a = 1, b = 2, c = 3;
  for (int i = 1; i <= 3; ++i) AddStation("S" + std::to_string(i), "151200");
  st.lists.tracked = a;
  st.lists.alarm = a;
  st.lists.mark[a] = -1;
  // The alarm field holds a single row, so this takes it away from a, which stays tracked and
  // marked.
  st.lists.alarm = b;
  st.lists.mark[b] = -1;
  st.lists.mark[c] = -1;
  st.lists.tracked = a;
  EXPECT_EQ(PositsRow(st, a).substr(9, 1), "T");
  EXPECT_EQ(PositsRow(st, b).substr(9, 1), "A");
  EXPECT_EQ(PositsRow(st, c).substr(9, 1), "#");
  EXPECT_EQ(PositsRow(st, 0).substr(9, 1), " ");
  st.lists.alarm = a;                        // tracked and alarmed: "T"
  EXPECT_EQ(PositsRow(st, a).substr(9, 1), "T");
  ShowPositsList(st);
  EXPECT_EQ(Row(7).substr(0, 11), "S1       T1");
  EXPECT_EQ(Row(25), std::string(53, ' ') + "Track Memory is 0% full.");
}

TEST_F(ListScreensTest, HeardShowsTheNewestSlotsFirstWithDotsForNothing) {
  const int s1 = AddStation("W1AW", "151200");
  // Ten columns for the call and 23 * 3 for the slots make 79; all 25 slots would need 85.
  st.lists.heard_slots = kHeardSlots - 1;    // 25 slots: only the 23 newest are shown
  // Index 0 of a slot holds its hour for the caption, not a count, which is why the own station
  // gets no figures. Slots 24 and 25 become hours 0 and 1.
  for (int slot = 1; slot <= 25; ++slot) st.lists.heard[slot][0] = static_cast<int16_t>(slot % 24);
  st.lists.heard[25][s1] = 5;
  st.lists.heard[24][s1] = 12;
  ShowHeardList(st);
  std::string caption = "Time(Hrs) ";
  for (int slot = 25; slot >= 3; --slot) caption += Right(NumText(slot % 24), 2) + " ";
  EXPECT_EQ(Row(4), RTrim(caption));
  EXPECT_EQ(Row(6), "");                     // the own station is skipped
  EXPECT_EQ(Row(7), RTrim(Fit("W1AW", 10) + " 5 12 " + [] {
              std::string dots;
              for (int i = 0; i < 21; ++i) dots += " . ";
              return dots;
            }()));
}

TEST_F(ListScreensTest, DigisRowsSplitAtTheFirstArrow) {
  const int row = AddStation("N3XYZ-9", "151200");
  EditRow(st.lists.digis, row) = Fit("N3XYZ-9>VELK,WIDE2-2*,RELAY:", 80);
  ShowDigisList(st);
  EXPECT_EQ(Row(7), Fit("N3XYZ-9", 10) + ">VELK,WIDE2-2*,RELAY:");
  EXPECT_EQ(Row(6), "");                     // the own row has no header
  EXPECT_EQ(st.screen, Screen::Digis);
  EXPECT_EQ(Row(23).substr(0, 6), "| TNC ");  // the status line follows the rows
}

TEST_F(ListScreensTest, AllScreenLimitedToOneStation) {
  AppendAll(st, Fit("K1ABC     151200 >first", 120));
  AppendAll(st, Fit("W2DEF     151201 >other", 120));
  AppendAll(st, Fit("K1ABC     151202 >second", 120));
  // The entry of the other station takes up no line, so the two matches stand on adjacent rows,
  // oldest first.
  AllList(st, "K1ABC");
  EXPECT_NE(Row(2).find("ONLY FROM THE STATION K1ABC"), std::string::npos);
  EXPECT_EQ(Row(6), "K1ABC     151200 >first");
  EXPECT_EQ(Row(7), "K1ABC     151202 >second");
  EXPECT_EQ(Row(8), "");
}

// The cursor starts one line above the first entry, where HookRow answers -2. A step is one text
// row of 14 pixels, so the first step reaches entry 0 and the third entry 2.
TEST_F(ListScreensTest, HookCursorAtItsStartHooksNothing) {
  for (int i = 1; i <= 3; ++i) AddStation("S" + std::to_string(i), "151200");
  ShowLatestList(st);
  EXPECT_EQ(HookRow(st, 0), -2);
  HookCursorStep(st, 1);
  EXPECT_EQ(HookRow(st, 0), 0);
  HookCursorStep(st, 1);
  HookCursorStep(st, 1);
  EXPECT_EQ(HookRow(st, 0), 2);
  for (int i = 0; i < 5; ++i) HookCursorStep(st, -1);
  EXPECT_EQ(HookRow(st, 0), -2);             // kept at the top
  EXPECT_EQ(st.screens.hook_y, 4.5 * 14);
}

TEST_F(ListScreensTest, FoundRowIsPagedFramedAndHooked) {
  for (int i = 1; i <= 20; ++i) AddStation("S" + std::to_string(i), "151200");
  st.screen = Screen::Latest;
  // Entry 18 is on the page that starts at 16, hence on screen row 6 + 18 - 16 = 8. The cursor
  // must move there too, since HookRow works from it and the first entry of the page.
  ShowFound(st, "L", 18);
  EXPECT_EQ(st.lists.latest_first, 16);
  EXPECT_EQ(Row(8).substr(0, 3), "S18");
  EXPECT_EQ(HookRow(st, st.lists.latest_first), 18);
  EXPECT_EQ(st.screens.hooked_latest, 18);
  EXPECT_EQ(st.lists.hooked, 18);            // its P-List row
  EXPECT_EQ(Point(fake.fb, 320, 8 * 14 - 1), 14);  // the yellow frame under the row
}

// The day number decides, so 010815 goes ahead of 311230 although LATE was added first. Both lists
// are checked at the same index, just behind the own row.
TEST_F(ListScreensTest, OrderingPutsDayOneBeforeDayThirtyOne) {
  AddStation("LATE", "311230");
  AddStation("EARLY", "010815");
  OrderListsScreen(st);
  EXPECT_EQ(RTrim(Left(st.lists.latest[1], 10)), "EARLY");
  EXPECT_EQ(RTrim(Left(st.lists.plist[1], 10)), "EARLY");
  EXPECT_EQ(Row(1), "Ordering LATEST list with latest last.");
  EXPECT_EQ(Row(2), "Now ordering POSITS list with latest last...");
}

}  // namespace
}  // namespace velk
