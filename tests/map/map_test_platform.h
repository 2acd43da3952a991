// A platform for the map file tests: a framebuffer, a clock that moves on each wait, queued keys.
#pragma once

#include <deque>
#include <string>

#include "platform/platform.h"

namespace velk::maptest {

// Stands in for the real platform with no hardware and no real waiting: time moves only when a
// test waits or sets the clock, and keys come from a queue the test fills. Drawing goes to a plain
// framebuffer that the test reads afterwards. The date and time texts stay fixed while clock_s
// moves.
class MapTestPlatform : public Platform {
 public:
  Framebuffer fb;
  std::deque<std::string> keys;   // keys PollKey hands out, one per call
  int polls = 0;                  // PollKey calls
  double clock_s = 36000;

  double Seconds() override { return clock_s; }
  std::string DateText() override { return "01-15-2026"; }
  std::string TimeText() override { return "12:00:00"; }
  int DayOfMonth() override { return 15; }
  void SetClock(int, int, int, double s) override { clock_s = s; }
  // A wait of zero or less still moves the clock by 0.01 s, so a loop that polls until a time is
  // reached comes to an end.
  void Wait(double max_s) override { clock_s += max_s > 0 ? max_s : 0.01; }
  int OpenPort(int, const std::string&, int) override { return 0; }
  void ClosePort(int) override {}
  bool PortOpen(int) override { return false; }
  int PortWaiting(int) override { return 0; }
  int PortRead(int, std::string&, int) override { return 0; }
  int PortWrite(int, std::string_view) override { return 0; }
  int ModemControl(int) override { return 0; }
  void SetModemControl(int, int) override {}
  std::string PollKey() override {
    ++polls;
    // An empty string means no key, so a test can also queue "" to let one poll pass.
    if (keys.empty()) return "";
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  bool SetGraphicsMode(GraphicsMode) override { return true; }
  bool SetPalette(int, int) override { return true; }
  bool SetTextRows(int) override { return true; }
  bool SetPage(int, int) override { return true; }
  Framebuffer& Screen() override { return fb; }
  void Present() override {}
  void Tone(double, double) override {}
  void Beep() override {}
  int RunShell() override { return 0; }
};

}  // namespace velk::maptest
