// Pixel metrics of the text bands, computed from the character height and the bottom text row.
#pragma once

#include "core/display_state.h"

namespace velk {

// The metrics for the display state's character height and bottom text row.
ScreenLayout ComputeLayout(const DisplayState& display);

}  // namespace velk
