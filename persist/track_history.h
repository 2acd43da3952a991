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
// Writes the track memory (records 1..count) to "HSTS\" + the name when logging is on or
// force is set, then restarts the memory as a copy of P-List rows 1..count and beeps. An
// existing file of the same name keeps its records, the new ones follow them. Nothing
// happens when the memory is empty. When the file cannot be written (no HSTS, disk full)
// the error is reported and the memory is left as it was, without a beep; false then.
bool SaveTrackHistory(Station& st, bool force);
// Main-loop step after commits: saves the memory when it is nearly full (198 records). A
// save that failed is tried again only once the memory grew.
void TrackMemoryStep(Station& st);
// The end of a session: writes the track memory to its file whatever the logging control,
// without prompts, sounds or a reset. Returns what it did, empty when the memory is empty.
std::string WriteTrackMemory(Station& st);

// A track history file read back: its records (80 columns) and the lines that could not be
// read (longer than a record, no callsign, no position in the P-List form, garbled).
struct TrackFile {
  std::vector<std::string> records;
  int skipped = 0;
};
TrackFile ReadTrackHistory(std::string_view content);
// One line of a track history file as a record; false when it cannot be one.
bool ParseTrackLine(std::string_view line, std::string& record);

}  // namespace velk
