// Track replay: the records of a track history file or of the track memory plotted on the map in turn, with its keys.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Station;

// Replay delays, seconds.
constexpr double kReplayFast_s = 0.1;
constexpr double kReplayMedium_s = 0.4;
constexpr double kReplaySlow_s = 1.6;

// FILE "R": lists HSTS, asks for a file (".HST" added when the name has no "."), reads it and
// replays it; "FILE ERROR!" on the prompt line when it cannot be read. Broken lines are
// passed over and counted on the prompt line at the end. The caller runs the housekeeping
// step afterwards.
void ReplayFromFile(Station& st);
// OPERATIONS "R": replays the track memory (records 1..count).
void ReplayFromMemory(Station& st);
// Asks for the callsign to follow and plots the records that start with it on the map, one
// per delay, taking the replay keys (PgUp/PgDn, Home, Calls, Grid, Fast, Med, Slow, Pause,
// Quit) between them. Restores the map centre and the dead-reckoning control at the end.
void Replay(Station& st, const std::vector<std::string>& records);
// One replay key (upper-cased; "" only shows the banner and the command line).
void ReplayCommand(Station& st, const std::string& key);

}  // namespace velk
