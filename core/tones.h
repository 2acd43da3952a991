// Tones and the bell: every sound of the station goes through these.
#pragma once

namespace velk {

struct Station;

// Durations are clock ticks of 1/18.2 s; 20000 Hz is an inaudible pause.
constexpr double kTicksPerSecond = 18.2;
constexpr double kSilentHz = 20000;

// Queues a tone in the background; sounds whatever the beeps setting.
void Tone(Station& st, double frequency_hz, double ticks);
// The console bell; sounds whatever the beeps setting.
void Beep(Station& st);
// Event tones and bells that the beeps setting silences (quiet on).
void GatedTone(Station& st, double frequency_hz, double ticks);
void GatedBeep(Station& st);
// Whether gated sounds are silenced.
bool BeepsOff(const Station& st);

}  // namespace velk
