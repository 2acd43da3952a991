// Serial port devices through a pseudo-terminal pair, the port names, and the two-port set.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/serial.h"

namespace velk {
namespace {

// A pseudo-terminal pair: the test holds the master, the device under test opens the slave.
struct Pty {
  int master = -1;
  int slave = -1;
  std::string path;
  Pty() {
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~Pty() {
    CloseMaster();
    if (slave >= 0) ::close(slave);
  }
  void CloseMaster() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  void Send(const std::string& s) { ASSERT_EQ(::write(master, s.data(), s.size()), (ssize_t)s.size()); }
  // What arrives on the master within a few seconds, until n characters came.
  std::string Receive(std::size_t n) {
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      ssize_t k = ::read(master, buf, sizeof buf);
      if (k > 0) got.append(buf, k);
    }
    return got;
  }
};

// Waits (up to a few seconds) until the port has at least n characters waiting.
int WaitFor(PortSet& set, int port, int n) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int waiting = PortSetWaiting(set, port);
  while (waiting < n && std::chrono::steady_clock::now() < deadline) {
    ::usleep(5000);
    waiting = PortSetWaiting(set, port);
  }
  return waiting;
}

TEST(Serial, BytesBothWaysThroughPty) {
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  PortSet set;
  ASSERT_EQ(PortSetOpen(set, kTncPort, pty.path, 9600), 0);
  EXPECT_TRUE(PortSetIsOpen(set, kTncPort));
  EXPECT_EQ(PortSetWaiting(set, kTncPort), 0);

  // Raw 8-bit line: CR, LF, Ctrl-C and high bytes pass unchanged.
  std::string out = std::string("\x03MYCALL N0CALL\r\n", 16) + "\xf8\x7f";
  ASSERT_EQ(PortSetWrite(set, kTncPort, out), 0);
  EXPECT_EQ(pty.Receive(out.size()), out);

  std::string in = "N0CALL>VELK:!3859.00N/07700.00W-\r\n\x11\x13";
  pty.Send(in);
  ASSERT_EQ(WaitFor(set, kTncPort, (int)in.size()), (int)in.size());
  std::string got;
  ASSERT_EQ(PortSetRead(set, kTncPort, got, 10), 0);
  EXPECT_EQ(got, in.substr(0, 10));
  ASSERT_EQ(PortSetRead(set, kTncPort, got, 1000), 0);
  EXPECT_EQ(got, in.substr(10));
  EXPECT_EQ(PortSetWaiting(set, kTncPort), 0);
}

// A stream longer than every buffer arrives whole and in order when it is read as it comes.
TEST(Serial, LongStreamArrivesWhole) {
  Pty pty;
  PortSet set;
  ASSERT_EQ(PortSetOpen(set, kTncPort, pty.path, 115200), 0);
  ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  std::string sent;
  for (int i = 0; sent.size() < 3 * kPortReceiveRing; i++) sent += "line " + std::to_string(i) + "\r\n";
  std::string got;
  std::size_t offset = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
    if (offset < sent.size()) {
      ssize_t n = ::write(pty.master, sent.data() + offset, std::min<std::size_t>(4096, sent.size() - offset));
      if (n > 0) offset += n;
    }
    int waiting = PortSetWaiting(set, kTncPort);
    EXPECT_LE(waiting, (int)kPortReceiveRing);
    if (waiting > 0) {
      std::string chunk;
      ASSERT_EQ(PortSetRead(set, kTncPort, chunk, 100), 0);
      got += chunk;
    } else {
      ::usleep(1000);
    }
  }
  EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size();
}

// A pseudo-terminal carries no modem lines: the value set is kept and read back, without failing.
TEST(Serial, ModemControlValueOnPty) {
  Pty pty;
  PortSet set;
  ASSERT_EQ(PortSetOpen(set, kTncPort, pty.path, 4800), 0);
  EXPECT_EQ(PortSetModemControl(set, kTncPort), kModemDtr | kModemRts);
  for (int value : {0, kModemDtr, kModemRts, 3, 254 & 3}) {
    PortSetSetModemControl(set, kTncPort, value);
    EXPECT_EQ(PortSetModemControl(set, kTncPort), value);
  }
  PortSetSetModemControl(set, kTncPort, 255);  // only DTR and RTS are kept
  EXPECT_EQ(PortSetModemControl(set, kTncPort), 3);
  EXPECT_TRUE(PortSetIsOpen(set, kTncPort));
}

TEST(Serial, VanishedDeviceReportsOnceThenReopens) {
  PortSet set;
  {
    Pty pty;
    ASSERT_EQ(PortSetOpen(set, kTncPort, pty.path, 9600), 0);
    pty.CloseMaster();  // the other end goes away (like an unplugged adapter)
    EXPECT_EQ(PortSetWaiting(set, kTncPort), 0);
    std::string got;
    EXPECT_EQ(PortSetRead(set, kTncPort, got, 100), kErrDeviceIo);
    EXPECT_FALSE(PortSetIsOpen(set, kTncPort));
    // Reported once: the closed port then reads nothing and drops writes.
    EXPECT_EQ(PortSetRead(set, kTncPort, got, 100), 0);
    EXPECT_EQ(PortSetWrite(set, kTncPort, "x\r"), 0);
    EXPECT_EQ(PortSetTakeError(set, kTncPort), 0);
  }
  Pty again;
  ASSERT_EQ(PortSetOpen(set, kTncPort, again.path, 9600), 0);
  ASSERT_EQ(PortSetWrite(set, kTncPort, "back\r"), 0);
  EXPECT_EQ(again.Receive(5), "back\r");
}

TEST(Serial, VanishedDeviceNoticedWithoutReading) {
  PortSet set;
  Pty pty;
  ASSERT_EQ(PortSetOpen(set, kSecondPort, pty.path, 9600), 0);
  EXPECT_EQ(PortSetTakeError(set, kSecondPort), 0);
  pty.CloseMaster();
  EXPECT_EQ(PortSetTakeError(set, kSecondPort), kErrDeviceIo);
  EXPECT_FALSE(PortSetIsOpen(set, kSecondPort));
  EXPECT_EQ(PortSetTakeError(set, kSecondPort), 0);
}

TEST(Serial, WriteToVanishedDeviceReportsOnce) {
  PortSet set;
  Pty pty;
  ASSERT_EQ(PortSetOpen(set, kTncPort, pty.path, 9600), 0);
  pty.CloseMaster();
  EXPECT_EQ(PortSetWrite(set, kTncPort, "beacon\r"), kErrDeviceIo);
  EXPECT_EQ(PortSetWrite(set, kTncPort, "beacon\r"), 0);  // a retry does not fail again
  EXPECT_FALSE(PortSetIsOpen(set, kTncPort));
}

TEST(Serial, NamesAndTheirFailures) {
  Pty pty;
  std::string plain_file = std::filesystem::temp_directory_path() / ("velk_notatty_" + std::to_string(::getpid()));
  { FILE* f = std::fopen(plain_file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }

  PortSet set;
  set.com_devices = {"/dev/velk-missing0", pty.path, "/dev/velk-missing2", plain_file};
  struct Case { const char* name; int baud; int want; const char* why; };
  const Case cases[] = {
      {"COM2:", 9600, 0, ""},              // mapped through the settings
      {"com2", 1200, 0, ""},
      {"COM1:", 9600, kErrNotFound, "no such device"},          // the device is not there
      {"COM4:", 9600, kErrDeviceIo, "not a serial device"},     // there, but not a serial line
      {"COM2:", 12345, kErrDeviceIo, "baud rate 12345"},        // a rate the line cannot take
      {"COM5:", 9600, kErrBadName, "not a host:port name"},
      {"NONE", 9600, kErrBadName, ""},
      {"", 9600, kErrBadName, ""},
      {"ttyS0", 9600, kErrBadName, "not a port name"},
      {"/dev/velk-missing9", 9600, kErrNotFound, "no such device (is it plugged in?)"},
      {"localhost:notaport", 9600, kErrBadName, "not a host:port name"},
      {"velk-no-such-host.invalid:8001", 9600, kErrNotFound, "unknown host"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PortSetOpen(set, kTncPort, c.name, c.baud), c.want) << c.name;
    EXPECT_EQ(PortSetIsOpen(set, kTncPort), c.want == 0) << c.name;
    EXPECT_EQ(set.open_errors[kTncPort].rfind(c.why, 0), 0u) << c.name << ": " << set.open_errors[kTncPort];
    PortSetClose(set, kTncPort);
  }
  // The device path itself works as a name.
  EXPECT_EQ(PortSetOpen(set, kTncPort, pty.path, 9600), 0);
  std::filesystem::remove(plain_file);
}

// A user without the right to the device, and a device another program holds, are told
// why (the test drops to an unprivileged user in a child, as root would be let through).
TEST(Serial, RefusedDevicesSayWhy) {
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  auto open_as_nobody = [&](mode_t mode) {
    ::chmod(pty.path.c_str(), mode);
    int out[2];
    if (::pipe(out) != 0) return std::string("pipe");
    pid_t child = ::fork();
    if (child == 0) {
      ::close(out[0]);
      std::string why = "could not drop privileges";
      if (::getuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
        std::unique_ptr<PortDevice> dev;
        OpenSerialDevice(pty.path, 9600, dev, &why);
      }
      (void)!::write(out[1], why.data(), why.size());
      ::_exit(0);
    }
    ::close(out[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) got.append(buf, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return got;
  };
  EXPECT_EQ(open_as_nobody(0600), "permission denied (add your user to the dialout group)");
  if (::getuid() != 0) GTEST_SKIP() << "an exclusive hold is tested where the test runs as root";
  std::unique_ptr<PortDevice> holder;
  ASSERT_EQ(OpenSerialDevice(pty.path, 9600, holder), 0);
  EXPECT_EQ(open_as_nobody(0666), "busy (another program has it open)");
}

TEST(Serial, DevicesAreListedAsUsersNameThem) {
  namespace fs = std::filesystem;
  const fs::path dev = fs::temp_directory_path() / ("velk_dev_" + std::to_string(::getpid()));
  fs::create_directories(dev / "serial" / "by-id");
  for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "tty1", "serial/by-id/usb-FTDI_TNC-if00-port0"})
    std::ofstream(dev / name) << "";
  EXPECT_EQ(ListSerialDevices(dev), (std::vector<std::string>{
                                        (dev / "serial/by-id/usb-FTDI_TNC-if00-port0").string(),
                                        (dev / "ttyACM0").string(),
                                        (dev / "ttyUSB2").string(),
                                        (dev / "ttyUSB10").string(),
                                    }));
  fs::remove_all(dev);
  EXPECT_TRUE(ListSerialDevices(dev).empty());
}

TEST(Serial, RegisteredDeviceIsFoundFirst) {
  auto sim = std::make_shared<MemoryPort>();
  PortSet set;
  set.com_devices[0] = "/dev/velk-missing0";
  RegisterPort(set.registry, "SIM", MemoryPortFactory(sim));
  RegisterPort(set.registry, "COM1:", MemoryPortFactory(sim));  // a registered name wins
  ASSERT_EQ(PortSetOpen(set, kTncPort, "sim", 1200), 0);
  EXPECT_EQ(sim->baud, 1200);
  ASSERT_EQ(PortSetOpen(set, kSecondPort, "COM1:", 4800), 0);
  EXPECT_EQ(sim->opens, 2);
  PortSetWrite(set, kTncPort, "\x03");
  EXPECT_EQ(sim->written, "\x03");
}

// A device that fails still gives what it had received, then reports the failure once.
TEST(Serial, FailedDeviceKeepsReceivedCharacters) {
  auto mem = std::make_shared<MemoryPort>();
  PortSet set;
  RegisterPort(set.registry, "MEM", MemoryPortFactory(mem));
  ASSERT_EQ(PortSetOpen(set, kTncPort, "MEM", 9600), 0);
  mem->incoming = "last words\r";
  mem->fail = true;
  EXPECT_EQ(PortSetWrite(set, kTncPort, "x"), kErrDeviceIo);  // not taken; the read reports the end
  EXPECT_EQ(PortSetTakeError(set, kTncPort), 0);
  EXPECT_EQ(PortSetWaiting(set, kTncPort), 11);
  std::string got;
  EXPECT_EQ(PortSetRead(set, kTncPort, got, 100), 0);
  EXPECT_EQ(got, "last words\r");
  EXPECT_EQ(PortSetRead(set, kTncPort, got, 100), kErrDeviceIo);
  EXPECT_FALSE(PortSetIsOpen(set, kTncPort));
  // While the device stays away, opening fails; once back it opens again.
  EXPECT_EQ(PortSetOpen(set, kTncPort, "MEM", 9600), kErrDeviceIo);
  mem->fail = false;
  EXPECT_EQ(PortSetOpen(set, kTncPort, "MEM", 9600), 0);
}

TEST(Serial, OverrunReportedOnceWithoutLosingTheRest) {
  auto mem = std::make_shared<MemoryPort>();
  PortSet set;
  RegisterPort(set.registry, "MEM", MemoryPortFactory(mem));
  ASSERT_EQ(PortSetOpen(set, kTncPort, "MEM", 9600), 0);
  mem->incoming = "abc";
  mem->overrun = true;
  std::string got;
  EXPECT_EQ(PortSetRead(set, kTncPort, got, 10), kErrOverflow);
  EXPECT_EQ(got, "");
  EXPECT_EQ(PortSetRead(set, kTncPort, got, 10), 0);
  EXPECT_EQ(got, "abc");
  EXPECT_TRUE(PortSetIsOpen(set, kTncPort));
}

TEST(Serial, ClosedPortIsQuiet) {
  PortSet set;
  std::string got = "stale";
  EXPECT_FALSE(PortSetIsOpen(set, kTncPort));
  EXPECT_EQ(PortSetWaiting(set, kTncPort), 0);
  EXPECT_EQ(PortSetRead(set, kTncPort, got, 5), 0);
  EXPECT_EQ(got, "");
  EXPECT_EQ(PortSetWrite(set, kTncPort, "x"), 0);
  EXPECT_EQ(PortSetModemControl(set, kTncPort), 0);
  EXPECT_EQ(PortSetOpen(set, 7, "COM1:", 9600), kErrBadFileName);
  EXPECT_EQ(PortSetWaiting(set, -1), 0);
}

}  // namespace
}  // namespace velk
