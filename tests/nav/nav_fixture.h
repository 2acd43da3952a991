// A station for the GPS tests: the intake tests' fake platform with a settable date.
#pragma once

#include <string>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "nav/nmea.h"
#include "tests/protocol/intake_fixture.h"

namespace velk::testing {

// The fake platform with a settable date.
class NavPlatform : public FakePlatform {
 public:
  std::string date = "01-15-2026";
  std::string DateText() override { return date; }
};

// "$" + body + "*" + its checksum.
inline std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  static const char* kHex = "0123456789ABCDEF";
  return "$" + body + "*" + kHex[(sum >> 4) & 15] + kHex[sum & 15];
}

// The own station N3OWN at 38 58.20 N, 76 29.00 W with symbol "-", empty lists, day 15 12:00.
struct NavFixture {
  NavPlatform platform;
  Station st;

  NavFixture() {
    st.platform = &platform;
    AllocateLists(st.lists);
    PlaceOwnStation(st);
  }

  std::string Own() const { return RTrim(st.lists.plist[0]); }
  int PRow(const std::string& call) const {
    for (int i = 0; i <= st.lists.plist_count; ++i)
      if (Left(st.lists.plist[i], 10) == Fit(call, 10)) return i;
    return -1;
  }
  // The own receiver's sentence through the intake, as an acquisition cycle hands it.
  bool FromGps(const std::string& sentence) {
    std::string record = st.commit_record;
    const bool built = DoNMEA(st, sentence, 0, Fit(st.lists.plist[0], 10), record);
    if (built) st.commit_record = record;
    return built;
  }
  std::string TopLine() { return Left(TextGrid(platform.fb), 80); }
};

}  // namespace velk::testing
