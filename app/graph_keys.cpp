// Alt-G and the keys of the graph page: which station is graphed, and the way back.
#include "app/graph_keys.h"

#include "core/limits.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/view.h"
#include "persist/station_history.h"
#include "protocol/messages_screen.h"
#include "screens/graph_page.h"
#include "screens/list_screens.h"
#include "screens/telemetry_page.h"
#include "screens/weather_page.h"

namespace velk {

namespace {

constexpr char kEsc = 27;

// The station to graph: hooked, or the telemetry page's, or asked for; empty for none.
std::string GraphStation(Station& st) {
  const Lists& l = st.lists;
  if (l.hooked >= 0 && l.hooked <= l.plist_count && l.hooked < kListRows) return Fit(l.plist[l.hooked], 10);
  if (st.screen == Screen::Telemetry && !st.telemetry_page.station.empty()) return st.telemetry_page.station;
  const std::string answer = Upper(Trim(Ask(st, "Enter CALLSIGN to graph")));
  ClearPromptLine(st);
  return answer.empty() ? "" : Fit(answer, 10);
}

// Shows again the screen the graph page was opened from (the map for any other).
void ShowScreen(Station& st, Screen screen) {
  switch (screen) {
    case Screen::Weather: ShowWeatherPage(st); break;
    case Screen::Telemetry: ShowTelemetryPageOf(st, st.telemetry_page.station); break;
    case Screen::Posits: ShowPositsList(st); break;
    case Screen::Latest: ShowLatestList(st); break;
    case Screen::Heard: ShowHeardList(st); break;
    case Screen::Digis: ShowDigisList(st); break;
    case Screen::All: AllList(st, st.screens.all_filter); break;
    case Screen::Bulletins: ShowBulletinsScreen(st); break;
    case Screen::Messages: ShowMessagesScreen(st); break;
    case Screen::Mail: ShowMailScreen(st); break;
    default: SelectMapAndRedraw(st); break;
  }
}

}  // namespace

void GraphCommand(Station& st) {
  const std::string station = GraphStation(st);
  if (station.empty()) return;
  const StationHistory h = GatherStationHistory(st, station);
  OpenGraphPage(st, station, h.weather, h.telemetry, h.damaged);
}

bool GraphScreenKey(Station& st, const std::string& key) {
  if (key == std::string(1, kEsc)) {
    ShowScreen(st, st.graph_page.back);
    return true;
  }
  return GraphPageKey(st, key);
}

}  // namespace velk
