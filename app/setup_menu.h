// The SETUP menu and the GPS OPTIONS, MODES, OTHER SETTINGS and packet forms menus under it.
#pragma once

#include <string>

namespace velk {

struct Station;

// What the keyboard step does after the SETUP menu.
enum class SetupAfter {
  Nothing,
  Save,         // "SAVE": run SaveConfig
  ShowPosits,   // "POSrate", or the grid-square switch: the POSITS screen and the controls line
};

// The SETUP menu (Alt-S): each item sets its settings at once. Afterwards the bottom row is
// cleared.
SetupAfter SetupMenu(Station& st);
void GpsOptionsMenu(Station& st);
// The Alt-S command: the SETUP menu, then the save after its SAVE item. Returns what the
// keyboard step shows next.
SetupAfter SetupCommand(Station& st);
// A keyboard step that knows only Alt-S, for a program without the full command dispatcher:
// one key is polled (unless the input text holds one) and every other key does nothing.
void SetupOnlyKeyStep(Station& st);
// Returns true when the POSITS screen is to be shown next (the grid-square switch).
bool ModesMenu(Station& st);
void OtherSettingsMenu(Station& st);
// "Packet forms: as written / current": "A" sends the station's own forms, "C" today's forms
// (the own position with "=" or "@", messages and objects with their leading ":" and ";").
// Any other answer leaves the setting.
void PacketFormsMenu(Station& st);
// "Labels: as written / spread" (OTHER SETTINGS, Labels...): "A" writes each station's label
// right of its symbol, "S" moves a label that would touch another to a free side of its
// symbol, or leaves it out. Any other answer leaves the setting. True when it changed.
bool StationLabelsMenu(Station& st);

// The 6-character grid locator of a position (longitude positive west).
std::string GridLocator6(double lat, double lon);

}  // namespace velk
