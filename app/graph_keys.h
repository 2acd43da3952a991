// Alt-G and the keys of the graph page: which station is graphed, and the way back.
#pragma once

#include <string>

namespace velk {

struct Station;

// Alt-G: the graph page of the hooked station, else of the station the telemetry page shows,
// else of a callsign asked for ("Enter CALLSIGN to graph"; an empty answer does nothing).
// Its reports are read from the lists and the stored files once, here.
void GraphCommand(Station& st);
// A key while the graph page shows: the span and page keys, Esc back to the screen the page
// was opened from. False for a key the page does not take (it then works as anywhere).
bool GraphScreenKey(Station& st, const std::string& key);

}  // namespace velk
