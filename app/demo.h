// The demo station: its own station directory with a ready configuration on the simulated TNC.
#pragma once

#include <filesystem>
#include <string>

namespace velk {

// The demo's own callsign (fictional: the Q prefixes are never issued) and its position.
constexpr const char* kDemoCall = "QX3AB-9";
constexpr double kDemoLat = 38.97;   // degrees north
constexpr double kDemoLon = 76.48;   // degrees west

// Where the demo station lives: home_option when given, else "velk-demo" beside the usual
// station directory ($XDG_DATA_HOME/velk-demo, ~/.local/share/velk-demo).
std::filesystem::path DemoStationDir(const std::string& home_option);
// Makes the demo station directory ready: the distributed files (the demo traffic among
// them) copied in, and a configuration with the demo callsign, its position near Annapolis
// and the TNC port "SIM" when it has none yet. An existing configuration is kept, so what the
// operator changes in the demo stays. Returns false with a message when it cannot be made.
bool PrepareDemoStation(const std::filesystem::path& dir, std::string& message);

struct Station;
// The demo's network feed: the server "SIM", a simulated server that answers the login and
// plays netdemo/feed.ply of the distributed files (stations beyond radio range).
void StartNetDemo(Station& st);

}  // namespace velk
