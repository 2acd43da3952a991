// libFuzzer target: any bytes as DF unit input, as the DF and power/height/gain fields of
// P-List records drawn in every PLOTS mode with the bearing crossing, and as typed answers
// to the own PHG and DF entries. Built by tests/fuzz/run_fuzz.sh; not part of the gcc build.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/commit.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "map/bearing_fix.h"
#include "map/df_plots.h"
#include "map/df_plots_state.h"
#include "map/plot.h"
#include "map/view.h"
#include "nav/df_unit.h"
#include "screens/df_entry.h"
#include "tests/core/fake_platform.h"

namespace {

using namespace velk;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Answers every question: the typed keys, then Enter for whatever is asked after them.
class FuzzPlatform : public test::FakePlatform {
 public:
  std::string PollKey() override {
    if (keys.empty()) return "\r";
    return FakePlatform::PollKey();
  }
};

void CheckRecords(const Station& st) {
  Check(st.lists.plist_count >= 0 && st.lists.plist_count <= kListMaxEntries);
  for (int i = 0; i <= st.lists.plist_count; ++i) Check(st.lists.plist[i].size() == 80u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzPlatform platform;
  static Station st;
  st.platform = &platform;
  platform.keys.clear();
  platform.ports[kSecondPort].incoming.clear();
  platform.tones.clear();
  st.lists = Lists();
  st.settings = Settings();
  st.df = DfPlotsState();
  st.df_unit = DfUnitState();
  st.map.plot = PlotState();
  AllocateLists(st.lists);
  EditRow(st.lists.plist, 0) = Fit("N3OWN     150000 @150000/3858.20N/07629.00W-own", kPListWidth);
  st.stamps.ddhhmm = "151200";
  st.screen = Screen::Map;
  st.map.centre_lat = st.map.cursor_lat = 38.97;
  st.map.centre_lon = st.map.cursor_lon = 76.48;
  st.map.cos_lat = 0.777;

  // The first byte: unit type, GPS, PLOTS mode and range; the second: the refresh period.
  const uint8_t mode = size > 0 ? data[0] : 0;
  const uint8_t period = size > 1 ? data[1] : 10;
  data += size > 2 ? 2 : size;
  size -= size > 2 ? 2 : size;
  st.settings.df_mode = (mode & 1) ? 99 : -1;
  st.settings.shared_port = (mode & 2) ? -1 : 0;
  st.map.plot.plots_mode = (mode >> 2) & 3;
  st.map.range = 1 << ((mode >> 4) & 15);
  st.settings.device_refresh_s = period % 32;
  SetScaleFactors(st);

  // Sections separated by newlines: the first is DF unit input, a section starting "K" is
  // typed answers, every other one a record (symbol, then columns 45 on; or "R" and a whole
  // record).
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  bool first = true;
  int row = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string part = input.substr(start, end - start);
    start = end + 1;
    if (first) {
      first = false;
      platform.ports[kSecondPort].incoming = part;
      const DfReading r = ReadDfUnit(st, st.lists.plist[0], 700);
      Check(r.record.size() == 80u);
      Check(r.changed == (r.result != "none"));
      if (r.changed) {
        Check(r.result.size() == 7 && r.result[3] == '/');
        const int b = std::atoi(r.result.substr(0, 3).c_str());
        Check(b >= 1 && b <= 360);
        CommitPosition(st, r.record, 0);
      }
      continue;
    }
    if (!part.empty() && part[0] == 'K') {
      for (size_t i = 1; i < part.size(); ++i) {
        platform.keys.push_back(part[i] == '|' ? std::string("\r") : std::string(1, part[i]));
      }
      if (part.size() % 2) EnterOwnPhg(st);
      else EnterDfBearing(st);
      CheckRecords(st);
      continue;
    }
    if (row >= kListMaxEntries) continue;
    std::string rec;
    if (!part.empty() && part[0] == 'R') {
      rec = Fit(part.substr(1), kPListWidth);
    } else {
      rec = Fit("FZ" + std::to_string(row) + "        151200 @151200/3858.20N/07629.00W", 43);
      rec += part.empty() ? std::string(1, '\\') : part;
      rec = Fit(rec, kPListWidth);
    }
    ++row;
    EditRow(st.lists.plist, row) = rec;
    st.lists.plist_count = row;
  }

  StationPass(st);
  st.df.signal_plot = true;
  st.df.strength_from = 1;
  st.df.strength_to = 10;
  RunDfSignalPlot(st);
  StationPass(st);
  FadeDfPlot(st);
  const BearingFix fix = CurrentFix(st);
  if (fix.found) {
    Check(fix.lines >= 2 && fix.spread_mi >= 0);
    st.map.cursor_lat = fix.lat;
    st.map.cursor_lon = fix.lon;
  }
  PlotCur(st);
  platform.now = std::fmod(platform.now + 11000, 86400.0);
  ExpireBearing(st);
  CheckRecords(st);
  return 0;
}
