// NMEA sentence intake: GGA, GLL, VTG and RMC into position records, the acquisition cycle, PDC and GPS time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct Station;
struct NavState;
struct NmeaLogEntry;

// Positions are 1-based columns of the line that holds the sentence.

// Moves pos to the first character after the next comma at or after pos. Sets err (never
// clears it) when no further comma exists (pos is then past the end) or the new field is
// empty. A pos outside the line sets err, shows " Can't find comma " and restarts at 1.
void NextField(Station& st, std::string_view s, int& pos, bool& err);

// Course and speed as reports carry them, "ccc/sss": the course rounded to 001-360 (000 when
// unknown), the speed rounded to whole knots. A field that is no plain number, or does not
// fit in its three digits, counts as unknown (000).
std::string CourseSpeedField(const std::string& course, const std::string& speed);

// Reads latitude, N/S, longitude and E/W with NextField and returns the 18-character
// position text "DDMM.mmN/DDDMM.mmE". A latitude or longitude that is not ddmm[.m...] or
// dddmm[.m...] within range, or a hemisphere other than N/S or E/W, sets err as a missing
// field does. With err set on return (also from before) it shows " BAD NMEA L/L: " on the
// top line.
std::string ParseLatLon(Station& st, std::string_view s, int& pos, bool& err);

// True when the sentence after offset (the "$" is at offset + 1) is printable text whose
// checksum, when it carries one ("*" and two hex digits), matches. A "*" without two hex
// digits after it fails.
bool NmeaSentenceSound(std::string_view line, int offset);

// The sentence intake. line holds the sentence with its "$" at offset + 1; call is the
// station it belongs to (10 columns). A sentence that yields a fix replaces record (80
// columns, P-List layout), creates the station's P-List row when it has none and sets the
// current station index; otherwise record and the lists are left as they were. A GGA or GLL
// fix becomes the pending fix (an older one still pending is moved to the displaced fix); an
// RMC sets the commit flag; a VTG patches the pending fix of the same station. Sentences
// with a bad checksum, missing or malformed fields or positions out of range give no fix.
// Returns true when record was replaced.
bool DoNMEA(Station& st, std::string_view line, int offset, const std::string& call,
            std::string& record);

// A sentence carried in a packet from another station (the "$" after the separator):
// each packet is an acquisition of its own, so a position in it is always taken; a VTG
// still completes the pending fix of its sender.
bool NmeaFromPacket(Station& st, std::string_view line, int separator, const std::string& call,
                    std::string& record);

// The PDC step on a record just built: the own station measures its receiver's error
// against the surveyed position (warning over 100 yards, the error plot on the map); every
// other station's position is corrected by the measured error.
void CheckGpsError(Station& st, std::string& record);

// The acquisition cycle on the GPS port, in two steps so that the caller commits between
// sentences. NmeaCycleStart: when more than 40 characters wait and the device refresh period
// has passed since the last fix, shows the notice, throws away a backlog beyond 500
// characters and starts a cycle (true). NmeaCycleStep: one sentence through the intake for
// the own station (the caller then commits a displaced fix and, with the commit flag, the
// commit record); true while the cycle goes on: no complete fix yet, less than 3 seconds
// gone and 40 characters waiting. A line end is waited for at most half a second.
bool NmeaCycleStart(Station& st);
bool NmeaCycleStep(Station& st);

// The sentences the intake left for the NMEA log since the last call, oldest first: each GGA
// that yielded a position and each RMC. The caller appends them to the log when it is open.
std::vector<NmeaLogEntry> TakeNmeaLog(NavState& nav);

}  // namespace velk
