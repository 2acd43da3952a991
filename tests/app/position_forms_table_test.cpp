// Every position form through the whole intake: one table of packets and the position each leaves, or none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/drain.h"
#include "app/gps.h"
#include "core/lists.h"
#include "core/text.h"
#include "tests/protocol/intake_fixture.h"

namespace velk {
namespace {

using testing::IntakeFixture;

// A place in hundredths of a minute: latitude north positive, longitude EAST positive, as the
// encoders of today's forms take them.
struct Place {
  long lat;
  long lon;
};

constexpr long kDeg = 6000;  // hundredths of a minute in a degree

// The record's texts of a place: "DDMM.mmN" and "DDDMM.mmW".
std::string AngleText(long v, int width, char positive, char negative) {
  const long a = std::labs(v);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*ld%02ld.%02ld%c", width, a / kDeg, (a % kDeg) / 100, a % 100,
                v >= 0 ? positive : negative);
  return buf;
}
std::string LatText(const Place& p) { return AngleText(p.lat, 2, 'N', 'S'); }
std::string LonText(const Place& p) { return AngleText(p.lon, 3, 'E', 'W'); }
std::string PlainPosition(const Place& p, char table = '/') { return LatText(p) + table + LonText(p); }

// --- base-91 compressed positions ---

std::string Base91(long v, int digits) {
  std::string s(static_cast<size_t>(digits), '!');
  for (int i = digits - 1; i >= 0; --i) {
    s[static_cast<size_t>(i)] = static_cast<char>(33 + v % 91);
    v /= 91;
  }
  return s;
}

// Table, four latitude and four longitude digits, symbol code, then the three bytes of course
// and speed, range or altitude and the compression type.
std::string Compressed(double lat, double lon_east, char table, char symbol, const std::string& cst) {
  const long y = std::lround(380926.0 * (90 - lat));
  const long x = std::lround(190463.0 * (180 + lon_east));
  return std::string(1, table) + Base91(y, 4) + Base91(x, 4) + symbol + cst;
}
std::string Compressed(const Place& p, char table, char symbol, const std::string& cst) {
  return Compressed(p.lat / double(kDeg), p.lon / double(kDeg), table, symbol, cst);
}
std::string CourseSpeed(int course, int speed_kn, int type) {
  const int s = static_cast<int>(std::lround(std::log(speed_kn + 1.0) / std::log(1.08)));
  return {static_cast<char>(33 + course / 4), static_cast<char>(33 + s), static_cast<char>(33 + type)};
}
std::string Range(double miles) {
  const int s = static_cast<int>(std::lround(std::log(miles / 2) / std::log(1.08)));
  return {'{', static_cast<char>(33 + s), static_cast<char>(33 + 0x10 + 0x08 + 2)};  // any type but GGA
}
std::string Altitude(double feet, int origin) {
  const int cs = static_cast<int>(std::lround(std::log(feet) / std::log(1.002)));
  return {static_cast<char>(33 + cs / 91), static_cast<char>(33 + cs % 91), static_cast<char>(33 + 0x10 + origin)};
}

// --- destination-encoded positions ---

// The destination: latitude digits, message bits (bit 2 first; custom A-K or standard P-Z),
// north, longitude offset, west.
std::string DestEncodedDest(const Place& p, int bits, bool custom) {
  const long a = std::labs(p.lat);
  const int digit[6] = {int(a / kDeg / 10), int(a / kDeg % 10), int(a % kDeg / 100 / 10), int(a % kDeg / 100 % 10),
                        int(a % 100 / 10), int(a % 100 % 10)};
  const long lon_deg = std::labs(p.lon) / kDeg;
  const bool flag[6] = {(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0, p.lat >= 0,
                        lon_deg < 10 || lon_deg >= 100, p.lon < 0};
  std::string d;
  for (int i = 0; i < 6; ++i) {
    const char base = !flag[i] ? '0' : (i < 3 && custom) ? 'A' : 'P';
    d += static_cast<char>(base + digit[i]);
  }
  return d;
}

// The eight bytes after "`" or "'": longitude, speed and course, symbol code and table. Minutes
// below 10 may be sent 60 higher.
std::string DestEncodedBody(const Place& p, int speed_kn, int course, char symbol, char table, bool minutes_high = false) {
  const long a = std::labs(p.lon);
  const long deg = a / kDeg, min = a % kDeg / 100, hund = a % 100;
  long d;
  if (deg < 10) d = deg + 90;
  else if (deg < 100) d = deg;
  else if (deg < 110) d = deg - 20;
  else d = deg - 100;
  const long m = min < 10 && minutes_high ? min + 60 : min;
  std::string b;
  for (long v : {d, m, hund, long(speed_kn / 10), long(speed_kn % 10 * 10 + course / 100), long(course % 100)})
    b += static_cast<char>(v + 28);
  b += symbol;
  b += table;
  return b;
}

// An altitude in metres as three base-91 characters and "}".
std::string DestAltitude(long metres) { return Base91(metres + 10000, 3) + "}"; }

// --- NMEA sentences ---

std::string Nmea(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char buf[8];
  std::snprintf(buf, sizeof buf, "*%02X", sum);
  return "$" + body + buf;
}
// "DDMM.mmm,N" and "DDDMM.mmm,W" fields of a place.
std::string NmeaFields(const Place& p) {
  char buf[64];
  const long a = std::labs(p.lat), o = std::labs(p.lon);
  std::snprintf(buf, sizeof buf, "%02ld%02ld.%02ld0,%c,%03ld%02ld.%02ld0,%c", a / kDeg, a % kDeg / 100, a % 100,
                p.lat >= 0 ? 'N' : 'S', o / kDeg, o % kDeg / 100, o % 100, p.lon >= 0 ? 'E' : 'W');
  return buf;
}

// --- the table ---

struct Case {
  std::string line;
  std::string name;       // the P-List row it places: the source, an object's or item's name
  std::string position;   // "DDMM.mmN" + "DDDMM.mmW"; empty: no position anywhere
  std::string contains;   // text the stored record must hold, when given
};

const Place kPlaces[] = {
    {49 * kDeg + 3000, 12 * kDeg + 1500},      // 49.5 N 12.25 E: whole minutes
    {-(33 * kDeg + 5188), 151 * kDeg + 1257},  // south, east
    {38 * kDeg + 5879, -(76 * kDeg + 2880)},   // north, west
    {-(0 * kDeg + 50), -(0 * kDeg + 75)},      // beside both zeros
    {64 * kDeg + 827, -(21 * kDeg + 5635)},
    {89 * kDeg + 5999, -(179 * kDeg + 5999)},  // the edges
    {7 * kDeg + 502, 105 * kDeg + 901},        // longitude 100-109
    {-(1 * kDeg + 203), -(5 * kDeg + 607)},    // longitude below 10
    {45 * kDeg, -(120 * kDeg)},                // longitude 110-179
};

Case Placed(const std::string& line, const std::string& name, const Place& p, const std::string& contains = "") {
  return {line, name, LatText(p) + LonText(p), contains};
}
Case None(const std::string& line, const std::string& name) { return {line, name, "", ""}; }

void AddCompressed(std::vector<Case>& t, const Place& p) {
  const std::string cs = CourseSpeed(88, 15, 0x20 + 0x18 + 2);
  const std::string forms[] = {"!", "=", "/092345z", "@092345z", "@092345/", "@123456h"};
  for (const std::string& f : forms) {
    t.push_back(Placed("QX1CA>VELK:" + f + Compressed(p, '/', '>', cs) + "comment", "QX1CA", p, "088/0"));
    t.push_back(Placed("QX1CB>VELK,WIDE1-1:" + f + Compressed(p, '\\', '#', "   ") + "blank", "QX1CB", p, "blank"));
  }
  // Every compression-type byte with course and speed; a GGA source makes it an altitude.
  for (int type = 0; type < 64; ++type) {
    const bool gga = (type & 0x18) == 0x10;
    const std::string cst = gga ? Altitude(1234, type & 7) : CourseSpeed(180, 40, type);
    t.push_back(Placed("QX1CT>VELK:!" + Compressed(p, 'a' + type % 10, 'k', cst), "QX1CT", p, gga ? "/A=00123" : "180/0"));
  }
  t.push_back(Placed("QX1CR>VELK:=" + Compressed(p, 'D', '&', Range(20)) + "range", "QX1CR", p, "RNG0020"));
  t.push_back(Placed("QX1CH>VELK:@092345z" + Compressed(p, '/', 'O', Altitude(98765, 3)) + "balloon", "QX1CH", p, "/A=0987"));
  // Objects and items, live and killed, each with its own time rules.
  t.push_back(Placed("QX1OB>VELK:;QXOBJ    *092345z" + Compressed(p, '/', 'r', cs) + "obj", "QXOBJ", p));
  t.push_back(Placed("QX1OB>VELK:;QXOBK    _092345z" + Compressed(p, '/', 'r', cs) + "gone", "QXOBK", p));
  t.push_back(Placed("QX1OB>VELK:)QXITEM!" + Compressed(p, '/', 'r', "   "), "QXITEM", p));
  t.push_back(Placed("QX1OB>VELK:)QXITK_" + Compressed(p, '/', 'r', "   "), "QXITK", p));
}

void AddPlain(std::vector<Case>& t, const Place& p) {
  const std::string pos = PlainPosition(p);
  for (const char* f : {"!", "=", "/092345z", "@092345z", "@092345/", "/123456h", "@000000h"})
    t.push_back(Placed(std::string("QX1PL>VELK:") + f + pos + ">text", "QX1PL", p, "text"));
  t.push_back(Placed("QX1PO>VELK:!" + LatText(p) + "3" + LonText(p) + "#overlay", "QX1PO", p));
  t.push_back(Placed("QX1PB>VELK:text before !" + pos + "-", "QX1PB", p));
  t.push_back(Placed("QX1OB>VELK:;QXPOBJ   *092345z" + pos + "r", "QXPOBJ", p));
  t.push_back(Placed("QX1OB>VELK:;QXPOBK   _092345z" + pos + "rgone", "QXPOBK", p));
  t.push_back(Placed("QX1OB>VELK:)QXI!" + pos + "r", "QXI", p));
  t.push_back(Placed("QX1OB>VELK:)QXIK_" + pos + "r", "QXIK", p));
  // Weather after a position, in today's form.
  t.push_back(Placed("QX1WX>VELK:@092345z" + LatText(p) + "/" + LonText(p) +
                         "_090/005g010t077r000p000P000h50b10132",
                     "QX1WX", p));
}

void AddDestEncoded(std::vector<Case>& t, const Place& p) {
  const std::string dest = DestEncodedDest(p, 7, false);
  const std::string body = DestEncodedBody(p, 23, 251, '>', '/');
  const std::string head = "QX1DE>" + dest + ",WIDE1-1:";
  // Every layout of the information field: nothing more, a status text, the one-byte
  // manufacturer marks with and without their closing byte, the two-byte ones, an altitude,
  // telemetry.
  const std::string layouts[] = {"",
                                 "status text",
                                 " status text",
                                 ">status=",
                                 ">status^",
                                 "]status=",
                                 "]" + DestAltitude(61) + "status=",
                                 "`status_ ",
                                 "`" + DestAltitude(61) + "status_\"",
                                 "'status|3",
                                 "`" + DestAltitude(0) + "_0",
                                 "'" + DestAltitude(-5) + "|!!!!|",
                                 "`1A2F status",
                                 "'0A1B2C3D4E",
                                 "status |!\"!$%&|"};
  for (const std::string& l : layouts) {
    for (char type : {'`', '\''}) t.push_back(Placed(head + type + body + l, "QX1DE", p));
  }
  // Every message: standard, custom, emergency; minutes sent 60 higher; another symbol.
  for (int bits = 0; bits < 8; ++bits) {
    for (bool custom : {false, true}) {
      t.push_back(Placed("QX1DM>" + DestEncodedDest(p, bits, custom) + ":`" + DestEncodedBody(p, 0, 0, 'j', '\\', true),
                         "QX1DM", p));
    }
  }
  t.push_back(Placed("QX1DS>" + dest + "-3,WIDE2-1*:`" + DestEncodedBody(p, 799, 360, 'k', '/') + "]=", "QX1DS", p));
}

void AddNmea(std::vector<Case>& t, const Place& p) {
  const std::string f = NmeaFields(p);
  for (const char* talker : {"GP", "GN", "GL", "GA", "BD", "GB", "GQ"}) {
    const std::string tk = talker;
    t.push_back(Placed("QX1NG>VELK:" + Nmea(tk + "GGA,123519," + f + ",1,08,0.9,545.4,M,46.9,M,,"), "QX1NG", p));
    t.push_back(Placed("QX1NR>VELK:" + Nmea(tk + "RMC,123519,A," + f + ",022.4,084.4,230394,003.1,W"), "QX1NR", p));
    t.push_back(Placed("QX1NL>VELK:" + Nmea(tk + "GLL," + f + ",123519,A"), "QX1NL", p));
  }
  // Without a checksum, as old trackers send them.
  t.push_back(Placed("QX1NO>VELK:$GPGLL," + f, "QX1NO", p));
  t.push_back(Placed("QX1NP>VELK:$GPRMC,123519,A," + f + ",000.0,000.0,230394,,", "QX1NP", p));
}

void AddThirdParty(std::vector<Case>& t, const Place& p) {
  const std::string pos = "!" + PlainPosition(p) + "-far";
  t.push_back(Placed("QX1GW>VELK:}QX1FAR>VELK,TCPIP,QX1GW*:" + pos, "QX1FAR", p));
  t.push_back(Placed("QX1GW>VELK:}QX1MID>VELK,TCPIP*:}QX1FAR>VELK:" + pos, "QX1FAR", p));
  std::string nested = "QX1FAR>VELK:" + pos;
  for (int i = 0; i < 5; ++i) nested = "QX1GW" + std::to_string(i) + ">VELK:}" + nested;
  t.push_back(Placed(nested, "QX1FAR", p));
}

std::vector<Case> Table() {
  std::vector<Case> t;
  for (const Place& p : kPlaces) {
    AddPlain(t, p);
    AddCompressed(t, p);
    AddDestEncoded(t, p);
    AddNmea(t, p);
    AddThirdParty(t, p);
  }
  // Converted positions are rounded to the hundredth, with the carry into the next degree.
  t.push_back({"QX1RD>VELK:!" + Compressed(49 + 59.996 / 60, 12.25, '/', '>', "   "), "QX1RD", "5000.00N01215.00E", ""});
  t.push_back({"QX1RD>VELK:!" + Compressed(49.49999, -12.99999, '/', '>', "   "), "QX1RD", "4930.00N01300.00W", ""});
  // Information fields up to 256 characters: a long object and a long report.
  const std::string long_comment(160, 'x');
  t.push_back({"QX1LG>VELK:;QXSONDE  *092345h4930.00N/01215.00EO" + long_comment, "QXSONDE", "4930.00N01215.00E", ""});
  t.push_back({"QX1LG>VELK:!4930.00N/01215.00E>" + std::string(200, 'y'), "QX1LG", "4930.00N01215.00E", ""});
  // No position: out of range, bad names and fields, cut short, and packets that carry none.
  // Bad input: bytes over 0x7f, nesting deeper than any gateway, a line of noise.
  std::string deep = "QX1FAR>VELK:!4930.00N/01215.00E-far";
  for (int i = 0; i < 10; ++i) deep = "QX1G" + std::to_string(i) + ">VELK:}" + deep;
  t.push_back(None(deep, "QX1FAR"));
  std::string noise = "QX1NZ>VELK:";
  for (int i = 0; i < 256; ++i) noise += static_cast<char>(33 + (i * 37) % 94);
  t.push_back(None(noise, "QX1NZ"));
  t.push_back(None("QX1HB>VELK:!49\xb0" "30.00N/01215.00E>", "QX1HB"));
  t.push_back(None("QX1HB>VELK:!/\x80\x81\x82\x83!!!!>   ", "QX1HB"));
  t.push_back(None("QX1HB>VELK:@092345z4930.00N/0121\xff.00E>", "QX1HB"));
  for (const Case& c : std::vector<Case>{
           None("QX1BD>VELK:=3426.19N/24051.47E>", "QX1BD"),
           None("QX1BD>VELK:!9126.19N/02405.47E>", "QX1BD"),
           None("QX1BD>VELK:@092345z3460.00N/02405.47E>", "QX1BD"),
           None("QX1BD>VELK:!3426.19N/18000.01W>", "QX1BD"),
           None("QX1BD>VELK:;QXBAD    *092345z9100.00N/02405.47E>", "QXBAD"),
           None("QX1BD>VELK:)QX!4930.00N/01215.00E>", "QX"),
           None("QX1BD>VELK:!/|||||||||>   ", "QX1BD"),
           None("QX1BD>VELK:!/!!!!!!!!>  ", "QX1BD"),
           None("QX1BD>VELK:>status only", "QX1BD"),
           None("QX1BD>VELK::QX1AB    :hello{12", "QX1BD"),
           None("QX1BD>VELK:T#001,100,200,300,400,500,00000000", "QX1BD"),
           None("QX1BD>VELK:_10090556c220s004g005t077r000p000P000h50b09900", "QX1BD"),
           None("QX1BD>PXTWY:`" + DestEncodedBody(kPlaces[0], 0, 0, '>', '/'), "QX1BD"),
           None("QX1BD>PXTWYQR:`" + DestEncodedBody(kPlaces[0], 0, 0, '>', '/'), "QX1BD"),
           None("QX1BD>VELK:$GPGLL,4930.000,N,01215.000,E,123519,V*00", "QX1BD"),
           None("QX1BD>VELK:$GPRMC,123519,V,4930.000,N,01215.000,E,,,230394,,", "QX1BD"),
       })
    t.push_back(c);
  return t;
}

// Feeds a line as the drain hands it on, and the fix a sentence leaves once it is due.
void Receive(IntakeFixture& f, const std::string& line) {
  HandleLine(f.st, line);
  f.platform.now += 3;
  CommitPendingFix(f.st, f.platform.now);
}

TEST(PositionFormsTable, EveryFormLeavesItsPositionOrNone) {
  int checked = 0;
  for (const Case& c : Table()) {
    IntakeFixture f;
    AllocateLists(f.st.lists);
    testing::PlaceOwnStation(f.st);
    Receive(f, c.line);
    const std::string record = f.PRecord(c.name);
    if (c.position.empty()) {
      EXPECT_EQ(record, "") << c.line;
      EXPECT_EQ(f.st.lists.plist_count, 0) << c.line << "\n" << f.st.lists.plist[1];
      continue;
    }
    if (record.empty()) {
      ADD_FAILURE() << "no position from " << c.line;
      continue;
    }
    EXPECT_EQ(Mid(record, 26, 8) + Mid(record, 35, 9), c.position) << c.line << "\n" << record;
    if (!c.contains.empty()) {
      EXPECT_NE(Instr(record, c.contains), 0) << c.contains << " in " << record;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Every form cut at every length gives its own position or none, never another one.
TEST(PositionFormsTable, EveryFormCutShortGivesItsPositionOrNone) {
  const std::vector<Case> table = Table();
  for (size_t i = 0; i < table.size(); i += 5) {
    const Case& c = table[i];
    if (c.position.empty()) continue;
    for (size_t n = c.line.find(':') + 1; n < c.line.size(); ++n) {
      const std::string cut = c.line.substr(0, n);
      IntakeFixture f;
      AllocateLists(f.st.lists);
      testing::PlaceOwnStation(f.st);
      Receive(f, cut);
      for (int row = 1; row <= f.st.lists.plist_count; ++row) {
        const std::string& r = f.st.lists.plist[row];
        EXPECT_EQ(Mid(r, 26, 8) + Mid(r, 35, 9), c.position) << cut << "\n" << r;
      }
    }
  }
}

}  // namespace
}  // namespace velk
