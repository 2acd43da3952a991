// libFuzzer target: any bytes as NMEA sentences from the GPS port, the shared TNC port and inside packets.
// Built by tests/fuzz/run_fuzz.sh 600 fuzz_nmea (clang, -fsanitize=fuzzer,address); not part of the gcc build.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/commit.h"
#include "app/drain.h"
#include "app/gps.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "nav/nmea.h"
#include "tests/nav/nav_fixture.h"

namespace {

using namespace velk;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Digits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

bool MinuteTail(const std::string& s) {
  if (s == "   ") return true;
  return s.size() == 3 && s[0] == '.' && s[1] >= '0' && s[1] <= '9' &&
         ((s[2] >= '0' && s[2] <= '9') || s[2] == ' ');
}

// A record the intake built holds a whole position: DDMM.mmN/DDDMM.mmE within range.
void CheckPosition(const std::string& record) {
  Check(record.size() == static_cast<size_t>(kPListWidth));
  const std::string p = Mid(record, 26, 18);
  // Decimals as the sentence gave them, or in the conversions' form ("31   " for whole minutes).
  Check(Digits(Mid(p, 1, 4)) && MinuteTail(Mid(p, 5, 3)));
  Check(Mid(p, 8, 1) == "N" || Mid(p, 8, 1) == "S");
  Check(Digits(Mid(p, 10, 5)) && MinuteTail(Mid(p, 15, 3)));
  Check(Mid(p, 18, 1) == "E" || Mid(p, 18, 1) == "W");
  Check(Val(Mid(p, 1, 2)) <= 90 && Val(Mid(p, 3, 2)) < 60);
  Check(Val(Mid(p, 10, 3)) <= 180 && Val(Mid(p, 13, 2)) < 60);
}

void CheckLists(const Station& st) {
  Check(st.lists.plist_count >= 0 && st.lists.plist_count <= kListMaxEntries);
  for (int i = 0; i <= st.lists.plist_count; ++i)
    Check(st.lists.plist[i].size() == static_cast<size_t>(kPListWidth));
  Check(st.lists.pending_fix_station >= -1 && st.lists.pending_fix_station <= st.lists.plist_count);
  Check(st.nav.log_count >= 0 && st.nav.log_count <= kNmeaLogQueue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velk::testing::NavPlatform platform;
  static Station st;  // built once; the parts the intake touches start afresh for each input
  st.platform = &platform;
  platform.now = 43200;
  platform.tones.clear();
  platform.ports[0].incoming.clear();
  platform.ports[1].incoming.clear();
  platform.ports[0].written.clear();
  platform.ports[1].written.clear();
  platform.ports[0].modem = 0;
  st.lists = Lists();
  st.loop = LoopState();
  st.link = LinkState();
  st.intake = IntakeState();
  st.nav = NavState();
  st.settings = Settings();
  AllocateLists(st.lists);
  velk::testing::PlaceOwnStation(st);

  // The first byte picks where the sentences come from and the settings they meet.
  const uint8_t mode = size > 0 ? data[0] : 0;
  st.settings.gga_option = (mode & 4) ? -1 : 0;
  st.settings.pdc_mode = (mode & 8) ? -1 : 0;
  st.settings.hsp = (mode & 16) ? -1 : 0;
  st.settings.timesync_request = (mode & 32) ? -1 : 0;
  st.settings.pc_clock_utc = (mode & 64) ? -1 : 0;
  st.settings.survey_lat = 38.97;
  st.settings.survey_lon = 76.48;
  st.screen = (mode & 128) ? Screen::View : Screen::Map;
  if (size > 0) {
    ++data;
    --size;
  }
  const std::string input(reinterpret_cast<const char*>(data), size);

  if ((mode & 3) == 0) {
    // The GPS port: the whole input waits there and acquisition cycles read it.
    platform.ports[1].incoming = input;
    for (int cycle = 0; cycle < 8 && !platform.ports[1].incoming.empty(); ++cycle) {
      GpsCycle(st);
      st.loop.last_nmea_poll_s = -1e9;
      CheckLists(st);
    }
    if (st.nav.pending_fix_time_s != 0) CheckPosition(st.nav.pending_fix);
    return 0;
  }

  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    std::string record = Spaces(kPListWidth);
    st.lists.commit_now = false;
    st.nav.course_speed_patched = false;
    st.nav.displaced_fix_station = -1;
    bool built = false;
    if ((mode & 3) == 3) {
      // The whole road of a TNC line: the intake, its hand-offs and the commits.
      st.settings.shared_port = (mode & 4) ? -1 : 0;
      HandleLine(st, line);
      TakeNmeaLog(st.nav);
      CheckLists(st);
      platform.now += 0.7;
      start = end + 1;
      continue;
    }
    if ((mode & 3) == 1) {
      st.lists.current = -1;
      st.nav.position_taken = false;
      st.nav.cycle_complete = false;
      built = DoNMEA(st, line, 0, Fit(st.lists.plist[0], 10), record);
    } else {
      // Inside a packet: the separator is the first ":" (or none at all).
      const size_t colon = line.find(':');
      const int sep = colon == std::string::npos ? 0 : static_cast<int>(colon) + 1;
      built = NmeaFromPacket(st, line, sep, Fit(Left(line, sep > 1 ? sep - 1 : 0), 10), record);
    }
    if (built) CheckPosition(record);
    if (st.nav.displaced_fix_station != -1) CheckPosition(st.nav.displaced_fix);
    const int row = st.lists.current;
    CommitDisplacedFix(st);
    CommitPatchedFix(st);
    if (built && st.lists.commit_now) {
      CommitPosition(st, record, row);
    }
    CommitPendingFix(st, platform.now);
    if (st.nav.pending_fix_time_s != 0) CheckPosition(st.nav.pending_fix);
    TakeNmeaLog(st.nav);
    CheckLists(st);
    platform.now += 0.7;
    start = end + 1;
  }
  return 0;
}
