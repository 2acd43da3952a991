// Start-up: display detection with its fall-backs, the text layout, and the start-up sequence.
#include "app/startup.h"

#include <iostream>

#include "persist/config.h"
#include "app/firstrun.h"
#include "core/hooks.h"
#include "housekeeping/housekeeping.h"
#include "app/keystep.h"
#include "core/layout.h"
#include "app/program.h"
#include "core/station.h"
#include "link/tnc.h"
#include "map/mapfiles.h"
#include "map/plot.h"
#include "map/view.h"
#include "protocol/messages.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "screens/status_line.h"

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

}  // namespace

ScreenLayout ComputeLayout(const DisplayState& d) {
  const int h = d.char_height;
  const int r = d.bottom_row;
  ScreenLayout m;
  m.h1 = h;
  m.h2 = 2 * h;
  m.h3 = 3 * h;
  m.h4 = 4 * h;
  m.h5 = 5 * h;
  m.h3_plus4 = 4 + 3 * h;
  m.r7 = h * (r - 7);
  m.r6 = h * (r - 6);
  m.r4 = h * (r - 4);
  m.r3 = h * (r - 3);
  m.r2 = h * (r - 2);
  m.r1 = h * (r - 1);
  m.r1_less1 = h * (r - 1) - 1;
  m.r_less1 = h * r - 1;
  return m;
}

void DetectDisplay(Station& st) {
  Platform& p = *st.platform;
  DisplayState& d = st.display;
  if (!(p.SetGraphicsMode(GraphicsMode::Ega350) && p.SetPalette(6, 6))) d.display_class = "EGA";

  if (d.display_class == "EGA") {
    if (p.SetGraphicsMode(GraphicsMode::Ega200)) {
      // The 640x200 mode gets the 200-line geometry, so every text row stays on the screen.
      d.map_half_height = kLowResHalfHeight;
      d.vertical_scale = kLowResScale;
      d.char_height = kLowResCharHeight;
    } else {
      d.display_class = "CGA";
    }
  }

  if (d.display_class == "CGA") {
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

void SetTextRows(Station& st, int rows) {
  DisplayState& d = st.display;
  d.bottom_row = rows;
  st.layout = ComputeLayout(d);
  if (!st.platform) return;
  Platform& p = *st.platform;
  p.SetTextRows(rows);
  Framebuffer& fb = p.Screen();
  SetTextLayout(fb, rows, d.char_height);
  if (d.display_class == "VGA") p.SetPalette(6, 6);
  const char* message =
      rows == 43 ? "HIGH RESOLUTION 43 LINE MODE.  Hit any VELK command to continue..."
                 : "LOW res 25 line mode.  Hit any VELK command to continue...";
  PutText(fb, 15, 10, message, fb.fg, fb.bg);
}

void WireSubsystems(Station& st) {
  // Each subsystem that is built sets its hooks here.
  Hooks& h = st.hooks;
  h.open_ports = OpenPorts;
  h.flush_tnc = FlushTnc;
  h.tnc_drain = TncDrain;
  h.watch_ports = KeepPortsOpen;
  st.intake.hooks.terminal_mode = [](Station& s, const std::string& kind) {
    TerminalMode(s, kind, s.link.line);
  };
  h.housekeeping = [](Station& s) { HousekeepingDue(s); };
  h.make_stamps = MakeStamps;
  h.draw_unit = DrawRow;
  h.keep_in_view = KeepRowInView;
  h.mouse_reader = ReadSerialMouse;
  h.pointer = PollWindowMouse;
  h.load_map_list = StartMapList;
  h.send_messages = SendMessages;
  st.intake.hooks.message = HandleMessageLine;
  h.config_name = [](Station& s, const std::string& sw) { ConfigName(s, sw); };
  h.apply_defaults = ApplyDefaults;
  h.read_config = [](Station& s) { ReadConfig(s); };
  h.first_run_setup = FirstRunSetup;
  h.key_step = KeyStep;
  h.draw_mode_status = DrawStatusLine;
}

void Startup(Station& st, const RunOptions& options) {
  Platform& p = *st.platform;
  Hooks& h = st.hooks;

  // 1-2. Version, row count, every table at its capacity.
  st.version = "6.8a";
  st.display.bottom_row = 25;
  AllocateLists(st.lists);
  // 3. Tones are always queued in the background by the platform.
  // 4. Map list name and the 350-line display values.
  st.settings.maplist_name = "MAPLIST.VLK";
  st.display.display_class = "VGA";
  st.display.map_half_height = 175;
  st.display.vertical_scale = 1;
  st.display.char_height = 14;
  // 5-6.
  DetectDisplay(st);
  st.settings.text_rows_setting = st.display.text_rows_detected;
  CaptureCursorImage(st);
  // 7. From here on failures go through the error trap (core/trap.h).

  // 8.
  CallHook(h.config_name, st, options.config_switch);
  SetTextRows(st, st.display.bottom_row);
  CallHook(h.apply_defaults, st);
  CallHook(h.make_stamps, st);
  Framebuffer& fb = p.Screen();
  PutText(fb, st.display.bottom_row, 1, kSuspendedLine, fb.fg, fb.bg);
  FrameRow(st, st.display.bottom_row, 12);
  CallHook(h.load_glyphs, st);

  // 9. The configuration, or the first-run questions when it is missing.
  st.last_error = 0;
  if (h.read_config) {
    h.read_config(st);
    if (st.last_error == kErrNotFound) CallHook(h.first_run_setup, st);
  }

  // 10-11. The map list; without one and without a map centre nothing can be shown.
  st.loop.map_centre_unset = st.map.centre_lat == 0 && st.map.centre_lon == 0;
  if (h.load_map_list && h.load_map_list(st) == kErrNotFound) {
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

  // 12. Ports and TNC, then the map hint or the mode status line.
  CallHook(h.open_ports, st);
  if (st.loop.own_position_defaulted) {
    const int row = st.display.bottom_row - 2;
    Locate(fb, row, 1);
    PrintText(fb, std::string(kMapDefaultedLine) + kNonUsLine);
    const int h = st.display.char_height;
    Box(fb, 0, h * (row - 1), kScreenWidth - 1, h * (row + 1) - 1, 12);
  } else {
    CallHook(h.draw_mode_status, st);
  }
  // 13.
  CallHook(h.flush_tnc, st);
  p.Present();
}

}  // namespace velk
