// Tests of the on-screen help window, the viewer's file name rule and paging, and the help page.
#include "screens/help.h"

#include <filesystem>
#include <fstream>

#include "platform/keys.h"
#include "tests/screens/screen_fixture.h"

namespace velk {
namespace {

class HelpTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    test::ScreenTest::SetUp();
    char tmpl[] = "/tmp/velk-help-XXXXXX";
    st.home = mkdtemp(tmpl);
    std::filesystem::create_directories(st.home / "README");
  }
  void TearDown() override { std::filesystem::remove_all(st.home); }
  // README\NOTES.TXT with lines "line 1".."line n".
  void WriteNotes(int n) {
    std::ofstream out(st.home / "README" / "NOTES.TXT", std::ios::binary);
    for (int i = 1; i <= n; ++i) out << "line " << i << "\r\n";
  }
};

TEST_F(HelpTest, WindowScrollsByThreeAndWrapsBothWays) {
  HelpWindow(st, 1);
  EXPECT_EQ(Row(1), " ON SCREEN HELP");
  EXPECT_EQ(Row(3), " arrows to see");
  HelpWindowStep(st, -1);                    // up from entries 1-3: entries 31-33
  EXPECT_EQ(st.screens.help_index, 31);
  EXPECT_EQ(Row(1), "TAB shows setup");
  EXPECT_EQ(Row(3), " F9 map all stn");
  HelpWindowStep(st, 1);                     // down from the last window: the first again
  EXPECT_EQ(st.screens.help_index, 1);
  HelpWindowStep(st, 1);
  EXPECT_EQ(Row(1), " A ALL BCNS/DX");
}

TEST_F(HelpTest, ViewerAddsTxtOnlyWhenTheNameHasNoExtension) {
  EXPECT_EQ(ViewerFileName("NOTES", false), "README\\NOTES.TXT");
  EXPECT_EQ(ViewerFileName("GPS.DOC", false), "README\\GPS.DOC");
  EXPECT_EQ(ViewerFileName("UNPROTO.sys", true), "SYSTEM\\UNPROTO.sys");
  EXPECT_EQ(ViewerFileName("A.B", false), "README\\A.B");
  EXPECT_EQ(ViewerFileName("MY.LONGNAME", false), "README\\MY.LONGNAME.TXT");
}

TEST_F(HelpTest, ViewerShowsAPageThenOneLineForDownAndEndsAfterSeventyFiveIdleSeconds) {
  WriteNotes(40);
  Key(ExtendedKey(scan::kDown));
  const double start = fake.now;
  ViewTextFile(st, "notes", false);
  // 23 lines, then one more for Down; the viewer waited 75 seconds for more.
  EXPECT_EQ(st.trace, "Last line read:line 24");
  EXPECT_GT(fake.now - start, 75);
  EXPECT_LT(fake.now - start, 76);
  EXPECT_EQ(Row(24), "line 24");
  EXPECT_EQ(Row(1), "line 1");
}

TEST_F(HelpTest, ViewerPagesOnEachRequestScrollsAndStopsOnQ) {
  WriteNotes(100);
  for (int i = 0; i < 3; ++i) Key(" ");
  Key(ExtendedKey(scan::kPgDn));
  ViewTextFile(st, "NOTES", false);
  // Each request, read after lines 1 to 4, asks for 23 lines from there.
  EXPECT_EQ(st.trace, "Last line read:line 27");
  EXPECT_EQ(Row(1), "line 4");               // the rows scrolled up under the bottom line
  EXPECT_EQ(Row(24), "line 27");
  EXPECT_EQ(Row(25), "");
  Key("Q");
  ViewTextFile(st, "NOTES", false);
  EXPECT_EQ(st.trace, "Last line read:line 1");
}

TEST_F(HelpTest, MissingFileIsReportedOnTheTopLine) {
  ViewTextFile(st, "NOPE", false);
  EXPECT_EQ(st.last_error, kErrNotFound);
  EXPECT_NE(Row(1).find("README\\NOPE.TXT-NotFound"), std::string::npos);
}

TEST_F(HelpTest, HelpPageShowsTheVersionAndDxLines) {
  st.settings.dx_mode = -1;
  HelpPage(st);
  EXPECT_EQ(st.screen, Screen::Help);
  EXPECT_EQ(Row(1).substr(2, 14), " HELP vr 6.8a ");
  EXPECT_EQ(Row(3), " DISPLAY SCREENS:    OTHER COMMANDS:       SPECIAL FUNCTIONS:");
  EXPECT_EQ(Row(4).substr(0, 17), " A - ALL DX spots");
  EXPECT_EQ(Row(23), " ENTER or (+/-)  - Hook/Unhook (select) station. (+/- cycle through all objects)");
}

}  // namespace
}  // namespace velk
