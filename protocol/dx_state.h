// State of the DX-cluster intake: the prefix table, the pending database user, the spots shown at once.
#pragma once

#include <array>
#include <string>

#include "core/limits.h"

namespace velk {

// One prefix of the table: up to three characters and a place in whole degrees (west positive).
struct DxPrefix {
  std::string prefix;
  int lat = 0;
  int lon = 0;
};

struct DxState {
  // The prefix table, sorted by prefix; the "END" record is not kept, it only ends the file.
  std::array<DxPrefix, kDxPrefixes - 1> table;
  int table_count = 0;
  bool table_read = false;        // read at first use; a missing file is reported once
  int table_lines_skipped = 0;    // lines of the file that were not records

  std::string user_call = "xxxx"; // callsign of the last "User  " line, "xxxx" when none
  int all_next_row = 0;           // text row after the last row the ALL screen shows (set when drawn)
  int spots_written = 0;          // spot lines written there since
  unsigned random_state = 20261;  // for the offsets of a prefix placing
  double last_mail_s = -1;        // when the last mail-listing line came
  bool prefix_map = false;        // Alt-A: the prefixes are written on the map (DX mode)
};

}  // namespace velk
