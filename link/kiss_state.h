// State of a KISS TNC link: the frame decoder, the converse-mode text being framed, the counts.
#pragma once

#include <deque>
#include <string>

namespace velk {

// The KISS byte stream decoder between two reads.
struct KissDecoder {
  bool synced = false;        // a FEND was seen: what follows is frame content
  bool escape = false;        // the last byte was FESC
  bool spoiled = false;       // the frame being read is broken: skipped up to the next FEND
  long skipped = 0;           // bytes before the first FEND
  std::string frame;          // unescaped content of the frame being read, command byte first
};

// One thing the TNC sent, decoded for the drain.
struct KissItem {
  enum Kind { Packet, Other, Dropped } kind = Packet;
  std::string text;           // Packet: a monitor line; Other, Dropped: a line for the VIEW screen
  int port = 0;               // the TNC's port the frame came from
};

struct KissState {
  KissDecoder decoder;
  std::deque<KissItem> items;  // decoded, not yet taken by the drain (one read of the port)

  // Text written to the TNC as to a text TNC in converse mode, framed line by line.
  bool command_mode = false;   // a Ctrl-C came and no "conv" yet: lines are commands, not sent
  std::string out_line;        // converse text not yet ended by a carriage return
  std::string unsent;          // frames of a write the failing link did not take: sent when it is back

  long packets = 0;            // UI frames handed on as monitor lines
  long others = 0;             // frames of other kinds (connected mode, other PIDs, KISS commands)
  long dropped = 0;            // broken frames dropped
  long sent = 0;               // frames sent
};

}  // namespace velk
