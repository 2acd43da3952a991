// The gpsd port: a connection to the gpsd daemon that asks for its NMEA stream and passes only the sentences.
#include "platform/gpsd.h"

#include <algorithm>
#include <cctype>

#include "platform/platform.h"

namespace velk {

namespace {

// The TCP connection to gpsd behind a filter: lines that start with "{" are gpsd's JSON
// reports and are dropped; every other line passes unchanged with its line end.
class GpsdDevice : public PortDevice {
 public:
  explicit GpsdDevice(std::unique_ptr<PortDevice> tcp) : tcp_(std::move(tcp)) {}

  int Waiting() override {
    Pump();
    return static_cast<int>(ready_.size());
  }

  int Read(std::string& out, int max) override {
    out.clear();
    if (reported_) return kErrDeviceIo;
    Pump();
    if (!ready_.empty()) {
      const size_t n = std::min(ready_.size(), static_cast<size_t>(std::max(max, 0)));
      out.assign(ready_, 0, n);
      ready_.erase(0, n);
      return 0;
    }
    if (tcp_->Failed()) {
      reported_ = true;
      tcp_->Close();
      return kErrDeviceIo;
    }
    return 0;
  }

  int Write(std::string_view) override { return reported_ ? kErrDeviceIo : 0; }
  int ModemControl() override { return modem_; }
  int SetModemControl(int value) override {
    modem_ = value & (kModemDtr | kModemRts);
    return 0;
  }
  void Close() override {
    tcp_->Close();
    ready_.clear();
    reported_ = true;
  }
  bool IsOpen() const override { return !reported_; }
  bool Failed() const override { return tcp_->Failed(); }
  int Fd() const override { return tcp_->Fd(); }
  void Flush() override { tcp_->Flush(); }

 private:
  // Moves what gpsd sent through the filter, as far as the receive ring has room.
  void Pump() {
    if (reported_) return;
    while (ready_.size() < kPortReceiveRing) {
      const int n = tcp_->Waiting();
      if (n <= 0) return;
      std::string got;
      const size_t room = kPortReceiveRing - ready_.size();
      if (tcp_->Read(got, static_cast<int>(std::min(room, static_cast<size_t>(n)))) != 0) return;
      for (char c : got) {
        if (at_line_start_) {
          skipping_ = c == '{';
          at_line_start_ = false;
        }
        if (!skipping_) ready_ += c;
        if (c == '\n') at_line_start_ = true;
      }
    }
  }

  std::unique_ptr<PortDevice> tcp_;
  std::string ready_;          // NMEA text waiting to be read
  bool at_line_start_ = true;
  bool skipping_ = false;      // inside a JSON line
  bool reported_ = false;
  int modem_ = kModemDtr | kModemRts;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool GpsdPortName(const std::string& name, std::string& host_port) {
  const std::string n = Lower(name);
  if (n == "gpsd") {
    host_port = kGpsdDefaultAddress;
    return true;
  }
  if (n.rfind("gpsd:", 0) != 0 || n.size() == 5) return false;
  std::string rest = name.substr(5);
  // A host alone ("gpsd:HOST", "gpsd:[::1]") takes the usual port.
  const size_t colon = rest.rfind(':');
  const size_t bracket = rest.rfind(']');
  if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket))
    rest += ":2947";
  host_port = rest;
  return true;
}

int OpenGpsdDevice(const std::string& host_port, std::unique_ptr<PortDevice>& out,
                   std::string* why) {
  out.reset();
  std::unique_ptr<PortDevice> tcp;
  const int rc = OpenTcpDevice(host_port, tcp, why);
  if (rc != 0) return rc;
  tcp->Write(kGpsdWatch);  // queued until the connection is up
  out = std::make_unique<GpsdDevice>(std::move(tcp));
  return 0;
}

}  // namespace velk
