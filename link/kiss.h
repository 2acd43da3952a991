// KISS framing: FEND-delimited frames with the FESC escapes and the command byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/kiss_state.h"

namespace velk {

constexpr unsigned char kFend = 0xC0;
constexpr unsigned char kFesc = 0xDB;
constexpr unsigned char kTfend = 0xDC;
constexpr unsigned char kTfesc = 0xDD;

// The command of a KISS frame (low nibble of the command byte; the high nibble is the port).
enum KissCommand : int {
  kKissData = 0,
  kKissTxDelay = 1,      // in 10 ms units
  kKissPersistence = 2,  // p = (value + 1) / 256
  kKissSlotTime = 3,     // in 10 ms units
  kKissTxTail = 4,       // in 10 ms units
  kKissFullDuplex = 5,   // 0 half, other full
  kKissSetHardware = 6,
};

// One frame of the stream, or a frame the decoder dropped (then `why` says why).
struct KissFrame {
  int port = 0;
  int command = 0;
  std::string data;      // unescaped, without the command byte
  std::string why;       // non-empty: the frame was dropped
};

// One frame: FEND, the command byte (port << 4 | command), the data with FEND and FESC
// escaped, FEND. Port and command are taken modulo 16.
std::string KissEncode(int port, int command, std::string_view data);

// Feeds bytes from the TNC. Every frame completed at a FEND is appended to out; a broken
// frame (a FESC before anything but TFEND or TFESC, content beyond kKissMaxFrame bytes,
// bytes before the first FEND) is appended once, with `why`, as soon as it is known, and
// its rest is skipped up to the next FEND, where the decoder is in step again. Empty
// frames (FEND FEND) are nothing. Memory stays within kKissMaxFrame whatever comes.
void KissFeed(KissDecoder& d, std::string_view bytes, std::vector<KissFrame>& out);

}  // namespace velk
