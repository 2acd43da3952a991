// What the backups, the track history, the beacon and NMEA logs and the replay keep between calls.
#pragma once

#include <cstdint>
#include <string>

namespace velk {

// Backups: the remembered frequency file and the automatic save's bookkeeping.
struct BackupState {
  std::string freq_file;           // last "FREQ..." or "HF..." file loaded ("FREQ146.BK"); empty at start
  double autosave_s = -1;          // when the automatic save last looked; -1 before the first look
  uint64_t saved_digest = 0;       // digest of the backup text BACKUP.BK was last written or read with
  bool digest_known = false;       // saved_digest holds something
  bool own_backup_seen = false;    // this run has read or written BACKUP.BK (an older one is safe)
  std::string last_failure;        // why the last save failed, empty after a good one
};

// Track history: a save that failed is not tried again until the memory grew.
struct TrackHistoryState {
  int failed_at_count = -1;        // track memory count when a save last failed; -1 none
};

// NMEA log: open from the MODES menu until the next system save.
struct NmeaLogState {
  bool open = false;
  std::string name;                // "logs\NMEA0805.07"
};

// Track replay.
struct ReplayState {
  bool running = false;
  std::string filter;              // callsign filter, upper-cased; empty takes every record
  double delay_s = 0.4;
  bool paused = false;
};

// The configuration: the settings as last read or saved, to tell unsaved SETUP changes.
struct ConfigState {
  bool known = false;              // the file was read, written or tried: saved_setup holds it
  std::string saved_setup;         // SetupText when the file was last read or written
  std::string refused_notice;      // what the last read refused (damaged lines), "" for nothing
};

// Disk upkeep: the day (days since 1970-01-01 of the program's clock) it last ran for.
struct DiskUpkeepState {
  long done_for_day = -1;
};

struct PersistState {
  ConfigState config;
  BackupState backup;
  TrackHistoryState track;
  NmeaLogState nmea_log;
  ReplayState replay;
  DiskUpkeepState disk;
};

}  // namespace velk
