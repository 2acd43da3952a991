// Queries: reading the queried area, the answer by moving the timers, the weather query, the queries sent.
#include "protocol/queries.h"

#include <gtest/gtest.h>

#include <set>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "intake_fixture.h"
#include "protocol/queries_state.h"
#include "tests/core/prompt_station.h"
#include "tests/housekeeping/schedule_run.h"

namespace velk {
namespace {

using testing::IntakeFixture;

// Checks how a station handles queries, from the text to the timers: reading the queried area,
// deciding whether and how soon to answer, and queueing queries of its own. An answer is made by
// pulling send times forward, so the answer tests start from known times, call the query function
// and then look at the schedule and lists. The random part of the delay follows from a seeded date
// and start time, which lets a test vary or repeat it. Longitudes count west as positive in the
// program but east as positive in query text, so -76.491 reads as 76.491.
struct AreaCase {
  const char* query;
  bool reads;
  bool positional;
  double lat, lon, radius;
};

TEST(QueryArea, ReadsTheFixedLayout) {
  const AreaCase cases[] = {
      {"?VELK?", true, false, 0, 0, 0},
      {"?VELK? who's here", true, false, 0, 0, 0},
      {"?VELK? who is there?", false, false, 0, 0, 0},  // 20 characters carry a position
      {"?VELK? 38.98,-76.491, 64", true, true, 38.98, 76.491, 64},
      {"?VELK?-33.86, 151.2 , 4096", true, true, -33.86, -151.2, 4096},
      {"?VELK? 38.98,-76.491, xx", false, false, 0, 0, 0},
      {"?VELK? 38.98,-76.491,", false, false, 0, 0, 0},
      {"?VELK? 38.98;-76.491, 64", false, false, 0, 0, 0},
      {"?VELK? 3x.98,-76.491, 64", false, false, 0, 0, 0},
      {"?VELK? 98.98,-76.491, 64", false, false, 0, 0, 0},
      {"?VELK? 38.98,-196.49, 64", false, false, 0, 0, 0},
      {"?VELK? 38.98,-76.491, 6 4", false, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // A fresh area for each case shows that a failed read leaves nothing behind: with the radius
    // "xx" the position before it is well formed, yet lat and lon must still be 0.
    QueryArea a;
    EXPECT_EQ(ReadQueryArea(c.query, a), c.reads) << c.query;
    EXPECT_EQ(a.positional, c.positional) << c.query;
    EXPECT_NEAR(a.lat, c.lat, 1e-4) << c.query;
    EXPECT_NEAR(a.lon, c.lon, 1e-4) << c.query;
    EXPECT_NEAR(a.radius, c.radius, 1e-4) << c.query;
  }
}

TEST(QueryArea, SentQueriesReadBack) {
  EXPECT_EQ(PositionalQuery(38.9833, 76.4912, 64), "?VELK? 38.98,-76.491, 64");
  // Short numbers keep their columns; a four-digit radius is read whole.
  const std::string q = PositionalQuery(5.25, -3.5, 4096);
  // Latitude takes six characters and longitude seven, padded with blanks, so the commas stay in
  // columns 13 and 21 and the text reads back below. The internal -3.5 is east and goes out as
  // 3.5.
  EXPECT_EQ(q, "?VELK? 5.25 , 3.5   , 4096");
  QueryArea a;
  ASSERT_TRUE(ReadQueryArea(q, a));
  EXPECT_NEAR(a.lat, 5.25, 1e-6);
  EXPECT_NEAR(a.lon, -3.5, 1e-6);
  EXPECT_EQ(a.radius, 4096);
}

// A station (own position 38.97 N, 76.4833 W) with an own object and an outgoing message.
struct QueryStation : IntakeFixture {
  QueryStation() {
    // With now at 1000 and a delay of 4, the limit for moving a timer is 1000 + 4 + 4 = 1008. Row
    // 1 and message 2 are due before it, row 2 and message 1 after it, so both lists hold one
    // entry to leave and one to move. Row 3 is due late too, but its * keeps it from being moved.
    platform.now = 1000;
    st.schedule.next_beacon_s = 1500;
    st.schedule.next_position_s = 1400;
    Lists& l = st.lists;
    l.plist_count = 3;
    EditRow(l.plist, 1) = Fit("SOON      151200 +151200/3857.00N/07628.00W/due soon", 80);
    EditRow(l.plist, 2) = Fit("LATER     151200 _151200/3857.00N/07628.00W/due later", 80);
    EditRow(l.plist, 3) = Fit("THEIRS    151200 *151200/3857.00N/07628.00W/not ours", 80);
    l.object_next_s[1] = 1005;
    l.object_next_s[2] = 1300;
    l.object_next_s[3] = 1300;
    l.outgoing_count = 2;
    l.outgoing[1] = OutgoingLine{"N0CALL   :hello{1", 1200, 30};
    l.outgoing[2] = OutgoingLine{"N0CALL   :again{2", 1002, 30};
  }
};

TEST(AnswerQuery, MovesTheTimersForward) {
  QueryStation s;
  // False asks for no random spread, which leaves the bare 4 seconds and makes the times below
  // exact.
  const double d = AnswerQuery(s.st, "?VELK?", false);
  EXPECT_EQ(d, 4);
  EXPECT_EQ(s.st.schedule.next_beacon_s, 1004);
  EXPECT_EQ(s.st.schedule.next_position_s, 1004);
  const Lists& l = s.st.lists;
  EXPECT_EQ(l.object_next_s[1], 1005);      // due within now + d + 4: left alone
  EXPECT_EQ(l.object_next_s[2], 1008 + 2);  // now + d + 4 + row
  EXPECT_EQ(l.object_next_s[3], 1300);      // not an own object
  EXPECT_EQ(l.outgoing[1].next_send_s, 1008 + 2 * 1);
  EXPECT_EQ(l.outgoing[2].next_send_s, 1002);
  // Flags in the settings use -1 for on. HF raises the base delay to 8, and this second answer
  // must not push back the message that the first one moved to 1010.
  s.st.settings.hf = -1;
  EXPECT_EQ(AnswerQuery(s.st, "?VELK?", false), 8);
  EXPECT_EQ(l.outgoing[1].next_send_s, 1010);  // not later than now + 8 + 4 any more
}

TEST(AnswerQuery, SpreadIsWithinAMinuteAndVaries) {
  std::set<double> seen;
  for (int start = 0; start < 40; ++start) {
    QueryStation s;
    // Each start second gives another seed. More than ten different delays from forty seeds rule
    // out a constant without tying the test to particular numbers.
    SeedQueries(s.st.queries, "01-15-2026", "12:00:" + Digits2(start));
    const double d = AnswerQuery(s.st, "?VELK?", true);
    EXPECT_GE(d, 4);
    EXPECT_LE(d, 63);
    EXPECT_EQ(d, static_cast<int>(d));
    seen.insert(d);
  }
  EXPECT_GT(seen.size(), 10u);
}

TEST(AnswerQuery, SameStartTimeGivesTheSameSpread) {
  QueryStation a, b;
  SeedQueries(a.st.queries, "01-15-2026", "12:00:00");
  SeedQueries(b.st.queries, "01-15-2026", "12:00:00");
  // Comparing five answers in turn checks the sequence and not just its first draw. The calls
  // alternate between the stations, so the random state must belong to each station: a shared one
  // would give them different draws.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AnswerQuery(a.st, "?VELK?", true), AnswerQuery(b.st, "?VELK?", true));
}

struct BoxCase {
  const char* query;
  bool hf;
  double delay;  // -1: no answer; 0: answered with the spread (4 + 0..59)
};

TEST(AnswerQuery, PositionalQueriesAnswerInsideTheBox) {
  const BoxCase cases[] = {
      {"?VELK? 40.40,-76.48 , 64", false, -1},   // 100 miles north
      {"?VELK? 39.68,-76.48 , 64", false, 0},    // 50 miles north
      {"?VELK? 38.97,-75.56 , 64", false, 0},    // 50 miles east
      {"?VELK? 38.97,-74.20 , 64", false, -1},   // 120 miles east
      {"?VELK? 38.97,-76.48 , 50", true, 8},     // below 64 on HF: no spread
      {"?VELK? 38.97,-76.48 , 7", false, 4},     // below 8 on VHF: no spread
      {"?VELK? 38.97,-76.48 , 0", false, -1},
      {"?VELK? 38.97,-76.48 , big", false, -1},  // a radius that does not read
      {"?VELK? xx.xx,-76.48 , 8192", false, -1},
  };
  for (const auto& c : cases) {
    QueryStation s;
    s.st.settings.hf = c.hf ? -1 : 0;
    // The spread is asked for in every case, so an exact 8 or 4 shows that the small radius itself
    // turned it off.
    const double d = AnswerQuery(s.st, c.query, true);
    if (c.delay < 0) {
      EXPECT_EQ(d, -1) << c.query;
      // Returning -1 is not enough: a refused query must also leave the timers at the values the
      // constructor set.
      EXPECT_EQ(s.st.schedule.next_beacon_s, 1500) << c.query;
      EXPECT_EQ(s.st.lists.object_next_s[2], 1300) << c.query;
    } else if (c.delay == 0) {
      EXPECT_GE(d, 4) << c.query;
      EXPECT_LE(d, 63) << c.query;
    } else {
      EXPECT_EQ(d, c.delay) << c.query;
    }
  }
}

TEST(AnswerQuery, RadiusAtTheLimitKeepsTheSpread) {
  std::set<double> vhf, hf;
  for (int start = 0; start < 20; ++start) {
    QueryStation s;
    SeedQueries(s.st.queries, "01-15-2026", "12:00:" + Digits2(start));
    // The spread is dropped below 8 miles on VHF and below 64 on HF, so these radii are the
    // smallest that keep it. An off-by-one in the comparison would leave one single delay in the
    // set.
    vhf.insert(AnswerQuery(s.st, "?VELK? 38.97,-76.48 , 8", true));
    s.st.settings.hf = -1;
    hf.insert(AnswerQuery(s.st, "?VELK? 38.97,-76.48 , 64", true));
  }
  EXPECT_GT(vhf.size(), 1u);
  EXPECT_GT(hf.size(), 1u);
  // HF has a base of 8 and a spread of 0..119, so 8 to 127 seconds. The set is sorted, so its ends
  // are the shortest and longest delay.
  EXPECT_GE(*hf.begin(), 8);
  EXPECT_LE(*hf.rbegin(), 8 + 119);
}

TEST(AnswerQuery, HeardQueriesAnswerAndAreNotStored) {
  QueryStation s;
  s.Feed("N0NEW>VELK:?VELK?");
  // A query to everyone gets the spread, hence 1000 + 4 to 1000 + 63.
  EXPECT_GE(s.st.schedule.next_beacon_s, 1004);
  EXPECT_LE(s.st.schedule.next_beacon_s, 1063);
  EXPECT_EQ(s.LRow("N0NEW"), -1);
  QueryStation far;
  far.Feed("N0NEW>VELK:?VELK? 40.40,-76.48 , 64");
  EXPECT_EQ(far.st.schedule.next_beacon_s, 1500);
  // A directed query in a message: answered after exactly 4 seconds, and stored too.
  QueryStation directed;
  directed.Feed("N0NEW>VELK:N3OWN    :?VELK?{3");
  EXPECT_EQ(directed.st.schedule.next_beacon_s, 1004);
  EXPECT_EQ(directed.st.schedule.next_position_s, 1004);
  EXPECT_EQ(directed.st.lists.incoming_count, 1);
  QueryStation directed_far;
  // Being addressed directly does not bypass the area check: 100 miles north is outside 64, so the
  // beacon keeps its time.
  directed_far.Feed("N0NEW>VELK:N3OWN    :?VELK? 40.40,-76.48 , 64{4");
  EXPECT_EQ(directed_far.st.schedule.next_beacon_s, 1500);
}

TEST(WeatherQuery, OnlyAWeatherStationAnswers) {
  QueryStation s;
  EXPECT_FALSE(AnswerWeatherQuery(s.st));
  EXPECT_EQ(s.st.schedule.next_position_s, 1400);
  // Column 44 of a P-List row is the symbol after the longitude. An underscore there in row 0, the
  // station's own, makes it a weather station.
  WriteAt(EditRow(s.st.lists.plist, 0), 44, "_");
  EXPECT_TRUE(AnswerWeatherQuery(s.st));
  EXPECT_GE(s.st.schedule.next_position_s, 1000);
  EXPECT_LE(s.st.schedule.next_position_s, 1010);
  QueryStation t;
  t.st.settings.wx_mode = -1;  // a weather station on the second port
  EXPECT_TRUE(AnswerWeatherQuery(t.st));
}

TEST(SendQuery, GoesOutTwiceAndOnlyWhileTransmitting) {
  test::ScheduleRun run;
  Station& st = run.st;
  QueueQuery(st, "?VELK?", 2);
  st.settings.transmit = 0;
  // With transmit off the query is held, not dropped, so both copies are still counted and can go
  // out later.
  EXPECT_FALSE(SendPendingQuery(st));
  EXPECT_EQ(st.queries.count, 2);
  st.settings.transmit = -1;
  EXPECT_TRUE(SendPendingQuery(st));
  EXPECT_TRUE(SendPendingQuery(st));
  // Each successful call sends one copy, so the third finds the count used up.
  EXPECT_FALSE(SendPendingQuery(st));
  const std::string& out = run.platform->TncOutput();
  EXPECT_EQ(out, "?VELK?\r?VELK?\r");
}

TEST(SendQuery, CommandQueuesTheCursorQuery) {
  TestStation t;
  // The typed answer has to be waiting before the command runs, as the command prompts for the
  // radius. An empty line takes the default, 64 here and 4096 on HF.
  t.platform.Line("");
  QueryCommand(t.st, 38.9833, 76.4912);
  EXPECT_EQ(t.st.queries.text, "?VELK? 38.98,-76.491, 64");
  EXPECT_EQ(t.st.queries.count, 2);
  EXPECT_NE(t.platform.Row(t.st.display.bottom_row - 2).find("Enter Query radius in miles if other than 64"),
            std::string::npos);
  t.st.settings.hf = -1;
  t.platform.Line("");
  QueryCommand(t.st, 38.9833, 76.4912);
  EXPECT_EQ(t.st.queries.text, "?VELK? 38.98,-76.491, 4096");
  t.platform.Line("250");
  QueryCommand(t.st, 38.9833, 76.4912);
  EXPECT_EQ(t.st.queries.text, "?VELK? 38.98,-76.491, 250");
  // Text that is no number falls back to the HF default, not to the 250 typed before.
  t.platform.Line("many");
  QueryCommand(t.st, 38.9833, 76.4912);
  EXPECT_EQ(t.st.queries.text, "?VELK? 38.98,-76.491, 4096");
}

}  // namespace
}  // namespace velk
