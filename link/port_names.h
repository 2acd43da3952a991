// The names users give the ports: 1 to 4, a device from the list of those present, a device path, host:port.
#pragma once

#include <string>
#include <vector>

namespace velk {

// The port an answer names: "1".."4" (or "COMn") is "COMn:"; a number from 5 picks that entry
// of the device list (5 the first); a path, host:port, or a listed device's name ("ttyUSB0",
// "usb-FTDI...") is taken as it is (a name, as its listed path). Anything else becomes
// "COM" + answer + ":", as the COM port answers always did.
std::string PortFromAnswer(const std::string& answer, const std::vector<std::string>& devices);
// A port answer checked: the port it names, or why it names none.
struct PortAnswer {
  bool ok = false;
  std::string port;
  std::string why;
};
// The port of an answer that can name one: 1 to 4 or COM1 to COM4, the number of a listed
// device, a listed device's name, a device path, host:port with a port of 1 to 65535, or
// the simulated "SIM" and "GPSSIM". Anything else ("144.800", a number no device has, a
// comma, which the configuration file takes as a separator) is refused with the reason.
PortAnswer CheckPortAnswer(const std::string& answer, const std::vector<std::string>& devices);
// Is the port a network TNC ("host:port")?
bool IsNetworkPort(const std::string& port);
// The line that offers the devices: their numbers and short names, tty devices first, and
// the other answers a port question takes.
std::string DeviceChoices(const std::vector<std::string>& devices);
// The devices in the order DeviceChoices numbers them.
std::vector<std::string> NumberedDevices(const std::vector<std::string>& devices);

}  // namespace velk
