// A listening socket on the loopback interface and reads from its peers, for the port tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace velk::test {

// A listening socket on 127.0.0.1 with a port chosen by the system.
struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int Accept() {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) return -1;
    return ::accept(fd, nullptr, nullptr);
  }
  std::string Name() const { return "127.0.0.1:" + std::to_string(port); }
};

// Receives from fd until n bytes came, the peer closed or 3 seconds passed.
inline std::string ReceiveOn(int fd, std::size_t n) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[256];
    ssize_t k = ::recv(fd, buf, sizeof buf, 0);
    if (k <= 0) break;
    got.append(buf, k);
  }
  return got;
}

// Receives from fd until a line end came or 3 seconds passed.
inline std::string ReceiveLine(int fd) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    const std::string part = ReceiveOn(fd, 1);
    if (part.empty()) break;  // closed, or 3 seconds without a byte
    got += part;
  }
  return got;
}

}  // namespace velk::test
