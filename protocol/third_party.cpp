// Third-party packets: "}" and a whole monitor line that another station passes on.
#include "protocol/third_party.h"

#include <algorithm>

namespace velk {

bool ThirdPartyLine(std::string_view payload, std::string& inner) {
  for (int depth = 0; depth < kMaxThirdPartyDepth; ++depth) {
    if (payload.size() < 2 || payload[0] != '}') return false;
    const std::string_view line = payload.substr(1);
    const size_t gt = line.find('>');
    if (gt == std::string_view::npos || gt == 0) return false;
    const size_t colon = line.find(':', gt);
    if (colon == std::string_view::npos) return false;
    payload = line.substr(colon + 1);
    if (payload.empty() || payload[0] != '}') {
      inner.assign(line);
      return true;
    }
  }
  return false;  // nested deeper than any gateway passes on
}

std::string ThirdPartyHeader(std::string_view inner_header, std::string_view sender) {
  std::string h(inner_header);
  if (!h.empty() && h.back() == ':') h.pop_back();
  // The sender may be named in the path already (a gateway adds itself): then it is marked.
  const size_t gt = h.find('>');
  size_t at = gt == std::string::npos ? h.size() : h.find(',', gt);
  while (at != std::string::npos && at < h.size()) {
    const size_t end = std::min(h.find(',', at + 1), h.size());
    std::string_view field = std::string_view(h).substr(at + 1, end - at - 1);
    const bool marked = !field.empty() && field.back() == '*';
    if (marked) field.remove_suffix(1);
    if (field == sender) {
      if (!marked) h.insert(end, "*");
      return h + ":";
    }
    at = end;
  }
  h += ',';
  h += sender;
  h += "*:";
  return h;
}

}  // namespace velk
