// The main polling loop: its timers and flags, one pass, and the HSP port switching.
#pragma once

#include <string>
#include "app/mainloop_state.h"

namespace velk {

struct Station;

// How long a pending fix waits before it is committed, and the HSP time-out.
constexpr double kPendingFixAge_s = 2.3;
constexpr double kHspTimeout_s = 2.2;
// The TNC port is drained once more than this many characters wait.
constexpr int kDrainThreshold = 9;

// One pass of the main loop; returns true when it found work (a key, port data, a due step).
bool LoopPass(Station& st);
// Runs passes until quit, waiting on the platform after a pass that did nothing.
void MainLoop(Station& st);
// The HSP switch of the shared TNC port (a device step of the pass).
void HspSwitch(Station& st);

}  // namespace velk
