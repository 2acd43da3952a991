// Cost of a backup of full lists: the text written, the text read back, and the write to disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "persist/backup.h"
#include "platform/files.h"

namespace velk {
namespace {

// Every list at its capacity: 78 P-List, LATEST and ALL rows, 23 MAIL rows, 22 hour slots,
// every outgoing and incoming message line.
void FillStation(Station& st) {
  AllocateLists(st.lists);
  Lists& l = st.lists;
  EditRow(l.plist, 0) = Fit("N3OWN     151200 @151200/3858.20N/07629.00W-own", kPListWidth);
  EditRow(l.latest, 0) = Fit("N3OWN     151200 @151200/VELK on line.", kLatestWidth);
  for (int i = 1; i <= kListMaxEntries; ++i) {
    const std::string call = Fit("S" + IntText(i), 10);
    EditRow(l.plist, i) = Fit(call + "151200 @151200/3859.12N/09512.34W>000/000 a comment of some length", kPListWidth);
    EditRow(l.latest, i) = Fit(call + "151200 @151200/3859.12N/09512.34W>beacon text of a station on the air", kLatestWidth);
    EditRow(l.all, i) = l.latest[i];
  }
  l.plist_count = l.latest_count = l.all_count = kListMaxEntries;
  for (int i = 1; i <= kMailRing; ++i) l.mail[i] = Fit("S1>S2 mail line " + IntText(i), kMailWidth);
  l.mail_index = 5;
  l.heard_slots = 22;
  for (int s = 1; s <= l.heard_slots; ++s)
    for (int i = 0; i < kHeardStations; ++i) l.heard[s][i] = static_cast<int16_t>(i == 0 ? s : s % 7);
  for (int i = 1; i <= kOutgoingMax; ++i) l.outgoing[i].text = "S" + IntText(i) + "       :outgoing line{" + IntText(i);
  l.outgoing_count = kOutgoingMax;
  for (int i = 1; i <= kIncomingMax; ++i) l.incoming[i].text = "S" + IntText(i) + " incoming line";
  l.incoming_count = kIncomingMax;
}

void BM_BackupText(benchmark::State& state) {
  auto st = std::make_unique<Station>();
  FillStation(*st);
  for (auto _ : state) benchmark::DoNotOptimize(BackupText(*st));
  state.counters["bytes"] = static_cast<double>(BackupText(*st).size());
}
BENCHMARK(BM_BackupText);

// A Load of this station's own full backup (the lists replaced).
void BM_ReadBackup(benchmark::State& state) {
  auto st = std::make_unique<Station>();
  FillStation(*st);
  const std::string text = BackupText(*st);
  for (auto _ : state) benchmark::DoNotOptimize(ReadBackup(*st, text, false));
}
BENCHMARK(BM_ReadBackup);

// The atomic replace of BACKUP.BK as the automatic save does it: temporary file, fsync, rename.
void BM_ReplaceBackupFile(benchmark::State& state) {
  auto st = std::make_unique<Station>();
  FillStation(*st);
  const std::string text = BackupText(*st);
  char tmpl[] = "/tmp/velk-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  for (auto _ : state) ReplaceFile(dir / "BACKUP.BK", text);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReplaceBackupFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
