// A small scripted platform for unit tests: settable clock, queued keys, port counts, recorded sounds.
#pragma once

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velk::test {

class FakePlatform : public Platform {
 public:
  double now = 43200;
  std::deque<std::string> keys;
  int waiting[2] = {0, 0};
  int modem = 3;
  std::vector<std::string> tones;          // "hz ticks" or "BEEP"
  std::set<GraphicsMode> refused_modes;
  int refuse_ega200_times = 0;             // refuses the first n 640x200 16-colour selections
  bool refuse_palette = false, refuse_43 = false, refuse_page = false;
  std::vector<GraphicsMode> modes_set;
  int waits = 0;
  int max_waits = -1;                      // throws NoMoreInput after this many waits (-1: never)
  Framebuffer fb;

  struct NoMoreInput {};

  double Seconds() override { return now; }
  std::string DateText() override { return "01-15-2026"; }
  std::string TimeText() override {
    const int s = static_cast<int>(now);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600 % 24, s / 60 % 60, s % 60);
    return buf;
  }
  int DayOfMonth() override { return 15; }
  void SetClock(int, int, int, double seconds) override { now = seconds; }
  void Wait(double max_s) override {
    if (max_waits >= 0 && waits >= max_waits) throw NoMoreInput{};
    ++waits;
    now += std::max(max_s, 1e-4);  // as the headless clock, never less than 0.1 ms
  }
  int OpenPort(int, const std::string&, int) override { return 0; }
  void ClosePort(int) override {}
  bool PortOpen(int) override { return true; }
  int PortWaiting(int port) override { return waiting[port]; }
  // Reading takes what waits: the port's text when given, else that many "x".
  std::string port_text[2];
  int PortRead(int port, std::string& out, int) override {
    out = port_text[port].empty() ? std::string(waiting[port], 'x') : port_text[port];
    port_text[port].clear();
    waiting[port] = 0;
    return 0;
  }
  int PortWrite(int, std::string_view) override { return 0; }
  int ModemControl(int) override { return modem; }
  void SetModemControl(int, int value) override { modem = value; }
  std::string PollKey() override {
    if (keys.empty()) return "";
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  bool SetGraphicsMode(GraphicsMode mode) override {
    if (refused_modes.count(mode)) return false;
    if (mode == GraphicsMode::Ega200 && refuse_ega200_times > 0) {
      --refuse_ega200_times;
      return false;
    }
    modes_set.push_back(mode);
    ResetFramebuffer(fb, 640, mode == GraphicsMode::Ega350 ? 350 : 200);
    fb.two_colour = mode == GraphicsMode::Cga2;
    return true;
  }
  bool SetPalette(int, int) override { return !refuse_palette; }
  bool SetTextRows(int rows) override { return !(rows == 43 && refuse_43); }
  bool SetPage(int drawn, int) override { return !(drawn == 1 && refuse_page); }
  Framebuffer& Screen() override { return fb; }
  void Present() override {}
  void Tone(double hz, double ticks) override {
    tones.push_back(std::to_string(static_cast<int>(hz)) + " " + std::to_string(static_cast<int>(ticks)));
  }
  void Beep() override { tones.push_back("BEEP"); }
  int RunShell() override { return 0; }
  // Once the keys run out, the window is closed (a quit request).
  bool quit_after_keys = false;
  bool TakeQuitRequest() override { return quit_after_keys && keys.empty(); }
};

}  // namespace velk::test
