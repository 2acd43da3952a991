// The drain of the TNC port: every waiting monitor line through the intake, then its commits.
#include "app/drain.h"

#include "app/commit.h"
#include "app/gps.h"
#include "app/net_feed.h"
#include "core/limits.h"
#include "core/station.h"
#include "link/kiss_link.h"
#include "housekeeping/cw.h"
#include "screens/list_screens.h"
#include "link/tnc.h"
#include "nav/devices.h"
#include "platform/platform.h"
#include "protocol/intake.h"

namespace velk {

namespace {

// The flags of the line before are cleared before a line is taken.
void StartLine(Station& st) {
  st.nav.course_speed_patched = false;
  st.link.dx_line = false;
  st.lists.status_word = "Hrd:";
}

// What the intake left for the layers above it. An ARNAV line taken again leaves no
// further hand-off of its kind, so two rounds are enough.
void FinishHandoffs(Station& st, IntakeResult& r) {
  if (!r.dgps_payload.empty()) DgpsRelay(st, r.dgps_payload);
  for (int round = 0; round < 2 && r.handoff != Handoff::None; ++round) {
    const Handoff handoff = r.handoff;
    r.handoff = Handoff::None;
    switch (handoff) {
      case Handoff::None:
        break;
      case Handoff::Nmea:
        FinishNmeaHandoff(st, r);
        break;
      case Handoff::Arnav:
        FinishArnavHandoff(st, r);
        break;
    }
  }
}

// A KISS TNC's frames: each packet goes through the intake as a text TNC's line does; other
// frames and dropped ones are kept in the raw-line ring and shown on the VIEW screen only.
void DrainKiss(Station& st) {
  LinkState& lk = st.link;
  KissItem item;
  while (TakeKissItem(st, item)) {
    if (item.kind == KissItem::Packet) {
      StartLine(st);
      HandleLine(st, item.text);
    } else {
      lk.raw_lines[lk.raw_index] = item.text;
      lk.raw_index = (lk.raw_index + 1) % kRawLineSlots;
      ViewNote(st, item.text);
    }
    if (lk.tnc_down) break;
  }
}

// The read-outs a line leaves: the ALL screen drawn again, the newest ALL row and Morse text.
void FinishReadouts(Station& st, const IntakeResult& r) {
  if (r.redraw_all && st.screen == Screen::All) AllList(st, st.screens.all_filter);
  if (r.announce_newest) AnnounceNewest(st);
  if (!r.cw_text.empty() && st.settings.cw_enabled != 0) SendCw(st, std::string(r.cw_text));
}

}  // namespace

void HandleLine(Station& st, std::string line) {
  LinkState& lk = st.link;
  if (!st.intake.from_network) NetRadioLine(st, line);
  for (int guard = 0; guard < 100; ++guard) {
    lk.raw_lines[lk.raw_index] = line;
    lk.raw_index = (lk.raw_index + 1) % kRawLineSlots;
    st.nav.displaced_fix_station = -1;
    lk.received_lines += 1;
    lk.followup.clear();
    lk.line = line;
    IntakeResult r = DoRcvPkt(st, line);
    FinishHandoffs(st, r);
    // An older fix displaced by a newer one is stored first, then a fix completed by course
    // and speed ...
    CommitDisplacedFix(st);
    CommitPatchedFix(st);
    // ... and the record of this line last.
    if (r.commit) CommitPosition(st, r.record, r.row);
    FinishReadouts(st, r);
    if (lk.followup.empty()) return;
    line.swap(lk.followup);
    lk.followup.clear();
  }
}

void HandleNetworkLine(Station& st, const std::string& line) {
  StartLine(st);
  HandleLine(st, line);
}

void TncDrain(Station& st) {
  LinkState& lk = st.link;
  KeepPortsOpen(st);
  if (KissMode(st)) {
    DrainKiss(st);
    return;
  }
  while (TncLineWaiting(st)) {
    StartLine(st);
    if (!TakeHeldLine(st)) ReadTncLine(st);
    HandleLine(st, st.input);
    if (lk.tnc_down) break;
  }
}

}  // namespace velk
