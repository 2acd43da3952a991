// Day archives: the track histories and logs of each past day gathered into one compressed
// file, and those older than the retention period removed, so the disk use stays bounded.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velk {

struct Station;

// Kinds of file gathered: the track histories of HSTS and the logs of LOGS.
enum class DayFiles { Histories, Logs };

// The archive of a day (days since 1970-01-01): "TK" + YYYYMMDD + ".HGZ" in HSTS,
// "LG" + YYYYMMDD + ".LGZ" in LOGS.
std::string DayArchiveName(DayFiles kind, long day);
// Whether a file name is a day archive (either kind, any case).
bool IsDayArchiveName(std::string_view name);

struct DiskUpkeep {
  int gathered = 0;  // loose files put into archives
  int removed = 0;   // files and archives removed as too old
  int failed = 0;    // files left as they were (unreadable, or the archive could not grow)
};
// In dir: every loose file of the kind whose name carries a day of the month other than
// today's ("TKddhhmm.HST"; "BLddhhmm.LOG", "DXddhhmm.LOG", "NMEAhhmm.dd") belongs to the
// latest past date with that day; it is appended to that date's archive, or removed when
// the date is more than retention_days before today, as are such archives. Today's files
// stay as they are. A file is removed only once its archive holds it.
DiskUpkeep KeepFolderBounded(const std::filesystem::path& dir, DayFiles kind, long today,
                             int retention_days);
// Both folders of the station by the program's date, once a day (start-up and the hourly
// roll call it).
void KeepDiskBounded(Station& st);

// Reads an archive decompressed, whole, at most max_bytes. 0, or kErrNotFound or
// kErrBadFileName (unreadable, not an archive, or larger than max_bytes).
int ReadDayArchive(const std::filesystem::path& file, std::string& content, std::size_t max_bytes);

}  // namespace velk
