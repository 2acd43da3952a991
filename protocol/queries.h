// Queries: the general, positional, weather and directed queries heard, their answer, and the queries sent.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;
struct QueriesState;

// Seeds the answer generator from the start date and time texts.
void SeedQueries(QueriesState& q, std::string_view date, std::string_view time);
// A whole random number from 0 to n - 1 (0 when n < 1).
int RandomWhole(QueriesState& q, int n);

// The area a query asks about.
struct QueryArea {
  bool positional = false;  // false: every station answers
  double lat = 0;           // degrees north
  double lon = 0;           // degrees, positive WEST
  double radius = 0;        // miles
};
// Reads a query text that begins "?VELK?" (the payload, or the text of a directed message).
// Longer than 19 characters it carries a position: latitude at characters 7-12, "," at 13,
// longitude (positive east) at 14-20, "," at 21 and the radius from 22 on. False when that
// position or radius does not read as numbers inside the globe.
bool ReadQueryArea(std::string_view query, QueryArea& area);

// Answers a query by moving the own timers forward: beacon and position report after
// d = 4 x band factor seconds plus, with the spread on, a random 0 to 60 x band factor - 1;
// own objects and message retries due later than that are brought to just after it. A
// positional query answers only inside its box, and turns the spread off for a radius below
// 8 (VHF) or 64 (HF). Returns d, or -1 when the station does not answer (nothing changed).
double AnswerQuery(Station& st, std::string_view query, bool spread);
// "?WX?": a weather station sends its position report (with its weather) within 0 to 10
// seconds. Returns false, changing nothing, for a station that is not a weather station.
bool AnswerWeatherQuery(Station& st);

// The positional query text: "?VELK?", the latitude in 6 characters, ",", the longitude
// (positive east) in 7, ",", and the radius, each written as a number.
std::string PositionalQuery(double lat, double lon, double radius);
// The radius offered by the query command: 4096 miles on HF, 64 otherwise.
double DefaultQueryRadius(const Station& st);
// Queues a query to go out `count` times, one at each status update.
void QueueQuery(Station& st, std::string_view text, int count);
// OPERATIONS "Query": asks "Enter Query radius in miles if other than" and the default
// (an empty answer, or one that is not a positive number, keeps it) and queues the
// positional query around (lat, lon) twice.
void QueryCommand(Station& st, double lat, double lon);
// The status update's turn: while a queued query has transmissions to go and the station
// transmits, sends it once (the transmit notice, the text and a carriage return). Returns
// whether it went out.
bool SendPendingQuery(Station& st);

}  // namespace velk
