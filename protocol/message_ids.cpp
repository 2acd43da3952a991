// Message ids: the line number of the station's own messages and the ids of up to 5 letters or digits of today's.
#include "protocol/message_ids.h"

namespace velk {

namespace {

bool IdChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The number of letters and digits at the start of s when it is 1 to kMessageIdMax; npos
// for none or more.
size_t IdLength(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && IdChar(s[n])) ++n;
  return n >= 1 && n <= static_cast<size_t>(kMessageIdMax) ? n : std::string_view::npos;
}

// Position of the "{" that starts the id part, npos when there is none.
size_t IdStart(std::string_view p) {
  if (p.size() >= 2 && p[p.size() - 2] == '{') return p.size() - 2;
  const size_t brace = p.rfind('{');
  if (brace == std::string_view::npos) return brace;
  const std::string_view rest = p.substr(brace + 1);
  const size_t n = IdLength(rest);
  if (n == std::string_view::npos) return n;
  if (n == rest.size()) return brace;
  // "{id}" and an acknowledgement id, which may be empty.
  if (rest[n] != '}') return std::string_view::npos;
  const std::string_view ack = rest.substr(n + 1);
  if (!ack.empty() && IdLength(ack) != ack.size()) return std::string_view::npos;
  return brace;
}

}  // namespace

std::string MessageId(std::string_view p) {
  const size_t at = IdStart(p);
  if (at == std::string_view::npos) return "";
  if (at == p.size() - 2) return std::string(p.substr(at + 1));
  const std::string_view rest = p.substr(at + 1);
  return std::string(rest.substr(0, IdLength(rest)));
}

std::string WithoutMessageId(std::string_view p) {
  const size_t at = IdStart(p);
  return std::string(at == std::string_view::npos ? p : p.substr(0, at));
}

std::string AckId(std::string_view p) {
  if (p.size() < 14) return "";
  std::string_view id = p.substr(13);
  while (!id.empty() && (id.back() == ' ' || id.back() == '\r' || id.back() == '\n')) id.remove_suffix(1);
  // A VELK station's number is one character of any kind; today's ids are letters and digits.
  if (id.size() == 1) return std::string(id);
  const size_t n = IdLength(id);
  return n == std::string_view::npos ? "" : std::string(id.substr(0, n));
}

bool CurrentMessage(std::string_view p) { return p.size() >= 11 && p[0] == ':' && p[10] == ':'; }

}  // namespace velk
