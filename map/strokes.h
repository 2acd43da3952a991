// The stroke language: pen-movement strings in which map symbols and overlay glyphs are written.
#pragma once

#include <string_view>

#include "platform/framebuffer.h"

namespace velk {

struct StrokePen;

// Interprets a stroke string from the framebuffer's pen position and colour (the colour last
// named by a primitive or a C command) in the pen's rotation. Commands: U D L R E F G H n, M x,y / M +dx,dy, B and N prefixes, C n, TA n.
// Unknown characters are skipped; a missing count means 1. Never fails.
void DrawStrokes(Framebuffer& fb, StrokePen& pen, std::string_view text);

}  // namespace velk
