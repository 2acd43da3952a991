// The status line and the controls line near the foot of the screen.
#pragma once

#include <string>

namespace velk {

struct Station;

// The status line's first field while the own station has no position.
constexpr const char* kNoPositionField = "| NO POSITION: I then M sets it ";

// The device word of the status line: the input device on the GPS port.
std::string DeviceWord(const Station& st);
// The status line's text (devices and settings) and the controls line's text (the toggles).
std::string StatusLineText(const Station& st);
std::string ControlsLineText(const Station& st);

// Draws the status line on row R - 2, then the controls line, and frames both in colour 12.
void DrawStatusLine(Station& st);
// Draws the controls line on row R - 1.
void DrawControlsLine(Station& st);

}  // namespace velk
