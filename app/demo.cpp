// The demo station: its directory and its ready configuration.
#include "app/demo.h"

#include <memory>

#include "core/lists.h"
#include "persist/config.h"
#include "core/station.h"
#include "core/text.h"
#include "nav/gps_sim.h"
#include "net/net_sim.h"
#include "platform/platform.h"
#include "platform/files.h"

namespace velk {

std::filesystem::path DemoStationDir(const std::string& home_option) {
  if (!home_option.empty()) return home_option;
  return ChooseStationDir("").parent_path() / "velk-demo";
}

bool PrepareDemoStation(const std::filesystem::path& dir, std::string& message) {
  if (!PrepareStationDir(dir, DistributedDataDir(), message)) return false;
  auto st = std::make_unique<Station>();
  st->home = dir;
  if (std::filesystem::exists(ConfigPath(*st))) return true;

  ApplyDefaults(*st);
  Settings& s = st->settings;
  s.own_call = Fit(kDemoCall, 9);
  s.tnc_port = "SIM";
  s.tnc_device = "TNC";
  s.tnc_in_use = -1;
  s.tnc_baud = "9600";
  s.unproto_path = "RELAY";
  s.digi_alias = "RELAY";
  // A mobile: the simulated GPS drives the own station around Annapolis, a fix every 10
  // seconds and a position report at least every minute while it moves.
  s.gps_mode = -1;
  s.second_port = kGpsSimPort;
  s.second_baud = "4800";
  s.device_refresh_s = 10;
  s.device_transmit_s = 60;
  st->map.centre_lat = kDemoLat;
  st->map.centre_lon = kDemoLon;
  st->map.range = 16;
  // The own records: callsign, a receive stamp the start-up renews, the time field, then
  // the position near Annapolis (a house) and the beacon text.
  const std::string head = Fit(kDemoCall, 10) + "000000 " + "@000000/";
  EditRow(st->lists.plist, 0) = Fit(head + "3858.20N/07628.80W>Demo station on the Severn", kPListWidth);
  EditRow(st->lists.latest, 0) = Fit(head + "VELK demo station, Annapolis MD", kLatestWidth);
  int rc = WriteConfig(*st);
  if (rc != 0) {
    message = "Cannot write the demo configuration in " + dir.string();
    return false;
  }
  message += " (demo configuration written)";
  return true;
}

void StartNetDemo(Station& st) {
  const std::string play = (DistributedDataDir() / "netdemo" / "feed.ply").string();
  Platform* platform = st.platform;
  st.net.settings.server = "SIM";
  st.net.connect = [play, platform](int, std::unique_ptr<PortDevice>& out) {
    std::string message;
    return MakeNetSimServer(play, [platform] { return platform->Seconds(); }, out, message) ? 0 : kErrNotFound;
  };
}

}  // namespace velk
