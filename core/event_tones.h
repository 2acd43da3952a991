// The tone signatures of the station's events: every event sound is played from this one table.
#pragma once

namespace velk {

struct Station;

enum class ToneEvent {
  NewBulletin,      // " NEW BULLETIN! CK B-PAGE "
  Alarm,            // a weather or other alarm, at every five-second step while it sounds
  NewBeacon,        // a new beacon logged ("New:")
  Ping,             // "Ping! " received
  NewMessage,       // a message for this station
  Reject,           // a reject received
  AcksNotRouted,    // " Your ACKS to " ... may not be routed
  OwnDigipeated,    // the own packet heard digipeated
  SendingToTnc,     // " Sending to TNC "
  GpsError,         // a GPS error over 100 yards
  CommError,        // a communications error in the error trap
  Connection,       // a connection to this station ("*** CONN")
  AckReceived,      // an acknowledgement of an outgoing message
};

// Sounds the event's tones; the gated events are silent while beeps are off.
void SoundEvent(Station& st, ToneEvent event);

// Whether the beeps setting silences the event.
bool EventGated(ToneEvent event);

}  // namespace velk
