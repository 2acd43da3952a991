// Third-party packets: "}" and a whole monitor line that another station passes on.
#include "protocol/third_party.h"

namespace velk {

bool ThirdPartyLine(std::string_view payload, std::string& inner) {
  if (payload.size() < 2 || payload[0] != '}') return false;
  const std::string_view line = payload.substr(1);
  const size_t gt = line.find('>');
  if (gt == std::string_view::npos || gt == 0) return false;
  if (line.find(':', gt) == std::string_view::npos) return false;
  inner.assign(line);
  return true;
}

std::string ThirdPartyHeader(std::string_view inner_header, std::string_view sender) {
  std::string h(inner_header);
  if (!h.empty() && h.back() == ':') h.pop_back();
  h += ',';
  h += sender;
  h += "*:";
  return h;
}

}  // namespace velk
