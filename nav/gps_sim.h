// The simulated GPS of the demo: a mobile driving a loop around Annapolis, reported once a second as NMEA.
#pragma once

#include <string>

#include "platform/serial.h"

namespace velk {

class Platform;
struct Station;

// The name of the simulated GPS as a second port.
constexpr const char* kGpsSimPort = "GPSSIM";

// Where the mobile is at a time: degrees (latitude north, longitude WEST positive), course
// true in degrees and speed in knots.
struct SimFix {
  double lat = 0, lon = 0, course = 0, speed = 0;
};
SimFix GpsSimFix(double seconds);

// The GGA, VTG and RMC sentences of one second of the day (UTC), each ended by CR LF.
// date_ddmmyy is the RMC date field.
std::string GpsSimSentences(double utc_seconds, const std::string& date_ddmmyy);

// A port device that gives the sentences of each second of the platform's clock as it
// passes (at most the last few seconds after a long pause). utc_offset_s is added to the
// clock for the sentence times (the station's time zone: 5 hours for zone -5).
class GpsSimDevice : public PortDevice {
 public:
  GpsSimDevice(Platform* platform, double utc_offset_s) : platform_(platform), utc_offset_s_(utc_offset_s) {}
  int Waiting() override;
  int Read(std::string& out, int max) override;
  int Write(std::string_view) override { return 0; }  // corrections change nothing here
  int ModemControl() override { return modem_; }
  int SetModemControl(int value) override {
    modem_ = value;
    return 0;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Failed() const override { return false; }

 private:
  void Run();

  Platform* platform_;
  double utc_offset_s_;
  double last_second_ = -1;
  std::string incoming_;
  int modem_ = kModemDtr | kModemRts;
  bool open_ = true;
};

// Registers the simulated GPS under kGpsSimPort with the station's platform.
void RegisterGpsSimPort(Station& st);

}  // namespace velk
