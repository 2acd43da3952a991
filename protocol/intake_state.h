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

// What one monitor line leaves for the layers above the intake. The texts are views of the
// intake's work texts: they hold until the next line is taken.
struct IntakeResult {
  std::string_view line;              // the line as decoded, after its rewrites
  // A position to commit with CommitPosition.
  bool commit = false;                // `record` waits to be committed to P-List row `row`
  int row = -1;                       // the line's station (the current station index), or -1
  std::string_view record;            // 80 columns, P-List layout
  // A hand-off to finish (see Handoff).
  Handoff handoff = Handoff::None;
  int nmea_offset = 0;                // position before the sentence (0: the whole line)
  std::string_view nmea_call;         // 10-column callsign of the station the sentence places
  int arnav_separator = 0;            // the ":" before an ARNAV burst's payload
  std::string_view dgps_payload;      // a DGPS packet's payload for the GPS port, or empty
  // Read-outs for the CW sender and the screens, done after the line's commits.
  std::string_view cw_text;           // text to send in Morse (CW on), or empty
  bool announce_newest = false;       // the newest ALL row is to be read out (CW on)
  bool redraw_all = false;            // the ALL screen shows and its rows are to be drawn again
};

// State of the intake between lines, and its work texts. The status word of the current line
// lives in the lists (status_word), beside the current station index.
struct IntakeState {
  double last_ping_s = -1e9;          // last ping alert
  double last_satfac_s = -1e9;        // last packet from a SATFAC station
  double last_own_digipeat_s = -1e9;  // own packet last heard back through a digipeater
  std::string path;                   // destination and digipeaters of the last packet
  bool from_network = false;          // the line came from the network feed, not the radio

  // Work texts reused from line to line, so that a line allocates nothing for them.
  std::string line;                   // the line being decoded (the decoders rewrite some forms)
  std::string record;                 // record being decoded (80 columns, P-List layout)
  std::string latest_text;            // text to store in the LATEST row
  std::string nmea_call;
  std::string dgps_payload;
  std::string cw_text;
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
  bool dgps_relay = false;            // a DGPS packet whose payload goes to the GPS port
};

}  // namespace velk
