// National Weather Service data: the NWS sites of the site table placed in the P-List, and the observation file parsed into their rows.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct Station;

// Site table and default observation file, in the station directory.
inline constexpr const char* kNwsSitesFile = "SYSTEM\\NWSposns.dat";
inline constexpr const char* kNwsDataFile = "NWSDATA.TXT";

// "GetNWSsites": adds every site of the site table that lies in the box around the map centre
// (the range taken as 32 to 256 miles) to the P-List and the LATEST list; a site already
// there is rewritten in place, and beyond a full list the last row is overwritten. Returns the
// number of sites taken, or -1 when the table could not be read (reported by the trap).
int LoadNwsSites(Station& st);
// The sites of a table's lines that lie strictly inside the box (degrees, longitude positive
// west), as P-List records.
std::vector<std::string> NwsSitesInBox(const Station& st, const std::vector<std::string>& lines,
                                       double lat_lo, double lat_hi, double lon_lo, double lon_hi);

// "LoadWXfile": asks for the file name (empty keeps NWSDATA.TXT) and parses it. False when the
// file could not be opened (reported by the trap).
bool LoadWxFile(Station& st);
// Reads an observation file into the NWS sites' rows. False when it cannot be read.
bool ParseNwsFile(Station& st, const std::string& name);
// Parses observation lines into the P-List and LATEST rows of the NWS sites.
void ParseNwsLines(Station& st, const std::vector<std::string>& lines);
// The 31 characters written from column 45 of a site's row for one observation line
// ("ddd/sss/Tttt/Dddd/Bppp/NWS data"), or "NWS Wx garbled..." with 19 blanks.
std::string NwsWeatherText(const std::string& line);

}  // namespace velk
