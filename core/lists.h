// The station lists: fixed-capacity tables of fixed-width records, and the pointers beside them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/limits.h"
#include "core/lists_state.h"

namespace velk {

struct Station;

// The row to write; in a keyed list its key is read again at the next lookup (take the row
// again after one).
std::string& EditRow(SlotRows& list, int row);
std::string& EditRow(KeyedRows& list, int row);

// List operations. Each works on the station's lists and sets the current indices as stated.
// Find: current station index := first P-List row 0..count whose columns 1-10 equal the key, or -1.
int FindPList(Station& st, const std::string& call10);
// Find in LATEST: current LATEST index := first LATEST row 0..count matching, or -1.
int FindLatest(Station& st, const std::string& call10);
// Add: new row at the end (the oldest row 1 is given up when full); sets the current index.
int AddPList(Station& st, const std::string& call10);
int AddLatest(Station& st, const std::string& call10, bool dx_line = false);
// Stores a 120-column text as the newest ALL row.
void AppendAll(Station& st, const std::string& text);
// Deletes: false when refused (an own object being transmitted).
bool DeletePList(Station& st, int row);
void DeleteLatest(Station& st, int row);
// The lists' half of CommitPosition (app/commit.h), the single path by which a position
// enters the P-List and the map. CheckCommit takes a record for a P-List row: rejected (no
// row, or "%" or "&" garble in columns 18-43), or whether it moved (the alarm station moving
// sounds its alarm). StoreCommit writes the checked record to its row (own objects of a
// MASTER or SLAVE keep theirs) and adds a moved station to the track memory.
struct CommitCheck {
  bool accepted = false;
  bool changed = false;
  int row = -1;
  bool placed = false;  // placed by the operator: not held back by the MASTER/SLAVE rule
};
CommitCheck CheckCommit(Station& st, std::string_view record, int row);
void StoreCommit(Station& st, const CommitCheck& check, std::string_view record);
void OrderLists(Station& st);
void ClearAllLists(Station& st);
void HourlyTick(Station& st);
void CountHeard(Station& st);

// Fills every record row with blanks at its width (start-up allocation).
void AllocateLists(Lists& lists);
// Whether a P-List record is garbled: a "%" or "&" in columns 18-43 (time and position).
bool RecordGarbled(std::string_view record);
// Whether a new record changes the stored row: moved more than the position filter, another
// text from column 52, or (fine filter) a weather or backslash symbol code.
bool PositionChanged(std::string_view record, std::string_view stored, bool fine_filter);
// Copies a P-List row into the track memory; nothing while the memory is full.
void AddToTrack(Station& st, int row);

// Builds the own P-List and LATEST records of a new station from the own callsign, the
// current time strings and the version text.
void BuildOwnRecords(Station& st);
// Whether the own station has a position: row 0's latitude or longitude is not zero.
bool OwnPositionSet(const Lists& l);

}  // namespace velk
