// Today's forms of reports: the rewrite of a received one into the station's own forms, and the forms sent when asked.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// The destination callsign of a path field (destination and digipeaters): the text before
// the first "-" (SSID) or ",".
std::string DestinationCall(std::string_view path);

// Whether a payload's data type can begin a report, object or item of today's forms
// ("!", "=", "/", "@", "`", "'", ";", ")").
inline bool MayBeCurrentReport(char type) {
  return type == '!' || type == '=' || type == '/' || type == '@' || type == '`' || type == '\'' ||
         type == ';' || type == ')';
}

// What the rewrite of a received report did.
struct CurrentReport {
  bool rewritten = false;   // the payload now holds a report of the station's own forms
  bool emergency = false;   // a destination-encoded report with the status "Emergency"
  bool object = false;      // an object or item, now in the station's own object payload
};

// When the payload of line (the text after the ":" at separator) is a position report of
// today's forms, rewrites it into the report text of the station's own forms, which the report
// decoder then takes as it takes any: "=" (a position with messaging) becomes "!"; a compressed
// position after "!", "=", or "/" and "@" with their time becomes the position text with course
// and speed, altitude or range; an "HHMMSSh" time becomes "DDHHMMz" of today (utc_ddhhmm is
// the current UTC day, hour and minute); blanks of ambiguity are put in the middle of their
// box; a destination-encoded report ("`" or "'", latitude in destination) becomes a report
// without time with course and speed, its status text before the comment; an object with
// its leading ";" or an item (")") becomes the station's own object payload (name(9), "*" or
// "_", time(7), position text, symbol code, the rest), an item taking the time it is heard,
// a killed item "_". Anything else,
// and any report cut short or out of range, is left as it is.
CurrentReport RewriteCurrentReport(std::string& line, int separator, std::string_view destination,
                                   std::string_view utc_ddhhmm);

// The forms sent when the station is set to today's forms.
// The own position report (a record from column 18: time field, position text, symbol and the
// rest): "@" with its time when columns 2-7 hold one, otherwise "=" and no time; minutes
// written in full ("30   " as "30.00", "05.5 " as "05.50"), since today's stations read
// blanks there as ambiguity. A report without a position text is sent as it is.
std::string CurrentPositionReport(std::string_view report);
// A message, bulletin or acknowledgement line (addressee(9), ":", text): with its leading ":".
std::string CurrentMessageLine(std::string_view line);
// An object line (name(9), "*" or "_", time(7), position text, symbol, rest): with its leading
// ";", the position's minutes in full, and the time of now_ddhhmm_zone ("DDHHMMz" or
// "DDHHMM/") when the object carries none ("******").
std::string CurrentObjectLine(std::string_view line, std::string_view now_time7);

// A position text (18 characters) with the blanks of cut minutes written as zeros.
std::string FullPositionText(std::string_view position18);

}  // namespace velk
