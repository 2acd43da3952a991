// The area map maker: an area it cannot map is refused with the reason and nothing written;
// a map it makes is added to the region's list, and the program loads and draws it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "map/mapdraw_lines.h"
#include "map/mapfiles.h"
#include "tests/map/map_fixture.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The macro is a string literal, so the compiler joins it to the path that follows.
const std::string kTool = VELK_SOURCE_DIR "/tools/make_maps.py";

// Asks the shell: `command -v` exits 0 when it finds the name. The name goes in unquoted, so pass
// plain command names only.
bool Installed(const std::string& command) {
  return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path under a folder.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(root)) paths.insert(e.path().string());
  return paths;
}

// A work folder holding a station directory with the shipped European map list and an
// empty MAPS folder; the tool runs in the work folder.
class MakeMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves work_ empty and the test body does not run, but TearDown still does.
    if (!Installed("python3")) GTEST_SKIP() << "python3 is not installed: the map maker is not run";
    std::string tmpl = (fs::temp_directory_path() / "velk-make-maps-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer.
    work_ = mkdtemp(tmpl.data());
    home_ = work_ / "home";
    fs::create_directories(home_ / "MAPS");
    // The tool adds to the list, so it gets a copy and the source tree stays unchanged.
    fs::copy_file(fs::path(VELK_SOURCE_DIR) / "data" / "MAPLIST.EU", home_ / "MAPLIST.EU");
  }
  void TearDown() override {
    std::error_code ec;
    // An empty work_ means SetUp skipped before making the folder. The error_code overloads keep a
    // failed removal from throwing.
    if (!work_.empty()) fs::remove_all(work_, ec);
    fs::remove(output_, ec);
  }

  // The tool's exit status; its output (both streams) in output_, beside the work folder.
  int Run(const std::string& args) {
    // The paths are quoted but args is not: the shell splits it into words, and a case can carry
    // its own quotes, as 'A B' does to pass one name with a blank.
    const std::string command = "cd '" + work_.string() + "' && python3 '" + kTool + "' " +
                                args + " --home '" + home_.string() + "' > '" +
                                output_.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: an exit with 1 usually arrives as 256 and
    // is unpacked to 1 here. A shell ended by a signal gives -1, which matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return ReadFile(output_); }

  fs::path work_, home_;
  // Kept outside work_ so that the output file doesn't show up in Tree(work_). The process id
  // keeps test processes running at once apart.
  fs::path output_ = fs::temp_directory_path() / ("velk-make-maps-" + std::to_string(getpid()));
};

TEST_F(MakeMaps, AnAreaItCannotMapIsRefusedWithTheReasonAndNothingWritten) {
  struct Case {
    const char* args;
    const char* says;
  };
  // The areas cross a limit by their range, not their centre: 0.1 degree of latitude is about 7
  // miles, so 10 miles around -89.9 reaches past the pole.
  const Case cases[] = {
      {"--area 0 179.9 20 --name DATELINE", "date line"},
      {"--area -17 -179.9 50 --name FIJI", "date line"},
      {"--area 90 0 20 --name POLE", "pole"},
      {"--area -89.9 45 10 --name POLE", "pole"},
      {"--area 47.37 8.54 0 --name NOTHING", "RANGE_MILES must be more than 0"},
      {"--area 47.37 8.54 20000 --name GLOBE", "at most 500"},
      {"--area 47.37 8.54 20 --name ../ESCAPE", "\"..\""},
      {"--area 47.37 8.54 20 --name ..", "\"..\""},
      {"--area 47.37 8.54 20 --name MAPS/ZURICH", "\"/\""},
      {"--area 47.37 8.54 20 --name /tmp/ZURICH", "\"/\""},
      {"--area 47.37 8.54 20 --name 'A B'", "NAME must be"},
      {"--area 95 8.54 20 --name NORTH", "LAT must be"},
  };
  const std::set<std::string> before = Tree(work_);
  const std::string list = ReadFile(home_ / "MAPLIST.EU");
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args << "\n" << Output();
    EXPECT_NE(Output().find("cannot make that map: "), std::string::npos) << c.args << Output();
    EXPECT_NE(Output().find(c.says), std::string::npos) << c.args << "\n" << Output();
    EXPECT_EQ(Tree(work_), before) << c.args;
  }
  // Tree compares paths only, so a changed list would pass the loop; its contents are compared
  // here.
  EXPECT_EQ(ReadFile(home_ / "MAPLIST.EU"), list);
  // The /tmp/ZURICH case would write outside work_, where Tree doesn't look.
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "ZURICH.MAP"));
}

TEST_F(MakeMaps, TheMapOfAnAreaIsListedLoadedAndDrawn) {
  if (!Installed("gmt") || !fs::exists("/usr/share/gmt-gshhg/binned_GSHHS_f.nc") ||
      !fs::exists("/usr/share/libgweather-4/Locations.xml")) {
    GTEST_SKIP() << "gmt, gmt-gshhg-full or libgweather-4-common is not installed: no area map "
                    "is made (apt-get install gmt gmt-gshhg-full libgweather-4-common)";
  }
  // Made twice: the second map replaces the first in the list.
  ASSERT_EQ(Run("--area 47.37 8.54 30 --name zurich"), 0) << Output();
  ASSERT_EQ(Run("--area 47.37 8.54 20 --name zurich"), 0) << Output();
  const std::string list = ReadFile(home_ / "MAPLIST.EU");
  // First and last match coincide when the name occurs once, but also when it is absent; the next
  // check rules that out.
  EXPECT_EQ(list.find("ZURICH.MAP"), list.rfind("ZURICH.MAP")) << list;
  // The list holds longitude with west positive, so 8.54 east becomes -8.54. The 20 shows that the
  // second run's entry is the one kept.
  EXPECT_NE(list.find("ZURICH.MAP,47.37,-8.54,20,"), std::string::npos) << list;
  EXPECT_EQ(Tree(work_).count((home_ / "MAPS" / "ZURICH.MAP").string()), 1u);

  maptest::MapStation s(47.37, -8.54, 16);
  Station& st = *s.st;
  st.home = home_;
  ASSERT_EQ(ReadMapList(st, "MAPLIST.EU"), 0);
  SelectMap(st);
  ASSERT_EQ(st.maps.list[st.maps.chosen].name, "ZURICH.MAP");
  ASSERT_EQ(FindOrLoadMap(st), 0);
  const MapSlot& slot = DrawnSlot(st);
  EXPECT_EQ(slot.points_dropped + slot.labels_dropped, 0);
  EXPECT_GT(slot.point_count, 1000);
  EXPECT_GT(slot.label_count, 0);
  RedrawMap(st);
  EXPECT_GT(s.Count(3), 300) << "the lake and the rivers";
  EXPECT_GT(s.Count(6), 100) << "the border with Germany";
  EXPECT_NE(TextGrid(s.fb()).find("Zurich"), std::string::npos) << TextGrid(s.fb());
}

}  // namespace
}  // namespace velk
