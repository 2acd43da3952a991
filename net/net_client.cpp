// The connection to a network server: login, reconnects, the server's comments.
#include "net/net_client.h"

#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "net/net_lines.h"
#include "net/passcode.h"
#include "protocol/position.h"

namespace velk {

namespace {

constexpr double kKmPerMile = 1.609344;
constexpr int kBandColour = 11;
constexpr int kAwayColour = 12;

// Marks the connection lost, once, and says so.
void ClientDown(Station& st) {
  NetClient& c = st.net.client;
  CloseNetLink(c.link);
  c.up = c.logged_in = c.verified = false;
  if (!c.told_down) {
    BandNotice(st, " Net server went away: trying again every 30 seconds (" + c.server + ")", kAwayColour);
    c.told_down = true;
  }
}

// A server comment; the login answer is "# logresp CALL verified|unverified[, server NAME]".
void ServerComment(Station& st, const std::string& line) {
  NetClient& c = st.net.client;
  const std::string words = Upper(line);
  const int at = Instr(words, "LOGRESP ");
  if (at == 0) return;
  c.logged_in = true;
  c.verified = Instr(words, " VERIFIED") > 0 && Instr(words, "UNVERIFIED") == 0;
  std::string answer = Trim(Mid(line, at + 8));
  for (char& ch : answer)
    if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = '?';
  BandNotice(st, " Net: logresp " + Left(answer, 60), c.verified ? kBandColour : kAwayColour);
}

}  // namespace

std::string NetCall(const Station& st) { return Upper(RTrim(Left(st.lists.plist[0], 9))); }

std::string NetPasscodeText(const Station& st) {
  const std::string set = Trim(st.net.settings.passcode);
  return set.empty() ? std::to_string(NetPasscode(NetCall(st))) : set;
}

std::string NetFilter(const Station& st) {
  const std::string set = Trim(st.net.settings.filter);
  if (!set.empty()) return set;
  const RecordPosition p = TextToPosition(st.lists.plist[0]);
  char text[80];
  std::snprintf(text, sizeof text, "r/%.2f/%.2f/%d", p.lat, -p.lon,
                static_cast<int>(std::lround(std::max(1.0, st.map.range * kKmPerMile))));
  return text;
}

std::string NetLoginLine(const Station& st) {
  return "user " + NetCall(st) + " pass " + NetPasscodeText(st) + " vers velk " + st.version +
         " filter " + NetFilter(st);
}

void KeepNetClient(Station& st) {
  NetClient& c = st.net.client;
  const std::string server = Trim(st.net.settings.server);
  if (c.up && c.server != server) CloseNetClient(st);
  if (server.empty() || c.up) return;
  const double now = Now(st);
  if (!TimerElapsed(now, c.last_try_s, kNetReconnect_s)) return;
  c.last_try_s = now;
  c.server = server;
  std::string why;
  const int rc = st.net.connect ? st.net.connect(0, c.link.device)
                                : OpenTcpDevice(server, c.link.device, &why);
  if (rc != 0 || !c.link.device) {
    c.link.device.reset();
    why = why.substr(0, why.find(" ("));  // the TNC's hint in brackets is not the server's
    if (!c.told_down)
      BandNotice(st, " Net server " + server + ": " + (why.empty() ? "not reached" : why) +
                         " (trying again every 30 seconds)", kAwayColour);
    c.told_down = true;
    return;
  }
  c.up = true;
  c.logged_in = c.verified = false;
  c.link.partial.clear();
  c.link.dropping = false;
  if (!SendNetLine(c.link, NetLoginLine(st))) {
    ClientDown(st);
    return;
  }
  BandNotice(st, c.told_down ? " Net server reconnected (" + server + ")" : " Net: connected to " + server, kBandColour);
  c.told_down = false;
}

bool TakeServerLine(Station& st, std::string& line) {
  NetClient& c = st.net.client;
  if (!c.up) return false;
  while (true) {
    bool failed = false;
    if (!TakeNetLine(c.link, line, &failed)) {
      if (failed) ClientDown(st);
      return false;
    }
    if (line[0] != '#') return true;
    ServerComment(st, line);
  }
}

void SendToServer(Station& st, std::string_view text) {
  NetClient& c = st.net.client;
  if (!c.up) return;
  if (!SendNetLine(c.link, text)) ClientDown(st);
}

void CloseNetClient(Station& st) {
  NetClient& c = st.net.client;
  CloseNetLink(c.link);
  c.up = c.logged_in = c.verified = false;
  c.last_try_s = -1e9;
}

}  // namespace velk
