// Queries: the general, positional, weather and directed queries heard, their answer, and the queries sent.
#include "protocol/queries.h"

#include <cmath>
#include <cstdint>

#include "core/clock.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "link/tnc.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/intake.h"
#include "protocol/position.h"
#include "protocol/queries_state.h"

namespace velk {

namespace {

// Answers heard queries by moving the station's own timers rather than sending at once, and queues
// queries of its own. A heard text passes through ReadQueryArea into AnswerQuery, which changes
// the schedule, object and outgoing times. The other way, QueryCommand builds a text and leaves it
// in QueriesState, and SendPendingQuery takes one transmission from there per call. The random
// delays come from a generator in that same state, so SeedQueries has to run before the first
// answer for its seed to count.
constexpr int kPositionalLength = 19;     // a longer query carries a position
constexpr double kMilesPerDegree = 70;
constexpr double kWeatherSpread_s = 10;
constexpr int kQueryRepeats = 2;
constexpr int kViewAnswerColour = kRed;   // the VIEW screen outlines an answered query

int BandFactor(const Station& st) { return st.settings.hf != 0 ? 2 : 1; }

// Adds a fixed step to the state and scrambles a copy of it (SplitMix64), so each call advances
// the shared sequence and a zero state works too.
std::uint64_t NextRandom(QueriesState& q) {
  std::uint64_t z = (q.random_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool OwnObject(const std::string& record) {
  const std::string m = Mid(record, 18, 1);
  return m == "+" || m == "_";
}

}  // namespace

void SeedQueries(QueriesState& q, std::string_view date, std::string_view time) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a over "date time"
  auto mix = [&](std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  };
  mix(date);
  // The blank keeps the boundary between the texts in the hash: "1" and "23" feed in different
  // bytes from "12" and "3".
  mix(" ");
  mix(time);
  q.random_state = h;
}

int RandomWhole(QueriesState& q, int n) {
  // Without this a zero n would divide by zero, and a negative one would turn into a huge unsigned
  // divisor.
  if (n < 1) return 0;
  return static_cast<int>(NextRandom(q) % static_cast<std::uint64_t>(n));
}

bool ReadQueryArea(std::string_view query, QueryArea& area) {
  // Cleared first, so a short query returns true with positional false and a refused one leaves no
  // half-read area.
  area = QueryArea{};
  if (static_cast<int>(query.size()) <= kPositionalLength) return true;
  double lat = 0, lon_east = 0, radius = 0;
  if (!ReadPlainNumber(Mid(query, 7, 6), lat) || Mid(query, 13, 1) != "," ||
      !ReadPlainNumber(Mid(query, 14, 7), lon_east) || Mid(query, 21, 1) != "," ||
      !ReadPlainNumber(Mid(query, 22), radius)) {
    return false;
  }
  if (std::fabs(lat) > 90 || std::fabs(lon_east) > 180) return false;
  area.positional = true;
  area.lat = lat;
  // The query counts east positive and the records west: -76.48 in the text becomes 76.48 here.
  area.lon = -lon_east;
  area.radius = radius;
  return true;
}

double AnswerQuery(Station& st, std::string_view query, bool spread) {
  QueryArea area;
  if (!ReadQueryArea(query, area)) return -1;
  const int bf = BandFactor(st);
  if (area.positional) {
    const RecordPosition own = TextToPosition(st.lists.plist[0]);
    if (std::pow(8.0, bf) > area.radius) spread = false;
    // The box is radius miles each way: 70 miles to a degree of latitude, 70 x cos(latitude)
    // to a degree of longitude at the query's latitude.
    const double cos_lat = std::cos(area.lat * M_PI / 180);
    // At latitude 60 a radius of 70 miles allows just under 1 degree of latitude and 2 of
    // longitude. Both tests are strict, so a radius of zero or less matches nowhere.
    const bool inside = std::fabs(own.lat - area.lat) < area.radius / kMilesPerDegree &&
                        std::fabs(own.lon - area.lon) * cos_lat < area.radius / kMilesPerDegree;
    // The last refusal: the screen and the timers are touched only below this point, which keeps
    // the promise that -1 means nothing changed.
    if (!inside) return -1;
  }
  if (st.screen == Screen::View) FrameViewRow(st, kViewAnswerColour, false);

  const double now = Now(st);
  // With the spread on this gives 4 to 63 seconds on VHF and 8 to 127 on HF, so stations hearing
  // the same query do not all answer together.
  const double d = 4 * bf + (spread ? RandomWhole(st.queries, 60 * bf) : 0);
  TransmitSchedule& sc = st.schedule;
  sc.next_beacon_s = now + d;
  sc.next_position_s = now + d;
  Lists& l = st.lists;
  const double after = now + d + 4;
  for (int i = 1; i <= l.plist_count && i < kObjectRows; ++i) {
    // Adding the row number staggers the objects: rows 2 and 5 go 2 and 5 seconds after the common
    // time.
    if (OwnObject(l.plist[i]) && l.object_next_s[i] > after) l.object_next_s[i] = after + i;
  }
  for (int i = 1; i <= l.outgoing_count && i <= kOutgoingMax; ++i) {
    if (l.outgoing[i].next_send_s > after) l.outgoing[i].next_send_s = after + 2 * bf * i;
  }
  return d;
}

bool AnswerWeatherQuery(Station& st) {
  const bool weather_station = Mid(st.lists.plist[0], 44, 1) == "_" || st.settings.wx_mode != 0;
  if (!weather_station) return false;
  // RandomWhole leaves out its upper bound, hence the + 1 to reach 10 seconds. The beacon timer
  // stays as it was.
  st.schedule.next_position_s = Now(st) + RandomWhole(st.queries, kWeatherSpread_s + 1);
  return true;
}

std::string PositionalQuery(double lat, double lon, double radius) {
  // Each field keeps its width, so that the commas stand where the reader looks for them.
  return "?VELK?" + Fit(NumText(lat), 6) + "," + Fit(NumText(-lon + 0.0) + "  ", 7) + "," +
         NumText(radius);
}

double DefaultQueryRadius(const Station& st) { return st.settings.hf != 0 ? 4096 : 64; }

void QueueQuery(Station& st, std::string_view text, int count) {
  // There is one slot: a new query replaces one still waiting, along with its remaining count.
  st.queries.text = std::string(text);
  st.queries.count = count;
}

void QueryCommand(Station& st, double lat, double lon) {
  double radius = DefaultQueryRadius(st);
  const Answer asked = AskFor(st, "Enter Query radius in miles if other than" + NumText(radius) + " ");
  if (asked.cancelled) return;  // Esc: no query
  const std::string& answer = asked.text;
  double typed = 0;
  if (ReadPlainNumber(answer, typed) && typed > 0) radius = typed;
  QueueQuery(st, PositionalQuery(lat, lon, radius), kQueryRepeats);
}

bool SendPendingQuery(Station& st) {
  QueriesState& q = st.queries;
  // The count is left alone while the station cannot transmit, so the query waits instead of being
  // used up.
  if (q.count <= 0 || !TncConfigured(st) || st.settings.transmit == 0) return false;
  TxNotice(st);
  SendTnc(st, q.text + "\r");
  q.count -= 1;
  return true;
}

}  // namespace velk
