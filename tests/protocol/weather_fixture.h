// A station on a fake 640x350 screen for the weather and telemetry tests: typed keys, second-port input, tones.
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

class WeatherPlatform : public FakePlatform {
 public:
  std::string port2;        // bytes waiting on the second port
  int idle_waits = 0;
  int PortWaiting(int port) override { return port == kSecondPort ? static_cast<int>(port2.size()) : 0; }
  int PortRead(int port, std::string& out, int max) override {
    if (port != kSecondPort) return 0;
    out = port2.substr(0, static_cast<size_t>(max));
    port2.erase(0, out.size());
    return 0;
  }
  void Wait(double max_s) override {
    FakePlatform::Wait(max_s);
    if (keys.empty() && ++idle_waits > 100000) throw std::runtime_error("waiting for a key that never comes");
  }
};

class WeatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.platform = &fake;
    fake.SetGraphicsMode(GraphicsMode::Ega350);
    SetTextLayout(fake.fb, 25, 14);
    st.layout = ComputeLayout(st.display);
    AllocateLists(st.lists);
    st.lists.plist[0] = Fit("QX3AB-9   151200 @151200/3859.00N/07630.00W_", kPListWidth);
    st.lists.latest[0] = Fit("QX3AB-9   151200 @151200/VELK on line", kLatestWidth);
    st.stamps.ddhhmm = "151200";
    st.stamps.receive_stamp = "151200 ";
    st.stamps.time_field = "@151200/";
    st.map.centre_lat = 38.98;
    st.map.centre_lon = 76.5;
    st.map.range = 64;
  }
  void Type(const std::string& text) {
    for (char c : text) fake.keys.push_back(std::string(1, c));
    fake.keys.push_back("\r");
  }
  // Adds a P-List row and returns its index.
  int AddRow(const std::string& text) {
    const int row = ++st.lists.plist_count;
    st.lists.plist[row] = Fit(text, kPListWidth);
    return row;
  }
  // Screen text row (1-based), blanks on the right removed.
  std::string Row(int row) const {
    std::istringstream in(TextGrid(fake.fb));
    std::string line;
    for (int i = 1; std::getline(in, line); ++i)
      if (i == row) return line;
    return "";
  }

  WeatherPlatform fake;
  Station st;
};

}  // namespace velk::test
