// The station state as text lines, for the headless `lists` command.
#include "app/lists_dump.h"

#include <cmath>
#include <cstdio>

#include "core/station.h"
#include "core/text.h"

namespace velk {

namespace {

// A number written plainly: "38.98", "-1", "8192".
std::string Plain(double v) {
  // Zero is answered before the format is used, so a negative zero also comes out as "0" and not
  // "-0"; infinities share the "nan" text.
  if (v == 0 || !std::isfinite(v)) return v == 0 ? "0" : "nan";
  char buf[40];
  // Ten significant digits hide binary rounding: 0.1 + 0.2 is written 0.3, not
  // 0.30000000000000004.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

void Row(std::string& out, const std::string& tag, int row, const std::string& record) {
  out += tag + " " + std::to_string(row) + "|" + RTrim(record) + "\n";
}

}  // namespace

std::string ListsDump(const Station& st) {
  const Lists& l = st.lists;
  std::string out;
  out += "COUNT P " + std::to_string(l.plist_count) + " L " + std::to_string(l.latest_count) +
         " A " + std::to_string(l.all_count) + " B " + std::to_string(l.bulletin_count) +
         " M " + std::to_string(l.mail_index) + " IN " + std::to_string(l.incoming_count) +
         " OUT " + std::to_string(l.outgoing_count) + " HOURS " + std::to_string(l.heard_slots) +
         " TRACK " + std::to_string(l.track_count) + "\n";
  const MapView& v = st.map;
  out += "VIEW " + Plain(v.centre_lat) + " " + Plain(v.centre_lon) + " " + Plain(v.range) + " " +
         Plain(v.cursor_lat) + " " + Plain(v.cursor_lon) + "\n";
  out += "HOOK " + std::to_string(l.hooked) + " TRACKED " + std::to_string(l.tracked) +
         " ALARM " + std::to_string(l.alarm) + "\n";
  // This line is there only with KISS on, so a reader of the dump must find lines by their tag and
  // not by their position.
  if (st.settings.kiss != 0) {
    const KissState& k = st.kiss;
    out += "KISS PACKETS " + std::to_string(k.packets) + " OTHERS " + std::to_string(k.others) +
           " DROPPED " + std::to_string(k.dropped) + " SENT " + std::to_string(k.sent) + "\n";
  }

  // The P, L and D loops start at row 0 and so print one row even when the count is 0; A and B
  // start at 1. The second test keeps a count from running past the table.
  for (int i = 0; i <= l.plist_count && i < kListRows; ++i) Row(out, "P", i, l.plist[i]);
  for (int i = 0; i <= l.latest_count && i < kListRows; ++i) Row(out, "L", i, l.latest[i]);
  // The digipeater rows have no count of their own: D row i goes with L row i.
  for (int i = 0; i <= l.latest_count && i < kListRows; ++i) Row(out, "D", i, l.digis[i]);
  for (int i = 1; i <= l.all_count && i < kListRows; ++i) Row(out, "A", i, l.all[i]);
  for (int i = 1; i <= l.bulletin_count && i < kBulletinRows; ++i)
    Row(out, "B", i, l.bulletins[i]);
  // The whole mail ring is written, whatever mail_index says, so an empty slot still gives a line
  // such as "M 3|".
  for (int i = 1; i <= kMailRing; ++i) Row(out, "M", i, l.mail[i]);
  for (int i = 1; i <= l.incoming_count && i < kIncomingRows; ++i)
    out += "IN " + std::to_string(i) + " " + std::to_string(l.incoming[i].dup_count) + "|" +
           RTrim(l.incoming[i].text) + "\n";
  for (int i = 1; i <= l.outgoing_count && i < kOutgoingRows; ++i)
    out += "OUT " + std::to_string(i) + " " + Plain(l.outgoing[i].next_send_s) + " " +
           Plain(l.outgoing[i].interval_s) + "|" + RTrim(l.outgoing[i].text) + "\n";

  // The heard table is indexed by slot first and station second; slots count from 1. Three slots
  // holding 0, 2 and 1 for station 4 give "H 4|0 2 1".
  auto heard_line = [&](int station) {
    std::string line = "H " + std::to_string(station) + "|";
    for (int s = 1; s <= l.heard_slots && s < kHeardSlots; ++s) {
      if (s > 1) line += " ";
      line += std::to_string(l.heard[s][station]);
    }
    out += line + "\n";
  };
  heard_line(0);
  for (int i = 1; i <= l.latest_count && i < kHeardStations; ++i) heard_line(i);

  for (int i = 1; i <= l.track_count && i < kTrackRows; ++i) Row(out, "T", i, l.track[i]);
  return out;
}

}  // namespace velk
