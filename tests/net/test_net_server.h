// A small network server for the tests, on a loopback port: it checks the login line and its
// passcode, answers as a server does, sends feed lines and keeps every line it receives.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace velk::testing {

// The passcode of a callsign, written out here on its own so that velk's is checked against it.
inline int ExpectedPasscodeOf(std::string call) {
  call = call.substr(0, call.find('-'));
  int hash = 0x73e2;
  for (size_t i = 0; i < call.size(); ++i) {
    const int c = std::toupper(static_cast<unsigned char>(call[i]));
    hash ^= (i & 1) ? c : c << 8;
  }
  return hash & 0x7fff;
}

class TestNetServer {
 public:
  explicit TestNetServer(std::vector<std::string> feed) : feed_(std::move(feed)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TestNetServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  TestNetServer(const TestNetServer&) = delete;
  TestNetServer& operator=(const TestNetServer&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Every line received, the login lines among them.
  std::vector<std::string> Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  int Logins() const { return logins_; }
  int Verified() const { return verified_; }
  // Lines received that contain text.
  int CountReceived(const std::string& text) {
    int n = 0;
    for (const auto& l : Received()) n += l.find(text) != std::string::npos;
    return n;
  }

 private:
  void Serve() {
    int client = -1;
    std::string partial;
    while (!stop_) {
      pollfd p[2] = {{fd_, POLLIN, 0}, {client, POLLIN, 0}};
      if (::poll(p, client >= 0 ? 2 : 1, 20) <= 0) continue;
      if (p[0].revents & POLLIN) {
        if (client >= 0) ::close(client);
        client = ::accept(fd_, nullptr, nullptr);
        partial.clear();
        Send(client, "# test server 1.0\r\n");
        continue;
      }
      char buf[4096];
      const ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) {
        ::close(client);
        client = -1;
        continue;
      }
      partial.append(buf, static_cast<size_t>(n));
      for (size_t end; (end = partial.find("\r\n")) != std::string::npos;) {
        const std::string line = partial.substr(0, end);
        partial.erase(0, end + 2);
        Line(client, line);
      }
    }
    if (client >= 0) ::close(client);
  }

  // A login answered and followed by the feed; any other line kept.
  void Line(int client, const std::string& line) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(line);
    }
    std::istringstream words(line);
    std::string user, call, pass, code;
    words >> user >> call >> pass >> code;
    if (user != "user") return;
    ++logins_;
    const bool ok = pass == "pass" && code == std::to_string(ExpectedPasscodeOf(call));
    verified_ += ok;
    Send(client, "# logresp " + call + (ok ? " verified" : " unverified") + ", server TESTSRV\r\n");
    for (const std::string& f : feed_) Send(client, f + "\r\n");
  }

  static void Send(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

  std::vector<std::string> feed_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> logins_{0}, verified_{0};
  std::mutex mutex_;
  std::vector<std::string> received_;
};

}  // namespace velk::testing
