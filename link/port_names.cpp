// The names users give the ports: 1 to 4, a device from the list of those present, a device path, host:port.
#include "link/port_names.h"

#include "core/text.h"

namespace velk {

namespace {

// An answer n picks entry n - 5, so 5 is index 0. PortFromAnswer and DeviceChoices share this
// offset, which keeps the numbers offered equal to the numbers accepted.
constexpr int kFirstListed = 5;  // 1-4 are COM1: to COM4:

std::string ShortName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTty(const std::string& path) { return path.rfind("/dev/tty", 0) == 0; }

}  // namespace

// Two passes keep the caller's order within each group. A number means the same device only while
// the list passed in stays the same.
std::vector<std::string> NumberedDevices(const std::vector<std::string>& devices) {
  std::vector<std::string> out;
  for (const auto& d : devices)
    if (IsTty(d)) out.push_back(d);
  for (const auto& d : devices)
    if (!IsTty(d)) out.push_back(d);
  return out;
}

std::string PortFromAnswer(const std::string& answer, const std::vector<std::string>& devices) {
  const std::string a = Trim(answer);
  const std::string upper = Upper(a);
  if (a.size() == 1 && a[0] >= '1' && a[0] <= '4') return "COM" + a + ":";
  // Takes "com3" and "COM3:" alike. "COM12" fails here because its fifth character is no colon; it
  // ends as "COMCOM12:", which CheckPortAnswer refuses.
  if (upper.rfind("COM", 0) == 0 && a.size() >= 4 && a.size() <= 5 && a[3] >= '1' && a[3] <= '4' &&
      (a.size() == 4 || a[4] == ':'))
    return "COM" + a.substr(3, 1) + ":";
  const std::vector<std::string> listed = NumberedDevices(devices);
  // Three digits at most keep std::stoi from throwing on a long number.
  bool digits = !a.empty() && a.size() <= 3;
  for (char c : a) digits = digits && c >= '0' && c <= '9';
  if (digits) {
    const int n = std::stoi(a) - kFirstListed;
    // With two devices, 6 gives n = 1, the second one; 7 gives n = 2, is out of range and falls
    // through to "COM7:".
    if (n >= 0 && n < static_cast<int>(listed.size())) return listed[n];
  }
  if (!a.empty() && (a[0] == '/' || a.find(':') != std::string::npos)) return a;
  for (const auto& d : listed) {
    // The second test lets a name keep its folder: "serial/by-id/x" matches "/dev/serial/by-id/x".
    // Case counts in both.
    if (a == ShortName(d) || "/dev/" + a == d) return d;
  }
  return "COM" + a + ":";
}

PortAnswer CheckPortAnswer(const std::string& answer, const std::vector<std::string>& devices) {
  const std::string a = Trim(answer);
  const std::string upper = Upper(a);
  PortAnswer out;
  auto refuse = [&out](const std::string& why) {
    out.why = why;
    return out;
  };
  if (a.find(',') != std::string::npos) return refuse("A port name holds no comma");
  // Tested before PortFromAnswer, which would turn "SIM" into "COMSIM:".
  if (upper == "SIM" || upper == "GPSSIM") {
    out.ok = true;
    out.port = upper;
    return out;
  }
  const std::string port = PortFromAnswer(a, devices);
  const bool com = port.size() == 5 && port.rfind("COM", 0) == 0 && port[3] >= '1' && port[3] <= '4';
  const bool listed = !port.empty() && port[0] == '/';  // a path, or a listed device's
  // The colon is looked for in the answer because the fallback adds one: "144.800" becomes
  // "COM144.800:", which IsNetworkPort alone would accept.
  if (!com && !listed && a.find(':') != std::string::npos && IsNetworkPort(port)) {
    const size_t colon = port.rfind(':');
    const std::string number = port.substr(colon + 1);
    // Five digits at most keep std::stol in range; 99999 still fails the limit of 65535.
    bool digits = !number.empty() && number.size() <= 5;
    for (char c : number) digits = digits && c >= '0' && c <= '9';
    if (colon == 0 || !digits || std::stol(number) < 1 || std::stol(number) > 65535)
      return refuse("host:port needs a port number of 1 to 65535");
  } else if (!com && !listed) {
    bool digits = !a.empty();
    for (char c : a) digits = digits && c >= '0' && c <= '9';
    if (digits) return refuse("No device numbered " + a);
    return refuse("Not a port: 1-4, a listed device, a path or host:port");
  }
  out.ok = true;
  out.port = port;
  return out;
}

bool IsNetworkPort(const std::string& port) {
  const std::string p = Trim(port);
  if (p.empty() || p[0] == '/' || p.find(':') == std::string::npos) return false;
  // "COM1:" has a colon but is a serial port. The length limit still lets "com1:8001" count as a
  // host.
  return !(Upper(p).rfind("COM", 0) == 0 && p.size() <= 5);
}

std::string DeviceChoices(const std::vector<std::string>& devices) {
  const std::vector<std::string> listed = NumberedDevices(devices);
  if (listed.empty()) return " No USB serial device found. Ports: 1-4, a device path, or host:port";
  std::string line = " Ports: 1-4,";
  for (size_t i = 0; i < listed.size(); ++i)
    line += " " + std::to_string(kFirstListed + i) + "=" + ShortName(listed[i]);
  return line + ", a path, host:port";
}

}  // namespace velk
