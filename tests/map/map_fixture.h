// A station on a minimal in-memory platform for the map tests: settable clock, keys, port 2 bytes.
#pragma once

#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/view.h"
#include "platform/platform.h"

namespace velk::maptest {

class MapTestPlatform : public Platform {
 public:
  MapTestPlatform() { ResetFramebuffer(fb, 640, 350); }
  double Seconds() override { return now; }
  std::string DateText() override { return "01-15-2026"; }
  std::string TimeText() override { return "12:00:00"; }
  int DayOfMonth() override { return 15; }
  void SetClock(int, int, int, double s) override { now = s; }
  void Wait(double max_s) override { now += max_s; }
  int OpenPort(int, const std::string&, int) override { return 0; }
  void ClosePort(int) override {}
  bool PortOpen(int) override { return true; }
  int PortWaiting(int port) override { return port == kSecondPort ? static_cast<int>(port2.size()) : 0; }
  int PortRead(int port, std::string& out, int max) override {
    out.clear();
    if (port != kSecondPort) return 0;
    out = port2.substr(0, max);
    port2.erase(0, out.size());
    return 0;
  }
  int PortWrite(int, std::string_view) override { return 0; }
  int ModemControl(int) override { return 0; }
  void SetModemControl(int, int) override {}
  std::string PollKey() override {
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
  bool PollMouse(int& x, int& y, int& buttons) override {
    if (!mouse) return false;
    x = mouse_x;
    y = mouse_y;
    buttons = mouse_buttons;
    return true;
  }

  Framebuffer fb;
  double now = 43200;
  std::deque<std::string> keys;
  std::string port2;
  bool mouse = false;
  int mouse_x = 0, mouse_y = 0, mouse_buttons = 0;
};

// A fresh station on the test platform, 640x350, view centred at (lat, lon) with a range.
struct MapStation {
  MapTestPlatform platform;
  std::unique_ptr<Station> st = std::make_unique<Station>();
  MapStation(double lat = 38.97, double lon = 76.48, double range = 16) {
    st->platform = &platform;
    st->stamps.ddhhmm = "151200";  // the time of the records Record() makes
    for (auto& row : st->lists.plist) row = Spaces(80);
    for (auto& row : st->lists.latest) row = Spaces(120);
    for (auto& row : st->lists.digis) row = Spaces(80);
    SetView(lat, lon, range);
  }
  void SetView(double lat, double lon, double range) {
    MapView& v = st->map;
    v.centre_lat = v.cursor_lat = lat;
    v.centre_lon = v.cursor_lon = lon;
    v.range = range;
    v.cos_lat = std::cos(lat / 57.296);
    SetScaleFactors(*st);
  }
  Framebuffer& fb() { return platform.fb; }
  int Count(int colour) const {
    int n = 0;
    for (uint8_t p : platform.fb.pixels) n += p == colour;
    return n;
  }
  int NonZero() const {
    int n = 0;
    for (uint8_t p : platform.fb.pixels) n += p != 0;
    return n;
  }
  std::string Row(int r) const {
    std::string grid = TextGrid(platform.fb);
    int line = 1;
    size_t start = 0;
    while (line < r && start != std::string::npos) {
      start = grid.find('\n', start);
      if (start != std::string::npos) ++start;
      ++line;
    }
    if (start == std::string::npos) return "";
    return grid.substr(start, grid.find('\n', start) - start);
  }
};

// A P-List record: call, receipt, time field, position text, symbol, then the rest from 45.
inline std::string Record(const std::string& call, const std::string& lat, const std::string& lon,
                          char symbol, const std::string& rest = "",
                          const std::string& time_field = "@151200/") {
  std::string rec = Spaces(80);
  WriteAt(rec, 1, call);
  WriteAt(rec, 11, "151200 ");
  WriteAt(rec, 18, time_field);
  WriteAt(rec, 26, lat);
  WriteAt(rec, 34, "/");
  WriteAt(rec, 35, lon);
  WriteAt(rec, 44, std::string(1, symbol));
  WriteAt(rec, 45, rest);
  return Fit(rec, 80);
}

}  // namespace velk::maptest
