// State of the network feed: its settings, the connection to a server, the station's own
// server port and its clients, and the gates between radio and network.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "platform/tcp_listener.h"

namespace velk {

// Memory bounds of the feed.
constexpr int kNetLineMax = 512;        // bytes of one network line; a longer line is dropped
constexpr int kNetLinesPerPass = 40;    // lines taken from one connection per loop pass, so
                                        // the radio keeps its turn whatever a peer sends
constexpr int kNetClientsMax = 10;      // clients of the server port at once; more are refused
constexpr double kNetLoginTimeout_s = 30;  // a client that sends no login line by then is dropped
constexpr double kNetReconnect_s = 30;  // a server that is away is tried again this often
constexpr int kNetGatedMax = 128;       // packets remembered for the 30-second duplicate check
constexpr double kNetDuplicateWindow_s = 30;
constexpr int kNetDirectMax = 81;       // stations remembered as heard direct on the radio
constexpr double kNetDirectWindow_s = 30 * 60;  // a message is passed to a station heard this recently
constexpr int kNetToRadioMax = 8;       // third-party packets waiting for the radio
constexpr double kNetToRadioEvery_s = 5;
constexpr int kNetOutboxMax = 16;       // own lines waiting for the server

// What the configuration keeps of the feed (line 46).
struct NetSettings {
  std::string server;                   // "host:port" of the server, "" for none
  std::string passcode;                 // "" computes it from the callsign
  std::string filter;                   // "" asks for the area around the own position
  bool gate_to_net = false;             // radio packets go to the server
  bool gate_to_radio = false;           // messages for stations heard direct go on the air
  std::string listen;                   // the own server port: "" off, "PORT" or "ADDRESS:PORT"
};

// One line-framed TCP stream.
struct NetLink {
  std::unique_ptr<PortDevice> device;
  std::string partial;                  // the line under way (at most kNetLineMax bytes)
  bool dropping = false;                // the line under way grew too long: skipped to its end
};

// The connection to the server.
struct NetClient {
  NetLink link;
  bool up = false;                      // connected
  bool logged_in = false;               // the server answered the login
  bool verified = false;                // ... and took the passcode
  bool told_down = false;               // the band has said the server is away
  double last_try_s = -1e9;             // last connection attempt
  std::string server;                   // where it is connected
};

// One client of the own server port.
struct NetPeer {
  NetLink link;
  std::string address;                  // the peer's address, for the band
  std::string call;                     // its callsign, once logged in
  bool logged_in = false;
  bool verified = false;
  double since_s = 0;                   // when it connected
};

// The own server port.
struct NetServer {
  std::unique_ptr<TcpListener> listener;
  std::string listening;                // what it listens on, "" when not
  std::string failed;                   // the setting whose last open failed, "" when none
  double last_try_s = -1e9;             // last attempt to open it
  std::vector<NetPeer> peers;           // at most kNetClientsMax
};

// A packet gated to the network, for the duplicate check.
struct NetGated {
  std::string packet;                   // source, destination and payload
  double at_s = 0;
};

// A station heard direct on the radio.
struct NetDirect {
  std::string call;                     // upper case, with SSID
  double at_s = 0;
};

// A line of the network as the feed takes it.
struct NetLine {
  std::string text;
  int peer = -1;                        // the server port's client it came from, -1 for the server
};

struct NetState {
  NetSettings settings;
  NetClient client;
  NetServer server;
  std::deque<NetGated> gated;           // at most kNetGatedMax, newest last
  std::deque<NetDirect> direct;         // at most kNetDirectMax, newest last
  std::deque<std::string> to_radio;     // third-party payloads, at most kNetToRadioMax
  double last_to_radio_s = -1e9;
  std::deque<std::string> outbox;       // payloads of own packets for the network
  bool tx_command_mode = false;         // the TNC takes commands (text written after a Ctrl-C)
  std::string tx_line;                  // the line being written to the TNC
  // Opens the server connection instead of TCP when set (the demo's simulated server, tests).
  PortFactory connect;
};

}  // namespace velk
