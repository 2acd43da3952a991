// Tests of the tone primitives and their gating by the beeps setting.
#include <gtest/gtest.h>

#include "core/station.h"
#include "core/tones.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

// Each tone function adds an entry to the fake platform's list, which stands in for the speaker.
// The gated pair checks the quiet setting first; the plain pair does not, so with quiet at -1 only
// the last two calls are heard.
TEST(Tones, GatedSoundsAreSilentWithBeepsOffOthersAlwaysSound) {
  struct Case {
    double quiet;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {0, {"1000 2", "BEEP", "800 3", "BEEP"}},
      {-1, {"800 3", "BEEP"}},
  };
  for (const Case& c : cases) {
    test::FakePlatform fake;
    Station st;
    st.platform = &fake;
    st.settings.quiet = c.quiet;
    GatedTone(st, 1000, 2);
    GatedBeep(st);
    Tone(st, 800, 3);
    Beep(st);
    EXPECT_EQ(fake.tones, c.heard) << c.quiet;
  }
}

TEST(Tones, SilentPauseIsQueuedLikeAnyTone) {
  test::FakePlatform fake;
  Station st;
  st.platform = &fake;
  Tone(st, kSilentHz, 2);
  EXPECT_EQ(fake.tones, std::vector<std::string>{"20000 2"});
  // Two ticks in about 0.11 s means a rate near 18.2 ticks a second.
  EXPECT_NEAR(2 / kTicksPerSecond, 0.11, 0.001);
}

}  // namespace
}  // namespace velk
