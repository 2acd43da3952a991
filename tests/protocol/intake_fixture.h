// A fresh station with a fake platform for the intake tests: own station N3OWN, clock, tones.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/lists.h"
#include "core/text.h"
#include "tests/core/fake_platform.h"
#include "protocol/intake.h"
#include "app/commit.h"

namespace velk::testing {

using FakePlatform = test::FakePlatform;

// The own station N3OWN in row 0 at 38 58.20 N, 76 29.00 W with symbol "-", on day 15 at 12:00.
inline void PlaceOwnStation(Station& st) {
  EditRow(st.lists.plist, 0) = Fit("N3OWN     150000 @150000/3858.20N/07629.00W-own", kPListWidth);
  EditRow(st.lists.latest, 0) = Fit("N3OWN     150000 @150000/VELK 6.8a on line.", kLatestWidth);
  st.lists.heard_slots = 1;
  st.stamps.ddhhmm = "151200";
  st.stamps.receive_stamp = "151200 ";
  st.stamps.time_field = "@151200/";
}

// A station with empty lists (rows blank at their widths) and the own station in row 0.
struct IntakeFixture {
  FakePlatform platform;
  Station st;

  IntakeFixture() {
    st.platform = &platform;
    platform.ports[kTncPort].open = false;  // no TNC: the DTR switch is off
    platform.ports[kTncPort].modem = 0;
    for (int i = 0; i < kListRows; ++i) EditRow(st.lists.plist, i) = Spaces(kPListWidth);
    for (int i = 0; i < kListRows; ++i) EditRow(st.lists.latest, i) = Spaces(kLatestWidth);
    for (int i = 0; i < kListRows; ++i) EditRow(st.lists.all, i) = Spaces(kLatestWidth);
    for (int i = 0; i < kListRows; ++i) EditRow(st.lists.digis, i) = Spaces(kDigisWidth);
    PlaceOwnStation(st);
  }

  // Feeds one monitor line through the intake and the commit, as the drain does; `last` keeps
  // what the line left.
  bool Feed(const std::string& line) {
    last = DoRcvPkt(st, line);
    if (last.commit) CommitPosition(st, last.record, last.row);
    return last.commit;
  }
  IntakeResult last;

  // The row of a callsign in the P-List / LATEST list, or -1.
  int PRow(const std::string& call) const {
    for (int i = 0; i <= st.lists.plist_count; ++i)
      if (Left(st.lists.plist[i], 10) == Fit(call, 10)) return i;
    return -1;
  }
  int LRow(const std::string& call) const {
    for (int i = 0; i <= st.lists.latest_count; ++i)
      if (Left(st.lists.latest[i], 10) == Fit(call, 10)) return i;
    return -1;
  }
  std::string PRecord(const std::string& call) const {
    const int r = PRow(call);
    return r < 0 ? std::string() : RTrim(st.lists.plist[r]);
  }
  std::string LatestText(const std::string& call) const {
    const int r = LRow(call);
    return r < 0 ? std::string() : RTrim(Mid(st.lists.latest[r], 18));
  }
};

// The monitor lines of a demo play file (data/demo/NAME) by their time in the round, in order.
// Empty when the file cannot be read.
inline std::multimap<double, std::string> DemoPlay(const std::string& name) {
  std::ifstream in(std::string(VELK_SOURCE_DIR) + "/data/demo/" + name);
  std::multimap<double, std::string> play;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    play.emplace(Val(text), text.substr(text.find(' ') + 1));
  }
  return play;
}

}  // namespace velk::testing
