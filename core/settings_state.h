// Settings: what the configuration file stores and the values reset at every start.
#pragma once

#include <array>
#include <string>

#include "core/limits.h"

namespace velk {

// The digipeater path the first run gives a new VHF station: the paths today's digipeaters
// repeat (RELAY and WIDE are ignored by them).
constexpr const char* kNewStationPath = "WIDE1-1,WIDE2-1";

// Flags are -1 on and 0 off unless a comment says otherwise.
struct Settings {
  // Configuration file name, "CFIG68." + extension, in the station directory's root.
  std::string config_name = "CFIG68.VLK";

  // Stored settings (the configuration file line in brackets).
  std::string maplist_name = "MAPLIST.VLK";   // [3]
  std::string tnc_port = "NONE";              // [4] "COM1:".."COM4:", a device path, host:port, "SIM", "NONE"
  std::string tnc_device = "TNC";             // [4] the port is serviced only while this reads "TNC"
  double aea = 0, kam = 0;                    // [5]
  double kiss = 0;                            // [5] a KISS TNC (third number; older files lack it)
  double tnc_in_use = 0;                      // [6]
  std::string tnc_baud = "9600";              // [6]
  double baud600_device = 0;                  // [6]
  // [7] map centre and range: the map view's centre_lat, centre_lon, range
  double max_period_s = 750;                  // [8]
  std::string unproto_path = "RELAY";         // [9] (a new station's is kNewStationPath)
  std::string reserved10;                     // [10] written back as read
  double hf = 0;                              // [10]
  double gps_mode = 0;                        // [11]
  std::string second_port = "NONE";           // [11]
  double shared_port = 0, hsp = 0;            // [12]
  std::string second_baud;                    // [12]
  double wx_mode = 0, rain_resolution = 0;    // [13]
  double df_mode = 0;                         // [14] 0 off, -1 TALVO, 99 Doppler Systems
  double streets_mode = 0;                    // [14]
  double device_refresh_s = 30;               // [15]
  double device_transmit_s = 600;             // [15]
  double dgps = 0, arnav = 0;                 // [16]
  std::array<double, 3> reserved17{};         // [17] written back as read
  std::array<double, 2> reserved18{};         // [18] written back as read
  double time_zone = -5;                      // [19] hours added to UTC for local time
  double pc_clock_utc = 0;                    // [19]
  double packet_display = -1;                 // [19] -1 "Bcns", 0 "Othr"
  double quiet = 0;                           // [20] no beeps
  double screen_saver = 0;                    // [20]
  double dx_mode = 0;                         // [21]
  double cw_wpm = 15;                         // [21]
  double cw_freq = 0;                         // [22]
  double dx_band_filter = 0;                  // [22] 0 all, 1 HF, 2 VHF
  double amtor = 0;                           // [23]
  double alarm_high_temp = 120, alarm_low_temp = -60, alarm_rain = 99, alarm_wind = 99;  // [24]
  double metric = 0, alarm_range = 1024;      // [24]
  std::string digi_alias = "RELAY";           // [25]
  double text_rows_setting = 0;               // [25] 25 or 43; detected at start-up
  double serial_mouse = 0;                    // [26]
  double survey_lat = 0, survey_lon = 0;      // [27]
  std::array<std::string, kDigiPaths> digi_paths;  // [28-39] rows 1..12
  // [40-43] saved views 3, 5, 7, 9: the map view's saved_lat, saved_lon, saved_range
  double current_forms = 0;                   // [44] "Packet forms": 0 as written, -1 current
  double cw_enabled = 0;                      // [45] the CW read-out of news (CW "Enable")
  double gga_option = 0;                      // [45] GPS OPTIONS "GGA": only GGA sentences
  double labels_spread = -1;                  // [47] "Labels": 0 as written, -1 spread
  double retention_days = kDefaultRetentionDays;  // [48] days the track histories and logs are kept
  double beacon_start_s = kDefaultBeaconStart_s;      // [49] the beacon's first interval
  double position_start_s = kDefaultPositionStart_s;  // [49] the position report's first interval

  // The own callsign: columns 1-9 of P-List row 0.
  std::string own_call = "NOCALL   ";

  // Serial device paths behind the names COM1: to COM4: (platform settings).
  std::array<std::string, 4> com_devices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

  // Defaults that are not stored: reset at every start.
  // (The status and position intervals, 120 and 30, are the transmit schedule's.)
  double fine_position_filter = 0;
  double position_filter = -1;
  double transmit = -1;
  double uplinks = -1;
  double show_all = -1;
  double dead_reckoning = -1;
  double fade = -1;
  double logging = -1;
  double ignore_mode = 0;       // special destination "SPCL"
  double map_lock = 0;
  double border_threshold = 256;
  int role = 0;                 // 0 normal, 1 MASTER, 2 SLAVE
  double grid_mode = 0;
  double pdc_mode = 0;
  double mag_var = 0;
  double timesync_request = 0;  // set the PC clock from the next GPS time (one-shot)
  int text_fg = 15, text_bg = 0;
};

}  // namespace velk
