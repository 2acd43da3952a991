// The network feed in the main loop: server and client lines through the intake, the gates.
#include "app/net_feed.h"

#include <vector>

#include "app/drain.h"
#include "core/station.h"
#include "link/tnc.h"
#include "net/gating.h"
#include "net/net_client.h"
#include "net/net_server.h"

namespace velk {

namespace {

// Marks the lines handed to the intake as heard from the network, for as long as one is.
struct FromNetwork {
  explicit FromNetwork(Station& st) : in(st.intake) { in.from_network = true; }
  ~FromNetwork() { in.from_network = false; }
  IntakeState& in;
};

// A network line: through the intake, on to the port's other clients, and to the radio when
// it is a message for a station heard there.
void NetworkLine(Station& st, const std::string& line, int peer) {
  {
    FromNetwork mark(st);
    HandleNetworkLine(st, line);
  }
  SendToPeers(st, line, peer);
  GateToRadio(st, line);
}

bool FeedConfigured(const Station& st) {
  const NetState& net = st.net;
  return !net.settings.server.empty() || !net.settings.listen.empty() || net.client.up ||
         net.server.listener;
}

}  // namespace

bool NetFeedStep(Station& st) {
  if (!FeedConfigured(st)) return false;
  NetState& net = st.net;
  KeepNetClient(st);
  KeepNetServer(st);
  while (!net.outbox.empty()) {
    const std::string line = NetCall(st) + ">VELK,TCPIP*:" + net.outbox.front();
    net.outbox.pop_front();
    SendToServer(st, line);
    SendToPeers(st, line, -1);
  }
  bool took = false;
  std::string line;
  for (int n = 0; n < kNetLinesPerPass && TakeServerLine(st, line); ++n) {
    NetworkLine(st, line, -1);
    took = true;
  }
  std::vector<NetLine> peer_lines;
  TakePeerLines(st, peer_lines);
  for (const NetLine& l : peer_lines) NetworkLine(st, l.text, l.peer);
  took = took || !peer_lines.empty();
  std::string payload;
  if (TakeRadioPayload(st, payload)) SendTnc(st, payload + "\r");
  return took;
}

void NetRadioLine(Station& st, const std::string& line) {
  if (!FeedConfigured(st)) return;
  NoteHeardDirect(st, line);
  const std::string gated = GateToNet(st, line);
  if (!gated.empty()) SendToServer(st, gated);
  if (st.net.server.peers.empty()) return;
  const std::string heard = RadioLineForNet(st, line);
  if (!heard.empty()) SendToPeers(st, heard, -1);
}

}  // namespace velk
