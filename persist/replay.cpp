// Track replay: the file and memory sources, the replay loop on the map, and its keys.
#include "persist/day_archive.h"
#include "persist/replay.h"

#include <algorithm>

#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/capgrid.h"
#include "map/plot.h"
#include "map/view.h"
#include "persist/text_file.h"
#include "persist/track_history.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "protocol/position.h"
#include "core/notices.h"

namespace velk {

namespace {

// Plots stored track records on the map one after the other while taking keys. ReplayFromMemory
// and ReplayFromFile each build a list of parsed records and pass it to Replay, which asks for a
// callsign filter, runs the loop and puts the view back. Replay and ReplayCommand share the speed,
// the pause and the running flag through the replay state of the station, so a key handled in one
// pass takes effect in the same delay or the next pass.
constexpr char kBanner[] = " **** REPLAYING TRACKS *** ";
constexpr char kPaused[] = " PAUSE!  Hit (P) to continue ";
constexpr char kCommands[] = " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Fast, Med, Slow, Pause, Quit ";
constexpr char kFollowQuestion[] = "REPLAY: one callsign to AUTOTRACK (the map follows it), or ENTER to see all";
constexpr int kBannerColumn = 51;
constexpr int kBannerWidth = 29;  // the longer banner: the shorter one covers it whole
constexpr int kShownWidth = 79;

void Banner(Station& st, const char* text, int colour) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, 1, kBannerColumn, Fit(text, kBannerWidth), fb.fg, fb.bg);
  FrameCells(fb, 1, kBannerColumn, kBannerWidth, colour);
}

bool PageKey(const std::string& key) {
  // Such a key arrives as two characters, a zero and then a scan code. The cast below keeps codes
  // above 127 from turning negative.
  if (key.size() != 2 || key[0] != '\0') return false;
  const int scan = static_cast<unsigned char>(key[1]);
  return scan == scan::kPgUp || scan == scan::kPgDn || scan == scan::kHome;
}

// Whether a record starts with the callsign filter (upper-cased, over the filter's length).
bool Matches(const std::string& record, const std::string& filter) {
  // A filter of AB1 takes AB1CD as well as AB1, since only the filter's own length is compared.
  return filter.empty() || Upper(Left(record, static_cast<int>(filter.size()))) == filter;
}

}  // namespace

void ReplayCommand(Station& st, const std::string& key) {
  ReplayState& r = st.persist.replay;
  if (key == "C") st.map.features.calls = !st.map.features.calls;
  else if (key == "F") r.delay_s = kReplayFast_s;
  else if (key == "M") r.delay_s = kReplayMedium_s;
  else if (key == "S") r.delay_s = kReplaySlow_s;
  else if (key == "P") r.paused = !r.paused;
  else if (key == "G") CapGridPlot(st);
  else if (key == " ") SelectMapAndRedraw(st);
  // Keys without a branch above, among them Q and the empty key, only bring these two lines up
  // again. After P this banner stands until the loop's next pass puts the pause text over it.
  Banner(st, kBanner, 11);
  BandNotice(st, kCommands, 14);
}

void Replay(Station& st, const std::vector<std::string>& records) {
  if (!st.platform) return;
  Platform& p = *st.platform;
  Framebuffer& fb = p.Screen();
  ReplayState& r = st.persist.replay;
  MapView& v = st.map;
  // The view and this setting are changed during the loop, so they are saved first and put back
  // after it. A cancelled question returns before anything has been changed.
  const double dead_reckoning = st.settings.dead_reckoning;
  const double centre_lat = v.centre_lat, centre_lon = v.centre_lon, range = v.range;

  const Answer filter = AskFor(st, kFollowQuestion);
  if (filter.cancelled) return ClearPromptLine(st);
  r.filter = Upper(Trim(filter.text));
  SelectMapAndRedraw(st);
  st.screen = Screen::Map;
  ClearPromptLine(st);
  r.delay_s = kReplayMedium_s;
  r.paused = false;
  r.running = true;
  ReplayCommand(st, "");

  const int bottom = st.display.bottom_row;
  std::size_t next = 0;
  std::string current;
  bool have_current = false;
  while (r.running) {
    // An error left by drawing the map is shown and cleared here, so one failure gives one message
    // and the replay goes on without the map.
    if (st.last_error != 0) {
      MapText(st, bottom - 10, 40, "MAP not FOUND!");
      st.last_error = 0;
    }
    // While paused, the same record is plotted again on each pass instead of taking the next, so
    // the keys still work and the record stays visible after the map is redrawn.
    if (r.paused && have_current) {
      Banner(st, kPaused, 11);
    } else {
      if (next >= records.size()) break;
      current = records[next++];
      have_current = true;
    }
    // Records that do not match cost no delay and no key poll. A paused record has already passed
    // this test, so a pause cannot spin here.
    if (!Matches(current, r.filter)) continue;

    PutText(fb, bottom, 1, Fit(current + Spaces(24), kShownWidth), fb.fg, fb.bg);
    const RecordPosition pos = TextToPosition(current);
    // The map follows only with a filter of two characters or more; a single letter still selects
    // records but leaves the view where it is.
    if (r.filter.size() > 1 && KeepInView(st, true, pos.lat, pos.lon)) SelectMapAndRedraw(st);
    st.settings.dead_reckoning = 0;
    DrwUnit(st, 0, Fit(current, kPListWidth), 0, "", 0, 1);

    std::string key = p.PollKey();
    if (!key.empty()) {
      // Any key first moves the centre and the cursor to the record just plotted, so that paging
      // and redrawing work around that position and not around the old centre.
      v.centre_lat = v.cursor_lat = pos.lat;
      v.centre_lon = v.cursor_lon = pos.lon;
      if (PageKey(key)) {
        MapKey(st, key);
      } else {
        key = Upper(key);
        if (key == "Q") r.running = false;
        ReplayCommand(st, key);
      }
    }
    if (r.running) PauseSeconds(st, r.delay_s);
  }
  r.running = false;
  r.paused = false;

  BandNotice(st, "", st.settings.text_bg);
  st.settings.dead_reckoning = dead_reckoning;
  // Must be worked out before the next lines restore the old values. The exact comparison is
  // enough, as an untouched view still holds the very numbers saved at the start.
  const bool moved = v.centre_lat != centre_lat || v.centre_lon != centre_lon || v.range != range;
  v.centre_lat = v.cursor_lat = centre_lat;
  v.centre_lon = v.cursor_lon = centre_lon;
  v.range = range;
  // The tracks stay on the map unless the view moved: then the map is drawn again where it was.
  if (moved) SelectMapAndRedraw(st);
}

void ReplayFromMemory(Station& st) {
  const Lists& l = st.lists;
  // Rows are used from 1, so the last usable one is kTrackRows - 1; the clamp keeps a wrong count
  // from reading past the table.
  const int count = std::clamp(l.track_count, 0, kTrackRows - 1);
  std::vector<std::string> records;
  std::string record;
  for (int i = 1; i <= count; ++i) {
    if (ParseTrackLine(RTrim(l.track[i]), record)) records.push_back(record);
  }
  Replay(st, records);
}

void ReplayFromFile(Station& st) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  ClearScreen(fb);
  int row = 1;
  for (const char* text : {"Track history files are automatically saved when ever a system save (ctrl-S)",
                           "is performed, or periodically whenever 100 position reports have been logged.",
                           "Track history files are named TKddhhmm.HST where ddhhmm is the day, hour and",
                           "minute that the file was saved. If several files result from one event, they",
                           "can be concatenated together using any editor and renamed for easy recall."})
    PutText(fb, row++, 1, text, fb.fg, fb.bg);
  row++;
  PutText(fb, row++, 1, "The following TRACK HISTORY files are in this directory:", fb.fg, fb.bg);
  row++;
  // The list starts at row 9 after the text above. With a bottom row of 25 it gets 25 - 3 - 9 = 13
  // rows, 9 to 21, which leaves the lines below free.
  for (const std::string& listed : ListingRows(ListDir(StationPath(st, "HSTS")), st.display.bottom_row - 3 - row))
    PutText(fb, row++, 1, listed, fb.fg, fb.bg);

  const Answer asked = AskFor(st, "Enter Filename desired");
  if (asked.cancelled) {
    PutText(fb, st.display.bottom_row, 1, Fit(kResumed, kTextColumns), fb.fg, fb.bg);
    PromptText(st, "replay aborted... ");
    return;
  }
  std::string name = Upper(Trim(asked.text));
  // The search starts at the second character, so a leading dot is not taken for an extension.
  // TK070805 becomes TK070805.HST and then HSTS\TK070805.HST.
  if (Instr(name, ".", 2) == 0) name += ".HST";
  name = PlaceInFolder(name, "HSTS");
  ReplayState& r = st.persist.replay;
  r.delay_s = 0.15;
  st.screen = Screen::Other;
  const auto file = StationPath(st, name);
  std::string content;
  // A day archive is read decompressed: the day's histories one after the other.
  const bool archive = !file.empty() && IsDayArchiveName(file.filename().string());
  // An empty path means the name would leave the station directory, so it is refused before either
  // reader runs. For an archive the size limit applies to the decompressed text.
  if (file.empty() || (archive ? ReadDayArchive(file, content, kMaxTrackFileBytes)
                               : ReadStationFile(file, content, kMaxTrackFileBytes)) != 0) {
    PromptFailure(st, "FILE ERROR!");
    return;
  }
  const TrackFile track = ReadTrackHistory(content);
  Replay(st, track.records);
  // Reported only after the replay, which clears the prompt line when it starts and would wipe the
  // message.
  if (track.skipped > 0) {
    PromptFailure(st, name + ": " + IntText(track.skipped) + " broken lines passed over");
  }
}

}  // namespace velk
