// Day archives of the track histories and logs: gathering, removal by age, reading back.
#include "persist/day_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "persist/text_file.h"
#include "platform/civil_time.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace velk {

namespace fs = std::filesystem;

namespace {

// Packs the loose history and log files of past days into gzip files, one per day and kind, and
// deletes what is older than the retention period. KeepDiskBounded turns the program's date into a
// day number and hands each folder to KeepFolderBounded, which dates a file from its name alone:
// NameDay gives the day of the month, PastDayWith the full date. AppendToArchive must report
// success before the loose file goes. ReadDayArchive is the way back, giving the packed files as
// one text.
constexpr std::size_t kMaxLooseFileBytes = 64u << 20;  // a loose file larger is left alone

// The day of the month a loose file's name carries, or 0 when it is not a file of the kind.
int NameDay(const std::string& upper_name, DayFiles kind) {
  auto digits = [&](size_t from, size_t count) {
    if (upper_name.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
      if (!IsDigit(upper_name[i])) return false;
    return true;
  };
  const bool dated = upper_name.size() == 12 && digits(2, 6);
  if (kind == DayFiles::Histories) {
    if (!dated || upper_name.compare(0, 2, "TK") != 0 || upper_name.compare(8, 4, ".HST") != 0) return 0;
  } else if (dated && (upper_name.compare(0, 2, "BL") == 0 || upper_name.compare(0, 2, "DX") == 0) &&
             upper_name.compare(8, 4, ".LOG") == 0) {
    // BLddhhmm.LOG, DXddhhmm.LOG
  } else if (upper_name.size() == 11 && upper_name.compare(0, 4, "NMEA") == 0 && digits(4, 4) &&
             upper_name[8] == '.' && digits(9, 2)) {
    // NMEA0805.07 has its day in the extension, so this gives 7; the other names have it right
    // after their two letters, as the 07 in TK070805.HST.
    return (upper_name[9] - '0') * 10 + (upper_name[10] - '0');
  } else {
    return 0;
  }
  return (upper_name[2] - '0') * 10 + (upper_name[3] - '0');
}

// The latest day before today whose day of the month is dd, or -1 (no such day in 62).
long PastDayWith(long today, int dd) {
  // Counts back from yesterday. With 1 March as today, 31 gives 31 January, since February has
  // none. Such gaps reach 61 days at most (31 May seen from 31 July), so any day from 1 to 31 is
  // found, while 32 to 99 give -1.
  for (long d = today - 1; d >= today - 62; --d)
    if (CivilFromDays(d).day == dd) return d;
  return -1;
}

// The day an archive name stands for, or -1.
long ArchiveDay(const std::string& upper_name) {
  if (!IsDayArchiveName(upper_name)) return -1;
  // The name test has made sure of eight digits, so stoi cannot throw here.
  const int y = std::stoi(upper_name.substr(2, 4)), m = std::stoi(upper_name.substr(6, 2)),
            d = std::stoi(upper_name.substr(8, 2));
  return DaysFromCivil(y, m, d);
}

// Appends a file's content to an archive as one more compressed member; on any failure the
// archive is cut back to its old size.
bool AppendToArchive(const fs::path& archive, const std::string& content) {
  std::error_code ec;
  // Kept so that a half-written member can be cut off again; 0 also stands for an archive that did
  // not exist, which is removed on failure.
  const uintmax_t old_size = fs::exists(archive, ec) ? fs::file_size(archive, ec) : 0;
  if (ec) return false;
  // Append mode starts a new gzip member behind those present, and gzread later runs through all
  // members as one stream.
  gzFile out = gzopen(archive.c_str(), "ab9");
  bool ok = out != nullptr;
  if (ok && !content.empty())
    ok = gzwrite(out, content.data(), static_cast<unsigned>(content.size())) == static_cast<int>(content.size());
  // zlib buffers what it is given, so a full disk may show up only when gzclose flushes; its
  // result counts as much as that of the write.
  if (out && gzclose(out) != Z_OK) ok = false;
  if (!ok && fs::exists(archive, ec)) {
    if (old_size == 0) fs::remove(archive, ec);
    else fs::resize_file(archive, old_size, ec);
  }
  return ok;
}

}  // namespace

std::string DayArchiveName(DayFiles kind, long day) {
  const CivilDate d = CivilFromDays(day);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%04d%02d%02d%s", kind == DayFiles::Histories ? "TK" : "LG",
                d.year, d.month, d.day, kind == DayFiles::Histories ? ".HGZ" : ".LGZ");
  return buf;
}

bool IsDayArchiveName(std::string_view name) {
  const std::string u = Upper(name);
  if (u.size() != 14) return false;
  for (size_t i = 2; i < 10; ++i)
    if (!IsDigit(u[i])) return false;
  return (u.compare(0, 2, "TK") == 0 && u.compare(10, 4, ".HGZ") == 0) ||
         (u.compare(0, 2, "LG") == 0 && u.compare(10, 4, ".LGZ") == 0);
}

DiskUpkeep KeepFolderBounded(const fs::path& dir, DayFiles kind, long today, int retention_days) {
  DiskUpkeep done;
  // With today 20000 and 30 days, 19970 is the oldest day kept and 19969 goes. A retention of 0 or
  // less counts as 1, so yesterday is kept.
  const long oldest_kept = today - std::max(retention_days, 1);
  std::vector<std::string> names = ListDir(dir);
  std::sort(names.begin(), names.end());  // a day's files go in in the order of their times
  std::error_code ec;
  for (const std::string& name : names) {
    const std::string upper = Upper(name);
    const fs::path file = dir / name;
    const long archive_day = ArchiveDay(upper);
    if (archive_day >= 0) {
      const bool of_kind = (kind == DayFiles::Histories) == (upper[0] == 'T');
      if (of_kind && archive_day < oldest_kept && fs::remove(file, ec)) ++done.removed;
      continue;
    }
    const int dd = NameDay(upper, kind);
    if (dd == 0 || dd == CivilFromDays(today).day) continue;
    const long day = PastDayWith(today, dd);
    if (day < 0) continue;
    if (day < oldest_kept) {
      if (fs::remove(file, ec)) ++done.removed;
      continue;
    }
    std::string content;
    if (ReadStationFile(file, content, kMaxLooseFileBytes) != 0 ||
        !AppendToArchive(dir / DayArchiveName(kind, day), content)) {
      ++done.failed;
      continue;
    }
    if (fs::remove(file, ec)) ++done.gathered;
  }
  return done;
}

void KeepDiskBounded(Station& st) {
  if (!st.platform) return;
  const std::string date = st.platform->DateText();  // MM-DD-YYYY
  const long today = DaysFromCivil(static_cast<int>(Val(Mid(date, 7, 4))), static_cast<int>(Val(Mid(date, 1, 2))),
                                   static_cast<int>(Val(Mid(date, 4, 2))));
  if (st.persist.disk.done_for_day == today) return;
  // Set before the work, so a folder with failures is not tried again at every call but only when
  // the date has changed.
  st.persist.disk.done_for_day = today;
  const int retention = static_cast<int>(st.settings.retention_days);
  KeepFolderBounded(StationPath(st, "HSTS"), DayFiles::Histories, today, retention);
  KeepFolderBounded(StationPath(st, "LOGS"), DayFiles::Logs, today, retention);
}

int ReadDayArchive(const fs::path& file, std::string& content, std::size_t max_bytes) {
  content.clear();
  std::error_code ec;
  if (!fs::exists(file, ec)) return kErrNotFound;
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) return kErrBadFileName;
  char buf[65536];
  int n = 0;
  bool ok = true;
  while ((n = gzread(in, buf, sizeof buf)) > 0) {
    // Checked before the append, so content never grows past max_bytes however far a small archive
    // expands; the part already read is then dropped as well.
    if (content.size() + static_cast<size_t>(n) > max_bytes) {
      ok = false;
      break;
    }
    content.append(buf, static_cast<size_t>(n));
  }
  if (n < 0) ok = false;
  gzclose(in);
  if (!ok) content.clear();
  return ok ? 0 : kErrBadFileName;
}

}  // namespace velk
