// Telemetry: the channel definitions of a station (names, units, equations, bit senses) and its reports in the ALL list.
#include "protocol/telemetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/lists.h"
#include "core/text.h"

namespace velk {

namespace {

// Collects what a station's telemetry channels mean and reads its reports into numbers.
// GatherDefinitions starts from the defaults and lays the definitions found in the mail and
// outgoing lists over them through ApplyDefinition. ReadTelemetryReport takes one row of the ALL
// list apart, and StationReports and TelemetryStations run it over the whole list. ChannelValue
// then joins the two sides, applying a channel's equation to a raw reading, and FitNumber writes a
// number into a fixed width. Nothing is kept between calls; the lists are only read.
constexpr const char* kDefaultNames = "Analog1,Analog2,Anlog3,Anlog4,Reltv4,Digtl1,Digtl2,Digtl3,Dig4,Dig5";
constexpr const char* kDefaultUnits = "units1,units2,units3,units4,unts5,on,on,on,on,on";
constexpr const char* kWords[] = {"BITS", "PARM", "UNIT", "EQNS"};

bool IsWord(const std::string& w) {
  for (const char* k : kWords) {
    if (w == k) return true;
  }
  return false;
}

// The list without a trailing message number ("{3", "{12").
std::string WithoutNumber(const std::string& list) {
  // Cuts at the last "{" when at most 5 characters and no comma follow: "a,b{12" becomes "a,b",
  // while "a{b,c" stays whole because its brace belongs to the list.
  const std::string t = RTrim(list);
  const size_t brace = t.rfind('{');
  if (brace == std::string::npos) return t;
  const std::string tail = t.substr(brace + 1);
  if (tail.size() > 5 || tail.find(',') != std::string::npos) return t;
  return t.substr(0, brace);
}

// Empty fields are kept, so positions hold: "a,,b" gives three. Even an empty list gives one empty
// field, which lets SplitDefinition call back() without a check.
std::vector<std::string> Fields(const std::string& list) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    if (comma == std::string::npos) {
      f.push_back(list.substr(start));
      return f;
    }
    f.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
}

// Whether a MAIL row describes the station's channels: it is addressed to the station. The
// key keeps only the end of the addressee ("QX3AB>X3TLM"), so a short end counts only when
// the station sent the row itself.
bool MailFor(const std::string& row, const std::string& call) {
  constexpr size_t kSureTail = 4;   // characters of the addressee that identify it
  const std::string key = Left(row, 11);
  const int gt = Instr(key, ">");
  // Refuses a key with no ">" and one with nothing before it.
  if (gt < 2) return false;
  const std::string sender = RTrim(Left(key, gt - 1));
  const std::string tail = RTrim(Mid(key, gt + 1));
  if (tail.empty() || tail.size() > call.size() || Right(call, static_cast<int>(tail.size())) != tail) return false;
  // For "QX3AB>X3TLM" the five-character tail is enough. A tail of two counts only if the sender
  // is the station itself; a call shorter than four characters must match in full.
  return sender == call || tail.size() >= std::min(kSureTail, call.size());
}

}  // namespace

TelemetryDefinitions DefaultTelemetry() {
  TelemetryDefinitions d;
  ApplyDefinition(d, "PARM", kDefaultNames);
  ApplyDefinition(d, "UNIT", kDefaultUnits);
  // The equation 0, 1, 0 gives back the raw reading, so a station that sent no EQNS still shows
  // values.
  for (int k = 0; k < kTelemetryChannels; ++k) {
    d.eqns[3 * k] = 0;
    d.eqns[3 * k + 1] = 1;
    d.eqns[3 * k + 2] = 0;
    d.eqn_valid[k] = true;
  }
  ApplyDefinition(d, "BITS", "11111,DEFAULT TITLE");
  return d;
}

std::vector<std::string> SplitDefinition(const std::string& list, int count) {
  std::vector<std::string> f = Fields(WithoutNumber(list));
  std::vector<std::string> out;
  // A short list repeats its last field: "A,B" with a count of 4 gives A, B, B, B.
  for (int i = 0; i < count; ++i) out.push_back(i < static_cast<int>(f.size()) ? f[i] : f.back());
  return out;
}

void ApplyDefinition(TelemetryDefinitions& d, const std::string& word, const std::string& list) {
  if (word == "PARM" || word == "UNIT") {
    const std::vector<std::string> f = SplitDefinition(list, kTelemetryNames);
    auto& target = word == "PARM" ? d.names : d.units;
    for (int i = 0; i < kTelemetryNames; ++i) target[i] = f[i];
  } else if (word == "EQNS") {
    const std::vector<std::string> f = Fields(WithoutNumber(list));
    for (int k = 0; k < kTelemetryChannels; ++k) {
      // Coefficients past the end of the list fall back to those of the unscaled reading.
      // "0,2,5,0,3" makes the first channel 2x + 5 and the second 3x + 0.
      const double fallback[3] = {0, 1, 0};
      d.eqn_valid[k] = true;
      for (int j = 0; j < 3; ++j) {
        const size_t i = 3 * k + j;
        double v = fallback[j];
        if (i < f.size()) {
          // A blank coefficient counts as 0, not as the fallback. One that cannot be read marks
          // only its own channel invalid, and a later EQNS can make it valid again.
          if (Trim(f[i]).empty()) v = 0;
          else if (!ReadPlainNumber(f[i], v)) d.eqn_valid[k] = false;
        }
        d.eqns[i] = v;
      }
    }
  } else if (word == "BITS") {
    std::string b = RTrim(list);
    if (b.size() >= 2 && b[b.size() - 2] == '{') b.resize(b.size() - 2);
    d.bits = b;
    for (int k = 0; k < kTelemetryBits; ++k) d.active[k] = static_cast<int>(Val(Mid(b, k + 1, 1)));
    // Columns 1 to 5 are the bit senses and column 6 the separator, so the title starts at 7.
    d.title = Mid(b, 7);
  }
}

TelemetryDefinitions GatherDefinitions(const Lists& l, const std::string& station) {
  TelemetryDefinitions d = DefaultTelemetry();
  const std::string call = RTrim(station);
  // Later definitions overwrite earlier ones, so the order decides: a higher mail row beats a
  // lower one, and the outgoing rows, read last, beat the mail. An empty station accepts every
  // definition.
  for (int i = 1; i <= kMailRing && i < kMailRows; ++i) {
    const std::string& row = l.mail[i];
    const std::string word = Mid(row, 13, 4);
    if (!IsWord(word) || (!call.empty() && !MailFor(row, call))) continue;
    ApplyDefinition(d, word, RTrim(Mid(row, 18)));
  }
  for (int i = 1; i <= l.outgoing_count && i < kOutgoingRows; ++i) {
    const std::string& line = l.outgoing[i].text;
    const std::string word = Mid(line, 11, 4);
    // Outgoing lines hold the addressee in columns 1 to 9, so the whole call is compared here,
    // unlike the shortened mail key.
    if (!IsWord(word) || (!call.empty() && RTrim(Left(line, 9)) != call)) continue;
    ApplyDefinition(d, word, Mid(line, 16));
  }
  return d;
}

bool ReadTelemetryReport(const std::string& row, TelemetryReport& r) {
  // Row layout: "T#" at 18, the serial at 20 to 22, a comma at 23, the readings from 24. Other
  // rows return before r is touched.
  if (Mid(row, 18, 2) != "T#" || Mid(row, 23, 1) != ",") return false;
  r = TelemetryReport{};
  r.station = Fit(row, 10);
  r.serial = Fit(Mid(row, 20, 3), 3);
  r.time = Fit(Mid(row, 13, 4), 4);
  const std::vector<std::string> f = Fields(RTrim(Mid(row, 24)));
  for (int k = 0; k < 4; ++k) {
    double v = 0;
    if (k < static_cast<int>(f.size()) && ReadPlainNumber(f[k], v)) {
      r.reading_valid[k] = true;
      r.reading[k] = v;
    }
  }
  // The fifth channel repeats the fourth reading, so one input can be shown through two equations.
  r.reading_valid[4] = r.reading_valid[3];
  r.reading[4] = r.reading[3];
  // The bits follow the four readings; with extra values they are the last field.
  std::string bits;
  auto is_bits = [](const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
      if (c != '0' && c != '1') return false;
    }
    return true;
  };
  // In "1,2,3,4,5,10110" the sixth field holds the bits; in "1,2,3,4,10110" it is the fifth. A
  // last field with other characters also falls back to the fifth.
  if (f.size() > 5 && is_bits(f.back())) bits = f.back();
  else if (f.size() >= 5) bits = Trim(f[4]);
  for (int k = 0; k < kTelemetryBits; ++k) {
    const char c = k < static_cast<int>(bits.size()) ? bits[k] : 0;
    // -1 marks a bit that is absent or neither 0 nor 1, keeping it apart from a real 0.
    r.bits[k] = c == '0' ? 0 : c == '1' ? 1 : -1;
  }
  return true;
}

std::vector<TelemetryReport> StationReports(const Lists& l, const std::string& station) {
  std::vector<TelemetryReport> out;
  for (int i = 1; i <= l.all_count && i < kListRows; ++i) {
    TelemetryReport r;
    if (!ReadTelemetryReport(l.all[i], r)) continue;
    // r.station is fitted to 10 characters, so the wanted call must be fitted the same way before
    // comparing.
    if (!station.empty() && r.station != Fit(station, 10)) continue;
    out.push_back(r);
  }
  return out;
}

std::vector<std::string> TelemetryStations(const Lists& l) {
  std::vector<std::string> out;
  for (const TelemetryReport& r : StationReports(l, "")) {
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] == r.station) {
        // Removing the earlier entry before appending orders stations by their last report in the
        // list: A, B, A gives B, A.
        out.erase(out.begin() + static_cast<long>(i));
        break;
      }
    }
    out.push_back(r.station);
  }
  return out;
}

bool ChannelValue(const TelemetryDefinitions& d, const TelemetryReport& r, int k, double& value) {
  // The range test stands first because the tests after it index arrays with k.
  if (k < 0 || k >= kTelemetryChannels || !r.reading_valid[k] || !d.eqn_valid[k]) return false;
  const double x = r.reading[k];
  // With coefficients 0, 2, 5 a reading of 10 gives 25. An overflowing result is still stored in
  // value, so callers must check the return.
  value = d.eqns[3 * k] * x * x + d.eqns[3 * k + 1] * x + d.eqns[3 * k + 2];
  return std::isfinite(value);
}

std::string FitNumber(double value, int width) {
  std::string t = " " + NumText(value);
  if (static_cast<int>(t.size()) <= width) return t;
  // Drops decimals until the text fits: 3.14159265 in width 6 fails at 5, 4 and 3 decimals and
  // fits as "  3.14" at 2.
  for (int decimals = 5; decimals >= 0; --decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Zeros are stripped only after a point; otherwise 100 would shrink to 1.
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    // Negative numbers get one blank less, so their sign stands in the column before the digits.
    s = (value < 0 ? " " : "  ") + s;
    if (static_cast<int>(s.size()) <= width) return s;
  }
  // Even the whole number is too wide: asterisks fill the field rather than showing cut,
  // misleading digits.
  return " " + Repeat(width - 1, '*');
}

}  // namespace velk
