// Map files: reading the MAPLIST and the map files, choosing the map for a view, the slot store.
#include "map/mapfiles.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "map/view.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace velk {

namespace {

// Fields of a comma-separated record. A field starting with a quote runs to the next quote.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t i = 0;
  // Running up to and including the line's length yields an empty last field after a trailing
  // comma, and one empty field for an empty line. Callers rely on this when they read f[0] without
  // a test.
  while (i <= line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      // A quote that is not closed takes the rest of the line. Otherwise a comma inside the quotes
      // stays in the field, so "A,B",3 gives two fields, and text between the closing quote and
      // the next comma is dropped.
      if (close == std::string::npos) close = line.size();
      field = line.substr(i + 1, close - i - 1);
      i = close + 1;
      size_t comma = line.find(',', std::min(i, line.size()));
      i = comma == std::string::npos ? line.size() + 1 : comma + 1;
    } else {
      size_t comma = line.find(',', i);
      size_t end = comma == std::string::npos ? line.size() : comma;
      field = Trim(line.substr(std::min(i, line.size()), end - std::min(i, line.size())));
      i = end + 1;
    }
    fields.push_back(field);
  }
  return fields;
}

// The text after the number that starts a line, without the blanks or comma between.
std::string RestAfterNumber(const std::string& line) {
  // Skips leading blanks, then the first run without blank or comma, then the separators. "12,
  // abc" leaves "abc", and a line with nothing more leaves an empty string.
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  while (i < line.size() && line[i] != ' ' && line[i] != ',') ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
  return line.substr(i);
}

// Rounds and limits to 16 bits, so 40000 becomes 32767 instead of wrapping to a negative
// coordinate. Values that are not finite become 0.
int16_t ToShort(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

Framebuffer& Fb(Station& st) { return st.platform->Screen(); }

// Lets seconds pass on the platform clock (the loop is held meanwhile).
void Hold(Station& st, double seconds) {
  if (!st.platform) return;
  // The absolute difference also ends the wait when the clock jumps back, as a count of seconds
  // since midnight does at midnight.
  const double start = st.platform->Seconds();
  while (std::fabs(st.platform->Seconds() - start) < seconds) st.platform->Wait(0.05);
}

}  // namespace

// Ends the program with a message on the screen and on standard error.
void StopWithMessage(Station& st, const std::string& message) {
  if (st.platform) {
    Framebuffer& fb = Fb(st);
    ClearScreen(fb);
    PrintText(fb, message);
    st.platform->Present();
  }
  std::cerr << message << std::endl;
  // Control does not return to the caller: the exception unwinds to whoever handles ProgramEnd.
  throw ProgramEnd{1};
}

std::string MapFilePath(const std::string& name) {
  // A name with a drive letter, or one that starts with a backslash or a dot, is taken as a path
  // already. Any other is put in the map directory, so "A.MAP" becomes "MAPS\A.MAP".
  if ((name.size() >= 2 && name[1] == ':') || Left(name, 1) == "\\" || Left(name, 1) == ".")
    return name;
  return "MAPS\\" + name;
}

namespace {

// The map entries of a MAPLIST's lines: those after "* BEGIN *", at most 170.
std::vector<MapListEntry> MapListEntries(const std::vector<std::string>& lines) {
  std::vector<MapListEntry> entries;
  // n counts lines from 1, and the first four hold the view and the settings. Without a "* BEGIN
  // *" line n ends past the last line and the result is empty.
  size_t n = 5;
  while (n <= lines.size() && Trim(lines[n - 1]) != "* BEGIN *") ++n;
  for (++n; n <= lines.size() && static_cast<int>(entries.size()) < kMapListMax; ++n) {
    std::vector<std::string> f = SplitFields(lines[n - 1]);
    std::string entry_name = Trim(f[0]);
    if (entry_name.empty() || entry_name[0] == '*') continue;
    MapListEntry e;
    e.name = Left(entry_name, 12);
    // Missing numbers become 0. An entry of size 0 can never be picked by position, since the fit
    // tests need a size above the distance.
    e.lat = f.size() > 1 ? Val(f[1]) : 0;
    e.lon = f.size() > 2 ? Val(f[2]) : 0;
    e.size = f.size() > 3 ? Val(f[3]) : 0;
    entries.push_back(e);
  }
  return entries;
}

// The first line of a MAPLIST that does not read (1-based), or 0: the view (lines 1-3, a
// range above 0), the "* BEGIN *" line, and entries of a name, latitude, longitude and size.
int DamagedMapListLine(const std::vector<std::string>& lines) {
  // Lines past the end read as empty, so a file that is too short fails the number test instead of
  // being indexed out of bounds.
  auto line = [&](size_t n) { return n <= lines.size() ? lines[n - 1] : std::string(); };
  for (size_t n = 1; n <= 3; ++n) {
    if (!StartsWithNumber(line(n))) return static_cast<int>(n);
  }
  // Written as a negation so that a NaN is refused too.
  if (!(Val(line(3)) > 0)) return 3;
  size_t n = 5;
  while (n <= lines.size() && Trim(lines[n - 1]) != "* BEGIN *") ++n;
  if (n > lines.size()) return static_cast<int>(n);
  int entries = 0;
  // This check reads to the end of the file, beyond the number of entries MapListEntries takes, so
  // a bad line further down also counts as damage.
  for (++n; n <= lines.size(); ++n) {
    const std::vector<std::string> f = SplitFields(lines[n - 1]);
    const std::string entry_name = Trim(f[0]);
    if (entry_name.empty() || entry_name[0] == '*') continue;
    if (f.size() < 4 || !StartsWithNumber(f[1]) || !StartsWithNumber(f[2]) || !StartsWithNumber(f[3]) || !(Val(f[3]) > 0))
      return static_cast<int>(n);
    ++entries;
  }
  // A list without entries is reported as damaged at the line after the last, which keeps the
  // result different from 0.
  return entries > 0 ? 0 : static_cast<int>(n);
}

}  // namespace

int ReadMapList(Station& st, const std::string& name) {
  st.maps.list_notice.clear();
  std::vector<std::string> lines;
  const int code = ReadLines(ResolveName(st.home, name), lines);
  // Damage is looked for only when the file could be read, so code and damaged are never both set.
  const int damaged = code == 0 ? DamagedMapListLine(lines) : 0;
  if (code != 0 || damaged > 0) {
    // The distributed list of that name takes the place of a missing or damaged one.
    std::vector<std::string> shipped;
    const fs::path distributed = st.share_dir.empty() ? fs::path() : ResolveName(st.share_dir, name);
    const bool usable = !distributed.empty() && ReadLines(distributed, shipped) == 0 && DamagedMapListLine(shipped) == 0;
    // The replacement must pass the same check. If it does not, a missing list is an error, but a
    // damaged one is still read below for whatever it yields.
    if (usable) {
      const std::string why = code != 0 ? " not found" : " line " + IntText(damaged) + " does not read";
      st.maps.list_notice = " " + name + why + ": the distributed " + name + " is used ";
      FailureNotice(st, st.maps.list_notice);
      lines = std::move(shipped);
    } else if (code != 0) {
      return kErrNotFound;
    }
  }
  auto line = [&](size_t n) { return n <= lines.size() ? lines[n - 1] : std::string(); };

  MapFiles& mf = st.maps;
  MapView& view = st.map;
  view.saved_lat[1] = Val(line(1));
  view.saved_lon[1] = Val(line(2));
  view.saved_range[1] = Val(line(3));
  view.default_maplist = Instr(line(1), "DEFAULT", 15) > 0;
  std::string rest4 = RestAfterNumber(line(4));
  // Exactly 24 characters are needed: the 7 of the marker and 17 symbols. With anything else the
  // present symbols stay.
  if (rest4.size() == 24 && Left(rest4, 7) == "!VELK1<") view.ssid_symbols = Mid(rest4, 8, 17);

  const std::vector<MapListEntry> entries = MapListEntries(lines);
  const int count = static_cast<int>(entries.size());
  // The list is filled from index 1, so the first entry is map 1. Entries of a longer list read
  // earlier may remain behind map_count, which is why readers must stop there.
  for (int i = 0; i < count; ++i) mf.list[i + 1] = entries[i];
  mf.map_count = count;

  if (count >= kMapListWarn && st.platform) {
    Framebuffer& fb = Fb(st);
    ClearScreen(fb);
    int r = R(st);
    PutText(fb, static_cast<int>(0.48 * r), 25, "Too many MAPS in MAPLIST.map file",
            st.settings.text_fg, st.settings.text_bg);
    PutText(fb, static_cast<int>(0.56 * r), 16,
            "Remove mapnames for maps you dont need from the file.", st.settings.text_fg,
            st.settings.text_bg);
    // Leaves the warning readable before the caller's redraw clears the screen.
    Hold(st, 4);
  }
  return 0;
}

int LoadMapList(Station& st, const std::string& name, bool take_view) {
  int code = ReadMapList(st, name);
  if (code != 0) return code;
  MapView& view = st.map;
  // Without take_view the present centre and range are kept, and only the choice of maps changes.
  if (take_view) {
    view.centre_lat = view.cursor_lat = view.saved_lat[1];
    view.centre_lon = view.cursor_lon = view.saved_lon[1];
    view.range = view.saved_range[1];
  }
  // A range that is no positive number would have no power of two: take the widest view.
  if (!(view.range > 0) || !std::isfinite(view.range)) view.range = 8192;
  // Rounds the range down to a power of two, so 100 becomes 64. The small addend stops an exact
  // power from dropping a step when the logarithms divide to just under a whole number.
  view.range = std::pow(2.0, std::floor(std::log(view.range) / std::log(2.0) + 0.000001));
  SelectMapAndRedraw(st);
  // ReadMapList has already given this notice, but the redraw has painted over the screen since,
  // so it is shown again.
  if (!st.maps.list_notice.empty()) FailureNotice(st, st.maps.list_notice);
  return 0;
}

MapListChoice MapListForPosition(Station& st, double lat, double lon) {
  static constexpr std::pair<const char*, const char*> kRegionLists[] = {
      {"MAPLIST.VLK", "the southern USA"},
      {"MAPLIST.USN", "the northeastern USA"},
      {"MAPLIST.USM", "the midwestern USA"},
      {"MAPLIST.USW", "the western USA"},
      {"MAPLIST.CAN", "Canada"},
      {"MAPLIST.MCA", "Mexico, Central America and the Caribbean"},
      {"MAPLIST.EU", "Europe"},
      {"MAPLIST.EUE", "Eastern Europe"},
      {"MAPLIST.AS", "Asia"},
      {"MAPLIST.CNN", "northern China"},
      {"MAPLIST.CNS", "southern China"},
      {"MAPLIST.IND", "South Asia"},
      {"MAPLIST.JK", "Japan and Korea"},
      {"MAPLIST.SEA", "Southeast Asia"},
      {"MAPLIST.OC", "Australia and Oceania"},
      {"MAPLIST.SA", "South America"},
      {"MAPLIST.AF", "Africa"},
      {"MAPLIST.AFS", "Southern and East Africa"}};
  MapListChoice best;
  double best_size = 0;
  // 57.296 is the number of degrees in a radian.
  const double cos_lat = std::cos(lat / 57.296);
  for (const auto& [name, region] : kRegionLists) {
    std::vector<std::string> lines;
    if (ReadLines(ResolveName(st.home, name), lines) != 0) continue;
    // The list whose most detailed map around the position is the smallest; the world map
    // (the first entry) covers everything and says nothing about the region.
    const std::vector<MapListEntry> entries = MapListEntries(lines);
    for (size_t i = 1; i < entries.size(); ++i) {
      const MapListEntry& e = entries[i];
      // Distances are in minutes of arc, like the sizes. One degree of longitude at latitude 40 is
      // about 46 minutes, inside a map of size 128. Between equal sizes the list named earlier in
      // the table is kept.
      if (std::abs(lon - e.lon) * 60 * cos_lat < e.size && std::abs(lat - e.lat) * 60 < e.size &&
          (best.name.empty() || e.size < best_size)) {
        best = {name, region};
        best_size = e.size;
      }
    }
  }
  return best;
}

// Finds the smallest listed map on which the position can be viewed, and the range to use on it.
// With no such map the widest range is returned.
double DetailedRange(const Station& st, double lat, double lon) {
  constexpr double kWidest = 8192, kNarrowest = 0.125;
  const MapFiles& mf = st.maps;
  const double cos_lat = std::cos(lat / 57.296);
  double best_size = 0, range = kWidest;
  for (int i = 1; i <= mf.map_count && i <= kMapListMax; ++i) {
    const MapListEntry& e = mf.list[i];
    // The larger of the two distances decides, which equals testing both directions. For size 128
    // and a distance of 20, halving from 8192 stops at 64, because 20 + 64 is below 128 while 20 +
    // 128 is not.
    const double off = std::max(std::fabs(lon - e.lon) * 60 * cos_lat, std::fabs(lat - e.lat) * 60);
    // The widest range at which this map still covers the view (SelectMap's test).
    double r = kWidest;
    while (r >= kNarrowest && off + r >= e.size) r /= 2;
    if (r < kNarrowest) continue;
    if (best_size == 0 || e.size < best_size) {
      best_size = e.size;
      range = r;
    }
  }
  return range;
}

int StartMapList(Station& st) {
  // This is a reference, so falling back to the default list below also changes the setting.
  std::string& name = st.settings.maplist_name;
  if (name.empty()) name = kDefaultMapListName;
  const bool take_view = st.loop.map_centre_unset;
  int code = LoadMapList(st, name, take_view);
  // There is no second try when the view was to come from the list, or when the missing list is
  // the default one, which would only fail again.
  if (code == 0 || take_view || Upper(name) == kDefaultMapListName) return code;
  // With a view set, a missing list gives way to the default one.
  if (st.platform) PrintText(Fb(st), "FILE NOT FOUND");
  name = kDefaultMapListName;
  return LoadMapList(st, name, take_view);
}

fs::path FindMapFile(const Station& st, const std::string& name) {
  const std::string path = MapFilePath(name);
  fs::path own = ResolveName(st.home, path);
  // With an error code the file tests report failure as false instead of throwing.
  std::error_code ec;
  // A map of the station's own (made or changed there) wins over the distributed one.
  if (own.empty() || fs::is_regular_file(own, ec) || st.share_dir.empty() || path == name) return own;
  // When neither file exists the station's own path is returned, and the read that follows reports
  // the failure. Names that are already paths were returned above and are not looked for in the
  // shared directory.
  fs::path shipped = ResolveName(st.share_dir, path);
  return !shipped.empty() && fs::is_regular_file(shipped, ec) ? shipped : own;
}

int ReadMapFile(Station& st, const std::string& name, MapSlot& slot) {
  std::vector<std::string> lines;
  // Returns before the slot is touched, so a missing file leaves its contents as they were.
  if (ReadLines(FindMapFile(st, name), lines) != 0) return kErrNotFound;
  auto line = [&](size_t n) { return n <= lines.size() ? lines[n - 1] : std::string(); };

  const double k = K(st);
  slot.name = name;
  slot.ref_lat = Val(line(1));
  slot.ref_lon = Val(line(2));
  slot.scale = Val(line(3));
  slot.point_count = slot.label_count = 0;
  slot.points_dropped = slot.labels_dropped = 0;
  slot.use_count = 0;

  size_t n = 9;
  for (; n <= lines.size(); ++n) {
    if (Trim(lines[n - 1]).empty()) continue;
    std::vector<std::string> f = SplitFields(lines[n - 1]);
    double x = Val(f[0]);
    double y = f.size() > 1 ? Val(f[1]) : 0;
    MapPoint p;
    // A record whose x rounds to 0 is a control record: "0,0,12" starts a polyline of colour 12
    // and "0,-1" ends the points. PltLines depends on x = 0 being kept for these.
    if (ToShort(x) == 0) {
      if (y == -1) break;  // end of the point records
      p.x = 0;
      p.y = static_cast<int16_t>(std::clamp(f.size() > 2 ? Val(f[2]) : 0.0, 0.0, 15.0));
    } else {
      p.x = ToShort(x);
      // K is applied to y once, at load time, so the drawing code takes the stored value as it is.
      // The outer call limits the product to 16 bits again.
      p.y = ToShort(ToShort(y) * k);
    }
    // Surplus points are counted rather than ending the loop, because the labels begin only after
    // the end record.
    if (slot.point_count < kMapPointMax) {
      slot.points[++slot.point_count] = p;
    } else {
      ++slot.points_dropped;
    }
  }
  // Steps past the end record. If there was none, n is already beyond the last line and the map
  // has no labels.
  for (++n; n <= lines.size(); ++n) {
    if (Trim(lines[n - 1]).empty()) continue;
    std::vector<std::string> f = SplitFields(lines[n - 1]);
    if (slot.label_count >= kMapLabelMax) {
      ++slot.labels_dropped;
      continue;
    }
    MapLabel& label = slot.labels[++slot.label_count];
    label.text = Left(f[0], 12);
    label.lat = f.size() > 1 ? Val(f[1]) : 0;
    label.lon = f.size() > 2 ? Val(f[2]) : 0;
    label.min_view = f.size() > 3 ? Val(f[3]) : 0;
  }
  return 0;
}

void SelectMap(Station& st) {
  MapFiles& mf = st.maps;
  MapView& view = st.map;
  // Refreshed before the early returns because the drawing needs it even when the map is not
  // chosen anew.
  view.cos_lat = std::cos(view.centre_lat / 57.296);
  st.screen = Screen::Map;
  // A choice made by ShowAlternateMap survives exactly one call; the next one selects by position
  // again.
  if (mf.keep_choice) {
    mf.keep_choice = false;
    return;
  }
  if (view.locked_slot >= 0) return;
  // The first entry serves when no map covers the view.
  mf.chosen = 1;
  for (int i = 1; i <= mf.map_count; ++i) {
    const MapListEntry& e = mf.list[i];
    // A map fits when the whole view lies inside it in both directions. The last fitting entry
    // wins, so list order matters. If entries 1, 4 and 9 fit, 9 is chosen and 4 becomes the
    // alternate.
    if (std::fabs(view.centre_lon - e.lon) * 60 * view.cos_lat + view.range < e.size &&
        std::fabs(view.centre_lat - e.lat) * 60 + view.range < e.size) {
      mf.alternate = mf.chosen;
      mf.chosen = i;
    }
  }
}

int FindOrLoadMap(Station& st) {
  MapFiles& mf = st.maps;
  const std::string name = Trim(mf.list[std::clamp(mf.chosen, 0, kMapListMax)].name);
  for (int s = 0; s < kMapLevels; ++s) {
    // A map already in memory is only made current. Its use count rises in RedrawMap, when it is
    // drawn.
    if (!name.empty() && mf.slots[s].name == name) {
      mf.current_slot = s;
      st.map.map_scale = mf.slots[s].scale;
      return 0;
    }
  }
  // Slots are taken in turn until the last has been used. Then the one with the lowest count is
  // replaced, the lower index winning a tie, and all counts restart at 1 so that old use does not
  // protect a map for good.
  if (mf.next_slot > kMapLevels - 1) {
    int least = 0;
    for (int s = 1; s < kMapLevels; ++s)
      if (mf.slots[s].use_count < mf.slots[least].use_count) least = s;
    mf.next_slot = least;
    for (MapSlot& slot : mf.slots) slot.use_count = 1;
  }
  LastRowNotice(st, "   ******   LOADING  NEW  MAP  (" + name +
                       ")  INTO  ON-LINE  MEMORY   ******   ",
               12);

  MapSlot& slot = mf.slots[mf.next_slot];
  // The file is read into a separate slot first, so a failed read does not destroy the map held in
  // the slot to be replaced.
  MapSlot loaded;
  if (name.empty() || ReadMapFile(st, name, loaded) != 0) {
    // After a failure slot 0 is shown instead. If no map has been loaded yet there is nothing to
    // show, and the program ends.
    mf.current_slot = 0;
    st.map.map_scale = mf.slots[0].scale;
    Hold(st, 1);
    if (!mf.any_loaded) {
      StopWithMessage(st, "Can't find MAPS!  Did you use PKUNZIP -d when you installed VELK???");
    }
    return kErrNotFound;
  }
  // ReadMapFile has set the count to 0, which would make the new map the first candidate for
  // replacement.
  loaded.use_count = slot.use_count;
  slot = loaded;
  mf.any_loaded = true;
  mf.current_slot = mf.next_slot;
  // May point past the last slot; the next load then searches for the least used one.
  mf.next_slot = mf.current_slot + 1;
  st.map.map_scale = slot.scale;

  if (slot.points_dropped > 0 || slot.labels_dropped > 0) {
    LastRowNotice(st, Fit(" " + name + " is too big: only its first " +
                             IntText(slot.point_count) + " points and " +
                             IntText(slot.label_count) + " labels are drawn",
                         80),
                 12);
    Hold(st, 1);
  }
  return 0;
}

void ShowAlternateMap(Station& st, RedrawKind kind) {
  MapFiles& mf = st.maps;
  st.settings.show_all = -1;
  // Swapping rather than assigning lets a second call bring the first map back.
  std::swap(mf.chosen, mf.alternate);
  if (mf.chosen < 1 || mf.chosen > mf.map_count) mf.chosen = 1;  // from a list read before
  // Must be set before the redraw, since SelectMap would otherwise replace the swapped choice.
  mf.keep_choice = true;
  mf.redraw_kind = kind;
  SelectMapAndRedraw(st);
}

MapSlot& DrawnSlot(Station& st) {
  // A valid locked slot takes precedence over the current one. The clamp below keeps the index
  // inside the array in either case.
  int s = st.map.locked_slot >= 0 && st.map.locked_slot < kMapLevels ? st.map.locked_slot
                                                                      : st.maps.current_slot;
  return st.maps.slots[std::clamp(s, 0, kMapLevels - 1)];
}

}  // namespace velk
