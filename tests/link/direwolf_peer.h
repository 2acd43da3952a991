// Debian's direwolf as a KISS TNC peer on a loopback TCP port, fed with audio that its gen_packets makes.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace velk::testing {

// Why the peer cannot run here ("" when it can): direwolf and gen_packets come with the
// Debian package direwolf, which the test command installs.
inline std::string DirewolfMissing() {
  for (const char* tool : {"/usr/bin/direwolf", "/usr/bin/gen_packets"}) {
    if (::access(tool, X_OK) != 0)
      return std::string(tool) + " is not installed (Debian package direwolf; ./setup.sh test installs it)";
  }
  return "";
}

// A loopback TCP port nobody listens on just now, below 49152 (direwolf takes no higher one).
inline int FreeLoopbackPort() {
  static unsigned seed = static_cast<unsigned>(::getpid()) * 7919u;
  for (int attempt = 0; attempt < 200; ++attempt) {
    seed = seed * 1103515245u + 12345u;
    const int port = 20000 + static_cast<int>((seed >> 8) % 29000);
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (free) return port;
  }
  return 0;
}

// One direwolf: receive audio from standard input (a pipe the test writes), transmit audio
// to nowhere, KISS on a loopback TCP port; its log (what it hears and transmits) in a file.
class DirewolfPeer {
 public:
  explicit DirewolfPeer(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~DirewolfPeer() { Stop(); }
  DirewolfPeer(const DirewolfPeer&) = delete;
  DirewolfPeer& operator=(const DirewolfPeer&) = delete;

  // More configuration lines (an IGSERVER and IGLOGIN for its gateway, say).
  std::string extra_config;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Makes the audio of monitor lines with gen_packets. False with the reason in error.
  bool MakeAudio(const std::vector<std::string>& lines, std::string& error, const std::string& name = "packets") {
    std::ofstream(dir_ / (name + ".txt")) << Join(lines);
    const std::string cmd = "/usr/bin/gen_packets -o '" + (dir_ / (name + ".wav")).string() + "' '" +
                            (dir_ / (name + ".txt")).string() + "' >'" + (dir_ / "gen.log").string() + "' 2>&1";
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(dir_ / (name + ".wav"))) {
      error = "gen_packets failed: " + Read(dir_ / "gen.log");
      return false;
    }
    return true;
  }

  // Plays more packets once the first audio is out: their audio (without its file header)
  // goes in with the silence that follows. False with the reason in error.
  bool Play(const std::vector<std::string>& lines, std::string& error) {
    if (!MakeAudio(lines, error, "more")) return false;
    const std::string wav = Read(dir_ / "more.wav");
    std::lock_guard<std::mutex> lock(more_mutex_);
    more_ += wav.size() > kWavHeader ? wav.substr(kWavHeader) : "";
    return true;
  }

  // Starts direwolf and waits until it listens. False with the reason in error.
  bool Start(std::string& error) {
    ::signal(SIGPIPE, SIG_IGN);  // a peer that died is seen as a failed write, not a signal
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
      port_ = FreeLoopbackPort();
      std::ofstream(dir_ / "direwolf.conf")
          << "ADEVICE stdin null\nACHANNELS 1\nCHANNEL 0\nMYCALL QX3DW\nMODEM 1200\n"
          << "KISSPORT " << port_ << "\nAGWPORT 0\n" << extra_config;
      int in[2];
      if (::pipe(in) != 0) break;
      const std::string log = (dir_ / "direwolf.log").string();
      const std::string conf = (dir_ / "direwolf.conf").string();
      pid_ = ::fork();
      if (pid_ == 0) {
        ::dup2(in[0], 0);
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::close(in[1]);
        ::execl("/usr/bin/direwolf", "direwolf", "-c", conf.c_str(), "-t", "0", "-q", "d", "-", nullptr);
        ::_exit(127);
      }
      ::close(in[0]);
      audio_ = in[1];
      if (WaitForLog("Ready to accept KISS TCP client", 10)) return true;
      error = "direwolf did not start: " + Log();
      Stop();
    }
    if (error.empty()) error = "direwolf could not be started";
    return false;
  }

  // Once a KISS client has attached (or the log shows another text, and after_s more seconds
  // have passed), writes the audio made by MakeAudio and then silence in real time, as a sound card would (direwolf's channel access
  // runs on the audio it hears), in the background, so that the client may be another process
  // the test waits for.
  void FeedAudioWhenAttached(const std::string& when = "Attached to KISS TCP client", double after_s = 0) {
    feeder_ = std::thread([this, when, after_s] {
      if (!WaitForLog(when, 30)) return;
      for (double waited = 0; waited < after_s && !stop_; waited += 0.1)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::ifstream in(dir_ / "packets.wav", std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      if (!Write(s.str())) return;
      const std::string silence(44100 * 2 / 10, '\0');  // 0.1 s of 16-bit samples
      while (!stop_) {
        std::string more;
        {
          std::lock_guard<std::mutex> lock(more_mutex_);
          more.swap(more_);
        }
        if (!Write(more) || !Write(silence)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }

  // Waits until the log holds text; false after timeout_s seconds.
  bool WaitForLog(const std::string& text, double timeout_s) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Log().find(text) != std::string::npos;
  }

  std::string Log() const { return Read(dir_ / "direwolf.log"); }

  // The frames direwolf transmitted, as its log shows them ("[0L] " lines, without that).
  std::vector<std::string> Transmitted() const {
    std::vector<std::string> out;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("[0L] ", 0) == 0) out.push_back(line.substr(5));
    }
    return out;
  }

  void Stop() {
    stop_ = true;
    if (feeder_.joinable()) feeder_.join();
    if (audio_ >= 0) ::close(audio_);
    audio_ = -1;
    if (pid_ > 0) {
      // End of its input ends it; a direwolf that does not go is stopped.
      for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
          pid_ = -1;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  bool Write(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
      ssize_t n = ::write(audio_, bytes.data() + at, bytes.size() - at);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  static std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  int audio_ = -1;
  std::thread feeder_;
  std::atomic<bool> stop_{false};
  static constexpr size_t kWavHeader = 44;
  std::mutex more_mutex_;
  std::string more_;  // audio of Play, for the feeder
};

}  // namespace velk::testing
