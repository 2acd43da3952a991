// What the settings say about the station as a whole.
#include "core/settings.h"

namespace velk {

bool DeviceFeedsPosition(const Settings& s) {
  return s.gps_mode != 0 || s.shared_port != 0 || s.baud600_device != 0 || s.wx_mode != 0 ||
         s.df_mode != 0;
}

}  // namespace velk
