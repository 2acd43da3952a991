// KISS framing: FEND-delimited frames with the FESC escapes and the command byte.
#include "link/kiss.h"

#include <cstdio>

#include "core/limits.h"

namespace velk {

namespace {

std::string Hex(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", c);
  return buf;
}

// Marks the frame being read broken and reports it once.
void Spoil(KissDecoder& d, std::vector<KissFrame>& out, std::string why) {
  if (!d.spoiled) {
    KissFrame f;
    f.why = std::move(why);
    out.push_back(std::move(f));
  }
  d.spoiled = true;
  d.escape = false;
  d.frame.clear();
}

// A FEND: the frame read so far ends and the next one starts.
void EndFrame(KissDecoder& d, std::vector<KissFrame>& out) {
  if (!d.synced) {
    d.synced = true;
    if (d.skipped > 0 && !d.spoiled) {
      KissFrame f;
      f.why = std::to_string(d.skipped) + " bytes before the first FEND";
      out.push_back(std::move(f));
    }
  } else if (!d.spoiled && d.escape) {
    Spoil(d, out, "FESC at the end of the frame");
  } else if (!d.spoiled && !d.frame.empty()) {
    KissFrame f;
    const auto command = static_cast<unsigned char>(d.frame[0]);
    f.port = command >> 4;
    f.command = command & 0x0F;
    f.data.assign(d.frame, 1);
    out.push_back(std::move(f));
  }
  d.spoiled = false;
  d.escape = false;
  d.skipped = 0;
  d.frame.clear();
}

}  // namespace

std::string KissEncode(int port, int command, std::string_view data) {
  std::string out;
  out.reserve(data.size() + data.size() / 8 + 4);
  out += static_cast<char>(kFend);
  const auto head = static_cast<unsigned char>(((port & 0x0F) << 4) | (command & 0x0F));
  // The command byte itself is escaped too (port 12 data would read as FEND).
  for (unsigned char c : std::string(1, static_cast<char>(head)) + std::string(data)) {
    if (c == kFend) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfend);
    } else if (c == kFesc) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfesc);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += static_cast<char>(kFend);
  return out;
}

void KissFeed(KissDecoder& d, std::string_view bytes, std::vector<KissFrame>& out) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == kFend) {
      EndFrame(d, out);
      continue;
    }
    if (!d.synced) {
      // Not in step yet: wait for a FEND, and say once that the stream carries no frames.
      ++d.skipped;
      if (d.skipped > kKissMaxFrame && !d.spoiled) {
        Spoil(d, out, "no FEND in " + std::to_string(kKissMaxFrame) + " bytes (is the TNC in KISS mode?)");
      }
      continue;
    }
    if (d.spoiled) continue;
    if (d.escape) {
      d.escape = false;
      if (c == kTfend) {
        d.frame += static_cast<char>(kFend);
      } else if (c == kTfesc) {
        d.frame += static_cast<char>(kFesc);
      } else {
        Spoil(d, out, "FESC followed by " + Hex(c));
        continue;
      }
    } else if (c == kFesc) {
      d.escape = true;
      continue;
    } else {
      d.frame += ch;
    }
    if (static_cast<int>(d.frame.size()) > kKissMaxFrame + 1) {
      Spoil(d, out, "frame longer than " + std::to_string(kKissMaxFrame) + " bytes");
    }
  }
}

}  // namespace velk
