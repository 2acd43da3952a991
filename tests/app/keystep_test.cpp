// Tests of the keyboard step: the queued key, lower case, paging, XMT's rest, F7, the tail's
// un-hook, the hooked commands, Find, the controls and the record editor.
#include "app/keystep.h"

#include "core/lists.h"
#include "app/menus.h"
#include "map/mapfiles.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "protocol/position.h"
#include "screens/list_screens.h"
#include "screens/report_editor.h"
#include "tests/screens/screen_fixture.h"

namespace velk {
namespace {

// Drives the keyboard step as the main loop does, one key at a time, against a simulated clock,
// TNC, screen and key queue. Press hands over one key and runs one step. A command that asks
// questions asks and finishes them inside that step, so a test queues the answers with Key and
// Type before the Press that starts the command. Results are then read from the shared state, the
// screen rows, the TNC output and the tones. The later tests call the record editor, the position
// prompt and the home range limits directly.
class KeyStepTest : public test::ScreenTest {
 protected:
  // One main-loop keyboard step with the key typed.
  void Press(const std::string& key) {
    // The key goes straight into st.input instead of the simulated key queue, so the queue keeps
    // the prompt answers in the order they were typed.
    st.input = key;
    KeyStep(st);
  }
};

TEST_F(KeyStepTest, QueuedKeyGoesFirstAndTheTypedOneNext) {
  st.keys.queued_key = "P";
  Press("L");
  EXPECT_EQ(st.screen, Screen::Posits);
  EXPECT_TRUE(st.keys.queued_key.empty());
  EXPECT_TRUE(st.input.empty());
  EXPECT_TRUE(st.pending_command.empty());
  // The L is in none of the three strings just checked, yet it still counts as waiting. The next
  // step gets an empty input, so reaching Latest there proves that the held L was run and not
  // lost.
  EXPECT_TRUE(KeyWaiting(st));
  Press("");
  EXPECT_EQ(st.screen, Screen::Latest);
  EXPECT_FALSE(KeyWaiting(st));
}

TEST_F(KeyStepTest, ZeroMemAsksForAYFirst) {
  AddStation("K1", "151200", false);
  Key("n");
  ZeroMemory(st);
  EXPECT_EQ(st.lists.latest_count, 1);
  // Refusing must also clear the question from row 23, not just keep the list.
  EXPECT_EQ(Row(23), "");
  Key("y");
  ZeroMemory(st);
  EXPECT_EQ(st.lists.latest_count, 0);
}

TEST_F(KeyStepTest, LowerCaseActsLikeCapitals) {
  Press("h");
  EXPECT_EQ(st.screen, Screen::Heard);
  Press("d");
  EXPECT_EQ(st.screen, Screen::Digis);
  Press(">");
  EXPECT_EQ(st.screen, Screen::Latest);
  // L and > both lead to Screen::Latest, so the screen value cannot tell which key was taken; the
  // list letter is checked as well.
  EXPECT_EQ(st.lists.list_letter, ">");
}

TEST_F(KeyStepTest, PgDnPagesTheListScreen) {
  for (int i = 1; i <= 20; ++i) AddStation("S" + std::to_string(i), "151200");
  Press("p");
  Press(ExtendedKey(scan::kPgDn));
  EXPECT_EQ(st.lists.posits_first, 16);
  // Entry n is drawn on row 6 + n - first. With the page starting at 16, S16 stands on row 6; on
  // the first page that row belongs to index 0 and S1 is on row 7.
  EXPECT_EQ(Row(6).substr(0, 3), "S16");
  EXPECT_EQ(st.input, ExtendedKey(scan::kPgDn));  // an extended key stays the input text
  Press(ExtendedKey(scan::kPgUp));
  EXPECT_EQ(st.lists.posits_first, 0);
}

TEST_F(KeyStepTest, XmtRefusesASecondSendWithinNineSeconds) {
  Key("b");
  Press("x");
  EXPECT_NE(fake.tnc_out.find("VELK on line"), std::string::npos) << fake.tnc_out;
  // A copy of the output before the second try. Comparing whole strings shows that the refused
  // send put nothing at all on the TNC.
  const std::string sent = fake.tnc_out;
  fake.now += 5;
  Key("b");
  Press("x");
  EXPECT_EQ(fake.tnc_out, sent);
  EXPECT_EQ(Row(23), " XMT aborted.  You are transmitting too rapidly...");
  // The simulated clock is now 14.5 seconds past the first send and 9.5 past the refusal, more
  // than nine by either count.
  fake.now += 9.5;                            // the abort also counts as a use
  Key("b");
  Press("x");
  EXPECT_GT(fake.tnc_out.size(), sent.size());
}

TEST_F(KeyStepTest, F7SwitchesOnlyWithFortyThreeRows) {
  st.settings.text_rows_setting = 43;
  // Function key scan codes run in sequence, so F1 + 6 is F7.
  Press(ExtendedKey(scan::kF1 + 6));
  EXPECT_EQ(st.display.bottom_row, 43);
  // Rows and character height must change together to fit the picture: 43 rows of 8 lines take 344
  // lines, 25 rows of 14 take 350.
  EXPECT_EQ(st.display.char_height, 8);
  EXPECT_EQ(fake.fb.rows, 43);
  Press(ExtendedKey(scan::kF1 + 6));
  EXPECT_EQ(st.display.bottom_row, 25);
  EXPECT_EQ(st.display.char_height, 14);
  st.settings.text_rows_setting = 25;
  Press(ExtendedKey(scan::kF1 + 6));
  EXPECT_EQ(st.display.bottom_row, 25);
  EXPECT_EQ(st.display.char_height, 14);
}

TEST_F(KeyStepTest, AnyKeyOffTheMapUnhooksAndHidesTheHelp) {
  AddStation("S1", "151200");
  st.lists.hooked = 1;
  st.screens.help_index = 4;
  Press(ExtendedKey(scan::kUp));             // Up keeps the help window
  // Up changes the index from 4 to 1, which still shows a help window; 0 is the hidden state
  // reached after L below.
  EXPECT_EQ(st.screens.help_index, 1);
  EXPECT_EQ(st.lists.hooked, 1);             // on the map the hook stays
  Press("l");
  EXPECT_EQ(st.lists.hooked, -1);
  EXPECT_EQ(st.screens.help_index, 0);
}

TEST_F(KeyStepTest, EnterOnLatestOffersTheHookedCommandsAndDeletes) {
  for (int i = 1; i <= 3; ++i) AddStation("S" + std::to_string(i), "151200");
  Press("l");
  Press(ExtendedKey(scan::kDown));
  Press(ExtendedKey(scan::kDown));
  Press(ExtendedKey(scan::kRight));          // the direction of the last step
  // Each step moves the hook by one row, so three steps from no hook (-1) give rows 0, 1 and 2.
  EXPECT_EQ(HookRow(st, 0), 2);
  Key("d");
  Press("\r");
  EXPECT_EQ(st.lists.latest_count, 2);
  // Deleting row 2 closes the gap: S3 moves down into slot 2, and the screen must be redrawn to
  // show it on row 8.
  EXPECT_EQ(RTrim(Left(st.lists.latest[2], 10)), "S3");
  EXPECT_EQ(HookRow(st, 0), 1);              // one row up
  EXPECT_EQ(Row(8).substr(0, 2), "S3");
}

TEST_F(KeyStepTest, PListHookedCommandsTrackMarkKillAndDelete) {
  for (int i = 1; i <= 3; ++i) AddStation("S" + std::to_string(i), "151200");
  // Column 18 holds the state of a record: "+" is a live own object, and the kill below turns it
  // into "_". The delete that follows works on the killed record, while a "+" record refuses it.
  WriteAt(EditRow(st.lists.plist, 2), 18, "+");
  Press("p");
  for (int i = 0; i < 3; ++i) Press(ExtendedKey(scan::kDown));
  EXPECT_EQ(HookRow(st, 0), 2);
  Key("t");
  Press("\r");
  EXPECT_EQ(st.lists.tracked, 2);
  EXPECT_EQ(Row(8).substr(9, 1), "T");
  Key("#");
  Press("\r");
  EXPECT_EQ(st.lists.mark[2], -1);
  Key("t");
  Press("\r");
  EXPECT_EQ(st.lists.tracked, -1);
  // The tenth screen column shows T while the station is tracked. Once tracking is switched off,
  // the mark set in between appears there, so tracking must not erase the mark.
  EXPECT_EQ(Row(8).substr(9, 1), "#");
  Key("k");
  Press("\r");
  EXPECT_EQ(Mid(st.lists.plist[2], 18, 1), "_");
  EXPECT_EQ(st.lists.object_interval_s[2], 8);
  // Setting the next time to now makes the killed object due at once. Its interval is 8 seconds,
  // against 5 for a freshly placed object.
  EXPECT_EQ(st.lists.object_next_s[2], fake.now);
  Key("d");
  Press("\r");
  EXPECT_EQ(st.lists.plist_count, 2);
  EXPECT_EQ(HookRow(st, 0), 1);
  // A refused delete (a live own object) leaves the cursor where it was.
  WriteAt(EditRow(st.lists.plist, 2), 18, "+");
  Press(ExtendedKey(scan::kDown));
  ASSERT_EQ(HookRow(st, 0), 2);
  Key("d");
  Press("\r");
  EXPECT_EQ(st.lists.plist_count, 2);
  EXPECT_EQ(HookRow(st, 0), 2);
  Press(ExtendedKey(scan::kUp));
  Key("a");
  Press("\r");
  EXPECT_EQ(st.lists.alarm, 1);
  EXPECT_EQ(Row(7).substr(0, 10), "S1       A");
}

TEST_F(KeyStepTest, FindPagesToTheStationOrSaysNotFound) {
  for (int i = 1; i <= 20; ++i) AddStation("K" + std::to_string(i), "151200", false);
  Press("l");
  Key("f");
  Type("k19");
  Press("o");
  // Find turns to the page that holds the match: K19 is entry 19, on the page that starts at 16.
  // The lower-case k19 matches too.
  EXPECT_EQ(st.lists.latest_first, 16);
  EXPECT_EQ(st.screens.hooked_latest, 19);
  EXPECT_EQ(HookRow(st, 16), 19);
  Key("f");
  Type("zz9");
  Press("o");
  EXPECT_EQ(Row(23), " STATION zz9 NOT FOUND!");
  EXPECT_EQ(fake.tones.back(), "BEEP");
  // A number that is no position says why (a position centres the map on it).
  Key("f");
  // Both numbers are out of range, and the latitude is the one reported.
  Type("91N 200W");
  Press("o");
  EXPECT_EQ(Row(24), " Latitude beyond 90 degrees");
}

TEST_F(KeyStepTest, ControlsBandSwitchChangesThePathAndToggles) {
  st.settings.unproto_path = "RELAY,WIDE";
  Key("h");
  Press("c");
  EXPECT_EQ(st.settings.hf, -1);
  EXPECT_EQ(st.settings.unproto_path, "NONE");
  Key("v");
  Press("c");
  // Going back to VHF sets a fixed path; the RELAY,WIDE that was there before HF is not restored.
  EXPECT_EQ(st.settings.unproto_path, "WIDE1-1,WIDE2-1");
  Key("x");
  Press("c");
  EXPECT_EQ(st.settings.transmit, 0);
  EXPECT_EQ(Row(24).substr(0, 5), " xmt ");
  Key("w");
  Key("s");
  Type("20");
  Press("c");
  EXPECT_EQ(st.settings.cw_wpm, 20);
  // The order matters: the empty answer comes after 0, so it shows that a stored 0 is kept and not
  // replaced by a default.
  for (const char* answer : {"0", ""}) {  // 0 is kept (sent at 5), no answer keeps it
    Key("w");
    Key("s");
    Type(answer);
    Press("c");
    EXPECT_EQ(st.settings.cw_wpm, 0) << answer;
  }
}

TEST_F(KeyStepTest, InsertPlacesTheHookedStationThroughTheEditor) {
  AddStation("OBJ1", "151200");
  WriteAt(EditRow(st.lists.plist, 1), 76, "<ALL>");  // taken over from its owner: the tag goes
  st.map.cursor_lat = 39.025;
  st.map.cursor_lon = 76.52;
  // Longitudes are held as positive west. 39.025 is 39 degrees and 0.025 x 60 = 1.50 minutes;
  // 76.52 is 76 degrees and 0.52 x 60 = 31.20 minutes.
  const std::string cursor = "3901.50N/07631.20W";  // both decimals, never a blank
  st.lists.hooked = 1;
  st.stamps.receive_stamp = "151230 ";
  st.stamps.time_field = "@151230/";
  Type("");                                   // symbol: kept
  Type("90");                                 // course
  Type("");                                   // speed
  Type("moved here");                         // comment
  Type("");                                   // day-time: now
  Key("y");
  Press(ExtendedKey(scan::kInsert));
  const std::string& rec = st.lists.plist[1];
  EXPECT_EQ(Mid(rec, 11, 7), "151230 ");
  // The time field comes from the stamp "@151230/", but its first character becomes "+", which
  // makes the record an own object.
  EXPECT_EQ(Mid(rec, 18, 8), "+151230/");
  EXPECT_EQ(Mid(rec, 26, 18), cursor);
  // The course is zero-filled to three digits, and a course without a speed gets 000. The pair
  // takes columns 45 to 52, so the comment starts at 53.
  EXPECT_EQ(Mid(rec, 45, 8), "090/000/");
  EXPECT_EQ(RTrim(Mid(rec, 53)), "moved here");
  EXPECT_EQ(Mid(rec, 76, 5), "     ");
  EXPECT_EQ(st.lists.object_interval_s[1], 5);
  EXPECT_EQ(st.lists.hooked, -1);
}

TEST_F(KeyStepTest, AddObjectAsksThePositionThenTheNameAndIsSentAtOnce) {
  st.map.cursor_lat = 39.025;
  st.map.cursor_lon = 76.52;
  const std::string cursor = "3901.50N/07631.20W";
  st.stamps.receive_stamp = "151200 ";
  st.stamps.time_field = "@151200/";
  Key("a");                                   // INPUTS AddOBJ
  Type("");                                   // latitude: the cursor's
  Type("");                                   // longitude: the cursor's
  Type("EVENT");
  Type("");                                   // symbol: kept
  Type("");                                   // course
  Type("");                                   // speed
  Type("Field day");                          // comment
  Type("");                                   // day-time: now
  Key("y");
  Press("i");
  ASSERT_EQ(st.lists.plist_count, 1);
  const std::string& rec = st.lists.plist[1];
  EXPECT_EQ(Mid(rec, 1, 25), "EVENT     151200 +151200/");
  EXPECT_EQ(Mid(rec, 26, 19), cursor + "/");
  // With neither course nor speed there is no extension field, and the comment starts right after
  // the symbol, at column 45.
  EXPECT_EQ(RTrim(Mid(rec, 45)), "Field day");
  EXPECT_EQ(st.lists.object_interval_s[1], 5);
  EXPECT_EQ(st.lists.object_next_s[1], fake.now);
  EXPECT_EQ(st.lists.hooked, -1);

  Key("a");
  Type("");
  Type("");
  Type("");                                   // no name: nothing is added
  Press("i");
  EXPECT_EQ(st.lists.plist_count, 1);

  Key("a");                                   // the same name again: a second row
  // The answers in order: latitude, longitude, name, symbol, course, speed, comment, day-time.
  for (const char* answer : {"", "", "EVENT", "", "", "", "", ""}) Type(answer);
  Key("y");
  Press("i");
  ASSERT_EQ(st.lists.plist_count, 2);
  EXPECT_EQ(Left(st.lists.plist[2], 10), "EVENT     ");
  EXPECT_EQ(Left(st.lists.plist[1], 10), "EVENT     ");
}

TEST_F(KeyStepTest, AddObjectRefusesANameOverNineCharactersAndAsksAgain) {
  Key("a");
  // FIELDDAY10 has ten characters. There is one answer more than the eight questions, because the
  // name is asked twice; if the refusal ended the command, the list would stay empty.
  for (const char* answer : {"", "", "FIELDDAY10", "EVENT", "", "", "", "", ""}) Type(answer);
  Key("y");
  Press("i");
  ASSERT_EQ(st.lists.plist_count, 1);
  EXPECT_EQ(Left(st.lists.plist[1], 10), "EVENT     ");
}

TEST_F(KeyStepTest, InTheMasterRoleTheOperatorStillMovesAnOwnObject) {
  AddStation("OBJ1", "151200");
  WriteAt(EditRow(st.lists.plist, 1), 18, "+");
  st.settings.role = 1;
  st.map.cursor_lat = 39.025;
  st.map.cursor_lon = 76.52;
  st.lists.hooked = 1;
  // Blank answers change none of the fields asked for, so the new position comes from the cursor
  // alone.
  for (int i = 0; i < 5; ++i) Type("");       // symbol, course, speed, comment, day-time
  Key("y");
  Press(ExtendedKey(scan::kInsert));
  EXPECT_EQ(Mid(st.lists.plist[1], 26, 18), "3901.50N/07631.20W");
}

TEST_F(KeyStepTest, OperationsQueryQueuesTheCursorQueryTwice) {
  st.map.cursor_lat = 38.9833;
  st.map.cursor_lon = 76.4912;
  Key("q");
  Type("");
  Press("o");
  // The query writes west as negative, the reverse of the map's sign, with two decimals of
  // latitude and three of longitude: 38.9833 gives 38.98 and 76.4912 gives -76.491.
  EXPECT_EQ(st.queries.text, "?VELK? 38.98,-76.491, 64");
  EXPECT_EQ(st.queries.count, 2);
}

TEST_F(KeyStepTest, EditorRefusalLeavesTheRecord) {
  std::string record = st.lists.plist[0];
  const std::string before = record;
  for (int i = 0; i < 5; ++i) Type("");        // symbol kept, then four answers
  Key("?");                                   // not an answer: the bell, asked again
  Key("n");
  // The editor takes the record by reference, so nothing may be left changed in it when the last
  // question is answered with N.
  EXPECT_FALSE(EditReport(st, record));
  EXPECT_EQ(record, before);
  EXPECT_EQ(fake.tones.back(), "BEEP");
}

TEST(ReportEditor, DayTimeIsZeroFilledAndZuluKeepsItsLetter) {
  std::string r = Fit("X", 80);
  ApplyDayTime(r, "0923", "@151230/");
  EXPECT_EQ(Mid(r, 19, 6), "000923");
  ApplyDayTime(r, "", "@151230z");
  EXPECT_EQ(Mid(r, 19, 7), "151230z");
  // The stamp 999999 would show in the record if "s" took it; the old time staying shows that "s"
  // means keep.
  ApplyDayTime(r, "s", "@999999/");
  EXPECT_EQ(Mid(r, 19, 7), "151230z");
  ApplyDayTime(r, "101112z", "@151230/");
  EXPECT_EQ(Mid(r, 19, 7), "101112z");
}

TEST(ReportEditor, CommentColumnFollowsTheExtensionField) {
  std::string course, speed;
  // 45 + 8 = 53: seven characters of extension and one separator column.
  EXPECT_EQ(CommentColumn(Fit(Spaces(44) + "123/045comment", 80), course, speed), 53);
  EXPECT_EQ(course, "123");
  EXPECT_EQ(speed, "045");
  EXPECT_EQ(CommentColumn(Fit(Spaces(44) + "PHG5130", 80), course, speed), 53);
  // The course still held 123 from the first call, so the function must clear it when the
  // extension is not a course and speed.
  EXPECT_EQ(course, "");
  EXPECT_EQ(CommentColumn(Fit(Spaces(44) + "just words", 80), course, speed), 45);
}

TEST_F(KeyStepTest, EnteredPositionsTakeTheTypedFormsAndRefuseTheRest) {
  struct Case { std::vector<std::string> typed; const char* position; };
  // Decimal degrees become minutes: 47.37 gives 0.37 x 60 = 22.20. The grid square FM18lx gives
  // its centre: lx starts at 38 57.50N 77 05.00W, and half a square (1.25 and 2.50 minutes) leads
  // to 3858.75N 07702.50W.
  const Case cases[] = {
      {{"3900.00N", "07630.00W"}, "3900.00N/07630.00W"},
      {{"47.37N", ""}, "4722.20N/07629.15W"},  // a decimal latitude, the longitude kept
      {{"", "76.5W"}, "3859.11N/07630.00W"},
      {{"38 58.2N", "-76.48"}, "3858.20N/07628.80W"},
      {{"FM18lx"}, "3858.75N/07702.50W"},  // a whole position ends the questions
      {{"38.97N 76.48W"}, "3858.20N/07628.80W"},
      {{"FIELDDAY", "91N", "ZZ99", "39N", "181W", "77W"}, "3900.00N/07700.00W"},  // refused, asked again
  };
  for (const Case& c : cases) {
    fake.keys.clear();
    // Cleared for each case, so the count after the loop is that of the last one: FIELDDAY, 91N,
    // ZZ99 and 181W make four beeps.
    fake.tones.clear();
    std::string position = "3859.11N/07629.15W";
    for (const std::string& t : c.typed) Type(t);
    EXPECT_TRUE(EnterPosition(st, position)) << c.typed[0];
    EXPECT_EQ(position, c.position) << c.typed[0];
    // An empty queue proves that every answer was used and that no question was asked beyond them.
    EXPECT_TRUE(fake.keys.empty()) << c.typed[0];
  }
  EXPECT_EQ(fake.tones.size(), 4u);  // a beep for each refusal
  // Esc leaves it as it was.
  std::string position = "3859.11N/07629.15W";
  Type("39N");
  fake.keys.push_back("\x1b");
  // The latitude was already accepted when Esc came at the longitude; the position must not be
  // left half changed.
  EXPECT_FALSE(EnterPosition(st, position));
  EXPECT_EQ(position, "3859.11N/07629.15W");
}

TEST(HomeRange, LimitsBySymbol) {
  double lo = 0, hi = 0;
  HomeRangeLimits('c', lo, hi);
  EXPECT_EQ(lo, 1024);
  EXPECT_EQ(hi, 1024);
  HomeRangeLimits('q', lo, hi);
  EXPECT_EQ(lo, 128);
  EXPECT_EQ(hi, 512);
  HomeRangeLimits('?', lo, hi);
  EXPECT_EQ(lo, 8);
  EXPECT_EQ(hi, 64);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(KeyStepTest, MapKeysZoomMoveAndRecallViews) {
  st.home = DistributedDataDir();              // the shipped map list and maps, read only
  ASSERT_EQ(LoadMapList(st, "MAPLIST.VLK", false), 0);
  st.map.centre_lat = st.map.cursor_lat = 39;
  st.map.centre_lon = st.map.cursor_lon = 76.5;
  st.map.range = 64;
  Press(ExtendedKey(scan::kPgDn));            // on the map PgDn halves the range
  EXPECT_EQ(st.map.range, 32);
  Press(ExtendedKey(scan::kCtrlPgUp));
  // Three doublings from 32: 64, 128, 256.
  EXPECT_EQ(st.map.range, 256);
  const double lon = st.map.cursor_lon, lat = st.map.cursor_lat;
  Press("6");
  // West is positive, so a move east makes the longitude smaller.
  EXPECT_LT(st.map.cursor_lon, lon);          // east
  Press("8");
  EXPECT_GT(st.map.cursor_lat, lat);          // north
  Press("3");                                 // an empty saved view does nothing
  EXPECT_EQ(st.map.range, 256);
  st.map.saved_lat[3] = 38.5;
  st.map.saved_lon[3] = 77;
  st.map.saved_range[3] = 16;
  Press("3");
  EXPECT_EQ(st.map.range, 16);
  EXPECT_EQ(st.map.centre_lat, 38.5);
}

TEST_F(KeyStepTest, CtrlNSwitchesNetconWithItsPeriodAndCaution) {
  Type("30");
  // Ctrl-N is character 14, N being the 14th letter. The period is asked when switching on; the
  // second press switches off without an answer queued.
  Press(std::string(1, 14));
  EXPECT_EQ(st.housekeeping.cycle_row, 1);
  EXPECT_EQ(st.housekeeping.cycle_period_s, 30);
  Press("l");
  EXPECT_NE(Row(24).find("CAUTION!  NETCON is enabled!"), std::string::npos);
  Press(std::string(1, 14));
  EXPECT_EQ(st.housekeeping.cycle_row, 0);
}

TEST_F(KeyStepTest, EnterOnTheMapWithNothingNearSaysSo) {
  st.map.cursor_lat = 10;
  st.map.cursor_lon = 10;
  Press("\r");
  EXPECT_NE(Screen().find("Nothing found..."), std::string::npos);
  EXPECT_EQ(st.lists.hooked, -1);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(KeyStepTest, MessageKeysOpenTheirScreensAndTheBulletinNoticeRests) {
  Press("r");
  EXPECT_EQ(st.screen, Screen::Messages);
  Press("t");
  EXPECT_EQ(st.screen, Screen::Mail);
  st.messages.new_bulletin = true;
  // Moves the clock past the notice's rest. It then stands still for the second L, so no new tone
  // may sound.
  fake.now += 20;
  Press("l");
  EXPECT_NE(Row(1).find(" NEW BULLETIN! CK B-PAGE"), std::string::npos);
  const size_t tones = fake.tones.size();
  Press("l");                                 // shown again only after 10 seconds
  EXPECT_EQ(fake.tones.size(), tones);
  Press("b");
  EXPECT_EQ(st.screen, Screen::Bulletins);
  EXPECT_FALSE(st.messages.new_bulletin);
}

TEST_F(KeyStepTest, EraseBulletinsAsksForAYFirst) {
  // Bulletins count from index 0, unlike the station lists, whose first record is at 1.
  st.lists.bulletins[0] = Fit("QX3CC> BLN1 :Net at 8", kPListWidth);
  st.lists.bulletin_count = 1;
  Press("b");
  Key("n");
  Press(ExtendedKey(AltLetterScan('E')));
  EXPECT_EQ(st.lists.bulletin_count, 1);
  Key("y");
  Press(ExtendedKey(AltLetterScan('E')));
  EXPECT_EQ(st.lists.bulletin_count, 0);
}

}  // namespace
}  // namespace velk
