// Position report formats: conversions between position text and degrees, the received forms, extension fields.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Latitude text "DDMM.mmN" (8 characters) and longitude text "DDDMM.mmW" (9). Degrees are
// decimal, latitude positive north, longitude positive WEST. Minutes are cut, not rounded.
std::string LatitudeText(double lat);
std::string LongitudeText(double lon);
// The position text "DDMM.mmN/DDDMM.mmW" with both decimals of the minutes (cut), for a
// position the operator places: a blank there would read as position ambiguity.
std::string PlacedPositionText(double lat, double lon);
// The same rounded to the nearest hundredth of a minute and written in full ("4930.00N",
// 59.996' carrying into the next degree), for positions converted from another form.
std::string ExactLatitudeText(double lat);
std::string ExactLongitudeText(double lon);
// The five-character minutes text of PositionText: "30   ", "05.5 ", "00.25", "00.05".
std::string MinutesText(double minutes);

// Reads the position of a P-List record (columns 26-43); values are read leniently.
struct RecordPosition {
  double lat = 0;
  double lon = 0;
  char marker = ' ';        // column 18
  char symbol = ' ';        // column 44
};
RecordPosition TextToPosition(const std::string& record);
// The same for an 18-character position text (latitude, table character, longitude).
void PositionTextToDegrees(const std::string& text, double& lat, double& lon);

// Extension field of a P-List record, columns 45 onward.
struct Extension {
  bool course_speed = false;  // ccc/sss, ccc@sss or ccc1sss
  double course = 0;
  double speed = 0;           // ccc1sss adds 1000
  std::string phg;            // "PHG" + 4 digits ("Pwr" read as "PHG"; "DFS" for DF stations)
  int comment_col = 45;       // 53 when a field is present
  double df_bearing = 0;      // DF station (symbol "\"): columns 53-55
  std::string df_nrq;         // columns 57-59
};
Extension ReadExtension(const std::string& record);
// The PHG assumed for plots when the record carries none.
std::string DefaultPhg(const std::string& record);

// Symbol of a station heard without one, by the SSID of its callsign (own station: column
// 44 of its record; a LATEST text with "{x}" at columns 18-20 gives x).
std::string SsidSymbol(Station& st, int row);
// The same for a callsign that may have no P-List row yet.
std::string SsidSymbolOfCall(const Station& st, const std::string& call);

// Rewrites a compressed position (control character 28 and the destination field) into the
// time-stamped form. `separator` is the ":" before the payload, `dest_start` the first
// character of the destination field.
void DecodeCompressed(Station& st, std::string& line, int separator, int dest_start);

// Decodes the payload of `line` as a position or grid-square report. On success fills
// st.intake.record, finds or adds the station's P-List row (the current station index), sets
// the status word "Pos:" and returns true: the record waits to be committed. A station whose
// LATEST text is still "NEW" gets the report's time and comment as the intake's LATEST text;
// another keeps its LATEST text, with the time noted. A grid report may leave its square in
// `cw_text` for the CW sender.
bool DecodeReport(Station& st, std::string_view line, int separator, const std::string& source_key,
                  std::string& cw_text);
// The same for the time-stamped form only: a "!" in the text never starts a bare position.
bool DecodeTimedReport(Station& st, std::string_view line, int separator, const std::string& source_key);

}  // namespace velk
