// The TNC link: the two serial ports, TNC set-up and command sequences, line assembly and the drain.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/limits.h"
#include "link/kiss_state.h"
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
// Closes the TNC port and opens it again as the settings now name it and its type, then sets
// the TNC up; a port that cannot be opened is said why and tried again later.
void ReopenTnc(Station& st);
// Sets the TNC up from its command file and leaves it in converse mode. A missing command
// file is reported ("-NotFound") and the set-up goes on. A KISS TNC gets the parameters of
// initKISS.tnc and no command; a line of that file it cannot read is said and skipped.
void InitTnc(Station& st);
// Discards what the TNC said that is no packet heard (command echoes, prompts, a shared
// GPS's sentences) from the partial line and what waits on the TNC port; the monitor lines
// among it are held for the drain (nothing of a KISS TNC's is touched).
void FlushTnc(Station& st);
// One line of the TNC into st.input, with a 1-second hand-over of an unfinished line;
// leading control characters removed. Never waits more than about 1 second. A KISS TNC
// gives no lines: st.input is empty and its frames stay for TakeKissItem.
void ReadTncLine(Station& st);
// The answer to a command into st.input, waiting at most 1 second (a tenth while the TNC is
// known to be silent); "" when none came. Monitor lines read meanwhile are held for the drain
// (a prompt in front of one counts as the answer "cmd:").
void ReadTncAnswer(Station& st);
// Whether a line is a heard packet (a header "CALL>...:"), after a leading prompt.
bool IsMonitorLine(const std::string& line);
// Takes the oldest held monitor line into st.input; false when none is held.
bool TakeHeldLine(Station& st);
// Whether a monitor line (a KISS TNC: a frame), or the start of one, waits on the TNC port,
// in the partial line, among the held lines or among the decoded frames.
bool TncLineWaiting(Station& st);
// The text read from the TNC and not yet handed on as a line.
std::string_view PartialLine(const Station& st);
// Forgets it.
void ClearPartialLine(Station& st);
// Puts a line back in front of it: the drain takes it next.
void PutBackTncLine(Station& st, const std::string& line);
// Whether a whole line waits: held, or ended in the partial line (a KISS TNC: a decoded frame).
bool TncLineBuffered(const Station& st);
// Waits p seconds; below 0.1 s p is scaled by the TNC baud rate (x2 at 4800, x4 at 2400,
// x8 at 1200 or lower). Returns the seconds waited for. A wait across midnight starts again.
double TncWait(Station& st, double p);
// Waits p seconds, restarting across midnight.
void Pause(Station& st, double p);
// Writes bytes to the TNC port; a failed device is reported once and marked down, and
// what is written while it is away is dropped. To a KISS TNC the bytes are taken as a text
// TNC in converse mode takes them: each line a UI frame of the station (MYCALL to VELK via
// the UNPROTO path), commands none; a packet that cannot be framed is not sent and said so.
void SendTnc(Station& st, const std::string& bytes);
// A KISS TNC: the next thing it sent (a packet's monitor line, another frame, a dropped
// one), decoding what waits on the port when nothing is left; false when nothing is there.
bool TakeKissItem(Station& st, KissItem& item);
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
