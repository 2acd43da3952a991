// The first-run questions, their defaults and rules, and the device periods question.
#include "app/firstrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "map/mapfiles.h"
#include "persist/config.h"
#include "platform/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "protocol/position_entry.h"
#include "tests/core/prompt_station.h"

namespace velk {
namespace {

// Runs the set-up with these answers; fails the test when a question is left unanswered
// or an answer is left over.
void RunSetup(TestStation& t, std::initializer_list<const char*> answers) {
  // A test may queue leading answers with Line before it calls this helper. They survive the
  // defaults applied here and are read before the answers in the list, so the two parts together
  // must match the order of the questions.
  ApplyDefaults(t.st);
  for (const char* a : answers) t.platform.Line(a);
  FirstRunSetup(t.st);
  EXPECT_TRUE(t.platform.keys.empty()) << "answers left over";
}

// Each row first feeds its own callsign answers, then the same eight for the questions after it:
// TNC port, baud, band, type, clock, time zone, position and second port. A refused callsign is
// asked again, so such a row carries one more answer. "ab" is refused for having no digit, then
// "n0abc" is taken and padded from five characters to nine.
TEST(FirstRun, CallsignIsUpperCasedAndPaddedOrBecomesNocall) {
  struct Case { std::vector<const char*> answers; const char* call; const char* refusal; };
  const Case cases[] = {
      {{""}, "NOCALL   ", ""},
      {{"ab1cd"}, "AB1CD    ", ""},
      {{" w3xyz-15 "}, "W3XYZ-15 ", ""},
      {{"ab", "n0abc"}, "N0ABC    ", " Not a callsign: it has a digit"},
      {{"abcdefghijk", ""}, "NOCALL   ", " Too long: a callsign has at most 9 characters"},
      {{"w3 xyz", "w3xyz"}, "W3XYZ    ", " Not a callsign: letters and digits, -SSID, / prefix"},
  };
  for (const auto& c : cases) {
    TestStation t;
    ApplyDefaults(t.st);
    for (const char* a : c.answers) t.platform.Line(a);
    // The "1" picks COM1:, so the baud, band and type questions follow. With "n" here three
    // answers would be left over and the check on the empty queue would fail.
    for (const char* a : {"1", "", "", "", "l", "", "", ""}) t.platform.Line(a);
    FirstRunSetup(t.st);
    EXPECT_TRUE(t.platform.keys.empty()) << c.answers[0];
    EXPECT_EQ(t.st.settings.own_call, c.call) << c.answers[0];
    // The callsign is held twice, in the settings and at the start of row 0 of the P-List, and
    // both copies must agree in all nine columns.
    EXPECT_EQ(Left(t.st.lists.plist[0], 9), c.call);
    // Nothing goes out under NOCALL.
    EXPECT_EQ(t.st.settings.transmit, std::string(c.call) == "NOCALL   " ? 0 : -1) << c.answers[0];
    // An entry of bands belongs to the answer with the same index, counted from zero. The reason
    // for refusing answer 0 is therefore found at index 1, where the second attempt was typed.
    if (*c.refusal) {
      EXPECT_EQ(t.platform.bands[1], c.refusal) << c.answers[0];
    }
  }
}

// The view is moved off its start values first, so the checks on centre and range show that the
// set-up really puts them back. The six answers are callsign, no TNC, clock, time zone, position
// and second port.
TEST(FirstRun, BuildsTheOwnRecordsAndANewStationsStart) {
  TestStation t;
  t.st.map.centre_lat = 40;
  t.st.map.range = 64;
  RunSetup(t, {"n0abc", "n", "", "", "", ""});
  // Rows are padded to a fixed width, 80 for the P-List and 120 for the latest list. They are
  // trimmed to compare the text, and the widths are checked separately below.
  EXPECT_EQ(RTrim(t.st.lists.plist[0]), "N0ABC     151200 @151200/0000.00N/00000.00W/NewUser");
  EXPECT_EQ(RTrim(t.st.lists.latest[0]), "N0ABC     151200 @151200/VELK 6.8a on line.");
  EXPECT_EQ(t.st.lists.plist[0].size(), 80u);
  EXPECT_EQ(t.st.lists.latest[0].size(), 120u);
  EXPECT_EQ(t.st.map.centre_lat, 0);
  EXPECT_EQ(t.st.map.range, 8192);
  // An empty position answer leaves the record at 0000.00N/00000.00W. This flag is what tells that
  // placeholder from a position the user really gave.
  EXPECT_TRUE(t.st.loop.own_position_defaulted);
  EXPECT_EQ(t.st.settings.logging, 0);
  EXPECT_EQ(t.st.queries.text, "?VELK?");
  EXPECT_EQ(t.st.queries.count, 2);
  EXPECT_EQ(t.st.screen, Screen::Map);
  // Row 23 is the row the questions are written on, so an empty one means that the last question
  // was wiped before the map came up.
  EXPECT_EQ(t.platform.Row(23), "");
}

// After "None" the next answer already goes to the clock question: "z" is read as UTC and "-8" as
// the zone. The device and path still get their usual values although nobody was asked. Yes is
// stored as -1 and no as 0 in these settings.
TEST(FirstRun, NoTncSkipsTheTncQuestionsAndStopsTransmitting) {
  TestStation t;
  RunSetup(t, {"n0abc", "None", "z", "-8", "", ""});
  const Settings& s = t.st.settings;
  EXPECT_EQ(s.tnc_port, "NONE");
  EXPECT_EQ(s.tnc_in_use, 0);
  EXPECT_EQ(s.transmit, 0);
  EXPECT_EQ(s.tnc_device, "TNC");
  EXPECT_EQ(s.unproto_path, "WIDE1-1,WIDE2-1");
  EXPECT_EQ(s.pc_clock_utc, -1);
  EXPECT_EQ(s.time_zone, -8);
  EXPECT_EQ(s.second_port, "NONE");
}

// Answers work in either case and may be shortened, as "hf" and "H" show. HF also changes the
// digipeater path to NONE, while VHF or plain Enter gives WIDE1-1,WIDE2-1. A type of "tapr" sets
// neither the aea nor the kam flag.
TEST(FirstRun, TncQuestions) {
  struct Case { const char* port; const char* baud; const char* band; const char* type;
                const char* name; const char* want_baud; double hf, aea, kam; const char* path; };
  const Case cases[] = {
      {"", "", "", "", "COM1:", "9600", 0, 0, 0, "WIDE1-1,WIDE2-1"},
      {"2", "1200", "hf", "aea", "COM2:", "1200", -1, -1, 0, "NONE"},
      {"4", "", "VHF", "Kam", "COM4:", "9600", 0, 0, -1, "WIDE1-1,WIDE2-1"},
      {"3", "4800", "H", "tapr", "COM3:", "4800", -1, 0, 0, "NONE"},
  };
  for (const auto& c : cases) {
    TestStation t;
    RunSetup(t, {"n0abc", c.port, c.baud, c.band, c.type, "", "", "", ""});
    const Settings& s = t.st.settings;
    EXPECT_EQ(s.tnc_port, c.name);
    EXPECT_EQ(s.tnc_in_use, -1);
    EXPECT_EQ(s.tnc_baud, c.want_baud);
    EXPECT_EQ(s.hf, c.hf);
    EXPECT_EQ(s.aea, c.aea);
    EXPECT_EQ(s.kam, c.kam);
    EXPECT_EQ(s.unproto_path, c.path);
  }
}

// The three type flags exclude each other, and a lone "k" means KAM, so KISS has to be typed in
// full. A host:port answer skips the baud question, which is why those rows have one answer fewer,
// and Enter at the type question then means KISS instead of no flag.
TEST(FirstRun, KissAndTheTncPortsUsersName) {
  struct Case {
    std::vector<const char*> tnc_answers;  // port, baud (not for host:port), band, type
    const char* port; double aea, kam, kiss;
  } cases[] = {
      {{"1", "", "", "kiss"}, "COM1:", 0, 0, -1},
      {{"1", "", "", "KAM"}, "COM1:", 0, -1, 0},
      {{"1", "", "", "k"}, "COM1:", 0, -1, 0},
      {{"5", "19200", "", "Kiss"}, "/dev/ttyUSB0", 0, 0, -1},        // picked from the list
      {{"ttyUSB0", "", "", "tapr"}, "/dev/ttyUSB0", 0, 0, 0},
      {{"/dev/ttyACM3", "", "", ""}, "/dev/ttyACM3", 0, 0, 0},
      {{"127.0.0.1:8001", "", ""}, "127.0.0.1:8001", 0, 0, -1},      // no baud rate; KISS by default
      {{"127.0.0.1:8001", "", "aea"}, "127.0.0.1:8001", -1, 0, 0},
  };
  for (const auto& c : cases) {
    TestStation t;
    // The by-id name is put first on purpose. The question must still offer ttyUSB0 as 5 and the
    // by-id name as 6, numbering on after the four COM ports, and the row that answers "5" relies
    // on that order.
    t.platform.devices = {"/dev/serial/by-id/usb-FTDI_TNC-if00-port0", "/dev/ttyUSB0"};
    ApplyDefaults(t.st);
    t.platform.Line("n0abc");
    for (const char* a : c.tnc_answers) t.platform.Line(a);
    // These four go to the clock, time zone, position and second port. The helper applies the
    // defaults a second time, which leaves the answers queued above in place.
    RunSetup(t, {"", "", "", ""});
    const Settings& s = t.st.settings;
    EXPECT_EQ(s.tnc_port, c.port) << c.tnc_answers[0];
    EXPECT_EQ(s.aea, c.aea) << c.tnc_answers[0];
    EXPECT_EQ(s.kam, c.kam) << c.tnc_answers[0];
    EXPECT_EQ(s.kiss, c.kiss) << c.tnc_answers[0];
    // The devices present were offered with the port question (the callsign's Enter comes first).
    ASSERT_GE(t.platform.bands.size(), 2u);
    EXPECT_EQ(t.platform.bands[1], " Ports: 1-4, 5=ttyUSB0 6=usb-FTDI_TNC-if00-port0, a path, host:port");
  }
}

// The first station puts the TNC on device 5 and the GPS on device 6, and the last three empty
// answers take the GPS baud rate and the two periods. The second station names one device in two
// ways, first by number and then as ttyUSB0. The match is made on the device itself, so the port
// is dropped and no device type is asked.
TEST(FirstRun, SecondPortByDevicePathConflictsOnlyWithTheSameDevice) {
  TestStation t;
  t.platform.devices = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
  RunSetup(t, {"n0abc", "5", "", "", "kiss", "", "", "", "6", "gps", "", "", ""});
  EXPECT_EQ(t.st.settings.second_port, "/dev/ttyUSB1");
  EXPECT_EQ(t.st.settings.gps_mode, -1);
  EXPECT_EQ(t.platform.Beeps(), 0);  // no COM3/4 warning for a numbered device
  TestStation u;
  u.platform.devices = {"/dev/ttyUSB0"};
  RunSetup(u, {"n0abc", "5", "", "", "kiss", "", "", "", "ttyUSB0"});
  EXPECT_EQ(u.st.settings.second_port, "NONE");  // the TNC's own device
}

// Enter gives zone 0, but Esc leaves the default of -5. Fractions such as 11.5 and +5.75 pass
// while +5.2 is refused, and the upper limit is +14, so "15" fails.
TEST(FirstRun, TimeZoneAnswers) {
  struct Case { const char* answer; double zone; };
  const Case cases[] = {{"", 0}, {"-8", -8}, {"11.5", 11.5}, {"12", 12}, {"-12", -12}, {"+3", 3},
                        {"+5.75", 5.75}, {"+14", 14}};
  for (const auto& c : cases) {
    TestStation t;
    RunSetup(t, {"n0abc", "n", "", c.answer, "", ""});
    EXPECT_EQ(t.st.settings.time_zone, c.zone) << c.answer;
  }
  // Refused with the reason and asked again; Esc keeps -5.
  for (const char* bad : {"15", "CET", "abc", "+5.2"}) {
    TestStation t;
    RunSetup(t, {"n0abc", "n", "", bad, "-6", "", ""});
    EXPECT_EQ(t.st.settings.time_zone, -6) << bad;
    // Answers 0 to 2 are callsign, no TNC and clock, answer 3 is the bad zone, and the retry is
    // answer 4. The reason must be on show while that retry is typed.
    EXPECT_EQ(t.platform.bands[4], " Time zone: hours from UTC, -12 to +14 (+5.5, +5.75)") << bad;
  }
  TestStation t;
  ApplyDefaults(t.st);
  for (const char* a : {"n0abc", "n", ""}) t.platform.Line(a);
  // Esc is a single key with no Enter after it, and RunSetup can only queue whole lines, so this
  // part builds its input by hand.
  t.platform.Key("\x1b");
  for (const char* a : {"", ""}) t.platform.Line(a);
  FirstRunSetup(t.st);
  EXPECT_EQ(t.st.settings.time_zone, -5);
}

// Two ports conflict when they are the same or two apart: COM1 with COM3, COM2 with COM4. These
// pairs traditionally share an interrupt line on a PC. The order of the arguments makes no
// difference, as 3,1 and 1,3 show.
TEST(FirstRun, PortConflictPairs) {
  struct Case { int gps, tnc; bool conflict; };
  const Case cases[] = {{3, 1, true},  {4, 2, true},  {1, 3, true},  {2, 4, true},
                        {1, 1, true},  {2, 1, false}, {3, 2, false}, {4, 1, false},
                        {1, 2, false}, {3, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(PortConflict(c.gps, c.tnc), c.conflict) << c.gps << " " << c.tnc;
}

TEST(FirstRun, ConflictIgnoresTheDeviceAndWarns) {
  TestStation t;
  // TNC on COM1, GPS on COM3: no device question, both messages, beeps and pauses.
  RunSetup(t, {"n0abc", "1", "", "", "", "", "", "", "3"});
  const Settings& s = t.st.settings;
  EXPECT_EQ(s.second_port, "NONE");
  EXPECT_EQ(s.gps_mode, 0);
  // The COM3/4 warning alone gives two beeps, as the next test shows, so four mean that the
  // conflict message sounded as well.
  EXPECT_EQ(t.platform.Beeps(), 4);
  EXPECT_GE(t.platform.waited, 8);
}

// COM3 and COM2 do not conflict, so the port is kept and the device question follows. The last
// three answers are baud rate, refresh period and transmit period, and the last two are stored as
// typed because they are within range.
TEST(FirstRun, ComThreeOrFourWithoutConflictWarnsAndAsksTheDevice) {
  TestStation t;
  t.platform.Line("n0abc");
  // TNC on COM2, GPS on COM3.
  RunSetup(t, {"2", "", "", "", "", "", "", "3", "gps", "9600", "10", "60"});
  const Settings& s = t.st.settings;
  EXPECT_EQ(s.second_port, "COM3:");
  EXPECT_EQ(s.gps_mode, -1);
  EXPECT_EQ(s.second_baud, "9600");
  EXPECT_EQ(s.device_refresh_s, 10);
  EXPECT_EQ(s.device_transmit_s, 60);
  EXPECT_EQ(t.st.schedule.position_interval_s, 30);
  EXPECT_EQ(t.platform.Beeps(), 2);
  EXPECT_EQ(t.platform.Row(23), "");
}

// A mouse ends the questions at once: its baud rate is fixed at 1200 and no periods are asked, so
// nothing is queued after "mouse".
TEST(FirstRun, NoWarningForLowPortsWithoutConflict) {
  TestStation t;
  RunSetup(t, {"n0abc", "1", "", "", "", "", "", "", "2", "mouse"});
  EXPECT_EQ(t.st.settings.serial_mouse, -1);
  EXPECT_EQ(t.st.settings.second_baud, "1200");
  EXPECT_EQ(t.platform.Beeps(), 0);
}

// The device type decides which questions come next and which baud rate and refresh period apply.
// Only the loran row is asked for a baud rate. For weather, a rain answer of 100 is kept but 25
// ends as 0, and a refresh of 2 is raised to 5. For direction finding the floor is lower, so 0
// becomes 1. An unknown type drops the port to NONE, yet two more answers are still read after it.
TEST(FirstRun, DeviceTypes) {
  struct Case {
    std::vector<const char*> answers;  // device type and its questions, PosRate answers last
    double wx, rain, df, gps; const char* baud; double refresh; const char* port;
  };
  const Case cases[] = {
      {{"wx", "100", "", ""}, -1, 100, 0, 0, "2400", 20, "COM2:"},
      {{"W", "25", "2", ""}, -1, 0, 0, 0, "2400", 5, "COM2:"},
      {{"df", "talvo", "0", ""}, 0, 0, -1, 0, "2400", 1, "COM2:"},
      {{"d", "d", "", ""}, 0, 0, 99, 0, "300", 10, "COM2:"},
      {{"loran", "", "", ""}, 0, 0, 0, -1, "4800", 30, "COM2:"},
      {{"x", "", ""}, 0, 0, 0, 0, "", 30, "NONE"},
  };
  for (const auto& c : cases) {
    TestStation t;
    ApplyDefaults(t.st);
    for (const char* a : {"n0abc", "1", "", "", "", "", "", "", "2"}) t.platform.Line(a);
    for (const char* a : c.answers) t.platform.Line(a);
    FirstRunSetup(t.st);
    const Settings& s = t.st.settings;
    EXPECT_TRUE(t.platform.keys.empty()) << c.answers[0];
    EXPECT_EQ(s.wx_mode, c.wx) << c.answers[0];
    EXPECT_EQ(s.rain_resolution, c.rain) << c.answers[0];
    EXPECT_EQ(s.df_mode, c.df) << c.answers[0];
    EXPECT_EQ(s.gps_mode, c.gps) << c.answers[0];
    EXPECT_EQ(s.second_baud, c.baud) << c.answers[0];
    EXPECT_EQ(s.device_refresh_s, c.refresh) << c.answers[0];
    EXPECT_EQ(s.second_port, c.port) << c.answers[0];
  }
}

TEST(FirstRun, AGpsPortMayBeADevicePathOrGpsd) {
  // The device path row has four answers and the gpsd row three, because gpsd skips the baud
  // question and the rate stays at 4800. The port is stored just as it was typed.
  struct Case { const char* port; std::vector<const char*> answers; const char* baud; };
  const Case cases[] = {{"/dev/ttyACM0", {"gps", "9600", "", ""}, "9600"},
                        {"gpsd", {"gps", "", ""}, "4800"}};  // gpsd is asked no baud rate
  for (const auto& c : cases) {
    const char* port = c.port;
    TestStation t;
    ApplyDefaults(t.st);
    for (const char* a : {"n0abc", "1", "", "", "", "", "", ""}) t.platform.Line(a);
    t.platform.Line(port);
    for (const char* a : c.answers) t.platform.Line(a);
    FirstRunSetup(t.st);
    EXPECT_TRUE(t.platform.keys.empty()) << port;
    EXPECT_EQ(t.st.settings.second_port, port);
    EXPECT_EQ(t.st.settings.gps_mode, -1) << port;
    EXPECT_EQ(t.st.settings.second_baud, c.baud) << port;
    // The port question offers gpsd with the devices.
    EXPECT_NE(std::find(t.platform.bands.begin(), t.platform.bands.end(),
                        " No USB serial device found. Ports: 1-4, a device path, or host:port or gpsd"),
              t.platform.bands.end());
  }
}

// A station directory with a North American and a European map list, each with a world map
// first and one map of its own.
struct RegionHome {
  // The object owns this directory and deletes it with its contents when it goes out of scope, so
  // it must outlive each use of the station's home and should not be copied.
  std::filesystem::path dir;
  RegionHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velk-region-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer it is given, so it needs the writable string
    // and not a constant.
    dir = mkdtemp(tmpl.data());
    // Each entry is a name, latitude, longitude and size in minutes, with west longitude positive:
    // USA.MAP is at 95.5 and EUROPE.MAP at -10.
    Write("MAPLIST.VLK", "WORLD.MAP,0,0,10800\r\nUSA.MAP,37,95.5,1484\r\n");
    Write("MAPLIST.EU", "WORLD.MAP,0,0,10800\r\nEUROPE.MAP,53,-10,1327\r\nLONDON.MAP,51.5,0.12,40\r\n");
  }
  ~RegionHome() { std::filesystem::remove_all(dir); }
  // Writes the header lines up to the BEGIN mark and then the entries. Binary mode keeps the CR LF
  // line ends exactly as given.
  void Write(const std::string& name, const std::string& entries) const {
    std::ofstream(dir / name, std::ios::binary) << " 0\r\n 0\r\n 0\r\n 0\r\n* BEGIN *\r\n" << entries;
  }
};

TEST(FirstRun, OffersTheMapListOfTheRegionOfThePosition) {
  struct Case { std::vector<const char*> answers; const char* list; };
  // Typed positions count east as positive when signed, the opposite of the map lists, so "-0.12"
  // and "0.12W" are the same place and both lead to the European list. A list is offered when it
  // has a regional map at the position and the one in use has not. The answer after the position
  // is the reply to that offer, or a second try after a refusal.
  const Case cases[] = {
      {{"51.5N 0.12W", ""}, "MAPLIST.EU"},     // accepted with Enter
      {{"51.5,-0.12", "y"}, "MAPLIST.EU"},     // signed, east positive
      {{"48.2 16.4", "n"}, "MAPLIST.VLK"},     // declined
      {{"39N 77W"}, "MAPLIST.VLK"},            // the list in use: nothing to offer
      {{"10S 140E"}, "MAPLIST.VLK"},           // no list has a map there but the world's
      {{"london", ""}, "MAPLIST.VLK"},         // refused, then no position
      {{"95N 0E", ""}, "MAPLIST.VLK"},
      {{""}, "MAPLIST.VLK"},
  };
  for (const auto& c : cases) {
    TestStation t;
    RegionHome home;
    t.st.home = home.dir;
    ApplyDefaults(t.st);
    // Callsign, no TNC, clock and time zone come before the position question. The number of
    // answers after them depends on the row.
    for (const char* a : {"n0abc", "n", "", ""}) t.platform.Line(a);
    for (const char* a : c.answers) t.platform.Line(a);
    t.platform.Line("");  // no second port
    FirstRunSetup(t.st);
    EXPECT_TRUE(t.platform.keys.empty()) << c.answers[0];
    EXPECT_EQ(t.st.settings.maplist_name, c.list) << c.answers[0];
  }
}

TEST(FirstRun, ThePositionPlacesTheOwnStationAndTheView) {
  TestStation t;
  RegionHome home;
  t.st.home = home.dir;
  ApplyDefaults(t.st);
  for (const char* a : {"n0abc", "n", "", "", "51.5N 0.12W", "y", ""}) t.platform.Line(a);
  FirstRunSetup(t.st);
  EXPECT_TRUE(t.platform.keys.empty());
  // The record holds degrees and minutes: 51.5 becomes 5130.00, and 0.12 of a degree is 7.2
  // minutes, giving 00007.20W. The map centre keeps decimal degrees with west positive, hence 0.12
  // without a sign below.
  EXPECT_EQ(RTrim(t.st.lists.plist[0]), "N0ABC     151200 @151200/5130.00N/00007.20W/NewUser");
  EXPECT_FALSE(t.st.loop.own_position_defaulted);
  EXPECT_NEAR(t.st.map.centre_lat, 51.5, 1e-6);
  EXPECT_NEAR(t.st.map.centre_lon, 0.12, 1e-6);
  EXPECT_NEAR(t.st.settings.survey_lat, 51.5, 1e-6);
  // LONDON.MAP (40) is the most detailed map there: the widest range it still covers.
  EXPECT_EQ(t.st.map.range, 32);
}

// A first run at each of these cities, with the shipped lists, offers the list of its region
// and opens the map on the city at a range its city map (at most 60 minutes across) covers.
TEST(FirstRun, EachCityIsOfferedTheListWithItsCityMap) {
  struct Case { const char* position; const char* list; const char* city_map; };
  const Case cases[] = {
      {"41.85N 87.65W", "MAPLIST.USM", "CHICAGO.MAP"},   {"47.606N 122.332W", "MAPLIST.USW", "SEATTLE.MAP"},
      {"29.763N 95.363W", "MAPLIST.VLK", "HOUSTON.MAP"}, {"39.739N 104.985W", "MAPLIST.USW", "DENVER.MAP"},
      {"61.218N 149.9W", "MAPLIST.USW", "ANCHORAG.MAP"}, {"33.749N 84.388W", "MAPLIST.VLK", "ATLANTA.MAP"},
      {"45.5N 73.6W", "MAPLIST.CAN", "MONTREAL.MAP"},    {"59.913N 10.746E", "MAPLIST.EU", "OSLO.MAP"},
      {"31.952S 115.861E", "MAPLIST.OC", "PERTH.MAP"},
  };
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory. All the cities share this one station directory.
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("velk-firstrun-cities-" + std::to_string(getpid()));
  std::string message;
  ASSERT_TRUE(PrepareStationDir(home, DistributedDataDir(), message)) << message;
  for (const auto& c : cases) {
    TestStation t;
    t.st.home = home;
    t.st.share_dir = DistributedDataDir();
    // MAPLIST.VLK is the list in use at a first run: it is not offered again.
    if (std::string(c.list) == "MAPLIST.VLK") RunSetup(t, {"n0abc", "n", "", "", c.position, ""});
    else RunSetup(t, {"n0abc", "n", "", "", c.position, "y", ""});
    EXPECT_EQ(t.st.settings.maplist_name, c.list) << c.position;
    // The set-up leaves the name of the list in the settings. The list is read here and a map
    // selected for the current view, so the checks below see what the station would open at the
    // range the set-up chose.
    ASSERT_EQ(ReadMapList(t.st, t.st.settings.maplist_name), 0);
    SelectMap(t.st);
    const MapListEntry& chosen = t.st.maps.list[t.st.maps.chosen];
    EXPECT_EQ(chosen.name, c.city_map) << c.position << " at " << t.st.map.range;
    EXPECT_LE(chosen.size, 60) << c.position;
  }
  std::filesystem::remove_all(home);
}

// Both halves of "91N 200W" are out of range, and the latitude is the one reported. The refused
// text must leave no trace: after the empty second answer the station counts as having no
// position, exactly as if Enter had been pressed at first.
TEST(FirstRun, APositionThatIsNoneIsRefusedWithTheReasonAndAskedAgain) {
  TestStation t;
  ApplyDefaults(t.st);
  for (const char* a : {"n0abc", "n", "", "", "91N 200W"}) t.platform.Line(a);
  t.platform.Line("");  // no position after all
  t.platform.Line("");  // no second port
  FirstRunSetup(t.st);
  EXPECT_TRUE(t.platform.keys.empty());
  EXPECT_TRUE(t.st.loop.own_position_defaulted);
  EXPECT_FALSE(OwnPositionSet(t.st.lists));
  // The second answer was typed under the reason; the forms were on the last row.
  ASSERT_GE(t.platform.bands.size(), 6u);
  EXPECT_EQ(t.platform.bands[5], " Latitude beyond 90 degrees");
}

// Both answers are below the limits for a weather station, so 2 is raised to 5 and 4 to 10 without
// asking again. The mode is set after ApplyDefaults so that the defaults cannot overwrite it.
TEST(PosRate, AsksAtItsColumnsAndKeepsThePeriodsInRange) {
  TestStation t;
  ApplyDefaults(t.st);
  t.st.settings.wx_mode = -1;
  t.platform.now = 1000;
  t.platform.Line("2");
  t.platform.Line("4");
  PosRate(t.st);
  EXPECT_EQ(t.st.settings.device_refresh_s, 5);
  EXPECT_EQ(t.st.settings.device_transmit_s, 10);
  EXPECT_EQ(t.st.schedule.position_interval_s, 2);
  // The next position is due about now, so the new periods take effect at once and not after the
  // old interval has run out.
  EXPECT_NEAR(t.st.schedule.next_position_s, 1000, 1);
}

// One queued answer is enough because the refresh question is skipped. The refresh period of 2 and
// the interval of 30 must come through untouched, and Enter gives a transmit period of 600.
TEST(PosRate, SharedPortWithoutHspAsksOnlyTheTransmitPeriod) {
  TestStation t;
  ApplyDefaults(t.st);
  t.st.settings.shared_port = -1;
  t.st.settings.device_refresh_s = 2;
  t.st.schedule.position_interval_s = 30;
  t.platform.Line("");
  PosRate(t.st);
  EXPECT_TRUE(t.platform.keys.empty());
  EXPECT_EQ(t.st.settings.device_refresh_s, 2);
  EXPECT_EQ(t.st.settings.device_transmit_s, 600);
  EXPECT_EQ(t.st.schedule.position_interval_s, 30);
}

TEST(PosRate, QuestionsShowTheCurrentValues) {
  TestStation t;
  ApplyDefaults(t.st);
  // No keys are queued, so the platform gives up by throwing while the first question is still on
  // the screen. That lets the test read the text and the cursor as the user would see them.
  t.platform.give_up_after = 1;
  EXPECT_THROW(PosRate(t.st), std::runtime_error);
  EXPECT_EQ(t.platform.Row(23), " Seconds between screen updates from the GPS/LORAN/WX/DF device (30)");
  // The question with its current value in brackets is 68 characters long, and the cursor waits
  // just past its end. A longer value or wording would move it.
  EXPECT_EQ(t.platform.fb.cursor_col, 69);
}

}  // namespace
}  // namespace velk
