// The telemetry page: one station's reports with its channel names, units, scaled values and bits.
#include "screens/telemetry_page.h"

#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "screens/list_screens.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr int kNameWidths[kTelemetryNames] = {9, 9, 7, 7, 7, 7, 7, 7, 5, 5};
constexpr int kValueWidths[kTelemetryChannels] = {9, 9, 7, 7, 7};
// These repeat the last five entries of kNameWidths, as kValueWidths repeats the first five.
// Change them together, or values and bits slide out from under their headings.
constexpr int kBitWidths[kTelemetryBits] = {7, 7, 7, 5, 5};
constexpr int kFirstReportRow = 7;
constexpr int kTitleColour = 3;
// The fixed text fills columns 3 to 22 and 33 title characters reach column 55. The station text,
// at most 1 + 10 + 14 = 25 characters, then starts at column 56 of 80.
constexpr int kTitleWidth = 33;   // the title's characters left of the station's call
constexpr const char* kDashes =
    "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----";

void Put(Station& st, int row, int col, const std::string& text) {
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, row, col, text, fb.fg, fb.bg);
}

}  // namespace

std::vector<std::string> TelemetryHeader(const TelemetryDefinitions& d) {
  std::string names = "SER TIME ", units = Spaces(9);
  for (int k = 0; k < kTelemetryNames; ++k) {
    names += Fit(d.names[k], kNameWidths[k]);
    units += Fit(k < kTelemetryChannels ? d.units[k] : std::string("BIT"), kNameWidths[k]);
  }
  return {RTrim(names), RTrim(units), kDashes};
}

std::string TelemetryLine(const TelemetryDefinitions& d, const TelemetryReport& r) {
  std::string line = r.serial + " " + r.time;
  for (int k = 0; k < kTelemetryChannels; ++k) {
    double v = 0;
    // A reading or an equation that cannot be used shows nothing rather than a wrong figure.
    line += Fit(ChannelValue(d, r, k, v) ? FitNumber(v, kValueWidths[k]) : std::string(), kValueWidths[k]);
  }
  // The line starts with serial, blank and time but has no blank after them, unlike the header, so
  // the values end one column early. This blank brings the bits back under their headings.
  line += " ";
  for (int k = 0; k < kTelemetryBits; ++k) {
    std::string b;
    // A negative bit leaves its field blank. Otherwise the label shows only when the bit equals
    // its active level: with active 1, a 1 prints the label and a 0 prints dots. Bit labels follow
    // the channel units in d.units.
    if (r.bits[k] >= 0) b = r.bits[k] == d.active[k] ? d.units[k + kTelemetryChannels] : "...    ";
    line += Fit(b, kBitWidths[k]);
  }
  return RTrim(line);
}

std::string ChooseTelemetryStation(const Station& st) {
  const Lists& l = st.lists;
  const std::vector<std::string> stations = TelemetryStations(l);
  if (stations.empty()) return "";
  if (st.screen == Screen::Telemetry) {
    for (size_t i = 0; i < stations.size(); ++i) {
      // Steps back one place and round to the end: with three stations, index 0 gives (0 + 3 - 1)
      // % 3 = 2. Adding the size first keeps the unsigned index from going below zero.
      if (stations[i] == st.telemetry_page.station) return stations[(i + stations.size() - 1) % stations.size()];
    }
  } else if (l.hooked >= 0 && l.hooked <= l.plist_count && l.hooked < kListRows) {
    // The hooked station opens the page; Alt-T on the page then steps on from it.
    const std::string key = Fit(l.plist[l.hooked], 10);
    for (const std::string& s : stations) {
      if (s == key) return s;
    }
  }
  return stations.back();
}

// The choice must be made before ShowTelemetryPageOf runs, since that sets the screen and station
// the choice reads.
void ShowTelemetryPage(Station& st) { ShowTelemetryPageOf(st, ChooseTelemetryStation(st)); }

void ShowTelemetryPageOf(Station& st, const std::string& station) {
  st.trace = "In TelemetryPage";
  st.telemetry_page.station = station;
  st.screen = Screen::Telemetry;
  // Station and screen are already set here, so without a platform the next Alt-T still steps on.
  if (!st.platform) return;
  ScreenFrame(st, kTitleColour);

  const TelemetryDefinitions defs = station.empty() ? DefaultTelemetry() : GatherDefinitions(st.lists, station);
  // The title and, at the right of the band, whose reports these are.
  Put(st, 2, 3, " VELK TELEMETRY FOR " + Left(defs.title, kTitleWidth));
  const std::string whose = station.empty() ? " none heard yet" : " " + RTrim(station) + "  (alt-T next)";
  Put(st, 2, kTextColumns + 1 - static_cast<int>(whose.size()), whose);
  const std::vector<std::string> header = TelemetryHeader(defs);
  for (size_t i = 0; i < header.size(); ++i) Put(st, 4 + static_cast<int>(i), 1, Left(header[i], kTextColumns));

  const std::vector<TelemetryReport> reports =
      station.empty() ? std::vector<TelemetryReport>{} : StationReports(st.lists, station);
  int shown = 0;
  for (const TelemetryReport& r : reports) {
    // Tested before a line is drawn, so 16 reports end without a question and the 17th brings it
    // up.
    if (shown == kTelemetryLinesPerPage) {
      Ask(st, ">MORE.  Hit ENTER to continue");
      ClearPromptLine(st);
      for (int i = 0; i < kTelemetryLinesPerPage; ++i) Put(st, kFirstReportRow + i, 1, Spaces(kTextColumns));
      shown = 0;
    }
    Put(st, kFirstReportRow + shown, 1, Left(TelemetryLine(defs, r), kTextColumns));
    ++shown;
  }
  st.trace = "Finished TelemetryPage";
}

}  // namespace velk
