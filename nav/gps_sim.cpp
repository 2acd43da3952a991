// The simulated GPS of the demo: a mobile driving a loop around Annapolis, reported once a second as NMEA.
#include "nav/gps_sim.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Position is a pure function of time: GpsSimFix finds how far along the closed route the mobile
// is, and GpsSimSentences words that fix as three checksummed sentences. GpsSimDevice has no
// timer; Waiting and Read first call Run, which appends the sentences of the seconds passed since
// the last call to a buffer that Read empties from the front. RegisterGpsSimPort gives the
// platform a factory that makes such a device when called.
struct Waypoint {
  double lat, lon;  // north, west
};
// A loop through Annapolis, across the Severn and back along the shore.
constexpr std::array<Waypoint, 5> kRoute{{
    {38.9785, 76.4920}, {38.9870, 76.4780}, {38.9780, 76.4600}, {38.9650, 76.4790}, {38.9700, 76.4950}}};
constexpr double kSpeedKnots = 24;
constexpr double kNmPerDegree = 60;
constexpr size_t kBacklog = 4096;   // characters kept for a reader that stays away
constexpr int kCatchUpSeconds = 3;  // seconds given at most after a pause

double LegNm(const Waypoint& a, const Waypoint& b, double& north, double& east) {
  north = (b.lat - a.lat) * kNmPerDegree;
  // Longitude grows westward here, hence the minus sign; the cosine shrinks a degree of longitude
  // to its length at this latitude. The first leg is about 0.51 north and 0.65 east, 0.83 nautical
  // miles in all.
  east = -(b.lon - a.lon) * kNmPerDegree * std::cos(a.lat * M_PI / 180);
  return std::hypot(north, east);
}

std::string Checked(const std::string& body) {
  unsigned sum = 0;
  // The checksum is the exclusive-or of the characters between "$" and "*", neither of them
  // included.
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return "$" + body + tail;
}

// "DDMM.mmmm,N" (or three degree digits), the minutes rounded to four decimals.
std::string Angle(double value, int degree_digits, char pos, char neg) {
  const double a = std::fabs(value);
  int degrees = static_cast<int>(a);
  double minutes = std::round((a - degrees) * 60 * 10000) / 10000;
  // Rounding can lift 59.99999 to 60, which is no valid minute, so it is carried into the degrees.
  if (minutes >= 60) {
    minutes -= 60;
    ++degrees;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d%07.4f,%c", degree_digits, degrees, minutes, value >= 0 ? pos : neg);
  return buf;
}

}  // namespace

SimFix GpsSimFix(double seconds) {
  double lap = 0;
  for (size_t i = 0; i < kRoute.size(); ++i) {
    double n, e;
    lap += LegNm(kRoute[i], kRoute[(i + 1) % kRoute.size()], n, e);
  }
  // At 24 knots a nautical mile takes 150 seconds, so the first leg lasts about 124; whole laps
  // drop out.
  double along = std::fmod(std::fabs(seconds) * kSpeedKnots / 3600, lap);
  SimFix fix;
  for (size_t i = 0; i < kRoute.size(); ++i) {
    const Waypoint& a = kRoute[i];
    const Waypoint& b = kRoute[(i + 1) % kRoute.size()];
    double n, e;
    const double leg = LegNm(a, b, n, e);
    // The last leg takes whatever distance is left, so a rounding remainder can't leave the fix
    // unset.
    if (along > leg && i + 1 < kRoute.size()) {
      along -= leg;
      continue;
    }
    const double f = leg > 0 ? std::min(along / leg, 1.0) : 0;
    fix.lat = a.lat + (b.lat - a.lat) * f;
    fix.lon = a.lon + (b.lon - a.lon) * f;
    // East comes first in atan2 to give an angle clockwise from north; adding 360 before the
    // remainder turns -90 into 270.
    fix.course = std::fmod(std::atan2(e, n) * 180 / M_PI + 360, 360);
    fix.speed = kSpeedKnots;
    break;
  }
  return fix;
}

std::string GpsSimSentences(double utc_seconds, const std::string& date_ddmmyy) {
  const long s = static_cast<long>(std::floor(utc_seconds)) % 86400;
  const SimFix fix = GpsSimFix(utc_seconds);
  char time[16], cs[64];
  std::snprintf(time, sizeof time, "%02ld%02ld%02ld.00", s / 3600, s / 60 % 60, s % 60);
  // Angle takes a negative value as west, so the west-positive longitude is negated: 76.4920
  // becomes "07629.5200,W".
  const std::string position = Angle(fix.lat, 2, 'N', 'S') + "," + Angle(-fix.lon, 3, 'E', 'W');
  std::string out = Checked(std::string("GPGGA,") + time + "," + position + ",1,08,0.9,5.0,M,-33.9,M,,");
  // VTG follows GGA because DoNMEA patches course and speed into the fix that GGA left pending.
  std::snprintf(cs, sizeof cs, "%05.1f,T,,M,%05.1f,N,%05.1f,K,A", fix.course, fix.speed, fix.speed * 1.852);
  out += Checked(std::string("GPVTG,") + cs);
  // RMC has speed before course, the reverse of VTG.
  std::snprintf(cs, sizeof cs, "%05.1f,%05.1f", fix.speed, fix.course);
  out += Checked(std::string("GPRMC,") + time + ",A," + position + "," + cs + "," + date_ddmmyy + ",,,A");
  return out;
}

void GpsSimDevice::Run() {
  if (!open_ || !platform_) return;
  const double second = std::floor(platform_->Seconds());
  // Stepping back one second makes the first call give the current second at once; after midnight
  // the clock reads lower than the last second and would otherwise give nothing.
  if (last_second_ < 0 || second < last_second_) last_second_ = second - 1;  // start, midnight
  // With 100 done and the clock at 110, this moves to 107, and 108 to 110 are given.
  if (second - last_second_ > kCatchUpSeconds) last_second_ = second - kCatchUpSeconds;
  const std::string d = platform_->DateText();  // MM-DD-YYYY
  // Reorders to day, month and two-digit year: "07-04-1998" becomes "040798".
  const std::string date = Mid(d, 4, 2) + Mid(d, 1, 2) + Mid(d, 9, 2);
  for (double s = last_second_ + 1; s <= second; ++s) {
    double utc = s + utc_offset_s_;
    // Brings the time back into one day in either direction: 20:00 plus 5 hours is 25:00 and
    // becomes 01:00.
    utc -= std::floor(utc / 86400) * 86400;
    incoming_ += GpsSimSentences(utc, date);
  }
  last_second_ = second;
  // The oldest characters go first, so what is left can begin in the middle of a sentence.
  if (incoming_.size() > kBacklog) incoming_.erase(0, incoming_.size() - kBacklog);
}

int GpsSimDevice::Waiting() {
  Run();
  return open_ ? static_cast<int>(incoming_.size()) : 0;
}

int GpsSimDevice::Read(std::string& out, int max) {
  out.clear();
  Run();
  if (!open_) return 0;
  // A negative max reads nothing. The cut may fall inside a sentence; the rest stays for the next
  // read.
  const size_t n = std::min(incoming_.size(), static_cast<size_t>(max < 0 ? 0 : max));
  out = incoming_.substr(0, n);
  incoming_.erase(0, n);
  return 0;
}

void RegisterGpsSimPort(Station& st) {
  Platform* platform = st.platform;
  // The offset is worked out once, at registration, so a later change of time zone does not reach
  // devices made by this factory.
  const double offset = st.settings.pc_clock_utc != 0 ? 0 : -st.settings.time_zone * 3600;
  // The raw platform pointer is kept here and in each device, so the platform must outlive them.
  platform->RegisterPort(kGpsSimPort, [platform, offset](int, std::unique_ptr<PortDevice>& out) {
    out = std::make_unique<GpsSimDevice>(platform, offset);
    return 0;
  });
}

}  // namespace velk
