// Tests of the error trap: messages, resume rules, error tones and the final report.
#include <gtest/gtest.h>

#include <csignal>

#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

// An error code goes into Trap, which writes a message, updates the station's error fields and
// answers whether to continue, retry or give up. Trapped wraps a call and acts on that answer,
// repeating the call or throwing ProgramEnd. The tests check both levels, then the report that
// ends the program, whether it comes from a code or from a signal.
class TrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &fake;
    fake.max_waits = 100;  // the report's wait for Enter ends when the keys run out
  }
  // Text row 1 from column 52 on, blanks on the right removed.
  std::string TopLine() {
    // Index 51 is column 52, and 29 characters from there end at column 80.
    return RTrim(std::string(reinterpret_cast<const char*>(&fake.fb.text_chars[51]), 29));
  }

  test::FakePlatform fake;
  Station st;
};

TEST_F(TrapTest, EachCodeWritesItsMessageAndSaysHowToGoOn) {
  struct Case {
    int code;
    std::string trace;
    double gps_mode;
    std::string message;
    TrapAction action;
    bool tones;
  };
  // Code 69 is the one whose outcome depends on more than the code: the trace text decides between
  // retry and continue, and in the NMEA case with GPS on no message is shown.
  const Case cases[] = {
      {53, "", 0, "MAPLIST.VLK-NotFound", TrapAction::Continue, true},
      {52, "", 0, "MAPLIST.VLK-Bad#", TrapAction::Continue, true},
      {64, "", 0, "MAPLIST.VLK-BadName", TrapAction::Continue, true},
      {62, "", 0, "", TrapAction::Continue, true},
      // The message runs on into row 2, as the top line ends at column 80.
      {76, "", 0, "ERROR! Check your VELK SUBDIR", TrapAction::Continue, true},
      {57, "", 0, "I/O-glitch-", TrapAction::Retry, false},
      {69, "In DoRcvPkt", 0, "Comm-buffer-overflow", TrapAction::Retry, false},
      {69, "TNCcomms", 0, "Comm-buffer-overflow", TrapAction::Continue, false},
      {69, "In NMEA", -1, "", TrapAction::Retry, false},
  };
  int count = 0;
  for (const Case& c : cases) {
    // Some cases expect an empty line, so text left by the case before would make them fail.
    ClearScreen(fake.fb);
    fake.tones.clear();
    st.trace = c.trace;
    st.settings.gps_mode = c.gps_mode;
    EXPECT_EQ(Trap(st, c.code, "MAPLIST.VLK"), c.action) << c.code;
    EXPECT_EQ(Trim(TopLine()), c.message) << c.code;
    EXPECT_EQ(st.last_error, c.code);
    // The station is shared by all cases, so the count keeps growing and is compared with a
    // running number.
    EXPECT_EQ(st.error_count, ++count);
    const std::vector<std::string> tones =
        c.tones ? std::vector<std::string>{"800 3", "400 3"} : std::vector<std::string>{};
    EXPECT_EQ(fake.tones, tones) << c.code;
  }
  EXPECT_EQ(st.trace, "In NMEA");  // only terminal mode clears its trace
}

TEST_F(TrapTest, TerminalModeOverflowClearsTheTrace) {
  // The loop above sets the trace anew for each case and would hide this clearing, so it is
  // checked here alone.
  st.trace = "TNCcomms";
  Trap(st, 69);
  EXPECT_EQ(st.trace, "");
}

TEST_F(TrapTest, QuietSilencesTheErrorTones) {
  st.settings.quiet = -1;
  Trap(st, 53, "X.TXT");
  EXPECT_TRUE(fake.tones.empty());
}

TEST_F(TrapTest, TrappedRetriesAGlitchAndGoesOnWhenItLasts) {
  int calls = 0;
  // The call fails twice with 57 and succeeds the third time, so the caller sees 0 and never
  // learns of the glitch.
  EXPECT_EQ(Trapped(st, [&] { return ++calls < 3 ? 57 : 0; }), 0);
  EXPECT_EQ(calls, 3);
  calls = 0;
  EXPECT_EQ(Trapped(st, [&] { ++calls; return 57; }), 57);
  // A lasting glitch costs the first call plus kTrapRetries repeats, then the code is returned and
  // the program goes on.
  EXPECT_EQ(calls, 1 + kTrapRetries);
  calls = 0;
  EXPECT_EQ(Trapped(st, [&] { ++calls; return 53; }, "A.TXT"), 53);
  // Code 53 means continue, so the call is not repeated.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(st.last_error, 53);
}

TEST_F(TrapTest, AnUnexpectedCodeEndsWithTheDiagnosticReport) {
  st.lists.current = 4;
  st.lists.current_latest = 7;
  st.input = "Q";
  st.trace = "In DrwUnit";
  // The x must not end the wait; both keys are used up because only Enter does.
  fake.keys = {"x", "\r"};
  EXPECT_EQ(Trap(st, 5), TrapAction::GiveUp);
  EXPECT_TRUE(fake.keys.empty());  // waited for Enter
  const std::string screen = TextGrid(fake.fb);
  for (const char* line : {"***", "LM,PM: 7  4", "a,I,J,K,fdx,LDx: 0  0  0  0  0  0",
                           "X,Y,X1,Y1 0  0  0  0", "A$Q", "c$", "ES$In DrwUnit",
                           "OOOPS! ERR number 5  Hit ENTER to return to DOS"})
    EXPECT_NE(screen.find(line), std::string::npos) << line;
  // A give-up answer becomes an exception here, so code after the wrapped call does not run.
  EXPECT_THROW(Trapped(st, [] { return 5; }), ProgramEnd);
}

TEST_F(TrapTest, SyntaxErrorAndOutOfMemoryReports) {
  EXPECT_EQ(Trap(st, kErrSyntax), TrapAction::GiveUp);
  EXPECT_NE(TextGrid(fake.fb).find("SYNTAX-error"), std::string::npos);
  EXPECT_NE(st.trap.report.find("ES$"), std::string::npos);
  const std::string memory = FinalReportText(st, kErrOutOfMemory);
  EXPECT_NE(memory.find("OUT OF MEMORY!  TRY ELIMINATING SOME TSR's..."), std::string::npos);
  // The memory report leaves out the dump of variables that the other reports carry.
  EXPECT_EQ(memory.find("LM,PM:"), std::string::npos);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(TrapSignals, AFatalSignalWritesTheReportInsteadOfASilentCrash) {
  // In this style the child runs the test binary afresh, instead of going on from a fork of a
  // process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Station st;
  st.trace = "In PltLines";
  st.lists.current = 2;
  // The signal is raised in a child process, so the handlers of this one stay as they were. The
  // pattern is matched against the child's error output; (.|\n)* lets it span lines. The -1 is
  // current_latest, which this test leaves at its default.
  EXPECT_DEATH(
      {
        InstallSignalReport(st);
        std::raise(SIGSEGV);
      },
      "LM,PM:-1  2 (.|\n)*ES\\$In PltLines(.|\n)*OOOPS! ERR number 51");
}

}  // namespace
}  // namespace velk
