// Monitor lines of a busy channel for the intake and whole-program benchmarks.
#pragma once

#include <string>
#include <vector>

namespace velk::bench {

// Every line form the intake reads, from 60 stations (the lists keep 78, so none is pushed out).
std::vector<std::string> TrafficMix();

// `lines` lines of the same mix from `stations` distinct stations, taken in turn, so that
// with more stations than the lists keep nearly every line comes from a station not in them.
std::vector<std::string> ManyStationTraffic(int stations, int lines);

}  // namespace velk::bench
