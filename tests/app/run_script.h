// Runs the built velk headless on a script, for end-to-end tests.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace velk::testing {

// A fresh station directory and work folder for one end-to-end run, removed afterwards.
class ScriptRun {
 public:
  ScriptRun() {
    char tmpl[] = "/tmp/velk-e2e-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directories(home());
  }
  ~ScriptRun() {
    std::error_code ec;
    if (!std::getenv("VELK_KEEP_E2E")) std::filesystem::remove_all(dir_, ec);
  }
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  std::filesystem::path home() const { return dir_ / "home"; }
  // A file of the work folder, where the script's dumps go when named relative to it.
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  // Writes the script and runs velk on it from the work folder; returns the exit status.
  // extra: more command-line arguments (for example "--start '2026-01-15 23:59:00'").
  int Run(const std::string& script, const std::string& extra = "") {
    std::ofstream(dir_ / "script.txt") << script;
    std::string cmd = "cd '" + dir_.string() + "' && '" VELK_BINARY "' --headless --home '" +
                      home().string() + "' --script script.txt " + extra + " >stdout.txt 2>stderr.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The whole content of a file of the work folder ("" when missing).
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path dir_;
};

// The text row n (1-based) of a text dump.
inline std::string TextRow(const std::string& text, int n) {
  std::size_t start = 0;
  for (int i = 1; i < n && start != std::string::npos; ++i) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return "";
  return text.substr(start, text.find('\n', start) - start);
}

}  // namespace velk::testing
