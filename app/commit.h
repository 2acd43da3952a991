// CommitPosition: the single path by which a position enters the P-List, the map and the track.
#pragma once

#include <string_view>

namespace velk {

struct Station;

// Commits `record` (80 columns, P-List layout) to P-List row `row`, in order: reject or change
// test, erase the old drawing, store, track, keep a tracked station in view, draw. A rejected
// record (row -1 or out of the list, or garbled) changes nothing. `placed` marks a record the
// operator placed: it is stored even over an own object row in the MASTER and SLAVE roles,
// which keep such rows from received packets.
void CommitPosition(Station& st, std::string_view record, int row, bool placed = false);

}  // namespace velk
