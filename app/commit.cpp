// CommitPosition: the single path by which a position enters the P-List, the map and the track.
#include "app/commit.h"

#include "core/lists.h"
#include "core/notices.h"
#include "core/station.h"
#include "map/mapdraw_lines.h"
#include "map/plot.h"
#include "map/view.h"
#include "nav/devices.h"
#include "persist/track_history.h"
#include "screens/list_screens.h"

namespace velk {

void CommitPosition(Station& st, std::string_view record, int row, bool placed) {
  CommitCheck check = CheckCommit(st, record, row);
  check.placed = placed;
  if (!check.accepted) return;
  const bool map_held = st.screen == Screen::Map || st.display.second_page != 0;
  if (map_held) DrawRow(st, row, 2);  // the old drawing goes first
  const int fill_before = st.lists.track_count / 2;
  StoreCommit(st, check, record);
  // A nearly full track memory is written out with the new record, and restarts holding it.
  if (check.changed) SaveFullTrackMemory(st);
  if (map_held) {
    KeepRowInView(st, row);
    DrawRow(st, row, 1);
  }
  // The map's track memory figure follows the memory, as the POSITS screen's does.
  if (st.screen == Screen::Map && st.lists.track_count / 2 != fill_before && !LastRowTaken(st))
    DrawTrackMemoryFill(st);
  // The POSITS list shows the stored row at once: in place, or in the foot band when the row
  // is off the page.
  if (st.screen == Screen::Posits || st.display.second_page != 0)
    PacketDisplay(st, PositsRow(st, row), " Pos", st.lists.posits_first);
  if (st.settings.streets_mode != 0) WriteStreets(st);
}

}  // namespace velk
