// AX.25 frames: the address field, UI frames, and their monitor-line form SRC>DEST,DIGI*:payload.
#include "link/ax25.h"

#include <cstdio>

#include "core/limits.h"

namespace velk {

namespace {

// Translates AX.25 frames between raw bytes, Ax25Frame and one-line text. Decoding walks the
// 7-byte addresses until one carries the end bit, then takes control, PID and information;
// encoding writes the same order back. On the text side HeaderText prints the route and
// Ax25ParseMonitorLine reads it again, both built on the single-address functions. Nothing is kept
// between calls. The readers return an empty string on success or a reason on failure, and after a
// failure the output may be partly filled.
constexpr int kAddressBytes = 7;
constexpr int kCallChars = 6;
constexpr unsigned char kEndBit = 0x01;
constexpr unsigned char kFlagBit = 0x80;
constexpr unsigned char kReservedBits = 0x60;

bool CallChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Hex(unsigned c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", c & 0xFF);
  return buf;
}

// One address from 7 bytes; "" or why not.
std::string DecodeAddress(std::string_view b, Ax25Address& a) {
  a.call.clear();
  bool blank_seen = false;
  for (int i = 0; i < kCallChars; ++i) {
    const auto byte = static_cast<unsigned char>(b[i]);
    // Callsign characters sit in the upper seven bits, so 'A' (0x41) travels as 0x82. Bit 0 is
    // left for the end mark, which belongs only in the seventh byte; set here, it shows that these
    // bytes are no address.
    if (byte & kEndBit) return "address field ended inside a callsign";
    const char c = static_cast<char>(byte >> 1);
    if (c == ' ') {
      blank_seen = true;
      continue;
    }
    // Blanks may only pad the end: "ABC" followed by three blanks gives "ABC", while a letter
    // after a blank is refused. The message shows the byte as received, before the shift.
    if (!CallChar(c) || blank_seen) return "callsign byte " + Hex(byte) + " is not a letter or digit";
    a.call += c;
  }
  if (a.call.empty()) return "empty callsign";
  const auto ssid = static_cast<unsigned char>(b[kCallChars]);
  // The two reserved bits are ignored as receivers must; only the SSID and bit 7 are read.
  a.ssid = (ssid >> 1) & 0x0F;
  a.flag = (ssid & kFlagBit) != 0;
  return "";
}

// Expects a valid address: a callsign beyond six characters would lose its tail here, a shorter
// one is padded with blanks. SSID 9 gives 0x12, 0x72 with the reserved bits, 0xF2 with the flag
// and 0xF3 as the last address.
void EncodeAddress(std::string& out, const Ax25Address& a, bool last) {
  for (int i = 0; i < kCallChars; ++i) {
    const char c = i < static_cast<int>(a.call.size()) ? a.call[i] : ' ';
    out += static_cast<char>(static_cast<unsigned char>(c) << 1);
  }
  unsigned char ssid = kReservedBits | static_cast<unsigned char>((a.ssid & 0x0F) << 1);
  if (a.flag) ssid |= kFlagBit;
  if (last) ssid |= kEndBit;
  out += static_cast<char>(ssid);
}

// Does this control byte carry a PID byte (I and UI frames)?
bool HasPid(unsigned char control) { return (control & 0x01) == 0 || (control & 0xEF) == kAx25Ui; }

// The header of a line: SRC>DEST,DIGI,... with the last repeated digipeater marked "*".
std::string HeaderText(const Ax25Frame& f) {
  std::string h = Ax25AddressText(f.source) + ">" + Ax25AddressText(f.destination);
  // -1 matches no index, so a path that nobody has repeated gets no star.
  int last_repeated = -1;
  for (size_t i = 0; i < f.digis.size(); ++i)
    if (f.digis[i].flag) last_repeated = static_cast<int>(i);
  for (size_t i = 0; i < f.digis.size(); ++i) {
    h += "," + Ax25AddressText(f.digis[i]);
    if (static_cast<int>(i) == last_repeated) h += "*";
  }
  return h;
}

std::string ControlText(unsigned char c, int pid) {
  if ((c & 0x01) == 0) {
    return "I R" + std::to_string(c >> 5) + " S" + std::to_string((c >> 1) & 7);
  }
  if ((c & 0x03) == 0x01) {
    static const char* const kinds[] = {"RR", "RNR", "REJ", "SREJ"};
    return std::string(kinds[(c >> 2) & 3]) + " R" + std::to_string(c >> 5);
  }
  // The mask drops the poll/final bit, so 0x2F and 0x3F both read as SABM.
  switch (c & 0xEF) {
    case 0x2F: return "SABM";
    case 0x6F: return "SABME";
    case 0x43: return "DISC";
    case 0x0F: return "DM";
    case 0x63: return "UA";
    case 0x87: return "FRMR";
    case 0xAF: return "XID";
    case 0xE3: return "TEST";
    case kAx25Ui: return "UI pid " + Hex(static_cast<unsigned>(pid));
    default: return "U " + Hex(c);
  }
}

}  // namespace

std::string Ax25Decode(std::string_view bytes, Ax25Frame& out) {
  out = Ax25Frame{};
  size_t at = 0;
  std::vector<Ax25Address> addresses;
  for (;;) {
    // The subtraction cannot wrap, because at moves on only after 7 bytes were found there.
    if (bytes.size() - at < static_cast<size_t>(kAddressBytes)) {
      return addresses.size() < 2 ? "frame cut short in its addresses" : "address field without its end bit";
    }
    Ax25Address a;
    std::string why = DecodeAddress(bytes.substr(at, kAddressBytes), a);
    if (!why.empty()) {
      // With two addresses already read, a failure can also mean that the end bit was missing and
      // later bytes are being read as an address, so the message names both causes.
      if (addresses.size() < 2) return why;
      return "address field without its end bit, or a bad digipeater address (" + why + ")";
    }
    const bool last = (static_cast<unsigned char>(bytes[at + kCallChars]) & kEndBit) != 0;
    at += kAddressBytes;
    addresses.push_back(std::move(a));
    // Tested before the end bit is acted on, so an eleventh address is refused even if it is
    // marked as the last. This also bounds the list on long input.
    if (addresses.size() > static_cast<size_t>(2 + kAx25MaxDigis)) return "more than 8 digipeaters";
    if (last) break;
  }
  if (addresses.size() < 2) return "address field ended after one address";
  if (at >= bytes.size()) return "frame cut short before its control byte";
  // The wire puts the destination first, the reverse of the SRC>DEST text form.
  out.destination = std::move(addresses[0]);
  out.source = std::move(addresses[1]);
  out.digis.assign(addresses.begin() + 2, addresses.end());
  out.control = static_cast<unsigned char>(bytes[at++]);
  // -1 makes Ax25Encode leave the PID byte out, so a frame without one can be encoded again
  // unchanged in form.
  out.pid = -1;
  if (HasPid(out.control)) {
    if (at >= bytes.size()) return "frame cut short before its PID";
    out.pid = static_cast<unsigned char>(bytes[at++]);
  }
  out.info.assign(bytes.substr(at));
  return "";
}

std::string Ax25Encode(const Ax25Frame& f) {
  std::string out;
  out.reserve(kAddressBytes * (2 + f.digis.size()) + 2 + f.info.size());
  EncodeAddress(out, f.destination, false);
  // Exactly one address gets the end bit: the source when there is no path, else the last
  // digipeater. Ax25Decode finds the control byte by it.
  EncodeAddress(out, f.source, f.digis.empty());
  for (size_t i = 0; i < f.digis.size(); ++i) EncodeAddress(out, f.digis[i], i + 1 == f.digis.size());
  out += static_cast<char>(f.control);
  if (f.pid >= 0) out += static_cast<char>(f.pid);
  out += f.info;
  return out;
}

// Both tests are needed, since UI frames can carry other protocols that only the PID tells apart.
// The mask accepts the poll/final bit set or clear.
bool Ax25IsPacket(const Ax25Frame& f) { return (f.control & 0xEF) == kAx25Ui && f.pid == kAx25NoLayer3; }

std::string Ax25AddressText(const Ax25Address& a) {
  return a.ssid == 0 ? a.call : a.call + "-" + std::to_string(a.ssid);
}

std::string Ax25MonitorLine(const Ax25Frame& f) {
  // Without a line end this is npos, and substr then keeps the whole payload.
  const size_t end = f.info.find_first_of("\r\n");
  return HeaderText(f) + ":" + f.info.substr(0, end);
}

std::string Ax25FrameSummary(const Ax25Frame& f) {
  return HeaderText(f) + " <" + ControlText(f.control, f.pid) + ">";
}

std::string Ax25ParseAddress(std::string_view text, Ax25Address& out, bool star_ok) {
  out = Ax25Address{};
  // The star has to go before the callsign and SSID are split. Without star_ok it stays in the
  // text and is refused there as a bad character.
  if (star_ok && !text.empty() && text.back() == '*') {
    out.flag = true;
    text.remove_suffix(1);
  }
  const size_t dash = text.find('-');
  const std::string_view call = text.substr(0, dash);
  if (call.empty()) return "empty callsign";
  if (call.size() > static_cast<size_t>(kCallChars)) return "callsign " + std::string(call) + " is longer than 6 characters";
  for (char c : call) {
    if (!CallChar(UpperChar(c))) return "callsign " + std::string(call) + " holds a character other than a letter or digit";
    out.call += UpperChar(c);
  }
  if (dash != std::string_view::npos) {
    const std::string_view ssid = text.substr(dash + 1);
    // Two digits at most keep n below 100, so it cannot overflow. "07" reads as 7, while "16"
    // passes the digit test and fails the range test.
    if (ssid.empty() || ssid.size() > 2) return "SSID of " + std::string(text) + " is not 0 to 15";
    int n = 0;
    for (char c : ssid) {
      if (c < '0' || c > '9') return "SSID of " + std::string(text) + " is not 0 to 15";
      n = n * 10 + (c - '0');
    }
    if (n > 15) return "SSID of " + std::string(text) + " is not 0 to 15";
    out.ssid = n;
  }
  return "";
}

std::string Ax25ParsePath(std::string_view path, std::vector<Ax25Address>& out) {
  out.clear();
  std::vector<std::string_view> names;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && (path[i] == ',' || path[i] == ' ' || path[i] == '\t')) ++i;
    const size_t start = i;
    while (i < path.size() && path[i] != ',' && path[i] != ' ' && path[i] != '\t') ++i;
    if (i > start) names.push_back(path.substr(start, i - start));
  }
  // NONE means no path only when it stands alone, in upper or lower case; among other names it is
  // read as a callsign.
  if (names.size() == 1) {
    std::string upper;
    for (char c : names[0]) upper += UpperChar(c);
    if (upper == "NONE") return "";
  }
  if (names.size() > static_cast<size_t>(kAx25MaxDigis)) return "more than 8 digipeaters in the path";
  for (std::string_view name : names) {
    Ax25Address a;
    std::string why = Ax25ParseAddress(name, a);
    if (!why.empty()) return why;
    out.push_back(std::move(a));
  }
  return "";
}

std::string Ax25ParseMonitorLine(std::string_view line, Ax25Frame& out) {
  out = Ax25Frame{};
  // The first colon ends the header, so further colons belong to the payload.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return "no \":\" after the header";
  const std::string_view header = line.substr(0, colon);
  const size_t gt = header.find('>');
  if (gt == std::string_view::npos) return "no \">\" in the header";
  std::string why = Ax25ParseAddress(header.substr(0, gt), out.source);
  if (!why.empty()) return why;
  std::vector<std::string_view> parts;
  std::string_view rest = header.substr(gt + 1);
  for (;;) {
    // Empty entries are kept here, unlike in Ax25ParsePath, so a doubled or trailing comma fails
    // below as an empty callsign. At least one entry is stored, which makes parts[0] valid.
    const size_t comma = rest.find(',');
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  why = Ax25ParseAddress(parts[0], out.destination);
  if (!why.empty()) return why;
  if (parts.size() - 1 > static_cast<size_t>(kAx25MaxDigis)) return "more than 8 digipeaters";
  int last_repeated = -1;
  for (size_t i = 1; i < parts.size(); ++i) {
    Ax25Address a;
    why = Ax25ParseAddress(parts[i], a, true);
    if (!why.empty()) return why;
    if (a.flag) last_repeated = static_cast<int>(i - 1);
    out.digis.push_back(std::move(a));
  }
  // A single star covers the digipeaters before it: in "A>B,C,D*,E:x" the last star is at index 1,
  // so C and D get the flag and E does not. Without a star the index stays -1 and no flag is set.
  for (int i = 0; i < static_cast<int>(out.digis.size()); ++i) out.digis[i].flag = i <= last_repeated;
  out.destination.flag = true;  // a command frame: C bit set in the destination
  out.info.assign(line.substr(colon + 1));
  return "";
}

}  // namespace velk
