// The station directory: its choice and preparation, DOS-style name resolution, reads and atomic writes.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/platform.h"

namespace velk {

namespace {

// The folders every station directory has.
constexpr const char* kStationFolders[] = {"BAKS", "HSTS", "LOGS", "MAPS", "README", "SYSTEM"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The entry of dir spelled like name: the exact spelling when it exists, else the first (in
// sorted order) that matches ignoring case, else name itself.
std::string MatchEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return name;
  std::vector<std::string> matches;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name)) matches.push_back(entry);
  }
  if (matches.empty()) return name;
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

// The error code for a file that cannot be opened for reading.
int ReadFailure(const fs::path& file) {
  std::error_code ec;
  fs::path parent = file.parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) return kErrPathNotFound;
  if (!fs::exists(file, ec)) return kErrNotFound;
  return kErrBadFileName;  // there but not a readable file
}

// Writes all of content to fd; false on any failure.
bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

int WriteThroughTemporary(const fs::path& file, std::string_view content, std::string* why, bool durable,
                          bool owner_only = false);

// ".NAME.XXXXXX": the temporary file ReplaceFile writes beside NAME.
bool IsTemporaryName(const std::string& name) {
  if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
  for (std::size_t i = name.size() - 6; i < name.size(); i++)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The reason of a failed write, said the way an operator knows it.
std::string WriteFailureText(int error) {
  if (error == ENOSPC || error == EDQUOT) return "disk full";
  return std::strerror(error);
}

// A distributed file a failed copy left empty or cut short of its first line (an earlier
// start on a full disk): it is replaced with the shipped one.
bool IsBrokenCopy(const fs::path& target, const fs::path& shipped) {
  std::error_code ec;
  if (!fs::is_regular_file(target, ec)) return false;
  const auto size = fs::file_size(target, ec);
  if (ec || size >= 512) return false;
  const auto shipped_size = fs::file_size(shipped, ec);
  if (ec || shipped_size <= size) return false;
  if (size == 0) return true;
  std::string content, shipped_content;
  if (ReadFile(target, content) != 0 || ReadFile(shipped, shipped_content) != 0) return false;
  const bool has_line = content.find_first_of("\r\n") != std::string::npos;
  const bool shipped_has_line = shipped_content.find_first_of("\r\n") != std::string::npos;
  return !has_line && shipped_has_line;
}

// Copies a distributed file in through a temporary file and a rename, so that a full disk
// leaves either the whole file or none.
bool CopyIn(const fs::path& shipped, const fs::path& target, std::string& why) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  std::string content;
  if (ReadFile(shipped, content) != 0) {
    why = "cannot read " + shipped.string();
    return false;
  }
  // No flush to the disk: a copy a power cut leaves empty is copied again at the next start.
  return WriteThroughTemporary(target, content, &why, false) == 0;
}

}  // namespace

fs::path ChooseStationDir(const std::string& home_option) {
  std::error_code ec;
  auto absolute = [&](const fs::path& p) {
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a.lexically_normal();
  };
  if (!home_option.empty()) return absolute(home_option);
  if (const char* v = std::getenv("VELK_HOME"); v && *v) return absolute(v);
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return fs::path(x) / "velk";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "velk";
  return absolute("velk");
}

fs::path DistributedDataDir() {
  if (const char* v = std::getenv("VELK_DATA"); v && *v) return fs::path(v);
  // Beside the program ("data" next to it, or the share folder of its installation), the
  // source tree when the program runs from its build folder, then the usual share folders.
  std::error_code ec;
  std::vector<fs::path> candidates;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "data");
    candidates.push_back(exe.parent_path().parent_path() / "share" / "velk");
    if (fs::equivalent(exe.parent_path(), VELK_BUILD_DIR, ec))
      candidates.push_back(fs::path(VELK_SOURCE_DIR) / "data");
  }
  candidates.push_back("/usr/local/share/velk");
  candidates.push_back("/usr/share/velk");
  for (const fs::path& dir : candidates) {
    if (fs::is_regular_file(dir / "MAPLIST.VLK", ec)) return dir;
  }
  return fs::path(VELK_SOURCE_DIR) / "data";
}

bool PrepareStationDir(const fs::path& root, const fs::path& data_dir, std::string& message) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec || !fs::is_directory(root)) {
    message = "Cannot make the station directory " + root.string() + ": " +
              (ec ? ec.message() : std::string("not a directory"));
    return false;
  }
  for (const char* folder : kStationFolders) {
    fs::path dir = root / MatchEntry(root, folder);
    fs::create_directories(dir, ec);
    if (ec) {
      message = "Cannot make " + dir.string() + ": " + ec.message();
      return false;
    }
    RemoveStaleTemporariesIn(dir);
  }
  RemoveStaleTemporariesIn(root);

  int copied = 0;
  int failed = 0;
  std::string failure;  // the reason of the first copy that failed
  if (fs::is_directory(data_dir, ec)) {
    for (fs::recursive_directory_iterator it(data_dir, ec), end; !ec && it != end; it.increment(ec)) {
      // The distributed maps are read where they are installed, not copied.
      if (it.depth() == 0 && it->is_directory(ec) && SameIgnoringCase(it->path().filename().string(), "MAPS")) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file(ec)) continue;
      std::string rel = it->path().lexically_relative(data_dir).generic_string();
      fs::path target = ResolveName(root, rel);
      if (target.empty() || (fs::exists(target, ec) && !IsBrokenCopy(target, it->path()))) continue;
      std::string why;
      if (CopyIn(it->path(), target, why)) {
        copied++;
      } else {
        if (failed++ == 0) failure = why;
      }
    }
  }
  if (failed > 0) {
    // Nothing half-copied is left behind, so the next start after space is freed copies them.
    message = "Cannot copy " + std::to_string(failed) + " distributed files into the station directory " +
              root.string() + ": " + failure;
    return false;
  }
  message = "Station directory " + root.string();
  if (copied > 0) message += " (" + std::to_string(copied) + " distributed files copied in)";
  return true;
}

void RemoveStaleTemporariesIn(const fs::path& dir, const std::string& of) {
  const std::string prefix = "." + of + (of.empty() ? "" : ".");
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name) || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!of.empty() && name.size() != prefix.size() + 6) continue;
    std::error_code file_ec;
    if (!it->is_regular_file(file_ec)) continue;
    const auto written = fs::last_write_time(it->path(), file_ec);
    if (!file_ec && now - written > std::chrono::minutes(1)) fs::remove(it->path(), file_ec);
  }
}

fs::path ResolveName(const fs::path& root, std::string_view dos_name) {
  std::string name(dos_name);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.find('\0') != std::string::npos) return {};
  // A host path that already lies inside root is taken relative to it; any other is refused.
  if (!name.empty() && name.front() == '/') {
    fs::path rel = fs::path(name).lexically_normal().lexically_relative(root.lexically_normal());
    if (rel.empty() || *rel.begin() == "..") return {};
    name = rel.generic_string();
    if (name == ".") name.clear();
  }
  // A drive letter ("C:") names the station directory's drive.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.erase(0, 2);

  fs::path result = root;
  bool exists = true;  // whether result so far is an existing directory to match in
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return {};
    if (exists) {
      part = MatchEntry(result, part);
      std::error_code ec;
      exists = fs::is_directory(result / part, ec);
    }
    result /= part;
  }
  return result;
}

int ReadFile(const fs::path& file, std::string& content) {
  content.clear();
  std::error_code ec;
  if (fs::is_directory(file, ec)) return kErrBadFileName;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ReadFailure(file);
  // Read in blocks: a character at a time costs more than the disk on the larger maps.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) content.append(block, static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    content.clear();
    return kErrBadFileName;
  }
  return 0;
}

bool FileLargerThan(const fs::path& file, std::uintmax_t max_bytes) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return !ec && size > max_bytes;
}

int ReadLines(const fs::path& file, std::vector<std::string>& lines) {
  lines.clear();
  std::string content;
  int rc = ReadFile(file, content);
  if (rc != 0) return rc;
  std::string line;
  for (std::size_t i = 0; i < content.size(); i++) {
    char c = content[i];
    // A DOS editor ends its files with Ctrl-Z; one anywhere else is a stray byte, and the
    // lines after it are still read.
    if (c == '\x1a') continue;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') i++;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return 0;
}

int ReplaceFile(const fs::path& file, std::string_view content, std::string* why) {
  return WriteThroughTemporary(file, content, why, true);
}

int ReplacePrivateFile(const fs::path& file, std::string_view content, std::string* why) {
  return WriteThroughTemporary(file, content, why, true, true);
}

namespace {

int WriteThroughTemporary(const fs::path& file, std::string_view content, std::string* why, bool durable,
                          bool owner_only) {
  auto fail = [why](int code, const std::string& reason) {
    if (why) *why = reason;
    return code;
  };
  std::error_code ec;
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  if (!fs::is_directory(dir, ec)) return fail(kErrPathNotFound, "No such directory");
  if (fs::is_directory(file, ec)) return fail(kErrBadFileName, "Is a directory");

  std::string temp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(kErrBadFileName, WriteFailureText(errno));
  // The new file keeps the permissions of the one it replaces.
  fs::file_status old = fs::status(file, ec);
  mode_t mode = 0644 & ~CurrentUmask();
  if (!ec && fs::exists(old)) mode = static_cast<mode_t>(old.permissions()) & 07777;
  if (owner_only) mode &= 0700;
  ::fchmod(fd, mode);

  bool ok = WriteAll(fd, content) && (!durable || ::fsync(fd) == 0);
  int saved_errno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved_errno = errno;
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    saved_errno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(kErrBadFileName, WriteFailureText(saved_errno));
  }
  if (!durable) return 0;
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return 0;
}

}  // namespace

int AppendFile(const fs::path& file, std::string_view content, std::string* why) {
  auto fail = [why](int code, const std::string& reason) {
    if (why) *why = reason;
    return code;
  };
  std::error_code ec;
  fs::path dir = file.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) return fail(kErrPathNotFound, "No such directory");
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(kErrBadFileName, WriteFailureText(errno));
  struct stat before {};
  const bool sized = ::fstat(fd, &before) == 0;
  bool ok = WriteAll(fd, content);
  int saved_errno = errno;
  // A write that failed part way (a full disk) is cut back: the file keeps its old lines whole.
  if (!ok && sized && ::ftruncate(fd, before.st_size) != 0) saved_errno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved_errno = errno;
  }
  return ok ? 0 : fail(kErrBadFileName, WriteFailureText(saved_errno));
}

std::vector<std::string> ListDir(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().filename().string()[0] != '.')
      names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velk
