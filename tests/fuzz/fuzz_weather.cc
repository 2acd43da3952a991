// libFuzzer target: any bytes as weather texts, station lines, second-port input, NWS lines and telemetry.
// Built by tests/fuzz/run_fuzz.sh SECONDS fuzz_weather (clang, -fsanitize=fuzzer,address); not part of the gcc build.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/platform.h"
#include "protocol/nws.h"
#include "protocol/telemetry.h"
#include "protocol/weather.h"
#include "protocol/weather_station.h"
#include "screens/telemetry_page.h"
#include "screens/weather_page.h"
#include "tests/core/fake_platform.h"

namespace {

using namespace velk;

// std::abort ends the process, which libFuzzer reports as a crash, keeping the input that led to
// it. Unlike assert, it also works in builds that define NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Splits at newlines and keeps empty pieces. Because the loop runs while start <= size, empty
// input still yields one empty line, and "a\n" yields "a" and "", so the cases below meet an empty
// line too.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// An invalid figure may hold any value; a valid one must lie strictly between the limits. NaN
// fails both comparisons, so a valid NaN aborts as well.
void CheckFigure(const WxFigure& f) { Check(!f.valid || (f.value > -1000 && f.value < 100000)); }

}  // namespace

// The platform and station are static and outlive each call, so the state that the cases change is
// put back first; otherwise a crash could depend on earlier inputs and not repeat from its saved
// one. AllocateLists has to follow the assignment of a new Lists, which discards the earlier rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velk::test::FakePlatform platform;
  static Station st;
  st.platform = &platform;
  platform.tones.clear();
  st.lists = Lists();
  st.weather = WeatherState();
  st.settings = Settings();
  st.schedule = TransmitSchedule();
  AllocateLists(st.lists);
  EditRow(st.lists.plist, 0) = Fit("N3OWN     150000 @150000/3858.20N/07629.00W_", kPListWidth);
  st.map.centre_lat = 38.97;
  st.map.centre_lon = 76.48;

  // The first byte is used up as the mode and never reaches the parsers as text. Bits 0-2 pick the
  // case and bits 3-5 the settings; empty input runs case 0 with a single empty line.
  const uint8_t mode = size > 0 ? data[0] : 0;
  if (size > 0) {
    ++data;
    --size;
  }
  st.settings.metric = (mode & 8) ? -1 : 0;
  // Bit 4 wins over bit 5, so a mode with both set gets 100.
  st.settings.rain_resolution = (mode & 16) ? 100 : (mode & 32) ? 10 : 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = Lines(input);

  // Values 4 to 7 all land in default, so telemetry gets half of all first bytes and each other
  // case an eighth.
  switch (mode & 7) {
    case 0:  // weather texts as received records
      for (const std::string& l : lines) {
        // The first 43 characters of the own record end with the W of the longitude, so the line's
        // first byte lands where the "_" stood.
        const std::string rec = Fit(Left(st.lists.plist[0], 43) + l, kPListWidth);
        const WxFigures w = ReadWeather(rec);
        for (const WxFigure* f : {&w.direction, &w.speed, &w.temperature, &w.rain_hour, &w.rain_day,
                                  &w.snow, &w.dew_point, &w.pressure}) {
          CheckFigure(*f);
        }
        const int a = CheckWxAlarm(st, rec);
        Check(a == 0 || a == kAlarmColour);
        Check(WxLine(st.settings, rec).size() < 120);
        Check(WeatherPageLine(st.settings, rec, 'A').size() == static_cast<size_t>(kTextColumns));
      }
      break;
    case 1:  // station lines and remote data
      for (const std::string& l : lines) {
        std::string text;
        if (ParseUiiLine(st.weather, l, st.settings.rain_resolution, platform.DayOfMonth() % 60, 12, text)) {
          const std::string rec = Fit(Left(st.lists.plist[0], 43) + text, kPListWidth);
          Check(Instr(rec, "/U-II(auto)") > 0);   // the groups never push the tag out
          Check(ReadWeather(rec).temperature.valid);
        }
        // The remote station's row is written again before every line, so nothing an earlier
        // RemoteWx did to it carries over.
        EditRow(st.lists.plist, 1) = Fit("QX3WX     150000 @150000/3858.20N/07629.00W_", kPListWidth);
        st.lists.plist_count = 1;
        std::string record;
        if (RemoteWx(st, l, "QX3WX", record)) Check(record.size() == static_cast<size_t>(kPListWidth));
      }
      break;
    case 2: {  // second-port bytes, read in pieces
      size_t at = 0;
      while (at < input.size()) {
        // The input itself sets the piece length, 7 to 70 bytes, so a run repeats exactly: "A" is
        // 65, 65 & 63 is 1, and 8 bytes are fed. The remaining length caps it, and n is at least
        // 1, so the loop ends.
        const size_t n = std::min<size_t>(input.size() - at, 7 + (input[at] & 63));
        platform.Feed(kSecondPort, input.substr(at, n));
        at += n;
        const std::string rec = WxStationPoll(st);
        Check(rec.size() == static_cast<size_t>(kPListWidth));
        Check(st.weather.port_buffer.size() <= static_cast<size_t>(kWxLineBuffer));
        // The returned record becomes the own row, so the next poll meets the result of this one,
        // 37 seconds later.
        EditRow(st.lists.plist, 0) = rec;
        platform.now += 37;
      }
      // Bytes left unread would otherwise wait in the static platform for the next input.
      platform.ports[kSecondPort].incoming.clear();
      break;
    }
    case 3: {  // NWS observation lines over a few sites
      for (int i = 1; i <= 3; ++i) {
        EditRow(st.lists.plist, i) = Fit(std::string(i == 1 ? "BWI" : i == 2 ? "DCA" : "IAD") +
                                    "       151200 *151200/3911.  N/ 7640.  W_NWS in X",
                                kPListWidth);
        // The latest row shares the first 25 characters of its position row, up to the "/" after
        // the time.
        EditRow(st.lists.latest, i) = Fit(Left(st.lists.plist[i], 25) + "X", kLatestWidth);
      }
      st.lists.plist_count = st.lists.latest_count = 3;
      ParseNwsLines(st, lines);
      for (int i = 1; i <= 3; ++i) {
        Check(st.lists.plist[i].size() == static_cast<size_t>(kPListWidth));
        Check(st.lists.latest[i].size() == static_cast<size_t>(kLatestWidth));
        // The figures are dropped; the call only has to get through the altered record without a
        // crash or sanitizer report.
        ReadWeather(st.lists.plist[i]);
      }
      for (const std::string& l : lines) Check(NwsWeatherText(l).size() == 31 || NwsWeatherText(l).size() == 36);
      break;
    }
    default: {  // telemetry reports and definitions
      TelemetryDefinitions d = DefaultTelemetry();
      int mail = 0;
      for (const std::string& l : lines) {
        // Characters 1-4 are the keyword and the text starts at 6, so character 5 is skipped:
        // "EQNS.0,1,0" gives "EQNS" and "0,1,0".
        ApplyDefinition(d, Left(l, 4), Mid(l, 6));
        // The ring is filled from slot 1, and lines beyond kMailRing are not stored. The same
        // lines thus reach the definitions twice: directly through d, and through the mail by
        // GatherDefinitions below.
        if (mail < kMailRing) st.lists.mail[++mail] = Fit("QX3TLM>QX3TLM:" + l, kMailWidth);
        const std::string row = Fit("QX3TLM    151215 " + l, kLatestWidth);
        TelemetryReport r;
        if (ReadTelemetryReport(row, r)) {
          const std::string line = TelemetryLine(d, r);
          Check(line.size() <= 90);
          if (st.lists.all_count < kListMaxEntries) EditRow(st.lists.all, ++st.lists.all_count) = row;
        }
        // The coefficients lie in groups of three per channel, and 3 * k is the first of each.
        // Checked after every line, since any line may have changed them.
        for (int k = 0; k < kTelemetryChannels; ++k) Check(FitNumber(d.eqns[3 * k], 7).size() <= 7);
      }
      const TelemetryDefinitions g = GatherDefinitions(st.lists, "QX3TLM");
      for (const std::string& h : TelemetryHeader(g)) Check(h.size() <= 90);
      TelemetryStations(st.lists);
      break;
    }
  }
  return 0;
}
