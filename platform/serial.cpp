// Port devices: termios serial lines, TCP connections, in-memory ports, and the two-port set.
#include "platform/serial.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <linux/serial.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/gpsd.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Turns configured port names into non-blocking devices and moves their bytes through user-space
// buffers for a pair of port slots. OpenPortByName picks the kind of device from the name,
// PortSetOpen stores it in a slot, and the other PortSet calls forward to that slot. Descriptor
// devices share one path: Waiting and Read go through Pull, which first sends queued output and
// then fills the receive ring. Failure has two stages: failed_ once the descriptor is gone,
// reported_ once the caller has been told, after which the slot is emptied. Nothing here locks, so
// calls must come from one thread.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// A device on a non-blocking file descriptor: the receive ring, the send queue and the
// failure state shared by serial lines and TCP connections.
class FdDevice : public PortDevice {
 public:
  // Takes ownership of fd, which must already be non-blocking: Pull reads until EAGAIN and would
  // hang on a blocking descriptor.
  explicit FdDevice(int fd) : fd_(fd) {}
  ~FdDevice() override { CloseFd(); }

  // Still counts received characters after a failure, because Pull then returns early and leaves
  // the ring alone.
  int Waiting() override {
    Pull();
    return static_cast<int>(ring_.size());
  }

  int Read(std::string& out, int max) override {
    out.clear();
    if (reported_) return kErrDeviceIo;
    Pull();
    // The overrun is reported ahead of any data. The ring is untouched, so the next call delivers
    // what did arrive.
    if (overrun_) {
      overrun_ = false;
      return kErrOverflow;
    }
    // The failure waits behind the data. With 10 characters left and max 4, reads give 4, 4 and 2,
    // and the next one returns kErrDeviceIo.
    if (ring_.empty() && failed_) {
      reported_ = true;
      return kErrDeviceIo;
    }
    // A negative max counts as 0; cast straight to size_t it would become huge and empty the ring.
    std::size_t n = std::min(ring_.size(), static_cast<std::size_t>(std::max(max, 0)));
    out.assign(ring_, 0, n);
    ring_.erase(0, n);
    return 0;
  }

  int Write(std::string_view bytes) override {
    if (reported_) return kErrDeviceIo;
    // With 65000 characters queued, 536 more still fit, while 537 mark the device failed and
    // discard the queue.
    if (!failed_ && queue_.size() + bytes.size() > kPortSendQueue) Fail();  // the line takes nothing
    if (!failed_) {
      // New bytes go behind those still queued, so the order on the line holds even when Flush can
      // send just a part.
      queue_.append(bytes);
      Flush();
    }
    if (!failed_) return 0;
    // A dead device takes nothing; the read that empties the ring reports the failure.
    if (ring_.empty()) reported_ = true;
    return kErrDeviceIo;
  }

  // Unlike Fail, this also drops unread input and sets reported_, so no later call delivers data
  // or a first-time failure.
  void Close() override {
    CloseFd();
    failed_ = true;
    reported_ = true;
    ring_.clear();
    queue_.clear();
  }
  // Stays true between the failure and its report, which keeps the device in its slot until the
  // ring has been read.
  bool IsOpen() const override { return !reported_; }
  bool Failed() const override { return failed_; }
  int Fd() const override { return fd_; }

  // Sends from the front of the queue until it is empty or the kernel takes no more. A partial
  // write removes just the part that was taken; EAGAIN leaves the rest for the next call.
  void Flush() override {
    if (!Ready()) return;
    while (!queue_.empty()) {
      ssize_t n = WriteSome(queue_.data(), queue_.size());
      if (n > 0) {
        queue_.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;
      } else {
        Fail();
        break;
      }
    }
  }

 protected:
  // False while the device cannot carry data yet (a TCP connection under way).
  virtual bool Ready() { return !failed_; }
  virtual ssize_t WriteSome(const char* data, std::size_t n) { return ::write(fd_, data, n); }
  // Notes a receive overrun seen by the device.
  virtual void CheckOverrun() {}

  // Moves what the kernel holds into the ring, up to its capacity. End of input (a hung-up
  // line, a closed connection) or an error marks the device failed.
  void Pull() {
    // After a failure fd_ is -1, so this check also keeps read from being called on a closed
    // descriptor.
    if (!Ready()) return;
    // Queued output moves here too, so a caller that merely polls for input still drains the send
    // queue. This may fail the device, hence the failed_ test in the loop.
    Flush();
    char buf[4096];
    while (!failed_ && ring_.size() < kPortReceiveRing) {
      // Never reads more than the ring can hold: at 16000 characters the room is 384, not 4096.
      // The rest stays in the kernel until the caller has read some.
      std::size_t room = std::min(sizeof buf, kPortReceiveRing - ring_.size());
      ssize_t n = ::read(fd_, buf, room);
      if (n > 0) {
        ring_.append(buf, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;
      } else {
        Fail();
      }
    }
    CheckOverrun();
  }

  // Leaves ring_ and reported_ alone, so what was received can still be read before the error
  // comes out.
  void Fail() {
    failed_ = true;
    queue_.clear();
    CloseFd();
  }

  void CloseFd() {
    if (fd_ >= 0) ::close(fd_);
    // The -1 keeps the destructor from closing a descriptor number that may by then belong to
    // something else.
    fd_ = -1;
  }

  int fd_;
  bool failed_ = false;    // the device is gone; the ring may still hold data
  bool reported_ = false;  // the failure was reported: the device is closed
  bool overrun_ = false;   // characters were lost and that is not yet reported
  std::string ring_;
  std::string queue_;
};

// A termios serial line.
class SerialDevice : public FdDevice {
 public:
  // Records the driver's loss counters as a baseline, so characters lost before this open are not
  // reported as an overrun. A driver without the counters leaves has_counts_ false and overruns go
  // unnoticed.
  explicit SerialDevice(int fd) : FdDevice(fd) {
    serial_icounter_struct counts{};
    if (::ioctl(fd_, TIOCGICOUNT, &counts) == 0) {
      has_counts_ = true;
      lost_ = counts.overrun + counts.buf_overrun;
    }
  }

  int ModemControl() override {
    if (failed_) return modem_;
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) return modem_;  // lines not supported: as set
    modem_ = ((bits & TIOCM_DTR) ? kModemDtr : 0) | ((bits & TIOCM_RTS) ? kModemRts : 0);
    return modem_;
  }

  int SetModemControl(int value) override {
    // Stored before any check, so ModemControl can return the requested value on a device that has
    // no lines or has failed.
    modem_ = value & (kModemDtr | kModemRts);
    if (failed_) return kErrDeviceIo;
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) {
      // A pseudo-terminal carries no modem lines: the value is kept, nothing else happens.
      if (errno == ENOTTY || errno == EINVAL) return 0;
      Fail();
      return kErrDeviceIo;
    }
    // Changes the two output lines and writes the other bits back as they were read.
    bits &= ~(TIOCM_DTR | TIOCM_RTS);
    if (modem_ & kModemDtr) bits |= TIOCM_DTR;
    if (modem_ & kModemRts) bits |= TIOCM_RTS;
    if (::ioctl(fd_, TIOCMSET, &bits) != 0) {
      Fail();
      return kErrDeviceIo;
    }
    return 0;
  }

 protected:
  void CheckOverrun() override {
    if (!has_counts_ || failed_) return;
    serial_icounter_struct counts{};
    if (::ioctl(fd_, TIOCGICOUNT, &counts) != 0) return;
    long lost = counts.overrun + counts.buf_overrun;
    // The counters are running totals, so any change since the last look means new losses. Several
    // losses between two reads give one report.
    if (lost != lost_) overrun_ = true;
    lost_ = lost;
  }

 private:
  int modem_ = kModemDtr | kModemRts;
  bool has_counts_ = false;
  long lost_ = 0;
};

// A TCP connection; its modem-control value is only remembered.
class TcpDevice : public FdDevice {
 public:
  TcpDevice(int fd, bool connecting) : FdDevice(fd), connecting_(connecting) {}
  int ModemControl() override { return modem_; }
  int SetModemControl(int value) override {
    modem_ = value & (kModemDtr | kModemRts);
    return failed_ ? kErrDeviceIo : 0;
  }

 protected:
  // Completes a background connection. Until the socket is writable it returns false, so writes
  // pile up in the queue and reads find nothing; the first call after completion lets both
  // through.
  bool Ready() override {
    if (failed_) return false;
    if (!connecting_) return true;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    int err = 0;
    socklen_t len = sizeof err;
    // A refused connection also makes poll return, so SO_ERROR is what tells success from failure.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      Fail();
      return false;
    }
    connecting_ = false;
    return true;
  }
  ssize_t WriteSome(const char* data, std::size_t n) override {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE and
    // end the program; this way Flush sees an error and fails the device.
    return ::send(fd_, data, n, MSG_NOSIGNAL);
  }

 private:
  bool connecting_;
  int modem_ = kModemDtr | kModemRts;
};

// B0 stands for an unsupported rate, and the caller must reject it: given to termios, B0 means
// hang up.
speed_t BaudConstant(int baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

}  // namespace

void RegisterPort(PortRegistry& registry, const std::string& name, PortFactory factory) {
  registry.factories[Upper(name)] = std::move(factory);
}

int OpenSerialDevice(const std::string& path, int baud, std::unique_ptr<PortDevice>& out,
                     std::string* why) {
  out.reset();
  auto say = [&](const std::string& text) {
    if (why) *why = text;
  };
  say("");
  speed_t speed = BaudConstant(baud);
  if (speed == B0) {
    say("baud rate " + std::to_string(baud) + " is not one a serial port takes");
    return kErrDeviceIo;
  }
  // O_NONBLOCK keeps open from waiting for a carrier, O_NOCTTY keeps the line from becoming the
  // controlling terminal, and O_CLOEXEC keeps it out of programs started later.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Copied at once, since building the message text could change errno.
    const int e = errno;
    // EIO at open is a serial port whose hardware is not there.
    if (e == ENOENT || e == ENXIO || e == ENODEV || e == ENOTDIR) {
      say("no such device (is it plugged in?)");
      return kErrNotFound;
    }
    if (e == EIO) {
      say("no serial hardware behind it");
      return kErrNotFound;
    }
    if (e == EACCES || e == EPERM) say("permission denied (add your user to the dialout group)");
    else if (e == EBUSY) say("busy (another program has it open)");
    else say(std::strerror(e));
    return kErrDeviceIo;
  }
  termios tio{};
  if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) {
    ::close(fd);
    say("not a serial device");
    return kErrDeviceIo;
  }
  // Held exclusively, so a second program gets "busy" instead of half of the bytes.
  if (::ioctl(fd, TIOCEXCL) != 0 && errno == EBUSY) {
    ::close(fd);
    say("busy (another program has it open)");
    return kErrDeviceIo;
  }
  ::cfmakeraw(&tio);
  // cfmakeraw leaves stop bits and hardware flow control as they were, so they are cleared here.
  // CLOCAL then makes the line ignore carrier loss.
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  // One character minimum with no timer: a non-blocking read then says EAGAIN when empty
  // and 0 only on hang-up.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    // The text is built before close, which could overwrite errno.
    say(std::string("cannot be set up: ") + std::strerror(errno));
    ::close(fd);
    return kErrDeviceIo;
  }
  ::tcflush(fd, TCIOFLUSH);
  out = std::make_unique<SerialDevice>(fd);
  return 0;
}

int OpenTcpDevice(const std::string& host_port, std::unique_ptr<PortDevice>& out, std::string* why) {
  out.reset();
  auto say = [&](const std::string& text) {
    if (why) *why = text;
  };
  // Set in advance for the early kErrBadName returns; later outcomes replace it, and success
  // clears it.
  say("not a host:port name");
  // The last colon splits the name, so "[::1]:8001" gives host "[::1]" and port "8001"; the
  // brackets come off below.
  std::size_t colon = host_port.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= host_port.size()) return kErrBadName;
  std::string host = host_port.substr(0, colon);
  std::string port = host_port.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // The digit and length tests come first, so stoi sees at most five digits and can neither throw
  // nor overflow.
  if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
      port.size() > 5 || std::stoi(port) < 1 || std::stoi(port) > 65535)
    return kErrBadName;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
    say("unknown host " + host);
    return kErrNotFound;
  }

  int result = kErrDeviceIo;
  int last_errno = ECONNREFUSED;
  // Tries the resolved addresses in order and stops at the first that connects or is still
  // connecting.
  for (addrinfo* a = found; a != nullptr && !out; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    bool connecting = false;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        last_errno = errno;
        ::close(fd);
        continue;
      }
      // Give the connection a moment; one still under way completes in the background.
      pollfd p{fd, POLLOUT, 0};
      connecting = true;
      // Waits up to 300 ms for each address. On a timeout connecting stays true, and
      // TcpDevice::Ready finishes the job.
      if (::poll(&p, 1, 300) > 0) {
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
          last_errno = err != 0 ? err : errno;
          ::close(fd);
          continue;
        }
        connecting = false;
      }
    }
    out = std::make_unique<TcpDevice>(fd, connecting);
    result = 0;
  }
  ::freeaddrinfo(found);
  if (result == 0) say("");
  else if (last_errno == ECONNREFUSED) say("connection refused (is the TNC program running and listening there?)");
  else say(std::strerror(last_errno));
  return result;
}

std::unique_ptr<PortDevice> TcpDeviceOnSocket(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return std::make_unique<TcpDevice>(fd, false);
}

int OpenPortByName(const PortRegistry& registry, const std::array<std::string, 4>& com_devices,
                   const std::string& name, int baud, std::unique_ptr<PortDevice>& out,
                   std::string* why) {
  out.reset();
  if (why) why->clear();
  std::string upper = Upper(name);
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  // Upper keeps the length, so this cuts the same trailing spaces but preserves case, which
  // matters for device paths.
  std::string trimmed = name.substr(0, upper.size());
  if (upper.empty() || upper == "NONE") return kErrBadName;
  auto reg = registry.factories.find(upper);
  if (reg != registry.factories.end()) {
    int rc = reg->second(baud, out);
    if (rc != 0 && why) *why = "refused";
    return rc;
  }
  // "COM2" and "com2:" both give index 1, by default /dev/ttyS1. "COM5:" falls through to the
  // host:port test and fails there for want of a port number.
  if (upper.size() >= 4 && upper.size() <= 5 && upper.compare(0, 3, "COM") == 0 &&
      upper[3] >= '1' && upper[3] <= '4' && (upper.size() == 4 || upper[4] == ':'))
    return OpenSerialDevice(com_devices[upper[3] - '1'], baud, out, why);
  std::string gpsd_address;
  // Must precede the colon test, or "gpsd:HOST:PORT" would be taken for a TCP name. The same holds
  // for device paths, which may contain colons.
  if (GpsdPortName(trimmed, gpsd_address)) return OpenGpsdDevice(gpsd_address, out, why);
  if (trimmed.front() == '/') return OpenSerialDevice(trimmed, baud, out, why);
  if (trimmed.find(':') != std::string::npos) return OpenTcpDevice(trimmed, out, why);
  if (why) *why = "not a port name (1-4, a device path such as /dev/ttyUSB0, gpsd, or host:port)";
  return kErrBadName;
}

std::vector<std::string> ListSerialDevices(const std::filesystem::path& dev) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  std::vector<std::string> by_id;
  // A missing by-id directory sets ec, which skips the loop and leaves the list empty instead of
  // throwing.
  for (fs::directory_iterator it(dev / "serial" / "by-id", ec), end; !ec && it != end; it.increment(ec))
    by_id.push_back(it->path().string());
  std::sort(by_id.begin(), by_id.end());
  std::vector<std::string> ttys;
  for (fs::directory_iterator it(dev, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) ttys.push_back(it->path().string());
  }
  // ttyUSB2 before ttyUSB10.
  std::sort(ttys.begin(), ttys.end(), [](const std::string& a, const std::string& b) {
    // Shorter paths sort first, which puts numbers in numeric order; equal lengths compare as
    // text.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  out = by_id;
  out.insert(out.end(), ttys.begin(), ttys.end());
  return out;
}

// --- In-memory ports ---

int MemoryPortDevice::Waiting() { return open_ ? static_cast<int>(port_->incoming.size()) : 0; }

int MemoryPortDevice::Read(std::string& out, int max) {
  out.clear();
  if (!open_) return kErrDeviceIo;
  if (port_->overrun) {
    port_->overrun = false;
    return kErrOverflow;
  }
  if (port_->incoming.empty() && port_->fail) {
    // Closing here makes PortSetRead drop the device, so the error is reported once, as with
    // descriptor devices.
    open_ = false;
    return kErrDeviceIo;
  }
  std::size_t n = std::min(port_->incoming.size(), static_cast<std::size_t>(std::max(max, 0)));
  out.assign(port_->incoming, 0, n);
  port_->incoming.erase(0, n);
  return 0;
}

int MemoryPortDevice::Write(std::string_view bytes) {
  if (!open_) return kErrDeviceIo;
  if (port_->fail) {
    if (port_->incoming.empty()) open_ = false;  // else the read that empties it closes it
    return kErrDeviceIo;
  }
  port_->written.append(bytes);
  return 0;
}

int MemoryPortDevice::ModemControl() { return port_->modem; }

int MemoryPortDevice::SetModemControl(int value) {
  port_->modem = value & (kModemDtr | kModemRts);
  return port_->fail ? kErrDeviceIo : 0;
}

PortFactory MemoryPortFactory(std::shared_ptr<MemoryPort> port) {
  // The lambda shares ownership of port, so each device it opens works on the same buffers and
  // flags as the code driving them.
  return [port](int baud, std::unique_ptr<PortDevice>& out) {
    if (port->fail) return kErrDeviceIo;
    port->opens++;
    port->baud = baud;
    out = std::make_unique<MemoryPortDevice>(port);
    return 0;
  };
}

// --- The two-port set ---

namespace {

bool ValidPort(int port) { return port == 0 || port == 1; }

// Drops a device once its failure has been reported.
void Settle(PortSet& set, int port) {
  // Called after reads and writes, the calls that can report a failure. An empty slot makes later
  // calls harmless and lets the port be opened again.
  if (set.ports[port] && !set.ports[port]->IsOpen()) set.ports[port].reset();
}

}  // namespace

int PortSetOpen(PortSet& set, int port, const std::string& name, int baud) {
  if (!ValidPort(port)) return kErrBadFileName;
  // The old device goes first, so reopening the same serial line does not run into its own
  // exclusive hold.
  set.ports[port].reset();
  return OpenPortByName(set.registry, set.com_devices, name, baud, set.ports[port], &set.open_errors[port]);
}

void PortSetClose(PortSet& set, int port) {
  if (!ValidPort(port) || !set.ports[port]) return;
  set.ports[port]->Close();
  set.ports[port].reset();
}

bool PortSetIsOpen(const PortSet& set, int port) {
  return ValidPort(port) && set.ports[port] && set.ports[port]->IsOpen();
}

int PortSetWaiting(PortSet& set, int port) {
  if (!PortSetIsOpen(set, port)) return 0;
  return set.ports[port]->Waiting();
}

int PortSetRead(PortSet& set, int port, std::string& out, int max) {
  out.clear();
  if (!PortSetIsOpen(set, port)) return 0;
  int rc = set.ports[port]->Read(out, max);
  Settle(set, port);
  return rc;
}

int PortSetWrite(PortSet& set, int port, std::string_view bytes) {
  if (!PortSetIsOpen(set, port)) return 0;
  int rc = set.ports[port]->Write(bytes);
  Settle(set, port);
  return rc;
}

int PortSetModemControl(PortSet& set, int port) {
  if (!PortSetIsOpen(set, port)) return 0;
  return set.ports[port]->ModemControl();
}

void PortSetSetModemControl(PortSet& set, int port, int value) {
  if (!PortSetIsOpen(set, port)) return;
  set.ports[port]->SetModemControl(value);
}

int PortSetTakeError(PortSet& set, int port) {
  if (!PortSetIsOpen(set, port)) return 0;
  PortDevice& dev = *set.ports[port];
  // Waiting pulls from the kernel, which is how a hang-up is discovered, so Failed must be asked
  // after it.
  if (dev.Waiting() > 0 || !dev.Failed()) return 0;
  std::string none;
  // Reading 0 characters takes no data but passes through the branch that marks the failure
  // reported, which lets Settle empty the slot.
  int rc = dev.Read(none, 0);
  Settle(set, port);
  return rc == kErrDeviceIo ? rc : 0;
}

void PortSetFlush(PortSet& set) {
  for (auto& dev : set.ports)
    if (dev && dev->IsOpen()) dev->Flush();
}

std::array<int, 2> PortSetFds(const PortSet& set) {
  std::array<int, 2> fds{-1, -1};
  // A failed device that still holds input counts as open, but its descriptor is already -1.
  for (int i = 0; i < 2; i++)
    if (set.ports[i] && set.ports[i]->IsOpen()) fds[i] = set.ports[i]->Fd();
  return fds;
}

}  // namespace velk
