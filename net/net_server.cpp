// The station's own server port: client logins, their packets, the lines sent to them.
#include "net/net_server.h"

#include <cctype>

#include "core/clock.h"
#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "net/net_lines.h"
#include "net/passcode.h"

namespace velk {

namespace {

constexpr int kAwayColour = 12;
constexpr int kBandColour = 11;
constexpr int kCallMax = 9;           // a callsign with its SSID

bool ValidCall(std::string_view call) {
  if (call.empty() || call.size() > static_cast<size_t>(kCallMax)) return false;
  for (char c : call)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return call[0] != '-';
}

// The words of a line, at most n.
std::vector<std::string> Words(std::string_view line, size_t n) {
  std::vector<std::string> out;
  size_t at = 0;
  while (out.size() < n) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string_view::npos) break;
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    out.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// A client's line before it logged in, or its packet after.
void PeerLine(Station& st, NetPeer& peer, std::string& line, std::vector<NetLine>& lines, int index) {
  if (!peer.logged_in) {
    const NetLogin login = ReadLoginLine(line);
    if (!login.login) return;
    peer.logged_in = true;
    peer.verified = login.verified;
    peer.call = login.call;
    SendNetLine(peer.link, "# logresp " + login.call + (login.verified ? " verified" : " unverified") +
                               ", server VELK");
    BandNotice(st, " Net client " + login.call + (login.verified ? " logged in from " : " (unverified) from ") +
                       peer.address, kBandColour);
    return;
  }
  if (line[0] == '#' || !peer.verified) return;  // comments; an unverified client is only heard
  lines.push_back(NetLine{std::move(line), index});
}

}  // namespace

bool ParseListenSetting(const std::string& setting, std::string& address, int& port) {
  const std::string s = Trim(setting);
  const size_t colon = s.rfind(':');
  const std::string digits = colon == std::string::npos ? s : s.substr(colon + 1);
  address = colon == std::string::npos ? "" : s.substr(0, colon);
  if (digits.empty() || digits.size() > 5) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  port = std::stoi(digits);
  if (port < 1 || port > 65535) return false;
  if (address.size() > 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  return colon == std::string::npos || !address.empty();
}

NetLogin ReadLoginLine(std::string_view line) {
  NetLogin out;
  const std::vector<std::string> w = Words(line, 4);
  if (w.size() < 2 || Upper(w[0]) != "USER") return out;
  out.login = true;
  out.call = Upper(Left(w[1], kCallMax + 1));
  for (char& c : out.call)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '?';
  if (w.size() < 4 || Upper(w[2]) != "PASS" || !ValidCall(out.call)) return out;
  const std::string& code = w[3];
  if (code.empty() || code.size() > 5) return out;
  for (char c : code)
    if (!std::isdigit(static_cast<unsigned char>(c))) return out;
  out.verified = std::stoi(code) == NetPasscode(out.call);
  return out;
}

void KeepNetServer(Station& st) {
  NetServer& srv = st.net.server;
  const std::string setting = Trim(st.net.settings.listen);
  if (!srv.listening.empty() && srv.listening != setting) CloseNetServer(st);
  if (setting.empty()) {
    srv.failed.clear();
    return;
  }
  if (srv.listener) return;
  const double now = Now(st);
  if (srv.failed == setting && !TimerElapsed(now, srv.last_try_s, kNetReconnect_s)) return;
  srv.last_try_s = now;
  std::string address, why;
  int port = 0;
  if (!ParseListenSetting(setting, address, port)) {
    why = "not a port or address:port";
  } else if (OpenTcpListener(address, port, srv.listener, &why) == 0) {
    srv.listening = setting;
    srv.failed.clear();
    BandNotice(st, " Net server port open on " + (address.empty() ? "127.0.0.1" : address) + ":" +
                       std::to_string(port), kBandColour);
    return;
  }
  if (srv.failed != setting) BandNotice(st, " Net server port " + setting + ": " + why, kAwayColour);
  srv.failed = setting;
}

void TakePeerLines(Station& st, std::vector<NetLine>& lines) {
  NetServer& srv = st.net.server;
  if (!srv.listener) return;
  const double now = Now(st);
  // New clients, as many as there is room for; the others are told and closed.
  std::unique_ptr<PortDevice> device;
  std::string address;
  for (int n = 0; n < 2 * kNetClientsMax && srv.listener->Accept(device, address); ++n) {
    if (static_cast<int>(srv.peers.size()) >= kNetClientsMax) {
      device->Write("# server full\r\n");
      device->Close();
      continue;
    }
    NetPeer peer;
    peer.link.device = std::move(device);
    peer.address = address;
    peer.since_s = now;
    SendNetLine(peer.link, "# velk " + st.version);
    srv.peers.push_back(std::move(peer));
  }
  // Their lines; those gone or silent before their login are dropped.
  for (size_t i = 0; i < srv.peers.size();) {
    NetPeer& peer = srv.peers[i];
    bool failed = false;
    std::string line;
    for (int n = 0; n < kNetLinesPerPass && TakeNetLine(peer.link, line, &failed); ++n)
      PeerLine(st, peer, line, lines, static_cast<int>(i));
    if (failed || (!peer.logged_in && TimerElapsed(now, peer.since_s, kNetLoginTimeout_s))) {
      CloseNetLink(peer.link);
      srv.peers.erase(srv.peers.begin() + static_cast<long>(i));
      // Lines already taken keep the index of a client that is gone: none is sent back to.
      for (NetLine& l : lines)
        if (l.peer == static_cast<int>(i)) l.peer = -2;
        else if (l.peer > static_cast<int>(i)) l.peer -= 1;
      continue;
    }
    ++i;
  }
}

void SendToPeers(Station& st, std::string_view text, int except) {
  std::vector<NetPeer>& peers = st.net.server.peers;
  for (size_t i = 0; i < peers.size(); ++i) {
    if (static_cast<int>(i) == except || !peers[i].logged_in) continue;
    SendNetLine(peers[i].link, text);  // a client that cannot keep up fails and is dropped
  }
}

void CloseNetServer(Station& st) {
  NetServer& srv = st.net.server;
  for (NetPeer& p : srv.peers) CloseNetLink(p.link);
  srv.peers.clear();
  srv.listener.reset();
  srv.listening.clear();
}

}  // namespace velk
