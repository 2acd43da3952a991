// The gpsd port against a stand-in gpsd on the loopback interface: the WATCH request, the JSON filter, reconnecting.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/gpsd.h"
#include "platform/platform.h"
#include "platform/serial.h"
#include "tests/platform/loopback.h"

namespace velk {
namespace {

using test::Listener;
using test::ReceiveLine;

// Reads from the port until want characters came or 3 seconds passed.
std::string ReadPort(PortSet& set, size_t want) {
  std::string all;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (all.size() < want && std::chrono::steady_clock::now() < deadline) {
    std::string got;
    // A read takes up to 4096 characters, so the result can be longer than want; the caller's
    // exact comparison then fails on anything extra that came along.
    if (PortSetWaiting(set, kSecondPort) > 0) PortSetRead(set, kSecondPort, got, 4096);
    all += got;
    ::usleep(2000);
  }
  return all;
}

TEST(Gpsd, PortNames) {
  struct Case {
    const char* name;
    bool gpsd;
    const char* address;
  };
  const Case cases[] = {
      {"gpsd", true, "127.0.0.1:2947"},         {"GPSD", true, "127.0.0.1:2947"},
      {"gpsd:10.0.0.5:3000", true, "10.0.0.5:3000"}, {"gpsd:pi.local", true, "pi.local:2947"},
      {"gpsd:[::1]", true, "[::1]:2947"},        {"gpsd:", false, ""},
      {"127.0.0.1:2947", false, ""},             {"/dev/ttyACM0", false, ""},
  };
  for (const Case& c : cases) {
    std::string address;
    EXPECT_EQ(GpsdPortName(c.name, address), c.gpsd) << c.name;
    if (c.gpsd) {
      EXPECT_EQ(address, c.address) << c.name;
    }
  }
}

TEST(Gpsd, AsksForNmeaPassesOnlySentencesAndComesBackAfterARestart) {
  Listener gpsd;
  PortSet set;
  const std::string name = "gpsd:127.0.0.1:" + std::to_string(gpsd.port);
  // One thread can open first and accept afterwards, because the kernel completes the connection
  // in the listener's backlog.
  ASSERT_EQ(PortSetOpen(set, kSecondPort, name, 4800), 0);
  int peer = gpsd.Accept();
  ASSERT_GE(peer, 0);
  // ReceiveLine blocks this thread for up to 3 seconds with no call on the set, so the flush has
  // to come first.
  PortSetFlush(set);
  EXPECT_EQ(ReceiveLine(peer), kGpsdWatch);

  const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
  // The cuts fall inside a JSON object and inside a sentence: the second piece ends with the 14
  // characters "$GPRMC,123519," and the third goes on from rmc.substr(14). The filter must
  // therefore keep its state between reads.
  const std::string parts[] = {
      "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n{\"class\":\"DEVI", "CES\",\"devices\":[]}\r\n$GPRMC,123519,",
      rmc.substr(14), "{\"class\":\"WATCH\",\"enable\":true}\r\n" + rmc};
  for (const std::string& p : parts) {
    ASSERT_EQ(::send(peer, p.data(), p.size(), 0), static_cast<ssize_t>(p.size()));
    ::usleep(20000);
  }
  // One copy is joined from the second and third pieces, the other follows the WATCH object in the
  // fourth.
  EXPECT_EQ(ReadPort(set, 2 * rmc.size()), rmc + rmc);
  EXPECT_EQ(PortSetWrite(set, kSecondPort, "?DEVICE={\"path\":\"/dev/x\"}\n"), 0);  // dropped

  // gpsd goes away: the port reports it once and is closed; opened again, it asks again.
  ::close(peer);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int error = 0;
  // The closed connection may take a moment to be noticed, so the error is polled. A nonzero
  // result ends the loop, and a timeout leaves error at 0 and fails the check below.
  while (error == 0 && std::chrono::steady_clock::now() < deadline) {
    error = PortSetTakeError(set, kSecondPort);
    ::usleep(2000);
  }
  EXPECT_EQ(error, kErrDeviceIo);
  EXPECT_FALSE(PortSetIsOpen(set, kSecondPort));
  ASSERT_EQ(PortSetOpen(set, kSecondPort, name, 4800), 0);
  peer = gpsd.Accept();
  ASSERT_GE(peer, 0);
  PortSetFlush(set);
  EXPECT_EQ(ReceiveLine(peer), kGpsdWatch);
  ::close(peer);
}

TEST(Gpsd, NoDaemonIsARefusedDevice) {
  int port;
  {
    // The inner scope closes the listener, which leaves a port number that was just free to bind
    // and on which nothing listens.
    Listener closed;
    port = closed.port;
  }
  PortSet set;
  EXPECT_EQ(PortSetOpen(set, kSecondPort, "gpsd:127.0.0.1:" + std::to_string(port), 4800), kErrDeviceIo);
}

}  // namespace
}  // namespace velk
