// Objects: the object packet, received objects kept under their names, and the own objects' states.
#include "protocol/objects.h"

#include <cmath>

#include "core/clock.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/ambiguity.h"
#include "protocol/position.h"
#include "core/notices.h"

namespace velk {

namespace {

constexpr int kNameLength = 9;
constexpr int kTimeLength = 7;
constexpr int kTagColumn = 76;        // the sender's tag, columns 76-80
constexpr int kMaxExtent = 99;
constexpr const char* kOwnObjectRefused =
    "KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!";

bool Printable(char c) { return c >= 32 && c <= 126; }

// Degrees and minutes of one half of a position text: `digits` digits of degrees, two of
// minutes, then a point or blank and two digits or blanks (blanks only after the last digit).
bool AngleReads(std::string_view t, int digits, double& degrees, double& minutes) {
  for (int i = 0; i < digits + 2; ++i) {
    if (!IsDigit(t[i])) return false;
  }
  const char point = t[digits + 2];
  if (point != '.' && point != ' ') return false;
  bool blank = point == ' ';
  for (int i = digits + 3; i < digits + 5; ++i) {
    if (t[i] == ' ') {
      blank = true;
    } else if (blank || !IsDigit(t[i])) {
      return false;
    }
  }
  degrees = Val(t.substr(0, digits));
  minutes = Val(t.substr(digits, 5));
  return minutes < 60;
}

bool RowInList(const Station& st, int row) {
  return row >= 1 && row <= st.lists.plist_count && row < kListRows;
}

char Marker(const Station& st, int row) { return At(st.lists.plist[row], 18); }

}  // namespace

bool PositionTextReads(std::string_view t) {
  if (t.size() != kPositionLength) return false;
  double lat_d = 0, lat_m = 0, lon_d = 0, lon_m = 0;
  if (!AngleReads(t.substr(0, 7), 2, lat_d, lat_m)) return false;
  if (!AngleReads(t.substr(9, 8), 3, lon_d, lon_m)) return false;
  const char ns = t[7], table = t[8], ew = t[17];
  if (ns != 'N' && ns != 'S' && ns != 'n' && ns != 's') return false;
  if (!TableChar(table)) return false;
  if (ew != 'W' && ew != 'E' && ew != 'w' && ew != 'e') return false;
  return lat_d + lat_m / 60 <= 90 && lon_d + lon_m / 60 <= 180;
}

bool ObjectReads(const ParsedObject& o) {
  if (o.name.empty() || static_cast<int>(o.name.size()) > kNameLength) return false;
  if (RTrim(o.name).empty()) return false;
  for (char c : o.name) {
    if (!Printable(c)) return false;
  }
  if (o.time.size() != kTimeLength) return false;
  for (int i = 0; i < 6; ++i) {
    if (!IsDigit(o.time[i])) return false;
  }
  if (o.time[6] != 'z' && o.time[6] != '/') return false;
  if (!PositionTextReads(o.position)) return false;
  return o.symbol > 32 && o.symbol <= 126;
}

ObjectForm ParseObjectPayload(std::string_view payload, ParsedObject& out, bool any_table) {
  const char mark = At(payload, 10);
  if (mark != '*' && mark != '_') return ObjectForm::kNone;
  const char table = At(payload, 26);
  if (!any_table && table != 0 && table != '/') return ObjectForm::kNone;
  if (payload.size() < 36) return ObjectForm::kBad;  // truncated before its symbol code
  out.name = RTrim(Mid(payload, 1, kNameLength));
  out.live = mark == '*';
  out.time = Mid(payload, 11, kTimeLength);
  out.position = Mid(payload, 18, kPositionLength);
  out.symbol = At(payload, 36);
  out.comment = Mid(payload, 37);
  return ObjectReads(out) ? ObjectForm::kObject : ObjectForm::kBad;
}

std::string ObjectTag(std::string_view sender_key) {
  return Fit("<" + Right(RTrim(sender_key), 3) + ">", 5);
}

ObjectOutcome ReceiveObject(Station& st, const ParsedObject& o, std::string_view sender_key,
                            std::string& record) {
  Lists& l = st.lists;
  if (!ObjectReads(o)) return ObjectOutcome::kRefused;
  const std::string key = Fit(o.name, 10);
  if (key == Fit(l.plist[0], 10)) return ObjectOutcome::kRefused;  // never the own station's row
  // A killed object is kept where it was killed, marked "-", whether it was known or not.
  FindPList(st, key);
  // The object as a time-stamped report of its own; the sender's tag goes into the record
  // only, so that the sender's LATEST text keeps the plain comment.
  const std::string header = key + ">VELK:";
  std::string line = header;
  line += o.live ? kObjectReceived : kObjectGone;
  line += o.time;
  line += o.position;
  line += o.symbol;
  line += o.comment;
  const int sep = static_cast<int>(header.size());
  if (!DecodeTimedReport(st, line, sep, key)) return ObjectOutcome::kRefused;
  st.intake.record = Fit(st.intake.record, kPListWidth);
  WriteAt(st.intake.record, kTagColumn, ObjectTag(sender_key));
  record = st.intake.record;
  return ObjectOutcome::kStored;
}

void SendObjectNow(Station& st, int row, double interval_s) {
  if (row < 0 || row >= kObjectRows) return;
  st.lists.object_interval_s[row] = interval_s;
  st.lists.object_next_s[row] = Now(st);
}

bool KillObject(Station& st, int row) {
  if (!RowInList(st, row) || Marker(st, row) != kObjectLive) return false;
  WriteAt(EditRow(st.lists.plist, row), 18, std::string(1, kObjectKilled));
  SendObjectNow(st, row, kObjectSendInterval_s);
  return true;
}

bool QuitObject(Station& st, int row) {
  if (!RowInList(st, row) || Marker(st, row) != kObjectLive) return false;
  WriteAt(EditRow(st.lists.plist, row), 18, std::string(1, kObjectHeld));
  return true;
}

void AdoptObject(std::string& record) {
  WriteAt(record, 18, std::string(1, kObjectLive));
  // The old owner's tag would go out in the comment, after the blanks that pad it there.
  const std::string tag = Mid(record, kTagColumn, 5);
  if (Left(tag, 1) == "<" && tag.find('>') != std::string::npos) WriteAt(record, kTagColumn, Spaces(5));
}

bool UplinkObject(Station& st, int row) {
  // Row 0 is the own station: a "+" there would go out as the data type of its report.
  if (!RowInList(st, row)) return false;
  AdoptObject(EditRow(st.lists.plist, row));
  if (st.settings.uplinks != 0) SendObjectNow(st, row, kObjectSendInterval_s);
  return true;
}

bool DeleteObjectRow(Station& st, int row) {
  if (!RowInList(st, row)) return false;
  if (Marker(st, row) == kObjectLive) {
    // Row 1 too: only a full list gives up a live own object.
    BandNotice(st, kOwnObjectRefused, kLightRed);
    HoldMessage(st, st.display.bottom_row - 1, 1, kOwnObjectRefused);
    Beep(st);
    return false;
  }
  return DeletePList(st, row);
}

std::string NewObjectRecord(const Station& st, std::string_view name, std::string_view position) {
  // Nine characters: the packet carries no more, so a tenth would part the row from its copies.
  std::string r = Fit(Left(name, kNameLength), 10) + Fit(st.stamps.receive_stamp, 7) + Fit(st.stamps.time_field, 8) +
                  Fit(position, kPositionLength) + "/object";
  r = Fit(r, kPListWidth);
  WriteAt(r, 18, std::string(1, kObjectLive));
  return r;
}

int AreaExtent(double degrees) {
  if (!std::isfinite(degrees)) return kMaxExtent;
  // Hundredths of a minute, rounded to a millionth so that 0.02 degrees read back from two
  // positions gives 120 and not 119.99999.
  const double hundredths = std::round(std::fabs(degrees) * 6000 * 1e6) / 1e6;
  const double e = std::floor(std::sqrt(hundredths + 1));
  return e > kMaxExtent ? kMaxExtent : static_cast<int>(e);
}

std::string AreaExtension(double lat, double lon, double centre_lat, double centre_lon,
                          std::string_view shape_key, bool fill, std::string_view colour) {
  const std::string key = Upper(Trim(shape_key));
  int shape;
  if (key == "B") shape = 4;
  else if (key == "C") shape = 0;
  else if (key == "L") shape = 1;
  else if (key == "T") shape = 3;
  else return "";
  if (shape == 1) {
    // A line is drawn north-west ("1") or north-east ("6") from the object: towards the
    // map centre. Longitudes are positive west, so a centre east of the object needs "6".
    if (centre_lon < lon) shape = 6;
  } else if (fill) {
    shape += 5;
  }
  std::string c = Trim(colour);
  bool digits = !c.empty() && c.size() <= 2;
  for (char ch : c) digits = digits && IsDigit(ch);
  const int value = digits ? static_cast<int>(Val(c)) : 5;
  const int col = value <= 15 ? value : 5;
  const std::string colour_text = col < 10 ? "/" + IntText(col) : IntText(col);
  return IntText(shape) + Digits2(AreaExtent(centre_lat - lat)) + colour_text +
         Digits2(AreaExtent(centre_lon - lon));
}

}  // namespace velk
