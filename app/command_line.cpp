// Command-line parsing, and the usage text made from the same table of options.
#include "app/command_line.h"

#include <array>

namespace velk {

namespace {

// Where an option is used: on the desktop, in a headless run, or in either.
enum class Runs { Desktop, Headless, Either };

// Only UsageText reads these rows. ParseCommandLine has its own chain of comparisons, so a new
// option needs both a row here and a branch there.
struct OptionInfo {
  const char* name;   // "--home", or "/XXX" for the configuration switch
  const char* value;  // the value's name, "" for none
  Runs runs;
  const char* help;
};

// Row order is the order shown, both in the synopsis and in the list below it.
constexpr std::array kOptions = {
    OptionInfo{"--demo", "", Runs::Desktop, "run the demo station on its own station directory and simulated TNC"},
    OptionInfo{"--kiss", "", Runs::Either, "take the TNC as a KISS TNC for this run (the demo's simulator too)"},
    OptionInfo{"--home", "DIR", Runs::Either, "the station directory (default $VELK_HOME, else ~/.local/share/velk)"},
    OptionInfo{"/XXX", "", Runs::Either, "use the configuration file CFIG68.XXX"},
    OptionInfo{"--display", "EGA|CGA|CGA2", Runs::Either, "force the EGA, CGA or two-colour CGA display fall-back"},
    OptionInfo{"--net", "HOST:PORT", Runs::Either, "connect to a network server for this run"},
    OptionInfo{"--net-listen", "[ADDR:]PORT", Runs::Either, "serve the network feed on a port (loopback unless ADDR)"},
    OptionInfo{"--net-demo", "", Runs::Desktop, "with --demo: a simulated network server with traffic beyond radio range"},
    OptionInfo{"--headless", "", Runs::Headless, "run without window, devices or sound, driven by a script"},
    OptionInfo{"--script", "FILE", Runs::Headless, "the headless run's script"},
    OptionInfo{"--start", "\"YYYY-MM-DD HH:MM:SS\"", Runs::Headless, "where the headless run's virtual clock starts"},
    OptionInfo{"--real-ports", "", Runs::Headless, "a headless run opens the configured TNC and second port devices"},
    OptionInfo{"--help", "", Runs::Either, "print this text and exit"},
    OptionInfo{"--version", "", Runs::Either, "print the version and exit"},
};

// An option as the usage shows it: "--home DIR".
std::string Shown(const OptionInfo& o) { return *o.value ? std::string(o.name) + " " + o.value : o.name; }

// The names are made into std::string because == on two const char* would compare addresses, not
// text.
bool IsInfo(const OptionInfo& o) { return std::string(o.name) == "--help" || std::string(o.name) == "--version"; }

}  // namespace

std::string UsageText() {
  std::string desktop = "usage: velk", headless = "       velk --headless --script FILE";
  for (const OptionInfo& o : kOptions) {
    const std::string name = o.name;
    // These four are already in the fixed parts of the synopsis: --headless and --script open the
    // second line, --help and --version have the third.
    if (IsInfo(o) || name == "--headless" || name == "--script") continue;
    // The two tests are independent, so an Either option passes both and appears on both lines.
    if (o.runs != Runs::Headless) desktop += " [" + Shown(o) + "]";
    if (o.runs != Runs::Desktop) headless += " [" + Shown(o) + "]";
  }
  std::string text = desktop + "\n" + headless + "\n       velk --help | --version\n\nOptions:\n";
  for (const OptionInfo& o : kOptions) {
    std::string left = "  " + Shown(o);
    // Help starts at column 28, counted from 0: "  --home DIR" is 12 characters and gets 16
    // blanks. A longer left part, such as the 31 characters of --start, gets two blanks, which
    // also keeps the subtraction from wrapping below zero.
    left += left.size() < 28 ? std::string(28 - left.size(), ' ') : "  ";
    text += left + o.help + "\n";
  }
  return text;
}

std::string VersionText() { return std::string("velk ") + VELK_VERSION_TEXT + "\n"; }

// Arguments are taken left to right into options, which is not reset first. On failure it keeps
// whatever was set before the error. When a value option is repeated, the last one wins.
bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument as the value and moves i past it, so the loop does not read it
    // as an option. Its form is not looked at: "--home --demo" sets home to "--demo".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--help") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--headless") {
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
      // The match is exact, so "ega" is refused.
      if (options.force_display != "EGA" && options.force_display != "CGA" &&
          options.force_display != "CGA2") {
        error = "--display takes EGA, CGA or CGA2";
        return false;
      }
    } else if (!a.empty() && a[0] == '/') {
      // The configuration switch; the first one counts.
      if (options.config_switch.empty()) options.config_switch = a;
    } else {
      // An empty argument ends here too, since the branch above tests for it before reading a[0].
      error = "unknown option " + a;
      return false;
    }
  }
  // The loop has already run over all arguments, so "--help --headless" passes without a script,
  // while an unknown option beside --help still fails.
  if (options.help || options.version) return true;  // nothing else is looked at
  // Combinations are tested after the loop so that the order of options does not matter: "--script
  // FILE --headless" is accepted. An empty script name counts as missing.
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
