// The tone queue of the desktop sound output and the square wave made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace velk {

constexpr double kToneTicksPerSecond = 18.2;
constexpr double kSilentFrequency = 20000;  // a tone at this frequency or above is a rest
constexpr std::size_t kToneQueueMax = 512;  // tones queued beyond this are dropped
constexpr int16_t kSquareAmplitude = 4000;

struct QueuedTone {
  double frequency;
  long samples;  // still to play
};

struct ToneQueue {
  std::deque<QueuedTone> tones;
  double phase = 0;  // 0..1 through the current square-wave period
};

// Queues frequency (Hz) for ticks of 1/18.2 s at the sample rate; nothing for ticks <= 0 or
// when the queue is full.
void QueueTone(ToneQueue& queue, double frequency, double ticks, int rate);
// Fills count samples: the queued tones in order as a square wave, rests and an empty
// queue as silence.
void FillSquareWave(ToneQueue& queue, int16_t* out, int count, int rate);

}  // namespace velk
