// The fake platform of the unit tests: a virtual clock, keys, ports with timed input and
// captured output, a framebuffer, tones, display modes that can be refused, a window mouse.
#pragma once

#include <algorithm>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/tncsim.h"
#include "platform/platform.h"

namespace velk::test {

class FakePlatform : public Platform {
 public:
  struct Port {
    bool open = true;          // open from the start; OpenPort opens it again
    bool present = true;       // the device exists (false: unplugged)
    std::string name;
    int baud = 0;
    int opens = 0;
    int modem = 3;
    std::string incoming;      // arrived, waiting to be read
    std::string written;       // every byte written since the start
    std::deque<std::pair<double, std::string>> arrivals;  // (time, text) still to arrive
    TncSim* sim = nullptr;     // when set, writes go to it and its output arrives
  };

  FakePlatform() { ResetFramebuffer(fb, 640, 350); }

  double now = 43200;          // seconds since midnight
  double waited = 0;           // total virtual time waited
  int waits = 0;
  int max_waits = -1;          // throws NoMoreInput after this many waits (-1: never)
  struct NoMoreInput {};
  Port ports[2];
  std::deque<std::string> keys;
  std::string screen_at_key;   // the text grid when the last key was taken
  // Once the keys run out (and the main loop has made a pass, when loop_passes is given),
  // the window is closed: the next wait ends the session.
  bool quit_after_keys = false;
  const long* loop_passes = nullptr;
  bool session_ended = false;
  std::vector<std::string> tones;  // "hz ticks" or "BEEP"
  Framebuffer fb;

  std::set<GraphicsMode> refused_modes;
  int refuse_ega200_times = 0;  // refuses the first n 640x200 16-colour selections
  bool refuse_palette = false, refuse_43 = false, refuse_page = false;
  std::vector<GraphicsMode> modes_set;

  bool mouse = false;          // the window's pointer is seen
  int mouse_x = 0, mouse_y = 0, mouse_buttons = 0;

  // Text arrives on a port now, or at a time from now.
  void Arrive(int port, double after_s, const std::string& text) {
    ports[port].arrivals.emplace_back(now + after_s, text);
  }
  void Feed(int port, const std::string& text) { ports[port].incoming += text; }
  // Unplugs a device: the open port fails at its next read or write.
  void Unplug(int port) { ports[port].present = false; }
  void Plug(int port) { ports[port].present = true; }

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
  // Steps of at most 10 ms and at least 0.1 ms, as the headless clock; midnight wraps.
  void Wait(double max_s) override {
    if (max_waits >= 0 && waits >= max_waits) throw NoMoreInput{};
    if (quit_after_keys && keys.empty() && !session_ended && (!loop_passes || *loop_passes > 0)) {
      session_ended = true;
      throw SessionEnd{0};
    }
    max_s = std::clamp(max_s, 1e-4, 0.01);
    now += max_s;
    if (now >= 86400) now -= 86400;
    waited += max_s;
    ++waits;
    Pump();
  }

  int OpenPort(int port, const std::string& name, int baud) override {
    Port& p = ports[port];
    if (!p.present) return kErrNotFound;
    p.open = true;
    p.name = name;
    p.baud = baud;
    p.opens += 1;
    return 0;
  }
  void ClosePort(int port) override { ports[port].open = false; }
  bool PortOpen(int port) override { return ports[port].open; }
  int PortWaiting(int port) override {
    Pump();
    Port& p = ports[port];
    return p.open ? static_cast<int>(p.incoming.size()) : 0;
  }
  int PortRead(int port, std::string& out, int max) override {
    Pump();
    Port& p = ports[port];
    out.clear();
    if (!p.open) return 0;
    if (!p.present) {
      p.open = false;
      return kErrDeviceIo;
    }
    const size_t n = std::min<size_t>(max, p.incoming.size());
    out = p.incoming.substr(0, n);
    p.incoming.erase(0, n);
    return 0;
  }
  int PortWrite(int port, std::string_view bytes) override {
    Port& p = ports[port];
    if (!p.open) return 0;
    if (!p.present) {
      p.open = false;
      return kErrDeviceIo;
    }
    p.written.append(bytes);
    if (p.sim) p.sim->Receive(bytes, now);
    Pump();
    return 0;
  }
  int PortError(int port) override {
    Pump();
    Port& p = ports[port];
    if (!p.open || p.present) return 0;
    p.open = false;
    return kErrDeviceIo;
  }
  int ModemControl(int port) override { return ports[port].modem; }
  void SetModemControl(int port, int value) override { ports[port].modem = value; }

  std::string PollKey() override {
    if (keys.empty()) return {};
    std::string k = keys.front();
    keys.pop_front();
    if (!k.empty()) screen_at_key = TextGrid(fb);
    return k;
  }
  bool PollMouse(int& x, int& y, int& buttons) override {
    if (!mouse) return false;
    x = mouse_x;
    y = mouse_y;
    buttons = mouse_buttons;
    return true;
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
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g %g", hz, ticks);
    tones.push_back(buf);
  }
  void Beep() override { tones.push_back("BEEP"); }
  int RunShell() override { return 0; }

 private:
  void Pump() {
    for (Port& p : ports) {
      while (!p.arrivals.empty() && p.arrivals.front().first <= now + 1e-9) {
        if (p.open && p.present) p.incoming += p.arrivals.front().second;
        p.arrivals.pop_front();
      }
      if (p.sim) {
        p.sim->Advance(now);
        std::string out = p.sim->TakeOutput();
        if (p.open && p.present) p.incoming += out;
      }
    }
  }
};

}  // namespace velk::test
