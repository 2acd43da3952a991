// State of the TNC link: line assembly, the intake's per-line results, port health.
#pragma once

#include <array>
#include <deque>
#include <string>

#include "core/limits.h"

namespace velk {

// State of the TNC link. Times are seconds since midnight.
struct LinkState {
  // Line assembly.
  std::string partial;                              // read from the TNC, not yet ended by CR
  size_t partial_from = 0;                          // partial's text before this was handed on
  std::array<std::string, kRawLineRing> raw_lines;  // slots 0..12 used, written in rotation
  int raw_index = 0;                                // the slot written next
  long received_lines = 0;                          // restarted by the channel-load figure
  std::deque<std::string> held_lines;  // monitor lines read while a command waited for its
                                       // answer, for the drain
  bool tnc_silent = false;             // the TNC answered neither Ctrl-C nor a return at the
                                       // last beacon; cleared by its next answer
  bool tnc_not_answering = false;      // no "cmd:" prompt came at the last beacon: the status
                                       // line says so until one does

  // Per-line results of the intake, taken by the drain (set by the decoders).
  bool dx_line = false;                  // the DX intake took this line
  std::string decoded_record;            // the record the intake built for the line
  std::string followup;                  // a further line the intake left to be handled
  std::string line;                      // the line being handled (a connect notice opens
                                         // the terminal with it)

  // Port health: a device that failed is closed and opened again when it comes back.
  bool tnc_down = false;
  bool second_down = false;
  double reopen_tried_s = -100;          // when a reopen was last tried
};

}  // namespace velk
