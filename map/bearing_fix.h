// Where the DF bearing lines of several stations cross: a least-squares fix on the map's flat
// projection, its mark on the map and its figures below the cursor readout.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Station;

// One bearing line: from a station's position along a true bearing.
struct BearingLine {
  int row = -1;              // P-List row
  double lat = 0, lon = 0;   // degrees, longitude positive west
  double bearing_deg = 0;    // 1..360
};

// The estimated place of the transmitter.
struct BearingFix {
  bool found = false;
  double lat = 0, lon = 0;
  double spread_mi = 0;      // RMS distance of the pairwise crossings from the fix
  int lines = 0;             // bearing lines that took part
};

// The longest bearing line drawn (statute miles), so the farthest crossing counted.
constexpr double kBearingReach_mi = 512;

// The bearing of a record's DF field: a DF station (symbol "\") with a position, three
// digits of bearing 1..360 in columns 53-55 and a hits/quality field in columns 57-59 that
// gives a visible line. False for anything else.
bool RecordBearing(const std::string& record, double& bearing_deg);
// The bearing lines of the P-List, own station included.
std::vector<BearingLine> BearingLines(const Station& st);
// The fix of the lines that cross another line ahead of both stations within the reach:
// the point nearest to all those lines (least squares of the distances across them on a flat
// projection centred on their mean latitude). Lines the fix lies behind are left out and the
// fix found again. Not found with fewer than two such lines.
BearingFix FixFromLines(const std::vector<BearingLine>& lines);
// The fix of the P-List's bearing lines.
BearingFix CurrentFix(const Station& st);

// Draws the crossing mark (two small rings, and a ring of the spread when it is wider) on
// the map, when bearing lines are drawn and a fix exists.
void DrawFixMark(Station& st);
// The cursor readout's lines for the fix while the cursor is within a few pixels of it;
// clears them when the cursor moves away.
void FixReadout(Station& st);

}  // namespace velk
