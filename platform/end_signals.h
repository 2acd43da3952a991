// The signals that end a session (SIGTERM, SIGHUP, SIGINT, SIGQUIT), caught so the program can save before it ends.
#pragma once

namespace velk {

// Installs the handlers (the program's entry point calls this once). A caught signal is only
// noted; the platforms then end the session at their next wait or key poll by throwing
// SessionEnd (platform/platform.h). The handler is removed as it runs, so a second signal
// ends the process at once even when the save hangs.
void CatchEndSignals();
// Restores the default handling of those signals.
void ReleaseEndSignals();
// The signal caught since start (or since ClearEndSignal), 0 when none.
int EndSignal();
void ClearEndSignal();
// "SIGTERM", "SIGHUP", "SIGINT", "SIGQUIT", or "signal".
const char* EndSignalName(int signal);

}  // namespace velk
