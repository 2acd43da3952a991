// The map commands menu (MAPcmds) and the FEATURES menu.
#pragma once

#include <string>

namespace velk {

struct Station;

constexpr const char* kMapMenuText = "MAPcmds:  Altmap, Brdrs, Features, Hrchry, Lock, Overlay, Plots, Save";
constexpr const char* kFeaturesMenuText =
    "FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint";
constexpr const char* kSaveViewQuestion = "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9";

// Shows the MAPcmds menu and carries out the answer; true when the answer was Plots, whose
// menu the caller shows.
bool MapMenu(Station& st);
// One answer of the MAPcmds menu (upper-cased letter); an unknown answer does nothing.
// True for Plots, which is left to the caller.
bool MapCommand(Station& st, const std::string& answer);
// Shows the FEATURES menu and carries out the answer.
void FeaturesMenu(Station& st);
// One answer of the FEATURES menu: toggles the switch and redraws what it changes.
void FeatureCommand(Station& st, const std::string& answer);

// ChgMpLst: asks for another MAPLIST extension and loads that list with its view. A missing
// list brings back "MAPLIST.VLK" when a view is set, else ends the program (ProgramEnd).
void ChangeMapList(Station& st);

}  // namespace velk
