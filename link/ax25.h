// AX.25 frames: the address field, UI frames, and their monitor-line form SRC>DEST,DIGI*:payload.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

// One address: a callsign of 1 to 6 letters and digits and an SSID of 0 to 15. `flag` is
// the address's bit 7: has-been-repeated for a digipeater, command/response for the others.
struct Ax25Address {
  std::string call;
  int ssid = 0;
  bool flag = false;
};

constexpr unsigned char kAx25Ui = 0x03;     // control of a UI frame (poll/final bit clear)
constexpr unsigned char kAx25NoLayer3 = 0xF0;

struct Ax25Frame {
  Ax25Address destination;
  Ax25Address source;
  std::vector<Ax25Address> digis;  // 0 to kAx25MaxDigis
  unsigned char control = kAx25Ui;
  int pid = kAx25NoLayer3;         // -1 for frames without one (supervisory, most unnumbered)
  std::string info;
};

// Reads the bytes of one frame (the KISS data, without a checksum). Returns "" or why the
// frame cannot be read: cut short, an address field without its end bit, more than 8
// digipeaters, a callsign byte that is not a shifted letter, digit or trailing blank.
std::string Ax25Decode(std::string_view bytes, Ax25Frame& out);
// The bytes of a frame: the addresses with their end bit, control, PID when there is one,
// information. The addresses must be valid (Ax25ParseAddress); the reserved SSID bits are set.
std::string Ax25Encode(const Ax25Frame& frame);

// Is this a UI frame with no layer 3 (the only kind that carries station packets)?
bool Ax25IsPacket(const Ax25Frame& frame);
// "CALL" or "CALL-N" (N from 1).
std::string Ax25AddressText(const Ax25Address& a);
// The monitor line of a packet: SRC>DEST,DIGI,...:payload, the last digipeater that has
// repeated it marked "*", the payload ended at its first carriage return or line feed
// (as a text TNC ends the line there).
std::string Ax25MonitorLine(const Ax25Frame& frame);
// A line for any other frame, naming its kind: SRC>DEST,DIGI* <I R1 S2>, <UA>, <UI pid CF>...
// It holds no ":" so that it never reads as a packet.
std::string Ax25FrameSummary(const Ax25Frame& frame);

// Reads "CALL" or "CALL-N" (letters upper-cased; a "*" at the end sets flag when star_ok).
// Returns "" or why it is not an AX.25 address.
std::string Ax25ParseAddress(std::string_view text, Ax25Address& out, bool star_ok = false);
// Reads a digipeater path as the settings hold it: names separated by commas or blanks;
// "NONE" or nothing is no path. Returns "" or why it cannot be sent.
std::string Ax25ParsePath(std::string_view path, std::vector<Ax25Address>& out);
// Reads a monitor line SRC>DEST,DIGI*,...:payload into a UI frame; every digipeater up to
// the last one marked "*" has repeated it. Returns "" or why it is not one.
std::string Ax25ParseMonitorLine(std::string_view line, Ax25Frame& out);

}  // namespace velk
