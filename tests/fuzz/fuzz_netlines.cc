// libFuzzer target: any bytes as what a network server sends, framed into lines, through the
// network feed's step (server comments, the intake as heard from the network, the gates), and
// each line also as a radio line gated to the network and as a client's login line.
// Built by tests/fuzz/run_fuzz.sh (clang, -fsanitize=fuzzer,address); not part of the gcc build.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/net_feed.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "net/gating.h"
#include "net/net_server.h"
#include "platform/platform.h"
#include "tests/protocol/intake_fixture.h"

namespace {

using namespace velk;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velk::testing::FakePlatform platform;
  static Station st;  // built once; the parts the feed touches start afresh for each input
  st.platform = &platform;
  platform.tones.clear();
  for (auto& port : platform.ports) port.written.clear();
  st.lists = Lists();
  st.intake = IntakeState();
  st.settings = Settings();
  st.net = NetState();
  AllocateLists(st.lists);
  EditRow(st.lists.plist, 0) = Fit("N3OWN     150000 @150000/3858.20N/07629.00W-own", kPListWidth);
  EditRow(st.lists.latest, 0) = Fit("N3OWN     150000 @150000/VELK 6.8a on line.", kLatestWidth);
  st.lists.heard_slots = 1;

  // The first byte picks the settings the feed branches on.
  const uint8_t mode = size > 0 ? data[0] : 0;
  st.net.settings.server = "127.0.0.1:1";
  st.net.settings.gate_to_net = (mode & 1) != 0;
  st.net.settings.gate_to_radio = (mode & 2) != 0;
  st.settings.dx_mode = (mode & 4) ? -1 : 0;
  st.screen = (mode & 8) ? Screen::View : Screen::Map;
  if (size > 0) {
    ++data;
    --size;
  }
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The server's bytes arrive on a connected client, verified when the mode says so.
  auto port = std::make_shared<MemoryPort>();
  port->incoming = input;
  NetClient& c = st.net.client;
  c.link.device = std::make_unique<MemoryPortDevice>(port);
  c.up = true;
  c.server = st.net.settings.server;
  c.logged_in = c.verified = (mode & 16) != 0;
  for (int pass = 0; pass < 200 && c.up && !port->incoming.empty(); ++pass) {
    NetFeedStep(st);
    platform.now += 1;
    Check(c.link.partial.size() <= static_cast<size_t>(kNetLineMax + 2));
    Check(st.net.to_radio.size() <= static_cast<size_t>(kNetToRadioMax));
    Check(st.net.outbox.size() <= static_cast<size_t>(kNetOutboxMax));
    Check(st.lists.plist_count >= 0 && st.lists.plist_count <= kListMaxEntries);
    Check(st.lists.latest_count >= 0 && st.lists.latest_count <= kListMaxEntries);
    Check(!st.intake.from_network);
  }

  // The same text as radio lines and as login lines.
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    const std::string gated = GateToNet(st, line);
    Check(gated.empty() || gated.find(",qAR,N3OWN:") != std::string::npos);
    NoteHeardDirect(st, line);
    const NetLogin login = ReadLoginLine(line);
    Check(!login.verified || login.login);
    Check(login.call.size() <= 10);
    Check(st.net.gated.size() <= static_cast<size_t>(kNetGatedMax));
    Check(st.net.direct.size() <= static_cast<size_t>(kNetDirectMax));
    start = end + 1;
  }
  return 0;
}
