// The tone queue of the desktop sound output and the square wave made from it.
#include "platform/square_wave.h"

#include <algorithm>
#include <cmath>

namespace velk {

// Stores tones as sample counts and plays them from the front of the queue, so both functions need
// the same rate.
void QueueTone(ToneQueue& queue, double frequency, double ticks, int rate) {
  if (!(ticks > 0) || queue.tones.size() >= kToneQueueMax) return;
  // 9.1 ticks at a rate of 44100 give 22050 samples.
  long samples = std::lround(std::min(ticks, 65535.0) / kToneTicksPerSecond * rate);
  if (samples > 0) queue.tones.push_back({frequency, samples});
}

void FillSquareWave(ToneQueue& queue, int16_t* out, int count, int rate) {
  for (int i = 0; i < count; i++) {
    while (!queue.tones.empty() && queue.tones.front().samples <= 0) queue.tones.pop_front();
    int16_t value = 0;
    if (!queue.tones.empty()) {
      QueuedTone& tone = queue.tones.front();
      if (tone.frequency > 0 && tone.frequency < kSilentFrequency) {
        // The phase carries over between tones and calls, so a wave split across two buffers
        // continues without a jump.
        queue.phase += tone.frequency / rate;
        queue.phase -= std::floor(queue.phase);
        value = queue.phase < 0.5 ? kSquareAmplitude : -kSquareAmplitude;
      }
      tone.samples--;
    }
    out[i] = value;
  }
}

}  // namespace velk
