// What the settings say about the station as a whole.
#pragma once

#include "core/settings_state.h"

namespace velk {

// A device feeds the own position: a GPS (own port or shared), a 600-baud device, a weather
// station or a DF unit.
bool DeviceFeedsPosition(const Settings& s);

}  // namespace velk
