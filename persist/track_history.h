// The track history: the track memory written to HSTS before it fills and at a named save, and read back for replay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct Station;

// A track history file is small (200 records of 80 columns); concatenated ones are read up to this.
constexpr std::size_t kMaxTrackFileBytes = 32u << 20;

// "TK" + DDHHMM + ".HST".
std::string TrackHistoryName(const Station& st);
// Writes the track memory records no file holds yet to "HSTS\" + the name when logging is on
// or force is set, then restarts the memory as a copy of the P-List rows 1..count that hold a
// position (counted as saved) and beeps. An existing file of the same name keeps its records,
// the new ones follow them. Nothing happens when no record is new. When the file cannot be
// written (no HSTS, disk full) the error is reported and the memory is left as it was,
// without a beep; false then.
bool SaveTrackHistory(Station& st, bool force);
// Main-loop step after commits: saves the memory when it is nearly full (198 records). A
// save that failed is tried again only once the memory grew.
void SaveFullTrackMemory(Station& st);
// The end of a session: writes the track memory records no file holds yet to its file
// whatever the logging control, without prompts, sounds or a reset. Returns what it did,
// empty when no record is new.
std::string WriteTrackMemory(Station& st);

// A track history file read back: its records (80 columns) and the lines that could not be
// read (longer than a record, no callsign, no position in the P-List form, garbled).
struct TrackFile {
  std::vector<std::string> records;
  int skipped = 0;
};
TrackFile ReadTrackHistory(std::string_view content);
// One line of a track history file as a record; false when it cannot be one (the position of
// a station not yet placed, 0000.00N/00000.00W, included).
bool ParseTrackLine(std::string_view line, std::string& record);

}  // namespace velk
