// Lines over a network connection: framing of received bytes, sending, and a line's parts.
#include "net/net_lines.h"

#include <algorithm>

#include "core/text.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Bytes read from a connection at a time.
constexpr int kReadChunk = 1024;

}  // namespace

bool TakeNetLine(NetLink& link, std::string& line, bool* failed) {
  if (failed) *failed = false;
  if (!link.device) {
    if (failed) *failed = true;
    return false;
  }
  while (true) {
    // A whole line already read?
    const size_t end = link.partial.find_first_of("\r\n");
    if (end != std::string::npos) {
      const bool skip = link.dropping;
      line.assign(link.partial, 0, end);
      link.partial.erase(0, end + 1);
      link.dropping = false;
      if (skip || line.empty() || line.size() > static_cast<size_t>(kNetLineMax)) continue;
      return true;
    }
    if (link.partial.size() > static_cast<size_t>(kNetLineMax)) {
      link.partial.clear();
      link.dropping = true;
    }
    // Only as much as may finish the line is read, so the ring holds the rest.
    const int room = kNetLineMax + 2 - static_cast<int>(link.partial.size());
    std::string more;
    const int rc = link.device->Read(more, std::min(room, kReadChunk));
    if (rc == kErrDeviceIo || !link.device->IsOpen()) {
      if (failed) *failed = true;
      return false;
    }
    if (more.empty()) return false;
    link.partial += more;
  }
}

bool SendNetLine(NetLink& link, std::string_view text) {
  if (!link.device || !link.device->IsOpen()) return false;
  std::string bytes(text);
  bytes += "\r\n";
  return link.device->Write(bytes) == 0 && !link.device->Failed();
}

void CloseNetLink(NetLink& link) {
  if (link.device) link.device->Close();
  link.device.reset();
  link.partial.clear();
  link.dropping = false;
}

bool SplitPacket(std::string_view line, PacketParts& out) {
  const size_t gt = line.find('>');
  if (gt == std::string_view::npos || gt == 0 || gt > 9) return false;
  const size_t colon = line.find(':', gt);
  if (colon == std::string_view::npos || colon == gt + 1) return false;
  out.source.assign(line.substr(0, gt));
  out.path.assign(line.substr(gt + 1, colon - gt - 1));
  out.payload.assign(line.substr(colon + 1));
  return true;
}

bool PathHolds(std::string_view path, std::string_view element) {
  const std::string want = Upper(element);
  size_t at = 0;
  while (at <= path.size()) {
    size_t comma = path.find(',', at);
    if (comma == std::string_view::npos) comma = path.size();
    std::string part = Upper(path.substr(at, comma - at));
    if (!part.empty() && part.back() == '*') part.pop_back();
    if (part == want) return true;
    at = comma + 1;
  }
  return false;
}

}  // namespace velk
