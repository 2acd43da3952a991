// Tones and the bell through the platform, with the gating by the beeps setting.
#include "core/tones.h"

#include "core/station.h"
#include "platform/platform.h"

namespace velk {

bool BeepsOff(const Station& st) { return st.settings.quiet != 0; }

void Tone(Station& st, double frequency_hz, double ticks) {
  if (st.platform && ticks > 0) st.platform->Tone(frequency_hz, ticks);
}

void Beep(Station& st) {
  if (st.platform) st.platform->Beep();
}

void GatedTone(Station& st, double frequency_hz, double ticks) {
  if (!BeepsOff(st)) Tone(st, frequency_hz, ticks);
}

void GatedBeep(Station& st) {
  if (!BeepsOff(st)) Beep(st);
}

}  // namespace velk
