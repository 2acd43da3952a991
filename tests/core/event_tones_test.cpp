// The tone signatures: what each event sounds and which the beeps setting silences.
#include "core/event_tones.h"

#include <gtest/gtest.h>

#include "core/station.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

// Each event is sounded twice, with the quiet setting off and on, against a fresh station and fake
// platform, so no tones carry over between combinations. The fake records each tone as "hz ticks",
// which lets the case check both the length of the signature and its opening tone.
TEST(EventTones, SignaturesAndGating) {
  const struct {
    ToneEvent event;
    size_t tones;
    const char* first;
    bool gated;
  } cases[] = {
      {ToneEvent::NewBulletin, 3, "200 3", true},   {ToneEvent::Alarm, 16, "2000 1", true},
      {ToneEvent::Ping, 4, "1000 0.5", true},         {ToneEvent::Reject, 3, "800 2", true},
      {ToneEvent::OwnDigipeated, 10, "800 3", false}, {ToneEvent::GpsError, 3, "1200 4", false},
      {ToneEvent::Connection, 9, "200 3", false},   {ToneEvent::AckReceived, 1, "500 2", true},
  };
  for (const auto& c : cases) {
    for (double quiet : {0.0, -1.0}) {
      test::FakePlatform fake;
      Station st;
      st.platform = &fake;
      st.settings.quiet = quiet;
      SoundEvent(st, c.event);
      // Quiet silences only gated events: with -1 an Alarm gives 0 tones, while OwnDigipeated
      // still gives its 10.
      const bool silent = quiet != 0 && c.gated;
      ASSERT_EQ(fake.tones.size(), silent ? 0 : c.tones) << static_cast<int>(c.event) << " " << quiet;
      if (!silent) {
        EXPECT_EQ(fake.tones[0], c.first);
      }
    }
  }
}

}  // namespace
}  // namespace velk
