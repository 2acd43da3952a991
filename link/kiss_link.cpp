// The KISS TNC link: own packets framed as UI frames, received frames made monitor lines, KISS parameters.
#include "link/kiss_link.h"

#include "core/limits.h"
#include "core/station.h"
#include "core/text.h"
#include "link/ax25.h"
#include "link/converse_lines.h"
#include "link/kiss.h"

namespace velk {

namespace {

// Stands between code that talks to a text TNC and a TNC that speaks KISS. Outgoing text is cut
// into converse lines, each wrapped as a UI frame and then as a KISS frame; incoming bytes pass
// through the KISS decoder and the AX.25 decoder and end as items in KissState. That state also
// holds the half-read frame and the half-written line, so both directions may be fed in arbitrary
// pieces. Parameter files are turned into KISS frames separately, without touching the state.
constexpr char kCtrlC = 3;

// The parameter names a command file may give, with their KISS commands.
struct ParameterName {
  const char* name;
  int command;
};
// The lookup upper-cases the name from the file, so entries here must be in capitals.
constexpr ParameterName kParameters[] = {
    {"TXDELAY", kKissTxDelay},   {"PERSIST", kKissPersistence}, {"PERSISTENCE", kKissPersistence},
    {"SLOTTIME", kKissSlotTime}, {"TXTAIL", kKissTxTail},       {"FULLDUP", kKissFullDuplex},
    {"FULLDUPLEX", kKissFullDuplex},
};


// Frames one converse line.
void Packet(KissOut& out, const KissRoute& route, std::string_view payload) {
  std::string why;
  std::string bytes = KissPacket(route, payload, why);
  // A framed packet has at least its two FENDs, so an empty result can only mean failure. The
  // error does not stop the write: other lines of it are still framed, and the last error is the
  // one kept.
  if (bytes.empty()) {
    out.error = why;
    return;
  }
  out.bytes += bytes;
  out.packets += 1;
}

}  // namespace

bool KissMode(const Station& st) { return st.settings.kiss != 0; }

KissRoute OwnRoute(const Station& st) {
  return {RTrim(Left(st.lists.plist[0], 9)), st.settings.ignore_mode != 0 ? "SPCL" : "VELK",
          st.settings.unproto_path};
}

std::string KissPacket(const KissRoute& route, std::string_view payload, std::string& why) {
  Ax25Frame f;
  why = Ax25ParseAddress(Trim(route.source), f.source);
  if (!why.empty()) {
    why = "MYCALL: " + why;
    return "";
  }
  why = Ax25ParseAddress(route.destination, f.destination);
  // The path is read only when the destination was good, so the first fault is the one reported;
  // both get the same prefix.
  if (why.empty()) why = Ax25ParsePath(route.path, f.digis);
  if (!why.empty()) {
    why = "UNPROTO path: " + why;
    return "";
  }
  f.destination.flag = true;  // a command frame
  f.control = kAx25Ui;
  f.pid = kAx25NoLayer3;
  f.info.assign(payload);
  return KissEncode(0, kKissData, Ax25Encode(f));
}

KissOut KissConverse(KissState& k, const KissRoute& route, std::string_view text) {
  KissOut out;
  for (char c : text) {
    if (c == kCtrlC) {
      k.command_mode = true;
      k.out_line.clear();
    } else if (c == '\r') {
      if (k.command_mode) {
        if (EndsCommand(k.out_line)) k.command_mode = false;
      } else if (!k.out_line.empty()) {
        Packet(out, route, k.out_line);
      }
      k.out_line.clear();
    } else if (c != '\n') {
      k.out_line += c;
      // A full line goes out without waiting for its carriage return. When that return comes right
      // after, it finds the line empty and no second frame is made. In command mode the text is
      // discarded instead, which keeps out_line bounded.
      if (static_cast<int>(k.out_line.size()) >= kAx25MaxInfo) {
        if (!k.command_mode) Packet(out, route, k.out_line);
        k.out_line.clear();
      }
    }
  }
  // Counts frames when they are made, before the caller writes them.
  k.sent += out.packets;
  return out;
}

void KissResetConverse(KissState& k) {
  k.command_mode = false;
  k.out_line.clear();
}

void KissReceive(KissState& k, std::string_view bytes) {
  std::vector<KissFrame> frames;
  KissFeed(k.decoder, bytes, frames);
  for (KissFrame& f : frames) {
    KissItem item;
    item.port = f.port;
    // This test must come first: a dropped frame keeps the default command 0, which equals
    // kKissData, and would otherwise be decoded as an empty data frame.
    if (!f.why.empty()) {
      // Raised before the text is built, so the first dropped frame reads "(1)".
      k.dropped += 1;
      item.kind = KissItem::Dropped;
      item.text = "KISS frame dropped (" + std::to_string(k.dropped) + "): " + f.why;
    } else if (f.command != kKissData) {
      k.others += 1;
      item.kind = KissItem::Other;
      item.text = "KISS command " + std::to_string(f.command) + " on port " + std::to_string(f.port) + " skipped";
    } else {
      Ax25Frame ax;
      const std::string why = Ax25Decode(f.data, ax);
      if (!why.empty()) {
        k.dropped += 1;
        item.kind = KissItem::Dropped;
        item.text = "KISS frame dropped (" + std::to_string(k.dropped) + "): " + why;
      } else if (Ax25IsPacket(ax)) {
        k.packets += 1;
        item.kind = KissItem::Packet;
        item.text = Ax25MonitorLine(ax);
      } else {
        k.others += 1;
        item.kind = KissItem::Other;
        item.text = Ax25FrameSummary(ax) + " skipped";
      }
    }
    k.items.push_back(std::move(item));
  }
}

std::string KissParameters(const std::vector<std::string>& lines, std::vector<std::string>& errors) {
  std::string out;
  int number = 0;
  for (const std::string& raw : lines) {
    // Counts blank and "*" lines too, so the number in an error matches the line in the file.
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '*') continue;
    const size_t blank = line.find_first_of(" \t");
    const std::string name = Upper(line.substr(0, blank));
    const std::string value = blank == std::string::npos ? "" : Trim(line.substr(blank + 1));
    int command = -1;
    for (const auto& p : kParameters)
      if (name == p.name) command = p.command;
    if (command < 0) {
      errors.push_back("line " + std::to_string(number) + ": unknown KISS parameter \"" + name + "\"");
      continue;
    }
    // At most three digits reach stoi, so it cannot overflow; "300" gets through here and fails
    // the range test, while "-5" and an empty value become -1.
    bool digits = !value.empty() && value.size() <= 3;
    for (char c : value) digits = digits && c >= '0' && c <= '9';
    const int n = digits ? std::stoi(value) : -1;
    if (n < 0 || n > 255) {
      errors.push_back("line " + std::to_string(number) + ": " + name + " needs a value from 0 to 255");
      continue;
    }
    // The value travels as one byte: "TXDELAY 30" becomes C0 01 1E C0. KissEncode escapes where
    // needed, so 192 is sent as DB DC.
    out += KissEncode(0, command, std::string(1, static_cast<char>(n)));
  }
  return out;
}

}  // namespace velk
