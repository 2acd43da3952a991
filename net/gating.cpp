// The gates between radio and network: radio packets to the server, messages from the
// network to stations heard on the radio.
#include "net/gating.h"

#include "core/clock.h"
#include "core/station.h"
#include "core/text.h"
#include "net/net_client.h"
#include "net/net_lines.h"

namespace velk {

namespace {

// Path elements of packets that stay off the network.
constexpr const char* kNotGated[] = {"TCPIP", "TCPXX", "NOGATE", "RFONLY"};

// Forgets what is older than the window (and the oldest beyond max).
template <typename Deque>
void Prune(Deque& d, double now, double window_s, size_t max) {
  while (!d.empty() && (TimerElapsed(now, d.front().at_s, window_s) || d.size() > max)) d.pop_front();
}

// "ADDRESSEE" of a message payload ":ADDRESSEE:text", in capitals without blanks; "" for none.
std::string Addressee(std::string_view payload) {
  if (payload.size() < 11 || payload[0] != ':' || payload[10] != ':') return "";
  return Upper(Trim(payload.substr(1, 9)));
}

}  // namespace

std::string RadioLineForNet(const Station& st, std::string_view line) {
  if (line.substr(0, 4) == "cmd:" || line.substr(0, 4) == "pms:") line.remove_prefix(4);
  PacketParts p;
  if (!SplitPacket(line, p)) return "";
  return p.source + ">" + p.path + ",qAR," + NetCall(st) + ":" + p.payload;
}

std::string GateToNet(Station& st, std::string_view line) {
  NetState& net = st.net;
  if (!net.settings.gate_to_net || !net.client.verified) return "";
  if (line.substr(0, 4) == "cmd:" || line.substr(0, 4) == "pms:") line.remove_prefix(4);
  PacketParts p;
  if (!SplitPacket(line, p) || p.payload.empty()) return "";
  std::string source = Upper(p.source);
  if (!source.empty() && source.back() == '*') source.pop_back();
  if (source == NetCall(st)) return "";
  for (const char* element : kNotGated)
    if (PathHolds(p.path, element)) return "";
  if (p.payload[0] == '}' || p.payload[0] == '?') return "";
  const double now = Now(st);
  Prune(net.gated, now, kNetDuplicateWindow_s, kNetGatedMax);
  const std::string key = source + ">" + Upper(p.path.substr(0, p.path.find(','))) + ":" + p.payload;
  for (const NetGated& g : net.gated)
    if (g.packet == key) return "";
  net.gated.push_back(NetGated{key, now});
  Prune(net.gated, now, kNetDuplicateWindow_s, kNetGatedMax);
  return RadioLineForNet(st, line);
}

void NoteHeardDirect(Station& st, std::string_view line) {
  if (line.substr(0, 4) == "cmd:" || line.substr(0, 4) == "pms:") line.remove_prefix(4);
  PacketParts p;
  if (!SplitPacket(line, p) || p.path.find('*') != std::string::npos) return;
  std::string call = Upper(p.source);
  if (!call.empty() && call.back() == '*') return;
  NetState& net = st.net;
  const double now = Now(st);
  for (auto it = net.direct.begin(); it != net.direct.end(); ++it) {
    if (it->call == call) {
      net.direct.erase(it);
      break;
    }
  }
  net.direct.push_back(NetDirect{call, now});
  Prune(net.direct, now, kNetDirectWindow_s, kNetDirectMax);
}

void GateToRadio(Station& st, std::string_view line) {
  NetState& net = st.net;
  if (!net.settings.gate_to_radio) return;
  PacketParts p;
  if (!SplitPacket(line, p)) return;
  const std::string to = Addressee(p.payload);
  if (to.empty()) return;
  Prune(net.direct, Now(st), kNetDirectWindow_s, kNetDirectMax);
  bool heard = false;
  for (const NetDirect& d : net.direct) heard = heard || d.call == to;
  if (!heard || static_cast<int>(net.to_radio.size()) >= kNetToRadioMax) return;
  // The header as the network gave it, without its q construct, then TCPIP and the gate.
  const std::string dest = p.path.substr(0, p.path.find(','));
  net.to_radio.push_back("}" + p.source + ">" + dest + ",TCPIP," + NetCall(st) + "*:" + p.payload);
}

bool TakeRadioPayload(Station& st, std::string& payload) {
  NetState& net = st.net;
  if (net.to_radio.empty()) return false;
  const double now = Now(st);
  if (!TimerElapsed(now, net.last_to_radio_s, kNetToRadioEvery_s)) return false;
  net.last_to_radio_s = now;
  payload = std::move(net.to_radio.front());
  net.to_radio.pop_front();
  return true;
}

}  // namespace velk
