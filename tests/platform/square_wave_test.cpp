// The desktop tone queue: tones in order as a square wave, rests and the end as silence.
#include <vector>

#include <gtest/gtest.h>

#include "platform/square_wave.h"

namespace velk {
namespace {

constexpr int kRate = 44100;

// Sign changes among the non-silent samples of [from, to).
int Flips(const std::vector<int16_t>& s, int from, int to) {
  int flips = 0;
  for (int i = from + 1; i < to; i++)
    if (s[i] != 0 && s[i - 1] != 0 && (s[i] > 0) != (s[i - 1] > 0)) flips++;
  return flips;
}

TEST(SquareWave, TonesRestsAndSilence) {
  ToneQueue q;
  QueueTone(q, 1000, 18.2, kRate);   // one second of 1000 Hz
  QueueTone(q, 20000, 9.1, kRate);   // half a second of rest
  QueueTone(q, 441, 18.2, kRate);    // one second of 441 Hz
  std::vector<int16_t> s(3 * kRate);
  // Filled in pieces, as the audio callback asks for them.
  for (int at = 0; at < (int)s.size(); at += 512) FillSquareWave(q, &s[at], std::min(512, (int)s.size() - at), kRate);

  EXPECT_NEAR(Flips(s, 0, kRate), 2000, 2);
  for (int i = 0; i < kRate; i++) ASSERT_EQ(std::abs(s[i]), kSquareAmplitude) << i;
  for (int i = kRate; i < kRate * 3 / 2; i++) ASSERT_EQ(s[i], 0) << i;
  EXPECT_NEAR(Flips(s, kRate * 3 / 2, kRate * 5 / 2), 882, 2);
  EXPECT_NE(s[kRate * 5 / 2 - 1], 0);
  for (int i = kRate * 5 / 2; i < 3 * kRate; i++) ASSERT_EQ(s[i], 0) << i;  // queue ran out
  EXPECT_TRUE(q.tones.empty());
}

TEST(SquareWave, QueueLimits) {
  ToneQueue q;
  QueueTone(q, 800, 0, kRate);
  QueueTone(q, 800, -3, kRate);
  EXPECT_TRUE(q.tones.empty());
  QueueTone(q, 800, 3, kRate);
  ASSERT_EQ(q.tones.size(), 1u);
  EXPECT_EQ(q.tones.front().samples, 7269);  // 3 / 18.2 s
  for (int i = 0; i < 2000; i++) QueueTone(q, 800, 1, kRate);
  EXPECT_EQ(q.tones.size(), kToneQueueMax);
}

}  // namespace
}  // namespace velk
