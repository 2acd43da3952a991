// A station on a minimal in-memory platform for the map tests: settable clock, keys, port 2 bytes.
#pragma once

#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "map/view.h"
#include "tests/core/fake_platform.h"

namespace velk::maptest {


// A fresh station on the test platform, 640x350, view centred at (lat, lon) with a range.
struct MapStation {
  test::FakePlatform platform;
  std::unique_ptr<Station> st = std::make_unique<Station>();
  MapStation(double lat = 38.97, double lon = 76.48, double range = 16) {
    st->platform = &platform;
    st->stamps.ddhhmm = "151200";  // the time of the records Record() makes
    for (int i = 0; i < kListRows; ++i) EditRow(st->lists.plist, i) = Spaces(80);
    for (int i = 0; i < kListRows; ++i) EditRow(st->lists.latest, i) = Spaces(120);
    for (int i = 0; i < kListRows; ++i) EditRow(st->lists.digis, i) = Spaces(80);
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
