// The own weather station on the second port: one read step that turns its last data line into the own report.
#include "protocol/weather_station.h"

#include <cmath>

#include "core/limits.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"
#include "protocol/weather.h"

namespace velk {

namespace {

constexpr int kWaitingToRead = 19;    // more than this must wait before the port is read
constexpr int kBadLineColour = 13;

}  // namespace

std::string LastCompleteLine(std::string& buffer) {
  std::string last;
  size_t start = 0;
  for (size_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] != '\r' && buffer[i] != '\n') continue;
    if (i > start) last = buffer.substr(start, i - start);
    start = i + 1;
  }
  buffer.erase(0, start);
  if (static_cast<int>(buffer.size()) > kWxLineBuffer) buffer.clear();
  return last;
}

std::string WxStationPoll(Station& st) {
  st.trace = "In WxStationPoll";
  Platform& p = *st.platform;
  WeatherState& ws = st.weather;
  WxTopLine(st, "     Getting WX station data      ", 0);

  std::string line;
  while (p.PortWaiting(kSecondPort) > kWaitingToRead) {
    std::string chunk;
    if (p.PortRead(kSecondPort, chunk, kWxLineBuffer) != 0 || chunk.empty()) break;
    ws.port_buffer += chunk;
    const std::string got = LastCompleteLine(ws.port_buffer);
    if (!got.empty()) line = got;
  }

  std::string record = Fit(st.lists.plist[0], kPListWidth);
  std::string text;
  const double now = p.Seconds();
  const int minute = static_cast<int>(std::floor(now / 60)) % 60;
  const int hour = static_cast<int>(std::floor(now / 3600)) % 24;
  if (ParseUiiLine(ws, line, st.settings.rain_resolution, minute, hour, text)) {
    WriteField(record, kPListWidth, 44, text);
    if (st.settings.grid_mode == 0) WriteField(record, kPListWidth, 19, st.stamps.ddhhmm);
    WxTopLine(st, WxLine(st.settings, record), 9);
    // A changed reading, or wind over the alarm limit, goes out at once unless the next own
    // report is due within one transmit period anyway.
    const double speed = Val(Mid(text, 6, 3));
    const bool changed = Mid(text, 10) != Mid(ws.last_wx_report, 10);
    const bool windy = st.settings.alarm_wind != 0 && speed > st.settings.alarm_wind;
    if ((changed || windy) && st.schedule.next_position_s - now > st.settings.device_transmit_s) {
      st.schedule.next_position_s = now - 1;
    }
    ws.last_wx_report = text;
  } else if (!line.empty()) {
    WxTopLine(st, line, kBadLineColour);
  }
  st.trace = "Finished WxStationPoll";
  return record;
}

}  // namespace velk
