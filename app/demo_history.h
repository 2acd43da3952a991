// The demo's day of history: its weather station and its telemetry station over the 24 hours before the start.
#pragma once

namespace velk {

struct Station;

// The files the demo writes at every start, replacing the last start's.
inline constexpr const char* kDemoHistoryFile = "HSTS\\DEMODAY.HST";
inline constexpr const char* kDemoTelemetryLog = "LOGS\\BLDEMO.LOG";

// Writes a report every 5 minutes for the 24 hours before now: the weather of QX3WXB-6 (a
// front passing: the pressure falls, a shower some hours back, the temperature's day) as
// track history records, and the telemetry of QX3TLM-11 (its battery charged by the sun by
// day and run down by night) as beacon log rows. Each ends near the figures the demo traffic
// sends. Errors are reported by the trap; the demo runs without the files.
void WriteDemoHistory(Station& st);

}  // namespace velk
