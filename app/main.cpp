// velk: the station program's entry point.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/command_line.h"
#include "app/lists_dump.h"
#include "app/program.h"
#include "core/station.h"
#include "app/demo.h"
#include "platform/desktop.h"
#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/headless.h"

using namespace velk;

namespace {

// Starts the station program. The command line is parsed, the station directory chosen and
// prepared, and the session run in a desktop window or, headless, from a script. Exit code 2 means
// that the arguments or the script were refused, 1 that the directory or the window could not be
// set up; after that the code comes from the session. The station keeps a plain pointer to a
// platform that is a local variable here, so the session has to end before the function that
// started it returns.
int RunHeadless(Station& st, const RunOptions& options) {
  std::error_code ec;
  // The error-code form does not throw, so a missing path passes on to Open, which reports it.
  if (std::filesystem::is_directory(options.script, ec)) {
    std::cerr << "velk: cannot read script " << options.script << ": it is a folder\n";
    return 2;
  }
  auto script = std::make_unique<ScriptReader>();
  std::string error;
  if (!script->Open(options.script, error)) {
    // An error beginning with "line " gets the script's name in front; others are printed as they
    // are.
    if (error.rfind("line ", 0) == 0) std::cerr << "velk: " << options.script << ": " << error << "\n";
    else std::cerr << "velk: " << error << "\n";
    return 2;
  }
  long days = 0;
  double seconds = 0;
  // Without --start the clock begins at a fixed moment, so a script does not depend on the day it
  // is run.
  if (!ParseStartTime(options.start.empty() ? "2026-01-15 12:00:00" : options.start, days, seconds)) {
    std::cerr << "velk: --start wants \"YYYY-MM-DD HH:MM:SS\"\n";
    return 2;
  }
  HeadlessPlatform platform(std::move(script), days, seconds, options.force_display);
  platform.UseRealPorts(options.real_ports);
  // A network server or client answers in real time.
  platform.KeepRealTime(!options.net.empty() || !options.net_listen.empty());
  st.platform = &platform;
  platform.lists_dumper = [&st] { return ListsDump(st); };
  try {
    return RunProgram(st, options);
  } catch (const HeadlessRunEnd& end) {
    // The end of a script arrives as an exception out of RunProgram, with its own exit code and
    // perhaps no message.
    if (!end.message.empty()) std::cerr << "velk: " << options.script << ": " << end.message << "\n";
    return end.exit_code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "velk: " << error << "\n" << UsageText();
    return 2;
  }
  // Answered before any station directory is chosen or prepared; help wins when both are asked
  // for.
  if (options.help || options.version) {
    std::cout << (options.help ? UsageText() : VersionText());
    return 0;
  }
  // SIGTERM, SIGHUP, SIGINT and SIGQUIT end the session with a save instead of at once.
  CatchEndSignals();
  auto st = std::make_unique<Station>();
  st->home = options.demo ? DemoStationDir(options.home) : ChooseStationDir(options.home);
  st->share_dir = DistributedDataDir();
  std::string message;
  const bool ready = options.demo ? PrepareDemoStation(st->home, message)
                                  : PrepareStationDir(st->home, st->share_dir, message);
  if (!ready) {
    std::cerr << "velk: " << message << "\n";
    return 1;
  }
  std::cerr << "velk: station directory " << st->home.string() << "\n";
  if (options.headless) return RunHeadless(*st, options);
  DesktopOptions desktop;
  desktop.force_display = options.force_display;
  DesktopPlatform platform(desktop);
  // The window comes after the directory, so a directory failure is reported without one opening.
  if (!platform.ok()) {
    std::cerr << "velk: cannot open the window: " << platform.error() << "\n";
    return 1;
  }
  st->platform = &platform;
  return RunProgram(*st, options);
}
