// The command line.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace velk {
namespace {

TEST(CommandLine, OptionsAndConfigSwitch) {
  RunOptions o;
  std::string error;
  // An ASSERT, since the fields below mean nothing after a failed parse. --headless comes with
  // --script here and --real-ports with --kiss; both are refused when given alone.
  ASSERT_TRUE(ParseCommandLine({"--home", "/tmp/a/b", "/hf", "--headless", "--script", "s.txt", "--kiss", "--real-ports"}, o, error));
  EXPECT_TRUE(o.kiss);
  EXPECT_TRUE(o.real_ports);
  EXPECT_EQ(o.home, "/tmp/a/b");  // a path is never taken for the switch
  EXPECT_EQ(o.config_switch, "/hf");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
}

TEST(CommandLine, Refusals) {
  // In order: an option without its value, an unknown option, --headless without a script, a
  // display name that is not accepted, and --real-ports alone.
  const std::vector<std::vector<std::string>> bad = {
      {"--home"}, {"--fly"}, {"--headless"}, {"--display", "VGA"}, {"--real-ports"}};
  for (const auto& args : bad) {
    // Fresh for each case, so a message from an earlier one cannot satisfy the check.
    RunOptions o;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, o, error));
    EXPECT_FALSE(error.empty());
  }
}

// Runs a program with arguments; its exit status, standard output and standard error.
struct Ran {
  int status = -1;
  std::string out, err;
};
Ran RunProgram(const std::string& program, const std::string& args) {
  // The process id keeps test programs running at the same time apart. Runs within one process
  // reuse the name, which works because each removes the directory at its end.
  const std::string dir = std::filesystem::temp_directory_path() / ("velk-cl-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Program and paths are quoted but args is not, so the shell splits it into words. Input from
  // /dev/null gives a program that reads it an end of file instead of a wait.
  const std::string cmd = "'" + program + "' " + args + " >'" + dir + "/out' 2>'" + dir + "/err' </dev/null";
  Ran r;
  const int status = std::system(cmd.c_str());
  // Gives -1 when the shell could not be started or was ended by a signal.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    return text;
  };
  r.out = read(dir + "/out");
  r.err = read(dir + "/err");
  std::filesystem::remove_all(dir);
  return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, HelpVersionAndAWrongOption) {
  const std::string velk = VELK_BINARY;
  const std::string tncsim = (std::filesystem::path(VELK_BINARY).parent_path() / "velk-tncsim").string();
  for (const auto& [program, name] : {std::pair{velk, std::string("velk")}, std::pair{tncsim, std::string("velk-tncsim")}}) {
    const Ran help = RunProgram(program, "--help");
    EXPECT_EQ(help.status, 0) << name;
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(help.out.rfind("usage: " + name + " ", 0), 0u) << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;
    const Ran version = RunProgram(program, "--version");
    EXPECT_EQ(version.status, 0) << name;
    EXPECT_EQ(version.out, name + " " VELK_VERSION_TEXT "\n");
    const Ran wrong = RunProgram(program, "--fly");
    EXPECT_EQ(wrong.status, 2) << name;
    EXPECT_TRUE(wrong.out.empty()) << wrong.out;
    EXPECT_TRUE(Has(wrong.err, "unknown option --fly")) << wrong.err;
    EXPECT_TRUE(Has(wrong.err, "usage: " + name + " ")) << wrong.err;
  }
  // Every option is in velk's usage.
  const std::string usage = RunProgram(velk, "--help").out;
  for (const char* option : {"--demo", "--home DIR", "--kiss", "--headless", "--script FILE", "--start",
                             "--real-ports", "--display EGA|CGA|CGA2", "/XXX", "--help", "--version"})
    EXPECT_TRUE(Has(usage, option)) << option;
}

}  // namespace
}  // namespace velk
