// CommitPosition: the single path by which a position enters the P-List, the map and the track.
#pragma once

namespace velk {

struct Station;

// Commits the commit record to the current station index, in order: reject or change test,
// erase the old drawing, store, track, keep a tracked station in view, draw. A rejected
// record changes nothing. `placed` marks a record the operator placed: it is stored even over
// an own object row in the MASTER and SLAVE roles, which keep such rows from received packets.
void CommitPosition(Station& st, bool placed = false);

}  // namespace velk
