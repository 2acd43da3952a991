// Port devices behind the two serial ports: termios serial lines, TCP connections, in-memory ports.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// Characters a device keeps on our side of the kernel buffer before it stops reading.
constexpr std::size_t kPortReceiveRing = 16384;
// Characters a device keeps queued for sending when the line does not take them at once.
constexpr std::size_t kPortSendQueue = 65536;

// Modem-control bits of the modem-control value.
constexpr int kModemDtr = 1;
constexpr int kModemRts = 2;

// One open port. Never blocks: every operation returns at once. A device that fails
// (unplugged, closed by the other side) keeps what it had received; once that is read it
// reports kErrDeviceIo a single time and is then closed.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // Characters waiting to be read (pulls what the kernel has into the receive ring first).
  virtual int Waiting() = 0;
  // Takes up to max waiting characters into out (out is replaced). Returns 0, kErrOverflow
  // once after characters were lost, or kErrDeviceIo once when the device failed and
  // nothing more is left to read.
  virtual int Read(std::string& out, int max) = 0;
  // Sends bytes (queued when the line is busy). Returns 0 or kErrDeviceIo (nothing taken;
  // a failed device with received characters left stays open until they are read).
  virtual int Write(std::string_view bytes) = 0;
  // Modem-control value: bit 0 DTR, bit 1 RTS. Devices without lines keep the value set.
  virtual int ModemControl() = 0;
  virtual int SetModemControl(int value) = 0;
  // Releases the device; further calls see an empty, failed device.
  virtual void Close() = 0;
  // True until the device was closed or its failure was reported.
  virtual bool IsOpen() const = 0;
  // True once the device failed (what it had received may still wait to be read).
  virtual bool Failed() const = 0;
  // File descriptor the platform's wait may sleep on, -1 for none.
  virtual int Fd() const { return -1; }
  // Sends what is queued as far as the line takes it.
  virtual void Flush() {}
};

// Makes a device for a registered name at a baud rate; returns 0 or an error code.
using PortFactory = std::function<int(int baud, std::unique_ptr<PortDevice>& out)>;

// Names of in-process devices ("SIM", the headless ports), looked up before any other name.
struct PortRegistry {
  std::map<std::string, PortFactory> factories;  // by upper-cased name
};
void RegisterPort(PortRegistry& registry, const std::string& name, PortFactory factory);

// Opens a termios serial line: 8N1, no flow control, CLOCAL, non-blocking, at baud, held
// exclusively. Returns 0, kErrNotFound when the device does not exist, kErrDeviceIo when
// it is refused (no permission, busy, not a terminal, an unsupported baud rate); why, when
// given, then says which in words a user can act on.
int OpenSerialDevice(const std::string& path, int baud, std::unique_ptr<PortDevice>& out,
                     std::string* why = nullptr);
// Opens a TCP connection to "host:port" without waiting for more than a moment; a
// connection still under way completes in the background. Returns 0, kErrNotFound when
// the host is unknown, kErrDeviceIo when the connection is refused (why says which).
int OpenTcpDevice(const std::string& host_port, std::unique_ptr<PortDevice>& out,
                  std::string* why = nullptr);
// A device on a connected, non-blocking TCP socket (one a listener accepted); it owns fd.
std::unique_ptr<PortDevice> TcpDeviceOnSocket(int fd);

// Opens a device by the name a configuration gives: a registered name, "COM1:".."COM4:"
// (mapped through com_devices), "gpsd" or "gpsd:HOST:PORT" (platform/gpsd.h), a device path,
// or "host:port". Returns 0 or an error code (kErrBadName for an empty name or "NONE"); why
// says what went wrong.
int OpenPortByName(const PortRegistry& registry, const std::array<std::string, 4>& com_devices,
                   const std::string& name, int baud, std::unique_ptr<PortDevice>& out,
                   std::string* why = nullptr);

// The serial devices present, as a user names them: the stable names in serial/by-id
// first, then ttyUSB* and ttyACM*, each in name order (dev is "/dev" but for tests).
std::vector<std::string> ListSerialDevices(const std::filesystem::path& dev = "/dev");

// An in-memory port: what is fed arrives, what is written is captured. Shared with the
// test or the script that drives it through MemoryPortDevice.
struct MemoryPort {
  std::string incoming;        // waiting to be read
  std::string written;         // everything written since creation
  int modem = kModemDtr | kModemRts;
  bool fail = false;           // set to make the device fail (like an unplugged cable)
  bool overrun = false;        // set to report one receive overrun
  int opens = 0;               // how many times a device was opened on it
  int baud = 0;                // baud rate of the last open
};
class MemoryPortDevice : public PortDevice {
 public:
  explicit MemoryPortDevice(std::shared_ptr<MemoryPort> port) : port_(std::move(port)) {}
  int Waiting() override;
  int Read(std::string& out, int max) override;
  int Write(std::string_view bytes) override;
  int ModemControl() override;
  int SetModemControl(int value) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Failed() const override { return port_->fail; }

 private:
  std::shared_ptr<MemoryPort> port_;
  bool open_ = true;
};
// A factory that opens a MemoryPortDevice on port (it fails with kErrDeviceIo while fail is set).
PortFactory MemoryPortFactory(std::shared_ptr<MemoryPort> port);

// The two ports of a platform with the Platform port semantics: reading or writing a
// failed device reports kErrDeviceIo once and leaves the port closed, to be opened again.
// A closed port has nothing waiting, reads nothing and drops what is written (returns 0),
// so a retried write after a reported failure does not fail again.
struct PortSet {
  PortRegistry registry;
  std::array<std::string, 4> com_devices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  std::array<std::unique_ptr<PortDevice>, 2> ports;
  std::array<std::string, 2> open_errors;  // why the last open of each port failed ("" when it did not)
};
int PortSetOpen(PortSet& set, int port, const std::string& name, int baud);
void PortSetClose(PortSet& set, int port);
bool PortSetIsOpen(const PortSet& set, int port);
int PortSetWaiting(PortSet& set, int port);
int PortSetRead(PortSet& set, int port, std::string& out, int max);
int PortSetWrite(PortSet& set, int port, std::string_view bytes);
int PortSetModemControl(PortSet& set, int port);
void PortSetSetModemControl(PortSet& set, int port, int value);
// kErrDeviceIo (once, the port is then closed) when the device failed and everything it
// received has been read; else 0. Lets a caller notice a vanished device without reading.
int PortSetTakeError(PortSet& set, int port);
// Sends queued output of both ports.
void PortSetFlush(PortSet& set);
// Descriptors the platform's wait may sleep on (-1 for none).
std::array<int, 2> PortSetFds(const PortSet& set);

}  // namespace velk
