// Map files: the MAPLIST, the vector map files, the choice of map for a view and the four-slot store.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/limits.h"
#include "map/mapfiles_state.h"
#include "platform/files.h"

namespace velk {

struct Station;

// Reads a MAPLIST file (a name in the station directory) into the list without touching the
// view: 0, or kErrNotFound when the file is missing (the list is then unchanged). A missing
// list, or one with a line that does not read, gives way to the distributed list of that
// name, with a notice naming the file and the line. Sets saved view 1, the default-list
// flag and, from line 4, the SSID symbol table.
int ReadMapList(Station& st, const std::string& name);
// ReadMapList, then (take_view) the centre, range and cursor from view 1, the range rounded
// down to a power of two, and the map drawn. 0 or kErrNotFound.
int LoadMapList(Station& st, const std::string& name, bool take_view);
// Start-up: loads the configured MAPLIST, taking its view when no map centre was configured.
// With a centre configured, a missing list shows "FILE NOT FOUND" and "MAPLIST.VLK" is loaded
// instead. 0 or kErrNotFound (start-up then applies its rule for a missing list).
int StartMapList(Station& st);

// The shipped map list for the region of a position (degrees, west positive): of the lists
// in the station directory, the one holding the smallest map around it. Empty name when no
// list has a map there.
struct MapListChoice {
  std::string name, region;
};
MapListChoice MapListForPosition(Station& st, double lat, double lon);

// Where a map file is read: the station directory's, else (a name in "MAPS") the distributed
// one of the same name in the share folder; the station directory's path when neither exists.
fs::path FindMapFile(const Station& st, const std::string& name);

// The view range (a power of two, miles) at which the most detailed map of the list read
// that covers a position (degrees, west positive) is drawn around it; 8192 when none does.
double DetailedRange(const Station& st, double lat, double lon);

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
