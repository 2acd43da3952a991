// The in-process TNC simulator as a port device: the TNC port name "SIM".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/tncsim.h"
#include "platform/serial.h"

namespace velk {

struct Station;

// One simulated TNC on a shared channel, read and written like a serial device. The clock
// gives seconds since midnight; its wrap at midnight is taken as a day passing.
class SimPortDevice : public PortDevice {
 public:
  // kiss: the simulated TNC is a KISS TNC.
  SimPortDevice(std::shared_ptr<SimChannel> channel, std::function<double()> clock, bool kiss = false);
  int Waiting() override;
  int Read(std::string& out, int max) override;
  int Write(std::string_view bytes) override;
  int ModemControl() override { return modem_; }
  int SetModemControl(int value) override {
    modem_ = value;
    return 0;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Failed() const override { return false; }
  TncSim& tnc() { return tnc_; }

 private:
  double Now();
  void Run();

  std::shared_ptr<SimChannel> channel_;
  TncSim tnc_;
  std::function<double()> clock_;
  double last_s_ = -1;
  double days_s_ = 0;
  std::string incoming_;
  int modem_ = 3;
  bool open_ = true;
};

// The play of the simulated channel: every file of the station directory's "DEMO" folder,
// else of the distributed one, in name order. Empty when there is none.
std::string SimPlayFile(const Station& st);
// Registers "SIM" with the station's platform: a channel playing the play file, and one
// simulated TNC on it each time the port is opened, a KISS TNC when the TNC type is KISS.
void RegisterSimPort(Station& st);

}  // namespace velk
