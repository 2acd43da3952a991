// Idle cost of the desktop platform: the processor time an idle loop of Waits uses.
#include <benchmark/benchmark.h>

#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/desktop.h"

namespace velk {
namespace {

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// An idle station: the window open (on $DISPLAY when there is one, else SDL's dummy
// driver), a serial port open on a quiet pseudo-terminal, each pass one Wait and one key
// poll. cpu_percent is the share of one core the loop used.
void BM_DesktopIdleLoop(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  DesktopOptions options;
  options.audio = false;
  DesktopPlatform p(options);
  if (!p.ok()) {
    state.SkipWithError(p.error().c_str());
    return;
  }
  int master = -1, slave = -1;
  char name[256] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) p.OpenPort(kTncPort, name, 9600);
  p.SetGraphicsMode(GraphicsMode::Ega350);
  p.Present();

  double cpu0 = ProcessCpuSeconds();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    p.Wait(0.01);
    benchmark::DoNotOptimize(p.PollKey());
    benchmark::DoNotOptimize(p.PortWaiting(kTncPort));
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["cpu_percent"] = wall > 0 ? 100 * (ProcessCpuSeconds() - cpu0) / wall : 0;
  if (master >= 0) ::close(master);
  if (slave >= 0) ::close(slave);
}
BENCHMARK(BM_DesktopIdleLoop)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
