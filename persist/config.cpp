// The configuration file: its name, the defaults, and reading and saving its 43 lines.
#include "persist/config.h"

#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/status_line.h"
#include "core/text.h"
#include "core/trap.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Line 24: each number starts a zone of 14 columns.
constexpr std::array<int, 6> kZoneColumns = {1, 15, 29, 43, 57, 71};
// Lines 40-43 hold the saved views of these numbers.
constexpr std::array<int, kSavedViews> kSavedViewNumbers = {3, 5, 7, 9};
constexpr const char* kMaxPeriodComment = ", Maximum time period between packets";

// The fields of a comma-separated line, blanks around each removed.
std::vector<std::string> CommaFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(Trim(line.substr(start)));
      return fields;
    }
    fields.push_back(Trim(line.substr(start, comma - start)));
    start = comma + 1;
  }
}

// The blank-separated fields of a line (lines 24 and 40-43).
std::vector<std::string> BlankFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(std::string(line.substr(start, i - start)));
  }
  return fields;
}

// A field that reads as a single-precision number; anything else leaves the value alone.
void ReadNumber(const std::vector<std::string>& fields, size_t i, double& value) {
  if (i >= fields.size()) return;
  const std::string& f = fields[i];
  if (f.empty()) return;
  const unsigned char c0 = static_cast<unsigned char>(f[0]);
  bool looks_numeric = std::isdigit(c0) != 0;
  if (!looks_numeric && (c0 == '-' || c0 == '+' || c0 == '.') && f.size() > 1) {
    const unsigned char c1 = static_cast<unsigned char>(f[1]);
    looks_numeric = std::isdigit(c1) != 0 || (c0 != '.' && c1 == '.');
  }
  if (!looks_numeric) return;
  const double v = Val(f);
  if (std::fabs(v) > FLT_MAX) return;
  value = v;
}

void ReadText(const std::vector<std::string>& fields, size_t i, std::string& value) {
  if (i < fields.size()) value = fields[i];
}

std::string N(double v) { return NumField(v); }


}  // namespace

std::string ConfigExtension(std::string_view text) {
  std::string ext;
  for (char c : Left(text, 3)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == ' ' || c == '/' || c == '\\') break;
    ext += c;
  }
  ext = Upper(ext);
  return ext.empty() ? "VLK" : ext;
}

void ConfigName(Station& st, std::string_view command_switch) {
  const int slash = Instr(command_switch, "/");
  std::string ext = "VLK";
  if (slash > 0) ext = ConfigExtension(Mid(command_switch, slash + 1));
  st.settings.config_name = std::string(kConfigStem) + ext;
}

std::filesystem::path ConfigPath(const Station& st) {
  return ResolveName(st.home, "\\" + st.settings.config_name);
}

void ApplyDefaults(Station& st) {
  Settings fresh;
  fresh.config_name = st.settings.config_name;
  fresh.com_devices = st.settings.com_devices;
  fresh.text_rows_setting = st.display.text_rows_detected;
  st.settings = fresh;

  // Unstored defaults that live beside the settings.
  st.lists.object_interval_s[1] = 8;
  st.lists.outgoing[1].interval_s = 8;
  st.lists.hooked = -1;
  st.lists.tracked = -1;
  st.lists.alarm = -1;
  st.schedule.beacon_interval_s = 120;
  st.schedule.position_interval_s = 30;
  st.map.centre_lat = 0;
  st.map.centre_lon = 0;
  for (int n : kSavedViewNumbers) st.map.saved_lat[n] = st.map.saved_lon[n] = st.map.saved_range[n] = 0;
  st.map.features = MapFeatures{};
  st.map.locked_slot = -1;
}

void ApplyConfigLines(Station& st, const std::vector<std::string>& lines) {
  Settings& s = st.settings;
  auto line = [&](int n) -> const std::string* {
    return n <= static_cast<int>(lines.size()) ? &lines[n - 1] : nullptr;
  };
  auto fields = [&](int n) { return line(n) ? CommaFields(*line(n)) : std::vector<std::string>{}; };

  // The own records. A file without them gets the records a new station starts with.
  if (line(1) && !Trim(*line(1)).empty()) {
    std::string rec = Fit(*line(1), kPListWidth);
    WriteAt(rec, 11, Left(st.stamps.ddhhmm, 6));
    st.lists.plist[0] = rec;
    s.own_call = Mid(rec, 1, 9);
  } else {
    BuildOwnRecords(st);
  }
  if (line(2) && !Trim(*line(2)).empty()) {
    st.lists.latest[0] = Fit(*line(2), kLatestWidth);
  } else {
    const std::string own = st.lists.plist[0];
    BuildOwnRecords(st);
    st.lists.plist[0] = own;
  }

  std::vector<std::string> f = fields(3);
  ReadText(f, 0, s.maplist_name);
  if (Upper(Left(s.maplist_name, 7)) != "MAPLIST") s.maplist_name = "MAPLIST.VLK";

  f = fields(4);
  ReadText(f, 0, s.tnc_port);
  ReadText(f, 1, s.tnc_device);
  f = fields(5);
  ReadNumber(f, 0, s.aea);
  ReadNumber(f, 1, s.kam);
  f = fields(6);
  ReadNumber(f, 0, s.tnc_in_use);
  ReadText(f, 1, s.tnc_baud);
  ReadNumber(f, 2, s.baud600_device);
  f = fields(7);
  ReadNumber(f, 0, st.map.centre_lat);
  ReadNumber(f, 1, st.map.centre_lon);
  ReadNumber(f, 2, st.map.range);
  st.map.home_lat = st.map.centre_lat;
  st.map.home_lon = st.map.centre_lon;
  st.map.home_range = st.map.range;
  f = fields(8);
  ReadNumber(f, 0, s.max_period_s);
  if (line(9)) s.unproto_path = RTrim(*line(9));
  f = fields(10);
  ReadText(f, 0, s.reserved10);
  ReadNumber(f, 1, s.hf);
  f = fields(11);
  ReadNumber(f, 0, s.gps_mode);
  ReadText(f, 1, s.second_port);
  f = fields(12);
  ReadNumber(f, 0, s.shared_port);
  ReadNumber(f, 1, s.hsp);
  ReadText(f, 2, s.second_baud);
  f = fields(13);
  ReadNumber(f, 0, s.wx_mode);
  ReadNumber(f, 1, s.rain_resolution);
  f = fields(14);
  ReadNumber(f, 0, s.df_mode);
  ReadNumber(f, 1, s.streets_mode);
  f = fields(15);
  ReadNumber(f, 0, s.device_refresh_s);
  ReadNumber(f, 1, s.device_transmit_s);
  f = fields(16);
  ReadNumber(f, 0, s.dgps);
  ReadNumber(f, 1, s.arnav);
  f = fields(17);
  for (size_t i = 0; i < s.reserved17.size(); ++i) ReadNumber(f, i, s.reserved17[i]);
  f = fields(18);
  for (size_t i = 0; i < s.reserved18.size(); ++i) ReadNumber(f, i, s.reserved18[i]);
  f = fields(19);
  ReadNumber(f, 0, s.time_zone);
  ReadNumber(f, 1, s.pc_clock_utc);
  ReadNumber(f, 2, s.packet_display);
  f = fields(20);
  ReadNumber(f, 0, s.quiet);
  ReadNumber(f, 1, s.screen_saver);
  f = fields(21);
  ReadNumber(f, 0, s.dx_mode);
  ReadNumber(f, 1, s.cw_wpm);
  f = fields(22);
  ReadNumber(f, 0, s.cw_freq);
  ReadNumber(f, 1, s.dx_band_filter);
  f = fields(23);
  ReadNumber(f, 0, s.amtor);

  f = line(24) ? BlankFields(*line(24)) : std::vector<std::string>{};
  ReadNumber(f, 0, s.alarm_high_temp);
  ReadNumber(f, 1, s.alarm_low_temp);
  ReadNumber(f, 2, s.alarm_rain);
  ReadNumber(f, 3, s.alarm_wind);
  ReadNumber(f, 4, s.metric);
  ReadNumber(f, 5, s.alarm_range);

  f = fields(25);
  ReadText(f, 0, s.digi_alias);
  // Only the two layouts the screen has; anything else keeps the detected one.
  double rows = s.text_rows_setting;
  ReadNumber(f, 1, rows);
  if (rows == 25 || rows == 43) s.text_rows_setting = rows;
  f = fields(26);
  ReadNumber(f, 0, s.serial_mouse);
  f = fields(27);
  ReadNumber(f, 0, s.survey_lat);
  ReadNumber(f, 1, s.survey_lon);

  for (int i = 1; i < kDigiPaths; ++i) {
    if (const std::string* l = line(27 + i)) s.digi_paths[i] = RTrim(Left(*l, kDigiPathWidth));
  }
  for (int v = 0; v < kSavedViews; ++v) {
    if (!line(40 + v)) continue;
    f = BlankFields(*line(40 + v));
    const int n = kSavedViewNumbers[v];
    ReadNumber(f, 0, st.map.saved_lat[n]);
    ReadNumber(f, 1, st.map.saved_lon[n]);
    ReadNumber(f, 2, st.map.saved_range[n]);
  }
}

bool ReadConfig(Station& st) {
  const std::filesystem::path path = ConfigPath(st);
  std::vector<std::string> lines;
  const int code = path.empty() ? kErrBadName : ReadLines(path, lines);
  if (code == kErrNotFound || code == kErrPathNotFound || code == kErrBadName) {
    Trap(st, code == kErrBadName ? kErrBadName : kErrNotFound, st.settings.config_name);
    st.last_error = kErrNotFound;
    return false;
  }
  if (code != 0) lines.clear();  // unreadable: defaults for everything, as for an empty file
  if (lines.size() > static_cast<size_t>(kConfigLines)) lines.resize(kConfigLines);
  ApplyConfigLines(st, lines);
  if (lines.size() < static_cast<size_t>(kConfigLines)) Trap(st, kErrPastEnd, st.settings.config_name);
  return true;
}

std::string ConfigText(const Station& st) {
  const Settings& s = st.settings;
  std::vector<std::string> out;
  out.reserve(kConfigLines);
  out.push_back(RTrim(st.lists.plist[0]));
  out.push_back(RTrim(st.lists.latest[0]));
  out.push_back(s.maplist_name);
  out.push_back(s.tnc_port + "," + s.tnc_device);
  out.push_back(N(s.aea) + "," + N(s.kam));
  out.push_back(N(s.tnc_in_use) + "," + s.tnc_baud + "," + N(s.baud600_device));
  out.push_back(N(st.map.centre_lat) + "," + N(st.map.centre_lon) + "," + N(st.map.range));
  out.push_back(N(s.max_period_s) + kMaxPeriodComment);
  out.push_back(RTrim(s.unproto_path));
  out.push_back(s.reserved10 + "," + N(s.hf));
  out.push_back(N(s.gps_mode) + "," + s.second_port);
  out.push_back(N(s.shared_port) + "," + N(s.hsp) + "," + s.second_baud);
  out.push_back(N(s.wx_mode) + "," + N(s.rain_resolution));
  out.push_back(N(s.df_mode) + "," + N(s.streets_mode));
  out.push_back(N(s.device_refresh_s) + "," + N(s.device_transmit_s));
  out.push_back(N(s.dgps) + "," + N(s.arnav));
  out.push_back(N(s.reserved17[0]) + "," + N(s.reserved17[1]) + "," + N(s.reserved17[2]));
  out.push_back(N(s.reserved18[0]) + "," + N(s.reserved18[1]));
  out.push_back(N(s.time_zone) + "," + N(s.pc_clock_utc) + "," + N(s.packet_display));
  out.push_back(N(s.quiet) + "," + N(s.screen_saver));
  out.push_back(N(s.dx_mode) + "," + N(s.cw_wpm));
  out.push_back(N(s.cw_freq) + "," + N(s.dx_band_filter));
  out.push_back(N(s.amtor));
  const std::array<double, 6> alarms = {s.alarm_high_temp, s.alarm_low_temp, s.alarm_rain,
                                        s.alarm_wind,      s.metric,         s.alarm_range};
  std::string zones;
  for (size_t i = 0; i < alarms.size(); ++i) WriteAt(zones, kZoneColumns[i], N(alarms[i]));
  out.push_back(zones);
  out.push_back(s.digi_alias + "," + N(s.text_rows_setting));
  out.push_back(N(s.serial_mouse));
  out.push_back(N(s.survey_lat) + "," + N(s.survey_lon));
  for (int i = 1; i < kDigiPaths; ++i) out.push_back(RTrim(s.digi_paths[i]));
  for (int n : kSavedViewNumbers) out.push_back(N(st.map.saved_lat[n]) + N(st.map.saved_lon[n]) + N(st.map.saved_range[n]));

  std::string text;
  for (const std::string& l : out) text += l + "\r\n";
  return text;
}

int WriteConfig(Station& st) {
  const std::filesystem::path path = ConfigPath(st);
  if (path.empty()) return kErrBadName;
  return ReplaceFile(path, ConfigText(st));
}

int SaveConfig(Station& st) {
  Framebuffer& fb = st.platform->Screen();
  const int r = st.display.bottom_row;
  const int h = st.display.char_height;
  const int fg = st.settings.text_fg, bg = st.settings.text_bg;

  // The alternate extension.
  PutText(fb, r - 1, 1, Fit(" You may specify a 3 char extension to your CFIG filename so that when you", kTextColumns), fg, bg);
  PutText(fb, r, 1, Fit(" invoke VELK from DOS, you can use a /XXX switch to choose your CFIG file.", kTextColumns), fg, bg);
  Box(fb, 0, h * (r - 2), kScreenWidth - 1, h * r - 1, kYellow);
  std::string answer = Trim(Ask(st, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VLK)"));
  if (!answer.empty() && answer[0] == '/') answer.erase(0, 1);
  st.settings.config_name = std::string(kConfigStem) + ConfigExtension(answer);
  ClearPromptLine(st);

  // The file is written; the current view becomes the home view.
  PutText(fb, PromptRow(st), 1, " Saving Config to " + st.settings.config_name + "...", fg, bg);
  const int code = WriteConfig(st);
  st.map.home_lat = st.map.centre_lat;
  st.map.home_lon = st.map.centre_lon;
  st.map.home_range = st.map.range;
  // The mode status line again; a failed save is said over it, so that it is seen.
  DrawStatusLine(st);
  if (code != 0) {
    st.last_error = code;
    PromptLine(st);
    PromptText(st, "Config NOT saved to " + st.settings.config_name + "!  Check the station directory.", 2);
  }
  return code;
}

}  // namespace velk
