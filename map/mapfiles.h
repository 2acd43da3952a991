// Map files: the MAPLIST, the vector map files, the choice of map for a view and the four-slot store.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/limits.h"

namespace velk {

struct Station;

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
  RedrawKind redraw_kind = RedrawKind::Full;
  bool borders_mode = false;   // map borders shown until Space
  bool hierarchy = false;
  // Projection of the slot being drawn, set by RedrawMap.
  double x0 = 0, y0 = 0, fx = 0, fy = 0;
  // A key typed while the lines were drawn, left for the next keyboard step.
  std::string queued_key;
  // The PLOTS menu of the map commands, set by the unit that provides it.
  std::function<void(Station&)> plots_menu;
};

// Reads a MAPLIST file (a name in the station directory) into the list without touching the
// view: 0, or kErrNotFound when the file is missing (the list is then unchanged). Sets
// saved view 1, the default-list flag and, from line 4, the SSID symbol table.
int ReadMapList(Station& st, const std::string& name);
// ReadMapList, then (take_view) the centre, range and cursor from view 1, the range rounded
// down to a power of two, and the map drawn. 0 or kErrNotFound.
int LoadMapList(Station& st, const std::string& name, bool take_view);
// Start-up: loads the configured MAPLIST, taking its view when no map centre was configured.
// With a centre configured, a missing list shows "FILE NOT FOUND" and "MAPLIST.VLK" is loaded
// instead. 0 or kErrNotFound (start-up then applies its rule for a missing list).
int StartMapList(Station& st);

// Reads a map file into a slot (the slot is replaced only when the file was read).
// 0 or kErrNotFound.
int ReadMapFile(Station& st, const std::string& name, MapSlot& slot);
// The path of a map file name: in "MAPS" unless it names its own place.
std::string MapFilePath(const std::string& name);

// Chooses the MAPLIST entry for the current view (the last entry that covers it) and sets
// cos_lat; keeps the choice when keep_choice is set. The screen becomes the map screen.
void SelectMap(Station& st);
// Makes the chosen map current, loading it into a slot when none holds it. A missing file
// makes slot 0 current after a 1-second wait and returns kErrNotFound; when no map was ever
// loaded the program ends (ProgramEnd). Sets the view's map_scale. Draws nothing else.
int FindOrLoadMap(Station& st);
// Altmap and Overlay: shows all stations, swaps the choice with the alternate and redraws
// (over the screen for an overlay); the next map selection chooses afresh.
void ShowAlternateMap(Station& st, RedrawKind kind);
// Ends the program (ProgramEnd) after writing the message on a cleared screen and on
// standard error: for the map files the program cannot run without.
[[noreturn]] void StopWithMessage(Station& st, const std::string& message);

// The slot that is drawn: the locked slot, else the current one.
MapSlot& DrawnSlot(Station& st);

}  // namespace velk
