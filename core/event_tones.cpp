// The tone signatures of the station's events: every event sound is played from this one table.
#include "core/event_tones.h"

#include <initializer_list>

#include "core/tones.h"

namespace velk {

namespace {

// Turns a station event into a fixed run of tones. SoundEvent asks EventGated whether the beeps
// setting applies and returns without a sound if beeps are off. Otherwise its switch picks a list
// of frequency and duration pairs, which Play hands to Tone in order, repeating the whole list
// when asked. Durations are in ticks, so the alarm pause is converted from seconds.
struct Note {
  double hz, ticks;
};

// The pause of an alarm beat: 0.1 s.
constexpr double kAlarmPauseTicks = 0.1 * kTicksPerSecond;

void Play(Station& st, std::initializer_list<Note> notes, int times = 1) {
  for (int i = 0; i < times; ++i)
    for (const Note& n : notes) Tone(st, n.hz, n.ticks);
}

}  // namespace

// Three events sound even with beeps off; an event added to the enum is gated unless it is
// excluded here.
bool EventGated(ToneEvent event) {
  return event != ToneEvent::OwnDigipeated && event != ToneEvent::GpsError &&
         event != ToneEvent::Connection;
}

void SoundEvent(Station& st, ToneEvent event) {
  if (EventGated(event) && BeepsOff(st)) return;
  switch (event) {
    case ToneEvent::NewBulletin: Play(st, {{200, 3}, {700, 3}, {1500, 3}}); break;
    // Each beat is a tone and a silent note, so eight beats make 16 Tone calls.
    case ToneEvent::Alarm: Play(st, {{2000, 1}, {kSilentHz, kAlarmPauseTicks}}, 8); break;
    case ToneEvent::NewBeacon: Play(st, {{1200, 3}}); break;
    case ToneEvent::Ping: Play(st, {{1000, 0.5}, {2500, 0.5}, {1500, 0.5}, {3000, 1}}); break;
    case ToneEvent::NewMessage: Play(st, {{1000, 3}}); break;
    case ToneEvent::Reject: Play(st, {{800, 2}, {1900, 2}, {500, 2}}); break;
    case ToneEvent::AcksNotRouted: Play(st, {{500, 2}}); break;
    case ToneEvent::OwnDigipeated: Play(st, {{800, 3}, {1600, 3}}, 5); break;
    case ToneEvent::SendingToTnc: Play(st, {{3000, 1}}); break;
    case ToneEvent::GpsError: Play(st, {{1200, 4}, {2200, 5}, {700, 4}}); break;
    case ToneEvent::CommError: Play(st, {{800, 3}, {400, 3}}); break;
    case ToneEvent::Connection: Play(st, {{200, 3}, {700, 3}, {1500, 3}}, 3); break;
    case ToneEvent::AckReceived: Play(st, {{500, 2}}); break;
  }
}

}  // namespace velk
