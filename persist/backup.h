// Backups of the station lists: the file format, the names, FILE Load, Append and Save, automatic saves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velk {

struct Station;

// The automatic save looks this often and writes BACKUP.BK when the lists changed.
constexpr double kAutoSaveInterval_s = 600;
// A backup holds about 40 kB; anything far larger is not one and is not read.
constexpr std::size_t kMaxBackupBytes = 8u << 20;

// --- Names ---
// A name without a drive ("C:"), a leading "\" or "." is placed in BAKS: "BAKS\" + name.
std::string PlaceInBaks(const std::string& name);
// The file a reload answer names, upper-cased: "B" is BACKUP.BK; all digits get "FREQ" in
// front on a VHF station (answers shorter than 5) or "HF" on an HF station (shorter than 7);
// ".BK" is added when no "." follows the first character. "" for an empty answer.
std::string ReloadFileName(const std::string& answer, bool hf_station);
// The file a save answer names, upper-cased, with ".BK" added when no "." follows the second
// character.
std::string SaveFileName(const std::string& answer);
// Frequency files: names beginning "FREQ" or "HF".
bool IsFrequencyName(const std::string& name);

// --- The file ---
// The backup lines in their order (c, l, s, t, p, a, r, h), each ended by CR LF.
std::string BackupText(const Station& st);

struct BackupReadResult {
  int lines = 0;        // lines taken into the lists
  int skipped = 0;      // lines that could not be read (damaged, cut short, unknown kind)
  int no_room = 0;      // rows beyond the lists' room (the last row took them)
  bool own = false;     // written by this station: its first "l" line is the own LATEST row
  bool appended = false;// read as Append (Append becomes Load on an empty P-List or LATEST list)
  bool nothing = false; // no line could be read: the lists were left as they were
};
// Reads a backup's text into the lists: Load (append false) replaces the lists, Append adds
// the LATEST, P-List and ALL rows (a station already in the LATEST list or the P-List has its
// row updated). Never stores a record wider than its list, a P-List record with "%" or "&" in
// columns 18-43, a number that does not read, or a last line cut before its line end; such
// lines are skipped and counted. A text with no readable line changes nothing.
BackupReadResult ReadBackup(Station& st, std::string_view content, bool append);

// Writes the backup to a DOS-style name (atomically: the old file stays whole on failure),
// then beeps and frames the foot band in yellow. Returns 0 or the error code, which is
// reported through the error trap and on the foot band with its reason.
int WriteBackup(Station& st, const std::string& dos_name);

// --- Commands ---
// FILE "L" and "A" (the pending command letter): lists BAKS, asks for the file and reads it;
// then the LATEST screen, with how many lines were skipped when the file was damaged (a
// damaged BACKUP.BK is also kept as BACKUP.BK.bad).
void LoadBackup(Station& st);
// FILE "S": as SaveWithName with the remembered frequency file, else "BK" + DDHHMM + ".BK".
void SaveBackup(Station& st);
// Asks for the name (default_name on Enter, "NONE" saves nothing) and writes the backup;
// any name but BACKUP.BK also writes the track history and the beacon log. Closes the NMEA
// log.
// NotWanted: the answer was NONE; Cancelled: Esc left the question, nothing was written.
enum class SaveOutcome { Written, NotWanted, Failed, Cancelled };
SaveOutcome SaveWithName(Station& st, const std::string& default_name);
// Main-loop step: every 10 minutes, writes BACKUP.BK without a prompt when the lists
// changed since it was last written or read. True when it wrote.
bool AutoSave(Station& st);
// The end of a session without the quit dialogue (window closed, SIGTERM, SIGHUP, SIGINT, SIGQUIT):
// writes BACKUP.BK and the track memory (as a track history file) without prompts or
// sounds. BACKUP.BK is left alone when the lists did not change since it was last written
// or read, or since the start (and before the main loop ran). Returns what it did, for the
// terminal ("lists saved in ...").
std::string EndOfRunSave(Station& st);

}  // namespace velk
