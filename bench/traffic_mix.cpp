// Monitor lines of a busy channel: every position form, today's forms among them, status
// texts, messages, objects, unwanted and bad lines.
#include "bench/traffic_mix.h"

#include "core/text.h"

namespace velk::bench {
namespace {

// Four base-91 digits of n.
std::string Base91(long n) {
  std::string out(4, '!');
  for (int i = 3; i >= 0; --i, n /= 91) out[i] = static_cast<char>('!' + n % 91);
  return out;
}

// The lines station i sends; `call` is its callsign, `other` that of a station it passes on.
// `name` tells its objects and items apart from those of the other stations.
std::vector<std::string> StationLines(int i, const std::string& call, const std::string& other,
                                      const std::string& name) {
  std::vector<std::string> lines;
  const std::string mm = Digits2(i % 60);
  const std::string ss = Digits2((i * 7) % 100);
  const std::string n = std::to_string(i);
  lines.push_back(call + ">VELK,RELAY*,WIDE:@0923" + mm + "z38" + mm + "." + ss + "N/076" + mm +
                  "." + ss + "W>123/045/mobile " + n);
  lines.push_back(call + ">VELK:!38" + mm + "." + ss + "N/076" + mm + "." + ss + "W#digi");
  lines.push_back(call + ">VELK:>status text of station " + n);
  lines.push_back(call + ">BEACON:Hello there !38" + mm + ".00N/07629.15W-home");
  if (i % 4 == 0) lines.push_back(call + ">VELK:[FM18LV]grid station");
  if (i % 4 == 1) lines.push_back(call + ">Q5PS6U:\x1c`KOHWm");
  if (i % 4 == 2) lines.push_back(call + ">VELK:N3OWN    :message " + n);
  if (i % 4 == 3) lines.push_back(call + ">ZZ:>not wanted");
  if (i % 10 == 0)
    lines.push_back("VELK DE " + call + "5/0923" + mm + " 3859.11'07629.15(>comment");
  if (i % 10 == 5) lines.push_back(call + "XXXXXX>VELK:>bad header");
  if (i % 5 == 0)
    lines.push_back(call + ">VELK:" + Fit(name, 9) + " *0923" + mm + "z38" + mm + "." + ss +
                    "N/076" + mm + "." + ss + "W/object " + n);
  if (i % 20 == 10)
    lines.push_back(call + ">VELK:" + Fit(name, 9) + " _0924" + mm + "z38" + mm +
                    ".00N/07629.15W/object");
  if (i % 30 == 3) lines.push_back(call + ">VELK:?VELK?");
  if (i % 30 == 4) lines.push_back(call + ">VELK:?VELK? 38.98,-76.491, 64");
  // Today's forms: "=" with an overlay, compressed, destination-encoded, an "h" time,
  // ambiguity, third-party, messages with ids, objects and items.
  lines.push_back(call + ">VELK,WIDE2-1:=38" + mm + "." + ss + "NS076" + mm + "." + ss + "W#digi");
  lines.push_back(call + ">VELK:!/" + Base91(19434877 + i * 997L) + Base91(19716714 + i * 991L) +
                  ">7EGcompressed " + n);
  lines.push_back(call + ">SX5X" + std::to_string(i % 10) + "Y,WIDE1-1:`h8ln<O>/\"4T}mobile");
  if (i % 3 == 0)
    lines.push_back(call + ">VELK:@1234" + ss + "h38" + mm + "." + ss + "N/076" + mm + "." + ss + "W-");
  if (i % 3 == 1) lines.push_back(call + ">VELK:!38" + mm + ".  N/076" + mm + ".  W-near");
  if (i % 3 == 2)
    lines.push_back(call + ">VELK:}" + other + ">VELK,TCPIP," + call + "*:=38" + mm +
                    ".00N/07629.15W-gated");
  if (i % 6 == 0) lines.push_back(call + ">VELK::N3OWN    :today " + n + "{AB" + ss);
  if (i % 4 == 0)
    lines.push_back(call + ">VELK:;" + Fit("E" + name, 9) + "*1512" + mm + "z38" + mm + "." + ss +
                    "N/076" + mm + "." + ss + "W/event");
  if (i % 4 == 2)
    lines.push_back(call + ">VELK:)A" + name + "!38" + mm + "." + ss + "N\\076" + mm + "." + ss +
                    "W+first aid");
  return lines;
}

// A distinct five-character callsign for each of up to 6,760 stations.
std::string ManyCall(int i) {
  std::string call = "W";
  call += static_cast<char>('A' + i % 26);
  call += static_cast<char>('0' + (i / 26) % 10);
  call += static_cast<char>('A' + (i / 260) % 26);
  call += static_cast<char>('A' + (i / 6760) % 26);
  return call;
}

}  // namespace

std::vector<std::string> TrafficMix() {
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) {
    const std::string call = "K" + std::to_string(10 + i) + "AB";
    const std::string other = "K" + std::to_string(10 + (i + 30) % 60) + "AB";
    for (std::string& line : StationLines(i, call, other, "OBJ" + Digits2(i % 60)))
      lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> ManyStationTraffic(int stations, int count) {
  std::vector<std::vector<std::string>> by_station;
  for (int i = 0; i < stations; ++i)
    by_station.push_back(StationLines(i, ManyCall(i), ManyCall((i + 30) % stations), ManyCall(i)));
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t turn = 0; static_cast<int>(lines.size()) < count; ++turn) {
    for (const auto& own : by_station) {
      if (static_cast<int>(lines.size()) == count) break;
      lines.push_back(own[turn % own.size()]);
    }
  }
  return lines;
}

}  // namespace velk::bench
