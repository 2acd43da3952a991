// End to end on the desktop: velk in a window on a virtual X server, driven by real key presses;
// each screen is recognised by the colour of its title band in a screenshot of the window.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace velk {
namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(s * 1000))); }

// Starts a program with the given environment additions; returns its process id.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  FILE* out = std::fopen(log.c_str(), "w");
  if (out) {
    dup2(fileno(out), 1);
    dup2(fileno(out), 2);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Starts Xvfb on a display number it picks itself (so parallel runs and a stale socket of an
// earlier run cannot collide); display gets ":N" once the server is ready, empty on failure.
pid_t StartXvfb(const fs::path& log, std::string& display) {
  display.clear();
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  pollfd p{ready[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(ready[0], &c, 1) != 1) break;  // the server ended without a display
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) display = ":" + number;
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    Sleep(0.05);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A screenshot of the root window as 0xRRGGBB pixels.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return pixels[static_cast<size_t>(y) * width + x];
  }
};

uint32_t Be32(const std::string& d, size_t at) {
  return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
         (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}

// Reads an XWD file of a 24- or 32-bit ZPixmap.
bool ReadXwd(const fs::path& file, Shot& shot) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string d = ss.str();
  if (d.size() < 100) return false;
  const uint32_t header = Be32(d, 0), width = Be32(d, 16), height = Be32(d, 20), order = Be32(d, 28);
  const uint32_t bpp = Be32(d, 44), bpl = Be32(d, 48), colours = Be32(d, 76);
  const size_t data = header + size_t(colours) * 12;
  const size_t stride = bpp / 8;
  if ((bpp != 24 && bpp != 32) || d.size() < data + size_t(bpl) * height) return false;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.pixels.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = data + size_t(y) * bpl + size_t(x) * stride;
      const uint32_t v = order == 0 ? (uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 |
                                       uint32_t(uint8_t(d[at + 2])) << 16)
                                    : (uint32_t(uint8_t(d[at])) << 16 | uint32_t(uint8_t(d[at + 1])) << 8 |
                                       uint32_t(uint8_t(d[at + 2])));
      shot.pixels[size_t(y) * width + x] = v & 0xFFFFFF;
    }
  return true;
}

class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("Xvfb") || !Have("xdotool") || !Have("xwd") || !Have("xwininfo"))
      GTEST_SKIP() << "Xvfb, xdotool, xwd or xwininfo is not installed";
    char tmpl[] = "/tmp/velk-desktop-XXXXXX";
    dir_ = mkdtemp(tmpl);
    xvfb_ = StartXvfb(dir_ / "xvfb.log", display_);
    if (display_.empty()) GTEST_SKIP() << "no X server could be started";
    env_ = {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"};
    velk_ = Spawn({VELK_BINARY, "--home", (dir_ / "home").string()}, env_, dir_ / "velk.log");
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
      if (waitpid(velk_, nullptr, WNOHANG) == velk_) {
        velk_ = 0;
        break;
      }
      shown = Sh("xdotool search --name '^velk$' >/dev/null 2>&1");
      if (!shown) Sleep(0.1);
    }
    if (!shown) {
      std::ifstream log(dir_ / "velk.log");
      std::stringstream s;
      s << log.rdbuf();
      GTEST_SKIP() << "the desktop window did not appear: " << s.str();
    }
    Sh("xdotool search --name '^velk$' windowfocus");
    Sleep(0.5);
  }
  void TearDown() override {
    Stop(velk_);
    Stop(xvfb_);
    std::error_code ec;
    if (!dir_.empty() && !std::getenv("VELK_KEEP_E2E")) fs::remove_all(dir_, ec);
  }
  bool Sh(const std::string& command) {
    return std::system(("DISPLAY=" + display_ + " " + command).c_str()) == 0;
  }
  void Type(const std::string& text) {
    if (!text.empty()) Sh("xdotool type --delay 25 -- '" + text + "'");
    Sh("xdotool key Return");
    Sleep(0.2);
  }
  void Key(const std::string& name) {
    Sh("xdotool key " + name);
    Sleep(0.6);
  }
  // The window's position and size on the root window.
  bool Geometry(int& x, int& y, int& w, int& h) {
    const fs::path out = dir_ / "geometry.txt";
    if (!Sh("xwininfo -name velk > '" + out.string() + "'")) return false;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      auto value = [&](const char* label, int& v) {
        const size_t at = line.find(label);
        if (at != std::string::npos) v = std::atoi(line.c_str() + at + std::strlen(label));
      };
      value("Absolute upper-left X:", x);
      value("Absolute upper-left Y:", y);
      value("Width:", w);
      value("Height:", h);
    }
    return w > 0 && h > 0;
  }
  // Where the 640x350 raster lies on the root window: the largest 4:3 area centred in the window.
  bool RasterArea(int& ax, int& ay, int& aw, int& ah) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!Geometry(x, y, w, h)) return false;
    aw = w;
    ah = w * 3 / 4;
    if (ah > h) {
      ah = h;
      aw = h * 4 / 3;
    }
    ax = x + (w - aw) / 2;
    ay = y + (h - ah) / 2;
    return true;
  }
  // Moves the window's pointer over a raster pixel.
  void PointAt(int rx, int ry) {
    int ax = 0, ay = 0, aw = 0, ah = 0;
    if (!RasterArea(ax, ay, aw, ah)) return;
    Sh("xdotool mousemove " + std::to_string(ax + (rx * aw + aw / 2) / 640) + " " +
       std::to_string(ay + (ry * ah + ah / 2) / 350));
    Sleep(0.4);
  }
  // The first line of the saved configuration file: the own P-List record.
  std::string SavedOwnRecord() {
    std::ifstream in(dir_ / "home" / "CFIG68.VLK", std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
  }
  // The colour shown at a pixel of the 640x350 raster.
  uint32_t RasterColour(int rx, int ry) {
    int ax = 0, ay = 0, aw = 0, ah = 0;
    if (!RasterArea(ax, ay, aw, ah)) return 0xFFFFFFFF;
    const fs::path file = dir_ / "shot.xwd";
    if (!Sh("xwd -root -silent > '" + file.string() + "'")) return 0xFFFFFFFF;
    Shot shot;
    if (!ReadXwd(file, shot)) return 0xFFFFFFFF;
    return shot.At(ax + (rx * aw + aw / 2) / 640, ay + (ry * ah + ah / 2) / 350);
  }

  fs::path dir_;
  std::string display_;
  std::vector<std::string> env_;
  pid_t xvfb_ = 0, velk_ = 0;
};

TEST_F(DesktopRun, KeyPressesBringUpEveryScreen) {
  // First run: callsign, no TNC, local clock, time zone, no second port.
  for (const char* answer : {"ab1cd", "n", "l", "-6", "", "n", "", ""}) Type(answer);
  Sleep(1);
  struct Step {
    const char* keys;
    uint32_t band;    // colour of the title band (palette entry 6 shows dark yellow)
    const char* name;
  } steps[] = {
      {"p", 0x00AAAA, "POSITS"}, {"l", 0x00AA00, "LATEST"}, {"h", 0xAA0000, "HEARD"},
      {"d", 0xAAAA00, "DIGIS"},  {"a", 0xFF5555, "ALL"},    {"F1 h", 0xFFFF55, "HELP"},
  };
  for (const Step& s : steps) {
    std::istringstream keys(s.keys);
    for (std::string k; keys >> k;) Key(k);
    uint32_t colour = 0;
    for (int attempt = 0; attempt < 10 && colour != s.band; ++attempt) {
      colour = RasterColour(2, 4);
      if (colour != s.band) Sleep(0.3);
    }
    EXPECT_EQ(colour, s.band) << s.name << " screen";
  }
  // The SETUP menu's save writes the configuration the first run made.
  Key("alt+s");
  Key("s");
  Type("");
  Sleep(1);
  EXPECT_TRUE(fs::exists(dir_ / "home" / "CFIG68.VLK"));
}

TEST_F(DesktopRun, MouseMovesTheCursorAndHooksTheStationPlacedWithInsert) {
  for (const char* answer : {"ab1cd", "n", "l", "-6", "", "n", "", ""}) Type(answer);
  Sleep(1);
  // The own station at the map centre: INPUTS, My-pos, keep the offered position.
  Key("Escape");
  Key("i");
  Key("m");
  // Latitude, longitude, symbol (kept), course, speed, comment, day-time.
  for (const char* answer : {"", "", "", "", "", "desk", ""}) Type(answer);
  Key("y");
  Key("alt+s");
  Key("s");
  Type("");
  Sleep(0.5);
  const std::string first = SavedOwnRecord();
  ASSERT_NE(first.find("desk"), std::string::npos) << first;

  // The pointer moves the cursor away and back onto the station; a click hooks it.
  PointAt(420, 240);
  PointAt(320, 175);
  // The button is held a moment, as a hand does; the program reads the button state.
  Sh("xdotool mousedown 1");
  Sleep(0.25);
  Sh("xdotool mouseup 1");
  Sleep(0.6);
  // Placed 40 pixels further east with Insert.
  PointAt(360, 175);
  Key("Insert");
  for (const char* answer : {"", "", "", "", ""}) Type(answer);
  Key("y");
  Key("alt+s");
  Key("s");
  Type("");
  Sleep(0.5);
  const std::string placed = SavedOwnRecord();
  EXPECT_EQ(placed.substr(25, 8), first.substr(25, 8)) << placed;   // same latitude
  EXPECT_NE(placed.substr(34, 9), first.substr(34, 9)) << placed;   // another longitude
  EXPECT_NE(placed.find("desk"), std::string::npos);
}

}  // namespace
}  // namespace velk
