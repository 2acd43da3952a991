// The fake platform on real time and the real port devices (the platform's port set), for runs with real peers.
#pragma once

#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "tests/core/fake_platform.h"

namespace velk::test {

// A steady clock and a set of real serial ports replace the simulated time and ports of the fake
// platform, while the screen and keys stay fake. Port calls pass straight to the port set, and
// Wait is where the program sleeps until input arrives. Output is flushed both after each write
// and at the start of each wait, so bytes left over from one attempt get another.
inline double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The clock starts at noon and runs in real time; waits poll the open devices.
class RealTimePlatform : public FakePlatform {
 public:
  PortSet real_ports;
  double origin = SteadyNow();

  // 43200 is 12 * 3600, noon in seconds, and the rest is the time since this object was built.
  double Seconds() override { return 43200 + SteadyNow() - origin; }
  void SetClock(int, int, int, double) override {}
  void Wait(double max_s) override {
    // One call sleeps about 10 ms at most, so callers with longer waits must loop.
    if (max_s > 0.01) max_s = 0.01;
    PortSetFlush(real_ports);
    std::vector<pollfd> fds;
    for (int fd : PortSetFds(real_ports))
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    // The conversion cuts fractions, so 0.0004 s would become 0 and the caller would spin; adding
    // 1 gives 1 ms. With no port open, poll simply sleeps.
    poll(fds.data(), fds.size(), static_cast<int>(max_s * 1000) + 1);
  }
  int OpenPort(int port, const std::string& name, int baud) override {
    return PortSetOpen(real_ports, port, name, baud);
  }
  void ClosePort(int port) override { PortSetClose(real_ports, port); }
  bool PortOpen(int port) override { return PortSetIsOpen(real_ports, port); }
  int PortWaiting(int port) override { return PortSetWaiting(real_ports, port); }
  int PortRead(int port, std::string& out, int max) override {
    return PortSetRead(real_ports, port, out, max);
  }
  int PortWrite(int port, std::string_view bytes) override {
    int rc = PortSetWrite(real_ports, port, bytes);
    PortSetFlush(real_ports);
    return rc;
  }
  int ModemControl(int port) override { return PortSetModemControl(real_ports, port); }
  void SetModemControl(int port, int value) override { PortSetSetModemControl(real_ports, port, value); }
  int PortError(int port) override { return PortSetTakeError(real_ports, port); }
  std::string PortOpenError(int port) override { return real_ports.open_errors[port]; }
  void SetComDevices(const std::array<std::string, 4>& paths) override { real_ports.com_devices = paths; }
};

}  // namespace velk::test
