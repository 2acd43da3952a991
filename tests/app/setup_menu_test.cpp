// The SETUP menu and the menus under it: what each item sets.
#include "app/setup_menu.h"

#include <gtest/gtest.h>

#include "persist/config.h"
#include "app/firstrun.h"
#include "core/text.h"
#include "tests/core/prompt_station.h"
#include "core/lists.h"

namespace velk {
namespace {

// Each test fills a fake platform's input queue, runs SetupMenu once or more, and checks the
// settings, the screen rows or the opened ports afterwards. The answers are queued before the menu
// runs, so their order and number must match the questions it asks, and Choose fails a test that
// leaves input over. Within one test the station keeps its state from call to call, so later
// expectations build on earlier switches. On/off settings hold -1 for on and 0 for off.
struct MenuStation : TestStation {
  MenuStation() {
    ApplyDefaults(st);
    // The call is padded to nine characters. It is set after the defaults, so they cannot replace
    // it, and before the own records are built.
    st.settings.own_call = "N0ABC    ";
    BuildOwnRecords(st);
  }
  // Keys for the SETUP menu and the menu under it, then the answers to its questions.
  SetupAfter Choose(std::initializer_list<const char*> keys, std::initializer_list<const char*> answers = {}) {
    // Keys are queued ahead of the answers, so a key that must come after a typed answer cannot go
    // through Choose.
    for (const char* k : keys) platform.Key(k);
    for (const char* a : answers) platform.Line(a);
    SetupAfter after = SetupMenu(st);
    // Input left over means that the menu asked fewer questions than the test expected.
    EXPECT_TRUE(platform.keys.empty()) << "keys left over";
    return after;
  }
};

TEST(SetupMenu, TopLevelItems) {
  MenuStation m;
  EXPECT_EQ(m.Choose({"s"}), SetupAfter::Save);
  EXPECT_EQ(m.Choose({"\r"}), SetupAfter::Nothing);
  EXPECT_EQ(m.Choose({"x"}), SetupAfter::Nothing);
  // Three empty answers match the three questions asked while no device feeds the position.
  EXPECT_EQ(m.Choose({"p"}, {"", "", ""}), SetupAfter::ShowPosits);
  EXPECT_EQ(m.platform.Row(25), "");
  // The menu is whole on its row, its last item included.
  m.platform.give_up_after = 1;
  // With no key queued the wait gives up by throwing, which leaves the menu on the screen to be
  // read.
  EXPECT_THROW(SetupMenu(m.st), std::runtime_error);
  // Seven characters from offset 73 end exactly at column 80, so a longer menu text would lose its
  // last item here.
  EXPECT_EQ(m.platform.Row(25).substr(73), "TNC ? _");
}

// POSrate: the beacon's and the position report's first intervals and the longest period, in
// seconds; the device's periods only when a device feeds the position.
TEST(SetupMenu, PosRateSetsTheRatesOfAHomeStation) {
  MenuStation m;
  Settings& s = m.st.settings;
  m.platform.now = 1000;
  // Four answers serve three questions, because the refused 5 uses one up and the 600 goes to the
  // same question.
  m.Choose({"p"}, {"5", "600", "300", "1800"});  // 5 s is refused and asked again
  EXPECT_EQ(s.beacon_start_s, 600);
  EXPECT_EQ(s.position_start_s, 300);
  EXPECT_EQ(s.max_period_s, 1800);
  EXPECT_EQ(m.st.schedule.beacon_interval_s, 600);
  // The next report is due at the current time plus its first interval: 1000 + 300 = 1300, give or
  // take a second.
  EXPECT_NEAR(m.st.schedule.next_position_s, 1300, 1);
  EXPECT_EQ(s.device_transmit_s, 600);  // no device: not asked
  s.gps_mode = -1;
  // With the device on there are five questions. Enter keeps the first four values, and 45 reaches
  // the last.
  m.Choose({"p"}, {"", "", "", "", "45"});
  EXPECT_EQ(s.beacon_start_s, 600);
  EXPECT_EQ(s.device_transmit_s, 45);
}

TEST(SetupMenu, RetentionTakesWholeDaysFromOneTo3650) {
  MenuStation m;
  // A reference to the live setting, so each check sees what the latest Choose did.
  double& days = m.st.settings.retention_days;
  EXPECT_EQ(days, 30);
  m.Choose({"r"}, {"90"});
  EXPECT_EQ(days, 90);
  // 0 and 3651 lie just outside the range, 7.5 is inside it but not whole, and "soon" is no
  // number. The value stays at 90 set above, not at the default 30.
  for (const char* refused : {"0", "3651", "7.5", "soon"}) {
    m.Choose({"r"}, {refused});
    EXPECT_EQ(days, 90) << refused;
  }
  m.Choose({"r"}, {""});  // Enter keeps it
  EXPECT_EQ(days, 90);
}

TEST(SetupMenu, TncItemTakesThePortItsBaudRateAndTypeAndSetsTheTncUpAgain) {
  MenuStation m;
  Settings& s = m.st.settings;
  m.st.home = VELK_SOURCE_DIR "/data";  // the distributed command files
  s.tnc_port = "COM1:";
  m.platform.devices = {"/dev/ttyUSB0"};
  // Numbers 1 to 4 name COM ports, so 5 picks the first listed device.
  m.Choose({"t"}, {"5", "1200", "kiss"});
  EXPECT_EQ(s.tnc_port, "/dev/ttyUSB0");
  EXPECT_EQ(s.tnc_baud, "1200");
  EXPECT_EQ(s.kiss, -1);
  EXPECT_EQ(m.platform.ports[0].name, "/dev/ttyUSB0");
  EXPECT_EQ(m.platform.ports[0].baud, 1200);
  // 0xC0 opens and closes the KISS frame, 0x01 selects TXDELAY and 0x1E is 30.
  EXPECT_EQ(m.platform.ports[0].written.substr(0, 4), "\xC0\x01\x1E\xC0");  // TXDELAY 30, no command
  m.Choose({"t"}, {"", "", ""});  // Enter keeps everything and sets the TNC up again
  EXPECT_EQ(s.tnc_port, "/dev/ttyUSB0");
  EXPECT_EQ(s.kiss, -1);
  EXPECT_EQ(m.platform.ports[0].opens, 2);
  // A network address skips the baud question, so the second answer is the type.
  m.Choose({"t"}, {"127.0.0.1:8001", ""});  // no baud rate for a network TNC
  EXPECT_EQ(s.tnc_port, "127.0.0.1:8001");
  EXPECT_EQ(s.kiss, -1);
  m.Choose({"t"}, {"2", "", "tapr"});
  EXPECT_EQ(s.tnc_port, "COM2:");
  EXPECT_EQ(s.kiss, 0);
  // The call goes out without the blanks that pad it in the settings.
  EXPECT_NE(m.platform.ports[0].written.find("MYCALL N0ABC\r"), std::string::npos);
  m.Choose({"t"}, {"none"});
  EXPECT_EQ(s.tnc_port, "NONE");
  EXPECT_EQ(s.transmit, 0);
  // Two opens were counted before the network port; that port and COM2: add one each, and "none"
  // adds nothing.
  EXPECT_EQ(m.platform.ports[0].opens, 4);
}

TEST(SetupMenu, EscAtAnyTncQuestionLeavesTheSettingsAsTheyWere) {
  // The index is the number of questions answered before Esc: 0 stops at the port, 1 at the baud
  // rate, 2 at the type. Even with two valid answers given nothing may change, so the answers must
  // be held back until the last question is done.
  for (int at = 0; at < 3; ++at) {
    MenuStation m;
    Settings& s = m.st.settings;
    s.tnc_port = "COM1:";
    m.platform.Key("t");
    const char* answers[] = {"/dev/ttyUSB3", "4800"};
    for (int i = 0; i < at; ++i) m.platform.Line(answers[i]);
    m.platform.Key("\x1b");
    SetupMenu(m.st);
    EXPECT_TRUE(m.platform.keys.empty()) << at;
    EXPECT_EQ(s.tnc_port, "COM1:") << at;
    EXPECT_EQ(s.tnc_baud, "9600") << at;
    EXPECT_EQ(s.kiss, 0) << at;
    EXPECT_EQ(m.platform.ports[0].opens, 0) << at;  // not set up again
  }
}

TEST(SetupMenu, TncAnswersThatNameNoPortOrBaudAreRefused) {
  MenuStation m;
  Settings& s = m.st.settings;
  m.st.home = VELK_SOURCE_DIR "/data";
  s.tnc_port = "COM1:";
  // The port question refuses 144.800 and the 300 characters, then takes 2; the baud question
  // refuses "fast", then takes 1200; Enter answers the type. The temporary string lives until the
  // whole call has ended, so its pointer stays valid while Choose queues it.
  m.Choose({"t"}, {"144.800", std::string(300, 'x').c_str(), "2", "fast", "1200", ""});
  EXPECT_EQ(s.tnc_port, "COM2:");
  EXPECT_EQ(s.tnc_baud, "1200");
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(m.platform.bands.size(), 5u);
  EXPECT_EQ(m.platform.bands[1], " Not a port: 1-4, a listed device, a path or host:port");
  EXPECT_EQ(m.platform.bands[2], " Too long: at most 255 characters");
  EXPECT_EQ(m.platform.bands[4], " Baud rate: a number such as 1200, 4800 or 9600");
  // An empty type for a network TNC is KISS, as in the first run.
  s.kiss = 0;
  // The type was just set to 0, so -1 proves that Enter chooses KISS here instead of keeping the
  // old type.
  m.Choose({"t"}, {"127.0.0.1:8001", ""});
  EXPECT_EQ(s.kiss, -1);
}

TEST(SetupMenu, GpsOptions) {
  MenuStation m;
  Settings& s = m.st.settings;
  // The same keys switch the option on and, repeated below, off again.
  m.Choose({"g", "d"});
  EXPECT_EQ(s.dgps, -1);
  m.Choose({"g", "d"});
  EXPECT_EQ(s.dgps, 0);
  m.Choose({"g", "g"});
  EXPECT_EQ(s.gga_option, -1);
  m.Choose({"g", "a"});
  EXPECT_EQ(s.arnav, -1);
  m.Choose({"g", "k"});
  EXPECT_EQ(s.streets_mode, -1);
  m.Choose({"g", "t"});
  EXPECT_EQ(s.timesync_request, -1);
  // This item also turns the shared port on, while "s" at the end of the test turns on the shared
  // port alone.
  m.Choose({"g", "h"});
  EXPECT_EQ(s.hsp, -1);
  EXPECT_EQ(s.shared_port, -1);
  // Set by hand so that "n" has all three settings to clear.
  s.gps_mode = -1;
  m.Choose({"g", "n"});
  EXPECT_EQ(s.hsp, 0);
  EXPECT_EQ(s.shared_port, 0);
  EXPECT_EQ(s.gps_mode, 0);
  m.Choose({"g", "s"});
  EXPECT_EQ(s.shared_port, -1);
  EXPECT_EQ(s.hsp, 0);
}

TEST(SetupMenu, AmtorAndTheRolesSayTheyWereSet) {
  MenuStation m;
  m.Choose({"m", "a"});
  EXPECT_EQ(m.platform.Row(1).substr(59), " AMTOR mode on");
  m.Choose({"m", "m"});
  EXPECT_EQ(m.platform.Row(1).substr(59), " Role: MASTER");
  // From MASTER, "s" only goes back to normal; a second "s" is needed to reach SLAVE.
  m.Choose({"m", "s"});
  EXPECT_EQ(m.platform.Row(1).substr(59), " Role: normal");
  m.Choose({"m", "s"});
  EXPECT_EQ(m.platform.Row(1).substr(59), " Role: SLAVE");
}

TEST(SetupMenu, RolesCycle) {
  struct Case { int from; const char* key; int to; };
  // Roles are 0 normal, 1 master and 2 slave. "m" does nothing to a slave, and no single key goes
  // straight from master to slave or back.
  const Case cases[] = {{0, "m", 1}, {1, "m", 0}, {2, "m", 2}, {0, "s", 2}, {1, "s", 0}, {2, "s", 0}};
  for (const auto& c : cases) {
    MenuStation m;
    m.st.settings.role = c.from;
    m.Choose({"m", c.key});
    EXPECT_EQ(m.st.settings.role, c.to) << c.from << c.key;
  }
}

TEST(SetupMenu, ModesSwitches) {
  MenuStation m;
  Settings& s = m.st.settings;
  m.Choose({"m", "a"});
  EXPECT_EQ(s.amtor, -1);
  m.Choose({"m", "p"});
  EXPECT_EQ(s.pdc_mode, -1);
  // DX mode on and the packet display off are the opposite of what ignore mode must leave, so both
  // changes show.
  s.dx_mode = -1;
  s.packet_display = 0;
  m.Choose({"m", "i"});
  EXPECT_EQ(s.ignore_mode, -1);
  EXPECT_EQ(s.dx_mode, 0);
  EXPECT_EQ(s.packet_display, -1);
  EXPECT_NE(m.platform.Row(24).find("|*SPCL*|"), std::string::npos) << m.platform.Row(24);  // controls line
  m.Choose({"m", "i"});
  EXPECT_EQ(s.ignore_mode, 0);
}

TEST(SetupMenu, DxModeMovesTheMapAndBlanksTheDxRows) {
  MenuStation m;
  m.st.map.home_lat = 39;
  m.st.map.home_lon = 77;
  m.st.map.home_range = 64;
  // Row 1 lies within this count and is blanked by the end, while row 3 lies beyond it and must
  // survive.
  m.st.lists.latest_count = 2;
  EditRow(m.st.lists.digis, 1) = "DX de spot";
  EditRow(m.st.lists.digis, 3) = "kept";
  m.Choose({"m", "d"});
  EXPECT_EQ(m.st.settings.dx_mode, -1);
  EXPECT_EQ(m.st.settings.cw_enabled, -1);
  EXPECT_EQ(m.st.settings.packet_display, 0);
  // The wide view replaces the home view. Leaving DX mode must bring back the home centre and
  // range set above, which differ from it.
  EXPECT_EQ(m.st.map.centre_lat, 15);
  EXPECT_EQ(m.st.map.range, 8192);
  m.Choose({"m", "d"});
  EXPECT_EQ(m.st.settings.dx_mode, 0);
  EXPECT_EQ(m.st.settings.cw_enabled, 0);
  EXPECT_EQ(m.st.settings.packet_display, -1);
  EXPECT_EQ(m.st.map.centre_lat, 39);
  EXPECT_EQ(m.st.map.centre_lon, 77);
  EXPECT_EQ(m.st.map.range, 64);
  EXPECT_EQ(m.st.lists.digis[1], Spaces(80));
  EXPECT_EQ(m.st.lists.digis[3], "kept");
}

TEST(SetupMenu, GridSquareModeWritesTheLocatorIntoTheOwnTimeField) {
  MenuStation m;
  // The own station is shown hooked, which puts the cursor on it: 38 54 N, 77 00 W.
  WriteAt(EditRow(m.st.lists.plist, 0), 26, "3854.00N/07700.00W");
  m.st.lists.posits_first = 17;
  EXPECT_EQ(m.Choose({"m", "g"}), SetupAfter::ShowPosits);
  EXPECT_EQ(m.st.lists.posits_first, 0);  // the POSITS list from its first row
  EXPECT_EQ(m.st.settings.grid_mode, -1);
  EXPECT_EQ(m.st.settings.packet_display, 0);
  // The eight characters fill columns 18 to 25, just before the position at column 26, so the
  // position is not overwritten.
  EXPECT_EQ(Mid(m.st.lists.latest[0], 18, 8), "@FM18mv]");
  EXPECT_EQ(Mid(m.st.lists.plist[0], 18, 8), "@FM18mv]");
  EXPECT_EQ(RTrim(Mid(m.st.lists.plist[0], 45)), "VELK 6.8a on line.");
  m.Choose({"m", "g"});
  EXPECT_EQ(m.st.settings.grid_mode, 0);
  EXPECT_EQ(m.st.settings.packet_display, -1);
  EXPECT_EQ(Mid(m.st.lists.latest[0], 18, 8), "@151200/");
  EXPECT_EQ(Mid(m.st.lists.plist[0], 18, 8), "@151200/");
}

TEST(SetupMenu, GridLocators) {
  struct Case { double lat, lon; const char* grid; };
  // West longitudes are positive. For 38.9, 77.0 the longitude gives 180 - 77 = 103: 5 twenties
  // (F), 1 two-degree step and 12 twelfths (m). The latitude gives 128.9: 12 tens (M), 8 degrees
  // and 21 twenty-fourths (v). The last two cases need a limit at the upper edge, since 180 / 10 =
  // 18 would run past the letter R.
  const Case cases[] = {{38.9, 77.0, "FM18mv"}, {0, 0, "JJ00aa"}, {-33.9, -18.4, "JF96ec"},
                        {51.5, 0.1, "IO91wm"}, {90, 180, "AR09ax"}, {-90, -180, "RA90xa"}};
  for (const auto& c : cases) EXPECT_EQ(GridLocator6(c.lat, c.lon), c.grid) << c.lat << " " << c.lon;
}

TEST(SetupMenu, WideAlias) {
  // With HF on, "w" gives ECHO and no WIDE text; Enter leaves RELAY.
  struct Case { const char* key; double hf; const char* alias; bool wide_text; };
  const Case cases[] = {{"w", 0, "WIDE", true}, {"r", 0, "RELAY", false},
                        {"w", -1, "ECHO", false}, {"\r", 0, "RELAY", false}};
  for (const auto& c : cases) {
    MenuStation m;
    m.st.settings.hf = c.hf;
    m.Choose({"m", "w", c.key});
    EXPECT_EQ(m.st.settings.digi_alias, c.alias) << c.key;
    EXPECT_EQ(RTrim(Mid(m.st.lists.plist[0], 45)) == "WIDE area VELK digi (manually set)", c.wide_text);
  }
}

TEST(SetupMenu, OtherSettings) {
  MenuStation m;
  Settings& s = m.st.settings;
  m.Choose({"o", "b"});
  EXPECT_EQ(s.quiet, -1);
  m.Choose({"o", "s"});
  EXPECT_EQ(s.screen_saver, -1);
  // Rounded to the nearest whole degree; cutting off the fraction would give -10.
  m.Choose({"o", "m"}, {"-10.7"});
  EXPECT_EQ(s.mag_var, -11);
  m.Choose({"o", "z"}, {"-8"});
  EXPECT_EQ(s.time_zone, -8);
  m.Choose({"o", "p"}, {"5", "1800"});  // the longest period, refused below 30 s
  EXPECT_EQ(s.max_period_s, 1800);
  m.Choose({"o", "p"}, {""});
  EXPECT_EQ(s.max_period_s, 1800);
  m.Choose({"o", "z"}, {"CET", "+5.75"});  // refused with the reason, asked again
  EXPECT_EQ(s.time_zone, 5.75);
  EXPECT_EQ(m.platform.bands.back(), " Time zone: hours from UTC, -12 to +14 (+5.5, +5.75)");
  m.platform.Key("o");
  m.platform.Key("z");
  m.platform.Key("\x1b");  // Esc keeps the zone
  SetupMenu(m.st);
  EXPECT_EQ(s.time_zone, 5.75);
}

TEST(SetupMenu, StationLabels) {
  MenuStation m;
  Settings& s = m.st.settings;
  m.st.screen = Screen::Posits;  // no map to redraw
  EXPECT_EQ(s.labels_spread, -1);  // spread unless chosen
  m.Choose({"o", "l", "a"});
  EXPECT_EQ(s.labels_spread, 0);
  // An unknown key is tried while the setting differs from its default, so a fall back to the
  // default would be noticed.
  m.Choose({"o", "l", "x"});
  EXPECT_EQ(s.labels_spread, 0);
  m.Choose({"o", "l", "s"});
  EXPECT_EQ(s.labels_spread, -1);
}

TEST(SetupMenu, PacketForms) {
  MenuStation m;
  Settings& s = m.st.settings;
  EXPECT_EQ(s.current_forms, 0);  // as written unless chosen
  m.Choose({"f", "c"});
  EXPECT_EQ(s.current_forms, -1);
  // Tried with the setting on, because a reset to the default 0 would otherwise pass unseen.
  m.Choose({"f", "x"});
  EXPECT_EQ(s.current_forms, -1);
  m.Choose({"f", "a"});
  EXPECT_EQ(s.current_forms, 0);
}

}  // namespace
}  // namespace velk
