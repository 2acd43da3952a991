// The passcode a network server takes for a callsign.
#include "net/passcode.h"

#include <cctype>

namespace velk {

int NetPasscode(std::string_view call) {
  int hash = 0x73e2;
  const std::string_view base = call.substr(0, call.find('-'));
  for (size_t i = 0; i < base.size(); ++i) {
    const int c = std::toupper(static_cast<unsigned char>(base[i]));
    hash ^= i % 2 == 0 ? c << 8 : c;
  }
  return hash & 0x7fff;
}

}  // namespace velk
