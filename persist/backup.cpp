// Backups of the station lists: writing and reading the file, the names, Load, Append, Save and the automatic save.
#include "persist/backup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/lists.h"
#include "core/clock.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "core/tones.h"
#include "persist/beacon_log.h"
#include "persist/nmea_log.h"
#include "persist/text_file.h"
#include "persist/track_history.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/messages.h"
#include "screens/list_screens.h"
#include "core/notices.h"

namespace velk {

namespace {

constexpr char kStandardBackup[] = "BACKUP.BK";
constexpr char kStandardPath[] = "BAKS\\BACKUP.BK";
constexpr int kMessageLineWidth = 120;  // longest message line a backup may carry
constexpr int kHourNumbersRead = 25;    // numbers read from an "h" line at most
constexpr int kEndOfHours = 990;        // a number this large ends a row of hour counts
constexpr int kMaxHourLabel = 23;
constexpr int kCallColumns = 10;

// The hour numbers of an "h" line: whole numbers separated by blanks or commas, ended by one
// of 990 or more. False when a field is not a whole number.
bool ReadHourNumbers(std::string_view text, std::vector<int>& values, bool& ended) {
  values.clear();
  ended = false;
  std::size_t i = 0;
  while (i < text.size() && static_cast<int>(values.size()) < kHourNumbersRead) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    if (i >= text.size()) break;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
    double v = 0;
    if (!ReadSavedNumber(text.substr(i, j - i), v) || v < 0 || v != std::floor(v)) return false;
    i = j;
    if (v >= kEndOfHours) {
      ended = true;
      return true;
    }
    values.push_back(static_cast<int>(v));
  }
  return true;
}

// One line of a backup, checked.
struct BackupLine {
  char kind = 0;
  std::string text;          // the rest of the line after "k,"
  double numbers[3] = {0, 0, 0};
  std::string name;          // "h": the name field
  std::vector<int> hours;    // "h": the numbers before the end mark
  bool labels = false;       // "h": the first "h" line of the file, the hour labels
};

// Checks one line; false when it cannot be read (it is then skipped and counted). first_h
// tells that no "h" line came before this one (the first holds the hour labels).
bool ParseBackupLine(std::string_view raw, bool first_h, BackupLine& out) {
  if (raw.size() < 2 || raw[1] != ',') return false;
  out.kind = raw[0];
  out.text = std::string(raw.substr(2));
  const std::string& t = out.text;
  const bool named = !Trim(Left(t, kCallColumns)).empty();
  switch (out.kind) {
    case 'c': {
      const int c1 = Instr(t, ","), c2 = c1 > 0 ? Instr(t, ",", c1 + 1) : 0;
      if (c1 == 0 || c2 == 0) return false;
      double* n = out.numbers;
      if (!ReadSavedNumber(Mid(t, 1, c1 - 1), n[0]) || !ReadSavedNumber(Mid(t, c1 + 1, c2 - c1 - 1), n[1]) ||
          !ReadSavedNumber(Mid(t, c2 + 1), n[2]))
        return false;
      return n[0] >= -90 && n[0] <= 90 && n[1] >= -180 && n[1] <= 180 && n[2] > 0 && n[2] <= 1e6;
    }
    case 'l':
    case 'a':
      return named && static_cast<int>(t.size()) <= kLatestWidth;
    case 'p':
      return named && static_cast<int>(t.size()) <= kPListWidth && !RecordGarbled(t);
    case 'r':
      return static_cast<int>(t.size()) <= kMailWidth;
    case 's':
    case 't':
      return !Trim(t).empty() && static_cast<int>(t.size()) <= kMessageLineWidth;
    case 'h': {
      // The name field is 10 characters (a callsign may hold a comma); a shorter one ends
      // at the first comma.
      int comma = Mid(t, kCallColumns + 1, 1) == "," ? kCallColumns + 1 : Instr(t, ",");
      if (comma == 0 || comma - 1 > kCallColumns) return false;
      out.name = Left(t, comma - 1);
      bool ended = false;
      if (!ReadHourNumbers(Mid(t, comma + 1), out.hours, ended) || !ended) return false;
      out.labels = first_h;
      const int most = out.labels ? kMaxHourLabel : kHeardMaxCount;
      if (static_cast<int>(out.hours.size()) > kHeardHours) return false;
      return std::all_of(out.hours.begin(), out.hours.end(), [most](int v) { return v <= most; });
    }
    default:
      return false;
  }
}

// Empties the lists a Load replaces (step 1 of the read), with what points into them.
void ClearForLoad(Station& st) {
  Lists& l = st.lists;
  for (int i = 1; i < kListRows; ++i) {
    EditRow(l.digis, i) = Spaces(kDigisWidth);
    EditRow(l.latest, i) = Spaces(kLatestWidth);
    EditRow(l.plist, i) = Spaces(kPListWidth);
    EditRow(l.all, i) = Spaces(kLatestWidth);
    l.mark[i] = 0;
    if (i < kObjectRows) {
      l.object_next_s[i] = 0;
      l.object_interval_s[i] = 8;
    }
  }
  for (auto& slot : l.heard) slot.fill(0);
  l.latest_count = l.plist_count = l.all_count = l.dx_count = 0;
  l.heard_slots = l.incoming_count = l.outgoing_count = 0;
  for (auto& in : l.incoming) in = IncomingLine{};
  for (auto& out : l.outgoing) out = OutgoingLine{};
  // Rows now hold other stations: nothing may go on pointing at them.
  l.hooked = l.tracked = l.alarm = l.pending_fix_station = -1;
  l.current = l.current_latest = -1;
  l.alarm_sounding = false;
  l.latest_first = l.posits_first = l.all_first = 0;
  // The loaded beacons have not been logged by this run.
  l.beacon_log_marker.clear();
  l.log_due = false;
}

// Next row of a list that keeps at most `most` rows: the last row takes every further line.
// Returns the row; `full` tells that the row already held a line of this read.
int NextRow(int& count, int most, bool& full) {
  full = count >= most;
  count = std::min(count + 1, most);
  return count;
}

// The HEARD column of a station line: the expected column when its name matches, else the
// first LATEST row of that name; -1 when the station is not in the list.
int HeardColumn(const Lists& l, const std::string& name, int expected) {
  const std::string key = Fit(name, kCallColumns);
  if (expected >= 1 && expected <= l.latest_count && Left(l.latest[expected], kCallColumns) == key) return expected;
  for (int i = 1; i <= l.latest_count && i < kHeardStations; ++i)
    if (Left(l.latest[i], kCallColumns) == key) return i;
  return -1;
}

// Where BACKUP.BK of an earlier run goes before this run first replaces it.
std::string KeptName(bool damaged) { return damaged ? "BAKS\\BACKUP.BK.bad" : "BAKS\\BACKUP.BK.old"; }

// Reads a file's text into a scratch station to see whether it reads cleanly.
int DamagedLines(const Station& st, const std::string& content) {
  auto scratch = std::make_unique<Station>();
  AllocateLists(scratch->lists);
  EditRow(scratch->lists.plist, 0) = st.lists.plist[0];
  EditRow(scratch->lists.latest, 0) = st.lists.latest[0];
  return ReadBackup(*scratch, content, false).skipped;
}

// Before this run first replaces BACKUP.BK, the file of an earlier run is kept beside it:
// as BACKUP.BK.bad (with a notice) when it does not read cleanly, else as BACKUP.BK.old.
void KeepEarlierBackup(Station& st, const std::filesystem::path& file) {
  BackupState& b = st.persist.backup;
  if (b.own_backup_seen) return;
  b.own_backup_seen = true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  std::string content;
  const bool damaged =
      ReadStationFile(file, content, kMaxBackupBytes) != 0 || DamagedLines(st, content) > 0;
  std::filesystem::copy_file(file, StationPath(st, KeptName(damaged)),
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (damaged) FailureNotice(st, " The earlier BACKUP.BK did not read cleanly: kept as BACKUP.BK.bad ");
}

}  // namespace

// --- Names ---

std::string PlaceInBaks(const std::string& name) { return PlaceInFolder(name, "BAKS"); }

std::string ReloadFileName(const std::string& answer, bool hf_station) {
  std::string name = Upper(answer);
  if (name.empty()) return "";
  if (name == "B") return kStandardBackup;
  if (AllDigits(name)) {
    if (!hf_station && name.size() < 5) name = "FREQ" + name;
    if (hf_station && name.size() < 7) name = "HF" + name;
  }
  if (Instr(name, ".", 2) == 0) name += ".BK";
  return name;
}

std::string SaveFileName(const std::string& answer) {
  std::string name = Upper(answer);
  if (Instr(name, ".", 3) == 0) name += ".BK";
  return name;
}

bool IsFrequencyName(const std::string& name) {
  const std::string n = Upper(name);
  return Left(n, 4) == "FREQ" || Left(n, 2) == "HF";
}

// --- The file ---

std::string BackupText(const Station& st) {
  const Lists& l = st.lists;
  const MapView& v = st.map;
  std::string out;
  auto line = [&out](char kind, std::string_view record) { out += std::string(1, kind) + "," + FileLine(record); };

  out += "c," + NumField(v.centre_lat) + "," + NumField(v.centre_lon) + "," + NumField(v.range) + "\r\n";
  const int latest = std::clamp(l.latest_count, 0, kListRows - 1);
  for (int i = 0; i <= latest; ++i) line('l', l.latest[i]);
  for (int i = 1; i <= std::min(l.outgoing_count, kOutgoingMax); ++i) line('s', l.outgoing[i].text);
  for (int i = 1; i <= std::min(l.incoming_count, kIncomingMax); ++i) line('t', l.incoming[i].text);
  for (int i = 1; i <= std::min(l.plist_count, kListRows - 1); ++i) line('p', l.plist[i]);
  for (int i = 1; i <= std::min(l.all_count, kListRows - 1); ++i) line('a', l.all[i]);
  // The MAIL ring, oldest first: from the row after the one written last, wrapping at 23.
  const int last = std::clamp(l.mail_index, 0, kMailRing);
  for (int k = 1; k <= kMailRing; ++k) line('r', l.mail[(last + k - 1) % kMailRing + 1]);

  const int slots = std::clamp(l.heard_slots, 0, kHeardSlots - 1);
  std::string labels = "h,TIME      ,";
  for (int s = 1; s <= slots; ++s) labels += " " + IntText(l.heard[s][0]) + " ";
  out += labels + ", 999\r\n";
  for (int i = 1; i <= latest && i < kHeardStations; ++i) {
    std::string row = "h," + Fit(Left(l.latest[i], kCallColumns), kCallColumns) + ",";
    for (int s = 1; s <= slots; ++s) row += " " + IntText(l.heard[s][i]) + " ";
    for (char& c : row)
      if (c == '\r' || c == '\n') c = ' ';
    out += row + ", 999\r\n";
  }
  return out;
}

BackupReadResult ReadBackup(Station& st, std::string_view content, bool append) {
  BackupReadResult result;
  std::vector<BackupLine> lines;
  bool first_h = true;
  std::vector<std::string_view> raw_lines = FileLines(content);
  // Every line is written with its line end: a last line without one was cut short.
  std::string_view body = content;
  while (!body.empty() && body.back() == '\x1a') body.remove_suffix(1);
  if (!raw_lines.empty() && !body.empty() && body.back() != '\n' && body.back() != '\r') {
    raw_lines.pop_back();
    result.skipped++;
  }
  for (std::string_view raw : raw_lines) {
    BackupLine parsed;
    const bool is_h = raw.substr(0, 2) == "h,";
    if (ParseBackupLine(raw, first_h, parsed)) lines.push_back(std::move(parsed));
    else if (!raw.empty()) result.skipped++;
    if (is_h) first_h = false;
  }
  if (lines.empty()) {
    result.nothing = true;
    return result;
  }

  Lists& l = st.lists;
  if (append && (l.plist_count <= 0 || l.latest_count <= 0)) append = false;
  result.appended = append;
  if (!append) ClearForLoad(st);
  const bool digis = st.settings.dx_mode == 0;

  bool first_l = true;
  int mail_read = 0;
  int heard_column = 0;  // the column the next station line is expected in
  const int most = kListMaxEntries;
  auto lost = [&](bool full) {
    if (full) result.no_room++;
  };
  // On Append a station already in a list has its row updated instead of a second row.
  auto row_of = [](const KeyedRows& list, int count, const std::string& text) {
    const std::string key = Fit(Left(text, kCallColumns), kCallColumns);
    for (int i = 1; i <= count && i < kListRows; ++i)
      if (list[i].compare(0, kCallColumns, key) == 0) return i;
    return -1;
  };

  for (BackupLine& b : lines) {
    bool full = false;
    switch (b.kind) {
      case 'c':
        st.map.centre_lat = st.map.cursor_lat = b.numbers[0];
        st.map.centre_lon = st.map.cursor_lon = b.numbers[1];
        st.map.range = b.numbers[2];
        break;
      case 'l': {
        // A file of this station starts with the own row: it is not added again.
        const bool own_row = first_l && Left(b.text, 9) == Left(l.latest[0], 9);
        first_l = false;
        if (own_row) {
          result.own = true;
          break;
        }
        const int known = append ? row_of(l.latest, l.latest_count, b.text) : -1;
        if (known > 0) {
          EditRow(l.latest, known) = Fit(b.text, kLatestWidth);
          break;
        }
        const int row = NextRow(l.latest_count, most, full);
        lost(full);
        EditRow(l.latest, row) = Fit(b.text, kLatestWidth);
        if (digis || !append) EditRow(l.digis, row) = Spaces(kDigisWidth);
        for (int s = 1; s < kHeardSlots; ++s) l.heard[s][row] = 0;
        break;
      }
      case 'p': {
        const int known = append ? row_of(l.plist, l.plist_count, b.text) : -1;
        const int row = known > 0 ? known : NextRow(l.plist_count, most, full);
        lost(full);
        EditRow(l.plist, row) = Fit(b.text, kPListWidth);
        // An own object comes back held: it is not sent until uplinked again.
        if (Mid(l.plist[row], 18, 1) == "+") WriteAt(EditRow(l.plist, row), 18, "*");
        l.mark[row] = 0;
        if (row < kObjectRows) {
          l.object_next_s[row] = 0;
          l.object_interval_s[row] = 8;
        }
        break;
      }
      case 'a': {
        const int row = NextRow(l.all_count, most, full);
        lost(full);
        EditRow(l.all, row) = Fit(b.text, kLatestWidth);
        break;
      }
      case 'r': {
        if (append) continue;
        // The ring comes back whole, in the file's order: oldest in row 1.
        if (mail_read == 0)
          for (int i = 1; i <= kMailRing; ++i) l.mail[i] = Spaces(kMailWidth);
        mail_read++;
        lost(mail_read > kMailRing);
        l.mail[std::min(mail_read, kMailRing)] = Fit(b.text, kMailWidth);
        break;
      }
      case 's': {
        if (append || !result.own) continue;
        const int row = NextRow(l.outgoing_count, kOutgoingMax, full);
        lost(full);
        l.outgoing[row] = OutgoingLine{b.text, Now(st), kFirstRetry_s};
        break;
      }
      case 't': {
        if (append || !result.own) continue;
        const int row = NextRow(l.incoming_count, kIncomingMax, full);
        lost(full);
        l.incoming[row] = IncomingLine{b.text, 0};
        break;
      }
      case 'h': {
        if (append) continue;
        if (b.labels) {
          l.heard_slots = static_cast<int>(b.hours.size());
          for (int s = 1; s <= l.heard_slots; ++s) l.heard[s][0] = static_cast<int16_t>(b.hours[s - 1]);
          heard_column = 1;
          break;
        }
        const int column = HeardColumn(l, b.name, heard_column);
        if (column < 1 || column >= kHeardStations) {
          result.skipped++;
          continue;
        }
        heard_column = column + 1;
        const int n = std::min(static_cast<int>(b.hours.size()), l.heard_slots);
        for (int s = 1; s <= n; ++s) l.heard[s][column] = static_cast<int16_t>(b.hours[s - 1]);
        break;
      }
      default:
        continue;
    }
    result.lines++;
  }
  if (mail_read > 0) l.mail_index = std::min(mail_read, kMailRing);
  return result;
}

int WriteBackup(Station& st, const std::string& dos_name) {
  BackupState& b = st.persist.backup;
  const std::filesystem::path file = StationPath(st, dos_name);
  const bool standard = Upper(dos_name) == kStandardPath;
  if (standard && !file.empty()) KeepEarlierBackup(st, file);
  const std::string text = BackupText(st);
  std::string why;
  const int rc = ReplaceStationFile(file, text, why);
  if (rc != 0) {
    b.last_failure = why;
    Trap(st, rc == kErrPathNotFound || rc == kErrNotFound ? rc : kErrBadFileName, dos_name);
    FailureNotice(st, " " + dos_name + " NOT SAVED (" + why + "); the old file is kept ");
    return rc;
  }
  b.last_failure.clear();
  if (standard) {
    b.saved_digest = TextDigest(text);
    b.digest_known = true;
  }
  Beep(st);
  if (st.platform) Box(st.platform->Screen(), 0, st.layout.r2, kScreenWidth - 1, st.layout.r1_less1, 14);
  return 0;
}

// --- Commands ---

void LoadBackup(Station& st) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const bool append = st.pending_command == "A";
  ClearScreen(fb);
  st.screen = Screen::Other;
  const int r = st.display.bottom_row;
  int row = 2;
  for (const char* text : {"The following backup files are available.  Typically you save files for special",
                           "events and for each frequency you monitor.  To facilitate reloading frequency ",
                           "files, you only need to type the numeric digits (for the band you are on)."})
    PutText(fb, row++, 1, text, fb.fg, fb.bg);
  row++;
  for (const std::string& listed : ListingRows(ListDir(StationPath(st, "BAKS")), r - 3 - row))
    PutText(fb, row++, 1, listed, fb.fg, fb.bg);

  const std::string answer = Ask(st, "Enter file for reload (B for BACKUP or CR for none):");
  if (answer.empty()) {
    PutText(fb, r, 1, Fit(kResumed, kTextColumns), fb.fg, fb.bg);
    PromptText(st, "load aborted... ");
    return;
  }
  std::string name = ReloadFileName(answer, st.settings.hf != 0);
  if (IsFrequencyName(name)) st.persist.backup.freq_file = name;
  name = PlaceInBaks(name);
  const std::filesystem::path file = StationPath(st, name);

  std::string content;
  const int rc = file.empty() ? kErrBadFileName : ReadStationFile(file, content, kMaxBackupBytes);
  if (rc != 0) {
    Trap(st, rc, name);
    return;
  }
  const bool standard = Upper(name) == kStandardPath;
  if (!standard) {
    st.settings.fade = 0;
    st.housekeeping.fade_off_s = st.platform->Seconds();
  }
  const BackupReadResult read = ReadBackup(st, content, append);
  if (standard) {
    st.persist.backup.own_backup_seen = true;
    if (read.skipped > 0) {
      // Kept before any save can replace it, so the operator can look at it.
      std::error_code ec;
      std::filesystem::copy_file(file, StationPath(st, "BAKS\\BACKUP.BK.bad"),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    } else if (!read.nothing) {
      st.persist.backup.saved_digest = TextDigest(BackupText(st));
      st.persist.backup.digest_known = true;
    }
  }
  st.maps.redraw_kind = RedrawKind::Full;
  st.lists.list_letter = "L";
  ShowLatestList(st);
  if (read.nothing) {
    FailureNotice(st, " " + name + " is not a backup file: nothing was loaded ");
  } else if (read.skipped > 0) {
    std::string text = " " + name + ": " + IntText(read.skipped) + " damaged lines skipped";
    if (standard) text += ", the file is kept as BACKUP.BK.bad";
    FailureNotice(st, text + " ");
  } else if (read.no_room > 0) {
    BandNotice(st, " " + name + ": " + IntText(read.no_room) + " rows found no room in the lists ", 14);
  }
}

void SaveBackup(Station& st) {
  const std::string& remembered = st.persist.backup.freq_file;
  SaveWithName(st, remembered.empty() ? "BK" + st.stamps.ddhhmm + ".BK" : remembered);
}

SaveOutcome SaveWithName(Station& st, const std::string& default_name) {
  if (!st.platform) return SaveOutcome::Failed;
  Framebuffer& fb = st.platform->Screen();
  const int r = st.display.bottom_row;
  PutText(fb, r, 1, Spaces(kTextColumns), fb.fg, fb.bg);
  BandNotice(st, " Consider using FREQ-xxx.xx or HF-xxxxx.xx for saving stations on this freq.", 14);
  const Answer typed = AskFor(st, "Enter NONE or filename if other than (" + default_name + ")");
  if (typed.cancelled) {
    BandNotice(st, "", 0);
    ClearPromptLine(st);
    return SaveOutcome::Cancelled;
  }
  const std::string& answer = typed.text;
  std::string name = SaveFileName(answer.empty() ? default_name : answer);
  BandNotice(st, "", 0);
  if (name != "NONE.BK") PutText(fb, r - 1, 2, "SAVING " + name, fb.fg, fb.bg);
  name = PlaceInBaks(name);
  SaveOutcome outcome = SaveOutcome::NotWanted;
  if (name != "BAKS\\NONE.BK") {
    if (WriteBackup(st, name) != 0) return SaveOutcome::Failed;
    outcome = SaveOutcome::Written;
    if (Right(name, 9) != kStandardBackup) {
      SaveTrackHistory(st, true);
      SaveBeaconLog(st, true);
    }
  }
  if (st.persist.nmea_log.open) CloseNmeaLog(st);
  return outcome;
}

bool AutoSave(Station& st) {
  if (!st.platform) return false;
  BackupState& b = st.persist.backup;
  const double now = st.platform->Seconds();
  if (b.autosave_s < 0) {
    // The first look notes the start: an untouched station writes nothing.
    b.autosave_s = now;
    if (!b.digest_known) {
      b.saved_digest = TextDigest(BackupText(st));
      b.digest_known = true;
    }
    return false;
  }
  if (!TimerElapsed(now, b.autosave_s, kAutoSaveInterval_s)) return false;
  b.autosave_s = now;
  if (b.digest_known && TextDigest(BackupText(st)) == b.saved_digest) return false;
  const std::filesystem::path file = StationPath(st, kStandardPath);
  if (!b.own_backup_seen) KeepEarlierBackup(st, file);
  const std::string text = BackupText(st);
  std::string why;
  const int rc = ReplaceStationFile(file, text, why);
  if (rc != 0) {
    // Said once per failure; the next look tries again.
    if (b.last_failure != why)
      FailureNotice(st, " Automatic save: BACKUP.BK NOT SAVED (" + why + "); the old file is kept ");
    b.last_failure = why;
    return false;
  }
  b.last_failure.clear();
  b.saved_digest = TextDigest(text);
  b.digest_known = true;
  return true;
}

std::string EndOfRunSave(Station& st) {
  BackupState& b = st.persist.backup;
  const std::filesystem::path file = StationPath(st, kStandardPath);
  const std::string text = BackupText(st);
  std::string said;
  if (!b.digest_known) {
    said = "still starting: lists not saved";  // an earlier BACKUP.BK stays as it is
  } else if (TextDigest(text) == b.saved_digest) {
    said = "lists unchanged: " + file.string() + " left as it is";
  } else {
    KeepEarlierBackup(st, file);
    std::string why;
    said = ReplaceStationFile(file, text, why) == 0 ? "lists saved in " + file.string()
                                                     : "lists NOT saved in " + file.string() + ": " + why;
  }
  const std::string track = WriteTrackMemory(st);
  if (!track.empty()) said += "; " + track;
  if (st.persist.nmea_log.open) CloseNmeaLog(st);
  return said;
}

}  // namespace velk
