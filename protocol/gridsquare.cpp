// Maidenhead grid squares decoded into position text.
#include "protocol/gridsquare.h"

#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "protocol/position.h"

namespace velk {

namespace {

// Character code of character k of s (1-based); 0 past the end.
int CodeAt(const std::string& s, int k) {
  if (k < 1 || k > static_cast<int>(s.size())) return 0;
  return static_cast<unsigned char>(s[k - 1]);
}

bool InRange(int code, char low, char high) { return code >= low && code <= high; }

// v wrapped into 0 <= v < size.
double Wrap(double v, double size) {
  double w = std::fmod(v, size);
  if (w < 0) w += size;
  return w;
}

}  // namespace

GridSquare parseGdSq(Station& st, std::string_view text, int p, const std::string& key) {
  st.trace = "Inside parseGdSq";
  const std::string t = Upper(text);
  auto c = [&](int k) { return CodeAt(t, p + k); };
  auto k = [&](int i) {
    int code = CodeAt(key, i);
    return code ? code : ' ';
  };

  double lon = 1480 - 20.0 * c(2);
  double lat = 10.0 * c(3) - 740;
  // Field letters A-R and square digits; a six-character square also needs subsquare letters A-X.
  bool valid = InRange(c(2), 'A', 'R') && InRange(c(3), 'A', 'R') && InRange(c(4), '0', '9') && InRange(c(5), '0', '9');
  if (valid) {
    lon -= 2.0 * (c(4) - '0');
    lat += c(5) - '0';
  }

  GridSquare g;
  const bool six = c(8) == ']';
  // The jitter spreads the stations of one square over it; it is wrapped so that a station
  // never leaves its own square, whatever the characters of the key.
  if (six) {
    valid = valid && InRange(c(6), 'A', 'X') && InRange(c(7), 'A', 'X');
    lon -= (5.0 * c(6) - 325) / 60;
    lat += (c(7) - 65) * 2.5 / 60;
    lon -= Wrap(0.02 + (k(4) + k(3) - 110) / 1200.0, 5.0 / 60);
    lat += Wrap(0.01 + (k(2) + k(1) - 110) / 2400.0, 2.5 / 60);
    g.symbol = "?" + Mid(text, p + 9);  // the comment as sent
    g.size = 8;
  } else {
    lon -= Wrap(0.5 + (k(4) + k(3) - 96) / 32.0, 2);
    lat += Wrap((k(2) + k(1) - 110) / 96.0, 1);
    g.symbol = "q" + Mid(text, p + 7);
    g.size = 128;
  }

  if (valid && std::fabs(lat) < 90 && std::fabs(lon) < 180) {
    g.position = "/" + LatitudeText(lat) + "/" + LongitudeText(lon);
    if (six) {
      WriteAt(g.position, 8, " ");
      WriteAt(g.position, 18, " ");
    } else {
      WriteAt(g.position, 6, ".  ");
      WriteAt(g.position, 16, ".  ");
    }
    if (st.settings.cw_enabled != 0) g.cw = Mid(t, p + 2, 4);
  } else {
    g.position.clear();
    g.symbol = "c";
  }
  st.trace = "GS done";
  return g;
}

}  // namespace velk
