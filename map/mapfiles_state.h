// State of the map files: the map list, the four-slot map store and the drawing of map lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/limits.h"

namespace velk {

constexpr int kMapPointMax = kMapPoints - 1;   // point records 1..3000 of one map

constexpr int kMapLabelMax = kMapLabels - 1;   // labels 1..99 of one map

constexpr int kMapListMax = kMapListRows - 1;  // MAPLIST entries 1..170

constexpr int kMapListWarn = 168;              // entries from which the list is called too long

constexpr const char* kDefaultMapListName = "MAPLIST.VLK";

// One MAPLIST entry: a map file, its centre (degrees, west positive) and its half-extent
// in minutes of arc.
struct MapListEntry {
  std::string name;
  double lat = 0, lon = 0, size = 0;
};

// A point record: x = 0 is a pen-up marker whose y is the colour of the polyline after it;
// otherwise x, y are the east and south offsets from the reference point in 1/scale degree,
// y already multiplied by the vertical factor.
struct MapPoint {
  int16_t x = 0, y = 0;
};

struct MapLabel {
  std::string text;            // up to 12 characters; "$" + symbol + colour + text paints a symbol
  double lat = 0, lon = 0;     // west positive
  double min_view = 0;         // shown while the range is at most this
};

// One slot of the map store.
struct MapSlot {
  std::string name;            // file name loaded, "" when empty
  double ref_lat = 0, ref_lon = 0;
  double scale = 1;            // grid units per degree
  std::array<MapPoint, kMapPoints> points{};   // 1..point_count
  int point_count = 0;
  std::array<MapLabel, kMapLabels> labels{};   // 1..label_count
  int label_count = 0;
  int use_count = 0;           // redraws since the last eviction
  int points_dropped = 0;      // point records past the store that the file held
  int labels_dropped = 0;      // labels past the store that the file held
};

enum class RedrawKind { Full, Overlay, PlotsOnly };

// Map list, store and drawing state.
struct MapFiles {
  std::array<MapListEntry, kMapListRows> list;  // entries 1..map_count
  int map_count = 0;
  std::array<MapSlot, kMapLevels> slots;
  int chosen = 1;              // MAPLIST entry drawn for the view
  int alternate = 1;           // the entry the choice displaced (Altmap)
  int current_slot = 0;
  int next_slot = 0;           // slot the next load goes into (beyond 3: evict)
  bool keep_choice = false;    // the next SelectMap keeps chosen (Altmap, Overlay)
  bool any_loaded = false;     // a map file was read since start-up
  std::string list_notice;     // why the distributed map list stands in (empty: it does not)
  RedrawKind redraw_kind = RedrawKind::Full;
  bool borders_mode = false;   // map borders shown until Space
  bool hierarchy = false;
  // Projection of the slot being drawn, set by RedrawMap.
  double x0 = 0, y0 = 0, fx = 0, fy = 0;
  // A key typed while the lines were drawn, left for the next keyboard step.
  std::string queued_key;
};

}  // namespace velk
