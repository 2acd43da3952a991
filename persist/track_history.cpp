// The track history: writing the track memory to HSTS, its reset, and reading a file back for replay.
#include "persist/track_history.h"

#include <algorithm>

#include "core/limits.h"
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

// Track memory records 1..count as file lines.
std::string TrackLines(const Lists& l) {
  std::string out;
  // Records start at index 1, so the highest usable index is kTrackRows - 1; the clamp keeps a bad
  // count from reading past the table.
  const int count = std::clamp(l.track_count, 0, kTrackRows - 1);
  for (int i = 1; i <= count; ++i) out += FileLine(l.track[i]);
  return out;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool DigitOrBlank(char c) { return Digit(c) || c == ' '; }

}  // namespace

std::string TrackHistoryName(const Station& st) { return "TK" + st.stamps.ddhhmm + ".HST"; }

bool SaveTrackHistory(Station& st, bool force) {
  Lists& l = st.lists;
  if (l.track_count <= 0) return false;
  const std::string name = TrackHistoryName(st);
  // With logging off and no force the write is skipped, but the memory is still restarted below
  // and true is returned.
  if (st.settings.logging != 0 || force) {
    if (st.platform) PrintText(st.platform->Screen(), " | TRACK-HISTORY=" + name);
    const std::string dos_name = "HSTS\\" + name;
    std::string why;
    const int rc = ExtendStationFile(StationPath(st, dos_name), TrackLines(l), why);
    if (rc != 0) {
      // TrackMemoryStep compares this with the current count, so a failing disk does not bring the
      // same error on every pass of the main loop.
      st.persist.track.failed_at_count = l.track_count;
      Trap(st, rc == kErrPathNotFound ? rc : kErrBadFileName, dos_name);
      BandNotice(st, " TRACK HISTORY NOT SAVED (" + why + "); the track memory is kept ", 12);
      return false;
    }
  }
  st.persist.track.failed_at_count = -1;
  // The count must fit both tables, as it indexes the P-List and the track memory alike. Rows
  // after it are overwritten with blanks, so no old record stays behind.
  const int count = std::clamp(l.plist_count, 0, std::min(kListRows - 1, kTrackRows - 1));
  for (int i = 1; i < kTrackRows; ++i) l.track[i] = i <= count ? Fit(l.plist[i], kPListWidth) : Spaces(kPListWidth);
  l.track_count = count;
  Beep(st);
  return true;
}

void TrackMemoryStep(Station& st) {
  const Lists& l = st.lists;
  if (l.track_count < kTrackRows - 2) return;
  // A successful save sets failed_at_count to -1, which no count reaching this line equals.
  if (st.persist.track.failed_at_count == l.track_count) return;
  SaveTrackHistory(st, false);
}

std::string WriteTrackMemory(Station& st) {
  if (st.lists.track_count <= 0) return "";
  const std::string dos_name = "HSTS\\" + TrackHistoryName(st);
  const auto file = StationPath(st, dos_name);
  std::string why;
  // Neither the records nor track_count change here, so a second call in the same minute appends
  // the same records again.
  if (ExtendStationFile(file, TrackLines(st.lists), why) != 0)
    return "track memory NOT saved in " + file.string() + ": " + why;
  return "track memory saved in " + file.string();
}

bool ParseTrackLine(std::string_view line, std::string& record) {
  // The length is tested before Fit, which would otherwise bring an overlong line to record width
  // and hide that it was too long.
  if (line.empty() || static_cast<int>(line.size()) > kPListWidth) return false;
  const std::string r = Fit(line, kPListWidth);
  if (Trim(Left(r, 10)).empty()) return false;
  // Columns 18 to 43 cover the position and the text just before it; a % or & there rejects the
  // line.
  const std::string zone = Mid(r, 18, 26);
  if (Instr(zone, "%") > 0 || Instr(zone, "&") > 0) return false;
  // The position in the P-List form: DDMM.mmN at 26-33, DDDMM.mmW at 35-43; blanked
  // minute digits (a position given less precisely) are allowed.
  auto at = [&r](int col) { return r[static_cast<std::size_t>(col - 1)]; };
  if (!Digit(at(26)) || !Digit(at(27)) || at(30) != '.' || (at(33) != 'N' && at(33) != 'S')) return false;
  if (!Digit(at(35)) || !Digit(at(36)) || !Digit(at(37)) || at(40) != '.' || (at(43) != 'W' && at(43) != 'E'))
    return false;
  // Only minute digits may be blank: "38  .  N" passes here, while a blank in the degrees was
  // refused above.
  for (int col : {28, 29, 31, 32, 38, 39, 41, 42})
    if (!DigitOrBlank(at(col))) return false;
  if (Val(Mid(r, 26, 2)) > 90 || Val(Mid(r, 35, 3)) > 180) return false;
  // Set only after every test has passed, so a refused line leaves the caller's record as it was.
  record = r;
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
