// The answers a port question takes and the line that offers the devices present.
#include "link/port_names.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// The by-id name stands first here but gets the last number, 7, so the tests also cover the
// reordering. A fourth device would take number 8, which both tables below use as the first number
// past the list.
const std::vector<std::string> kDevices = {"/dev/serial/by-id/usb-FTDI_TNC-if00-port0", "/dev/ttyACM0",
                                           "/dev/ttyUSB0"};

TEST(PortNames, AnswersNameComPortsListedDevicesPathsAndNetworkTncs) {
  struct Case {
    const char* answer;
    const char* port;
  } cases[] = {
      {"1", "COM1:"},
      {" 4 ", "COM4:"},
      {"com2", "COM2:"},
      {"COM3:", "COM3:"},
      {"5", "/dev/ttyACM0"},  // the listed devices, tty devices first
      {"6", "/dev/ttyUSB0"},
      {"7", "/dev/serial/by-id/usb-FTDI_TNC-if00-port0"},
      {"8", "COM8:"},  // past the list: a COM port as ever (it will not open)
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"usb-FTDI_TNC-if00-port0", "/dev/serial/by-id/usb-FTDI_TNC-if00-port0"},
      {"/dev/ttyUSB7", "/dev/ttyUSB7"},  // a path is taken even when it is not there now
      {"127.0.0.1:8001", "127.0.0.1:8001"},
      {"tnc.local:8001", "tnc.local:8001"},
  };
  for (const auto& c : cases) EXPECT_EQ(PortFromAnswer(c.answer, kDevices), c.port) << c.answer;
  for (const char* p : {"127.0.0.1:8001", "tnc.local:8001", "[::1]:8001"}) EXPECT_TRUE(IsNetworkPort(p)) << p;
  // A colon alone does not make a network port: "COM1:" has one, but no port number after it.
  for (const char* p : {"COM1:", "/dev/ttyUSB0", "SIM", "NONE", ""}) EXPECT_FALSE(IsNetworkPort(p)) << p;
}

// CheckPortAnswer is stricter than PortFromAnswer: "8" with three devices gives COM8: there, but
// here an empty port and a reason.
TEST(PortNames, AnswersThatNameNoPortAreRefusedWithTheReason) {
  struct Case { const char* answer; const char* port; const char* why; } cases[] = {
      {"2", "COM2:", ""},
      {"6", "/dev/ttyUSB0", ""},
      {"127.0.0.1:8001", "127.0.0.1:8001", ""},
      {"sim", "SIM", ""},
      {"144.800", "", "Not a port: 1-4, a listed device, a path or host:port"},
      {"8", "", "No device numbered 8"},
      {"host:0", "", "host:port needs a port number of 1 to 65535"},
      {"host:99999", "", "host:port needs a port number of 1 to 65535"},
      {"host:abc", "", "host:port needs a port number of 1 to 65535"},
      {"/dev/tty,1", "", "A port name holds no comma"},
      {"COM9", "", "Not a port: 1-4, a listed device, a path or host:port"},
  };
  for (const auto& c : cases) {
    const PortAnswer a = CheckPortAnswer(c.answer, kDevices);
    // An empty why marks a row that must be accepted, so the expected ok is derived from it and
    // not listed separately.
    EXPECT_EQ(a.ok, *c.why == 0) << c.answer;
    EXPECT_EQ(a.port, c.port) << c.answer;
    EXPECT_EQ(a.why, c.why) << c.answer;
  }
  // The path is 18 + 70 = 88 characters and not in kDevices; it must come back whole, not cut to a
  // field width.
  const std::string by_id(70, 'x');
  EXPECT_EQ(CheckPortAnswer("/dev/serial/by-id/" + by_id, kDevices).port, "/dev/serial/by-id/" + by_id);
}

TEST(PortNames, TheOfferedLineNumbersWhatIsPresent) {
  // Numbers start at 5 because 1-4 stay COM ports. They must match what PortFromAnswer takes: 7 is
  // the by-id device in both.
  EXPECT_EQ(DeviceChoices(kDevices),
            " Ports: 1-4, 5=ttyACM0 6=ttyUSB0 7=usb-FTDI_TNC-if00-port0, a path, host:port");
  EXPECT_EQ(DeviceChoices({}), " No USB serial device found. Ports: 1-4, a device path, or host:port");
}

}  // namespace
}  // namespace velk
