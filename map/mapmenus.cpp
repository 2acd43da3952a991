// The map commands menu (MAPcmds) and the FEATURES menu.
#include "map/mapmenus.h"

#include "core/prompts.h"
#include "map/menu_prompt.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "map/mapdraw_lines.h"
#include "map/mapfiles.h"
#include "map/plot.h"
#include "map/view.h"
#include "platform/platform.h"

namespace velk {

// Only the first letter of the answer counts, in either case. The empty answer that Enter or a
// time-out gives matches no branch, so nothing is done and false comes back.
bool MapCommand(Station& st, const std::string& answer) {
  MapFiles& mf = st.maps;
  MapView& view = st.map;
  const std::string a = Upper(Left(answer, 1));
  if (a == "A") {
    ShowAlternateMap(st, RedrawKind::Full);
  } else if (a == "O") {
    ShowAlternateMap(st, RedrawKind::Overlay);
  } else if (a == "B" || a == "H") {
    mf.borders_mode = true;
    mf.hierarchy = a == "H";
    if (mf.hierarchy) ShowBorders(st, true);
    ShowBorders(st, false);
  } else if (a == "F") {
    FeaturesMenu(st);
  } else if (a == "L") {
    Framebuffer& fb = st.platform->Screen();
    int edge = static_cast<int>(336 * K(st));
    // A slot of -1 means no lock. The box in colour 0 wipes the frame drawn in colour 15, so both
    // calls must keep the same corners.
    if (view.locked_slot >= 0) {
      view.locked_slot = -1;
      Box(fb, 1, 1, 639, edge, 0);
    } else {
      view.locked_slot = mf.current_slot;
      Box(fb, 1, 1, 639, edge, 15);
    }
  } else if (a == "P") {
    return true;  // the PLOTS menu is the caller's
  } else if (a == "S") {
    std::string n = Trim(Ask(st, kSaveViewQuestion));
    ClearPromptLine(st);
    if (!n.empty()) SaveView(st, static_cast<int>(Val(n)));
  }
  return false;
}

bool MapMenu(Station& st) { return MapCommand(st, MenuPrompt(st, kMapMenuText)); }

void FeatureCommand(Station& st, const std::string& answer) {
  MapFeatures& f = st.map.features;
  const std::string a = Upper(Left(answer, 1));
  if (a.empty()) return;
  // Becomes true only when calls, headings or labels go on. These add to the picture, so drawing
  // them over it is enough; anything switched off must vanish, which takes the full redraw at the
  // end.
  bool turned_on = false;
  switch (a[0]) {
    case 'A':
      f.all = !f.all;
      if (f.all) {
        f.borders = f.calls = f.headings = f.labels = f.roads = f.water = true;
        f.dim = false;
      } else {
        // Switching all off clears water, roads and labels only; borders, calls and headings stay
        // on.
        f.water = f.roads = f.labels = false;
      }
      break;
    case 'B': f.borders = !f.borders; break;
    case 'C': f.calls = !f.calls; turned_on = f.calls; break;
    case 'D': f.dim = !f.dim; break;
    case 'H': f.headings = !f.headings; turned_on = f.headings; break;
    case 'L': f.labels = !f.labels; turned_on = f.labels; break;
    case 'R': f.roads = !f.roads; break;
    case 'W': f.water = !f.water; break;
    case 'T':
      if (st.display.display_class != DisplayClass::Cga) {
        f.tint = !f.tint;
        st.settings.text_fg = f.tint ? 8 : 15;
        st.settings.text_bg = f.tint ? 15 : 0;
      }
      break;
    default: break;
  }
  if ((a == "C" || a == "H") && turned_on) {
    StationPass(st);
  } else if (a == "L" && turned_on) {
    DrawMapLabels(st);
  } else {
    SelectMapAndRedraw(st);
  }
}

void FeaturesMenu(Station& st) { FeatureCommand(st, MenuPrompt(st, kFeaturesMenuText)); }

void ChangeMapList(Station& st) {
  std::string& name = st.settings.maplist_name;
  std::string answer =
      Trim(Ask(st, "Current MAPLIST is " + name + ".  Enter another extension"));  // Esc: none
  ClearPromptLine(st);
  // Up to three characters replace what follows the eighth place of the name: "MAPLIST.VLK" with
  // "uk" becomes "MAPLIST.UK". The name is a reference to the setting, so the setting changes
  // before the list is known to exist.
  if (answer.empty() || answer.size() > 3) return;
  // The extension is padded to three places; the file name itself carries no blanks.
  name = RTrim(Left(Fit(name, 8), 8) + Fit(Upper(answer), 3));
  if (LoadMapList(st, name, true) == 0) return;
  // A centre other than 0, 0 means a view is already set, so a missing list costs only a notice
  // and the name goes back to the default.
  bool view_set = st.map.centre_lat != 0 || st.map.centre_lon != 0;
  if (view_set) {
    PromptFailure(st, "FILE NOT FOUND");
    name = kDefaultMapListName;
    return;
  }
  StopWithMessage(st, "Can't run without " + name + " file!");
}

}  // namespace velk
