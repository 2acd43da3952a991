// A small tmpfs mounted on a folder for a test: the disk-full cases. Mounting needs root;
// where it is refused, ok() is false and the test skips.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velk {

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& dir, int kilobytes) : dir_(dir) {
    std::filesystem::create_directories(dir);
    const std::string mount = "mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k tmpfs '" +
                              dir.string() + "' 2>/dev/null";
    ok_ = geteuid() == 0 && std::system(mount.c_str()) == 0;
  }
  ~SmallDisk() {
    if (ok_) std::system(("umount '" + dir_.string() + "'").c_str());
  }
  bool ok() const { return ok_; }
  // Fills what is left of the disk with one file.
  void Fill(const std::string& name = "filler") const {
    std::ofstream fill(dir_ / name, std::ios::binary);
    const std::string block(4096, 'x');
    while (fill << block && fill.flush()) {
    }
  }

 private:
  std::filesystem::path dir_;
  bool ok_ = false;
};

}  // namespace velk
