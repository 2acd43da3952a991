// Maidenhead grid squares decoded into position text.
#include "protocol/gridsquare.h"

#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "protocol/intake.h"
#include "protocol/position.h"

namespace velk {

namespace {

// Character code of character k of s (1-based); 0 past the end.
int CodeAt(const std::string& s, int k) {
  if (k < 1 || k > static_cast<int>(s.size())) return 0;
  return static_cast<unsigned char>(s[k - 1]);
}

bool IsDigit(int code) { return code >= '0' && code <= '9'; }

}  // namespace

GridSquare parseGdSq(Station& st, const std::string& text, int p, const std::string& key) {
  st.trace = "Inside parseGdSq";
  const std::string t = Upper(text);
  auto c = [&](int k) { return CodeAt(t, p + k); };
  auto k = [&](int i) {
    int code = CodeAt(key, i);
    return code ? code : ' ';
  };

  double lon = 1480 - 20.0 * c(2);
  double lat = 10.0 * c(3) - 740;
  bool valid = false;
  if (IsDigit(c(4)) && IsDigit(c(5))) {
    lon -= 2.0 * (c(4) - '0');
    lat += c(5) - '0';
    valid = true;
  }

  GridSquare g;
  const bool six = c(8) == ']';
  if (six) {
    lon -= (5.0 * c(6) - 325) / 60 + 0.02;
    lat += (c(7) - 65) * 2.5 / 60 + 0.01;
    lon -= (k(4) + k(3) - 110) / 1200.0;
    lat += (k(2) + k(1) - 110) / 2400.0;
    g.symbol = "?" + Mid(t, p + 9);
    g.size = 8;
  } else {
    lon += -0.5 - (k(4) + k(3) - 96) / 32.0;
    lat += (k(2) + k(1) - 110) / 96.0;
    g.symbol = "q" + Mid(t, p + 7);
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
  } else {
    g.position.clear();
    g.symbol = "c";
  }
  st.trace = "GS done";
  return g;
}

}  // namespace velk
