// A station for the GPS tests: the intake tests' fake platform with a GPS port, a settable date and port output.
#pragma once

#include <string>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "nav/nmea.h"
#include "tests/protocol/intake_fixture.h"

namespace velk::testing {

// The fake platform with text waiting on the second port, what each port was sent, and a date.
class NavPlatform : public FakePlatform {
 public:
  std::string rx[2];                 // waiting on the TNC port and on the GPS port
  std::string sent[2];               // written to each port
  std::string date = "01-15-2026";

  std::string DateText() override { return date; }
  bool PortOpen(int) override { return true; }
  int PortWaiting(int port) override {
    return port == 0 || port == 1 ? static_cast<int>(rx[port].size()) : 0;
  }
  int PortRead(int port, std::string& out, int max) override {
    out.clear();
    if (port != 0 && port != 1) return 0;
    out = rx[port].substr(0, static_cast<size_t>(std::max(max, 0)));
    rx[port].erase(0, out.size());
    return 0;
  }
  int PortWrite(int port, std::string_view bytes) override {
    if (port == 0 || port == 1) sent[port].append(bytes);
    return 0;
  }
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
    st.lists.plist[0] = Fit("N3OWN     150000 @150000/3858.20N/07629.00W-own", kPListWidth);
    st.lists.latest[0] = Fit("N3OWN     150000 @150000/VELK 6.8a on line.", kLatestWidth);
    st.lists.heard_slots = 1;
    st.stamps.ddhhmm = "151200";
    st.stamps.receive_stamp = "151200 ";
    st.stamps.time_field = "@151200/";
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
