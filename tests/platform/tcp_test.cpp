// TCP ports ("host:port") against a listener on the loopback interface.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/serial.h"
#include "tests/platform/loopback.h"

namespace velk {
namespace {

using test::Listener;
using test::ReceiveOn;

// Polls every 5 ms for up to 3 seconds and returns the last count seen. That can be below n on a
// timeout or above it, so callers must check the result.
int WaitFor(PortSet& set, int port, int n) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int waiting = PortSetWaiting(set, port);
  while (waiting < n && std::chrono::steady_clock::now() < deadline) {
    ::usleep(5000);
    waiting = PortSetWaiting(set, port);
  }
  return waiting;
}

TEST(Tcp, BytesBothWaysAndPeerClose) {
  Listener server;
  PortSet set;
  // The open succeeds before Accept() runs, because the kernel completes the handshake for a
  // listening socket. One thread can therefore play both ends.
  ASSERT_EQ(PortSetOpen(set, kTncPort, server.Name(), 9600), 0);
  int peer = server.Accept();
  ASSERT_GE(peer, 0);

  // Seven bytes: 0x03, a carriage return, four letters and another carriage return. Control bytes
  // must arrive unchanged.
  ASSERT_EQ(PortSetWrite(set, kTncPort, "\x03\rconv\r"), 0);
  EXPECT_EQ(ReceiveOn(peer, 7), "\x03\rconv\r");

  std::string line = "N0CALL>VELK,RELAY*:>status\r\n";
  ASSERT_EQ(::send(peer, line.data(), line.size(), 0), (ssize_t)line.size());
  // TCP may deliver the line in pieces, so the read waits until all of it has arrived.
  ASSERT_EQ(WaitFor(set, kTncPort, (int)line.size()), (int)line.size());
  std::string got;
  ASSERT_EQ(PortSetRead(set, kTncPort, got, 100), 0);
  EXPECT_EQ(got, line);

  // Lines a network TNC does not have: the value is remembered.
  PortSetSetModemControl(set, kTncPort, kModemRts);
  EXPECT_EQ(PortSetModemControl(set, kTncPort), kModemRts);

  // The peer's last words are still read before the closed connection is reported.
  ASSERT_EQ(::send(peer, "bye", 3, 0), 3);
  ::close(peer);
  ASSERT_GE(WaitFor(set, kTncPort, 3), 3);
  ASSERT_EQ(PortSetRead(set, kTncPort, got, 100), 0);
  EXPECT_EQ(got, "bye");
  // With the buffer drained, this read reports the close and leaves the port not open, so the name
  // can be opened again without an explicit close.
  EXPECT_EQ(PortSetRead(set, kTncPort, got, 100), kErrDeviceIo);
  EXPECT_FALSE(PortSetIsOpen(set, kTncPort));

  // The same name connects again.
  ASSERT_EQ(PortSetOpen(set, kTncPort, server.Name(), 9600), 0);
  int again = server.Accept();
  ASSERT_GE(again, 0);
  ASSERT_EQ(PortSetWrite(set, kTncPort, "hi"), 0);
  EXPECT_EQ(ReceiveOn(again, 2), "hi");
  ::close(again);
}

TEST(Tcp, RefusedConnection) {
  Listener gone;
  std::string name = gone.Name();
  gone.Close();  // nobody listens there now
  PortSet set;
  EXPECT_EQ(PortSetOpen(set, kTncPort, name, 9600), kErrDeviceIo);
  EXPECT_FALSE(PortSetIsOpen(set, kTncPort));
  // rfind from position 0 matches only at the start, so further text may follow the prefix.
  EXPECT_EQ(set.open_errors[kTncPort].rfind("connection refused", 0), 0u) << set.open_errors[kTncPort];
}

TEST(Tcp, BadPortNumbers) {
  PortSet set;
  // Zero, above 65535, no port, no host, and a trailing letter: each is a bad name, not a device
  // error.
  for (const char* name : {"127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:", ":8001", "127.0.0.1:80x"})
    EXPECT_EQ(PortSetOpen(set, kTncPort, name, 9600), kErrBadName) << name;
}

}  // namespace
}  // namespace velk
