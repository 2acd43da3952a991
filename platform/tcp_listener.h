// A listening TCP socket that hands each connection on as a port device.
#pragma once

#include <memory>
#include <string>

#include "platform/serial.h"

namespace velk {

// One listening socket; never blocks.
class TcpListener {
 public:
  explicit TcpListener(int fd) : fd_(fd) {}
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // Takes one waiting connection: true with the device and the peer's address, false when
  // none waits.
  bool Accept(std::unique_ptr<PortDevice>& out, std::string& peer);
  // The port it listens on (the system's choice when 0 was asked for).
  int Port() const;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Listens on address:port ("" for the loopback address 127.0.0.1; "::1", "0.0.0.0" or any
// numeric address as given). Returns 0, kErrBadName for an address or port that is none,
// kErrDeviceIo when the port is taken or refused (why says which).
int OpenTcpListener(const std::string& address, int port, std::unique_ptr<TcpListener>& out,
                    std::string* why = nullptr);

}  // namespace velk
