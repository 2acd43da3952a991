// The operator's own beacon text (Alt-B) and the named digipeater paths (OPERATIONS "D").
#pragma once

#include <string>

namespace velk {

struct Station;

// Shows the beacon text, asks for a new one and schedules it to go out at the next pass.
void BeaconTextEntry(Station& st);
// Lists, saves, deletes or selects a named digipeater path.
void Digipath(Station& st);
// Stores "NAME,DIGI,DIGI" in the slot with the same first three characters, else the last
// empty slot, else slot 12; answers of 4 characters or fewer are not stored.
void SaveDigipath(Station& st, const std::string& answer);
// Empties every slot whose first two characters are the name.
void DeleteDigipath(Station& st, const std::string& name);
// Makes the path saved under a two-letter name the UNPROTO path and tells the TNC; false when
// no slot has that name.
bool SelectDigipath(Station& st, const std::string& name);

}  // namespace velk
