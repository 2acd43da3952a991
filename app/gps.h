// The GPS and position devices as the main loop and the drain run them: the acquisition cycle, the hand-offs, the fix commits.
#pragma once

#include "protocol/intake_state.h"

namespace velk {

struct Station;

// The device step in GPS mode: one acquisition cycle on the GPS port when one is due, its
// records committed as they come and the housekeeping step after it. True when a cycle ran.
bool GpsCycle(Station& st);
// The NMEA sentence a line left (the shared port, a VTG for a pending fix, a packet's
// payload): through the GPS intake, whose record and row become the line's to commit.
void FinishNmeaHandoff(Station& st, IntakeResult& line);
// The ARNAV burst a line left: read and rewritten into a position report, which is then
// taken as the line (its result replaces the line's); its waypoint becomes the follow-up line.
void FinishArnavHandoff(Station& st, IntakeResult& line);
// A fix displaced by a newer one, when there is one, is committed for its station.
void CommitDisplacedFix(Station& st);
// The pending fix, once a VTG has given it course and speed, is committed at once.
void CommitPatchedFix(Station& st);
// A pending fix older than 2.3 seconds is committed.
void CommitPendingFix(Station& st, double now);
// The sentences the GPS intake left for the NMEA log go to it (nothing while it is closed).
void LogNmea(Station& st);

}  // namespace velk
