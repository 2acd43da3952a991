// Track histories written over a long run of the intake: every moved position once, never a station not yet placed.
#include <set>
#include <sstream>
#include <string>

#include "app/drain.h"
#include "persist/track_history.h"
#include "tests/persist/persist_fixture.h"

namespace velk::test {
namespace {

class TrackHistoryRun : public PersistTest {};

// 120 stations (more than the P-List keeps, so rows are given up and taken anew) each moving
// 30 times: every save restarts the memory while new stations wait for their first position.
TEST_F(TrackHistoryRun, EveryMoveIsWrittenOnceAndNoStationAtZero) {
  st.settings.logging = -1;
  constexpr int kStations = 120, kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    for (int s = 0; s < kStations; ++s) {
      char line[80];
      std::snprintf(line, sizeof line, "QX%dT>VELK:!%02d%02d.%02dN/0%02d%02d.%02dW>", s, 30 + s / 10, round,
                    s % 10 * 10, 70 + s % 20, round, s % 7 * 10);
      HandleLine(st, line);
    }
  }
  WriteTrackMemory(st);  // the end of the session writes what is left
  EXPECT_EQ(WriteTrackMemory(st), "");

  std::istringstream in(Read("HSTS/TK201530.HST"));
  std::set<std::string> seen;
  int lines = 0;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    ++lines;
    EXPECT_EQ(l.find("0000.00N/00000.00W"), std::string::npos) << l;
    EXPECT_TRUE(seen.insert(l).second) << "twice: " << l;
  }
  EXPECT_EQ(lines, kStations * kRounds);
}

// A save during a commit restarts the memory with the committed station's new record, once.
TEST_F(TrackHistoryRun, TheRestartedMemoryHoldsTheNewRecord) {
  st.settings.logging = -1;
  for (int i = 0; i < kTrackRows - 3; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "QX1AA>VELK:!%02d%02d.00N/07630.00W>", 30 + i / 60, i % 60);
    HandleLine(st, line);
  }
  ASSERT_EQ(st.lists.track_count, kTrackRows - 3);
  HandleLine(st, "QX1BB>VELK:!3800.00N/07700.00W>new");  // the 198th record: the memory is saved
  ASSERT_EQ(st.lists.track_count, 2);
  EXPECT_EQ(RTrim(st.lists.track[2]), "QX1BB     201530 !******/3800.00N/07700.00W>new");
  HandleLine(st, "QX1BB>VELK:!3801.00N/07700.00W>new");
  EXPECT_EQ(st.lists.track_count, 3);
  EXPECT_EQ(WriteTrackMemory(st).find("saved in"), 0u + std::string("track memory ").size());
  const std::string file = Read("HSTS/TK201530.HST");
  EXPECT_EQ(file.find("3800.00N"), file.rfind("3800.00N"));
}

}  // namespace
}  // namespace velk::test
