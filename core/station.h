// The one aggregate of process-wide state: lists, settings, display, timers and shared values.
#pragma once

#include <filesystem>
#include <string>

#include "app/keystep_state.h"
#include "app/mainloop_state.h"
#include "core/display_state.h"
#include "core/lists_state.h"
#include "core/settings_state.h"
#include "core/trap_state.h"
#include "housekeeping/housekeeping_state.h"
#include "housekeeping/schedule_state.h"
#include "link/kiss_state.h"
#include "link/link_state.h"
#include "map/df_plots_state.h"
#include "map/capgrid_state.h"
#include "map/mapfiles_state.h"
#include "map/mouse_state.h"
#include "map/view_state.h"
#include "nav/df_unit_state.h"
#include "nav/nav_state.h"
#include "net/net_state.h"
#include "persist/persist_state.h"
#include "protocol/dx_state.h"
#include "protocol/intake_state.h"
#include "protocol/messages_state.h"
#include "protocol/queries_state.h"
#include "protocol/weather_state.h"
#include "screens/graph_page_state.h"
#include "screens/screen_state.h"
#include "screens/telemetry_page_state.h"
#include "screens/weather_page_state.h"

namespace velk {

class Platform;

struct Station {
  Platform* platform = nullptr;
  std::filesystem::path home;          // the station directory
  std::filesystem::path share_dir;     // the distributed files: maps not in home are read there
  std::string version = "6.8a";

  Lists lists;
  TimeStamps stamps;
  Settings settings;
  DisplayState display;
  ScreenLayout layout;                 // pixel metrics of the text bands
  LoopState loop;                      // main-loop timers and flags
  TrapState trap;                      // what the error trap's report shows
  TransmitSchedule schedule;           // own transmission timers
  HousekeepingState housekeeping;      // the five-second step
  LinkState link;                      // TNC link: line assembly, port health
  KissState kiss;                      // a KISS TNC: frame decoder, framing of sent text, counts
  MapView map;
  MouseState mouse;                    // serial mouse, window pointer, zoom bar
  MapFiles maps;                       // map list, map store and map drawing state
  CapGridState capgrid;                // CAP chart table
  IntakeState intake;                  // monitor-line intake
  MessagesState messages;              // message line counter, new-bulletin flag
  QueriesState queries;                // the query to send, the answer spread generator
  WeatherState weather;                // own weather station, last own report, alarm centring
  DxState dx;                          // DX-cluster intake: prefix table, database user
  KeyState keys;                       // the keyboard step's queued key and timers
  ScreenState screens;                 // list screen pages, hook cursor, help window
  WeatherPageState weather_page;       // the weather page's first station
  TelemetryPageState telemetry_page;   // the station the telemetry page shows
  GraphPageState graph_page;           // the graph page's series, span and time
  PersistState persist;                // backups, track history, logs, replay
  NavState nav;                        // GPS and position devices
  DfPlotsState df;                     // DF and coverage plots, fade points, own bearing timer
  DfUnitState df_unit;                 // DF unit on the second port
  NetState net;                        // network feed: server connection, own server port, gates

  // Shared values.
  std::string input;                   // last key, or the last line read from a port
  std::string commit_record;           // the GPS cycle's fix record (80 columns, P-List layout)
  std::string pending_command;         // last command key, upper-cased; "X" forces a send
  Screen screen = Screen::Map;         // what the screen shows
  std::string trace;                   // routine trace shown by the error trap
  int last_error = 0;
  int error_count = 0;
};

}  // namespace velk
