// A fresh station with a fake platform for the intake tests: own station N3OWN, clock, tones.
#pragma once

#include <string>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"
#include "protocol/intake.h"
#include "app/commit.h"

namespace velk::testing {

// Clock, modem lines, tones and a framebuffer; nothing else does anything.
class FakePlatform : public Platform {
 public:
  double now = 43200;
  int modem = 0;
  bool tnc_open = false;
  std::vector<std::pair<double, double>> tones;
  Framebuffer fb;

  double Seconds() override { return now; }
  std::string DateText() override { return "01-15-2026"; }
  std::string TimeText() override { return "12:00:00"; }
  int DayOfMonth() override { return 15; }
  void SetClock(int, int, int, double s) override { now = s; }
  void Wait(double s) override { now += s; }
  int OpenPort(int, const std::string&, int) override { return 0; }
  void ClosePort(int) override {}
  bool PortOpen(int) override { return tnc_open; }
  int PortWaiting(int) override { return 0; }
  int PortRead(int, std::string&, int) override { return 0; }
  int PortWrite(int, std::string_view) override { return 0; }
  int ModemControl(int) override { return modem; }
  void SetModemControl(int, int v) override { modem = v; }
  std::string PollKey() override { return ""; }
  bool SetGraphicsMode(GraphicsMode) override { return true; }
  bool SetPalette(int, int) override { return true; }
  bool SetTextRows(int) override { return true; }
  bool SetPage(int, int) override { return true; }
  Framebuffer& Screen() override { return fb; }
  void Present() override {}
  void Tone(double f, double t) override { tones.emplace_back(f, t); }
  void Beep() override { tones.emplace_back(0, 0); }
  int RunShell() override { return 0; }
};

// A station with empty lists (rows blank at their widths) and the own station in row 0.
struct IntakeFixture {
  FakePlatform platform;
  Station st;

  IntakeFixture() {
    st.platform = &platform;
    for (auto& r : st.lists.plist) r = Spaces(kPListWidth);
    for (auto& r : st.lists.latest) r = Spaces(kLatestWidth);
    for (auto& r : st.lists.all) r = Spaces(kLatestWidth);
    for (auto& r : st.lists.digis) r = Spaces(kDigisWidth);
    st.lists.plist[0] = Fit("N3OWN     150000 @150000/3858.20N/07629.00W-own", kPListWidth);
    st.lists.latest[0] = Fit("N3OWN     150000 @150000/VELK 6.8a on line.", kLatestWidth);
    st.lists.heard_slots = 1;
    st.stamps.ddhhmm = "151200";
    st.stamps.receive_stamp = "151200 ";
    st.stamps.time_field = "@151200/";
  }

  // Feeds one monitor line through the intake and the commit, as the drain does.
  bool Feed(const std::string& line) {
    std::string record, follow_up;
    const bool due = DoRcvPkt(st, line, record, follow_up);
    if (due) {
      st.commit_record = record;
      CommitPosition(st);
    }
    return due;
  }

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

}  // namespace velk::testing
