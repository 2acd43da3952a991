// Power/height/gain and DF signal fields: their digits, the coverage figures and circles.
#pragma once

#include <string>

namespace velk {

struct Station;

// The figures of a "PHG" or "DFS" field.
struct PhgFigures {
  double power_w = 0;       // p squared (0.8 below 1); for a DF signal field 10 / s^2 or 10
  double height_ft = 0;     // 10 x 2^h
  double gain = 0;          // 10^(g / 10)
  double direction_deg = 0; // 45 x d, at most 360; 0 is omnidirectional
  double radius_mi = 0;     // sqrt(2 H sqrt(P G / 20)) statute miles
};

// Whether the text is "PHG" or "DFS" followed by four digits.
bool PhgFieldValid(const std::string& field);
// The figures of a valid field (a field that is not valid gives all zeros). df_filled: the
// power of a DF signal field follows its strength (the filled DF plot), strength 0 counting
// as 1; otherwise a DF signal field has the power 10.
PhgFigures PhgFiguresOf(const std::string& field, bool df_filled);
// The fill colour of the filled DF plot for a signal strength 0..9 (8, 1, 9, 7, 3, 11, 5, 13,
// 4, 12); any other index gives 8.
int DfFillColour(int strength);

// The circle of one station at pixel (x, y) for the PLOTS mode in force: coverage draws every
// field in the station colour, DF outline only the DF signal fields, the filled DF plot each
// circle in its strength's colour filled from its centre. The centre moves a third of the
// radius along a directional field's bearing. Returns the radius in miles (0 with the plots
// off or a field that is not valid; nothing is drawn then). Notes the figures in the trace.
double PhgCircle(Station& st, const std::string& field, double x, double y, int colour,
                 int colour_index);

// The digits of an entry (each 0..9): power from watts (int sqrt), a signal strength, the
// height code from feet (the nearest power of two over 10 ft), the gain in whole dB, the
// direction code from degrees (45-degree steps, 8 for north, 0 for omni below 1 degree).
int PowerDigit(double watts);
int SignalDigit(double strength);
int HeightDigit(double feet);
int GainDigit(double db);
int DirectionDigit(double degrees);
// The 7-character field of four digits: "PHG" + p h g d or "DFS" + s h g d.
std::string PhgFieldText(bool signal, int first, int height, int gain, int direction);
// Writes a field into columns 45-52 of a record (field + "/"). The comment from column 45 first
// moves to column 53 unless the record already holds a power/height/gain, DF signal or
// course/speed field there. A record with the symbol "l" is left as it is.
void WritePhgField(std::string& record, const std::string& field);

}  // namespace velk
