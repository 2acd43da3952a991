// The own power/height/gain, DF signal report and DF bearing, entered on the prompt line.
#pragma once

#include <string>

namespace velk {

struct Station;

// The entry kinds of EnterPhg.
enum class PhgEntry { Power, Signal };

// Asks for the power (or the DF signal strength), the antenna height, gain and best direction
// and writes the field into columns 45-52 of the record (WritePhgField). An empty answer, or
// one that does not start with a number, keeps the default digit. Esc at any question leaves
// the record as it was and returns false.
bool EnterPhg(Station& st, std::string& record, PhgEntry kind);
// INPUTS "PwrHtGain": EnterPhg for P-List row 0, which the next position report carries.
void EnterOwnPhg(Station& st);

// What an own DF entry gave.
struct DfEntry {
  bool changed = false;      // record carries DF data: commit it as the own record
  bool bearing = false;      // a bearing was entered: the position report is due in 5 s
  std::string record;        // the own record with the DF data
};

// INPUTS "DF-brg/sig": an omnidirectional signal report (empty or "0"), or a bearing in
// degrees, relative to the own course ("R") or magnetic ("M"), with its quality, whether it
// is temporary (3 hours) and the frequency, written into a copy of the own record. DF data
// replaces own weather reporting. An answer that is not a bearing of 0 to 360 is refused with
// a message and changes nothing, and so does Esc at any of its questions. The caller commits
// the record and refreshes the cursor.
DfEntry EnterDfBearing(Station& st);

}  // namespace velk
