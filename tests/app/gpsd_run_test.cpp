// End to end through Debian's gpsd, fed by its gpsfake tool: the own position follows the log, also after gpsd restarts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

#include "app/mainloop.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "link/tnc.h"
#include "persist/config.h"
#include "platform/platform.h"
#include "platform/gpsd.h"
#include "platform/serial.h"
#include "tests/core/real_time_platform.h"
#include "tests/nav/nav_fixture.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

using test::RealTimePlatform;
using test::SteadyNow;

std::string Program(const char* name) {
  for (const char* dir : {"/usr/bin/", "/usr/sbin/", "/usr/local/bin/", "/usr/local/sbin/"}) {
    const std::string path = std::string(dir) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

bool Accepting(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// gpsfake (and the gpsd it starts) in a process group of its own, ended with it.
class GpsFake {
 public:
  ~GpsFake() { Stop(); }
  // Starts gpsfake playing log in a loop for a gpsd on port; false when gpsd never listened.
  bool Start(const std::string& log, int port, const std::string& output,
             const std::string& cycle_s = "0.05") {
    const std::string program = Program("gpsfake");
    const std::string p = std::to_string(port);
    // Whatever answers on the port from now on is this gpsd, not one still going away.
    if (!Quiet(port)) return false;
    port_ = port;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      FILE* out = std::freopen(output.c_str(), "a", stdout);
      if (out) dup2(fileno(out), 2);
      setenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin", 1);
      execl(program.c_str(), "gpsfake", "-q", "-c", cycle_s.c_str(), "-P", p.c_str(), log.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(pid_, pid_);
    const double deadline = SteadyNow() + 15;
    while (SteadyNow() < deadline) {
      if (Accepting(port)) return true;
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      usleep(50000);
    }
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(20000);
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // gpsd may outlive gpsfake a moment; the group is gone when nothing of it is left.
    for (int i = 0; i < 250 && kill(-pid_, 0) == 0; ++i) usleep(20000);
    pid_ = -1;
    Quiet(port_);
  }

 private:
  // Waits until nothing accepts on the port; false when something still does after 10 s.
  static bool Quiet(int port) {
    for (int i = 0; i < 200; ++i) {
      if (!Accepting(port)) return true;
      usleep(50000);
    }
    return false;
  }

  pid_t pid_ = -1;
  int port_ = 0;
};

// A log of a receiver driving north: one GGA, VTG and RMC a second; the position texts the
// station makes of it are collected in positions.
void WriteLog(const fs::path& file, int lat_degrees, std::set<std::string>& positions) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < 20; ++i) {
    char t[16], lat[16], text[32];
    std::snprintf(t, sizeof t, "1700%02d.00", i);
    std::snprintf(lat, sizeof lat, "%02d%07.4f", lat_degrees, 10.0 + i * 0.5);
    out << Sentence("GPGGA," + std::string(t) + "," + lat + ",N,07629.0000,W,1,08,0.9,5.0,M,,,,") << "\r\n";
    out << Sentence("GPVTG,000.0,T,,M,030.0,N,055.6,K") << "\r\n";
    out << Sentence("GPRMC," + std::string(t) + ",A," + lat + ",N,07629.0000,W,030.0,000.0,150126,,") << "\r\n";
    std::snprintf(text, sizeof text, "%02d%05.2fN/07629.00W", lat_degrees, 10.0 + i * 0.5);
    positions.insert(text);
  }
}

// A station at home whose second port is the gpsd on port, with its ports open.
std::unique_ptr<Station> GpsdStation(Platform& platform, const fs::path& dir, int port) {
  auto st = std::make_unique<Station>();
  st->platform = &platform;
  st->home = dir;
  ApplyDefaults(*st);
  AllocateLists(st->lists);
  EditRow(st->lists.plist, 0) = Fit("QX3AB-9   151200 @151200/3858.20N/07629.00W>Home", kPListWidth);
  st->settings.gps_mode = -1;
  st->settings.second_port = "gpsd:127.0.0.1:" + std::to_string(port);
  st->settings.device_refresh_s = 0.5;
  OpenPorts(*st);
  return st;
}

// Runs the station's main loop until its own position has taken `want` different positions
// of the set, or the time is up; returns the positions seen in order.
std::vector<std::string> Follow(Station& st, const std::set<std::string>& log, size_t want, double seconds) {
  std::vector<std::string> seen;
  const double deadline = SteadyNow() + seconds;
  while (SteadyNow() < deadline && seen.size() < want) {
    if (!LoopPass(st)) st.platform->Wait();
    const std::string position = Mid(st.lists.plist[0], 26, 18);
    if (log.count(position) && (seen.empty() || seen.back() != position)) seen.push_back(position);
  }
  return seen;
}

// The fix number of a sentence's time field in the logs here; -1 for none.
int FixOfTime(const std::string& time) {
  if (time.size() < 8 || time.compare(0, 4, "1700") != 0) return -1;
  return static_cast<int>(std::lround(Val(time.substr(4)) * 10));
}

// A client of its own on gpsd, to know the newest sentence gpsd has sent.
class GpsdProbe {
 public:
  explicit GpsdProbe(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    const std::string watch = kGpsdWatch;
    if (write(fd_, watch.data(), watch.size()) < 0) return;
  }
  ~GpsdProbe() { close(fd_); }
  // Reads what gpsd sent; returns the newest fix number of its GGA and RMC sentences (-1: none yet).
  int Newest() {
    pollfd p{fd_, POLLIN, 0};
    char buf[8192];
    while (poll(&p, 1, 0) > 0) {
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      text_.append(buf, static_cast<size_t>(n));
    }
    for (size_t end; (end = text_.find('\n')) != std::string::npos; text_.erase(0, end + 1)) {
      const std::string line = text_.substr(0, end);
      if (line.rfind("$GPGGA,", 0) == 0 || line.rfind("$GPRMC,", 0) == 0) {
        const int fix = FixOfTime(line.substr(7, line.find(',', 7) - 7));
        if (fix >= 0) newest_ = fix;
      }
    }
    return newest_;
  }

 private:
  int fd_ = -1;
  std::string text_;
  int newest_ = -1;
};

// True when a client of its own gets GGA or RMC sentences from the gpsd on port within seconds:
// when it does not, gpsd itself delivers nothing and the station cannot be at fault.
bool GpsdDelivers(int port, double seconds) {
  GpsdProbe probe(port);
  const double deadline = SteadyNow() + seconds;
  while (SteadyNow() < deadline) {
    if (probe.Newest() >= 0) return true;
    usleep(50000);
  }
  return false;
}

// Follows the own position while gpsfake plays log. A gpsd that gpsfake started on a loaded
// machine now and then delivers nothing to any client, so it is started once more before the run
// gives up (the station must then come back to it, as after any restart); gpsd_silent tells
// whether, after that, gpsd still sent no sentence to a client of its own either.
std::vector<std::string> FollowGpsd(Station& st, std::unique_ptr<GpsFake>& gpsfake, const fs::path& log,
                                    int port, const fs::path& output, const std::set<std::string>& set,
                                    size_t want, bool& gpsd_silent) {
  gpsd_silent = false;
  std::vector<std::string> seen = Follow(st, set, want, 30);
  if (seen.size() >= want) return seen;
  std::cerr << "gpsd delivered " << seen.size() << " of " << want << " positions to the station ("
            << (GpsdDelivers(port, 5) ? "but sends sentences" : "and no sentence to another client either")
            << "); starting it again\n";
  gpsfake = std::make_unique<GpsFake>();
  if (!gpsfake->Start(log.string(), port, output.string())) return seen;
  for (const std::string& p : Follow(st, set, want - seen.size(), 30)) seen.push_back(p);
  if (seen.size() < want) gpsd_silent = !GpsdDelivers(port, 5);
  return seen;
}

TEST(GpsdRun, OwnPositionFollowsTheLogAndComesBackAfterARestart) {
  if (Program("gpsd").empty() || Program("gpsfake").empty())
    GTEST_SKIP() << "gpsd and gpsfake are not installed (Debian packages gpsd and gpsd-clients)";
  char tmpl[] = "/tmp/velk-gpsd-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  std::set<std::string> first, second;
  WriteLog(dir / "north.nmea", 38, first);
  WriteLog(dir / "further.nmea", 40, second);
  const int port = FreeLoopbackPort();
  const fs::path output = dir / "gpsfake.txt";

  auto gpsfake = std::make_unique<GpsFake>();
  if (!gpsfake->Start((dir / "north.nmea").string(), port, output.string())) {
    const std::string why = ReadText(output);
    fs::remove_all(dir);
    GTEST_SKIP() << "gpsd cannot run here: " << why;
  }

  RealTimePlatform platform;
  auto st = GpsdStation(platform, dir, port);

  bool gpsd_silent = false;
  const std::vector<std::string> seen =
      FollowGpsd(*st, gpsfake, dir / "north.nmea", port, output, first, 3, gpsd_silent);
  if (gpsd_silent) {
    const std::string why = ReadText(output);
    fs::remove_all(dir);
    GTEST_SKIP() << "gpsd sent no sentence to any client here: " << why;
  }
  ASSERT_GE(seen.size(), 3u) << "the own position did not follow gpsd; gpsfake said: " << ReadText(output);
  // In the order of the log (it loops, so one wrap may come between).
  int rises = 0;
  for (size_t i = 1; i < seen.size(); ++i) rises += seen[i] > seen[i - 1];
  EXPECT_GE(rises, 1);

  // gpsd goes away and comes back with another log: the port is opened again and asks again.
  gpsfake->Stop();
  gpsfake = std::make_unique<GpsFake>();
  ASSERT_TRUE(gpsfake->Start((dir / "further.nmea").string(), port, output.string()));
  const bool back = !FollowGpsd(*st, gpsfake, dir / "further.nmea", port, output, second, 1, gpsd_silent).empty();
  if (gpsd_silent) {
    const std::string why = ReadText(output);
    fs::remove_all(dir);
    GTEST_SKIP() << "gpsd sent no sentence to any client here: " << why;
  }
  EXPECT_TRUE(back) << "no position after gpsd came back; gpsfake said: " << ReadText(output);
  gpsfake->Stop();
  fs::remove_all(dir);
}


// A log of a fast receiver: ten fixes a second (GGA, VTG and RMC each), a minute long; fix i
// is at 17:00 plus i tenths of a second and at latitude 38 10.00 + i hundredths of minutes.
constexpr int kFastFixes = 600;

void WriteFastLog(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < kFastFixes; ++i) {
    char t[16], lat[16];
    std::snprintf(t, sizeof t, "1700%04.1f", i / 10.0);
    if (i < 100) std::snprintf(t, sizeof t, "17000%03.1f", i / 10.0);
    std::snprintf(lat, sizeof lat, "38%05.2f", 10.0 + i * 0.01);
    out << Sentence("GPGGA," + std::string(t) + "," + lat + ",N,07629.00,W,1,08,0.9,5.0,M,,,,") << "\r\n";
    out << Sentence("GPVTG,000.0,T,,M,030.0,N,055.6,K") << "\r\n";
    out << Sentence("GPRMC," + std::string(t) + ",A," + lat + ",N,07629.00,W,030.0,000.0,150126,,") << "\r\n";
  }
}

// The fix number of the log that a position text gives; -1 for none.
int FixOfPosition(const std::string& position) {
  if (position.size() != 18 || position.compare(0, 2, "38") != 0) return -1;
  const int i = static_cast<int>(std::lround((Val(position.substr(2, 5)) - 10.0) * 100));
  return i >= 0 && i < kFastFixes ? i : -1;
}

TEST(GpsdRun, AtTenFixesASecondTheOwnPositionStaysWithinTwoSecondsOfTheNewestSentence) {
  if (Program("gpsd").empty() || Program("gpsfake").empty())
    GTEST_SKIP() << "gpsd and gpsfake are not installed (Debian packages gpsd and gpsd-clients)";
  char tmpl[] = "/tmp/velk-gpsd-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  WriteFastLog(dir / "fast.nmea");
  const int port = FreeLoopbackPort();
  GpsFake gpsfake;
  if (!gpsfake.Start((dir / "fast.nmea").string(), port, (dir / "gpsfake.txt").string(), "0.033")) {
    const std::string why = ReadText(dir / "gpsfake.txt");
    fs::remove_all(dir);
    GTEST_SKIP() << "gpsd cannot run here: " << why;
  }
  RealTimePlatform platform;
  auto st = GpsdStation(platform, dir, port);
  GpsdProbe probe(port);

  // Twelve seconds of the loop; the lag is read once the own position follows the log.
  double worst_s = 0;
  int samples = 0, last_own = -1, moves = 0;
  const double end = SteadyNow() + 12;
  while (SteadyNow() < end) {
    if (!LoopPass(*st)) st->platform->Wait();
    const int own = FixOfPosition(Mid(st->lists.plist[0], 26, 18));
    const int newest = probe.Newest();
    if (own < 0 || newest < 0) continue;
    if (own != last_own) ++moves;
    last_own = own;
    if (moves < 2) continue;
    const int behind = (newest - own + kFastFixes) % kFastFixes;  // the log loops
    worst_s = std::max(worst_s, behind / 10.0);
    ++samples;
  }
  gpsfake.Stop();
  fs::remove_all(dir);
  ASSERT_GE(moves, 5) << "the own position did not follow gpsd";
  ASSERT_GT(samples, 0);
  EXPECT_LE(worst_s, 2.0) << "the own position fell behind the newest sentence";
}

}  // namespace
}  // namespace velk::testing
