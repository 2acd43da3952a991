// The keyboard step: one key per main-loop pass, dispatched through the extended-key and plain-key tables.
#pragma once

#include <string>
#include "app/keystep_state.h"

namespace velk {

struct Station;

// Seconds the XMT menu must rest between two uses.
constexpr double kXmtRest_s = 9;

// One keyboard step: the queued key, else a key typed ahead, else the typed key; at most one
// command, then the tail.
void KeyStep(Station& st);
// Whether a key already taken from the keyboard waits for a keyboard step.
bool KeyWaiting(const Station& st);
// The extended-key table (input text of two characters) and the plain-key table.
void ExtendedKeyCommand(Station& st);
void PlainKeyCommand(Station& st);
// What follows every key: the last-key time, the NETCON caution, the un-hook off the map,
// the help window reset and the new-bulletin notice. key is the key just handled.
void KeyTail(Station& st, const std::string& key);

// "N": hooks the next weather station of the P-List after the hooked one (wrapping), shows it
// and its weather on the top line; nothing when there is none.
void HookNextWeatherStation(Station& st);
// Insert: the hooked station placed at the cursor through the record editor.
void PlaceHooked(Station& st);
// F7: switches between 25 rows and the text rows setting.
void TextRowSwitch(Station& st);
// Ctrl-N: the NETCON cycle of the held objects on ("Enter cycle period", in seconds; no
// positive answer leaves it off) or off.
void NetconSwitch(Station& st);
// "G": the tracked station (the own one when none): on the map the cursor goes to it and it
// is hooked; elsewhere the range is limited to 32 and the map centred on it.
void GoToTracked(Station& st);
// Centres the map on a P-List row, redraws it and hooks the row.
void CentreOnStation(Station& st, int row);
// Find (OPERATIONS menu): a callsign on the lists or a "[" grid square.
void FindCommand(Station& st);

}  // namespace velk
