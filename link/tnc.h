// The TNC link: the two serial ports, TNC set-up and command sequences, line assembly and the drain.
#pragma once

#include <array>
#include <string>

#include "core/limits.h"
#include "link/link_state.h"

namespace velk {

struct Station;

// Is a TNC port configured ("NONE" or empty means none)?
bool TncConfigured(const Station& st);
// Is any device configured on the second port?
bool SecondPortConfigured(const Station& st);

// Opens the TNC port (and initialises the TNC) and the second port. A port that cannot be
// opened is reported through the error trap and tried again later (KeepPortsOpen).
void OpenPorts(Station& st);
// Sets the TNC up from its command file and leaves it in converse mode. A missing command
// file is reported ("-NotFound") and the set-up goes on.
void InitTnc(Station& st);
// Discards the partial line and whatever waits on the TNC port.
void FlushTnc(Station& st);
// One line of the TNC into st.input, with a 1-second hand-over of an unfinished line;
// leading control characters removed. Never waits more than about 1 second.
void ReadTncLine(Station& st);
// Whether a monitor line, or the start of one, waits on the TNC port or in the partial line.
bool TncLineWaiting(Station& st);
// Waits p seconds; below 0.1 s p is scaled by the TNC baud rate (x2 at 4800, x4 at 2400,
// x8 at 1200 or lower). Returns the seconds waited for. A wait across midnight starts again.
double TncWait(Station& st, double p);
// Waits p seconds, restarting across midnight.
void Pause(Station& st, double p);
// Writes bytes to the TNC port; a failed device is reported once and marked down, and
// what is written while it is away is dropped.
void SendTnc(Station& st, const std::string& bytes);
// Notices a device that vanished, and opens again a port whose device failed, at most every
// 2 seconds; a TNC opened again is set up again. Cheap when nothing is down: the main loop
// calls it every pass.
void KeepPortsOpen(Station& st);

// The before-transmit notice, tone and path warnings.
void TxNotice(Station& st);
// Sends the own beacon text through command and converse mode when it is due.
void SendBeaconText(Station& st);
// Asks the TNC for its UNPROTO path and keeps it in the settings.
void ReadUnprotoPath(Station& st);
// Asks the operator for a new digipeater path and sets it in the TNC.
void SetUnprotoPath(Station& st);
// The operator talks to the TNC ("T" or "") or to the GPS behind the HSP switch ("G").
void TerminalMode(Station& st, const std::string& kind, const std::string& message);
// The operator talks to the device on the second port.
void Port2Terminal(Station& st);

}  // namespace velk
