// The one aggregate of process-wide state: lists, settings, display, timers and shared values.
#pragma once

#include <filesystem>
#include <string>

#include "core/hooks.h"
#include "app/keystep.h"
#include "core/layout.h"
#include "core/lists.h"
#include "app/mainloop.h"
#include "core/settings.h"
#include "core/trap.h"
#include "housekeeping/housekeeping.h"
#include "housekeeping/schedule_state.h"
#include "link/tnc.h"
#include "map/mapfiles.h"
#include "map/view.h"
#include "protocol/intake.h"
#include "protocol/messages.h"
#include "screens/screen_state.h"

namespace velk {

class Platform;

// Display state, set once by the display detection.
struct DisplayState {
  std::string display_class = "VGA";   // "VGA", "EGA" or "CGA"
  int map_half_height = 175;           // 175 or 100
  double vertical_scale = 1;           // 1 or 0.5714286
  int char_height = 14;                // 14 (25 rows) or 8
  bool two_colour = false;
  int second_page = 0;
  int current_page = 0;
  int text_rows_detected = 25;         // 43 when the adapter took 80x43
  int bottom_row = 25;                 // R: the current number of text rows
};

struct Station {
  Platform* platform = nullptr;
  std::filesystem::path home;          // the station directory
  std::string version = "6.8a";

  Lists lists;
  TimeStamps stamps;
  Settings settings;
  DisplayState display;
  ScreenLayout layout;                 // pixel metrics of the text bands
  LoopState loop;                      // main-loop timers and flags
  TrapState trap;                      // what the error trap's report shows
  Hooks hooks;                         // subsystem calls wired at start-up
  TransmitSchedule schedule;           // own transmission timers
  HousekeepingState housekeeping;      // the five-second step
  LinkState link;                      // TNC link: line assembly, port health
  MapView map;
  MapFiles maps;                       // map list, map store and map drawing state
  IntakeState intake;                  // monitor-line intake
  MessagesState messages;              // message line counter, new-bulletin flag
  KeyState keys;                       // the keyboard step's queued key and timers
  ScreenState screens;                 // list screen pages, hook cursor, help window

  // Shared values.
  std::string input;                   // last key, or the last line read from a port
  std::string commit_record;           // 80 columns in the P-List layout
  std::string pending_command;         // last command key, upper-cased; "X" forces a send
  std::string screen_name = "MAP";
  std::string trace;                   // routine trace shown by the error trap
  int last_error = 0;
  int error_count = 0;
};

}  // namespace velk
