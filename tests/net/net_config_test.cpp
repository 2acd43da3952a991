// The network feed's settings on configuration line 46.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "persist/config.h"
#include "tests/app/tnc_station.h"

namespace velk {
namespace {

// Checks the feed's settings both as text and as a file. The round trip fills one station's
// NetSettings, turns them into text with ConfigText, cuts that into lines here and hands them to a
// second station through ApplyConfigLines, so a value that differs was lost on the way. The file
// test writes into a temporary home and compares the permission bits before and after a passcode
// is set.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

TEST(NetConfig, Line46KeepsTheFeedAndTheLinesBeforeItTheirValues) {
  auto st = testing::TncStation("/nonexistent");
  EXPECT_EQ(Lines(ConfigText(*st)).size(), static_cast<size_t>(kConfigLines));
  NetSettings& n = st->net.settings;
  n.server = "feed.example:14580";
  n.passcode = "21499";
  n.filter = "r/38.97/-76.48/50 t/p, odd";
  n.gate_to_net = true;
  n.listen = "127.0.0.1:14580";
  const std::vector<std::string> lines = Lines(ConfigText(*st));
  ASSERT_EQ(lines.size(), 46u);
  // The filter stands last, so its own comma, as in "t/p, odd", is not taken for the end of a
  // field. The flags are -1 for on and 0 for off.
  EXPECT_EQ(lines[45], "feed.example:14580,21499,-1 , 0 ,127.0.0.1:14580,r/38.97/-76.48/50 t/p, odd");

  auto back = testing::TncStation("/nonexistent");
  ApplyConfigLines(*back, lines);
  const NetSettings& b = back->net.settings;
  EXPECT_EQ(b.server, n.server);
  EXPECT_EQ(b.passcode, n.passcode);
  EXPECT_EQ(b.filter, n.filter);
  EXPECT_TRUE(b.gate_to_net);
  EXPECT_FALSE(b.gate_to_radio);
  EXPECT_EQ(b.listen, n.listen);
  EXPECT_EQ(back->settings.current_forms, 0);
  EXPECT_EQ(back->settings.cw_enabled, 0);

  // An older file of 43 lines, and a broken line 46, leave the feed off.
  auto old = testing::TncStation("/nonexistent");
  ApplyConfigLines(*old, std::vector<std::string>(lines.begin(), lines.begin() + 43));
  EXPECT_TRUE(old->net.settings.server.empty());
  std::vector<std::string> broken = lines;
  broken[45] = "just,three,fields";
  ApplyConfigLines(*old, broken);
  EXPECT_TRUE(old->net.settings.server.empty());
}

// A stored passcode is a secret: the file that holds it is its owner's alone; without one the
// file keeps the usual permissions.
TEST(NetConfig, AFileWithAPasscodeIsReadableByItsOwnerOnly) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "velk-netcfg-XXXXXX").string();
  const fs::path home = mkdtemp(tmpl.data());
  auto mode = [&] {
    struct stat s {};
    ::stat(ConfigPath(*testing::TncStation(home)).c_str(), &s);
    return s.st_mode & 0777;
  };
  auto st = testing::TncStation(home);
  ASSERT_EQ(WriteConfig(*st), 0);
  // The umask can only be read by setting it, so it is set and put back at once. With 022 the
  // check below expects 0044, with 077 it expects 0.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(mode() & 0044, 0044 & ~mask) << "a file without a secret keeps the usual read permissions";
  st->net.settings.passcode = "21499";
  // This write meets the file that the first one left, so the tighter mode has to reach an
  // existing file and not just a new one.
  ASSERT_EQ(WriteConfig(*st), 0);
  EXPECT_EQ(mode() & 0077, 0u);
  fs::remove_all(home);
}

}  // namespace
}  // namespace velk
