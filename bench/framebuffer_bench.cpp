// Benchmarks of the framebuffer on the map-redraw path: lines, station symbols, fills, PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "platform/framebuffer.h"

namespace velk {
namespace {

struct MapPicture {
  std::vector<std::pair<int, int>> points;    // a polyline of map points, some off screen
  std::vector<std::pair<int, int>> stations;  // station reference points
};

MapPicture MakePicture() {
  MapPicture picture;
  std::mt19937 random(42);
  std::uniform_int_distribution<int> step(-12, 12), x(-40, 680), y(-30, 380);
  int px = 320, py = 175;
  for (int i = 0; i < 3000; ++i) {
    if (i % 200 == 0) {  // a new map feature starts somewhere else
      px = x(random);
      py = y(random);
    }
    px += step(random);
    py += step(random);
    picture.points.emplace_back(px, py);
  }
  for (int i = 0; i < 78; ++i) picture.stations.emplace_back(x(random) / 2 + 160, y(random) / 2 + 80);
  return picture;
}

// A full map redraw: clear, 3000 map points joined by lines, 78 stations each with a filled
// symbol, a course vector and a call label.
void DrawMap(Framebuffer& fb, const MapPicture& picture) {
  ClearScreen(fb);
  for (size_t i = 1; i < picture.points.size(); ++i) {
    if (i % 200 == 0) continue;
    Line(fb, picture.points[i - 1].first, picture.points[i - 1].second, picture.points[i].first,
         picture.points[i].second, 2 + static_cast<int>(i % 5), i % 3 ? 0xFFFF : 0xCCCC);
  }
  int n = 0;
  for (auto [sx, sy] : picture.stations) {
    PSet(fb, sx, sy, 15);
    if (n % 2) {
      Circle(fb, sx, sy, 6, 9);
      Paint(fb, sx, sy - 1, 9);
    } else {
      FilledBox(fb, sx - 4, sy - 4, sx + 5, sy + 3, 12);
      Line(fb, sx - 3, sy - 2, sx + 3, sy + 2, 0);
    }
    Line(fb, sx, sy, sx + 20, sy - 14, 15);
    PutText(fb, sy / 14 + 1, sx / 8 + 3, "N0CALL-9", 15, 0);
    ++n;
  }
}

void BM_MapRedraw(benchmark::State& state) {
  Framebuffer fb;
  ResetFramebuffer(fb, 640, 350);
  const MapPicture picture = MakePicture();
  for (auto _ : state) {
    DrawMap(fb, picture);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
}
BENCHMARK(BM_MapRedraw)->Unit(benchmark::kMillisecond);

void BM_FillWholeScreen(benchmark::State& state) {
  Framebuffer fb;
  ResetFramebuffer(fb, 640, 350);
  int colour = 1;
  for (auto _ : state) {
    Paint(fb, 320, 175, colour, 15);  // fill colour differs from the border: visited map used
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_FillWholeScreen)->Unit(benchmark::kMillisecond);

void BM_TextScreen(benchmark::State& state) {
  Framebuffer fb;
  ResetFramebuffer(fb, 640, 350);
  const std::string line(79, 'X');
  for (auto _ : state) {
    Locate(fb, 1, 1);
    for (int i = 0; i < 25; ++i) PrintText(fb, line + "\r\n");  // scrolls at the bottom
  }
}
BENCHMARK(BM_TextScreen)->Unit(benchmark::kMillisecond);

void BM_WritePng(benchmark::State& state) {
  Framebuffer fb;
  ResetFramebuffer(fb, 640, 350);
  DrawMap(fb, MakePicture());
  const std::string path = "/tmp/velk_bench_screen.png";
  for (auto _ : state) benchmark::DoNotOptimize(WritePng(fb, path));
  std::remove(path.c_str());
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
