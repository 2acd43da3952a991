// Objects: the object packet, received objects kept under their names, and the own objects' states.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// An 18-character position text: latitude, symbol table character, longitude.
inline constexpr int kPositionLength = 18;

// Column 18 of an object row.
inline constexpr char kObjectLive = '+';     // own object, transmitted
inline constexpr char kObjectKilled = '_';   // own object, transmitted with the killed mark
inline constexpr char kObjectReceived = '*'; // received from the station that placed it
inline constexpr char kObjectHeld = '*';     // own object taken off the air (QuitUP, reload)
inline constexpr char kObjectGone = '-';     // killed by its owner, as received

// Send intervals of an own object.
inline constexpr double kObjectSendInterval_s = 8;    // new, killed or uplinked
inline constexpr double kObjectPlacedInterval_s = 5;  // just placed by the operator

// An object as every object form carries it.
struct ParsedObject {
  std::string name;       // 1 to 9 characters; blanks on the right do not count
  bool live = true;       // false: killed by its owner
  std::string time;       // DDHHMM and "z" or "/" (7 characters)
  std::string position;   // 18 characters: latitude text, symbol table character, longitude text
  char symbol = '/';      // symbol code
  std::string comment;    // extension field and comment (P-List columns 45 on)
};

// What a payload with "*" or "_" in its character 10 turned out to be.
enum class ObjectForm {
  kNone,    // not an object (symbol table character other than "/"): decoded as any packet
  kObject,  // an object, read into the ParsedObject
  kBad,     // an object whose name, time or position does not read: nothing is stored
};

// Reads this station's object payload: name (1-9), "*" or "_" (10), DDHHMM and "z" or "/"
// (11-17), position text (18-35, table character "/" only), symbol code (36), the rest.
// any_table: the payload is known to be an object (one of today's objects or items, which may
// carry "\" or an overlay as table character).
ObjectForm ParseObjectPayload(std::string_view payload, ParsedObject& out, bool any_table = false);

// Whether an 18-character position text reads: two and three digits of degrees, minutes of
// two digits, a point or blank and two digits or blanks, N or S, "/", "\" or an overlay (a
// digit or a capital), W or E, inside the globe. Blanks after the minutes are the
// whole-minute form of LatitudeText.
bool PositionTextReads(std::string_view text);
// Whether an object can be stored: a name that is not blank, printable, a time field of six
// digits and "z" or "/", a position text that reads and a printable symbol code.
bool ObjectReads(const ParsedObject& object);

// "<", the last three characters of the sender's callsign (right blanks removed) and ">".
std::string ObjectTag(std::string_view sender_key);

// What became of a received object.
enum class ObjectOutcome {
  kStored,   // the record waits to be committed to the current station index
  kRefused,  // does not read, or names the own station: nothing stored
};
// Stores a received object under its name as a time-stamped position report (data type "*"
// or "-") with the sender's tag in columns 76-80: finds or adds its P-List row (never row 0;
// a killed object keeps its position, marked "-", known or not), fills `record` and the
// intake's decoded record, sets the status word "Pos:", and keeps the
// sender's LATEST text as a position report does. The entry for every object form; the
// current LATEST index is the sender's. Changes no row on kRefused.
ObjectOutcome ReceiveObject(Station& st, const ParsedObject& object, std::string_view sender_key,
                            std::string& record);

// The own objects' states, on P-List rows 1..count. Each returns false and changes nothing
// when the row has no such transition.
// Kill: "+" becomes "_", sent at once with interval 8 and then with the usual decay.
bool KillObject(Station& st, int row);
// QuitUP: "+" becomes "*": the object stays on the map and is no longer sent.
bool QuitObject(Station& st, int row);
// Makes a record an own live object ("+" in column 18) taken over from whoever placed it:
// a received object's sender tag (columns 76-80) is blanked, so that it does not go out.
void AdoptObject(std::string& record);
// UPlink: any row but the own station's becomes "+"; with uplinks on it is sent at once
// with interval 8.
bool UplinkObject(Station& st, int row);
// Sends a row's object at once: its interval becomes interval_s and its next send time now.
void SendObjectNow(Station& st, int row, double interval_s);
// Delete from the P-List, refused for a live own object on any row with "KILL vice DELETE
// your own OBJ so that it is killed from everyone elses screen!" and a bell.
bool DeleteObjectRow(Station& st, int row);

// The record of an object the operator adds: the name cut to 9 and padded to 10, the receive stamp, the
// time field, the 18-character position text, "/object", and "+" in column 18.
std::string NewObjectRecord(const Station& st, std::string_view name, std::string_view position);

// The seven characters of an area object's extension field (columns 45-51): shape digit,
// latitude extent, colour and longitude extent. The object lies at (lat, lon), the map
// centre marks its extent (degrees, longitude positive west). shape_key is "B", "C", "L" or
// "T"; fill adds 5 to the digit of a box, circle or triangle. colour is the answer to the
// colour question: empty gives 5, one digit "/" and the digit, 10 to 15 two digits; an
// answer that is not a colour 0-15 gives 5. An unknown shape key gives "".
std::string AreaExtension(double lat, double lon, double centre_lat, double centre_lon,
                          std::string_view shape_key, bool fill, std::string_view colour);
// Extent of an area: floor(sqrt(d x 6000 + 1)) for d degrees, at most 99.
int AreaExtent(double degrees);

}  // namespace velk
