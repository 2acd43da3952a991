// Command-line parsing.
#include "app/command_line.h"

namespace velk {

std::string UsageText() {
  return "usage: velk [--demo] [--kiss] [--home DIR] [/XXX] [--display EGA|CGA|CGA2]\n"
         "       velk --headless [--home DIR] --script FILE [--start \"YYYY-MM-DD HH:MM:SS\"] [--real-ports]\n"
         "  --demo        run the demo station on its own station directory and simulated TNC\n"
         "  --kiss        take the TNC as a KISS TNC for this run (the demo's simulator too)\n"
         "  --home DIR    the station directory (default $VELK_HOME, else ~/.local/share/velk)\n"
         "  /XXX          use the configuration file CFIG68.XXX\n"
         "  --display     force the EGA, CGA or two-colour CGA display fall-back\n"
         "  --headless    run without window, devices or sound, driven by a script\n"
         "  --real-ports  a headless run opens the configured TNC and second port devices\n"
         "  --net HOST:PORT          connect to a network server for this run\n"
         "  --net-listen [ADDR:]PORT serve the network feed on a port (loopback unless ADDR)\n"
         "  --net-demo    with --demo: a simulated network server with traffic beyond radio range\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--demo") {
      options.demo = true;
    } else if (a == "--kiss") {
      options.kiss = true;
    } else if (a == "--real-ports") {
      options.real_ports = true;
    } else if (a == "--net") {
      if (!value(options.net)) return false;
    } else if (a == "--net-listen") {
      if (!value(options.net_listen)) return false;
    } else if (a == "--net-demo") {
      options.net_demo = true;
    } else if (a == "--home") {
      if (!value(options.home)) return false;
    } else if (a == "--script") {
      if (!value(options.script)) return false;
    } else if (a == "--start") {
      if (!value(options.start)) return false;
    } else if (a == "--display") {
      if (!value(options.force_display)) return false;
      if (options.force_display != "EGA" && options.force_display != "CGA" &&
          options.force_display != "CGA2") {
        error = "--display takes EGA, CGA or CGA2";
        return false;
      }
    } else if (!a.empty() && a[0] == '/') {
      // The configuration switch; the first one counts.
      if (options.config_switch.empty()) options.config_switch = a;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  if (options.headless && options.script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  if (options.net_demo && !options.demo) {
    error = "--net-demo is for --demo runs";
    return false;
  }
  if (options.real_ports && !options.headless) {
    error = "--real-ports is for --headless runs (a desktop run always opens the devices)";
    return false;
  }
  return true;
}

}  // namespace velk
