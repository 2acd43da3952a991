// The configuration file: its name, the 43-line format, reading back, short and damaged files.
#include "persist/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/firstrun.h"
#include "core/text.h"
#include "platform/files.h"
#include "tests/core/prompt_station.h"
#include "tests/platform/small_disk.h"
#include "core/lists.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// A station directory of its own for each test.
struct TempHome {
  fs::path dir;
  TempHome() {
    // mkdtemp writes the unique suffix over the XXXXXX in place, so the template has to live in a
    // writable std::string and not in a literal.
    std::string tmpl = (fs::temp_directory_path() / "velk-config-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
  }
  ~TempHome() { fs::remove_all(dir); }
  // The bytes come back unchanged, CR LF included, because the stream is binary. A file that does
  // not exist reads as an empty string, so comparing it with real text fails instead of throwing.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before the test goes on to ReadConfig.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
};

// Reads home's configuration file into t as a start does: the defaults, then the file.
void ReadBack(TestStation& t, const TempHome& home) {
  // The order matters: ReadConfig looks in st.home, and lines the file lacks keep whatever
  // ApplyDefaults set. The ASSERT leaves this helper, not the calling test. The last_error check
  // means the helper suits files with at least the 43 basic lines, since a shorter one leaves
  // kErrPastEnd.
  t.st.home = home.dir;
  ApplyDefaults(t.st);
  ASSERT_TRUE(ReadConfig(t.st));
  EXPECT_EQ(t.st.last_error, 0);
}

std::string GoldenPath(const std::string& name) {
  const char* data = std::getenv("VELK_TEST_DATA");
  // VELK_SOURCE_DIR has to be a string literal, as it is joined to "/tests" by the compiler.
  // VELK_TEST_DATA, when set, takes the place of that whole tests directory.
  return std::string(data ? data : VELK_SOURCE_DIR "/tests") + "/persist/golden/" + name;
}

std::string ReadGolden(const std::string& name) {
  std::ifstream in(GoldenPath(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Splits a file's text into its lines without CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final CR LF adds no empty element, while an empty line in the middle is kept, so element n
  // is line n + 1 of the file. Text without a final CR LF still gives its last line: "A\r\nB" is
  // cut at 1, goes on at 3, takes "B" up to 4 and stops with start at 6.
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The station a first run with these answers builds: KAM on COM1 at 1200 baud, GPS on COM2.
void FirstRunOfTestStation(TestStation& t) {
  // A station that later reads the saved file does not set this, so a text_rows_setting of 43
  // there must have come from the file.
  t.st.display.text_rows_detected = 43;
  ApplyDefaults(t.st);
  // The answers are queued before FirstRunSetup runs and are taken in the order of its questions.
  // An empty string is a bare Enter. A question added, dropped or moved shifts the answers after
  // it.
  for (const char* answer : {"ab1cd", "1", "1200", "", "kam", "l", "-6", "", "2", "g", "", "", ""})
    t.platform.Line(answer);
  FirstRunSetup(t.st);
}

TEST(ConfigName, TakesUpToThreeCharactersAfterTheFirstSlashUpperCased) {
  struct Case { const char* sw; const char* name; };
  // What counts is the text between the first slash and the next one, cut to three characters:
  // "x/wx/y" gives WX and "/MOBILE" gives MOB. With "/..\" the backslash is dropped and the two
  // dots stay, so the name remains a plain file name with no separator in it.
  const Case cases[] = {
      {"/HF", "CFIG68.HF"},    {"/gps", "CFIG68.GPS"}, {"", "CFIG68.VLK"},
      {"/MOBILE", "CFIG68.MOB"}, {"/", "CFIG68.VLK"},  {"x/wx/y", "CFIG68.WX"},
      {"/a/b", "CFIG68.A"},    {"/..\\", "CFIG68..."},
  };
  for (const auto& c : cases) {
    TestStation t;
    ConfigName(t.st, c.sw);
    EXPECT_EQ(t.st.settings.config_name, c.name) << c.sw;
  }
}

TEST(ConfigFile, FirstRunSavesTheGoldenFile) {
  TestStation t;
  TempHome home;
  t.st.home = home.dir;
  FirstRunOfTestStation(t);
  ASSERT_EQ(WriteConfig(t.st), 0);
  // The comparison is byte for byte, so a changed default, prompt order or number format shows up
  // here as well as a changed layout.
  EXPECT_EQ(home.Read("CFIG68.VLK"), ReadGolden("CFIG68.VLK"));
}

TEST(ConfigFile, ReadsBackToTheSameSettings) {
  TestStation a;
  TempHome home;
  a.st.home = home.dir;
  FirstRunOfTestStation(a);
  // These fields are not asked for in the first run. They get values of their own here so that
  // reading back defaults could not pass for reading the file.
  a.st.settings.digi_paths[1] = "WI,WIDE,WIDE";
  a.st.settings.digi_paths[12] = "HF,ECHO";
  a.st.settings.reserved10 = "KEEP";
  a.st.settings.reserved17 = {4, -5, .25};
  a.st.map.saved_lat[7] = 38.98;
  a.st.map.saved_lon[7] = 76.48;
  a.st.map.saved_range[7] = 16;
  ASSERT_EQ(WriteConfig(a.st), 0);

  TestStation b;
  ReadBack(b, home);
  // Equal texts alone would not show a mistake that writing and reading share, such as two swapped
  // fields. The single values below are checked for that reason.
  EXPECT_EQ(ConfigText(b.st), ConfigText(a.st));
  const Settings& s = b.st.settings;
  // The callsign is held padded to nine columns: five letters and four blanks.
  EXPECT_EQ(s.own_call, "AB1CD    ");
  EXPECT_EQ(s.tnc_port, "COM1:");
  EXPECT_EQ(s.tnc_baud, "1200");
  // Flags in the settings are -1 for on and 0 for off, and the file stores them in that form.
  EXPECT_EQ(s.kam, -1);
  EXPECT_EQ(s.time_zone, -6);
  EXPECT_EQ(s.second_port, "COM2:");
  EXPECT_EQ(s.gps_mode, -1);
  EXPECT_EQ(s.second_baud, "4800");
  EXPECT_EQ(s.text_rows_setting, 43);
  EXPECT_EQ(s.digi_paths[1], "WI,WIDE,WIDE");
  EXPECT_EQ(s.reserved10, "KEEP");
  EXPECT_DOUBLE_EQ(s.reserved17[2], .25);
  // 38.98 has no exact binary form, so it is compared to single precision. The .25 above is exact.
  EXPECT_FLOAT_EQ(b.st.map.saved_lat[7], 38.98f);
  EXPECT_EQ(b.st.map.saved_range[7], 16);
  EXPECT_EQ(b.st.map.range, 8192);
  EXPECT_EQ(b.st.map.home_range, 8192);
  EXPECT_EQ(b.st.lists.plist[0], a.st.lists.plist[0]);
  EXPECT_EQ(b.st.lists.latest[0], a.st.lists.latest[0]);
}

TEST(ConfigFile, KissTypeIsAThirdNumberOnLineFiveThatOlderFilesLack) {
  TestStation a;
  ApplyDefaults(a.st);
  const std::vector<std::string> plain = Lines(ConfigText(a.st));
  // A number is written with a blank or a minus sign before it and one blank after it, and the
  // fields are joined by a comma. Two zeros thus give " 0 , 0 ", and a third field of -1 adds ",-1
  // ".
  EXPECT_EQ(plain[4], " 0 , 0 ");  // a station without KISS writes the file it always did
  a.st.settings.kiss = -1;
  std::vector<std::string> kiss = Lines(ConfigText(a.st));
  EXPECT_EQ(kiss[4], " 0 , 0 ,-1 ");
  kiss[4] = plain[4];
  EXPECT_EQ(kiss, plain);  // the other 42 lines are unchanged

  struct Case { const char* line5; double aea, kam, kiss; } cases[] = {
      {" 0 , 0 ", 0, 0, 0},      // an older file
      {"-1 , 0 ", -1, 0, 0},
      {" 0 , 0 ,-1 ", 0, 0, -1},
      {"-1 ,-1 ,-1 ", 0, 0, -1},  // KISS wins: its lines are not an AEA TNC's
      {" 0 , 0 , x ", 0, 0, 0},
  };
  for (const auto& c : cases) {
    TestStation b;
    ApplyDefaults(b.st);
    std::vector<std::string> lines = plain;
    lines[4] = c.line5;
    ApplyConfigLines(b.st, lines);
    EXPECT_EQ(b.st.settings.aea, c.aea) << c.line5;
    EXPECT_EQ(b.st.settings.kam, c.kam) << c.line5;
    EXPECT_EQ(b.st.settings.kiss, c.kiss) << c.line5;
  }
}

// The packet forms "current" add a line 44; "as written" (the default) keeps the 43 lines, so
// older files read as before and stations that read 43 lines read the longer file too.
TEST(ConfigFile, PacketFormsCurrentIsALine44) {
  TestStation a;
  TempHome home;
  a.st.home = home.dir;
  FirstRunOfTestStation(a);
  EXPECT_EQ(Lines(ConfigText(a.st)).size(), 43u);
  a.st.settings.current_forms = -1;
  const std::vector<std::string> lines = Lines(ConfigText(a.st));
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[43], "-1 , Packet forms: current");
  ASSERT_EQ(WriteConfig(a.st), 0);

  TestStation b;
  ReadBack(b, home);
  EXPECT_EQ(b.st.settings.current_forms, -1);
  EXPECT_EQ(ConfigText(b.st), ConfigText(a.st));
  // The first 43 lines alone, as an older file: as written, and no complaint.
  std::string older;
  for (size_t i = 0; i < 43; ++i) older += lines[i] + "\r\n";
  home.Write("CFIG68.VLK", older);
  TestStation c;
  ReadBack(c, home);
  EXPECT_EQ(c.st.settings.current_forms, 0);
}

// The CW read-out and the GGA-only option are kept on a line 45, which brings a line 44 with
// the packet forms as they are.
TEST(ConfigFile, CwAndGgaOnlyAreALine45) {
  TestStation a;
  TempHome home;
  a.st.home = home.dir;
  FirstRunOfTestStation(a);
  a.st.settings.cw_enabled = -1;
  std::vector<std::string> lines = Lines(ConfigText(a.st));
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[43], " 0 , Packet forms: own");
  EXPECT_EQ(lines[44], "-1 , 0 , CW read-out, GGA only");
  a.st.settings.cw_enabled = 0;
  a.st.settings.gga_option = -1;
  a.st.settings.current_forms = -1;
  lines = Lines(ConfigText(a.st));
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[44], " 0 ,-1 , CW read-out, GGA only");
  ASSERT_EQ(WriteConfig(a.st), 0);

  TestStation b;
  ReadBack(b, home);
  EXPECT_EQ(b.st.settings.cw_enabled, 0);
  EXPECT_EQ(b.st.settings.gga_option, -1);
  EXPECT_EQ(b.st.settings.current_forms, -1);
  // Station b read CW off and the forms on. Both are now turned round while GGA only stays on,
  // which shows that each flag is read from its own field.
  a.st.settings.cw_enabled = -1;
  a.st.settings.current_forms = 0;
  ASSERT_EQ(WriteConfig(a.st), 0);
  TestStation c;
  ReadBack(c, home);
  EXPECT_EQ(c.st.settings.cw_enabled, -1);
  EXPECT_EQ(c.st.settings.current_forms, 0);
  EXPECT_EQ(ConfigText(c.st), ConfigText(a.st));
}

// Labels "as written" are kept on a line 47, which brings lines 44 to 46 as they are; spread
// (the default) writes none, and an older file reads as spread.
TEST(ConfigFile, LabelsAsWrittenAreALine47) {
  TestStation a;
  TempHome home;
  a.st.home = home.dir;
  FirstRunOfTestStation(a);
  EXPECT_EQ(a.st.settings.labels_spread, -1);
  const size_t plain = Lines(ConfigText(a.st)).size();
  a.st.settings.labels_spread = 0;
  const std::vector<std::string> lines = Lines(ConfigText(a.st));
  ASSERT_EQ(lines.size(), 47u);
  EXPECT_EQ(lines[43], " 0 , Packet forms: own");
  EXPECT_EQ(lines[46], " 0 , Labels: as written");
  ASSERT_EQ(WriteConfig(a.st), 0);

  TestStation b;
  ReadBack(b, home);
  EXPECT_EQ(b.st.settings.labels_spread, 0);
  EXPECT_EQ(ConfigText(b.st), ConfigText(a.st));
  std::string older;
  for (size_t i = 0; i < plain; ++i) older += lines[i] + "\r\n";
  home.Write("CFIG68.VLK", older);
  TestStation c;
  ReadBack(c, home);
  EXPECT_EQ(c.st.settings.labels_spread, -1);
}

// The retention period is a line 48, written only when it is not the 30 days of a new file,
// with the lines before it.
TEST(ConfigFile, RetentionDaysAreALine48) {
  TestStation a;
  TempHome home;
  a.st.home = home.dir;
  FirstRunOfTestStation(a);
  EXPECT_EQ(a.st.settings.retention_days, 30);
  EXPECT_EQ(Lines(ConfigText(a.st)).size(), 43u);
  a.st.settings.retention_days = 90;
  const std::vector<std::string> lines = Lines(ConfigText(a.st));
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[43], " 0 , Packet forms: own");
  EXPECT_EQ(lines[46], "-1 , Labels: spread");
  EXPECT_EQ(lines[47], " 90 , Days track histories and logs are kept");
  ASSERT_EQ(WriteConfig(a.st), 0);
  TestStation b;
  ReadBack(b, home);
  EXPECT_EQ(b.st.settings.retention_days, 90);
  EXPECT_EQ(ConfigText(b.st), ConfigText(a.st));
}

// The first intervals of the beacon and the position report are a line 49, which the schedule
// starts with; a file without it, or with figures out of range, starts at 120 s and 30 s.
TEST(ConfigFile, StartIntervalsAreALine49) {
  TestStation a;
  TempHome home;
  a.st.home = home.dir;
  FirstRunOfTestStation(a);
  EXPECT_EQ(Lines(ConfigText(a.st)).size(), 43u);
  a.st.settings.beacon_start_s = 600;
  a.st.settings.position_start_s = 300;
  const std::vector<std::string> lines = Lines(ConfigText(a.st));
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(lines[48], " 600 , 300 , First seconds between beacons, between position reports");
  ASSERT_EQ(WriteConfig(a.st), 0);
  TestStation b;
  ReadBack(b, home);
  EXPECT_EQ(b.st.settings.beacon_start_s, 600);
  // Reading copies the start values from the settings into the running schedule, so both are
  // checked.
  EXPECT_EQ(b.st.schedule.beacon_interval_s, 600);
  EXPECT_EQ(b.st.schedule.position_interval_s, 300);
  EXPECT_EQ(ConfigText(b.st), ConfigText(a.st));

  std::string damaged;
  for (size_t i = 0; i < 48; ++i) damaged += lines[i] + "\r\n";
  // Both figures are out of range, 2 as too small and 99999 as too large, and each falls back to
  // its own default. This raises no error, since ReadBack still expects last_error to be 0.
  home.Write("CFIG68.VLK", damaged + "2,99999\r\n");
  TestStation c;
  ReadBack(c, home);
  EXPECT_EQ(c.st.schedule.beacon_interval_s, 120);
  EXPECT_EQ(c.st.schedule.position_interval_s, 30);
}

TEST(ConfigFile, LineTwentyFourUsesFourteenColumnZones) {
  TestStation t;
  ApplyDefaults(t.st);
  t.st.settings.alarm_wind = 45.5;
  const std::string line = Lines(ConfigText(t.st))[23];
  EXPECT_EQ(Mid(line, 1, 4), " 120");
  EXPECT_EQ(Mid(line, 15, 3), "-60");
  EXPECT_EQ(line, " 120          -60            99            45.5          0             1024 ");
}

TEST(ConfigFile, ReadingReplacesTheStampAndTakesTheCallsign) {
  TestStation t;
  ApplyDefaults(t.st);
  t.st.stamps.ddhhmm = "020304";
  ApplyConfigLines(t.st, {"W3XYZ-9   010000 @010000/3859.00N/07629.00W/Home"});
  EXPECT_EQ(t.st.settings.own_call, "W3XYZ-9  ");
  // Only the stamp in columns 11 to 16 changes, from 010000 to 020304. The one after the @ stays
  // as the file has it, and the row is padded to its 80 columns.
  EXPECT_EQ(RTrim(t.st.lists.plist[0]), "W3XYZ-9   020304 @010000/3859.00N/07629.00W/Home");
  EXPECT_EQ(t.st.lists.plist[0].size(), 80u);
}

TEST(ConfigFile, MapListNameMustBeginWithMaplist) {
  struct Case { const char* stored; const char* used; };
  // The beginning is compared without regard to case, but the name is kept as spelled, as
  // "maplist.eu" shows. Blanks around the name are removed first.
  const Case cases[] = {{"MYMAPS.LST", "MAPLIST.VLK"}, {"MAPLIST.USA", "MAPLIST.USA"},
                        {"maplist.eu", "maplist.eu"},  {"", "MAPLIST.VLK"},
                        {"  MAPLIST.UK  ", "MAPLIST.UK"}};
  for (const auto& c : cases) {
    TestStation t;
    ApplyDefaults(t.st);
    ApplyConfigLines(t.st, {"N0CALL", "N0CALL", c.stored});
    EXPECT_EQ(t.st.settings.maplist_name, c.used) << c.stored;
  }
}

TEST(ConfigFile, ReservedFieldsAreWrittenBackAsRead) {
  TestStation t;
  ApplyDefaults(t.st);
  std::vector<std::string> lines = Lines(ConfigText(t.st));
  lines[9] = "OLDTEXT , -1 ";
  lines[16] = " 7 , 8.5 ,-2 ";
  lines[17] = " 1E+07 , 3 ";
  ApplyConfigLines(t.st, lines);
  const std::vector<std::string> out = Lines(ConfigText(t.st));
  EXPECT_EQ(out[9], "OLDTEXT,-1 ");
  EXPECT_EQ(out[16], " 7 , 8.5 ,-2 ");
  EXPECT_EQ(out[17], " 1E+07 , 3 ");
}

TEST(ConfigFile, UnstoredSettingsStartFromDefaultsWhateverTheFileSays) {
  TestStation t;
  ApplyDefaults(t.st);
  // These are all different from the defaults before the text is made. If ConfigText stored one of
  // them, it would come back below in place of its default.
  t.st.settings.transmit = 0;
  t.st.settings.role = 2;
  t.st.settings.grid_mode = -1;
  t.st.lists.hooked = 5;
  // This is the running interval. What the file can keep is position_start_s, which is untouched
  // here, so the reading gives 30 again.
  t.st.schedule.position_interval_s = 999;
  const std::string text = ConfigText(t.st);
  // The same station is used again, so the values set above must be cleared first; otherwise they
  // would remain whether or not the file held them.
  ApplyDefaults(t.st);
  ApplyConfigLines(t.st, Lines(text));
  EXPECT_EQ(t.st.settings.transmit, -1);
  EXPECT_EQ(t.st.settings.role, 0);
  EXPECT_EQ(t.st.settings.grid_mode, 0);
  EXPECT_EQ(t.st.settings.logging, -1);
  EXPECT_EQ(t.st.lists.hooked, -1);
  EXPECT_EQ(t.st.schedule.position_interval_s, 30);
  EXPECT_EQ(t.st.schedule.beacon_interval_s, 120);
  EXPECT_EQ(t.st.lists.object_interval_s[1], 8);
  EXPECT_EQ(t.st.lists.outgoing[1].interval_s, 8);
}

TEST(ConfigFile, MissingFileIsReportedAndKeepsDefaults) {
  TestStation t;
  TempHome home;
  t.st.home = home.dir;
  ApplyDefaults(t.st);
  // False is for a file that cannot be found. A file that is too short returns true and is told
  // apart by last_error.
  EXPECT_FALSE(ReadConfig(t.st));
  EXPECT_EQ(t.st.last_error, kErrNotFound);
  // substr counts from 0, so the notice begins at column 52 of the row, and nothing may follow it.
  EXPECT_EQ(t.platform.Row(1).substr(51), "CFIG68.VLK-NotFound");
  EXPECT_EQ(t.st.settings.tnc_port, "NONE");
}

// A stray Ctrl-Z (a DOS editor's end-of-file mark) does not end the reading: the lines after
// it are read, and a save writes them back instead of defaults.
TEST(ConfigFile, AStrayCtrlZIsReadPast) {
  TestStation a;
  TempHome home;
  a.st.home = home.dir;
  FirstRunOfTestStation(a);
  a.st.settings.unproto_path = "WIDE2-2";
  a.st.settings.max_period_s = 1800;
  ASSERT_EQ(WriteConfig(a.st), 0);
  std::string text = home.Read("CFIG68.VLK");
  const std::size_t line5 = text.find("\r\n", text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2) + 2);
  text.insert(line5 + 2, "\x1a");
  home.Write("CFIG68.VLK", text + "\x1a");

  TestStation b;
  b.st.home = home.dir;
  ApplyDefaults(b.st);
  ASSERT_TRUE(ReadConfig(b.st));
  EXPECT_EQ(b.st.last_error, 0);
  EXPECT_EQ(b.st.settings.unproto_path, "WIDE2-2");
  EXPECT_EQ(b.st.settings.max_period_s, 1800);
  EXPECT_EQ(ConfigText(b.st), ConfigText(a.st));
}

TEST(ConfigFile, ShortFileKeepsTheDefaultsOfItsMissingLines) {
  TestStation t;
  TempHome home;
  t.st.home = home.dir;
  home.Write("CFIG68.VLK", "N1ABC     000000 @000000/\r\nN1ABC\r\nMAPLIST.VLK\r\nCOM2:,TNC\r\n-1 , 0 \r\n");
  ApplyDefaults(t.st);
  ASSERT_TRUE(ReadConfig(t.st));
  EXPECT_EQ(t.st.last_error, kErrPastEnd);
  EXPECT_EQ(t.st.settings.own_call, "N1ABC    ");
  EXPECT_EQ(t.st.settings.tnc_port, "COM2:");
  EXPECT_EQ(t.st.settings.aea, -1);
  EXPECT_EQ(t.st.settings.tnc_baud, "9600");
  EXPECT_EQ(t.st.settings.max_period_s, 750);
  EXPECT_EQ(t.st.settings.time_zone, -5);
  EXPECT_EQ(t.st.settings.alarm_range, 1024);
  EXPECT_EQ(t.st.settings.unproto_path, "RELAY");
}

TEST(ConfigFile, DamagedFilesStartWithDefaultsForWhatCannotBeRead) {
  TestStation defaults;
  ApplyDefaults(defaults.st);
  const std::string fresh = ConfigText(defaults.st);
  // The binary case gives its length because a NUL would otherwise end the string at once; its 8
  // bytes stop after the third comma, so the last line has no line end. In the number case 1e999
  // is beyond the range of a double, and nan must not be taken as a value.
  const std::string cases[] = {
      "",                                                    // empty file
      std::string("\0\x01\xff\r\n,,,,\r\n", 8),             // binary bytes
      "X\r\nY\r\nZ\r\nA\r\nabc,def\r\n,,,\r\n1e999,nan,-\r\n-.\r\n", // numbers that are not numbers
      std::string(100000, 'Q'),                              // one enormous line
  };
  for (const std::string& text : cases) {
    TestStation t;
    TempHome home;
    t.st.home = home.dir;
    home.Write("CFIG68.VLK", text);
    ApplyDefaults(t.st);
    // Even an empty file counts as read. last_error is not checked, as these files are shorter
    // than 43 lines.
    ASSERT_TRUE(ReadConfig(t.st));
    const Settings& s = t.st.settings;
    EXPECT_EQ(s.aea, 0);
    EXPECT_EQ(s.tnc_in_use, 0);
    EXPECT_EQ(t.st.map.centre_lat, 0);
    EXPECT_EQ(s.max_period_s, 750);
    EXPECT_EQ(s.cw_wpm, 15);
    EXPECT_EQ(s.text_rows_setting, 25);
    EXPECT_EQ(t.st.lists.plist[0].size(), 80u);
    EXPECT_EQ(t.st.lists.latest[0].size(), 120u);
    // Writing it again gives a well-formed file of 43 lines.
    EXPECT_EQ(Lines(ConfigText(t.st)).size(), 43u);
  }
  // An empty file gives a new station's own records with the default callsign.
  TestStation t;
  ApplyDefaults(t.st);
  ApplyConfigLines(t.st, {});
  EXPECT_EQ(Left(t.st.lists.plist[0], 9), "NOCALL   ");
  EXPECT_EQ(Lines(ConfigText(t.st)).size(), 43u);
  EXPECT_EQ(Lines(ConfigText(t.st))[2], Lines(fresh)[2]);
}

TEST(ConfigFile, TextRowsOtherThan25Or43KeepTheDetectedValue) {
  for (const char* line : {"RELAY, 99 ", "RELAY,-1 ", "RELAY, 43 "}) {
    TestStation t;
    ApplyDefaults(t.st);
    std::vector<std::string> lines = Lines(ConfigText(t.st));
    lines[24] = line;
    ApplyConfigLines(t.st, lines);
    EXPECT_EQ(t.st.settings.text_rows_setting, std::string(line) == "RELAY, 43 " ? 43 : 25) << line;
  }
}

TEST(SaveConfig, AlternateExtensionChoosesTheFile) {
  struct Case { const char* answer; const char* file; };
  // The slash may be left out here. The answer is cut to three characters and put in upper case,
  // and an empty one keeps the present name.
  const Case cases[] = {{"/MOB", "CFIG68.MOB"}, {"", "CFIG68.VLK"}, {"hf", "CFIG68.HF"},
                        {"GPSX", "CFIG68.GPS"}};
  for (const auto& c : cases) {
    TestStation t;
    TempHome home;
    t.st.home = home.dir;
    ApplyDefaults(t.st);
    BuildOwnRecords(t.st);
    t.st.map.centre_lat = 38.98;
    t.st.map.range = 64;
    t.platform.Line(c.answer);
    EXPECT_EQ(SaveConfig(t.st), 0);
    EXPECT_EQ(t.st.settings.config_name, c.file);
    EXPECT_EQ(home.Read(c.file), ConfigText(t.st)) << c.answer;
    // The mode status line is drawn again over the saving notice.
    EXPECT_EQ(t.platform.Row(24).substr(0, 5), " xmt ");
    // Saving also makes the present view the home view, so the centre and range set above turn up
    // there.
    EXPECT_FLOAT_EQ(t.st.map.home_lat, 38.98f);
    EXPECT_EQ(t.st.map.home_range, 64);
  }
}

TEST(SaveConfig, ReplacesTheOldFileAndSaysWhenItCannot) {
  TestStation t;
  TempHome home;
  t.st.home = home.dir;
  ApplyDefaults(t.st);
  home.Write("CFIG68.VLK", "old");
  t.platform.Line("");
  ASSERT_EQ(SaveConfig(t.st), 0);
  EXPECT_EQ(home.Read("CFIG68.VLK"), ConfigText(t.st));

  // The directory does not exist, so the file cannot be created. The row is compared up to the
  // reason and stops before what follows it.
  t.st.home = home.dir / "no-such-directory";
  t.platform.Line("");
  EXPECT_NE(SaveConfig(t.st), 0);
  EXPECT_NE(t.st.last_error, 0);
  EXPECT_EQ(t.platform.Row(23).substr(0, 50), " Config NOT saved to CFIG68.VLK (No such directory");

  // On a full disk the old file is kept whole and the reason is said.
  const SmallDisk disk(home.dir / "small", 32);
  // A skip here comes after the checks above have already run. As disk is declared after home, it
  // is destroyed first, before home removes the directory tree that holds the mount.
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
  t.st.home = home.dir / "small";
  t.platform.Line("");
  // This save has to succeed while there is room, since it makes the old file that the failing
  // save must leave alone.
  ASSERT_EQ(SaveConfig(t.st), 0);
  const std::string saved = home.Read("small/CFIG68.VLK");
  disk.Fill();
  // With a changed setting the new text differs from the old file, so a save that went through by
  // mistake would be noticed.
  t.st.settings.unproto_path = "CHANGED";
  t.platform.Line("");
  EXPECT_NE(SaveConfig(t.st), 0);
  EXPECT_EQ(home.Read("small/CFIG68.VLK"), saved);
  EXPECT_EQ(t.platform.Row(23).substr(0, 42), " Config NOT saved to CFIG68.VLK (disk full");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(ConfigFile, LinesWithBytesOutsidePrintableTextAreRefused) {
  // Every line starts out clean, so just those changed below can be refused.
  std::vector<std::string> lines(43, " 0 , 0 ");
  // The length is given so that the NUL stays inside the string instead of ending it.
  lines[0] = std::string("N0\0CALL", 7);
  lines[3] = "COM1:\x1b,TNC";
  lines[4] = " 0 ,\xe9 ";
  lines[8] = "WIDE1-1,WIDE2-1";
  lines[10] = " 0 ,\tNONE";                           // a tab on a comma line is refused...
  lines[23] = " 120\t-60\t99\t99\t0\t1024";            // ...but parts the fields of line 24
  std::vector<bool> refused;
  // The returned numbers count from 1, as the notice to the operator does, while lines and refused
  // count from 0: indexes 0, 3, 4 and 10 become 1, 4, 5 and 11.
  EXPECT_EQ(RefuseDamagedLines(lines, refused), (std::vector<int>{1, 4, 5, 11}));
  // A refused line is emptied and not removed, so the lines after it keep their positions.
  EXPECT_TRUE(refused[0] && lines[0].empty());
  EXPECT_FALSE(refused[8]);
  EXPECT_FALSE(refused[23]);
  EXPECT_EQ(lines[8], "WIDE1-1,WIDE2-1");
}

}  // namespace
}  // namespace velk
