// libFuzzer target: any bytes as a backup file (Load or Append) or as a track history file.
// Built by tests/fuzz/run_fuzz.sh fuzz_backup (clang, -fsanitize=fuzzer,address); not part of the gcc build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "persist/backup.h"
#include "persist/track_history.h"
#include "tests/protocol/intake_fixture.h"

namespace {

using namespace velk;

// A macro, so that __LINE__ is the line of the failing check and not one inside CheckAt. The abort
// is what makes libFuzzer report the input.
#define Check(ok) CheckAt(ok, __LINE__)
void CheckAt(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "check failed at line %d\n", line);
  std::abort();
}

// The stations live on between inputs, so the parts compared or checked here are rebuilt each
// time; otherwise a failure could depend on earlier inputs. AllocateLists comes before the rows
// are edited. Row 0 holds the own station and lies outside the counts, which cover rows from 1 on.
void Fresh(Station& st) {
  st.lists = Lists();
  st.map = MapView();
  st.persist = PersistState();
  AllocateLists(st.lists);
  EditRow(st.lists.plist, 0) = Fit("N3OWN     150000 @150000/3858.20N/07629.00W-own", kPListWidth);
  EditRow(st.lists.latest, 0) = Fit("N3OWN     150000 @150000/VELK 6.8a on line.", kLatestWidth);
}

// What a read may leave: counts within the tables, records at their widths, nothing garbled.
void CheckLists(const Lists& l) {
  Check(l.latest_count >= 0 && l.latest_count <= kListMaxEntries);
  Check(l.plist_count >= 0 && l.plist_count <= kListMaxEntries);
  Check(l.all_count >= 0 && l.all_count <= kListMaxEntries);
  Check(l.incoming_count >= 0 && l.incoming_count <= kIncomingMax);
  Check(l.outgoing_count >= 0 && l.outgoing_count <= kOutgoingMax);
  Check(l.mail_index >= 0 && l.mail_index <= kMailRing);
  Check(l.heard_slots >= 0 && l.heard_slots <= kHeardHours);
  // This goes over the whole table, not just the counted rows, so a read may not leave a row of
  // the wrong width beyond the count either.
  for (int i = 0; i < kListRows; ++i) {
    Check(l.plist[i].size() == static_cast<size_t>(kPListWidth));
    Check(l.latest[i].size() == static_cast<size_t>(kLatestWidth));
    Check(l.all[i].size() == static_cast<size_t>(kLatestWidth));
    Check(l.digis[i].size() == static_cast<size_t>(kDigisWidth));
  }
  for (int i = 1; i <= l.plist_count; ++i) {
    // Columns 18 to 43 run from the "@" through the longitude, as in "@150000/3858.20N/07629.00W".
    // The symbol in column 44 is left out, so a % or & there is no failure.
    const std::string zone = Mid(l.plist[i], 18, 26);
    Check(Instr(zone, "%") == 0 && Instr(zone, "&") == 0);
    Check(Mid(l.plist[i], 18, 1) != "+");
  }
  for (int i = 1; i <= kMailRing; ++i) Check(l.mail[i].size() == static_cast<size_t>(kMailWidth));
  for (int s = 1; s <= l.heard_slots; ++s) {
    // Element 0 of a slot is the hour of the day; the station counts start at element 1 and have
    // their own limit.
    Check(l.heard[s][0] >= 0 && l.heard[s][0] <= 23);
    for (int i = 1; i < kHeardStations; ++i) Check(l.heard[s][i] >= 0 && l.heard[s][i] <= kHeardMaxCount);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velk::testing::FakePlatform platform;
  static auto st = std::make_unique<Station>();
  static auto again = std::make_unique<Station>();
  st->platform = &platform;
  again->platform = &platform;
  // Bit 1 selects the track history and is tested first; otherwise bit 0 chooses between append
  // and load. An empty input counts as mode 0, and data is not read.
  const uint8_t mode = size > 0 ? data[0] : 0;
  const std::string input(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

  if (mode & 2) {
    const TrackFile f = ReadTrackHistory(input);
    for (const std::string& r : f.records) {
      Check(r.size() == static_cast<size_t>(kPListWidth));
      std::string again_record;
      // A record that was accepted must survive being written without its trailing blanks: parsing
      // it again has to give the same record at full width.
      Check(ParseTrackLine(RTrim(r), again_record) && again_record == r);
    }
    return 0;
  }

  Fresh(*st);
  const bool append = (mode & 1) != 0;
  if (append) {
    // Something to append to.
    st->lists.latest_count = st->lists.plist_count = 2;
    // With rows 1 and 2 taken, an append has to place its records behind existing ones and reaches
    // the table limits two rows sooner.
    for (int i = 1; i <= 2; ++i) {
      EditRow(st->lists.latest, i) = Fit("K" + std::to_string(i) + "        150000 >x", kLatestWidth);
      EditRow(st->lists.plist, i) = Fit("K" + std::to_string(i) + "        150000 @150000/3858.20N/07629.00W>", kPListWidth);
    }
  }
  const BackupReadResult r = ReadBackup(*st, input, append);
  Check(r.skipped >= 0 && r.no_room >= 0 && r.lines >= 0);
  CheckLists(st->lists);
  // Whatever the file says, the map must not be left with a zero or negative range.
  Check(st->map.range > 0);

  // Whatever was loaded writes a file that reads back cleanly to the same lists.
  const std::string text = BackupText(*st);
  // The second station starts without the input's records, so what it holds beyond its own rows
  // comes from the written text.
  Fresh(*again);
  const BackupReadResult r2 = ReadBackup(*again, text, false);
  Check(r2.skipped == 0 && r2.no_room == 0 && r2.own);
  // The input itself may contain lines that were skipped, so it is not the measure. The two
  // written texts are compared instead, which covers just what BackupText writes.
  Check(BackupText(*again) == text);
  return 0;
}
