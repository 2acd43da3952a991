// The Morse sender: table, timing at the configured speed, the Test command and the read-out of news.
#include "housekeeping/cw.h"

#include <gtest/gtest.h>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

// The tones of a send as (frequency, ticks) pairs in units of the speed's element.
struct CwRun {
  test::FakePlatform fake;
  Station st;
  std::vector<std::pair<int, double>> tones;

  explicit CwRun(double wpm) {
    st.platform = &fake;
    st.settings.cw_wpm = wpm;
  }
  void Send(const std::string& text) {
    struct Recorder : test::FakePlatform {
      std::vector<std::pair<int, double>>* out;
      void Tone(double hz, double ticks) override { out->emplace_back(static_cast<int>(hz), ticks); }
    };
    Recorder r;
    r.out = &tones;
    st.platform = &r;
    SendCw(st, text);
    st.platform = &fake;
    elapsed_s = r.now - 43200;
  }
  // The tones as a string: "." dot, "-" dash, "_" pause, each with its length in units.
  std::string Pattern() const {
    const double u = CwUnitTicks(st.settings.cw_wpm);
    std::string s;
    for (const auto& [hz, ticks] : tones) {
      s += hz == 800 ? (ticks > 2 * u ? "-" : ".") : "_";
      s += IntText(static_cast<long>(ticks / u + 0.5));
    }
    return s;
  }
  double elapsed_s = 0;
};

TEST(Cw, UnitFollowsTheSpeedAndSlowSpeedsSendAtFive) {
  EXPECT_NEAR(CwUnitTicks(20) / 18.2, 0.060, 1e-9);  // a 20-wpm dot lasts 60 ms
  EXPECT_NEAR(CwUnitTicks(15) / 18.2, 0.080, 1e-9);
  for (double slow : {0.0, -3.0, 4.0}) EXPECT_DOUBLE_EQ(CwUnitTicks(slow), CwUnitTicks(5)) << slow;
}

TEST(Cw, TableCoversLettersDigitsAndSigns) {
  const std::pair<char, const char*> cases[] = {
      {'A', ".-"}, {'b', "-..."}, {'Z', "--.."}, {'0', "-----"}, {'9', "----."}, {'.', ".-.-.-"},
      {',', "--..--"}, {'=', "-...-"}, {'/', "-..-."}, {'?', "..--.."}, {' ', "   "},
      {'#', ""}, {'-', ""}, {'\0', ""},
  };
  for (const auto& [c, code] : cases) EXPECT_EQ(MorseCode(c), code) << c;
}

TEST(Cw, ElementsPausesAndSkippedCharacters) {
  CwRun run(20);
  run.Send("e#T-");
  EXPECT_EQ(run.Pattern(), ".1_1_3-3_1_3");
  // The loop is held for the length of the tones.
  EXPECT_NEAR(run.elapsed_s, 12 * 0.060, 0.02);
}

TEST(Cw, TestCommandSendsTestDeAndTheOwnCall) {
  CwRun run(20);
  EditRow(run.st.lists.plist, 0) = Fit("N3OWN-9", 80);
  struct Recorder : test::FakePlatform {
    std::vector<std::pair<int, double>>* out;
    void Tone(double hz, double ticks) override { out->emplace_back(static_cast<int>(hz), ticks); }
  };
  Recorder r;
  r.out = &run.tones;
  run.st.platform = &r;
  CwTest(run.st);
  const std::string p = run.Pattern();
  // "t" one dash, "e" one dot; the word space three blank elements of 3 + 1 units, then 3.
  EXPECT_EQ(Left(p, 12), "-3_1_3.1_1_3");
  EXPECT_NE(p.find("_3_1_3_1_3_1_3"), std::string::npos);
  EXPECT_EQ(run.st.trace, "Inside CW");
  EXPECT_EQ(Mid(TextGrid(r.fb), 60, 20), " Paused - Sending CW");
}

TEST(Cw, AnnounceNewestOnlyWithCwOn) {
  CwRun run(20);
  EditRow(run.st.lists.all, 1) = Fit("K1ABC     151200 >QRV on 40 meters", 120);
  run.st.lists.all_count = 1;
  run.Send("");
  run.tones.clear();
  run.st.settings.cw_enabled = 0;
  AnnounceNewest(run.st);
  EXPECT_TRUE(run.fake.tones.empty());
  run.st.settings.cw_enabled = -1;
  AnnounceNewest(run.st);
  EXPECT_FALSE(run.fake.tones.empty());
  const std::string grid = TextGrid(run.fake.fb);
  EXPECT_NE(grid.find("\n     K1ABC     151200 >QRV on 40 meters\n"), std::string::npos);
}

TEST(Cw, AnnounceNewestReadsTheWholeText) {
  CwRun run(20);
  EditRow(run.st.lists.all, 1) = Fit("K1ABC     151200 [FM18]four", 120);
  run.st.lists.all_count = 1;
  run.st.settings.cw_enabled = -1;
  AnnounceNewest(run.st);
  CwRun whole(20);
  SendCw(whole.st, "de K1ABC [FM18]four");
  EXPECT_EQ(run.fake.tones, whole.fake.tones);
}

}  // namespace
}  // namespace velk
