// The beacon log: the ALL list written to LOGS, its marker, and the housekeeping step that writes it when due.
#include "persist/beacon_log.h"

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

std::string BeaconLogName(const Station& st) {
  return (st.settings.dx_mode != 0 ? "DX" : "BL") + st.stamps.ddhhmm + ".LOG";
}

bool SaveBeaconLog(Station& st, bool force) {
  Lists& l = st.lists;
  // The loop below includes row count, so the cap keeps its index under kListRows; row 0 is not
  // written.
  const int count = std::min(l.all_count, kListRows - 1);
  if (count <= 0) return false;
  const std::string name = BeaconLogName(st);
  if (st.settings.logging != 0 || force) {
    if (st.platform) PrintText(st.platform->Screen(), " | BEACON-LOG=" + name);
    const std::string dos_name = "LOGS\\" + name;
    std::string lines;
    for (int i = 1; i <= count; ++i) lines += FileLine(l.all[i]);
    std::string why;
    const int rc = ExtendStationFile(StationPath(st, dos_name), lines, why);
    if (rc != 0) {
      // The trap gets only two codes, path not found or bad file name; the actual reason reaches
      // the operator through why.
      Trap(st, rc == kErrPathNotFound ? rc : kErrBadFileName, dos_name);
      FailureNotice(st, " BEACON LOG NOT SAVED (" + why + ") ");
      return false;
    }
    // Reached only after a successful write: with count 5, rows 1 to 5 are in the file and row 4
    // becomes the marker.
    l.beacon_log_marker = l.all[count - 1];
  }
  // Also reached with logging off and force unset, so true then means only that the list had rows.
  Beep(st);
  return true;
}

void BeaconLogStep(Station& st) {
  if (!st.lists.log_due) return;
  // Cleared before the write, so a failing disk is not tried again on every step, only when the
  // flag is next set.
  st.lists.log_due = false;
  SaveBeaconLog(st, false);
}

}  // namespace velk
