// Today's forms of reports: the rewrite of a received one into the station's own forms, and the forms sent when asked.
#include "protocol/current_forms.h"

#include "core/text.h"
#include "protocol/ambiguity.h"
#include "protocol/compressed.h"
#include "protocol/current_weather.h"
#include "protocol/dest_encoded.h"
#include "protocol/report_parts.h"
#include "protocol/time_fields.h"

namespace velk {

namespace {

constexpr size_t kPositionText = 18;

// Minutes text "MM.mm" from the five characters the station writes ("30   ", "05.5 ").
std::string FullMinutes(std::string_view m) {
  std::string out(m);
  if (out.size() != 5 || !AllDigits(out.substr(0, 2))) return out;
  if (out[2] == ' ' && out.substr(3) == "  ") return out.substr(0, 2) + ".00";
  if (out[2] != '.') return out;
  for (size_t i = 3; i < 5; ++i) {
    if (out[i] == ' ') out[i] = '0';
  }
  return out;
}

// The uncompressed position at `at` of the payload, with the symbol code after it, ambiguity
// resolved; false when it has not the form.
bool Uncompressed(std::string_view payload, size_t at, std::string& position) {
  if (payload.size() < at + kPositionText + 1) return false;
  position.assign(payload.substr(at, kPositionText));
  const unsigned char symbol = static_cast<unsigned char>(payload[at + kPositionText]);
  if (symbol < 33 || symbol > 126) return false;
  return PositionTextForm(position) && ResolveAmbiguity(position);
}

// Replaces the payload after the separator.
void SetPayload(std::string& line, int separator, const std::string& payload) {
  line.resize(static_cast<size_t>(separator));
  line += payload;
}

bool Printable(std::string_view s) {
  for (char c : s) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

// Whether a payload already has the station's own object form: the name (9), "*" or "_",
// and a time of six digits and "z" or "/".
bool OwnObjectForm(std::string_view payload) {
  if (payload.size() < 17 || (payload[9] != '*' && payload[9] != '_')) return false;
  return AllDigits(payload.substr(10, 6)) && (payload[16] == 'z' || payload[16] == '/');
}

// The position after an object's or item's time at `at` of the payload, uncompressed (with
// ambiguity resolved) or compressed, as the report text after the data type and time: position
// text, symbol code and the rest. False when it is neither.
bool ObjectPosition(std::string_view payload, size_t at, std::string& out) {
  if (at >= payload.size()) return false;
  std::string position;
  if (CompressedTable(payload[at])) {
    ReportParts parts;
    parts.type = '/';
    if (!DecodeBase91Position(payload.substr(at), parts)) return false;
    out = PartReport(parts).substr(1);
    return true;
  }
  if (!Uncompressed(payload, at, position)) return false;
  out = position + std::string(payload.substr(at + kPositionText));
  return true;
}

// An object of today (";" name(9) "*" or "_" time(7) position) or an item (")" name of 3 to 9
// characters, "!" live or "_" killed, position without time) as the station's own object
// payload: name(9), "*" or "_", time(7), position text, symbol code and the rest. An item
// takes the time it is heard (utc "DDHHMM" and "z"). False when the payload is neither.
bool ObjectOrItem(std::string_view payload, std::string_view utc, std::string& out) {
  std::string name, time, position;
  char mark = 0;
  size_t at = 0;
  if (payload[0] == ';') {
    if (payload.size() < 18) return false;
    name.assign(payload.substr(1, 9));
    mark = payload[10];
    if (mark != '*' && mark != '_') return false;
    if (!ReadTimeField(payload.substr(11, 7), utc, time)) return false;
    at = 18;
  } else {
    const size_t end = payload.find_first_of("!_", 1);
    if (end == std::string_view::npos || end < 4 || end > 10) return false;
    name.assign(payload.substr(1, end - 1));
    mark = payload[end] == '!' ? '*' : '_';
    if (utc.size() != 6 || !AllDigits(utc)) return false;
    time = std::string(utc) + "z";
    at = end + 1;
  }
  if (!Printable(name) || name.find_first_not_of(' ') == std::string::npos) return false;
  if (!ObjectPosition(payload, at, position)) return false;
  name.resize(9, ' ');
  out = name + mark + time + position;
  return true;
}

}  // namespace

std::string DestinationCall(std::string_view path) {
  const size_t end = path.find_first_of("-,");
  return std::string(path.substr(0, end));
}

namespace {

CurrentReport RewriteForm(std::string& line, int separator, std::string_view destination,
                          std::string_view utc) {
  CurrentReport result;
  if (separator < 1 || static_cast<size_t>(separator) >= line.size()) return result;
  // A view of the line: every new payload is built whole before the line is changed.
  const std::string_view payload = std::string_view(line).substr(static_cast<size_t>(separator));
  const char type = payload[0];
  if (!MayBeCurrentReport(type)) return result;
  ReportParts parts;
  std::string position;

  if (type == '!' || type == '=') {
    // "!VELK1<" carries the station's symbol-by-SSID table, not a position.
    if (payload.compare(0, 7, "!VELK1<") == 0) return result;
    parts.type = '!';
    if (payload.size() > 1 && CompressedTable(payload[1])) {
      if (!DecodeBase91Position(payload.substr(1), parts)) return result;
      SetPayload(line, separator, PartReport(parts));
    } else if (Uncompressed(payload, 1, position)) {
      if (type == '!' && position == payload.substr(1, kPositionText)) return result;
      SetPayload(line, separator, "!" + position + std::string(payload.substr(1 + kPositionText)));
    } else {
      return result;
    }
    result.rewritten = true;
    return result;
  }

  if (type == '/' || type == '@') {
    if (payload.size() < 9) return result;
    std::string time;
    const bool timed = ReadTimeField(payload.substr(1, 7), utc, time);
    if (timed && CompressedTable(payload[8])) {
      parts.type = type;
      parts.time_field = time;
      if (!DecodeBase91Position(payload.substr(8), parts)) return result;
      SetPayload(line, separator, PartReport(parts));
    } else if (Uncompressed(payload, 8, position)) {
      // A time the report decoder takes as it is stays; only an "h" time is rewritten.
      const std::string field = timed ? time : std::string(payload.substr(1, 7));
      if (field == payload.substr(1, 7) && position == payload.substr(8, kPositionText)) return result;
      SetPayload(line, separator, std::string(1, type) + field + position + std::string(payload.substr(8 + kPositionText)));
    } else {
      return result;
    }
    result.rewritten = true;
    return result;
  }

  if (type == ';' || type == ')') {
    // The station's own object form may begin with either character: it stays as it is.
    std::string object;
    if (OwnObjectForm(payload) || !ObjectOrItem(payload, utc, object)) return result;
    SetPayload(line, separator, object);
    result.rewritten = result.object = true;
    return result;
  }

  if (DestEncodedType(type)) {
    int bits = 0;
    if (!DecodeDestEncoded(destination, payload.substr(1), parts, bits)) return result;
    parts.type = '!';
    SetPayload(line, separator, PartReport(parts));
    result.rewritten = true;
    result.emergency = bits == 0;
  }
  return result;
}

}  // namespace

CurrentReport RewriteCurrentReport(std::string& line, int separator, std::string_view destination,
                                   std::string_view utc) {
  CurrentReport result = RewriteForm(line, separator, destination, utc);
  // Today's weather after the position, in whichever form the position came.
  if (RewriteCurrentWeather(line, separator, result.object)) result.rewritten = true;
  return result;
}

std::string FullPositionText(std::string_view p) {
  std::string out(p);
  if (out.size() != kPositionText) return out;
  out.replace(2, 5, FullMinutes(out.substr(2, 5)));
  out.replace(12, 5, FullMinutes(out.substr(12, 5)));
  return out;
}

std::string CurrentPositionReport(std::string_view report) {
  if (report.size() < 8 + kPositionText) return std::string(report);
  const std::string position = FullPositionText(report.substr(8, kPositionText));
  if (!PositionTextForm(position)) return std::string(report);
  const std::string_view time = report.substr(1, 7);
  const std::string rest(report.substr(8 + kPositionText));
  if (AllDigits(time.substr(0, 6)) && (time[6] == 'z' || time[6] == '/')) {
    return "@" + std::string(time) + position + rest;
  }
  return "=" + position + rest;
}

std::string CurrentMessageLine(std::string_view line) { return ":" + std::string(line); }

std::string CurrentObjectLine(std::string_view line, std::string_view now_time7) {
  constexpr size_t kName = 10;  // name(9) and the live or killed mark
  if (line.size() < kName + 7 + kPositionText) return ";" + std::string(line);
  std::string time(line.substr(kName, 7));
  if (!AllDigits(time.substr(0, 6))) time.assign(now_time7);
  return ";" + std::string(line.substr(0, kName)) + time +
         FullPositionText(line.substr(kName + 7, kPositionText)) +
         std::string(line.substr(kName + 7 + kPositionText));
}

}  // namespace velk
