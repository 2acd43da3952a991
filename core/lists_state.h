// The station lists: P-List, LATEST, ALL, DIGIS, HEARD, bulletins, mail, message lines, track memory, time strings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/limits.h"

namespace velk {

struct IncomingLine {
  std::string text;
  int dup_count = 0;  // times the same line arrived again
};

struct OutgoingLine {
  std::string text;
  double next_send_s = 0;   // next send time, seconds since midnight
  double interval_s = 8;    // current retry interval
};

// Rows of a fixed list, read here and written only through the list operations (EditRow
// and the moves of core/lists.cpp). Each row's text sits in a slot that it keeps when rows
// move, so a move changes only the maps between rows and slots.
struct SlotRows {
  const std::string& operator[](size_t row) const { return texts[slot_of_row[row]]; }
  static constexpr size_t size() { return kListRows; }

  std::array<std::string, kListRows> texts;  // by slot
  std::array<uint8_t, kListRows> slot_of_row = Identity();

  static constexpr std::array<uint8_t, kListRows> Identity() {
    std::array<uint8_t, kListRows> a{};
    for (int i = 0; i < kListRows; ++i) a[i] = static_cast<uint8_t>(i);
    return a;
  }
};

// Rows looked up by the key in columns 1-10, with an index of those keys beside them that
// the list operations keep in step: it chains the slots by the hash of their keys, and a
// written row's key is read again at the next lookup.
struct KeyedRows : SlotRows {
  static constexpr int kBuckets = 256;
  static constexpr uint8_t kNone = 0xFF;          // no slot
  static constexpr uint16_t kUnchained = kBuckets;  // a slot in no bucket

  std::array<uint8_t, kListRows> row_of_slot = Identity();
  std::array<uint16_t, kListRows> bucket_of_slot = Unchained();
  std::array<uint8_t, kListRows> next_in_bucket = NoSlots<kListRows>();
  std::array<uint8_t, kBuckets> bucket_head = NoSlots<kBuckets>();
  std::array<uint64_t, 2> dirty_slots = {~0ull, (1ull << (kListRows - 64)) - 1};  // keys to read again

  template <size_t N>
  static constexpr std::array<uint8_t, N> NoSlots() {
    std::array<uint8_t, N> a{};
    for (auto& x : a) x = kNone;
    return a;
  }
  static constexpr std::array<uint16_t, kListRows> Unchained() {
    std::array<uint16_t, kListRows> a{};
    for (auto& x : a) x = kUnchained;
    return a;
  }
};
static_assert(kListRows > 64 && kListRows <= 128, "two words of dirty bits; slots below kNone");

struct Lists {
  // P-List: rows 0..80 of 80 columns, row 0 the own station.
  KeyedRows plist;
  int plist_count = 0;                                // rows in use after row 0
  std::array<double, kObjectRows> object_next_s{};    // next object send time per row
  std::array<double, kObjectRows> object_interval_s{};// object send interval per row
  std::array<double, kListRows> mark{};               // operator mark per row

  // LATEST: rows 0..80 of 120 columns, row 0 the own station; DIGIS parallel to it.
  KeyedRows latest;
  int latest_count = 0;
  SlotRows digis;
  int dx_count = 0;                                   // DIGIS rows used for DX spots in DX mode

  // ALL: rows 1..80 of 120 columns.
  SlotRows all;
  int all_count = 0;

  // HEARD: [slot][station]; station 0 holds the hour label of the slot.
  std::array<std::array<int16_t, kHeardStations>, kHeardSlots> heard{};
  int heard_slots = 0;                                // hour slots in use

  std::array<std::string, kBulletinRows> bulletins;   // rows 1..23, 24 work row
  int bulletin_count = 0;
  std::array<std::string, kMailRows> mail;            // ring rows 1..23
  int mail_index = 0;                                 // row written last
  std::array<IncomingLine, kIncomingRows> incoming;   // lines 1..22
  int incoming_count = 0;
  std::array<OutgoingLine, kOutgoingRows> outgoing;   // lines 1..10
  int outgoing_count = 0;

  // Station pointers: P-List rows or -1.
  int hooked = -1;
  int tracked = -1;
  int alarm = -1;
  int pending_fix_station = -1;

  // Current station index (P-List row) and current LATEST index of the packet or command.
  int current = -1;
  int current_latest = -1;

  // Track memory 1..count (the track history keeps its rows here).
  std::array<std::string, kTrackRows> track;
  int track_count = 0;
  int track_saved = 0;   // records 1..track_saved are in a file already, or copied from the P-List

  // Flags the list operations raise or clear for the steps around them.
  bool commit_now = false;          // the GPS intake's fix just decoded waits to be committed
  std::string status_word;          // status word of the packet being handled ("Add:", "Pos:"...)
  bool alarm_sounding = false;      // the alarm station moved
  bool log_due = false;             // unlogged ALL rows are about to be lost
  std::string beacon_log_marker;    // ALL record noted at the last beacon log; empty at start

  // First rows shown on the list screens, and the list a redraw shows.
  int latest_first = 0;
  int posits_first = 0;
  int all_first = 0;
  std::string list_letter = "L";
};

// The current time strings kept for every writer of the lists.
struct TimeStamps {
  std::string ddhhmm = "000000";      // day, hour, minute
  std::string receive_stamp = "000000 ";  // DDHHMM and a blank (columns 11-17 of a new record)
  std::string time_field = "@000000/";   // "@" + DDHHMM + "z" or "/"
};

}  // namespace velk
