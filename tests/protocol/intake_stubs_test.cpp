// Stand-ins for the list operations, notices, tones and text cells until those units land.
#include <string>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "housekeeping/tones.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "screens/notices.h"

// A weak definition gives way to an ordinary one of the same name at link time, so both can be
// linked without a duplicate-symbol error.
#define WEAK __attribute__((weak))

namespace velk {

// The search also moves L.current, to -1 on a miss, and later steps work on that row. It starts at
// row 0, so the own station can be found.
WEAK int FindPList(Station& st, const std::string& k) {
  auto& L = st.lists;
  L.current = -1;
  for (int i = 0; i <= L.plist_count; ++i)
    if (Left(L.plist[i], 10) == Fit(k, 10)) return L.current = i;
  return -1;
}
WEAK int FindLatest(Station& st, const std::string& k) {
  auto& L = st.lists;
  L.current_latest = -1;
  for (int i = 0; i <= L.latest_count; ++i)
    if (Left(L.latest[i], 10) == Fit(k, 10)) return L.current_latest = i;
  return -1;
}
WEAK int AddPList(Station& st, const std::string& k) {
  auto& L = st.lists;
  // The count stops at 78: once the list is full, each further station overwrites row 78.
  if (++L.plist_count >= 79) L.plist_count = 78;
  L.plist[L.plist_count] = Fit(Fit(k, 10) + st.stamps.receive_stamp + "@******/0000.00N/00000.00W/000/000", 80);
  return L.current = L.plist_count;
}
WEAK int AddLatest(Station& st, const std::string& k, bool) {
  auto& L = st.lists;
  if (++L.latest_count >= 79) L.latest_count = 78;
  L.latest[L.latest_count] = Fit(Fit(k, 10) + st.stamps.receive_stamp + "NEW", 120);
  // DIGIS shares its row numbers with LATEST, so the path of a row's previous holder must be
  // cleared.
  L.digis[L.latest_count] = Spaces(80);
  L.status_word = "Add:";
  return L.current_latest = L.latest_count;
}
WEAK void AppendAll(Station& st, const std::string& t) {
  auto& L = st.lists;
  if (++L.all_count >= 79) L.all_count = 78;
  L.all[L.all_count] = Fit(t, 120);
}
WEAK void CountHeard(Station& st) {
  auto& L = st.lists;
  // Row 0 and a missed search (-1) are not counted, which also keeps the index in range.
  if (L.current_latest > 0 && L.current_latest < 80) {
    auto& c = L.heard[L.heard_slots][L.current_latest];
    if (++c > 99) c = 99;
  }
}
WEAK void CommitPosition(Station& st) {
  auto& L = st.lists;
  if (L.current < 0) return;
  // Cleared before the check below, so a refused record does not stay waiting.
  L.commit_now = false;
  // Columns 18-43 hold the time field and the position; a "%" or "&" there leaves the old row
  // standing.
  std::string mid = Mid(st.commit_record, 18, 26);
  if (mid.find_first_of("%&") != std::string::npos) return;
  L.plist[L.current] = Fit(st.commit_record, 80);
}
WEAK void Tone(Station& st, double f, double t) { if (st.platform) st.platform->Tone(f, t); }
WEAK void GatedTone(Station& st, double f, double t) { if (st.settings.quiet == 0) Tone(st, f, t); }
WEAK bool BeepsOff(const Station& st) { return st.settings.quiet != 0; }
WEAK void StatusNotice(Station&, std::string_view, int) {}
WEAK void PacketDisplay(Station&, const std::string&, const std::string&, int) {}
// Rows and columns count from 1, and text running past column 80 is cut, not wrapped.
WEAK void PutText(Framebuffer& fb, int row, int col, std::string_view text, int, int) {
  for (size_t i = 0; i < text.size() && col + (int)i <= 80; ++i)
    fb.text_chars[(row - 1) * 80 + col - 1 + i] = text[i];
}
WEAK void Box(Framebuffer&, int, int, int, int, int, uint16_t) {}
WEAK void ClearScreen(Framebuffer& fb) { std::fill(fb.text_chars.begin(), fb.text_chars.end(), ' '); }
// Each row is trimmed and ends in a newline, so a test can search for a text at the end of its
// row.
WEAK std::string TextGrid(const Framebuffer& fb) {
  std::string out;
  for (int r = 0; r < fb.rows; ++r) out += RTrim(std::string((const char*)&fb.text_chars[r * 80], 80)) + "\n";
  return out;
}

}  // namespace velk

namespace velk {
// A namespace-scope const has internal linkage by default; extern gives it the external linkage
// that a weak symbol needs.
WEAK extern const std::array<int, 16> kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}
