// Text files of the station directory as the backups and logs use them: lines, names, writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct Station;

// The lines of a text file without their ends (CR LF, CR or LF); a Ctrl-Z on its own at the
// end of the file (DOS) is dropped, one inside a line is kept as text.
std::vector<std::string_view> FileLines(std::string_view content);
// One record as a file line: blanks on the right removed, a CR or LF inside it (which would
// split the line on reading) written as a blank, then CR LF.
std::string FileLine(std::string_view record);
// Appends FileLine(record) to out.
void AppendFileLine(std::string& out, std::string_view record);
// Reads a whole file of at most max_bytes. Returns 0, or the platform's code: kErrNotFound,
// kErrPathNotFound, kErrBadFileName (unreadable, or larger than max_bytes).
int ReadStationFile(const std::filesystem::path& file, std::string& content, std::size_t max_bytes);
// A DOS-style file name in a folder of the station directory: "FOLDER\\" + name, unless the
// name gives its own place (a drive "C:", a leading "\\" or ".").
std::string PlaceInFolder(const std::string& name, const std::string& folder);
// The path of a DOS-style name inside the station directory; empty when it would leave it.
std::filesystem::path StationPath(const Station& st, std::string_view dos_name);
// Replaces a file atomically; on failure the old file is unchanged and why says what went
// wrong ("No space left on device"). Returns 0 or the platform's code.
int ReplaceStationFile(const std::filesystem::path& file, std::string_view content, std::string& why);
// Writes lines to a log file: a new file atomically; an existing file of that name keeps its
// lines and the new ones are appended (two saves in one minute share a name), an append that
// fails being cut back. Returns 0 or the code.
int ExtendStationFile(const std::filesystem::path& file, std::string_view lines, std::string& why);
// 64-bit FNV-1a digest of a text (tells whether the lists changed since the last save).
uint64_t TextDigest(std::string_view text);
// Reads a number as the program saves it (" 38.98 ", "-1", " .125", "1E+07"): blanks around
// it, nothing else. Unlike ReadPlainNumber it takes the exponent form, which NumText writes for
// large and small values. False for anything else, or for a value that is not finite.
bool ReadSavedNumber(std::string_view text, double& value);
// A directory listing as text rows of five 16-column names, at most max_rows rows; a last
// row says how many names did not fit.
std::vector<std::string> ListingRows(const std::vector<std::string>& names, int max_rows);

}  // namespace velk
