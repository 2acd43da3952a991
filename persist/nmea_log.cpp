// The NMEA log: opening it from the MODES menu, one line per logged sentence, closing it at the system save.
#include "persist/nmea_log.h"

#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "core/tones.h"
#include "persist/text_file.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

namespace {

// Keeps a text log of sentences, with an open flag and a file name in the station's persist state
// as its only memory. OpenNmeaLog creates an empty file and sets both, LogNmeaSentence appends
// while the flag is set, and a failed append or CloseNmeaLog clears it.
constexpr int kNoticeColumn = 17;

void TopLineNotice(Station& st, const std::string& text, int colour) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, 1, kNoticeColumn, text, fb.fg, fb.bg);
  FrameCells(fb, 1, kNoticeColumn, static_cast<int>(text.size()), colour);
}

}  // namespace

std::string NmeaLogName(const Station& st) {
  // A stamp of 070805 gives 0805 from position 3 and 07 from the left, so the name ends in
  // NMEA0805.07.
  const std::string& t = st.stamps.ddhhmm;
  return "logs\\NMEA" + Mid(t, 3, 4) + "." + Left(t, 2);
}

void OpenNmeaLog(Station& st) {
  NmeaLogState& log = st.persist.nmea_log;
  if (log.open) {
    TopLineNotice(st, "LOG FILE " + log.name + " IS OPEN...", 14);
    Beep(st);
    return;
  }
  const std::string name = NmeaLogName(st);
  std::string why;
  const int rc = ReplaceStationFile(StationPath(st, name), "", why);
  if (rc != 0) {
    Trap(st, rc == kErrPathNotFound ? rc : kErrBadFileName, name);
    FailureNotice(st, " NMEA LOG NOT OPENED (" + why + ") ");
    return;
  }
  log.open = true;
  // Stored because NmeaLogName follows the current stamp and would name another file a minute
  // later.
  log.name = name;
  TopLineNotice(st, "OPENING NMEA FILE: " + name, 14);
  Beep(st);
}

void LogNmeaSentence(Station& st, const std::string& call, const std::string& sentence) {
  NmeaLogState& log = st.persist.nmea_log;
  if (!log.open) return;
  std::string why;
  const std::string line = FileLine(Fit(call, 10) + sentence);
  if (AppendFile(StationPath(st, log.name), line, &why) != 0) {
    // Cleared at the first failure, so later sentences return at once and the notice is not
    // repeated for each.
    log.open = false;
    FailureNotice(st, " NMEA LOG " + log.name + " closed: " + why + " ");
  }
}

void CloseNmeaLog(Station& st) { st.persist.nmea_log.open = false; }

}  // namespace velk
