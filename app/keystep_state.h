// State of the keyboard step: the queued key and its timers.
#pragma once

#include <deque>
#include <string>

namespace velk {

// What the keyboard step keeps between keys. Times are seconds since midnight.
struct KeyState {
  std::string queued_key;        // left by an action for the next step; goes before the typed key
  std::deque<std::string> typed_ahead;  // keys typed while a queued key went first, in order
  std::string key_letter;        // second character of an extended key, empty for a plain key
  double xmt_time_s = -1000;     // when the XMT menu was last used
  double new_bulletin_s = 0;     // when the new-bulletin notice was last shown
};

}  // namespace velk
