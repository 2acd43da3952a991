// One station's stored reports for the graph page: weather records of the track memory and track histories, telemetry of the ALL list and beacon logs.
#include "persist/station_history.h"

#include <filesystem>
#include <system_error>

#include "core/limits.h"
#include "core/station.h"
#include "core/text.h"
#include "persist/text_file.h"
#include "persist/track_history.h"
#include "platform/files.h"
#include "screens/graph_page.h"
#include "screens/graph_series.h"

namespace velk {

namespace {


bool IsTelemetryRow(std::string_view row) { return row.size() >= 19 && row.substr(17, 2) == "T#"; }

// Whether a file named prefix + DDHHMM + suffix is older than the days read; a name of
// another form is always read (histories joined and renamed by hand).
bool TooOld(const std::string& name, const std::string& prefix, long now_min) {
  if (name.size() != prefix.size() + 10 || Upper(name.substr(0, prefix.size())) != prefix) return false;
  long t = 0;
  if (!StampMinutes(name.substr(prefix.size(), 6), now_min, t)) return false;
  return t < now_min - kHistoryDays * kMinutesPerDay;
}

// The lines of the files of a folder whose names start with prefix and end with suffix (any
// when empty), leaving out files named dated + DDHHMM + an extension that are too old.
template <typename Take>
void ReadFolder(const Station& st, const std::string& folder, const std::string& prefix, const std::string& suffix,
                const std::string& dated, long now_min, StationHistory& h, Take take) {
  const std::filesystem::path dir = StationPath(st, folder);
  for (const std::string& name : ListDir(dir)) {
    const std::string upper = Upper(name);
    if (upper.compare(0, prefix.size(), prefix) != 0) continue;
    if (!suffix.empty() && (upper.size() < suffix.size() || upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) != 0))
      continue;
    if (TooOld(name, dated, now_min)) continue;
    std::error_code ec;
    const auto size = std::filesystem::file_size(dir / name, ec);
    if (ec) continue;
    if (size > kMaxTrackFileBytes) {
      ++h.damaged;
      continue;
    }
    std::string content;
    if (ReadFile(dir / name, content) != 0) continue;
    for (std::string_view line : FileLines(content)) take(line);
  }
}

}  // namespace

StationHistory GatherStationHistory(const Station& st, const std::string& station) {
  StationHistory h;
  const std::string key = Fit(station, 10);
  const Lists& l = st.lists;
  const long now = GraphNowMinutes(st);
  auto ours = [&key](std::string_view line) { return line.size() >= key.size() && line.substr(0, key.size()) == key; };

  for (int i = 0; i <= l.plist_count && i < kListRows; ++i)
    if (ours(l.plist[i])) h.weather.push_back(l.plist[i]);
  for (int i = 1; i <= l.track_count && i < kTrackRows; ++i)
    if (ours(l.track[i])) h.weather.push_back(l.track[i]);
  ReadFolder(st, "HSTS", "", "", "TK", now, h, [&](std::string_view line) {
    if (!ours(line)) return;
    std::string record;
    if (ParseTrackLine(line, record)) h.weather.push_back(std::move(record));
    else ++h.damaged;
  });

  for (int i = 1; i <= l.all_count && i < kListRows; ++i)
    if (ours(l.all[i]) && IsTelemetryRow(l.all[i])) h.telemetry.push_back(l.all[i]);
  ReadFolder(st, "LOGS", "BL", ".LOG", "BL", now, h, [&](std::string_view line) {
    if (ours(line) && IsTelemetryRow(line)) h.telemetry.emplace_back(line);
  });
  return h;
}

}  // namespace velk
