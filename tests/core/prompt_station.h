// A station on the fake platform for the prompt, configuration and menu tests: typed lines,
// a guard against questions nobody answers, and the text rows of the screen.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/station.h"
#include "tests/core/fake_platform.h"

namespace velk {

class PromptPlatform : public test::FakePlatform {
 public:
  double waited = 0;             // total virtual time waited
  double give_up_after = 3600;   // a test that waits this long without keys has hung
  std::vector<std::string> devices;  // the serial devices present
  std::vector<std::string> bands;    // the foot band (row 24) each time Enter is taken

  std::vector<std::string> SerialDevices() override { return devices; }
  std::string PollKey() override {
    if (!keys.empty() && keys.front() == "\r") bands.push_back(Row(24));
    return FakePlatform::PollKey();
  }

  // One key per character, then Enter.
  void Line(const std::string& text) {
    for (char c : text) keys.push_back(std::string(1, c));
    keys.push_back("\r");
  }
  void Key(const std::string& key) { keys.push_back(key); }
  int Beeps() const { return static_cast<int>(std::count(tones.begin(), tones.end(), "BEEP")); }
  // Row of the text grid (1-based), blanks on the right removed.
  std::string Row(int row) const {
    std::string line(fb.text_chars.begin() + (row - 1) * 80, fb.text_chars.begin() + row * 80);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  void Wait(double max_s) override {
    FakePlatform::Wait(max_s);
    waited += max_s;
    if (waited > give_up_after) throw std::runtime_error("waited without input");
  }
};

// A fresh station on that platform with fixed time strings.
struct TestStation {
  PromptPlatform platform;
  Station st;
  TestStation() {
    st.platform = &platform;
    st.stamps.ddhhmm = "151200";
    st.stamps.receive_stamp = "151200 ";
    st.stamps.time_field = "@151200/";
  }
};

}  // namespace velk
