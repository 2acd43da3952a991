// The KISS TNC link: own packets framed as UI frames, received frames made monitor lines, KISS parameters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/kiss_state.h"

namespace velk {

struct Station;

// Where own packets go: the source, destination and digipeater path of their UI frames.
struct KissRoute {
  std::string source;        // "QX3AB-9"
  std::string destination;   // "VELK", or "SPCL" with the special destination
  std::string path;          // the UNPROTO path as the settings hold it ("RELAY,WIDE", "NONE")
};

// What one write of text to the TNC came to.
struct KissOut {
  std::string bytes;         // the KISS frames to send
  int packets = 0;           // frames in bytes
  std::string error;         // non-empty: a packet could not be framed (it is not sent)
};

// Is the TNC a KISS TNC (the TNC type KISS)?
bool KissMode(const Station& st);
// The route of the station's own packets: MYCALL, VELK (or SPCL), the UNPROTO path.
KissRoute OwnRoute(const Station& st);

// The KISS bytes of one UI frame carrying payload on the route, or "" with why set when
// the callsign, the destination or the path is not one AX.25 can carry.
std::string KissPacket(const KissRoute& route, std::string_view payload, std::string& why);

// Takes text written to the TNC as a text TNC in converse mode would: every line ended by
// a carriage return is one packet (an empty line is none; a line of more than
// kAx25MaxInfo bytes goes out in pieces of that size); line feeds are dropped. A Ctrl-C
// starts a command: lines after it are taken as commands and never sent, up to "conv",
// "converse" or "k". Nothing of the command exchange reaches the TNC.
KissOut KissConverse(KissState& k, const KissRoute& route, std::string_view text);
// Forgets a half-written line and any command in progress (the TNC was set up afresh).
void KissResetConverse(KissState& k);

// Decodes bytes from the TNC into k.items: a UI frame with no layer 3 becomes the monitor
// line a text TNC prints (Packet); any other frame or KISS command is named (Other); a
// broken frame is dropped and named with why (Dropped). Each kind is counted.
void KissReceive(KissState& k, std::string_view bytes);

// The KISS parameter frames of a TNC command file: one "NAME VALUE" a line (TXDELAY,
// PERSIST, SLOTTIME, TXTAIL, FULLDUP; VALUE 0 to 255); lines starting "*" and blank lines
// are skipped. A line that cannot be read adds "line N: why" to errors and is skipped.
std::string KissParameters(const std::vector<std::string>& lines, std::vector<std::string>& errors);

}  // namespace velk
