// A test platform for the link tests: a virtual clock, timed port input, captured output.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "link/tncsim.h"
#include "platform/platform.h"

namespace velk::test {

class LinkTestPlatform : public Platform {
 public:
  struct Port {
    bool open = false;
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

  double now = 43200;          // seconds since midnight
  double waited = 0;           // total virtual time waited
  int waits = 0;
  Port ports[2];
  std::deque<std::string> keys;
  std::vector<std::string> tones;
  Framebuffer fb;
  std::string screen_at_key;   // the text grid when the last key was taken

  // Text arrives on a port at a time from now.
  void Arrive(int port, double after_s, const std::string& text) {
    ports[port].arrivals.emplace_back(now + after_s, text);
  }
  // Unplugs a device: the open port fails at its next read or write.
  void Unplug(int port) { ports[port].present = false; }
  void Plug(int port) { ports[port].present = true; }

  double Seconds() override { return now; }
  std::string DateText() override { return "01-15-2026"; }
  std::string TimeText() override { return "12:00:00"; }
  int DayOfMonth() override { return 15; }
  void SetClock(int, int, int, double s) override { now = s; }
  void Wait(double max_s) override {
    if (max_s > 0.01) max_s = 0.01;
    if (max_s <= 0) max_s = 0.0001;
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
    size_t n = std::min<size_t>(max, p.incoming.size());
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
  bool SetGraphicsMode(GraphicsMode) override { return true; }
  bool SetPalette(int, int) override { return true; }
  bool SetTextRows(int) override { return true; }
  bool SetPage(int, int) override { return true; }
  Framebuffer& Screen() override { return fb; }
  void Present() override {}
  void Tone(double f, double ticks) override {
    tones.push_back(std::to_string(static_cast<int>(f)) + " " + std::to_string(ticks));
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
