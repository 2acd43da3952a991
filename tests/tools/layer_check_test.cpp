// The layer check: the tree passes it, and an include that runs up the table fails it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velk {
namespace {

// Runs the layer script as a separate process, first on the real source tree and then on a small
// tree built to break the rules, and judges it by exit status and report text. VELK_SOURCE_DIR
// must be a string literal, since it is joined to the path at compile time.
const std::string kScript = VELK_SOURCE_DIR "/tools/check_layers.sh";

int RunCheck(const std::string& dir, const std::string& output) {
  const std::string command = "bash " + kScript + " " + dir + " > " + output + " 2>&1";
  // system returns a wait status, so the exit code has to be unpacked; -1 marks a run that did not
  // exit normally and matches neither 0 nor 1.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives an empty string when the file cannot be opened.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LayerCheck, TheTreeKeepsItsLayers) {
  // The process id keeps test runs at the same time from sharing a file.
  const auto out = std::filesystem::temp_directory_path() / ("velk-layers-" + std::to_string(getpid()));
  EXPECT_EQ(RunCheck(VELK_SOURCE_DIR, out.string()), 0) << ReadFile(out);
  std::filesystem::remove(out);
}

TEST(LayerCheck, AnIncludeUpTheTableIsNamedWithItsFileAndLine) {
  const auto dir = std::filesystem::temp_directory_path() / ("velk-layers-tree-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "core");
  std::filesystem::create_directories(dir / "app");
  std::filesystem::create_directories(dir / "link");
  std::ofstream(dir / "core" / "lists.cpp") << "// lists\n#include \"core/lists.h\"\n#include \"app/mainloop.h\"\n";
  std::ofstream(dir / "link" / "link_state.h") << "#pragma once\n#include \"protocol/intake.h\"\n";
  std::ofstream(dir / "app" / "mainloop.cpp") << "#include \"link/tnc.h\"\n#include \"core/station.h\"\n";
  const auto out = dir / "out.txt";
  EXPECT_EQ(RunCheck(dir.string(), out.string()), 1);
  const std::string report = ReadFile(out);
  EXPECT_NE(report.find("core/lists.cpp:3: core/ may not include app/mainloop.h"), std::string::npos) << report;
  EXPECT_NE(report.find("link/link_state.h:2: state header includes protocol/intake.h"), std::string::npos)
      << report;
  EXPECT_EQ(report.find("app/mainloop.cpp"), std::string::npos) << report;  // down the table is fine
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velk
