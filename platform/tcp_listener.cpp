// A listening TCP socket that hands each connection on as a port device.
#include "platform/tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace velk {

namespace {

// Connections the kernel keeps waiting before they are accepted.
constexpr int kListenBacklog = 16;

}  // namespace

// Copying is deleted in the header, so the descriptor has one owner and is closed once;
// connections already accepted have descriptors of their own and stay open.
TcpListener::~TcpListener() {
  if (fd_ >= 0) ::close(fd_);
}

bool TcpListener::Accept(std::unique_ptr<PortDevice>& out, std::string& peer) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  // On Linux an accepted socket does not inherit the listener's non-blocking flag, so both flags
  // are asked for here again.
  const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  // On failure out and peer keep what they held, and errno still tells an empty queue (EAGAIN)
  // from another error.
  if (fd < 0) return false;
  char text[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&a)->sin_addr, text, sizeof text);
  else if (a.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&a)->sin6_addr, text, sizeof text);
  peer = text;
  out = TcpDeviceOnSocket(fd);
  return true;
}

int TcpListener::Port() const {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
  return 0;
}

int OpenTcpListener(const std::string& address, int port, std::unique_ptr<TcpListener>& out,
                    std::string* why) {
  // Dropped first, so after any failure below out is null; a listener it held is closed before the
  // new bind, which may want the same port.
  out.reset();
  auto say = [&](const std::string& text) {
    if (why) *why = text;
  };
  if (port < 0 || port > 65535) {
    say("not a port number");
    return kErrBadName;
  }
  std::string host = address.empty() ? "127.0.0.1" : address;
  // "[::1]" becomes "::1"; "[]" is too short to strip and fails below as no numeric address.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  sockaddr_storage a{};
  socklen_t len = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
  // Both pointers view the same storage, and the family set here later picks the socket type. Only
  // numeric text passes: "localhost" is refused, with no name lookup that could block.
  if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v4;
  } else if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    len = sizeof *v6;
  } else {
    say("not a numeric address: " + host);
    return kErrBadName;
  }
  const int fd = ::socket(a.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    say(std::strerror(errno));
    return kErrDeviceIo;
  }
  // Set before bind, so that a restarted program can take its port again while old connections
  // linger in TIME_WAIT.
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, kListenBacklog) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    say(err == EADDRINUSE ? "port " + std::to_string(port) + " is taken by another program"
                          : std::string(std::strerror(err)));
    return kErrDeviceIo;
  }
  // From here the listener owns fd and closes it.
  out = std::make_unique<TcpListener>(fd);
  say("");
  return 0;
}

}  // namespace velk
