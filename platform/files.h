// The station directory: DOS-style names resolved inside it, listings, whole-file reads and atomic writes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

namespace fs = std::filesystem;

// Chooses the station directory: --home DIR, else $VELK_HOME, else $XDG_DATA_HOME/velk,
// else ~/.local/share/velk.
fs::path ChooseStationDir(const std::string& home_option);
// Creates the station directory and its BAKS, HSTS, LOGS, MAPS, README and SYSTEM folders and
// copies in every distributed file (from data_dir) that is missing, or that an earlier copy on
// a full disk left empty or short of its first line, matching names ignoring case; the maps of
// data_dir's MAPS folder are not copied (they are read where they are). Each copy
// goes through a temporary file and a rename; stale temporary files are removed first.
// Returns true with message "Station directory DIR" (plus how many files were copied in), or
// false with a message when the directory cannot be made or a file cannot be copied ("disk
// full" when that is the cause).
bool PrepareStationDir(const fs::path& root, const fs::path& data_dir, std::string& message);
// Where the distributed files are: $VELK_DATA, else the data/ folder of the source tree.
fs::path DistributedDataDir();

// Resolves a DOS-style name ("SYSTEM\initTAPR.tnc", "\CFIG68.VLK", "MAPS/usa.map") inside
// root, matching each component case-insensitively against what exists (the exact spelling
// first). "\" and "/" both separate; a leading "\" or a drive letter ("C:") means root, a
// leading "/" is a host path, taken only when it lies inside root. A name that would
// leave root ("..", a host path outside root) gives an empty path. A
// component that does not exist keeps its spelling, so the result can be created.
fs::path ResolveName(const fs::path& root, std::string_view dos_name);

// Reads a text file as lines without their CR/LF (CR LF, CR or LF end a line; Ctrl-Z bytes,
// the DOS end-of-file mark, are left out wherever they are). Returns 0, or kErrNotFound, kErrPathNotFound (no such folder), kErrBadFileName
// (there but unreadable).
int ReadLines(const fs::path& file, std::vector<std::string>& lines);
// Reads a whole file. Returns 0 or an error code.
int ReadFile(const fs::path& file, std::string& content);
// Whether a file holds more than max_bytes (false when its size cannot be read).
bool FileLargerThan(const fs::path& file, std::uintmax_t max_bytes);
// Replaces a whole file atomically: written to a temporary file beside it, flushed, renamed.
// Returns 0, or kErrPathNotFound (no such folder) / kErrBadFileName (could not be written,
// disk full); the old file is then unchanged. why, when given, gets the reason ("disk full",
// else the system's text).
int ReplaceFile(const fs::path& file, std::string_view content, std::string* why = nullptr);
// As ReplaceFile, for a file that holds a secret: readable and writable by its owner only.
int ReplacePrivateFile(const fs::path& file, std::string_view content, std::string* why = nullptr);
// Appends to a file (logs, histories). Returns 0 or an error code (why as for ReplaceFile);
// a write that fails part way is cut back, so the file is left as it was.
int AppendFile(const fs::path& file, std::string_view content, std::string* why = nullptr);
// Removes the temporary files of writes that never finished (the program was killed during
// one) once they are a minute old: ".OF.XXXXXX" in dir, or every such file when of is empty.
void RemoveStaleTemporariesIn(const fs::path& dir, const std::string& of = "");
// Names of the plain files in a directory (not hidden ones), sorted; empty when it does not exist.
std::vector<std::string> ListDir(const fs::path& dir);

}  // namespace velk
