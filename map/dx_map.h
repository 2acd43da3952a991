// The DX prefix map: every prefix of the DX table written at its place on the map.
#pragma once

namespace velk {

struct Station;

// Writes each prefix of the DX table (read from its file at first use) at its place, when
// that lies inside the map; prefixes without a place are left out.
void DxPrefixMap(Station& st);

}  // namespace velk
