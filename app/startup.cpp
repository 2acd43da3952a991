// Start-up: display detection with its fall-backs, the text layout, and the start-up sequence.
#include "app/startup.h"
#include "app/demo_history.h"

#include "app/demo.h"

#include <iostream>

#include "persist/day_archive.h"
#include "persist/config.h"
#include "app/firstrun.h"
#include "housekeeping/housekeeping.h"
#include "core/layout.h"
#include "core/notices.h"
#include "core/prompts.h"
#include "app/program.h"
#include "core/station.h"
#include "core/status_line.h"
#include "link/tnc.h"
#include "map/mapfiles.h"
#include "map/plot.h"
#include "map/view.h"
#include "nav/gps_sim.h"
#include "protocol/messages.h"
#include "protocol/queries.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "core/status_line.h"
#include "core/lists.h"
#include "core/notices.h"
#include "core/trap.h"
#include "core/prompts.h"
#include "core/tones.h"

namespace velk {

namespace {

constexpr double kLowResScale = 0.5714286;  // 200 of 350 lines
constexpr int kLowResHalfHeight = 100;
constexpr int kLowResCharHeight = 8;

// Frames text row row across the screen in a colour.
void FrameRow(Station& st, int row, int colour) {
  const int h = st.display.char_height;
  Box(st.platform->Screen(), 0, h * (row - 1), kScreenWidth - 1, h * row - 1, colour);
}

// The first run's answers are kept at once; a file that cannot be written says why.
void SaveFirstRun(Station& st) {
  st.map.home_lat = st.map.centre_lat;
  st.map.home_lon = st.map.centre_lon;
  st.map.home_range = st.map.range;
  std::string why;
  if (WriteConfig(st, &why) == 0) return;
  st.persist.config.known = true;  // nothing saved yet: closing asks
  PromptFailure(st, "Config NOT saved to " + st.settings.config_name + " (" + why + ")!");
}

}  // namespace

void DetectDisplay(Station& st) {
  Platform& p = *st.platform;
  DisplayState& d = st.display;
  if (!(p.SetGraphicsMode(GraphicsMode::Ega350) && p.SetPalette(6, 6))) d.display_class = DisplayClass::Ega;

  if (d.display_class == DisplayClass::Ega) {
    if (p.SetGraphicsMode(GraphicsMode::Ega200)) {
      // The 640x200 mode gets the 200-line geometry, so every text row stays on the screen.
      d.map_half_height = kLowResHalfHeight;
      d.vertical_scale = kLowResScale;
      d.char_height = kLowResCharHeight;
    } else {
      d.display_class = DisplayClass::Cga;
    }
  }

  if (d.display_class == DisplayClass::Cga) {
    d.map_half_height = kLowResHalfHeight;
    d.vertical_scale = kLowResScale;
    d.char_height = kLowResCharHeight;
    d.text_rows_detected = 0;  // only the configuration sets it
    if (!p.SetGraphicsMode(GraphicsMode::Ega200)) {
      d.two_colour = true;
      p.SetGraphicsMode(GraphicsMode::Cga2);
    }
    return;
  }

  d.text_rows_detected = 43;
  if (!p.SetTextRows(43)) d.text_rows_detected = 25;
  p.SetTextRows(25);
  p.SetPalette(6, 6);
  d.second_page = 1;
  if (!p.SetPage(1, 1)) d.second_page = 0;
  d.current_page = 0;
  p.SetPage(0, 0);
}

void CaptureCursorImage(Station& st) {
  Framebuffer& fb = st.platform->Screen();
  Circle(fb, 4, 3, 4, 14);
  st.map.cursor_image = GetImage(fb, 0, 0, 8, 6);
  st.map.cursor_image_ready = true;
  FilledBox(fb, 0, 0, 8, 6, 0);  // the ring is put on the map by the cursor, not left here
}

void SetTextRows(Station& st, int rows, bool announce) {
  DisplayState& d = st.display;
  d.bottom_row = rows;
  st.layout = ComputeLayout(d);
  if (!st.platform) return;
  Platform& p = *st.platform;
  p.SetTextRows(rows);
  Framebuffer& fb = p.Screen();
  SetTextLayout(fb, rows, d.char_height);
  if (d.display_class == DisplayClass::Vga) p.SetPalette(6, 6);
  const char* message =
      rows == 43 ? "HIGH RESOLUTION 43 LINE MODE.  Hit any VELK command to continue..."
                 : "LOW res 25 line mode.  Hit any VELK command to continue...";
  if (announce) PutText(fb, 15, 10, message, fb.fg, fb.bg);
}

void Startup(Station& st, const RunOptions& options) {
  Platform& p = *st.platform;

  // The version, the row count, every table at its capacity.
  st.version = "6.8a";
  st.display.bottom_row = 25;
  AllocateLists(st.lists);
  // Tones are always queued in the background by the platform.
  // The map list name and the 350-line display values.
  st.settings.maplist_name = "MAPLIST.VLK";
  st.display.display_class = DisplayClass::Vga;
  st.display.map_half_height = 175;
  st.display.vertical_scale = 1;
  st.display.char_height = 14;
  // The display with its fall-backs, and the cursor ring.
  DetectDisplay(st);
  st.settings.text_rows_setting = st.display.text_rows_detected;
  CaptureCursorImage(st);
  // From here on failures go through the error trap (core/trap.h).

  // The configuration's name, the settings reset at every start, the time strings, and the
  // suspended-processing line; the glyph strokes are compiled into the symbol code.
  ConfigName(st, options.config_switch);
  SetTextRows(st, st.display.bottom_row, false);  // the start is no row switch
  ApplyDefaults(st);
  MakeStamps(st);
  SeedQueries(st.queries, p.DateText(), p.TimeText());  // the answer spread follows the start time
  Framebuffer& fb = p.Screen();
  PutText(fb, st.display.bottom_row, 1, kSuspendedLine, fb.fg, fb.bg);
  FrameRow(st, st.display.bottom_row, 12);

  // The configuration, or the first-run questions when it is missing.
  st.last_error = 0;
  ReadConfig(st);
  if (st.last_error == kErrNotFound) {
    FirstRunSetup(st);
    SaveFirstRun(st);
  }
  if (options.demo) WriteDemoHistory(st);
  // The track histories and logs of past days gathered, those past the retention removed.
  KeepDiskBounded(st);
  if (options.kiss) {  // for this run only, unless SETUP saves it
    st.settings.kiss = -1;
    st.settings.aea = st.settings.kam = 0;
    MarkSetupSaved(st);
  }

  // The network feed's server and port for this run, unless SETUP saves them.
  if (!options.net.empty()) st.net.settings.server = options.net;
  if (!options.net_listen.empty()) st.net.settings.listen = options.net_listen;
  if (options.net_demo) StartNetDemo(st);

  // The map list; without one and without a map centre nothing can be shown.
  st.loop.map_centre_unset = st.map.centre_lat == 0 && st.map.centre_lon == 0;
  if (StartMapList(st) == kErrNotFound) {
    if (st.loop.map_centre_unset) {
      ClearScreen(fb);
      const std::string message = "Can't run without " + st.settings.maplist_name + " file!";
      PrintText(fb, message);
      p.Present();
      std::cerr << message << std::endl;
      throw ProgramEnd{1};
    }
    PrintText(fb, "FILE NOT FOUND");
    st.settings.maplist_name = "MAPLIST.VLK";
  }

  // The ports and the TNC, then the map hint or the mode status line. The demo's simulated
  // GPS is a port of its own.
  if (Upper(Trim(st.settings.second_port)) == kGpsSimPort) RegisterGpsSimPort(st);
  OpenPorts(st);
  // The status line says so while the own station has no position.
  DrawStatusLine(st);
  if (!st.maps.list_notice.empty()) FailureNotice(st, st.maps.list_notice);
  // What the TNC said while it was set up is discarded, but for the packets it heard.
  FlushTnc(st);
  // A configuration with damaged lines says so where it stays seen.
  if (!st.persist.config.refused_notice.empty()) {
    FailureNotice(st, " " + st.persist.config.refused_notice);
    std::cerr << "velk: " << st.persist.config.refused_notice << std::endl;
  }
  p.Present();
}

}  // namespace velk
