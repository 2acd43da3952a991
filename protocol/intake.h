// The monitor-line intake: header parse, dispatch of each payload by its form, LATEST/ALL/DIGIS/HEARD upkeep.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/limits.h"

namespace velk {

struct Station;

// Calls the intake makes into the decoders of other subsystems. Each is set by the subsystem
// that provides it; an unset hook leaves the line with the status word its step gives.
struct IntakeHooks {
  // TNC terminal mode for a station that connected ("*** CONN"); kind "T".
  std::function<void(Station&, const std::string& kind)> terminal_mode;
  // DX mail line (columns 46-47 "Z "); true when it took the line.
  std::function<bool(Station&, const std::string& line)> dx_mail_line;
  // NMEA sentence for a station (10-column callsign): the GPS on the TNC port (own station),
  // a VTG for a pending fix, or a "$" payload. `offset` is the position before the sentence.
  std::function<void(Station&, const std::string& line, int offset, const std::string& call)> nmea;
  // ARNAV burst: may replace the payload in `line` and leave a waypoint line in follow_up.
  std::function<void(Station&, std::string& line, int separator, std::string& follow_up)> arnav;
  // "?VELK?" query from the packet's source.
  std::function<void(Station&, const std::string& line, int separator)> query;
  // Raw weather-station data ("*" with 14 characters, or "#").
  std::function<void(Station&, const std::string& line, int separator)> raw_weather;
  // Message, bulletin or acknowledgement (payload character 10 is ":").
  std::function<void(Station&, const std::string& line, int separator)> message;
  // Object rewrite: turns the object packet in `line` into a position report of the object.
  // The name (payload characters 1-9) is read before the rewrite; the record is kept under it.
  std::function<void(Station&, std::string& line, int separator, int source_end,
                     const std::string& sender_key)> object;
  // DX-cluster intake, in DX-cluster mode, for every line reaching the decoders.
  std::function<void(Station&, const std::string& line, int separator, const std::string& payload,
                     const std::string& path, std::string& record)> dx_line;
  // Weather alarm test of a weather report; 12 means the station is in alarm.
  std::function<int(Station&, const std::string& text)> check_wx_alarm;
  // DGPS relay: the payload goes unchanged to the GPS port.
  std::function<void(Station&, const std::string& payload)> dgps_relay;
  // Announcement of the newest ALL row (event tones).
  std::function<void(Station&)> announce_all;
  // A changed LATEST row, as a new line of the LATEST screen.
  std::function<void(Station&, int latest_row)> latest_screen_line;
  // Morse output of a grid square when CW output is on.
  std::function<void(Station&, const std::string& text)> send_cw;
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
  unsigned random_state = 12345;      // for the "?WX?" answer delay

  IntakeHooks hooks;

  // Work texts reused from line to line.
  std::string line;
  std::string payload;
  std::string latest_text;            // text to store in the LATEST row
  bool latest_update = false;         // the LATEST-update mark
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

// Decodes one monitor line (the drain has stored it in the raw-line ring and counted it).
// Leaves the status word, the current station index (or -1) and the commit flag; a decoded
// position is copied into `record` (80 columns, P-List layout) and a follow-up line may be left.
// Returns true when `record` waits to be committed with CommitPosition for the current station.
// Any bytes are accepted; a bad line ends with its status word.
bool DoRcvPkt(Station& st, std::string_view line, std::string& record, std::string& follow_up);

// Header parse of `line` (status words "To?", "No>:", "My:", "Hdr?", "Ok>").
Header ParseHeader(Station& st, const std::string& line);
// Rewrites a "VELK DE" fixed-column line into a monitor line; false leaves it unchanged.
bool RewriteVelkDe(std::string& line);
// When the payload holds a bare comma-separated GGA body, inserts "$GPGGA," after the
// separator and returns true.
bool InsertBareGga(std::string& line, int separator);

// Writes text on the monitor row from column col (cut at column 80); nothing while a station
// is hooked or the VIEW screen is shown. A column above 2 blanks the row first.
void ShowOnMonitorRow(Station& st, int col, std::string_view text);
// The monitor row and the row above it.
int MonitorRow(const Station& st);
// VIEW screen: the "V" key shows the banner and the raw-line ring, oldest first from the
// slot written next (slots 0..12).
void ShowViewScreen(Station& st, const std::array<std::string, kRawLineRing>& ring, int next_slot);
// The VIEW banner on the monitor row, drawn again after each keyboard step on VIEW.
void DrawViewBanner(Station& st);
// Outlines the row above the monitor row in a colour (VIEW screen results); inset 4 pixels
// for the LATEST-text frame.
void FrameViewRow(Station& st, int colour, bool inset);

}  // namespace velk
