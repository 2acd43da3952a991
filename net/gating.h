// The gates between radio and network: radio packets to the server, messages from the
// network to stations heard on the radio.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// A radio packet as network lines carry it: its header, ",qAR," and the own callsign, then
// its payload. "" for a line that is no packet.
std::string RadioLineForNet(const Station& st, std::string_view line);
// The line to send to the server for a packet heard on the radio, "" when it is not gated:
// gating off or the login not verified, the own packets, paths holding TCPIP, TCPXX, NOGATE
// or RFONLY, third-party packets, queries, and duplicates of a packet gated in the last 30 s.
std::string GateToNet(Station& st, std::string_view line);
// Notes the source of a radio packet that no digipeater repeated (heard direct).
void NoteHeardDirect(Station& st, std::string_view line);
// A network line: with gating to the radio on, a message to a station heard direct in the
// last 30 minutes is queued as a third-party payload for the radio (a full queue drops it).
void GateToRadio(Station& st, std::string_view line);
// The next third-party payload for the radio, at most one every 5 seconds; false when none
// is due.
bool TakeRadioPayload(Station& st, std::string& payload);

}  // namespace velk
