// National Weather Service data: the NWS sites of the site table placed in the P-List, and the observation file parsed into their rows.
#include "protocol/nws.h"

#include <algorithm>
#include <cmath>

#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "protocol/weather.h"

namespace velk {

namespace {

constexpr double kMinRange = 32, kMaxRange = 256;   // miles
constexpr double kDegreesPerRad = 57.29578;
constexpr int kLastRowColour = 9;

// Degrees as the DDMM (or DDDMM) number of the site table: 38.98 is 3858.8.
double DegreesToDdmm(double v) {
  // The sign comes off first so that the floor cuts toward zero: -77.5 gives 77 and 0.5 * 60, so
  // -7730, where flooring the signed value would start from -78.
  const double sign = v < 0 ? -1 : 1;
  v = std::fabs(v);
  const double d = std::floor(v);
  return sign * (d * 100 + (v - d) * 60);
}

// A right-aligned field of digits and blanks; false for anything else or no digit. Stricter
// than ReadPlainNumber (no sign, no point): the digits are copied into the record as the
// site's position.
bool ReadDigitsField(const std::string& s, double& value) {
  bool digit = false;
  for (char c : s) {
    if (IsDigit(c)) digit = true;
    else if (c != ' ') return false;
  }
  value = Val(s);
  return digit;
}

// Zero-filled on the left to three characters; an empty group is unknown ("---").
std::string Group3(const std::string& text) {
  // The result has exactly three characters, which the text comparisons in NwsWeatherText depend
  // on: "5" becomes "005", and "1234" keeps its last three, "234".
  if (text.empty()) return "---";
  std::string t = text;
  if (t.size() < 3) t.insert(0, 3 - t.size(), '0');
  return Right(t, 3);
}

// A fixed-width piece of the line, blank-padded when the line is short.
std::string Piece(const std::string& line, int col, int width) { return Fit(Mid(line, col, width), width); }

// Fit pads the text across the whole row, so a shorter text wipes a longer one; the loaders pass
// "" and colour 0 to take their progress notice away.
void LastRow(Station& st, const std::string& text, int colour) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const int r = st.display.bottom_row;
  PutText(fb, r, 1, Fit(text, kTextColumns), fb.fg, fb.bg);
  Box(fb, 0, st.layout.r1, kScreenWidth - 1, st.layout.r_less1, colour);
}

}  // namespace

// The file's positions carry no sign and are written out as N and W, so the box must be given with
// north and west positive. DDMM numbers sort in the same order as degrees, so converting the four
// limits once is enough. Sites exactly on a limit are left out.
std::vector<std::string> NwsSitesInBox(const Station& st, const std::vector<std::string>& lines,
                                       double lat_lo, double lat_hi, double lon_lo, double lon_hi) {
  const double a = DegreesToDdmm(lat_lo), b = DegreesToDdmm(lat_hi);
  const double c = DegreesToDdmm(lon_lo), d = DegreesToDdmm(lon_hi);
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    double lat = 0, lon = 0;
    if (Trim(Mid(line, 1, 5)).empty()) continue;
    if (!ReadDigitsField(Mid(line, 8, 4), lat) || !ReadDigitsField(Mid(line, 13, 5), lon)) continue;
    if (!(lat > a && lat < b && lon > c && lon < d)) continue;
    // The columns matter to later steps. With a 7-character receive stamp and a 6-character
    // ddhhmm, the hhmm falls in 21-24, the latitude in 26-33, the longitude in 35-43, the "_" in
    // 44 and the site's name from 52.
    std::string row = Fit(Mid(line, 1, 5), 10) + st.stamps.receive_stamp + "*" + st.stamps.ddhhmm + "/";
    row += Piece(line, 8, 4) + ".  N/";
    row += Piece(line, 13, 5) + ".  W_NWS in " + Mid(line, 20);
    rows.push_back(Fit(row, kPListWidth));
  }
  return rows;
}

// Returns the number of sites placed, 0 when none lie in the box, or -1 when the site table can't
// be read; the lists are then untouched.
int LoadNwsSites(Station& st) {
  st.trace = "In LoadNwsSites";
  LastRow(st, "Loading P-List with POSITIONS of all NWS stations in range...                  ",
          kLastRowColour);
  const double range = std::clamp(st.map.range, kMinRange, kMaxRange);
  const double lat = st.map.centre_lat, lon = st.map.centre_lon;
  // A degree of longitude shrinks with the cosine of the latitude: a range of 120 gives 2 degrees
  // of latitude, and at 60 degrees north 4 of longitude. The floor of 0.01 keeps the division
  // finite at the poles.
  const double cos_lat = std::max(0.01, std::cos(lat / kDegreesPerRad));
  const double dlat = range / 60, dlon = range / (60 * cos_lat);

  std::vector<std::string> lines;
  const int code = ReadSystemFile(st, kNwsSitesFile, lines);
  if (code != 0) {
    Trap(st, code, kNwsSitesFile);
    LastRow(st, "", 0);
    return -1;
  }
  Lists& l = st.lists;
  const std::vector<std::string> sites = NwsSitesInBox(st, lines, lat - dlat, lat + dlat, lon - dlon, lon + dlon);
  for (const std::string& site : sites) {
    const std::string key = Left(site, 10);
    // A site already listed under the same 10-character key is overwritten in place and keeps its
    // mark, so loading twice adds no second row.
    int row = FindPList(st, key);
    if (row <= 0) {
      // With the list full, the last entry is reused, so its mark and send time must be cleared of
      // the previous occupant's values.
      row = l.plist_count < kListMaxEntries ? ++l.plist_count : kListMaxEntries;
      l.mark[row] = 0;
      l.object_next_s[std::min(row, kObjectRows - 1)] = 0;
    }
    EditRow(l.plist, row) = site;
    int lrow = FindLatest(st, key);
    if (lrow <= 0) lrow = l.latest_count < kListMaxEntries ? ++l.latest_count : kListMaxEntries;
    // LATEST takes the key and stamps, then the name from column 52, leaving out the position.
    EditRow(l.latest, lrow) = Fit(Left(site, 25) + Mid(site, 52), kLatestWidth);
  }
  LastRow(st, "", 0);
  st.trace = "Finished LoadNwsSites";
  return static_cast<int>(sites.size());
}

// After the first "/", "72/55/3610/301" yields "360/010/T072/D055/B301" and the tag: two digits of
// direction in tens, two of speed, one character skipped, three of pressure.
std::string NwsWeatherText(const std::string& line) {
  const int s1 = Instr(line, "/");
  const int s2 = s1 ? Instr(line, "/", s1 + 1) : 0;
  const int s3 = s2 ? Instr(line, "/", s2 + 1) : 0;
  // A group without its closing "/" is unknown, never the previous line's value.
  const std::string temperature = "/T" + (s2 ? Group3(Mid(line, s1 + 1, s2 - s1 - 1)) : "---");
  const std::string dew = "/D" + (s3 ? Group3(Mid(line, s2 + 1, s3 - s2 - 1)) : "---");
  std::string direction = "---", speed = "/---", pressure = "/B---";
  if (s3) {
    direction = Piece(line, s3 + 1, 2) + "0";
    speed = "/0" + Piece(line, s3 + 3, 2);
    pressure = "/B" + Piece(line, s3 + 6, 3);
  }
  // The direction is compared by its three characters: a north wind (36x) is not garbled.
  if (dew > "/D130" || temperature > "/T130" || direction > "360") {
    // These are text comparisons of equal-length groups. "-" sorts below the digits, so an unknown
    // "---" passes, while a group starting with a letter sorts above them and ends up here.
    return "NWS Wx garbled..." + Spaces(19);
  }
  return direction + speed + temperature + dew + pressure + kNwsTag;
}

void ParseNwsLines(Station& st, const std::vector<std::string>& lines) {
  Lists& l = st.lists;
  // The search begins at the first row with "_" in column 44, the mark NwsSitesInBox writes; rows
  // before it are not examined.
  int start = 1;
  while (start <= l.plist_count && Mid(l.plist[start], 44, 1) != "_") ++start;
  bool any_matched = false;
  for (const std::string& line : lines) {
    const std::string id = Left(line, 4);
    // A blank id would match rows that are themselves blank and write weather into them.
    if (static_cast<int>(id.size()) < 4 || Trim(id).empty()) continue;
    const std::string time = Piece(line, 8, 4);
    for (int r = start; r <= l.plist_count && r < kListRows; ++r) {
      if (Left(l.plist[r], 4) != id) continue;
      std::string& row = EditRow(l.plist, r);
      row = Fit(row, kPListWidth);
      WriteField(row, kPListWidth, 21, time);
      // The weather fills column 45 to the end, replacing "NWS in" and the name; the "_" in 44
      // stays, so the row is found again at the next parse.
      WriteField(row, kPListWidth, 45, Fit(NwsWeatherText(line), kPListWidth - 44));
      any_matched = true;
      break;
    }
    if (!any_matched) continue;
    for (int i = 1; i <= l.latest_count && i < kListRows; ++i) {
      if (Left(l.latest[i], 4) != id) continue;
      std::string& row = EditRow(l.latest, i);
      row = Fit(row, kLatestWidth);
      // Columns 8-12 of the line are left out here because the time in 8-11 goes to column 21.
      WriteField(row, kLatestWidth, 26, Fit(Mid(line, 5, 3) + Mid(line, 13), kLatestWidth - 25));
      WriteField(row, kLatestWidth, 21, time);
    }
  }
}

bool ParseNwsFile(Station& st, const std::string& name) {
  std::vector<std::string> lines;
  const fs::path path = ResolveName(st.home, name);
  const int code = path.empty() ? kErrBadName : ReadLines(path, lines);
  if (code != 0) {
    Trap(st, code, name);
    return false;
  }
  LastRow(st, "Parsing NWS data for all stations in P-List...                                 ",
          kLastRowColour);
  ParseNwsLines(st, lines);
  // The name is kept only after a successful read, so a failed one leaves the earlier name
  // standing.
  st.weather.nws_file = name;
  LastRow(st, "", 0);
  return true;
}

bool LoadWxFile(Station& st) {
  const std::string q = "Enter filename for NWS data if other than NWSDATA.TXT";
  const Answer answer = AskFor(st, q, 3 + static_cast<int>(q.size()));
  ClearPromptLine(st);
  if (answer.cancelled) return false;
  std::string name = Trim(answer.text);
  if (name.empty()) name = kNwsDataFile;
  return ParseNwsFile(st, name);
}

}  // namespace velk
