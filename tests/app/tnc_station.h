// A ready configuration for end-to-end runs: the station QX3AB-9 with a TNC on COM1:.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persist/config.h"
#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"

namespace velk::testing {

// The station, ready to be changed before it is written. The own station is a home station,
// or has the given symbol code; another port and a KISS TNC may be given.
inline std::unique_ptr<Station> TncStation(const std::filesystem::path& home, char symbol = '-',
                                           const std::string& port = "COM1:", bool kiss = false) {
  auto st = std::make_unique<Station>();
  st->home = home;
  ApplyDefaults(*st);
  st->settings.own_call = Fit("QX3AB-9", 9);
  st->settings.tnc_port = port;
  st->settings.kiss = kiss ? -1 : 0;
  st->settings.tnc_in_use = -1;
  st->map.centre_lat = 38.97;
  st->map.centre_lon = 76.48;
  st->map.range = 16;
  EditRow(st->lists.plist, 0) = Fit(std::string("QX3AB-9   000000 @000000/3858.00N/07629.00W") + symbol + "Home", 80);
  EditRow(st->lists.latest, 0) = Fit("QX3AB-9   000000 @000000/On the air", 120);
  return st;
}

// Writes the configuration into a station directory (in a headless run COM1: is the
// script's TNC port).
inline void WriteTncConfig(const std::filesystem::path& home, char symbol = '-',
                           const std::string& port = "COM1:", bool kiss = false) {
  ASSERT_EQ(WriteConfig(*TncStation(home, symbol, port, kiss)), 0);
}

// How often `what` stands in `s` (a TNC output, a list dump).
inline int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

}  // namespace velk::testing
