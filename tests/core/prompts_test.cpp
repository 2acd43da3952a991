// The prompt line, the menu line, MenuKey's time-out and typed answers.
#include "core/prompts.h"

#include <gtest/gtest.h>

#include "tests/core/prompt_station.h"
#include "map/menu_prompt.h"

namespace velk {
namespace {

// The keys a, b, backspace and c leave "ac". The extended key adds nothing and d makes "acd", so
// both the returned text and the echo on row 23 must show the deletion.
TEST(Prompts, AnswerEchoesAndBackspaceDeletes) {
  TestStation t;
  for (const char* k : {"a", "b", "\b", "c"}) t.platform.Key(k);
  // The length 2 is needed because the key starts with a NUL; without it the string constructor
  // would stop there and queue an empty key.
  t.platform.Key(std::string("\0H", 2));  // an extended key is ignored
  t.platform.Key("d");
  t.platform.Key("\r");
  EXPECT_EQ(Ask(t.st, "Name? "), "acd");
  EXPECT_EQ(t.platform.Row(23), " Name? acd");
}

TEST(Prompts, AnAnswerLongerThanTheRowScrollsAndIsKeptWhole) {
  TestStation t;
  // A backspace with nothing typed yet must neither fail nor move the start of the answer.
  t.platform.Key("\b");
  const std::string path = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12345BC-if00-port0-extra";
  for (char c : path) t.platform.Key(std::string(1, c));
  t.platform.Key("\r");
  EXPECT_EQ(ReadAnswer(t.st, 75), path);
  // The answer starts in column 75, which is index 74. With the cursor held in column 80, five
  // cells remain for text, so only "extra" of the 68 characters shows while the returned answer
  // keeps them all.
  EXPECT_EQ(t.platform.Row(23).substr(74), path.substr(path.size() - 5));  // its end in view
  EXPECT_EQ(t.platform.fb.cursor_col, 80);
}

TEST(Prompts, TooLongIsRefusedWithTheReasonAndEscCancels) {
  TestStation t;
  t.platform.Line(std::string(300, 'a'));  // refused: the line is read again
  t.platform.Line("short");
  EXPECT_EQ(Ask(t.st, "Port? "), "short");
  // The platform notes the foot band just before each Enter is taken. Band 0 is therefore from
  // before the refusal, and band 1, at the Enter after "short", shows the reason. ASSERT ends the
  // test here if that second entry is missing.
  ASSERT_GE(t.platform.bands.size(), 2u);
  EXPECT_EQ(t.platform.bands[1], " Too long: at most 255 characters");
  // A field's own most, and Esc leaving the question.
  t.platform.Line("W3XYZ-1234");
  t.platform.Line("W3XYZ-12");
  // The last argument lowers the limit to 9: "W3XYZ-1234" has 10 characters and is refused,
  // "W3XYZ-12" has 8 and passes.
  EXPECT_EQ(Ask(t.st, "Call? ", 0, 9), "W3XYZ-12");
  EXPECT_EQ(t.platform.bands.back(), " Too long: at most 9 characters");
  EXPECT_EQ(t.platform.Row(24), "");  // taken away with the question
  t.platform.Key("x");
  t.platform.Key("\x1b");
  const Answer a = AskFor(t.st, "Call? ");
  EXPECT_TRUE(a.cancelled);
  EXPECT_EQ(a.text, "");
  // Exactly 255 characters is the longest answer still accepted, so this pins the edge of the
  // limit.
  t.platform.Line(std::string(255, 'b'));
  EXPECT_EQ(Ask(t.st, "Port? ").size(), 255u);
}

TEST(Prompts, PromptLineIsFramedInYellowAndClearedInBackground) {
  TestStation t;
  const Framebuffer& fb = t.platform.fb;
  // With cells 14 pixels high, row 23 covers pixel rows 308 to 321. The frame lies just outside
  // it, on 307 and 322.
  const int top = 14 * 22 - 1, bottom = 14 * 23;  // rows around text row 23 of 25
  // Filling the row first proves that PromptLine wipes it: any x left over would show up behind "
  // Hello" below.
  PutText(t.platform.fb, 23, 1, std::string(80, 'x'), 15, 0);  // the status line was there
  PromptLine(t.st);
  EXPECT_EQ(fb.pixels[top * 640 + 100], 14);
  EXPECT_EQ(fb.pixels[bottom * 640 + 639], 14);
  EXPECT_EQ(fb.cursor_row, 23);
  EXPECT_EQ(fb.cursor_col, 2);
  PromptText(t.st, "Hello");
  EXPECT_EQ(t.platform.Row(23), " Hello");
  ClearPromptLine(t.st);
  EXPECT_EQ(t.platform.Row(23), "");
  EXPECT_EQ(fb.pixels[top * 640 + 100], 0);
}

TEST(Prompts, PromptLineFollowsTheRowCount) {
  TestStation t;
  // The prompt sits two rows above the bottom one, so 43 rows put it on row 41. That row starts at
  // pixel row 8 * 40 = 320, and its frame is expected on 319.
  t.st.display.bottom_row = 43;
  t.st.display.char_height = 8;
  t.platform.fb.rows = 43;
  PromptLine(t.st);
  PromptText(t.st, "Q");
  EXPECT_EQ(t.platform.Row(41), " Q");
  EXPECT_EQ(t.platform.fb.pixels[(8 * 40 - 1) * 640], 14);
}

// MenuKey hands the key back and also leaves it in pending_command, so both are checked. Enter
// must replace the earlier "G" with an empty command, not keep it.
TEST(Prompts, MenuKeyUpperCasesAndEnterGivesEmpty) {
  TestStation t;
  t.platform.Key("g");
  EXPECT_EQ(MenuKey(t.st), "G");
  EXPECT_EQ(t.st.pending_command, "G");
  t.platform.Key("\r");
  EXPECT_EQ(MenuKey(t.st), "");
  EXPECT_EQ(t.st.pending_command, "");
}

TEST(Prompts, MenuKeyGivesUpAfterTwentySeconds) {
  TestStation t;
  // A command left from before must not survive the time-out, or it would look like a fresh key.
  t.st.pending_command = "Q";
  EXPECT_EQ(MenuKey(t.st), "");
  EXPECT_GT(t.platform.waited, 20);
  // The wait is made of steps, so the total may pass 20 seconds by a little.
  EXPECT_LT(t.platform.waited, 20.5);
  EXPECT_EQ(t.st.pending_command, "");
}

TEST(Prompts, MenuPromptShowsTheMenuAndBlanksItAfterwards) {
  TestStation t;
  // The menu is on the bottom row while the key is awaited.
  t.platform.give_up_after = 1;
  // With no key queued, the platform throws after a second of virtual time, well before MenuKey's
  // own 20 seconds. The exception skips the blanking and leaves the menu on the screen to be
  // examined.
  EXPECT_THROW(MenuPrompt(t.st, "SETUP:  GPS..., SAVE"), std::runtime_error);
  EXPECT_EQ(t.platform.Row(25), " SETUP:  GPS..., SAVE ? _");
  // Pixel row 336 is the top of row 25, and pixel 5 falls in the blank first cell, so the yellow
  // found there cannot come from a letter.
  EXPECT_EQ(t.platform.fb.pixels[(14 * 24) * 640 + 5], 14);
  t.platform.waited = 0;
  t.platform.give_up_after = 3600;
  t.platform.Key("s");
  EXPECT_EQ(MenuPrompt(t.st, "SETUP:  GPS..., SAVE"), "S");
  EXPECT_EQ(t.platform.Row(25), "");
}

TEST(Prompts, PauseLetsVirtualTimePass) {
  TestStation t;
  const double start = t.platform.now;
  PauseSeconds(t.st, 3);
  EXPECT_NEAR(t.platform.now - start, 3, 0.02);
}

}  // namespace
}  // namespace velk
