// The symbol menus (ChooseSymbol) and the SHOW JUST menu that uses them.
#include <string>

#include "core/prompts.h"
#include "map/menu_prompt.h"
#include "core/station.h"
#include "core/text.h"
#include "map/plot.h"
#include "map/symbols.h"
#include "map/view.h"

namespace velk {

// keys and symbols run in parallel: the answer's position in keys picks the character at the same
// position in symbols. In the buildings menu "H" is at index 1 of "FHLQSY" and gives 'h'. An
// empty, longer or unlisted answer gives "".
std::string SymbolForAnswer(const std::string& keys, const std::string& symbols,
                            const std::string& answer) {
  if (answer.size() != 1) return "";
  const size_t at = keys.find(answer[0]);
  if (at == std::string::npos || at >= symbols.size()) return "";
  return std::string(1, symbols[at]);
}

namespace {

struct SymbolMenu {
  const char* prompt;
  const char* keys;
  const char* symbols;  // '.' opens the next menu named in Next()
};

const SymbolMenu kSymbols = {"SYMBOLS:  Bldings, DF, Fire, Mobiles, Objects, Packet, Special, WX",
                             "DFLMOPSW", "\\:L....W"};
const SymbolMenu kBuildings = {"BUILDINGS:  FireDept, Hospital, Lighthouse, QTH, School, Yagi-qth",
                               "FHLQSY", "dhL-Ky"};
const SymbolMenu kSpecial = {"SPECIAL:  Ant, Buoy, IOTA, Milepost, School, VorTac", "ABIMSV", "rNimKV"};
// Here the '.' under X is a real symbol, the diagonal cross, and not a way into another menu.
const SymbolMenu kObjects = {"OBJECTs: 0-9, Area, Bars, Circle, Dot, Hump, J, Kross, Quake, U, X, Z",
                             "0123456789ABCDHJKQUXZ", "0123456789l!o/),+Qu.z"};
const SymbolMenu kMobiles = {"MOBILES:  Air Balloon Helo biKe Orbiting Pwrboat Rail Sail Vehicls...",
                             "ABHKOPRSV", "'OXbSs=Y."};
const SymbolMenu kVehicles = {"VEHICLES:  Amblnce, Bus, Car, Firetrk, Jeep, LETTERS..., RV, Truck, Van",
                              "ABCFJLRTV", "aU>fj.Rkv"};
const SymbolMenu kLetters = {"SELECT VEHICLE LETTER between A - J", "ABCDEFGHIJ", "ABCDEFGHIJ"};
const SymbolMenu kPacket = {"PACKET TYPES:  BBS, Digi, Gate, Mbox, Node, Portable, QTH, TcpIp, dXcluster",
                            "BDGMNPQTX", "[#&]x;-}%"};
const SymbolMenu kWeather = {"WEATHER: Cloudy slEEt Fog snOw PrtlyCdy Rain Storms... $unny Wx-rept",
                             "CEFOPRS$W", "(e{*p\".$_"};
const SymbolMenu kStorms = {"STORMS:  Advisry, Emrgncy, Floods, Gale, Hurricane, torNado, Quake, Tstorm",
                            "AEFGHNQT", "<!wg@tQT"};

// The menu an answer of a menu opens, or nullptr.
const SymbolMenu* Next(const SymbolMenu* menu, const std::string& answer) {
  // Menus are told apart by address, so callers must pass the kXxx objects themselves and not
  // copies. B has no entry in the keys of kSymbols and works only through this function.
  if (menu == &kSymbols) {
    if (answer == "B") return &kBuildings;
    if (answer == "M") return &kMobiles;
    if (answer == "O") return &kObjects;
    if (answer == "P") return &kPacket;
    if (answer == "S") return &kSpecial;
  }
  if (menu == &kMobiles && answer == "V") return &kVehicles;
  if (menu == &kVehicles && answer == "L") return &kLetters;
  if (menu == &kWeather && answer == "S") return &kStorms;
  return nullptr;
}

}  // namespace

// Each answer either leads one menu deeper or ends the choice; there is no way back up. An answer
// the current menu does not know ends it with "", which callers take as no choice.
std::string ChooseSymbol(Station& st) {
  const SymbolMenu* menu = &kSymbols;
  while (menu) {
    const std::string answer = Upper(MenuPrompt(st, menu->prompt));
    if (const SymbolMenu* next = Next(menu, answer)) {
      menu = next;
      continue;
    }
    // This has to come before the table lookup, which would answer W with the symbol 'W' and leave
    // the weather menu closed.
    if (menu == &kSymbols && answer == "W") {
      menu = &kWeather;
      continue;
    }
    const std::string symbol = SymbolForAnswer(menu->keys, menu->symbols, answer);
    // A '.' that only marks a submenu must not get out as a symbol, but the one from kObjects
    // must.
    return symbol == "." && menu != &kObjects ? "" : symbol;
  }
  return "";
}

void ShowJustMenu(Station& st) {
  const std::string answer = MenuPrompt(st, "SHOW JUST:  Latest, Mobiles, WX or Symbol");
  PlotState& ps = st.map.plot;
  if (answer == "L" || answer == "M" || answer == "W") {
    // Three-character filters such as "DoM" cannot be confused with a symbol filter, which is one
    // character long.
    ps.filter = "Do";
    ps.filter += answer;
    st.settings.show_all = 0;
    if (answer == "L") st.settings.fade = -1;
  } else if (answer == "S") {
    const std::string symbol = ChooseSymbol(st);
    // A broken-off choice keeps the previous filter and show_all, yet the command is still
    // recorded and the screen still redrawn below.
    if (!symbol.empty()) {
      ps.filter = symbol;
      st.settings.show_all = 0;
    }
  } else {
    return;  // Enter or another key: nothing
  }
  st.pending_command = "J";
  if (st.screen == Screen::Posits || st.screen == Screen::PositsJust) ShowFilteredPList(st);
  else SelectMapAndRedraw(st);
}

}  // namespace velk
