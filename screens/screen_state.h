// What the list screens and the help keep between draws: page ends, hook cursor, help window.
#pragma once

#include <string>

#include "core/display_state.h"

namespace velk {

// The list screens share the page starts kept in Lists (latest_first, posits_first, all_first).
struct ScreenState {
  int latest_last = 0;          // last LATEST index on the page (LATEST, HEARD, DIGIS)
  int posits_last = 0;          // last P-List index on the page
  int all_last = 0;             // last ALL index on the page
  int dx_mail_first = 0;        // DX mail rows (the DIGIS rows in DX mode)
  int dx_mail_count = 0;
  std::string all_filter;       // first 9 characters of the station the ALL screen is limited to
  double hook_x = 131;          // hook cursor centre, pixels
  double hook_y = 63;           // 4.5 text lines at a 14-pixel line
  int hook_step = 1;            // direction of the last hook cursor step: 1 down, -1 up
  Screen hook_screen = Screen::Map;  // the list screen the hook cursor was placed on
  int hooked_latest = -1;       // LATEST row hooked on the LATEST, HEARD or DIGIS screen
  int help_index = 0;           // on-screen help window: first entry shown, 0 hidden
};

}  // namespace velk
