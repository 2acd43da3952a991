// libFuzzer target: any bytes as monitor lines through the intake and the commit, on a live screen.
// Built by tests/fuzz/run_fuzz.sh (clang, -fsanitize=fuzzer,address); not part of the gcc build.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"
#include "protocol/dx.h"
#include "protocol/intake.h"
#include "tests/protocol/intake_fixture.h"

namespace {

using namespace velk;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velk::testing::FakePlatform platform;
  static Station st;  // built once; the parts the intake touches start afresh for each input
  st.platform = &platform;
  platform.ports[kTncPort].modem = 1;  // DTR up: the TNC side of a shared port
  platform.ports[kTncPort].open = true;
  platform.tones.clear();  // kept per input only, so a long run stays bounded
  for (auto& port : platform.ports) port.written.clear();
  st.lists = Lists();
  st.intake = IntakeState();
  st.schedule = TransmitSchedule();
  st.settings = Settings();
  st.queries = QueriesState();
  st.dx = DxState();
  st.dx.table_read = true;  // a small prefix table instead of the file
  ParseDxPrefixes(st.dx, {"#1,43,72", "*3,44,79", "JA,36,-138", "K,38,92", "KH6,21,157", "[,0,0"});
  AllocateLists(st.lists);
  EditRow(st.lists.plist, 0) = Fit("N3OWN     150000 @150000/3858.20N/07629.00W-own", kPListWidth);
  EditRow(st.lists.latest, 0) = Fit("N3OWN     150000 @150000/VELK 6.8a on line.", kLatestWidth);
  st.lists.heard_slots = 1;

  // The first byte picks the settings the intake branches on.
  uint8_t mode = size > 0 ? data[0] : 0;
  st.settings.aea = (mode & 1) ? -1 : 0;
  st.settings.packet_display = (mode & 2) ? 0 : -1;
  st.settings.dx_mode = (mode & 4) ? -1 : 0;
  st.settings.shared_port = (mode & 8) ? -1 : 0;
  st.settings.role = (mode & 16) ? 1 : 0;
  st.settings.grid_mode = (mode & 32) ? -1 : 0;
  st.settings.ignore_mode = (mode & 64) ? -1 : 0;
  st.screen = (mode & 128) ? Screen::View : Screen::Map;
  if (size > 0) {
    ++data;
    --size;
  }

  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const IntakeResult r = DoRcvPkt(st, std::string_view(input).substr(start, end - start));
    Check(!st.lists.status_word.empty());
    Check(!r.commit || (r.row >= 0 && r.row <= kListMaxEntries));
    Check(!r.commit || r.record.size() == static_cast<size_t>(kPListWidth));
    if (r.commit) CommitPosition(st, r.record, r.row);
    Check(st.lists.plist_count >= 0 && st.lists.plist_count <= kListMaxEntries);
    Check(st.lists.latest_count >= 0 && st.lists.latest_count <= kListMaxEntries);
    for (int i = 1; i <= st.lists.latest_count; ++i) {
      Check(st.lists.latest[i].size() == static_cast<size_t>(kLatestWidth));
      Check(st.lists.digis[i].size() == static_cast<size_t>(kDigisWidth));
    }
    for (int i = 0; i <= st.lists.plist_count; ++i) {
      Check(st.lists.plist[i].size() == static_cast<size_t>(kPListWidth));
    }
    Check(st.lists.all_count >= 0 && st.lists.all_count <= kListMaxEntries);
    for (int i = 1; i <= st.lists.all_count; ++i) Check(st.lists.all[i].size() <= static_cast<size_t>(kLatestWidth));
    Check(st.lists.dx_count >= 0 && st.lists.dx_count <= kListMaxEntries);
    for (int i = 1; i <= st.lists.dx_count; ++i) Check(st.lists.digis[i].size() == static_cast<size_t>(kDigisWidth));
    platform.now += 1;
    start = end + 1;
  }
  return 0;
}
