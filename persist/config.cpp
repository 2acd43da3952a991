// The configuration file: its name, the defaults, and reading and saving its 43 lines (and later lines when set).
#include "persist/config.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "core/lists.h"
#include "core/notices.h"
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
constexpr const char* kPacketFormsComment = ", Packet forms: current";
constexpr const char* kOwnFormsComment = ", Packet forms: own";
constexpr const char* kCwGgaComment = ", CW read-out, GGA only";
constexpr const char* kLabelsWrittenComment = ", Labels: as written";
constexpr const char* kLabelsSpreadComment = ", Labels: spread";
constexpr const char* kRetentionComment = ", Days track histories and logs are kept";
constexpr const char* kStartRatesComment = ", First seconds between beacons, between position reports";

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
  if (!StartsWithNumber(f)) return;
  const double v = Val(f);
  if (std::fabs(v) > FLT_MAX) return;
  value = v;
}

void ReadText(const std::vector<std::string>& fields, size_t i, std::string& value) {
  if (i < fields.size()) value = fields[i];
}

std::string N(double v) { return NumField(v); }

// One field of a comma-separated line: where its number or its text lives in the station.
struct ConfigField {
  double* (*number)(Station&) = nullptr;
  std::string* (*text)(Station&) = nullptr;
  bool optional = false;  // a last number that older files lack: written only when not 0
};

template <auto Member>
constexpr ConfigField Number() {
  return {[](Station& st) { return &(st.settings.*Member); }, nullptr};
}
template <auto Member>
constexpr ConfigField OptionalNumber() {
  return {[](Station& st) { return &(st.settings.*Member); }, nullptr, true};
}
template <auto Member, size_t Index>
constexpr ConfigField NumberAt() {
  return {[](Station& st) { return &(st.settings.*Member)[Index]; }, nullptr};
}
template <auto Member>
constexpr ConfigField Text() {
  return {nullptr, [](Station& st) { return &(st.settings.*Member); }};
}
template <auto Member>
constexpr ConfigField ViewNumber() {
  return {[](Station& st) { return &(st.map.*Member); }, nullptr};
}

// A comma-separated line of the file: its number, its fields in order, and what follows the
// last field when it is written.
struct ConfigLine {
  int line;
  std::vector<ConfigField> fields;
  const char* tail = "";
};

// Every comma-separated line; the reader and the writer both go through this table. Lines 1-2
// (the own records), 9 (the UNPROTO path, commas and all), 24 (the alarm zones) and 28-43
// (digipeater paths and saved views) have layouts of their own.
const std::vector<ConfigLine>& CommaLines() {
  static const std::vector<ConfigLine> lines = {
      {3, {Text<&Settings::maplist_name>()}},
      {4, {Text<&Settings::tnc_port>(), Text<&Settings::tnc_device>()}},
      {5, {Number<&Settings::aea>(), Number<&Settings::kam>(), OptionalNumber<&Settings::kiss>()}},
      {6, {Number<&Settings::tnc_in_use>(), Text<&Settings::tnc_baud>(), Number<&Settings::baud600_device>()}},
      {7, {ViewNumber<&MapView::centre_lat>(), ViewNumber<&MapView::centre_lon>(), ViewNumber<&MapView::range>()}},
      {8, {Number<&Settings::max_period_s>()}, kMaxPeriodComment},
      {10, {Text<&Settings::reserved10>(), Number<&Settings::hf>()}},
      {11, {Number<&Settings::gps_mode>(), Text<&Settings::second_port>()}},
      {12, {Number<&Settings::shared_port>(), Number<&Settings::hsp>(), Text<&Settings::second_baud>()}},
      {13, {Number<&Settings::wx_mode>(), Number<&Settings::rain_resolution>()}},
      {14, {Number<&Settings::df_mode>(), Number<&Settings::streets_mode>()}},
      {15, {Number<&Settings::device_refresh_s>(), Number<&Settings::device_transmit_s>()}},
      {16, {Number<&Settings::dgps>(), Number<&Settings::arnav>()}},
      {17, {NumberAt<&Settings::reserved17, 0>(), NumberAt<&Settings::reserved17, 1>(), NumberAt<&Settings::reserved17, 2>()}},
      {18, {NumberAt<&Settings::reserved18, 0>(), NumberAt<&Settings::reserved18, 1>()}},
      {19, {Number<&Settings::time_zone>(), Number<&Settings::pc_clock_utc>(), Number<&Settings::packet_display>()}},
      {20, {Number<&Settings::quiet>(), Number<&Settings::screen_saver>()}},
      {21, {Number<&Settings::dx_mode>(), Number<&Settings::cw_wpm>()}},
      {22, {Number<&Settings::cw_freq>(), Number<&Settings::dx_band_filter>()}},
      {23, {Number<&Settings::amtor>()}},
      {25, {Text<&Settings::digi_alias>(), Number<&Settings::text_rows_setting>()}},
      {26, {Number<&Settings::serial_mouse>()}},
      {27, {Number<&Settings::survey_lat>(), Number<&Settings::survey_lon>()}},
  };
  return lines;
}

// Line 24: the six alarm figures, one in each zone of 14 columns.
constexpr std::array<double Settings::*, 6> kZoneFields = {
    &Settings::alarm_high_temp, &Settings::alarm_low_temp, &Settings::alarm_rain,
    &Settings::alarm_wind,      &Settings::metric,         &Settings::alarm_range};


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
  st.schedule.beacon_interval_s = kDefaultBeaconStart_s;
  st.schedule.position_interval_s = kDefaultPositionStart_s;
  st.map.centre_lat = 0;
  st.map.centre_lon = 0;
  for (int n : kSavedViewNumbers) st.map.saved_lat[n] = st.map.saved_lon[n] = st.map.saved_range[n] = 0;
  st.map.features = MapFeatures{};
  st.map.locked_slot = -1;
}

namespace {

// Line 46: server, passcode, the two gates, the own server port, and the filter last (the
// rest of the line).
bool NetLineNeeded(const NetSettings& n) {
  return !n.server.empty() || !n.passcode.empty() || !n.filter.empty() || n.gate_to_net ||
         n.gate_to_radio || !n.listen.empty();
}

std::string NetConfigLine(const NetSettings& n) {
  return n.server + "," + n.passcode + "," + N(n.gate_to_net ? -1 : 0) + "," +
         N(n.gate_to_radio ? -1 : 0) + "," + n.listen + "," + n.filter;
}

void ReadNetLine(const std::string& text, NetSettings& n) {
  std::vector<std::string> f;
  size_t at = 0;
  for (int i = 0; i < 5; ++i) {
    const size_t comma = text.find(',', at);
    if (comma == std::string::npos) break;
    f.push_back(Trim(text.substr(at, comma - at)));
    at = comma + 1;
  }
  if (f.size() < 5) return;
  n.server = f[0];
  n.passcode = f[1];
  n.gate_to_net = Val(f[2]) != 0;
  n.gate_to_radio = Val(f[3]) != 0;
  n.listen = f[4];
  n.filter = Trim(text.substr(at));
}

}  // namespace

std::vector<int> RefuseDamagedLines(std::vector<std::string>& lines, std::vector<bool>& refused) {
  std::vector<int> numbers;
  refused.assign(lines.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const bool blank_separated = n == 24 || (n >= 40 && n <= 43);  // a tab parts their fields
    for (char c : lines[i]) {
      const unsigned char u = static_cast<unsigned char>(c);
      if ((u >= 32 && u <= 126) || (c == '\t' && blank_separated)) continue;
      refused[i] = true;
      numbers.push_back(n);
      lines[i].clear();
      break;
    }
  }
  return numbers;
}

void ApplyConfigLines(Station& st, const std::vector<std::string>& lines,
                      const std::vector<bool>& refused) {
  Settings& s = st.settings;
  // A refused line reads as a line the file lacks: its values keep their defaults.
  auto line = [&](int n) -> const std::string* {
    if (n <= static_cast<int>(refused.size()) && refused[n - 1]) return nullptr;
    return n <= static_cast<int>(lines.size()) ? &lines[n - 1] : nullptr;
  };
  auto fields = [&](int n) { return line(n) ? CommaFields(*line(n)) : std::vector<std::string>{}; };

  // The own records. A file without them gets the records a new station starts with.
  if (line(1) && !Trim(*line(1)).empty()) {
    std::string rec = Fit(*line(1), kPListWidth);
    WriteAt(rec, 11, Left(st.stamps.ddhhmm, 6));
    EditRow(st.lists.plist, 0) = rec;
    s.own_call = Mid(rec, 1, 9);
  } else {
    BuildOwnRecords(st);
  }
  if (line(2) && !Trim(*line(2)).empty()) {
    EditRow(st.lists.latest, 0) = Fit(*line(2), kLatestWidth);
  } else {
    const std::string own = st.lists.plist[0];
    BuildOwnRecords(st);
    EditRow(st.lists.plist, 0) = own;
  }

  const double detected_rows = s.text_rows_setting;
  for (const ConfigLine& entry : CommaLines()) {
    const std::vector<std::string> f = fields(entry.line);
    for (size_t i = 0; i < entry.fields.size(); ++i) {
      const ConfigField& field = entry.fields[i];
      if (field.number) ReadNumber(f, i, *field.number(st));
      else ReadText(f, i, *field.text(st));
    }
  }
  if (line(9)) s.unproto_path = RTrim(*line(9));
  const std::vector<std::string> zones = line(24) ? BlankFields(*line(24)) : std::vector<std::string>{};
  for (size_t i = 0; i < kZoneFields.size(); ++i) ReadNumber(zones, i, s.*kZoneFields[i]);

  // What the fields may not hold: another map list's name, a row count the screen lacks.
  if (Upper(Left(s.maplist_name, 7)) != "MAPLIST") s.maplist_name = "MAPLIST.VLK";
  if (s.text_rows_setting != 25 && s.text_rows_setting != 43) s.text_rows_setting = detected_rows;
  if (s.kiss != 0) s.aea = s.kam = 0;  // a KISS TNC's lines are read as any monitor line
  st.map.home_lat = st.map.centre_lat;
  st.map.home_lon = st.map.centre_lon;
  st.map.home_range = st.map.range;

  for (int i = 1; i < kDigiPaths; ++i) {
    if (const std::string* l = line(27 + i)) s.digi_paths[i] = RTrim(Left(*l, kDigiPathWidth));
  }
  for (int v = 0; v < kSavedViews; ++v) {
    if (!line(40 + v)) continue;
    const std::vector<std::string> f = BlankFields(*line(40 + v));
    const int n = kSavedViewNumbers[v];
    ReadNumber(f, 0, st.map.saved_lat[n]);
    ReadNumber(f, 1, st.map.saved_lon[n]);
    ReadNumber(f, 2, st.map.saved_range[n]);
  }
  // The later lines, each written only when it (or a line after it) is set.
  ReadNumber(fields(44), 0, s.current_forms);
  ReadNumber(fields(45), 0, s.cw_enabled);
  ReadNumber(fields(45), 1, s.gga_option);
  if (line(46)) ReadNetLine(*line(46), st.net.settings);
  ReadNumber(fields(47), 0, s.labels_spread);
  ReadNumber(fields(48), 0, s.retention_days);
  if (!(s.retention_days >= 1)) s.retention_days = kDefaultRetentionDays;
  ReadNumber(fields(49), 0, s.beacon_start_s);
  ReadNumber(fields(49), 1, s.position_start_s);
  auto start_interval = [](double& v, double fallback) {
    if (!(v >= kStartIntervalLeast_s && v <= kStartIntervalMost_s)) v = fallback;
  };
  start_interval(s.beacon_start_s, kDefaultBeaconStart_s);
  start_interval(s.position_start_s, kDefaultPositionStart_s);
  st.schedule.beacon_interval_s = s.beacon_start_s;
  st.schedule.position_interval_s = s.position_start_s;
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
  if (lines.size() > static_cast<size_t>(kConfigLinesMost)) lines.resize(kConfigLinesMost);
  std::vector<bool> refused;
  const std::vector<int> damaged = RefuseDamagedLines(lines, refused);
  ApplyConfigLines(st, lines, refused);
  MarkSetupSaved(st);
  st.persist.config.refused_notice.clear();
  if (!damaged.empty()) {
    std::string which;
    for (int n : damaged) which += (which.empty() ? "" : ", ") + IntText(n);
    st.persist.config.refused_notice = st.settings.config_name + (damaged.size() == 1 ? " line " : " lines ") +
                                       which + ": not printable text, the default is used";
    FailureNotice(st, " " + st.persist.config.refused_notice);
  }
  if (lines.size() < static_cast<size_t>(kConfigLines)) Trap(st, kErrPastEnd, st.settings.config_name);
  return true;
}

std::string ConfigText(const Station& st) {
  const Settings& s = st.settings;
  std::vector<std::string> out;
  out.reserve(kConfigLines);
  out.push_back(RTrim(st.lists.plist[0]));
  out.push_back(RTrim(st.lists.latest[0]));
  Station& station = const_cast<Station&>(st);  // the table's accessors only read here
  for (const ConfigLine& entry : CommaLines()) {
    while (static_cast<int>(out.size()) + 1 < entry.line) {
      // The lines of their own layout between the table's.
      const int n = static_cast<int>(out.size()) + 1;
      if (n == 9) {
        out.push_back(RTrim(s.unproto_path));
      } else if (n == 24) {
        std::string zones;
        for (size_t i = 0; i < kZoneFields.size(); ++i) WriteAt(zones, kZoneColumns[i], N(s.*kZoneFields[i]));
        out.push_back(zones);
      }
    }
    std::string text;
    for (size_t i = 0; i < entry.fields.size(); ++i) {
      const ConfigField& field = entry.fields[i];
      if (field.optional && *field.number(station) == 0) continue;
      if (i > 0) text += ",";
      text += field.number ? N(*field.number(station)) : *field.text(station);
    }
    out.push_back(text + entry.tail);
  }
  for (int i = 1; i < kDigiPaths; ++i) out.push_back(RTrim(s.digi_paths[i]));
  for (int n : kSavedViewNumbers) out.push_back(N(st.map.saved_lat[n]) + N(st.map.saved_lon[n]) + N(st.map.saved_range[n]));
  // Lines 44 on: written up to the last one that is set, the ones before it with their values,
  // so that a file without them reads as before.
  struct LaterLine {
    bool set;
    std::string text;
  };
  const LaterLine later[] = {
      {s.current_forms != 0, s.current_forms != 0 ? N(-1) + kPacketFormsComment : N(0) + kOwnFormsComment},
      {s.cw_enabled != 0 || s.gga_option != 0, N(s.cw_enabled) + "," + N(s.gga_option) + kCwGgaComment},
      {NetLineNeeded(st.net.settings), NetConfigLine(st.net.settings)},
      {s.labels_spread == 0, N(s.labels_spread) + (s.labels_spread == 0 ? kLabelsWrittenComment : kLabelsSpreadComment)},
      {s.retention_days != kDefaultRetentionDays, N(s.retention_days) + kRetentionComment},
      {s.beacon_start_s != kDefaultBeaconStart_s || s.position_start_s != kDefaultPositionStart_s,
       N(s.beacon_start_s) + "," + N(s.position_start_s) + kStartRatesComment},
  };
  int written = 0;
  for (int i = 0; i < static_cast<int>(std::size(later)); ++i) {
    if (later[i].set) written = i + 1;
  }
  for (int i = 0; i < written; ++i) out.push_back(later[i].text);

  std::string text;
  for (const std::string& l : out) text += l + "\r\n";
  return text;
}

std::string SetupText(const Station& st) {
  const std::string text = ConfigText(st);
  std::string setup;
  size_t start = 0;
  for (int n = 1; start < text.size(); ++n) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (n > 2 && n != 7 && n != 27) setup += text.substr(start, end - start) + "\n";
    start = end + 2;
  }
  return setup;
}

void MarkSetupSaved(Station& st) {
  st.persist.config.known = true;
  st.persist.config.saved_setup = SetupText(st);
}

bool SetupUnsaved(const Station& st) {
  return st.persist.config.known && SetupText(st) != st.persist.config.saved_setup;
}

int WriteConfig(Station& st, std::string* why) {
  const std::filesystem::path path = ConfigPath(st);
  if (path.empty()) {
    if (why) *why = "not a name inside the station directory";
    return kErrBadName;
  }
  // A stored network passcode is a secret: the file is then its owner's alone.
  const bool secret = !Trim(st.net.settings.passcode).empty();
  const int code = secret ? ReplacePrivateFile(path, ConfigText(st), why) : ReplaceFile(path, ConfigText(st), why);
  if (code == 0) MarkSetupSaved(st);
  return code;
}

int OfferSetupSave(Station& st) {
  if (!SetupUnsaved(st) || !st.platform) return 0;
  const Answer answer = AskFor(st, "SETUP changes are not saved. Save them? (Y/N) [Y]");
  ClearPromptLine(st);
  if (answer.cancelled || Upper(Left(Trim(answer.text), 1)) == "N") return 0;
  std::string why;
  const int code = WriteConfig(st, &why);
  if (code != 0) {
    PromptLine(st);
    PromptText(st, "Config NOT saved to " + st.settings.config_name + " (" + why + ")!", 2);
    PauseSeconds(st, 2);
  }
  return code;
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
  const Answer typed = AskFor(st, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VLK)");
  if (typed.cancelled) {  // Esc: nothing is saved
    ClearPromptLine(st);
    DrawStatusLine(st);
    return 0;
  }
  std::string answer = Trim(typed.text);
  if (!answer.empty() && answer[0] == '/') answer.erase(0, 1);
  st.settings.config_name = std::string(kConfigStem) + ConfigExtension(answer);
  ClearPromptLine(st);

  // The file is written; the current view becomes the home view.
  PutText(fb, PromptRow(st), 1, " Saving Config to " + st.settings.config_name + "...", fg, bg);
  std::string why;
  const int code = WriteConfig(st, &why);
  st.map.home_lat = st.map.centre_lat;
  st.map.home_lon = st.map.centre_lon;
  st.map.home_range = st.map.range;
  // The mode status line again; a failed save is said over it, so that it is seen.
  DrawStatusLine(st);
  if (code != 0) {
    st.last_error = code;
    PromptLine(st);
    HoldMessage(st, PromptRow(st), 2,
                Fit("Config NOT saved to " + st.settings.config_name + " (" + why + ")!  Check the station directory.",
                    kTextColumns - 2));
  }
  return code;
}

}  // namespace velk
