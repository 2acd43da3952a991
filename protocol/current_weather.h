// Today's weather reports: the groups after a weather station's position, and the report without one, read into the station's own weather text.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// Source tag of a weather text read from today's forms.
inline constexpr const char* kPacketTag = "/WX pkt";

// The text after a weather symbol in today's form: "ddd/sss" (wind direction in degrees,
// speed in mph; "..." or blanks when missing), perhaps one blank, then groups of a letter and
// digits: gGGG gust, tTTT temperature in F ("t-05"), rRRR rain in the last hour, pPPP the
// last 24 hours, PPPP since midnight (hundredths of an inch), hHH humidity, bBBBBB pressure
// in tenths of a millibar, LLLL and lLLL luminosity, sSSS snow. When at least one group
// follows the wind, gives the station's own weather text from the direction on (what columns
// 45 onward hold): "ddd/sss/Tttt", "/R", "/P", "/S" and "/B" groups, the tag, and whatever
// text followed the groups. False for anything else, the station's own text included.
bool OwnWeatherText(std::string_view today, std::string& own);

// A weather report without a position: "_", MMDDHHMM, then cDDD (direction) and sSSS
// (speed) and the groups above. Gives the own weather text from the symbol column 44 on
// ("_ddd/sss/Tttt..."); false when the payload is not one.
bool PositionlessWeatherText(std::string_view payload, std::string& own);

// Rewrites the weather of a position report in the payload after `separator` (a report of
// the station's own forms: "!" without time, "@" or "/" with it, or an object) into the own
// weather text when its symbol is "_" and the text after it has today's form. True when it
// did.
bool RewriteCurrentWeather(std::string& line, int separator, bool object);

}  // namespace velk
