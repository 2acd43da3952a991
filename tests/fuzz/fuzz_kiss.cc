// libFuzzer target: any bytes through the KISS decoder and the frame-to-line conversion, and as converse text.
// Built by tests/fuzz/run_fuzz.sh SECONDS fuzz_kiss (clang, -fsanitize=fuzzer,address); not part of the gcc build.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/limits.h"
#include "link/ax25.h"
#include "link/kiss.h"
#include "link/kiss_link.h"

namespace {

using namespace velk;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A line handed on as a packet reads back as the same frame's line.
void CheckPacketLine(const std::string& line) {
  Check(line.find_first_of("\r\n") == std::string::npos);
  Ax25Frame f;
  Check(Ax25ParseMonitorLine(line, f).empty());
  Check(Ax25MonitorLine(f) == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the size of the reads the stream arrives in.
  const size_t chunk = 1 + data[0] % 64;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

  KissState k;
  for (size_t at = 0; at < input.size(); at += chunk) {
    KissReceive(k, std::string_view(input).substr(at, chunk));
    Check(k.decoder.frame.size() <= static_cast<size_t>(kKissMaxFrame + 1));
  }
  Check(k.packets + k.others + k.dropped == static_cast<long>(k.items.size()));
  for (const KissItem& item : k.items) {
    if (item.kind == KissItem::Packet) CheckPacketLine(item.text);
    else Check(item.text.find(':') == std::string::npos || item.kind == KissItem::Dropped);
  }

  // The bytes as one frame: whatever decodes encodes again to the same line.
  Ax25Frame f;
  if (Ax25Decode(input, f).empty()) {
    Check(f.digis.size() <= static_cast<size_t>(kAx25MaxDigis));
    Ax25Frame back;
    Check(Ax25Decode(Ax25Encode(f), back).empty());
    Check(Ax25MonitorLine(back) == Ax25MonitorLine(f));
    if (Ax25IsPacket(f)) CheckPacketLine(Ax25MonitorLine(f));
  }

  // The bytes as text written to a text TNC: every frame made of it is a packet of the route.
  KissState out;
  const KissOut sent = KissConverse(out, {"QX3AB-9", "VELK", "RELAY,WIDE2-2"}, input);
  Check(sent.error.empty());
  KissState back;
  KissReceive(back, sent.bytes);
  Check(back.packets == sent.packets && back.dropped == 0 && back.others == 0);
  for (const KissItem& item : back.items) Check(item.text.rfind("QX3AB-9>VELK,RELAY,WIDE2-2:", 0) == 0);
  return 0;
}
