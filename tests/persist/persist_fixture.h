// A station in a temporary station directory (BAKS, HSTS, LOGS) on the fake platform, for the backup and log tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/layout.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "tests/core/fake_platform.h"

namespace velk::test {

// Gives each test its own station, wired to a fake platform and a temporary directory that is
// deleted afterwards. SetUp builds the screen, lists and a fixed clock; tests then queue keys, add
// stations or write files, call the code under test, and look at the screen text, beep count and
// files. The platform also captures port output and ends endless waits with an exception.
class PersistPlatform : public FakePlatform {
 public:
  // A test that waits this long (virtual seconds) without keys has a question nobody answers.
  double give_up_after_s = 7200;
  // Adds up all waits of a test and is not reset when a key arrives.
  double waited_s = 0;
  void Wait(double max_s) override {
    FakePlatform::Wait(max_s);
    waited_s += max_s;
    if (keys.empty() && waited_s > give_up_after_s) throw std::runtime_error("waiting for a key that never comes");
  }
  int PortWrite(int port, std::string_view bytes) override {
    // Only port 0 is recorded; writes to other ports are dropped but still report success.
    if (port == 0) tnc_out += bytes;
    return 0;
  }
  std::string tnc_out;
};

class PersistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/velk-persist-XXXXXX";
    home = mkdtemp(tmpl);
    for (const char* d : {"BAKS", "HSTS", "LOGS", "SYSTEM"}) std::filesystem::create_directories(home / d);
    st.home = home;
    st.platform = &fake;
    fake.SetGraphicsMode(GraphicsMode::Ega350);
    // 25 rows of 14 lines fill the 350 lines of the mode set just before.
    SetTextLayout(fake.fb, 25, 14);
    st.layout = ComputeLayout(st.display);
    AllocateLists(st.lists);
    EditRow(st.lists.plist, 0) = Fit("N3OWN     151200 @151200/3858.20N/07629.00W-own", 80);
    EditRow(st.lists.latest, 0) = Fit("N3OWN     151200 @151200/VELK 6.8a on line.", 120);
    // The three stamps must show the same time, day 20 at 15:30, which log file names such as
    // TK201530.HST are built from.
    st.stamps.ddhhmm = "201530";
    st.stamps.receive_stamp = "201530 ";
    st.stamps.time_field = "@201530/";
    st.settings.logging = 0;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }

  // Queues keys: each character of text, then Enter.
  void Type(const std::string& text) {
    for (char c : text) fake.keys.push_back(std::string(1, c));
    fake.keys.push_back("\r");
  }
  std::string Screen() const { return TextGrid(fake.fb); }
  bool OnScreen(const std::string& text) const { return Screen().find(text) != std::string::npos; }
  int Beeps() const { return static_cast<int>(std::count(fake.tones.begin(), fake.tones.end(), "BEEP")); }

  std::filesystem::path Path(const std::string& rel) const { return home / rel; }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Path(rel)); }
  std::string Read(const std::string& rel) const {
    // A missing file reads as an empty string, so use Exists to tell the two apart.
    std::ifstream in(Path(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& rel, const std::string& content) const {
    std::ofstream(Path(rel), std::ios::binary) << content;
  }

  // Adds a station to LATEST (with a beacon text) and to the P-List at a position.
  void AddStation(const std::string& call, const std::string& lat = "3900.00N", const std::string& lon = "07630.00W") {
    const int l = AddLatest(st, Fit(call, 10));
    // The callsign fills 10 columns, so the time stamp begins at the eleventh, as in the rows made
    // by SetUp.
    EditRow(st.lists.latest, l) = Fit(Fit(call, 10) + "201530 >beacon of " + call, 120);
    const int p = AddPList(st, Fit(call, 10));
    EditRow(st.lists.plist, p) = Fit(Fit(call, 10) + "201530 @201530/" + lat + "/" + lon + ">comment " + call, 80);
  }

  std::filesystem::path home;
  // Declared before st, which points to it, so it is destroyed after st.
  PersistPlatform fake;
  Station st;
};

}  // namespace velk::test
