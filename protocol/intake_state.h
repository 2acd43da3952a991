// State of the monitor-line intake, and what a line leaves for the layers above it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/limits.h"

namespace velk {

// What a line leaves for the layers above the intake to finish.
enum class Handoff {
  None,
  Nmea,   // an NMEA sentence for the GPS intake: nmea_offset and nmea_call say where and whose
  Arnav,  // an ARNAV burst (payload starting with STX): the burst reader rewrites the line after
          // arnav_separator into a position report, and the line is taken again
};

// State of the intake between and during lines.
// The status word of the current line and the commit flag live in the lists (status_word,
// commit_now), beside the current station index.
struct IntakeState {
  std::string record;                 // record being decoded (80 columns, P-List layout)

  double last_ping_s = -1e9;          // last ping alert
  double last_satfac_s = -1e9;        // last packet from a SATFAC station
  double last_own_digipeat_s = -1e9;  // own packet last heard back through a digipeater
  std::string path;                   // destination and digipeaters of the last packet

  // Work texts reused from line to line.
  std::string line;
  std::string payload;
  std::string latest_text;            // text to store in the LATEST row
  bool latest_update = false;         // the LATEST-update mark

  // Left by the line for the layers above the intake (see Handoff).
  Handoff handoff = Handoff::None;
  int nmea_offset = 0;                // position before the sentence (0: the whole line)
  std::string nmea_call;              // 10-column callsign of the station the sentence places
  std::string dgps_payload;           // a DGPS packet's payload for the GPS port, or empty
  int arnav_separator = 0;            // the ":" before an ARNAV burst's payload
  // Read-outs for the CW sender and the screens, done after the line's commits.
  std::string cw_text;                // text to send in Morse (CW on), or empty
  bool announce_newest = false;       // the newest ALL row is to be read out (CW on)
  bool redraw_all = false;            // the ALL screen shows and its rows are to be drawn again
  std::string third_party_sender;     // while a passed-on line is decoded: who passed it on
  bool from_network = false;          // the line came from the network feed, not the radio
};

// One decoded header.
struct Header {
  bool wanted = false;
  bool compressed = false;            // control character 28 position
  int source_end = 0;                 // last character of the source callsign
  int separator = 0;                  // the ":" before the payload
  std::string source_key;             // 10 columns
  std::string destination;            // two characters
  std::string path;                   // destination and digipeaters
};

}  // namespace velk
