// The calls the spine makes into subsystems that are wired at start-up; an unset hook does nothing.
#pragma once

#include <functional>
#include <string>

namespace velk {

struct Station;

// Each hook is set by the subsystem that provides it (see WireSubsystems in core/startup.cpp).
// Start-up, the main loop and CommitPosition call them in their fixed order.
struct Hooks {
  // --- Start-up ---
  std::function<void(Station&, const std::string& config_switch)> config_name;
  std::function<void(Station&)> apply_defaults;         // settings reset at every start
  std::function<void(Station&)> read_config;            // sets last_error 53 when missing
  std::function<void(Station&)> first_run_setup;        // the first questions, own records
  std::function<void(Station&)> make_stamps;            // the current time strings
  std::function<void(Station&)> load_glyphs;            // glyph stroke table
  // Loads the map list and draws the first map; returns 0 or kErrNotFound for a missing list.
  std::function<int(Station&)> load_map_list;
  std::function<void(Station&)> open_ports;             // ports opened, TNC initialised
  std::function<void(Station&)> draw_mode_status;       // the mode status line
  std::function<void(Station&)> flush_tnc;              // empty the TNC port's input

  // --- Main loop steps ---
  std::function<void(Station&)> housekeeping;           // the five-second step, when it is due
  std::function<void(Station&)> tnc_drain;              // reads and processes monitor lines
  std::function<void(Station&)> watch_ports;            // notices a vanished device, reopens it
  std::function<void(Station&)> mouse_reader;           // serial mouse; may leave a key in input
  std::function<void(Station&)> pointer;                // the window's own mouse, likewise
  std::function<void(Station&)> key_step;               // one keyboard poll and its command
  std::function<bool(Station&)> nmea_poll;              // true when it ran a cycle (ends in housekeeping)
  std::function<void(Station&)> streets_output;
  // Weather station / direction finder: take the commit record, return the own record.
  std::function<std::string(Station&, const std::string& record)> wx_reader;
  std::function<std::string(Station&, const std::string& record, double elapsed_s)> df_reader;

  // --- Transmissions ---
  // Sends the outgoing messages that are due: key "M" only messages, "U" only bulletins.
  std::function<void(Station&, const std::string& key)> send_messages;

  // --- CommitPosition ---
  std::function<void(Station&, int row, int mode)> draw_unit;  // mode 2 erases, 1 draws
  std::function<void(Station&, int row)> keep_in_view;         // re-centre on a tracked station
  std::function<void(Station&)> save_track_history;            // before the track memory fills
  std::function<void(Station&, int row)> show_posits_row;      // new POSITS line tagged " Pos"
  std::function<void(Station&)> write_streets;                 // street-map output
};

// Calls a hook when it is set.
template <typename F, typename... Args>
void CallHook(const F& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace velk
