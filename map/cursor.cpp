// The map cursor: exclusive-or cursor and readout, map keys, station pick, hooked band, mouse.
#include <cmath>

#include "core/station.h"
#include "core/clock.h"
#include "core/text.h"
#include "map/bearing_fix.h"
#include "map/grid_plots.h"
#include "map/ngr.h"
#include "map/view.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "protocol/position.h"

namespace velk {

namespace {

// The cursor, its ring and its readout are drawn only over the map itself: not over a list
// screen, nor over the on-screen help window, which takes the readout's place.
bool CursorShown(const Station& st) { return st.screen == Screen::Map; }
bool ReadoutShown(const Station& st) { return CursorShown(st) && st.screens.help_index == 0; }


// Drawing by exclusive-or means that a second call at the same pixel takes the cursor off and
// restores the map. The offsets 4 and 3 put the ring's centre, drawn at (4, 3) in InitCursorImage,
// on the cursor.
void CursorXor(Station& st) {
  MapView& v = st.map;
  if (!v.cursor_image_ready) InitCursorImage(st);
  PutImageXor(MapScreen(st), RoundPixel(v.cursor_x) - 4, RoundPixel(v.cursor_y) - 3, v.cursor_image);
}

void WriteReadout(Station& st) {
  MapView& v = st.map;
  const std::string lat = LatitudeText(v.cursor_lat), lon = LongitudeText(v.cursor_lon);
  MapText(st, 1, 1, " Rng" + Right("  " + NumText(v.range), 4) + " Miles  ");
  MapText(st, 2, 1, " Lat  " + Left(lat, 2) + " " + Right(lat, 6));
  MapText(st, 3, 1, " Lon " + Left(lon, 3) + " " + Right(lon, 6));
  Box(MapScreen(st), 0, 0, 123, 3 * H(st), 12);
  FixReadout(st);
  if (v.grid_locator && !InNgrArea(v.cursor_lat, v.cursor_lon)) ShowLocator(st);
  else ShowNgr(st);
  v.readout_pending = false;
}

}  // namespace

void InitCursorImage(Station& st) {
  Framebuffer scratch;
  ResetFramebuffer(scratch, kScreenWidth, MapScreen(st).height);
  Circle(scratch, 4, 3, 4, 14);
  st.map.cursor_image = GetImage(scratch, 0, 0, 8, 6);
  st.map.cursor_image_ready = true;
}

// Takes the cursor off at its old pixels, projects cursor_lat and cursor_lon, and draws it at the
// new ones. On entry cursor_x and cursor_y must still hold the drawn place, so callers change the
// degrees and leave the pixels alone; otherwise the first exclusive-or would add a stray ring.
void PlotCur(Station& st) {
  st.trace = "back in PlotCur";
  MapView& v = st.map;
  const bool shown = CursorShown(st);
  if (shown && InCursorWindow(st, v.cursor_x, v.cursor_y)) CursorXor(st);
  v.cursor_x = ProjectLon(st, v.cursor_lon);
  v.cursor_y = ProjectLat(st, v.cursor_lat);
  if (InCursorWindow(st, v.cursor_x, v.cursor_y)) {
    if (v.perspective) ProjectPerspective(st, v.cursor_x, v.cursor_y);
    if (shown) CursorXor(st);
  }
  v.cursor_text = LatitudeText(v.cursor_lat) + "/" + LongitudeText(v.cursor_lon);
  // The readout waits for a pause in the keys, so a held arrow key moves the cursor without
  // rewriting the text at each step. The absolute value lets a clock that has jumped back count as
  // a pause too.
  if (ReadoutShown(st) && std::fabs(Now(st) - v.last_key_s) > 0.15) WriteReadout(st);
  else v.readout_pending = true;
}

// PlotCur has the longer limit of 0.15 s: between 0.1 and 0.15 s the cursor is redrawn in place,
// the readout stays pending and the next tick tries again.
void ReadoutTick(Station& st) {
  if (st.map.readout_pending && ReadoutShown(st) && std::fabs(Now(st) - st.map.last_key_s) > 0.1) PlotCur(st);
}

// dx and dy are pixels, right and down positive. Latitude grows upward and longitude westward,
// hence the subtractions: with SK at 100, dx = 5 takes 0.05 off the longitude. SK must not be
// zero.
void MoveCursor(Station& st, double dx, double dy) {
  st.map.cursor_lat -= dy / st.map.SK;
  st.map.cursor_lon -= dx / st.map.SK;
  PlotCur(st);
}

void Zoom(Station& st, double factor) {
  MapView& v = st.map;
  v.range *= factor;
  v.centre_lat = v.cursor_lat;
  v.centre_lon = v.cursor_lon;
  SelectMapAndRedraw(st);
}

// Toggles the hook on the station near the cursor, within 0.0512 degrees each way at range 64.
// True with hooked at -1 means the station was let go; false means nothing was near, and a former
// hook is dropped. The scan runs from the last row back, so the highest row number in reach is
// taken.
bool PickStation(Station& st) {
  const MapView& v = st.map;
  const double near = v.range * 0.0008;
  for (int i = std::min(st.lists.plist_count, kListRows - 1); i >= 0; --i) {
    const RecordPosition p = TextToPosition(st.lists.plist[i]);
    if (std::fabs(p.lat - v.cursor_lat) < near && std::fabs(p.lon - v.cursor_lon) < near) {
      st.lists.hooked = st.lists.hooked == i ? -1 : i;
      return true;
    }
  }
  st.lists.hooked = -1;
  const int h = H(st), r = R(st);
  MapText(st, r - 3, 1, "Nothing found...");
  Box(MapScreen(st), 0, h * (r - 4), 128, h * (r - 3), 10);
  return false;
}

void ShowHooked(Station& st, int row) {
  if (row < 0 || row >= kListRows) return;
  MapView& v = st.map;
  Framebuffer& fb = MapScreen(st);
  const std::string rec = Fit(st.lists.plist[row], kPListWidth);
  const int h = H(st), r = R(st);
  const bool hooked = row == st.lists.hooked;

  const RecordPosition pos = TextToPosition(rec);
  if (pos.lat != 0 || pos.lon != 0) {
    v.cursor_lat = pos.lat;
    v.cursor_lon = pos.lon;
  } else {
    v.cursor_lat = v.centre_lat;
    v.cursor_lon = v.centre_lon;
  }
  // Must come before the ring below, which is centred on the pixels PlotCur computes.
  PlotCur(st);

  int band = hooked ? 14 : 10;
  // Column 44 holds the record's symbol; an underscore there overrides the hooked colour as well.
  if (Mid(rec, 44, 1) == "_") band = 9;
  MapText(st, r - 3, 1, hooked ? " Hooked " : " Cursr@ ");
  if (CursorShown(st)) {
    if (v.ring_drawn) Circle(fb, v.ring_x, v.ring_y, 20, 0);
    v.ring_x = RoundPixel(v.cursor_x);
    v.ring_y = RoundPixel(v.cursor_y);
    Circle(fb, v.ring_x, v.ring_y, 20, band);
    v.ring_drawn = true;
  } else {
    v.ring_drawn = false;  // a list screen: the ring is drawn with the map again
  }
  // This text row is shared out by column: name 9-17, path 18-41, heard counts 42-79. The 24
  // spaces wipe the former path.
  MapText(st, r - 3, 9, Mid(rec, 1, 9) + Spaces(24));
  MapText(st, r - 2, 1, Left(" Pos:" + Mid(rec, 18) + Spaces(60), 75));

  int latest = -1;
  // Both lists are matched on the first ten columns, padded by Fit so that short rows can compare
  // equal. Row 0 of the latest list shows its beacon but gets no path or heard counts.
  const std::string key = Left(rec, 10);
  for (int i = 0; i <= st.lists.latest_count && i < kListRows; ++i) {
    if (Left(Fit(st.lists.latest[i], 10), 10) == key) {
      latest = i;
      break;
    }
  }
  if (latest >= 0) {
    MapText(st, r - 1, 1, " Bcn:" + Left(Mid(st.lists.latest[latest], 18), 74));
    if (latest > 0 && st.settings.dx_mode == 0) {
      const std::string& digis = st.lists.digis[latest];
      const int gt = Instr(digis, ">");
      MapText(st, r - 3, 18, gt > 0 ? Fit(Mid(digis, gt), 24) : Spaces(24));
      MapText(st, r - 3, 8, Fit(Left(digis, 1), 1));
    } else {
      MapText(st, r - 3, 18, Spaces(24));
    }
  } else {
    MapText(st, r - 1, 1, Spaces(80));
  }
  Box(fb, 0, h * (r - 3), 639, h * (r - 1) - 1, band);

  if (latest > 0) {
    std::string heard = " Heard: ";
    const int newest = st.lists.heard_slots;
    // Newest slot first and at most ten, fewer when heard_slots is below 10. Each count takes
    // three columns, so ten of them and the eight of the heading make the 38 that the other branch
    // blanks.
    for (int slot = newest; slot >= 1 && slot > newest - 10 && slot < kHeardSlots; --slot) {
      const int n = latest < kHeardStations ? st.lists.heard[slot][latest] : 0;
      heard += n == 0 ? " . " : Right("  " + IntText(n), 2) + " ";
    }
    MapText(st, r - 3, 42, heard);
  } else {
    MapText(st, r - 3, 42, Spaces(38));
  }
  Box(fb, 0, h * (r - 4), 639, h * (r - 3), band);
  Line(fb, 332, h * (r - 4), 332, h * (r - 3), band);
  if (hooked) {
    MapText(st, r, 1,
            " HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook ");
    Box(fb, 0, h * (r - 1), 639, h * r - 1, 14);
  } else {
    MapText(st, r, 1, Spaces(80));
  }
}

// Steps past either end wrap round. With nothing hooked (-1), a step of 1 gives row 0 and a step
// of -1 gives -2, which becomes the last row. hooked is set before ShowHooked, which compares its
// row with it to choose the commands.
void StepHooked(Station& st, int step) {
  const int last = std::min(st.lists.plist_count, kListRows - 1);
  int next = st.lists.hooked + step;
  if (next > last) next = 0;
  if (next < 0) next = last;
  st.lists.hooked = next;
  ShowHooked(st, next);
  const RecordPosition pos = TextToPosition(st.lists.plist[next]);
  if (StationOffScreen(st, pos.lat, pos.lon)) {
    // Above the hooked station's band, so that its commands on the last row stay readable.
    const int h = H(st), row = R(st) - 4;
    MapText(st, row, 1,
            " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ");
    Box(MapScreen(st), 0, h * (row - 1), 639, h * row - 1, 14);
  }
}

// Extended keys arrive as a NUL followed by the scan code, others as one character. A handled key
// sets last_key_s after its action, and PlotCur measures the readout's delay from there.
bool MapKey(Station& st, const std::string& key) {
  MapView& v = st.map;
  bool handled = true;
  auto view = [&](double lat, double lon, double range) {
    v.centre_lat = lat;
    v.centre_lon = lon;
    v.range = range;
    SelectMapAndRedraw(st);
  };
  if (key.size() == 2 && key[0] == '\0') {
    const int scan = static_cast<unsigned char>(key[1]);
    switch (scan) {
      case scan::kRight: MoveCursor(st, 5, 0); break;
      case scan::kLeft: MoveCursor(st, -5, 0); break;
      case scan::kDown: MoveCursor(st, 0, 5); break;
      case scan::kUp: MoveCursor(st, 0, -5); break;
      case scan::kHome: Zoom(st, 1); break;
      case scan::kPgUp: Zoom(st, 2); break;
      case scan::kPgDn: Zoom(st, 0.5); break;
      case scan::kCtrlPgUp: Zoom(st, 8); break;
      case scan::kCtrlPgDn: Zoom(st, 0.125); break;
      case scan::kEnd: view(v.home_lat, v.home_lon, v.home_range); break;
      case scan::kF1 + 8:  // F9
        ZoomToFit(st);
        SelectMapAndRedraw(st);
        break;
      default: handled = false; break;
    }
  } else if (key.size() == 1) {
    const char c = key[0];
    switch (c) {
      case '6': v.cursor_lon -= 20 / v.SK; PlotCur(st); break;
      case '4': v.cursor_lon += 20 / v.SK; PlotCur(st); break;
      case '2': v.cursor_lat -= 20 / v.SK; PlotCur(st); break;
      case '8': v.cursor_lat += 20 / v.SK; PlotCur(st); break;
      case 27:
        v.cursor_lat = v.centre_lat;
        v.cursor_lon = v.centre_lon;
        PlotCur(st);
        break;
      case '1': case '3': case '5': case '7': case '9': {
        const int n = c - '0';
        // A saved latitude of 0 marks an empty slot; the key still counts as handled.
        if (v.saved_lat[n] != 0) view(v.saved_lat[n], v.saved_lon[n], v.saved_range[n]);
        break;
      }
      case 'Y':
      case 'y':
        v.perspective = !v.perspective;
        SelectMapAndRedraw(st);
        break;
      case '\r': {
        // PickStation overwrites hooked, so the former row is kept to tell three cases apart: a
        // new hook, the same station let go, and a miss that drops the old hook.
        const int before = st.lists.hooked;
        const bool found = PickStation(st);
        if (st.lists.hooked >= 0) {
          ShowHooked(st, st.lists.hooked);
        } else if (found && before >= 0) {
          ShowHooked(st, before);  // let go: shown as under the cursor, without its commands
        } else if (before >= 0) {
          MapText(st, R(st), 1, Spaces(80));  // the hooked station's commands go with it
        }
        break;
      }
      case '+': StepHooked(st, 1); break;
      case '-': StepHooked(st, -1); break;
      default: handled = false; break;
    }
  } else {
    handled = false;
  }
  if (handled) v.last_key_s = Now(st);
  return handled;
}

// --- Mouse ---

void MouseReport(Station& st, int dx, int dy, bool left, bool right) {
  MapView& v = st.map;
  if (dx != 0 || dy != 0) MoveCursor(st, dx, dy);
  const bool on_map = st.screen == Screen::Map;
  // Clicks become keys in st.input, so they have the same effect as typing. The movement was
  // applied first, so a click acts where the report ends.
  if (left) {
    if (st.mouse.zoom_bar) {
      // The edges are 24 pixels apart, three text columns, and each one passed doubles the factor:
      // x = 300 passes 248, 272 and 296, giving 1/16 * 8 = 1/2, under the label .5.
      static const double kEdges[] = {224, 248, 272, 296, 320, 344, 368, 392, 416, 440};
      double factor = 1.0 / 32;
      const double x = v.cursor_x;
      if (x >= 224) {
        factor = 1.0 / 16;
        for (int i = 1; i < 10 && x > kEdges[i]; ++i) factor *= 2;
        if (x > 440) factor = 32;
      }
      v.range *= factor;
      // Back to the place of the right click: the Home key then runs Zoom with factor 1, which
      // centres there at the new range.
      v.cursor_lat = st.mouse.zoom_lat;
      v.cursor_lon = st.mouse.zoom_lon;
      st.mouse.zoom_bar = false;
      st.input = ExtendedKey(scan::kHome);
    } else if (on_map && v.cursor_x < 104 && v.cursor_y < 42 * K(st)) {
      st.input = "P";
    } else {
      st.input = "\r";
    }
  } else if (right) {
    if (!on_map) {
      st.input = ExtendedKey(scan::kHome);
    } else {
      const int k_row = R(st) / 2;
      MapText(st, k_row, 27, "ZOOM .1 .2 .5  1  2  4  8  16");
      Box(MapScreen(st), 194, RoundPixel(154 * K(st)), 448, RoundPixel(168 * K(st)), 14);
      st.mouse.zoom_lat = v.cursor_lat;
      st.mouse.zoom_lon = v.cursor_lon;
      st.mouse.zoom_bar = true;
      PlotCur(st);
    }
  }
}

void ReadSerialMouse(Station& st) {
  Platform& pf = *st.platform;
  std::string in;
  if (pf.PortRead(kSecondPort, in, 256) != 0) return;
  for (unsigned char b : in) {
    if (st.mouse.serial_bytes.empty()) {
      if (b < 192) continue;  // not a first byte: skip
    } else if (b < 128) {
      st.mouse.serial_bytes.clear();  // broken report: wait for the next first byte
      continue;
    }
    st.mouse.serial_bytes += static_cast<char>(b);
    if (st.mouse.serial_bytes.size() < 3) continue;
    // The first byte carries the buttons (32 and 16) and the top two bits of dy (8 and 4) and of
    // dx (2 and 1). For bytes 227, 190, 133: 227 - 192 = 35 is left plus 3, x_high is 192, dx is
    // 62 + 192 = 254, read as -2, and dy is 5.
    int val = static_cast<unsigned char>(st.mouse.serial_bytes[0]) - 192;
    const bool left = val >= 32;
    if (left) val -= 32;
    const bool right = val >= 16;
    if (right) val -= 16;
    int y_high = 0;
    if (val >= 8) { y_high += 128; val -= 8; }
    if (val >= 4) { y_high += 64; val -= 4; }
    const int x_high = val * 64;
    int dx = static_cast<unsigned char>(st.mouse.serial_bytes[1]) - 128 + x_high;
    int dy = static_cast<unsigned char>(st.mouse.serial_bytes[2]) - 128 + y_high;
    if (dx > 127) dx -= 256;
    if (dy > 127) dy -= 256;
    st.mouse.serial_bytes.clear();
    MouseReport(st, dx, dy, left, right);
    if (left || right) {
      // After a click the rest of the mouse input waiting is discarded.
      std::string rest;
      while (pf.PortWaiting(kSecondPort) > 0 && pf.PortRead(kSecondPort, rest, 256) == 0) {}
      return;
    }
  }
}

void PollWindowMouse(Station& st) {
  MapView& v = st.map;
  int x = 0, y = 0, buttons = 0;
  if (!st.platform->PollMouse(x, y, buttons)) return;
  const bool moved = x != st.mouse.window_x || y != st.mouse.window_y;
  const bool first = st.mouse.window_x < 0;
  // Buttons newly down since the last poll, so holding one gives a single click: 1 before and 3
  // now leaves 2, the right button.
  const int pressed = buttons & ~st.mouse.window_buttons;
  st.mouse.window_x = x;
  st.mouse.window_y = y;
  st.mouse.window_buttons = buttons;
  if (moved && !first && st.screen == Screen::Map && v.S > 0 && v.A > 0) {
    // The cursor goes where the pointer is (the inverse of the flat projection).
    v.cursor_lon = v.centre_lon - (x - 320) / (v.S * v.A);
    v.cursor_lat = v.centre_lat - (y - Yc(st)) / (v.S * K(st));
    PlotCur(st);
  }
  if (pressed) MouseReport(st, 0, 0, pressed & 1, pressed & 2);
}

void MouseStep(Station& st) {
  if (!st.platform) return;
  if (st.settings.serial_mouse != 0 && st.platform->PortWaiting(kSecondPort) >= 3) ReadSerialMouse(st);
  PollWindowMouse(st);
}

}  // namespace velk
