// The gpsd port: a connection to the gpsd daemon that asks for its NMEA stream and passes only the sentences.
#pragma once

#include <memory>
#include <string>

#include "platform/serial.h"

namespace velk {

// Where gpsd listens when the port name gives no address.
constexpr const char* kGpsdDefaultAddress = "127.0.0.1:2947";
// The request for the NMEA sentences of every receiver gpsd has, sent once connected.
constexpr const char* kGpsdWatch = "?WATCH={\"enable\":true,\"nmea\":true}\n";

// True when a port name names gpsd: "gpsd" (the default address), "gpsd:HOST:PORT" or
// "gpsd:HOST" (port 2947), in any case. host_port receives the address.
bool GpsdPortName(const std::string& name, std::string& host_port);

// Connects to gpsd at "host:port" (completing in the background) and queues the WATCH
// request. The device passes on the NMEA lines and drops gpsd's own JSON lines; what is
// written to it is dropped, so nothing from the radio reaches gpsd's command parser. When
// gpsd goes away the device fails like an unplugged serial line, to be opened again.
// Returns 0, kErrNotFound for an unknown host, kErrDeviceIo when refused, kErrBadName for a
// malformed address; why, when given, says which.
int OpenGpsdDevice(const std::string& host_port, std::unique_ptr<PortDevice>& out,
                   std::string* why = nullptr);

}  // namespace velk
