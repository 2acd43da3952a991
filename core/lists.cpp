// The station list operations: find, add, append, delete, commit, order, clear and the HEARD log.
#include "core/lists.h"

#include "core/clock.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "platform/platform.h"
#include "core/notices.h"

namespace velk {

namespace {

// The 34 characters after the receive stamp of a new P-List row.
constexpr const char* kNewPositionText = "@******/0000.00N/00000.00W/000/000";
constexpr const char* kOwnObjectRefused =
    "KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!";

bool InRows(int row) { return row >= 0 && row < kListRows; }

bool DxMode(const Station& st) { return st.settings.dx_mode != 0; }

// A callsign as the 10-column key of columns 1-10: padded with blanks or cut.
struct Key10 {
  char text[10];
  explicit Key10(std::string_view call) {
    const size_t n = std::min<size_t>(call.size(), 10);
    std::memcpy(text, call.data(), n);
    std::memset(text + n, ' ', 10 - n);
  }
};

// Whether columns 1-10 of a record equal the key (a short record reads blank-padded).
bool KeyMatches(const std::string& record, const Key10& key) {
  if (record.size() >= 10) return std::memcmp(record.data(), key.text, 10) == 0;
  return std::memcmp(Key10(record).text, key.text, 10) == 0;
}

// A new record: the key, the receive stamp in 7 columns and the text, fitted to width, in
// the row's own storage.
void WriteNewRecord(std::string& row, std::string_view call, std::string_view stamp,
                    std::string_view text, int width) {
  row.assign(Key10(call).text, 10);
  row.append(stamp.substr(0, std::min<size_t>(stamp.size(), 7)));
  row.resize(17, ' ');
  row.append(text);
  row.resize(width, ' ');
}

// The index bucket of a 10-column key.
uint8_t KeyBucket(const char* key) {
  uint64_t head;
  uint16_t tail;
  std::memcpy(&head, key, 8);
  std::memcpy(&tail, key + 8, 2);
  const uint64_t mixed = (head ^ (uint64_t{tail} << 23) ^ (head >> 29)) * 0x9E3779B97F4A7C15ull;
  return static_cast<uint8_t>(mixed >> 56);
}

uint8_t RowBucket(const std::string& record) {
  if (record.size() >= 10) return KeyBucket(record.data());
  return KeyBucket(Key10(record).text);
}

void Unchain(KeyedRows& list, uint8_t slot) {
  const uint16_t bucket = list.bucket_of_slot[slot];
  if (bucket == KeyedRows::kUnchained) return;
  uint8_t* link = &list.bucket_head[bucket];
  while (*link != slot && *link != KeyedRows::kNone) link = &list.next_in_bucket[*link];
  if (*link == slot) *link = list.next_in_bucket[slot];
  list.bucket_of_slot[slot] = KeyedRows::kUnchained;
}

// Chains every written slot again under the key its row holds now.
void ReadWrittenKeys(KeyedRows& list) {
  for (int word = 0; word < 2; ++word) {
    for (uint64_t bits = list.dirty_slots[word]; bits != 0; bits &= bits - 1) {
      const uint8_t slot = static_cast<uint8_t>(word * 64 + std::countr_zero(bits));
      Unchain(list, slot);
      const uint8_t bucket = RowBucket(list.texts[slot]);
      list.bucket_of_slot[slot] = bucket;
      list.next_in_bucket[slot] = list.bucket_head[bucket];
      list.bucket_head[bucket] = slot;
    }
    list.dirty_slots[word] = 0;
  }
}

// The first row 0..count of a list whose key is the callsign's, or -1.
int FindRow(KeyedRows& list, int count, std::string_view call) {
  ReadWrittenKeys(list);
  const Key10 key(call);
  const int last = std::min(count, kListRows - 1);
  int first = -1;
  for (uint8_t slot = list.bucket_head[KeyBucket(key.text)]; slot != KeyedRows::kNone;
       slot = list.next_in_bucket[slot]) {
    const int row = list.row_of_slot[slot];
    if (row <= last && (first == -1 || row < first) && KeyMatches(list.texts[slot], key)) first = row;
  }
  return first;
}

// Row k goes to the end of rows k..last, the rows after it moving up by one: only the
// rows' slots move.
void RotateOut(SlotRows& list, int k, int last) {
  if (k < 0 || last >= kListRows || k >= last) return;
  std::rotate(list.slot_of_row.begin() + k, list.slot_of_row.begin() + k + 1,
              list.slot_of_row.begin() + last + 1);
}

void RotateOut(KeyedRows& list, int k, int last) {
  if (k < 0 || last >= kListRows || k >= last) return;
  RotateOut(static_cast<SlotRows&>(list), k, last);
  for (int i = k; i <= last; ++i) list.row_of_slot[list.slot_of_row[i]] = static_cast<uint8_t>(i);
}

void SwapRows(SlotRows& list, int a, int b) { std::swap(list.slot_of_row[a], list.slot_of_row[b]); }

void SwapRows(KeyedRows& list, int a, int b) {
  SwapRows(static_cast<SlotRows&>(list), a, b);
  list.row_of_slot[list.slot_of_row[a]] = static_cast<uint8_t>(a);
  list.row_of_slot[list.slot_of_row[b]] = static_cast<uint8_t>(b);
}

// Moves the HEARD counts of station columns first+1..last to first..last-1, in slots 1..last_slot.
void ShiftHeardUp(Lists& l, int first, int last, int last_slot) {
  if (first < 1 || last >= kHeardStations || first >= last) return;
  for (int s = 1; s <= last_slot && s < kHeardSlots; ++s)
    std::memmove(&l.heard[s][first], &l.heard[s][first + 1], sizeof(int16_t) * (last - first));
}

void SwapHeard(Lists& l, int a, int b, int last_slot) {
  if (a < 0 || b < 0 || a >= kHeardStations || b >= kHeardStations) return;
  for (int s = 0; s <= last_slot && s < kHeardSlots; ++s) std::swap(l.heard[s][a], l.heard[s][b]);
}


// A pointer that follows its station when rows a and b are exchanged.
void FollowSwap(int& pointer, int a, int b) {
  // The else matters: two separate tests would move the pointer to b and then straight back to a.
  if (pointer == a) pointer = b;
  else if (pointer == b) pointer = a;
}

}  // namespace

std::string& EditRow(SlotRows& list, int row) { return list.texts[list.slot_of_row[row]]; }

std::string& EditRow(KeyedRows& list, int row) {
  const uint8_t slot = list.slot_of_row[row];
  list.dirty_slots[slot / 64] |= uint64_t{1} << (slot % 64);
  return list.texts[slot];
}

void AllocateLists(Lists& l) {
  for (int i = 0; i < kListRows; ++i) {
    EditRow(l.plist, i) = Spaces(kPListWidth);
    EditRow(l.latest, i) = Spaces(kLatestWidth);
  }
  for (int i = 0; i < kListRows; ++i) {
    EditRow(l.all, i) = Spaces(kLatestWidth);
    EditRow(l.digis, i) = Spaces(kDigisWidth);
  }
  for (auto& r : l.bulletins) r = Spaces(kPListWidth);
  for (auto& r : l.mail) r = Spaces(kMailWidth);
  for (auto& r : l.track) r = Spaces(kPListWidth);
}

int FindPList(Station& st, const std::string& call10) {
  Lists& l = st.lists;
  l.current = FindRow(l.plist, l.plist_count, call10);
  return l.current;
}

int FindLatest(Station& st, const std::string& call10) {
  Lists& l = st.lists;
  l.current_latest = FindRow(l.latest, l.latest_count, call10);
  return l.current_latest;
}

int AddPList(Station& st, const std::string& call10) {
  Lists& l = st.lists;
  l.plist_count++;
  if (l.plist_count >= kListMaxEntries + 1) {
    l.plist_count = kListMaxEntries + 1;
    DeletePList(st, 1);  // row 1 goes even when it is an own object
  }
  const int row = l.plist_count;
  WriteNewRecord(EditRow(l.plist, row), call10, st.stamps.receive_stamp, kNewPositionText, kPListWidth);
  if (row < kObjectRows) {
    l.object_interval_s[row] = 8;
    l.object_next_s[row] = 0;
  }
  l.current = row;
  return row;
}

int AddLatest(Station& st, const std::string& call10, bool dx_line) {
  Lists& l = st.lists;
  const bool digis = !DxMode(st);
  l.latest_count++;
  if (l.latest_count >= kListMaxEntries + 1) {
    l.latest_count = kListMaxEntries;
    // Rows move up; the last one (row 1's storage) is written anew below.
    RotateOut(l.latest, 1, kListMaxEntries);
    if (digis) RotateOut(l.digis, 1, kListMaxEntries);
    ShiftHeardUp(l, 1, kListMaxEntries + 1, l.heard_slots);
  }
  const int row = l.latest_count;
  WriteNewRecord(EditRow(l.latest, row), call10, st.stamps.receive_stamp,
                 dx_line ? "DXcluster user" : "NEW", kLatestWidth);
  if (digis) EditRow(l.digis, row).assign(kDigisWidth, ' ');
  // A new station has heard nothing yet, whatever a removed row left in its columns.
  if (row < kHeardStations)
    for (int s = 1; s < kHeardSlots; ++s) l.heard[s][row] = 0;
  if (!dx_line) l.status_word = "Add:";
  l.current_latest = row;
  return row;
}

void AppendAll(Station& st, const std::string& text) {
  Lists& l = st.lists;
  l.all_count++;
  if (l.all_count >= kListMaxEntries + 1) {
    // Due when rows never logged are about to go: the marker is near the top, or, while
    // logging is on, gone already (it left while logging was off, so nothing after it
    // was logged either).
    const std::string& m = l.beacon_log_marker;
    bool due = RTrim(m).empty() || SameRTrimmed(m, l.all[1]) || SameRTrimmed(m, l.all[2]);
    if (!due && st.settings.logging != 0) {
      due = true;
      for (int i = 3; i <= kListMaxEntries && due; ++i) due = !SameRTrimmed(m, l.all[i]);
    }
    if (due) l.log_due = true;
    l.all_count = kListMaxEntries;
    RotateOut(l.all, 1, kListMaxEntries);
  }
  AssignFit(EditRow(l.all, l.all_count), text, kLatestWidth);
  // Nothing logged yet: the first log is due as soon as the list is full, before its first
  // row (the run's first beacon) drops out.
  if (l.all_count == kListMaxEntries && RTrim(l.beacon_log_marker).empty()) l.log_due = true;
}

bool DeletePList(Station& st, int k) {
  Lists& l = st.lists;
  if (k < 1 || k > l.plist_count) return false;
  if (At(l.plist[k], 18) == '+' && k != 1) {
    FailureNotice(st, kOwnObjectRefused);
    Beep(st);
    return false;
  }
  l.plist_count--;
  const int last = std::min(l.plist_count + 1, kListRows - 1);
  RotateOut(l.plist, k, last);
  // The values of rows k+1..last move up by one row.
  auto move_up = [k](auto& values, int last_row) {
    if (k < last_row) std::copy(values.begin() + k + 1, values.begin() + last_row + 1, values.begin() + k);
  };
  move_up(l.mark, last);
  move_up(l.object_next_s, std::min(last, kObjectRows - 1));
  move_up(l.object_interval_s, std::min(last, kObjectRows - 1));
  const int vacated = l.plist_count + 1;
  EditRow(l.plist, vacated).assign(kPListWidth, ' ');
  l.mark[vacated] = 0;

  for (int* p : {&l.tracked, &l.alarm}) {
    if (*p == k) *p = -1;
    else if (*p > k) (*p)--;
  }
  // A fix waiting for the deleted station must not land on the station that took its row.
  if (l.pending_fix_station == k) {
    l.pending_fix_station = -1;
  } else if (l.pending_fix_station > k) {
    l.pending_fix_station--;
    if (l.pending_fix_station == 0) l.pending_fix_station = -1;
  }
  l.hooked = -1;
  return true;
}

void DeleteLatest(Station& st, int k) {
  Lists& l = st.lists;
  if (k < 1 || k > l.latest_count) return;
  const bool digis = !DxMode(st);
  l.latest_count--;
  if (l.latest_first > l.latest_count) l.latest_first = l.latest_count;
  RotateOut(l.latest, k, std::min(l.latest_count + 1, kListRows - 1));
  if (digis) RotateOut(l.digis, k, std::min(l.latest_count + 1, kListRows - 1));
  for (int i = k; i <= l.latest_count && i + 1 < kListRows; ++i) {
    for (int s = 1; s <= l.heard_slots && s < kHeardSlots; ++s)
      if (i + 1 < kHeardStations) l.heard[s][i] = l.heard[s][i + 1];
  }
  const int vacated = l.latest_count + 1;
  EditRow(l.latest, vacated).assign(kLatestWidth, ' ');
  if (digis) EditRow(l.digis, vacated).assign(kDigisWidth, ' ');
  if (vacated < kHeardStations)
    for (int s = 1; s < kHeardSlots; ++s) l.heard[s][vacated] = 0;
}

bool PositionChanged(std::string_view record, std::string_view stored, bool fine_filter) {
  const double threshold = fine_filter ? 0.005 : 0.04;
  auto number = [](std::string_view r, int col, int width) { return Val(MidView(r, col).substr(0, width)); };
  if (std::fabs(number(record, 26, 7) - number(stored, 26, 7)) > threshold) return true;
  if (std::fabs(number(record, 35, 8) - number(stored, 35, 8)) > threshold) return true;
  if (!SameRTrimmed(MidView(record, 52), MidView(stored, 52))) return true;
  if (fine_filter) {
    const char symbol = At(record, 44);
    if (symbol == '_' || symbol == '\\') return true;
  }
  return false;
}


void AddToTrack(Station& st, int row) {
  Lists& l = st.lists;
  if (!InRows(row)) return;
  if (l.track_count >= kTrackRows - 1) return;  // nowhere to keep it until the memory is saved
  l.track_count++;
  AssignFit(l.track[l.track_count], l.plist[row], kPListWidth);
}

bool RecordGarbled(std::string_view record) {
  const std::string_view zone = MidView(record, 18).substr(0, 26);
  return std::any_of(zone.begin(), zone.end(), [](char c) { return c == '%' || c == '&'; });
}

CommitCheck CheckCommit(Station& st, std::string_view record, int row) {
  Lists& l = st.lists;
  CommitCheck check;
  if (!InRows(row)) return check;
  std::string fitted;  // made only for a record of another width
  if (record.size() != kPListWidth) record = fitted = Fit(record, kPListWidth);
  if (RecordGarbled(record)) return check;

  check.accepted = true;
  check.row = row;
  check.changed = PositionChanged(record, l.plist[row], st.settings.fine_position_filter != 0);
  if (check.changed && row == l.alarm) l.alarm_sounding = true;
  return check;
}

void StoreCommit(Station& st, const CommitCheck& check, std::string_view record) {
  Lists& l = st.lists;
  if (!check.accepted || !InRows(check.row)) return;
  const int row = check.row;
  const std::string stored_mark = Mid(l.plist[row], 18, 1);
  const bool master_or_slave = st.settings.role == 1 || st.settings.role == 2;
  if (check.placed || !(master_or_slave && (stored_mark == "+" || stored_mark == "_")))
    AssignFit(EditRow(l.plist, row), record, kPListWidth);
  if (check.changed) AddToTrack(st, row);
}

void OrderLists(Station& st) {
  Lists& l = st.lists;
  BandNotice(st, "Ordering LATEST list with latest last.", 11);
  const bool digis = !DxMode(st);
  for (int i = 1; i <= l.latest_count; ++i) {
    for (int j = i + 1; j <= l.latest_count; ++j) {
      if (Mid(l.latest[j], 11, 6) < Mid(l.latest[i], 11, 6)) {
        SwapRows(l.latest, i, j);
        if (digis) SwapRows(l.digis, i, j);
        SwapHeard(l, i, j, l.heard_slots);
      }
    }
  }
  BandNotice(st, "Now ordering POSITS list with latest last...", 11);
  for (int i = 1; i <= l.plist_count; ++i) {
    for (int j = i + 1; j <= l.plist_count; ++j) {
      if (Mid(l.plist[j], 11, 6) < Mid(l.plist[i], 11, 6)) {
        SwapRows(l.plist, i, j);
        std::swap(l.mark[i], l.mark[j]);
        if (j < kObjectRows) {
          std::swap(l.object_next_s[i], l.object_next_s[j]);
          std::swap(l.object_interval_s[i], l.object_interval_s[j]);
        }
        FollowSwap(l.tracked, i, j);
        FollowSwap(l.alarm, i, j);
        FollowSwap(l.hooked, i, j);
        FollowSwap(l.pending_fix_station, i, j);
      }
    }
  }
}

void ClearAllLists(Station& st) {
  Lists& l = st.lists;
  for (int i = 1; i <= l.latest_count && i < kListRows; ++i) {
    EditRow(l.latest, i) = Spaces(kLatestWidth);
    if (i < kHeardStations)
      for (int s = 0; s < kHeardSlots; ++s) l.heard[s][i] = 0;
  }
  for (int i = 1; i <= l.plist_count && i < kListRows; ++i) {
    EditRow(l.plist, i) = Spaces(kPListWidth);
    l.mark[i] = 0;
  }
  for (int i = 1; i <= kMailRing; ++i) l.mail[i] = Spaces(kMailWidth);
  l.plist_count = 0;
  l.latest_count = 0;
  l.all_count = 0;
  l.bulletin_count = 0;
  l.incoming_count = 0;
  l.outgoing_count = 0;
  l.dx_count = 0;
  l.mail_index = 0;
  l.heard_slots = 0;
  l.tracked = -1;
  l.alarm = -1;
  l.hooked = -1;  // the hooked row no longer exists
  l.list_letter = "L";
}

void HourlyTick(Station& st) {
  Lists& l = st.lists;
  const std::string time_text = st.platform ? st.platform->TimeText() : "00:00:00";
  const std::string date_text = st.platform ? st.platform->DateText() : "01-01-2000";

  // Opens a new hour slot, normally going from 23 to 24 once the log is full. Slot 24 is filled
  // first, then slots 2..24 move down to 1..23, which drops the oldest hour and leaves slot 23 as
  // the current one.
  l.heard_slots++;
  if (l.heard_slots >= kHeardSlots) l.heard_slots = kHeardSlots - 1;
  for (int i = 1; i < kHeardStations; ++i) l.heard[l.heard_slots][i] = 0;
  l.heard[l.heard_slots][0] = static_cast<int16_t>(StampDayHour(st).hour);  // as the stamps
  if (l.heard_slots > kHeardHours) {
    // Column 0 moves too, so each hour label stays with its counts. Columns beyond the last
    // station can be left alone because AddLatest zeroes a column when it takes it.
    for (int s = 1; s <= kHeardHours; ++s)
      for (int i = 0; i <= l.latest_count && i < kHeardStations; ++i)
        l.heard[s][i] = l.heard[s + 1][i];
    l.heard_slots = kHeardHours;
  }

  // Time tick in the MAIL ring; a tick right after a tick overwrites it.
  auto previous = [](int index) { return index <= 1 ? kMailRing : index - 1; };
  // Column 6 of "TIME * TICK:" is the asterisk. Two ticks in a row are kept, and from the third on
  // the newest overwrites the last, so quiet hours do not push mail out of the ring. The row
  // before 1 is 23.
  const bool two_ticks = l.mail_index >= 1 && Mid(l.mail[l.mail_index], 6, 1) == "*" &&
                         Mid(l.mail[previous(l.mail_index)], 6, 1) == "*";
  if (!two_ticks) l.mail_index = l.mail_index >= kMailRing ? 1 : l.mail_index + 1;
  l.mail[l.mail_index] =
      Fit("TIME * TICK:" + Fit(date_text, 10) + " " + time_text, kMailWidth);
}

void CountHeard(Station& st) {
  Lists& l = st.lists;
  const int i = l.current_latest;
  // Index 0 is the own station, and its column holds the hour label, so counting there would
  // corrupt the label.
  if (i <= 0 || i >= kHeardStations) return;
  // Before the first HourlyTick no slot is open and nothing is counted.
  if (l.heard_slots < 1 || l.heard_slots >= kHeardSlots) return;
  int16_t& n = l.heard[l.heard_slots][i];
  n = static_cast<int16_t>(n + 1 > kHeardMaxCount ? kHeardMaxCount : n + 1);
}

void BuildOwnRecords(Station& st) {
  const std::string head = Fit(st.settings.own_call, 9) + " " + Fit(st.stamps.receive_stamp, 7) +
                           Fit(st.stamps.time_field, 8);
  EditRow(st.lists.plist, 0) = Fit(head + "0000.00N/00000.00W/NewUser", kPListWidth);
  EditRow(st.lists.latest, 0) = Fit(head + "VELK " + st.version + " on line.", kLatestWidth);
}

bool OwnPositionSet(const Lists& l) {
  return Val(Mid(l.plist[0], 26, 7)) != 0 || Val(Mid(l.plist[0], 35, 8)) != 0;
}

}  // namespace velk
