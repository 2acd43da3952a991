// A station on a fake 640x350 screen for the screen and keyboard tests, with helpers to type and read rows.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/layout.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "tests/core/fake_platform.h"

namespace velk::test {

// A fake platform whose waits end the test once the typed keys are long used up.
class ScreenPlatform : public FakePlatform {
 public:
  void Wait(double max_s) override {
    FakePlatform::Wait(max_s);
    if (keys.empty() && ++idle_waits > kMaxIdleWaits) throw std::runtime_error("waiting for a key that never comes");
  }
  void Tone(double hz, double ticks) override { FakePlatform::Tone(hz, ticks); }
  int PortWrite(int port, std::string_view bytes) override {
    if (port == 0) tnc_out += bytes;
    return 0;
  }
  static constexpr int kMaxIdleWaits = 200000;
  int idle_waits = 0;
  std::string tnc_out;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &fake;
    fake.SetGraphicsMode(GraphicsMode::Ega350);
    SetTextLayout(fake.fb, 25, 14);
    st.layout = ComputeLayout(st.display);
    AllocateLists(st.lists);
    EditRow(st.lists.plist, 0) = Fit("AB1CD     151200 @151200/3859.11N/07629.15W-home", 80);
    EditRow(st.lists.latest, 0) = Fit("AB1CD     151200 @151200/VELK on line", 120);
    st.settings.tnc_port = "SIM";
  }
  // Queues keys: each character of text, then Enter when enter is set.
  void Type(const std::string& text, bool enter = true) {
    for (char c : text) fake.keys.push_back(std::string(1, c));
    if (enter) fake.keys.push_back("\r");
  }
  void Key(const std::string& key) { fake.keys.push_back(key); }
  // Screen text row (1-based), blanks on the right removed.
  std::string Row(int row) const {
    std::istringstream in(TextGrid(fake.fb));
    std::string line;
    for (int i = 1; std::getline(in, line); ++i)
      if (i == row) return line;
    return "";
  }
  std::string Screen() const { return TextGrid(fake.fb); }
  // Adds a station to the LATEST list (and the P-List when with_position).
  int AddStation(const std::string& call, const std::string& ddhhmm, bool with_position = true) {
    const int l = AddLatest(st, call);
    EditRow(st.lists.latest, l) = Fit(Fit(call, 10) + ddhhmm + " >beacon of " + call, 120);
    if (with_position) {
      const int p = AddPList(st, call);
      EditRow(st.lists.plist, p) = Fit(Fit(call, 10) + ddhhmm + " @" + ddhhmm + "/3900.00N/07630.00W>", 80);
    }
    return l;
  }

  ScreenPlatform fake;
  Station st;
};

}  // namespace velk::test
