// The transmission scheduler: when the own beacon, position report and objects go out.
#pragma once

#include <string>

namespace velk {

struct Station;

// One pass: the midnight restart, then beacon, position report, objects and messages when due.
void SchedulerPass(Station& st);
// Sends the own position report when due (or forced by the pending command letter "X").
void SendPositionReport(Station& st);
// Sends every own object of the P-List that is due.
void ObjectsPass(Station& st);
// Sends one own object row with its marker ("+" live, "_" killed) when due.
void SendObject(Station& st, char marker, int row);
// Next send time of the own objects, -1 when there is none.
double NextObjectTime(const Station& st);
// Next retry time of the outgoing messages, -1 when none waits.
double NextMessageTime(const Station& st);
// Whether two own position reports differ (characters 8-41, or from 53 on).
bool ReportChanged(const std::string& report, const std::string& last);
// The AMTOR position line of the own station.
std::string AmtorPositionLine(const Station& st);

}  // namespace velk
