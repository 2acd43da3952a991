// The lines a TNC takes in converse mode: what ends a command, and the own packets written.
#include "link/converse_lines.h"

#include "core/station.h"
#include "core/text.h"

namespace velk {

namespace {

// Follows the bytes written to the TNC, tells command lines from converse lines, and queues the
// latter for the network feed. The mode and the unfinished line are kept in NetState, so a line
// may arrive over several calls.
constexpr char kCtrlC = 3;

}  // namespace

bool EndsCommand(const std::string& line) {
  const std::string word = Upper(Trim(line));
  return word == "CONV" || word == "CONVERSE" || word == "K";
}

void NoteOwnPackets(Station& st, std::string_view bytes) {
  NetState& net = st.net;
  if (net.settings.server.empty() && net.settings.listen.empty()) return;
  for (char c : bytes) {
    if (c == kCtrlC) {
      net.tx_command_mode = true;
      net.tx_line.clear();
    } else if (c == '\r') {
      if (net.tx_command_mode) {
        if (EndsCommand(net.tx_line)) net.tx_command_mode = false;
      } else if (!net.tx_line.empty() && net.tx_line[0] != '}' &&
                 (net.client.verified || !net.server.peers.empty()) &&
                 static_cast<int>(net.outbox.size()) < kNetOutboxMax) {
        // A line that comes while nobody is connected or the outbox is full is not queued later.
        net.outbox.push_back(net.tx_line);
      }
      net.tx_line.clear();
    } else if (c != '\n' && static_cast<int>(net.tx_line.size()) < kNetLineMax) {
      // Characters beyond kNetLineMax are dropped, so an overlong line is kept cut short.
      net.tx_line += c;
    }
  }
}

}  // namespace velk
