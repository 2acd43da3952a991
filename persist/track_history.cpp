// The track history: writing the track memory to HSTS, its reset, and reading a file back for replay.
#include "persist/track_history.h"

#include <algorithm>

#include "core/limits.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "core/tones.h"
#include "persist/text_file.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

namespace {

int TrackCount(const Lists& l) { return std::clamp(l.track_count, 0, kTrackRows - 1); }

// The first track memory record no file holds yet.
int FirstUnsaved(const Lists& l) { return std::clamp(l.track_saved, 0, TrackCount(l)) + 1; }

// Track memory records not yet in a file, as file lines; those that do not read as a track
// record (a station's row before its first position) are left out.
std::string UnsavedTrackLines(const Lists& l) {
  std::string out, record;
  for (int i = FirstUnsaved(l); i <= TrackCount(l); ++i) {
    if (ParseTrackLine(RTrimmed(l.track[i]), record)) AppendFileLine(out, l.track[i]);
  }
  return out;
}

// The track memory restarted as a copy of the P-List rows 1..count that hold a position,
// all of them known to the files already.
void RestartTrackMemory(Lists& l) {
  const int rows = std::clamp(l.plist_count, 0, kListRows - 1);
  int count = 0;
  std::string record;
  for (int i = 1; i <= rows && count < kTrackRows - 1; ++i) {
    if (ParseTrackLine(RTrimmed(l.plist[i]), record)) l.track[++count] = record;
  }
  for (int i = count + 1; i < kTrackRows; ++i) l.track[i].assign(kPListWidth, ' ');
  l.track_count = l.track_saved = count;
}

bool DigitOrBlank(char c) { return IsDigit(c) || c == ' '; }

}  // namespace

std::string TrackHistoryName(const Station& st) { return "TK" + st.stamps.ddhhmm + ".HST"; }

bool SaveTrackHistory(Station& st, bool force) {
  Lists& l = st.lists;
  if (FirstUnsaved(l) > TrackCount(l)) return false;
  const std::string name = TrackHistoryName(st);
  if (st.settings.logging != 0 || force) {
    if (st.platform) PrintText(st.platform->Screen(), " | TRACK-HISTORY=" + name);
    const std::string dos_name = "HSTS\\" + name;
    std::string why;
    const int rc = ExtendStationFile(StationPath(st, dos_name), UnsavedTrackLines(l), why);
    if (rc != 0) {
      st.persist.track.failed_at_count = l.track_count;
      Trap(st, rc == kErrPathNotFound ? rc : kErrBadFileName, dos_name);
      FailureNotice(st, " TRACK HISTORY NOT SAVED (" + why + "); the track memory is kept ");
      return false;
    }
  }
  st.persist.track.failed_at_count = -1;
  RestartTrackMemory(l);
  Beep(st);
  return true;
}

void SaveFullTrackMemory(Station& st) {
  const Lists& l = st.lists;
  if (l.track_count < kTrackRows - 2) return;
  if (st.persist.track.failed_at_count == l.track_count) return;
  SaveTrackHistory(st, false);
}

std::string WriteTrackMemory(Station& st) {
  Lists& l = st.lists;
  if (FirstUnsaved(l) > TrackCount(l)) return "";
  const std::string dos_name = "HSTS\\" + TrackHistoryName(st);
  const auto file = StationPath(st, dos_name);
  std::string why;
  if (ExtendStationFile(file, UnsavedTrackLines(l), why) != 0)
    return "track memory NOT saved in " + file.string() + ": " + why;
  l.track_saved = TrackCount(l);
  return "track memory saved in " + file.string();
}

bool ParseTrackLine(std::string_view line, std::string& record) {
  if (line.empty() || static_cast<int>(line.size()) > kPListWidth) return false;
  // Column col (1-based) of the line as a record of kPListWidth columns.
  auto at = [line](int col) {
    const std::size_t i = static_cast<std::size_t>(col - 1);
    return i < line.size() ? line[i] : ' ';
  };
  auto any_of_columns = [&at](int first, int last, auto test) {
    for (int col = first; col <= last; ++col)
      if (test(at(col))) return true;
    return false;
  };
  // No call in columns 1-10, or a "%" or "&" in 18-43.
  if (!any_of_columns(1, 10, [](char c) { return c != ' '; })) return false;
  if (RecordGarbled(line)) return false;
  // The position in the P-List form: DDMM.mmN at 26-33, DDDMM.mmW at 35-43; blanked
  // minute digits (a position given less precisely) are allowed.
  if (!IsDigit(at(26)) || !IsDigit(at(27)) || at(30) != '.' || (at(33) != 'N' && at(33) != 'S')) return false;
  if (!IsDigit(at(35)) || !IsDigit(at(36)) || !IsDigit(at(37)) || at(40) != '.' || (at(43) != 'W' && at(43) != 'E'))
    return false;
  for (int col : {28, 29, 31, 32, 38, 39, 41, 42})
    if (!DigitOrBlank(at(col))) return false;
  auto digit = [&at](int col) { return at(col) - '0'; };
  if (digit(26) * 10 + digit(27) > 90 || digit(35) * 100 + digit(36) * 10 + digit(37) > 180) return false;
  // A station's row before its first position holds 0000.00N/00000.00W: no place it was.
  if (line.substr(25, 8) == "0000.00N" && line.substr(34, 9) == "00000.00W") return false;
  AssignFit(record, line, kPListWidth);
  return true;
}

TrackFile ReadTrackHistory(std::string_view content) {
  TrackFile file;
  for (std::string_view line : FileLines(content)) {
    // Empty lines are neither records nor counted as skipped.
    if (line.empty()) continue;
    std::string record;
    if (ParseTrackLine(line, record)) file.records.push_back(std::move(record));
    else file.skipped++;
  }
  return file;
}

}  // namespace velk
