// The station directory: name resolution, line reads, atomic replacement, preparation.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/platform.h"
#include "tests/platform/small_disk.h"

namespace velk {
namespace {

// A fresh directory removed at the end of the test.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "velk_files_XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

void Put(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string Get(const fs::path& file) {
  std::string s;
  EXPECT_EQ(ReadFile(file, s), 0) << file;
  return s;
}

TEST(Files, ResolveNameMatchesCaseAndStaysInside) {
  TempDir t;
  const fs::path& r = t.path;
  Put(r / "SYSTEM" / "initTAPR.tnc", "x");
  Put(r / "MAPS" / "usa.map", "x");
  Put(r / "CFIG68.VLK", "x");
  struct Case { std::string name; fs::path want; };
  const Case cases[] = {
      {"SYSTEM\\initTAPR.tnc", r / "SYSTEM" / "initTAPR.tnc"},
      {"system\\INITTAPR.TNC", r / "SYSTEM" / "initTAPR.tnc"},
      {"\\cfig68.vlk", r / "CFIG68.VLK"},
      {"C:\\CFIG68.VLK", r / "CFIG68.VLK"},
      {"CFIG68.VLK  ", r / "CFIG68.VLK"},
      {"maps/USA.MAP", r / "MAPS" / "usa.map"},
      {"Maps\\.\\usa.map", r / "MAPS" / "usa.map"},
      {"SYSTEM\\new.txt", r / "SYSTEM" / "new.txt"},       // missing: keeps its spelling
      {"NewDir\\Sub\\a.txt", r / "NewDir" / "Sub" / "a.txt"},
      {"BAKS\\", r / "BAKS"},
      {"", r},
      {(r / "maps" / "USA.MAP").string(), r / "MAPS" / "usa.map"},  // a host path inside root
      // Names that would leave the station directory give nothing.
      {"..\\CFIG68.VLK", ""},
      {"SYSTEM\\..\\..\\x", ""},
      {"MAPS/../../etc/passwd", ""},
      {"\\..", ""},
      {"/etc/passwd", ""},
      {(r.parent_path() / "other").string(), ""},
      {std::string("a\0b", 3), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveName(r, c.name), c.want) << c.name;
}

TEST(Files, ResolveNamePrefersTheExactSpelling) {
  TempDir t;
  Put(t.path / "readme" / "a.txt", "lower");
  Put(t.path / "README" / "a.txt", "upper");
  EXPECT_EQ(ResolveName(t.path, "README\\A.TXT"), t.path / "README" / "a.txt");
  EXPECT_EQ(ResolveName(t.path, "readme\\A.TXT"), t.path / "readme" / "a.txt");
  EXPECT_EQ(ResolveName(t.path, "ReadMe\\A.TXT"), t.path / "README" / "a.txt");  // first sorted
}

TEST(Files, ReadLinesEndings) {
  TempDir t;
  struct Case { std::string content; std::vector<std::string> want; };
  const Case cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"last\r\n\x1a", {"last"}},
      // A stray Ctrl-Z does not end the file: the lines after it are still there.
      {"x\r\n\x1amore\r\n", {"x", "more"}},
      {"li\x1ane\r\nend\r\n", {"line", "end"}},
      {std::string("nul\0in\r\n", 8), {std::string("nul\0in", 6)}},
  };
  for (const Case& c : cases) {
    Put(t.path / "f.txt", c.content);
    std::vector<std::string> lines = {"stale"};
    EXPECT_EQ(ReadLines(t.path / "f.txt", lines), 0);
    EXPECT_EQ(lines, c.want) << c.content;
  }
}

TEST(Files, ReadFailures) {
  TempDir t;
  std::vector<std::string> lines;
  std::string content;
  EXPECT_EQ(ReadLines(t.path / "missing.txt", lines), kErrNotFound);
  EXPECT_EQ(ReadLines(t.path / "NODIR" / "missing.txt", lines), kErrPathNotFound);
  EXPECT_EQ(ReadFile(t.path / "missing.txt", content), kErrNotFound);
  EXPECT_EQ(ReadFile(t.path, content), kErrBadFileName);  // a folder is not a file
}

TEST(Files, ReplaceAndAppend) {
  TempDir t;
  fs::path f = t.path / "CFIG68.VLK";
  EXPECT_EQ(ReplaceFile(f, "first\r\n"), 0);
  EXPECT_EQ(Get(f), "first\r\n");
  EXPECT_EQ(ReplaceFile(f, "second\r\n"), 0);
  EXPECT_EQ(Get(f), "second\r\n");
  EXPECT_EQ(AppendFile(f, "more\r\n"), 0);
  EXPECT_EQ(Get(f), "second\r\nmore\r\n");
  EXPECT_EQ(AppendFile(t.path / "LOG.TXT", "a"), 0);
  EXPECT_EQ(Get(t.path / "LOG.TXT"), "a");
  EXPECT_EQ(ReplaceFile(t.path / "NODIR" / "x", "x"), kErrPathNotFound);
  EXPECT_EQ(AppendFile(t.path / "NODIR" / "x", "x"), kErrPathNotFound);
  EXPECT_EQ(ListDir(t.path), (std::vector<std::string>{"CFIG68.VLK", "LOG.TXT"}));  // no temp left
}

// A write that fails part way (here: a file-size limit, as a full disk would) leaves the old
// file whole and no temporary file behind.
TEST(Files, FailedReplaceKeepsTheOldFile) {
  TempDir t;
  fs::path f = t.path / "BAKS" / "BACKUP.BK";
  Put(f, "old contents\r\n");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int rc = ReplaceFile(f, std::string(4096, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(rc, kErrBadFileName);
  EXPECT_EQ(Get(f), "old contents\r\n");
  int entries = 0;
  for (auto& e : fs::directory_iterator(f.parent_path())) { (void)e; entries++; }
  EXPECT_EQ(entries, 1);
}

TEST(Files, ListDirPlainFilesSorted) {
  TempDir t;
  Put(t.path / "b.txt", "");
  Put(t.path / "A.TXT", "");
  Put(t.path / ".hidden", "");
  Put(t.path / "sub" / "c.txt", "");
  EXPECT_EQ(ListDir(t.path), (std::vector<std::string>{"A.TXT", "b.txt"}));
  EXPECT_TRUE(ListDir(t.path / "none").empty());
}

TEST(Files, PrepareStationDirCopiesOnlyWhatIsMissing) {
  TempDir data, home;
  Put(data.path / "MAPLIST.VLK", "maplist");
  Put(data.path / "SYSTEM" / "initTAPR.tnc", "distributed");
  Put(data.path / "README" / "AEA.txt", "help");
  Put(data.path / "MAPS" / "usa.map", "map");
  fs::path root = home.path / "station";
  Put(root / "system" / "INITTAPR.TNC", "mine");  // the operator's own, other spelling

  std::string message;
  ASSERT_TRUE(PrepareStationDir(root, data.path, message)) << message;
  EXPECT_NE(message.find(root.string()), std::string::npos);
  for (const char* folder : {"BAKS", "HSTS", "LOGS", "MAPS", "README"}) EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
  EXPECT_FALSE(fs::exists(root / "SYSTEM"));  // "system" is that folder
  EXPECT_EQ(Get(root / "system" / "INITTAPR.TNC"), "mine");
  EXPECT_EQ(Get(root / "MAPLIST.VLK"), "maplist");
  EXPECT_EQ(Get(root / "README" / "AEA.txt"), "help");
  EXPECT_FALSE(fs::exists(root / "MAPS" / "usa.map"));  // read where it is installed

  // A second run copies nothing over changed files.
  Put(root / "MAPLIST.VLK", "edited");
  ASSERT_TRUE(PrepareStationDir(root, data.path, message));
  EXPECT_EQ(Get(root / "MAPLIST.VLK"), "edited");

  // A station directory that cannot be made is reported.
  Put(home.path / "plainfile", "x");
  EXPECT_FALSE(PrepareStationDir(home.path / "plainfile" / "station", data.path, message));
  EXPECT_FALSE(message.empty());
}

// Files an earlier start on a full disk left empty or cut short are copied in again; the
// operator's own files, and distributed files that are whole, are kept.
TEST(Files, PrepareStationDirReplacesBrokenCopies) {
  TempDir data, home;
  Put(data.path / "MAPLIST.VLK", "line one\r\nline two\r\n");
  Put(data.path / "SYSTEM" / "UNPROTO.sys", "1,2\r\n3,4\r\n");
  Put(data.path / "SYSTEM" / "initTAPR.tnc", "ECHO OFF\r\n");
  Put(data.path / "README" / "AEA.txt", "help\r\n");
  const fs::path root = home.path / "station";
  Put(root / "MAPLIST.VLK", "");                  // empty
  Put(root / "SYSTEM" / "UNPROTO.sys", "1,");     // cut short of its first line
  Put(root / "SYSTEM" / "initTAPR.tnc", "MINE\r\n");  // the operator's edit
  Put(root / "README" / "AEA.txt", "he");         // no line end, but shipped has one
  std::string message;
  ASSERT_TRUE(PrepareStationDir(root, data.path, message)) << message;
  EXPECT_EQ(Get(root / "MAPLIST.VLK"), "line one\r\nline two\r\n");
  EXPECT_EQ(Get(root / "SYSTEM" / "UNPROTO.sys"), "1,2\r\n3,4\r\n");
  EXPECT_EQ(Get(root / "SYSTEM" / "initTAPR.tnc"), "MINE\r\n");
  EXPECT_EQ(Get(root / "README" / "AEA.txt"), "help\r\n");
  EXPECT_NE(message.find("3 distributed files copied in"), std::string::npos) << message;
}

// A first start on a full disk leaves no empty or partial file, says "disk full", and a start
// after space is freed copies everything in whole.
TEST(Files, PrepareStationDirOnAFullDisk) {
  TempDir data, home;
  const std::string big(20000, 'm');
  for (const char* name : {"SYSTEM/a.txt", "SYSTEM/b.txt", "README/c.txt", "README/d.txt", "MAPLIST.VLK"})
    Put(data.path / name, big + "\r\n");
  const fs::path root = home.path / "station";
  const SmallDisk disk(root, 48);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
  std::string message;
  EXPECT_FALSE(PrepareStationDir(root, data.path, message));
  EXPECT_NE(message.find("disk full"), std::string::npos) << message;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    files++;
    EXPECT_EQ(fs::file_size(e.path()), big.size() + 2) << e.path();  // whole, or not there
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();      // no temporary left
  }
  EXPECT_GT(files, 0);
  EXPECT_LT(files, 5);

  // Space freed: everything is copied in whole.
  for (const char* name : {"SYSTEM/a.txt", "SYSTEM/b.txt"}) fs::remove(ResolveName(root, name));
  fs::remove(ResolveName(root, "MAPLIST.VLK"));
  ASSERT_EQ(::system(("mount -o remount,size=512k '" + root.string() + "'").c_str()), 0);
  ASSERT_TRUE(PrepareStationDir(root, data.path, message)) << message;
  for (const char* name : {"SYSTEM/a.txt", "SYSTEM/b.txt", "README/c.txt", "README/d.txt", "MAPLIST.VLK"})
    EXPECT_EQ(Get(ResolveName(root, name)), big + "\r\n") << name;
}

// The temporary files of a write that was killed are removed at start once they are stale.
TEST(Files, PrepareStationDirRemovesStaleTemporaries) {
  TempDir data, home;
  const fs::path root = home.path / "station";
  Put(root / ".CFIG68.VLK.a1B2c3", "half");
  Put(root / "BAKS" / ".BACKUP.BK.Zz9Yy8", "half");
  Put(root / ".CFIG68.VLK.fresh1", "being written");  // a minute old at most: kept
  Put(root / ".keep", "not ours");
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  fs::last_write_time(root / ".CFIG68.VLK.a1B2c3", old);
  fs::last_write_time(root / "BAKS" / ".BACKUP.BK.Zz9Yy8", old);
  fs::last_write_time(root / ".keep", old);
  std::string message;
  ASSERT_TRUE(PrepareStationDir(root, data.path, message)) << message;
  EXPECT_FALSE(fs::exists(root / ".CFIG68.VLK.a1B2c3"));
  EXPECT_FALSE(fs::exists(root / "BAKS" / ".BACKUP.BK.Zz9Yy8"));
  EXPECT_TRUE(fs::exists(root / ".CFIG68.VLK.fresh1"));
  EXPECT_TRUE(fs::exists(root / ".keep"));
}

TEST(Files, ChooseStationDirOrder) {
  const char* saved_home = std::getenv("VELK_HOME");
  const char* saved_xdg = std::getenv("XDG_DATA_HOME");
  std::string keep_home = saved_home ? saved_home : "";
  std::string keep_xdg = saved_xdg ? saved_xdg : "";

  ::setenv("VELK_HOME", "/tmp/velk-env", 1);
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(ChooseStationDir("/tmp/velk-opt"), fs::path("/tmp/velk-opt"));
  EXPECT_EQ(ChooseStationDir(""), fs::path("/tmp/velk-env"));
  ::unsetenv("VELK_HOME");
  EXPECT_EQ(ChooseStationDir(""), fs::path("/tmp/xdg/velk"));
  ::unsetenv("XDG_DATA_HOME");
  if (const char* h = std::getenv("HOME")) {
    EXPECT_EQ(ChooseStationDir(""), fs::path(h) / ".local/share/velk");
  }
  EXPECT_TRUE(ChooseStationDir("rel").is_absolute());

  if (saved_home) {
    ::setenv("VELK_HOME", keep_home.c_str(), 1);
  }
  if (saved_xdg) {
    ::setenv("XDG_DATA_HOME", keep_xdg.c_str(), 1);
  }
}

}  // namespace
}  // namespace velk
