// State of the display: its class and geometry, and the pixel metrics of the text bands.
#pragma once

#include <string>

namespace velk {

// The display adapter the detection found: 640x350 16-colour (VGA), 640x200 16-colour (EGA),
// or 640x200 with the CGA fall-backs.
enum class DisplayClass { Vga, Ega, Cga };

// What the screen shows; drawing and list code test it to decide what to refresh.
enum class Screen {
  Map,
  Posits,
  PositsJust,  // POSITS limited by SHOW JUST
  Latest,      // LATEST list: beacon texts
  Heard,       // LATEST list: HEARD counts
  Digis,       // LATEST list: digipeaters
  All,
  Bulletins,
  Messages,
  Mail,
  DxMessages,
  View,
  Via,
  Digipath,
  Help,
  HelpNew,
  Weather,     // the weather page
  Telemetry,   // the telemetry page
  Graph,       // the graph page
  Other,
};

// A failure or refusal message kept in view over the redraws that follow it: until a key
// after it and at least 2 seconds, whichever is later.
struct HeldMessage {
  std::string text;                    // empty: none held
  int row = 1, col = 1;
  double shown_s = 0;                  // when it was shown
  bool first_pass = true;              // the pass that showed it has not ended yet
  bool key_since = false;              // a key came after it
};

// Display state, set once by the display detection.
struct DisplayState {
  DisplayClass display_class = DisplayClass::Vga;
  int map_half_height = 175;           // 175 or 100
  double vertical_scale = 1;           // 1 or 0.5714286
  int char_height = 14;                // 14 (25 rows) or 8
  bool two_colour = false;
  int second_page = 0;
  int current_page = 0;
  int text_rows_detected = 25;         // 43 when the adapter took 80x43
  int bottom_row = 25;                 // R: the current number of text rows
  HeldMessage held;
};

// H is the character height, R the bottom text row; every value is in pixels.
struct ScreenLayout {
  int h1 = 14;          // H: bottom of the top line
  int h2 = 28;          // 2H
  int h3 = 42;          // 3H
  int h4 = 56;          // 4H
  int h5 = 70;          // 5H
  int h3_plus4 = 46;    // 4 + 3H
  int r7 = 252;         // H x (R - 7)
  int r6 = 266;         // H x (R - 6)
  int r4 = 294;         // H x (R - 4)
  int r3 = 308;         // H x (R - 3): top of the prompt line
  int r2 = 322;         // H x (R - 2): top of the foot band
  int r1 = 336;         // H x (R - 1): top of the menu line
  int r1_less1 = 335;   // H x (R - 1) - 1: bottom of the foot band
  int r_less1 = 349;    // H x R - 1: bottom of the menu line
};

}  // namespace velk
