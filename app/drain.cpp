// The drain of the TNC port: every waiting monitor line through the intake, then its commits.
#include "app/drain.h"

#include "app/commit.h"
#include "core/limits.h"
#include "core/station.h"
#include "link/kiss_link.h"
#include "link/tnc.h"
#include "platform/platform.h"
#include "protocol/intake.h"

namespace velk {

namespace {

// What the intake left for the layers above it.
void FinishHandoffs(Station& st) {
  IntakeState& in = st.intake;
  switch (in.handoff) {
    case Handoff::None:
      break;
    case Handoff::Nmea:
      break;  // the GPS intake is not built: the sentence keeps its status word
  }
  in.handoff = Handoff::None;
  in.dgps_payload.clear();
}

// A KISS TNC's frames: each packet goes through the intake as a text TNC's line does; other
// frames and dropped ones are kept in the raw-line ring and shown on the VIEW screen only.
void DrainKiss(Station& st) {
  LinkState& lk = st.link;
  KissItem item;
  while (TakeKissItem(st, item)) {
    if (item.kind == KissItem::Packet) {
      st.lists.commit_now = false;
      lk.course_speed_patched = false;
      lk.dx_line = false;
      st.lists.status_word = "Hrd:";
      HandleLine(st, item.text);
    } else {
      lk.raw_lines[lk.raw_index] = item.text;
      lk.raw_index = (lk.raw_index + 1) % kRawLineSlots;
      ViewNote(st, item.text);
    }
    if (lk.tnc_down) break;
  }
}

}  // namespace

void HandleLine(Station& st, std::string line) {
  LinkState& lk = st.link;
  for (int guard = 0; guard < 100; ++guard) {
    lk.raw_lines[lk.raw_index] = line;
    lk.raw_index = (lk.raw_index + 1) % kRawLineSlots;
    lk.displaced_fix_station = -1;
    lk.received_lines += 1;
    lk.followup.clear();
    lk.line = line;
    DoRcvPkt(st, line, lk.decoded_record, lk.followup);
    const int decoded = st.lists.current;
    FinishHandoffs(st);
    // An older fix displaced by a newer one is stored first ...
    if (lk.displaced_fix_station != -1) {
      st.lists.current = lk.displaced_fix_station;
      lk.displaced_fix_station = -1;
      st.commit_record = lk.displaced_fix;
      CommitPosition(st);
    }
    // ... then a fix completed by course and speed ...
    if (lk.course_speed_patched) {
      st.lists.current = st.lists.pending_fix_station;
      st.lists.pending_fix_station = -1;
      st.loop.position_taken = false;
      st.commit_record = st.loop.pending_fix;
      st.loop.pending_fix_time_s = 0;
      CommitPosition(st);
    }
    // ... and the record of this line last.
    if (decoded != -1 && st.lists.commit_now) {
      st.lists.current = decoded;
      st.commit_record = lk.decoded_record;
      CommitPosition(st);
    }
    if (lk.followup.empty()) return;
    line.swap(lk.followup);
    lk.followup.clear();
  }
}

void TncDrain(Station& st) {
  LinkState& lk = st.link;
  KeepPortsOpen(st);
  if (KissMode(st)) {
    DrainKiss(st);
    return;
  }
  while (TncLineWaiting(st)) {
    st.lists.commit_now = false;
    lk.course_speed_patched = false;
    lk.dx_line = false;
    st.lists.status_word = "Hrd:";
    ReadTncLine(st);
    HandleLine(st, st.input);
    if (lk.tnc_down) break;
  }
}

}  // namespace velk
