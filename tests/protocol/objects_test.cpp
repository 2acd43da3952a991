// Objects: the object payload, received objects under their names, the own objects' states, area fields.
#include "protocol/objects.h"

#include <gtest/gtest.h>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "intake_fixture.h"

namespace velk {
namespace {

using testing::IntakeFixture;

// The sound payload that the parse test and the reception test share. The name is padded to nine
// characters, then come the state character, seven of time, eight of latitude, the table
// character, nine of longitude, the symbol code and the comment.
const std::string kMarathon = "MARATHON *092345z3859.11N/07629.15W/Water stop";

struct FormCase {
  const char* payload;
  ObjectForm form;
};

// The form has three outcomes because callers treat them differently. kNone means the payload is
// not laid out as an object and may still be ordinary text; kBad means it is laid out as one but a
// field is unsound, so nothing may be stored from it.
TEST(ObjectPayload, ReadsOnlySoundObjects) {
  const FormCase cases[] = {
      {"MARATHON *092345z3859.11N/07629.15W/Water stop", ObjectForm::kObject},
      {"MARATHON _092345z3859.11N/07629.15W/", ObjectForm::kObject},
      {"BUOY     *09234513830   N/07630   W/", ObjectForm::kBad},        // time ends in "1"
      {"BUOY     *092345/3830   N/07630   Wo", ObjectForm::kObject},     // whole minutes
      {"BUOY     *092345/3830.5 N/07630.25Wo", ObjectForm::kObject},
      {"MARATHON *092345z3859.11N\\07629.15W/x", ObjectForm::kNone},    // alternate table
      {"MARATHON :092345z3859.11N/07629.15W/x", ObjectForm::kNone},     // a message
      {"         *092345z3859.11N/07629.15W/x", ObjectForm::kBad},      // blank name
      {"MARATHON *092345z3859.11N/076", ObjectForm::kBad},              // truncated
      {"MARATHON *092345z3859.11N/07629.15W", ObjectForm::kBad},        // no symbol code
      {"MARATHON *09x345z3859.11N/07629.15W/x", ObjectForm::kBad},      // garbled time
      {"MARATHON *092345z38A9.11N/07629.15W/x", ObjectForm::kBad},      // garbled latitude
      {"MARATHON *092345z3899.11N/07629.15W/x", ObjectForm::kBad},      // 99 minutes
      {"MARATHON *092345z9530.00N/07629.15W/x", ObjectForm::kBad},      // beyond the pole
      {"MARATHON *092345z3859.11X/07629.15W/x", ObjectForm::kBad},      // no hemisphere
      {"MARATHON *092345z3859.1 5/07629.15W/x", ObjectForm::kBad},      // digit after a blank
      {"MARATHON *092345z3859.11N/07629.15W x", ObjectForm::kBad},      // blank symbol code
      {"*", ObjectForm::kNone},
      {"", ObjectForm::kNone},
  };
  for (const auto& c : cases) {
    ParsedObject o;
    EXPECT_EQ(ParseObjectPayload(c.payload, o), c.form) << c.payload;
  }
  // The form alone does not show where the fields are cut. The name must lose its padding, the
  // time keeps its closing "z", and the position keeps the table character between its two halves.
  ParsedObject o;
  ASSERT_EQ(ParseObjectPayload(kMarathon, o), ObjectForm::kObject);
  EXPECT_EQ(o.name, "MARATHON");
  EXPECT_TRUE(o.live);
  EXPECT_EQ(o.time, "092345z");
  EXPECT_EQ(o.position, "3859.11N/07629.15W");
  EXPECT_EQ(o.symbol, '/');
  EXPECT_EQ(o.comment, "Water stop");
}

// The record has fixed columns, counted from 1: name at 1, time of reception at 11, state at 18,
// time sent at 19, position at 26, symbol at 44, comment at 45 and the placer's tag at 76. The tag
// is the last three letters of the placer's call, so N0CALL gives "<ALL>".
TEST(ReceivedObject, IsKeptUnderItsNameWithItsPlacersTag) {
  IntakeFixture f;
  EXPECT_TRUE(f.Feed("N0CALL>VELK,WIDE*:" + kMarathon));
  const std::string rec = Fit(f.PRecord("MARATHON"), 80);
  EXPECT_EQ(Mid(rec, 1, 10), "MARATHON  ");
  EXPECT_EQ(Mid(rec, 11, 7), "151200 ");
  EXPECT_EQ(Mid(rec, 18, 8), "*092345z");
  EXPECT_EQ(Mid(rec, 26, 19), "3859.11N/07629.15W/");
  EXPECT_EQ(RTrim(Mid(rec, 45, 31)), "Water stop");
  EXPECT_EQ(Mid(rec, 76, 5), "<ALL>");
  EXPECT_EQ(f.PRow("N0CALL"), -1);    // the placer has no position of its own here
  EXPECT_GT(f.LRow("N0CALL"), 0);     // but is heard

  // Heard killed, the same row is marked "-".
  EXPECT_TRUE(f.Feed("N0CALL>VELK:MARATHON _092346z3859.11N/07629.15W/Water stop"));
  // The count shows that the second report rewrote the row instead of adding one.
  EXPECT_EQ(f.st.lists.plist_count, 1);
  // "_" on the air becomes "-" in the list, because "_" in column 18 marks an own killed object.
  EXPECT_EQ(Mid(f.PRecord("MARATHON"), 18, 8), "-092346z");
}

TEST(ReceivedObject, BadObjectsStoreNothing) {
  // The first three fail as payloads. The last is sound in form and is refused for its name alone.
  const char* lines[] = {
      "N0CALL>VELK:         *092345z3859.11N/07629.15W/blank",     // blank name
      "N0CALL>VELK:MARATHON *092345z3859.11N/0762",                // truncated
      "N0CALL>VELK:MARATHON *0923z5z38x9.11N/07629.15W/garbled",   // garbled
      "N0CALL>VELK:N3OWN    *092345z1000.00N/01000.00W/hijack",    // the own station's name
  };
  for (const char* line : lines) {
    IntakeFixture f;
    // Row 0 is the own station and is not part of plist_count, so a report that overwrote it would
    // not show in the count.
    const std::string own = f.st.lists.plist[0];
    const TransmitSchedule before = f.st.schedule;
    EXPECT_FALSE(f.Feed(line)) << line;
    EXPECT_EQ(f.st.lists.plist_count, 0) << line;
    EXPECT_EQ(f.st.lists.plist[0], own) << line;
    // An object under the own name must not shift the time of the next own position report either.
    EXPECT_EQ(f.st.schedule.next_position_s, before.next_position_s) << line;
  }
}

// A kill needs no earlier live report: the row is made at once, already marked "-". The 27
// characters read from column 18 are the state, 7 of time, 18 of position and the symbol.
TEST(ReceivedObject, AKilledObjectHeardFirstIsKeptAsKilled) {
  IntakeFixture f;
  EXPECT_TRUE(f.Feed("N0CALL>VELK:GHOST    _092345z3859.11N/07629.15W/"));
  EXPECT_EQ(Mid(f.PRecord("GHOST"), 18, 27), "-092345z3859.11N/07629.15W/");
  EXPECT_GT(f.LRow("N0CALL"), 0);
}

// A backslash is accepted in a station's position report but not in an object. The payload is then
// plain text, so it makes no object row and is kept whole as the sender's latest text.
TEST(ReceivedObject, AnotherSymbolTableIsNoObject) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK:MARATHON *092345z3859.11N\\07629.15W/x");
  EXPECT_EQ(f.PRow("MARATHON"), -1);
  EXPECT_EQ(f.LatestText("N0CALL"), "MARATHON *092345z3859.11N\\07629.15W/x");
}

// Elsewhere a "!" inside a text can start a position. "!Navy.Beat" has its point in the fifth
// place after the "!", just as "!3859.11N" has, so the object form must be recognised first.
TEST(ReceivedObject, AnExclamationMarkInTheCommentIsNotABarePosition) {
  IntakeFixture f;
  EXPECT_TRUE(f.Feed("N0CALL>VELK:REGATTA  *092345z3859.11N/07629.15W/Go!Navy.Beat Army"));
  EXPECT_EQ(Mid(f.PRecord("REGATTA"), 26, 18), "3859.11N/07629.15W");
}

// The role decides who wins when another station reports an object under the name of an own live
// one. With role 1 the whole row stays as it was; with role 0 the report replaces it and "+" turns
// into "*".
TEST(ReceivedObject, InTheMasterRoleTheOwnObjectRowStays) {
  IntakeFixture f;
  f.st.settings.role = 1;
  f.st.lists.plist_count = 1;
  EditRow(f.st.lists.plist, 1) = Fit("BUOY      151200 +151200/3857.00N/07628.00W/buoy", 80);
  const std::string mine = f.st.lists.plist[1];
  f.Feed("N0CALL>VELK:BUOY     *092345z3859.11N/07629.15W/moved");
  EXPECT_EQ(f.st.lists.plist[1], mine);
  f.st.settings.role = 0;  // in the normal role the other station takes it over
  f.Feed("N0CALL>VELK:BUOY     *092345z3859.11N/07629.15W/moved");
  EXPECT_EQ(Mid(f.st.lists.plist[1], 18, 1), "*");
}

// The own object row states: what each command leaves in column 18 and the schedule.
struct StateCase {
  // Column 18 beforehand: "+" is an own live object, "_" an own killed one, "*" another station's
  // live one and "-" another station's killed one.
  char before;
  char command;   // K kill, Q quit, U uplink, D delete
  bool done;
  char after;     // column 18 afterwards ('x' = row deleted)
  bool sent_now;  // interval 8 and next send now
};

TEST(OwnObject, StateTransitions) {
  // Kill and quit work only on "+", so killing twice does not restart the schedule. Uplink also
  // revives killed objects, own or not.
  const StateCase cases[] = {
      {'+', 'K', true, '_', true},   {'*', 'K', false, '*', false}, {'_', 'K', false, '_', false},
      {'+', 'Q', true, '*', false},  {'_', 'Q', false, '_', false}, {'*', 'U', true, '+', true},
      {'_', 'U', true, '+', true},   {'-', 'U', true, '+', true},   {'+', 'D', false, '+', false},
      {'_', 'D', true, 'x', false},  {'*', 'D', true, 'x', false},
  };
  for (const auto& c : cases) {
    IntakeFixture f;
    f.platform.now = 1000;
    Lists& l = f.st.lists;
    l.plist_count = 1;  // row 1: a live own object is refused even there
    EditRow(l.plist, 1) = Fit(std::string("BUOY      151200 ") + c.before + "151200/3857.00N/07628.00W/buoy", 80);
    // 300 and 5000 differ from the 8 and 1000 that a command sets, so an untouched schedule can be
    // told from a restarted one. For "+" with K, column 18 becomes "_", the interval drops from
    // 300 to 8 and the next send moves from 5000 to the clock's 1000.
    l.object_interval_s[1] = 300;
    l.object_next_s[1] = 5000;
    bool done = false;
    switch (c.command) {
      case 'K': done = KillObject(f.st, 1); break;
      case 'Q': done = QuitObject(f.st, 1); break;
      case 'U': done = UplinkObject(f.st, 1); break;
      case 'D': done = DeleteObjectRow(f.st, 1); break;
    }
    const std::string at = std::string(1, c.before) + c.command;
    EXPECT_EQ(done, c.done) << at;
    // After a deletion there is no row left whose state or schedule could be read.
    if (c.after == 'x') {
      EXPECT_EQ(l.plist_count, 0) << at;
      continue;
    }
    EXPECT_EQ(l.plist_count, 1) << at;
    EXPECT_EQ(Mid(l.plist[1], 18, 1), std::string(1, c.after)) << at;
    EXPECT_EQ(l.object_interval_s[1], c.sent_now ? 8 : 300) << at;
    EXPECT_EQ(l.object_next_s[1], c.sent_now ? 1000 : 5000) << at;
  }
}

TEST(OwnObject, UplinkedObjectGoesOutWithoutItsOldOwnersTag) {
  IntakeFixture f;
  f.Feed("N0CALL>VELK:BUOY     *092345z3859.11N/07629.15W/moved");
  // The search name is padded to the full ten columns of the name field.
  const int row = FindPList(f.st, "BUOY      ");
  ASSERT_GE(row, 1);
  ASSERT_EQ(Mid(f.st.lists.plist[row], 76, 5), "<ALL>");
  EXPECT_TRUE(UplinkObject(f.st, row));
  // Reading from column 19 to the end shows that the tag is gone from column 76, where it would
  // otherwise trail the comment. The time the old owner sent is kept.
  EXPECT_EQ(RTrim(Mid(f.st.lists.plist[row], 19)), "092345z3859.11N/07629.15W/moved");
}

TEST(OwnObject, UplinkWithUplinksOffWaitsAndTheOwnStationIsNeverAnObject) {
  IntakeFixture f;
  Lists& l = f.st.lists;
  l.plist_count = 1;
  EditRow(l.plist, 1) = Fit("BUOY      151200 *151200/3857.00N/07628.00W/buoy", 80);
  l.object_next_s[1] = 5000;
  f.st.settings.uplinks = 0;
  // The command still succeeds and makes the object an own one, but the next send is not brought
  // forward while uplinks are off.
  EXPECT_TRUE(UplinkObject(f.st, 1));
  EXPECT_EQ(Mid(l.plist[1], 18, 1), "+");
  EXPECT_EQ(l.object_next_s[1], 5000);
  const std::string own = l.plist[0];
  EXPECT_FALSE(UplinkObject(f.st, 0));
  EXPECT_EQ(l.plist[0], own);
}

TEST(OwnObject, DeletingALiveObjectIsRefusedWithTheMessage) {
  IntakeFixture f;
  Lists& l = f.st.lists;
  l.plist_count = 2;
  EditRow(l.plist, 1) = Fit("AAA       151200 @151200/3857.00N/07628.00W-home", 80);
  EditRow(l.plist, 2) = Fit("BUOY      151200 +151200/3857.00N/07628.00W/buoy", 80);
  EXPECT_FALSE(DeleteObjectRow(f.st, 2));
  EXPECT_EQ(l.plist_count, 2);
  // The refusal is drawn on the screen, so it is looked for in the text read back from the frame
  // buffer.
  EXPECT_NE(TextGrid(f.platform.fb).find("KILL vice DELETE your own OBJ"), std::string::npos);
  EXPECT_FALSE(f.platform.tones.empty());  // the bell
}

TEST(OwnObject, NewRecordIsALiveObjectAtThePosition) {
  IntakeFixture f;
  const std::string r = NewObjectRecord(f.st, "EVENT", "3859.11N/07629.15W");
  EXPECT_EQ(RTrim(r), "EVENT     151200 +151200/3859.11N/07629.15W/object");
  // Names are cut to nine characters, the width of the name in an object payload, which leaves
  // column 10 blank.
  EXPECT_EQ(Left(NewObjectRecord(f.st, "AVERYLONGNAME", "3859.11N/07629.15W"), 10), "AVERYLONG ");
}

struct AreaCase {
  // Degrees are west positive, so a centre with the larger longitude lies west of the cursor.
  double lat, lon, centre_lat, centre_lon;
  const char* shape;
  bool fill;
  const char* colour;
  const char* field;
};

// The field is a shape digit, two digits of latitude extent, two places of colour and two digits
// of longitude extent. Filling adds 5 to the shape digit, except for lines. Colours below 10 are
// written "/n" and 10 to 15 as two digits: "9241224" is a filled box (4 + 5), 24 by 24, in colour
// 12.
TEST(AreaObject, ExtensionFieldFromCursorAndCentre) {
  // d degrees give floor(sqrt(d x 6000 + 1)): 0.1 gives 24, 0.01 gives 7, 0 gives 1.
  const AreaCase cases[] = {
      {38.9, 76.5, 39.0, 76.6, "B", false, "", "424/524"},
      {38.9, 76.5, 39.0, 76.6, "B", true, "12", "9241224"},
      {38.9, 76.5, 38.91, 76.5, "C", true, "3", "507/301"},
      {38.9, 76.5, 39.0, 76.6, "T", false, "15", "3241524"},
      {38.9, 76.5, 39.0, 76.6, "L", true, "9", "124/924"},   // centre west: "1", never filled
      {38.9, 76.6, 39.0, 76.5, "L", false, "", "624/524"},   // centre east: "6"
      {38.9, 76.5, 39.0, 76.6, "B", false, "07", "424/724"},
      {38.9, 76.5, 39.0, 76.6, "B", false, "16", "424/524"}, // not a colour: 5
      {38.9, 76.5, 39.0, 76.6, "B", false, "x", "424/524"},
      {0, 0, 80, 170, "B", false, "1", "499/199"},            // extents at most 99
      {38.9, 76.48, 38.92, 76.5, "B", false, "", "411/511"},  // 0.02 degrees: 11, not 10
      {38.9, 76.5, 39.0, 76.6, "Q", false, "", ""},
  };
  // For 0.02 degrees the root is that of 121, exactly 11, so a tiny error in subtracting the
  // coordinates must not drop it to 10. For 80 degrees it is about 692, cut to 99. An unknown
  // shape gives an empty field.
  for (const auto& c : cases) {
    EXPECT_EQ(AreaExtension(c.lat, c.lon, c.centre_lat, c.centre_lon, c.shape, c.fill, c.colour),
              c.field)
        << c.shape << " " << c.colour;
  }
}

// The demo's object traffic, played once in time order: an event, a moving object, a killed
// buoy and an area, each under its name with its placer's tag; the queries store nothing.
TEST(ReceivedObject, DemoTrafficHasTheEventTheMoverTheKilledBuoyAndTheArea) {
  const auto play = testing::DemoPlay("objects.ply");
  // Without this an empty play would feed nothing, and the failures below would not point to the
  // cause.
  ASSERT_FALSE(play.empty());
  IntakeFixture f;
  for (const auto& [at, line] : play) f.Feed(line);
  const std::string event = Fit(f.PRecord("FIELDDAY"), 80);
  EXPECT_EQ(Mid(event, 18, 1), "*");
  EXPECT_EQ(Mid(event, 76, 5), "<SEV>");
  EXPECT_EQ(Mid(Fit(f.PRecord("RACELEAD"), 80), 26, 18), "3859.90N/07624.65W");  // its last place
  EXPECT_EQ(Mid(Fit(f.PRecord("DRIFTLOG"), 80), 18, 1), "-");
  const std::string area = Fit(f.PRecord("FLOODED"), 80);
  // Column 44 is the symbol "l", followed by the area field: shape 4, latitude extent 08, colour
  // 12, longitude extent 10.
  EXPECT_EQ(Mid(area, 44, 8), "l4081210");
  EXPECT_EQ(f.st.lists.plist_count, 4);
  EXPECT_EQ(f.PRow("QX3NEW-7"), -1);
}

}  // namespace
}  // namespace velk
