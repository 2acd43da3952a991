// Monitor lines per second through the whole headless program with the map shown: mixed lines
// from 3,000 or more stations arrive through the script's tnc command, 50 at a time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/lists.h"
#include "bench/alloc_count.h"
#include "bench/traffic_mix.h"
#include "core/station.h"
#include "core/text.h"
#include "persist/config.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace velk {
namespace {

// 50,000 lines over 3,000 stations are 16 full rounds and a part of a 17th, so most lines come
// from a station that was heard before.
constexpr int kStations = 3000;
constexpr int kLines = 50000;
constexpr int kBatch = 50;

// Line n of the feed: position forms, status texts, messages, objects and unwanted lines.
std::string FeedLine(int n) {
  // Since 3,000 is a multiple of 8, n % 8 equals i % 8 and a station sends the same form in each
  // round. The call differs for each i: 2999 gives Q29XJL-9.
  const int i = n % kStations;
  const std::string call = "Q" + std::to_string(i / 100) + "X" + std::string(1, 'A' + i % 26) +
                           std::string(1, 'A' + (i / 26) % 26) + "-" + std::to_string(i % 10);
  const std::string mm = Digits2(i % 60);
  // 7 * 3000 ends in 00, so ss also repeats each round. A station's position stays put, and only
  // the forms that carry n change their text.
  const std::string ss = Digits2((n * 7) % 100);
  switch (n % 8) {
    case 0:
      return call + ">VELK,RELAY*,WIDE:@1512" + mm + "z38" + mm + "." + ss + "N/076" + mm + "." +
             ss + "W>123/045/mobile " + std::to_string(n);
    case 1: return call + ">VELK:!38" + mm + "." + ss + "N/076" + mm + "." + ss + "W#digi";
    case 2: return call + ">VELK:>status text of station " + std::to_string(i);
    case 3: return call + ">BEACON:Hello there !38" + mm + ".00N/07629.15W-home";
    case 4: return call + ">VELK:[FM18LV]grid station";
    case 5: return call + ">VELK:QX9ZZ-1  :message " + std::to_string(n);
    case 6:
      // Only 15 object names occur (OBJ02, OBJ06 up to OBJ58), so many stations report the same
      // object: 6 and 126 both send OBJ06.
      return call + ">VELK:OBJ" + mm + "     *1512" + mm + "z38" + mm + "." + ss + "N/076" + mm +
             "." + ss + "W/object " + std::to_string(i);
    default: return call + ">ZZ:>not wanted";
  }
}

std::vector<ScriptCommand> FeedScript() {
  std::vector<ScriptCommand> script;
  script.push_back({ScriptCommand::Wait, "", 5, 1});  // start-up and the first beacons
  for (int n = 0; n < kLines; ++n) {
    script.push_back({ScriptCommand::Tnc, FeedLine(n) + "\r\n", 0, 2});
    // The last batch, ending at n = 49999, gets its Wait too, before Quit. The waits add up to 5 +
    // 1000 * 0.05 = 55 seconds.
    if (n % kBatch == kBatch - 1) script.push_back({ScriptCommand::Wait, "", 0.05, 3});
  }
  script.push_back({ScriptCommand::Quit, "", 0, 4});
  return script;
}

// A station directory with the distributed files and a configuration with a TNC on COM1:.
std::filesystem::path MakeHome() {
  char tmpl[] = "/tmp/velk-bench-XXXXXX";
  std::filesystem::path home = std::filesystem::path(mkdtemp(tmpl)) / "home";
  std::string message;
  PrepareStationDir(home, DistributedDataDir(), message);
  auto st = std::make_unique<Station>();
  st->home = home;
  ApplyDefaults(*st);
  st->settings.own_call = Fit("QX3AB-9", 9);
  st->settings.tnc_port = "COM1:";
  st->settings.tnc_in_use = -1;
  st->map.centre_lat = 38.97;
  st->map.centre_lon = 76.48;
  st->map.range = 16;
  EditRow(st->lists.plist, 0) = Fit("QX3AB-9   000000 @000000/3858.00N/07629.00W-Home", 80);
  EditRow(st->lists.latest, 0) = Fit("QX3AB-9   000000 @000000/On the air", 120);
  WriteConfig(*st);
  return home;
}

void BM_HeadlessFeed(benchmark::State& state) {
  const std::filesystem::path home = MakeHome();
  const std::vector<ScriptCommand> script = FeedScript();
  for (auto _ : state) {
    auto st = std::make_unique<Station>();
    st->home = home;
    st->share_dir = DistributedDataDir();
    HeadlessPlatform platform(script, 20468, 12 * 3600.0);
    st->platform = &platform;
    RunOptions options;
    options.headless = true;
    try {
      RunProgram(*st, options);
    } catch (const HeadlessRunEnd&) {
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(home.parent_path(), ec);
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeadlessFeed)->Unit(benchmark::kSecond)->Iterations(1);

// The feed of `lines` with the same waits, without the lines when `with_lines` is false.
std::vector<ScriptCommand> ManyStationScript(const std::vector<std::string>& lines, bool with_lines) {
  std::vector<ScriptCommand> script;
  script.push_back({ScriptCommand::Wait, "", 5, 1});
  for (size_t n = 0; n < lines.size(); ++n) {
    if (with_lines) script.push_back({ScriptCommand::Tnc, lines[n] + "\r\n", 0, 2});
    if (n % kBatch == kBatch - 1) script.push_back({ScriptCommand::Wait, "", 0.05, 3});
  }
  script.push_back({ScriptCommand::Quit, "", 0, 4});
  return script;
}

struct RunCost {
  double seconds = 0;
  uint64_t allocations = 0;
};

RunCost RunScript(const std::filesystem::path& home, std::vector<ScriptCommand> script) {
  const uint64_t allocations_before = bench::AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  {
    auto st = std::make_unique<Station>();
    st->home = home;
    st->share_dir = DistributedDataDir();
    HeadlessPlatform platform(std::move(script), 20468, 12 * 3600.0);
    st->platform = &platform;
    RunOptions options;
    options.headless = true;
    try {
      RunProgram(*st, options);
    } catch (const HeadlessRunEnd&) {
    }
  }
  RunCost cost;
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.allocations = bench::AllocationCount() - allocations_before;
  return cost;
}

// 200,000 lines from 3,200 stations. The figures count the lines alone: the run's time and
// allocations less those of the same script without the lines.
void BM_HeadlessFeedManyStations(benchmark::State& state) {
  const std::filesystem::path home = MakeHome();
  const std::vector<std::string> lines = bench::ManyStationTraffic(3200, 200000);
  RunCost full, empty;
  for (auto _ : state) {
    full = RunScript(home, ManyStationScript(lines, true));
    state.PauseTiming();
    empty = RunScript(home, ManyStationScript(lines, false));
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(home.parent_path(), ec);
  const double n = static_cast<double>(lines.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  state.counters["lines_per_s"] = n / (full.seconds - empty.seconds);
  state.counters["allocs_per_line"] =
      static_cast<double>(full.allocations - std::min(full.allocations, empty.allocations)) / n;
  state.counters["run_s"] = full.seconds;
  state.counters["run_without_lines_s"] = empty.seconds;
}
BENCHMARK(BM_HeadlessFeedManyStations)->Unit(benchmark::kSecond)->Iterations(1);

// Writes a script of the feed's lines (or only its waits) for the built program.
void WriteFeedScript(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     bool with_lines) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::ofstream out(path, std::ios::binary);
  out << "wait 5\n";
  for (size_t n = 0; n < lines.size(); ++n) {
    if (with_lines) {
      out << "tnc ";
      for (char c : lines[n]) {
        // Backslashes and control codes are written as the script's escapes.
        if (c == '\\') out << "\\\\";
        else if (static_cast<unsigned char>(c) < 32) out << "\\x" << kHex[c >> 4 & 15] << kHex[c & 15];
        else out << c;
      }
      out << "\n";
    }
    if (n % kBatch == kBatch - 1) out << "wait 0.05\n";
  }
  out << "quit\n";
}

struct ChildCost {
  double seconds = 0;
  double peak_rss_MiB = 0;
  int status = -1;
};

// The peak resident memory of a running process since its exec, in MiB (0 when gone).
double PeakRssMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word)
    if (word == "VmHWM:" && status >> word) return std::stod(word) / 1024.0;
  return 0;
}

// Runs the built program headless on a script, timed from outside, with its peak memory
// (watched in /proc while it runs: the child's own figure at its end would count the memory
// of this process it started from).
ChildCost RunVelk(const std::filesystem::path& home, const std::filesystem::path& script) {
  const std::string binary = VELK_BINARY, home_text = home.string(), script_text = script.string();
  const char* argv[] = {binary.c_str(), "--headless", "--home", home_text.c_str(), "--script",
                        script_text.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildCost cost;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) == 0) {
    while (waitpid(pid, &cost.status, WNOHANG) == 0) {
      cost.peak_rss_MiB = std::max(cost.peak_rss_MiB, PeakRssMiB(pid));
      usleep(2000);
    }
  }
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return cost;
}

// The whole program as a user runs it, on a script of 200,000 or 1,000,000 lines from 3,200
// stations: lines per second measured from outside (the run less the same script without
// the lines) and the peak memory, which must not grow with the script (at most 40 MB).
void BM_HeadlessScriptFromOutside(benchmark::State& state) {
  const std::filesystem::path home = MakeHome();
  const std::filesystem::path work = home.parent_path();
  const std::vector<std::string> lines =
      bench::ManyStationTraffic(3200, static_cast<int>(state.range(0)));
  WriteFeedScript(work / "feed.txt", lines, true);
  WriteFeedScript(work / "waits.txt", lines, false);
  ChildCost full, empty;
  for (auto _ : state) {
    full = RunVelk(home, work / "feed.txt");
    empty = RunVelk(home, work / "waits.txt");
  }
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  if (full.status != 0 || empty.status != 0) state.SkipWithError("the program did not end cleanly");
  const double n = static_cast<double>(lines.size());
  state.counters["lines_per_s"] = n / (full.seconds - empty.seconds);
  state.counters["run_s"] = full.seconds;
  state.counters["run_without_lines_s"] = empty.seconds;
  state.counters["peak_rss_MiB"] = full.peak_rss_MiB;
}
BENCHMARK(BM_HeadlessScriptFromOutside)->Arg(200000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace velk
