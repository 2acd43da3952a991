// The whole program run: start-up, then the main loop until quit.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Station;

// Command-line options of a run.
struct RunOptions {
  bool headless = false;
  bool demo = false;
  std::string home;            // --home DIR
  std::string script;          // --script FILE (headless)
  std::string start;           // --start "YYYY-MM-DD HH:MM:SS" (headless)
  std::string force_display;   // --display EGA|CGA forces a display fall-back
  std::string config_switch;   // the "/XXX" argument, as typed
  bool kiss = false;           // --kiss: the TNC is a KISS TNC for this run
  bool real_ports = false;     // --real-ports: a headless run opens the configured devices
  std::string net;             // --net HOST:PORT: the network server for this run
  std::string net_listen;      // --net-listen [ADDRESS:]PORT: the own server port for this run
  bool net_demo = false;       // --net-demo: the demo's simulated network server
  bool help = false;           // --help: the usage on standard output
  bool version = false;        // --version
};

// Runs start-up and the main loop on st (its platform set); returns the exit status.
int RunProgram(Station& st, const RunOptions& options);

}  // namespace velk
