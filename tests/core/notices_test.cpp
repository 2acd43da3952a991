// Tests of the screen notices: the top-right notice, the foot band and the stored-record display.
#include <gtest/gtest.h>

#include "core/station.h"
#include "core/text.h"
#include "core/notices.h"
#include "tests/core/fake_platform.h"
#include "core/lists.h"

namespace velk {
namespace {

// Screen notices are checked through what they leave behind on a fake platform: characters in the
// text grid and pixel colours in the framebuffer. SetUp links the platform to the station and
// allocates the lists before a test may fill them. Each test then calls a notice function and
// reads text back through Row and frame colours through Point. Several tests draw twice on one
// screen, so they also show what a later notice erases.
class NoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &fake;
    AllocateLists(st.lists);
  }
  std::string Row(int row) {
    // Rows count from 1 and hold 80 characters, so row 24 starts at index 23 * 80 = 1840.
    return RTrim(std::string(reinterpret_cast<const char*>(&fake.fb.text_chars[(row - 1) * 80]), 80));
  }

  test::FakePlatform fake;
  Station st;
};

TEST_F(NoticesTest, StatusNoticeIsCutOrPaddedToTwentyAndFramed) {
  StatusNotice(st, "ABCDEFGHIJKLMNOPQRSTUVWXY", 12);
  EXPECT_EQ(Mid(Row(1), 60), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Point(fake.fb, 404, 0), 12);
  EXPECT_EQ(Point(fake.fb, 639, 14), 12);
  StatusNotice(st, "short", 10);
  EXPECT_EQ(Mid(Row(1), 60), "short");  // the longer notice is fully overwritten
  EXPECT_EQ(Point(fake.fb, 404, 0), 10);
}

TEST_F(NoticesTest, BandNoticeClearsTheFootBandAndFramesIt) {
  BandNotice(st, std::string(90, 'x'), 12);
  EXPECT_EQ(Row(24), std::string(80, 'x'));
  BandNotice(st, "two", 14);
  EXPECT_EQ(Row(24), "two");
  EXPECT_EQ(Point(fake.fb, 0, 14 * 23), 14);
  // Text row 24 is 14 pixels high and covers pixel rows 322 to 335, so these two points are
  // opposite corners of the frame.
  EXPECT_EQ(Point(fake.fb, 639, 14 * 24 - 1), 14);
}

TEST_F(NoticesTest, PacketDisplayByScreen) {
  const std::string record =
      Fit("K1ABC     151200 @151200/3859.12N/09512.34W>000/000 a long comment that runs on", 80);
  st.lists.plist_count = 30;
  st.lists.current = 3;
  struct Case {
    Screen screen;
    int first, current, messages;
    int in_place_row;  // 0: shown in the foot band instead
  };
  // Record 3 with first 0 belongs on row 9. The other cases take that row away in turn, by
  // scrolling, by messages and by the screen, and the notice must fall back to the band.
  const Case cases[] = {
      {Screen::Posits, 0, 3, 0, 9},
      {Screen::Posits, 17, 3, 0, 0},   // scrolled off the page
      {Screen::Posits, 0, 3, 15, 0},   // the message window covers the row
      {Screen::Map, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    ClearScreen(fake.fb);
    st.screen = c.screen;
    st.lists.current = c.current;
    st.lists.incoming_count = c.messages;
    PacketDisplay(st, record, " Pos", c.first);
    if (c.in_place_row) {
      EXPECT_EQ(Row(c.in_place_row), RTrim(record)) << static_cast<int>(c.screen) << c.first;
      EXPECT_EQ(Row(24), "");
    } else {
      // The label takes 5 columns and the record is cut to 74, so the line ends at column 79.
      EXPECT_EQ(Row(24), RTrim(" Pos:" + Left(record, 74))) << static_cast<int>(c.screen) << c.first;
      EXPECT_EQ(Point(fake.fb, 0, 14 * 23), 11);
    }
  }
}

TEST_F(NoticesTest, BeaconsGoInPlaceOnTheLatestScreenAndViewOnlyOutlines) {
  const std::string record = Fit("K1ABC     151200 >status text", 120);
  st.lists.latest_count = 5;
  st.lists.current_latest = 2;
  st.screen = Screen::Latest;
  PacketDisplay(st, record, " Bcn", 0);
  EXPECT_EQ(Row(8), "K1ABC     151200 >status text");

  ClearScreen(fake.fb);
  st.screen = Screen::View;
  PacketDisplay(st, record, " Bcn", 0);
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Point(fake.fb, 4, 14 * 23), 10);
  // On View the beacon outline starts 4 pixels in, leaving the corner black, while the position
  // outline below reaches column 0 two pixel rows higher.
  EXPECT_EQ(Point(fake.fb, 0, 14 * 23), 0);
  PacketDisplay(st, record, " Pos", 0);
  EXPECT_EQ(Point(fake.fb, 0, 14 * 23 - 2), 11);
}

}  // namespace
}  // namespace velk
