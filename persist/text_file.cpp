// Text files of the station directory: line splitting, record lines, bounded reads and atomic writes.
#include "persist/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "core/station.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

// Holds the shared rules for the station's text files: how lines are split and written, how names
// become paths, and how files are read and changed without harming what they hold. FileLines and
// AppendFileLine are counterparts, the one cutting at line ends and the other making sure that a
// record holds none. ReplaceStationFile swaps in whole contents, while ExtendStationFile appends
// and falls back on it when there is no regular file yet. The views FileLines returns point into
// the caller's text, which must outlive them.
std::vector<std::string_view> FileLines(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(content.substr(start, i - start));
    // CR LF counts as one end; without this step every such line would be followed by an empty
    // one.
    if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines.push_back(content.substr(start));
  // A DOS editor ends its files with Ctrl-Z.
  while (!lines.empty() && (lines.back() == "\x1a" || lines.back().empty())) lines.pop_back();
  return lines;
}

void AppendFileLine(std::string& out, std::string_view record) {
  const std::size_t from = out.size();
  out += RTrimmed(record);
  // Starts at the new record, so the line ends already in out are not turned into blanks.
  for (std::size_t i = from; i < out.size(); ++i)
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  out += "\r\n";
}

std::string FileLine(std::string_view record) {
  std::string line;
  AppendFileLine(line, record);
  return line;
}

int ReadStationFile(const std::filesystem::path& file, std::string& content, std::size_t max_bytes) {
  content.clear();
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Refuses a large file before loading it. A failed size query is passed over, as ReadFile then
  // gives the code; the second check below catches a file that grew in between.
  if (!ec && size > max_bytes) return kErrBadFileName;
  const int rc = ReadFile(file, content);
  if (rc == 0 && content.size() > max_bytes) {
    content.clear();
    return kErrBadFileName;
  }
  return rc;
}

std::string PlaceInFolder(const std::string& name, const std::string& folder) {
  if (Mid(name, 2, 1) == ":" || Left(name, 1) == "\\" || Left(name, 1) == ".") return name;
  return folder + "\\" + name;
}

std::filesystem::path StationPath(const Station& st, std::string_view dos_name) {
  return ResolveName(st.home, dos_name);
}

int ReplaceStationFile(const std::filesystem::path& file, std::string_view content, std::string& why) {
  why.clear();
  if (file.empty()) {
    why = "not a name inside the station directory";
    return kErrBadFileName;
  }
  RemoveStaleTemporariesIn(file.parent_path(), file.filename().string());
  return ReplaceFile(file, content, &why);
}

int ExtendStationFile(const std::filesystem::path& file, std::string_view lines, std::string& why) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return ReplaceStationFile(file, lines, why);
  // Appended in place (a history grows all day: rewriting it at every save costs its whole
  // size); a failed append is cut back, so the lines already there stay whole.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "cannot read the file already there";
    return kErrBadFileName;
  }
  std::string add;
  // Starts as a line end so that an empty file gets no blank first line. A file ending in an
  // unfinished line gets CR LF first, or the first new record would be joined to it.
  char last = '\n';
  if (in.seekg(0, std::ios::end) && in.tellg() > 0 && in.seekg(-1, std::ios::end)) in.get(last);
  if (last != '\n' && last != '\r') add = "\r\n";
  add += lines;
  why.clear();
  return AppendFile(file, add, &why);
}

uint64_t TextDigest(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  // The bytes are taken as unsigned, so those above 127 are not sign-extended and the digest is
  // the same on every platform.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool ReadSavedNumber(std::string_view text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  // Only what a number text can hold: strtod would also take "inf", "nan" and hex forms.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e')) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The character test lets 1.2.3 through, but strtod stops after 1.2 and the end check refuses
  // it. 1E999 overflows to infinity and is refused too; value is left untouched in both cases.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::vector<std::string> ListingRows(const std::vector<std::string>& names, int max_rows) {
  constexpr int kPerRow = 5;
  constexpr int kCell = 16;
  std::vector<std::string> rows;
  if (max_rows < 1) return rows;
  const int total = static_cast<int>(names.size());
  const int rows_needed = (total + kPerRow - 1) / kPerRow;
  // When not all fit, one row is given up for the closing count: 23 names need 5 rows, so with 4
  // allowed 3 are filled with 15 names and the last says 8 more.
  const int shown_rows = rows_needed > max_rows ? max_rows - 1 : rows_needed;
  for (int r = 0; r < shown_rows; ++r) {
    std::string line;
    for (int k = 0; k < kPerRow; ++k) {
      const int i = r * kPerRow + k;
      // Names are cut to 15 characters, which leaves at least one blank between columns.
      if (i < total) line += Fit(Left(names[i], kCell - 1), kCell);
    }
    rows.push_back(RTrim(line));
  }
  const int shown = std::min(total, shown_rows * kPerRow);
  if (shown < total) rows.push_back("... and " + IntText(total - shown) + " more");
  if (total == 0) rows.push_back("(no files)");
  return rows;
}

}  // namespace velk
