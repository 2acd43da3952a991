// The DX prefix map: every prefix of the DX table written at its place on the map.
#include "map/dx_map.h"

#include "core/station.h"
#include "core/text.h"
#include "map/view.h"
#include "protocol/dx.h"

namespace velk {

namespace {

constexpr double kLeft = 8, kRight = 616, kBottom = 349;  // the part of the map prefixes go in

}  // namespace

void DxPrefixMap(Station& st) {
  st.trace = "In DxPrefixMap";
  if (!st.platform) return;
  LoadDxPrefixes(st);
  const DxState& dx = st.dx;
  const int h = H(st);
  for (int i = 0; i < dx.table_count; ++i) {
    const DxPrefix& e = dx.table[i];
    if (e.lat == 0 || e.lon == 0) continue;
    double x = ProjectLon(st, e.lon), y = ProjectLat(st, e.lat);
    if (st.map.perspective) ProjectPerspective(st, x, y);
    if (!(y > h && y < kBottom * K(st) && x > kLeft && x < kRight)) continue;
    const int row = static_cast<int>(y / h) + 1;
    const int col = static_cast<int>(x / 8) + 3;
    const int room = static_cast<int>(kRight / 8) - col + 1;
    const std::string text = Left(RTrim(e.prefix), room);
    if (!text.empty()) MapText(st, row, col, text);
  }
}

}  // namespace velk
