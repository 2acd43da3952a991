// State of the mice: the serial mouse's report being assembled, the window's pointer, the zoom bar.
#pragma once

#include <string>

namespace velk {

struct MouseState {
  // Zoom bar of the mouse's right button.
  bool zoom_bar = false;
  double zoom_lat = 0, zoom_lon = 0;  // cursor when the bar was opened
  // Mouse on the second port: bytes of the report being assembled.
  std::string serial_bytes;
  // The window's own pointer as last seen, in screen pixels (-1: not yet seen).
  int window_x = -1, window_y = -1, window_buttons = 0;
};

}  // namespace velk
