// The TNC command sequences: the transmit notice, the beacon text send and the UNPROTO path.
#include <algorithm>

#include "core/event_tones.h"
#include "core/station.h"
#include "core/status_line.h"
#include "core/text.h"
#include "link/ax25.h"
#include "link/kiss_link.h"
#include "link/link_io.h"
#include "link/tnc.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr char kCtrlC = 3;

std::string OwnCall(const Station& st) { return RTrim(Left(st.lists.plist[0], 9)); }

// Writes warning lines from row 7, column 17, inside a red box reaching down to rows_high rows.
void PathWarning(Station& st, int right, double rows_high, const std::vector<std::string>& lines) {
  Framebuffer& fb = st.platform->Screen();
  LinkBeep(st);
  Box(fb, 120, 0, right, static_cast<int>(rows_high * st.display.char_height), 12);
  int row = 7;
  for (const auto& line : lines) {
    Locate(fb, row++, 17);
    PrintText(fb, line);
  }
  LinkBeep(st);
}

// The AMTOR identification sent instead of the converse-mode beacon.
void AmtorStatus(Station& st) {
  const std::string& own = st.lists.latest[0];
  SendTnc(st, "\r");
  SendTnc(st, "VELK DE " + Mid(own, 1, 6) + Mid(own, 8, 1) + "/" + Mid(own, 19, 6) + " " +
                  RTrim(Mid(own, 26)) + "\r");
  SendTnc(st, std::string(1, kCtrlC) + "T");
  SendTnc(st, std::string(1, kCtrlC) + "E");
}

}  // namespace

void TxNotice(Station& st) {
  st.schedule.last_transmit_s = st.platform->Seconds();
  LinkNotice(st, " Sending to TNC ", 14);
  SoundEvent(st, ToneEvent::SendingToTnc);
  Pause(st, 0.2);
  std::string path = Upper(st.settings.unproto_path);
  if (st.settings.hf != 0 && Instr(path, "ECHO") > 0) {
    PathWarning(st, 532, 11.5,
                {" You have  ECHO  included in your HF path!  Every ",
                 " single packet from your station will be REPEATED ",
                 " by EVERY other station on frequency  Nationwide! ",
                 " On a good day YOU ARE TOTALLY BLOCKING THE FREQ ",
                 " FOR EVERYONE ELSE!  Is your EGO that BIG ?????? "});
  } else if (Instr(path, "GATE", 18) > 0) {
    PathWarning(st, 526, 14.5,
                {" You have GATE included in your VHF path!  Every ",
                 " BCN, POS, OBJ, MSG, ACK, etc, that your station ",
                 " sends is being forced out onto HF via the local ",
                 " GATEway.  HF is four times slower and a few VHF ",
                 " stations with GATE set, will tie up the HF VELK ",
                 " net nationwide!  GATE was designed for HF boats ",
                 " and mobiles to relay their  movements back home ",
                 " onto VHF.  The net will choke if VHFers use it. "});
  }
}

void SendBeaconText(Station& st) {
  TransmitSchedule& sc = st.schedule;
  bool forced = st.pending_command == "X";
  if (!forced && !(st.platform->Seconds() > sc.next_beacon_s)) return;
  const bool kiss = KissMode(st);
  if (st.settings.amtor != 0 && !kiss) {
    AmtorStatus(st);
  } else if (st.settings.role != 2 && kiss) {
    // A KISS TNC: the beacon is one UI frame; the TNC's own beacon text is never used.
    TxNotice(st);
    sc.pending_tnc_command.clear();
    SendTnc(st, RTrim(Mid(st.lists.latest[0], 18)) + "\r");
  } else if (st.settings.role != 2) {
    SendTnc(st, std::string(1, kCtrlC));
    TncWait(st, 0.02);
    TxNotice(st);
    ReadTncAnswer(st);
    if (st.input.empty()) {
      SendTnc(st, "\r");
      TncWait(st, 0.02);
      ReadTncAnswer(st);
    }
    // A TNC that answered neither is not waited for again: its commands are only paced.
    const bool silent = st.input.empty();
    st.link.tnc_silent = silent;
    auto answer = [&st, silent] {
      if (silent) TncWait(st, 0.02);
      else ReadTncAnswer(st);
    };
    // The status line's TNC field says whether the TNC answers.
    const bool answering = Right(st.input, 4) == "cmd:";
    if (answering == st.link.tnc_not_answering) {
      st.link.tnc_not_answering = !answering;
      if (st.screen == Screen::Map) DrawStatusLine(st);
    }
    SendTnc(st, "MYCALL " + OwnCall(st) + "\r");
    answer();
    SendTnc(st, "D\r");
    TncWait(st, 0.02);
    answer();
    if (!sc.pending_tnc_command.empty()) {
      SendTnc(st, sc.pending_tnc_command + "\r");
      sc.pending_tnc_command.clear();
      answer();
    }
    SendTnc(st, "conv\r");
    TncWait(st, 0.1);
    SendTnc(st, RTrim(Mid(st.lists.latest[0], 18)) + "\r");
  }
  if (!forced) {
    sc.beacon_interval_s = std::min(2 * sc.beacon_interval_s + 2, st.settings.max_period_s);
    sc.next_beacon_s = st.platform->Seconds() + sc.beacon_interval_s;
  }
}

void ReadUnprotoPath(Station& st) {
  if (KissMode(st)) return;  // the path is the setting: a KISS TNC keeps none
  FlushTnc(st);
  SendTnc(st, "UN \r");
  ReadTncAnswer(st);
  // The reply reads "UNPROTO VELK VIA path"; a reply without "VELK" leaves the path as it was.
  int at = Instr(Upper(st.input), "VELK", 4);
  if (at > 0) st.settings.unproto_path = Mid(st.input, at + 9);
}

void SetUnprotoPath(Station& st) {
  if (KissMode(st)) {
    // The path goes into every frame sent: it is kept when AX.25 can carry it.
    LinkModeLine(st);
    LinkBand(st, " Current digipeater path is " + st.settings.unproto_path, 14);
    std::string answer = LinkPrompt(st, "Enter a new path, or NONE? ");
    if (!answer.empty()) {
      std::vector<Ax25Address> digis;
      const std::string why = Ax25ParsePath(answer, digis);
      if (why.empty()) st.settings.unproto_path = Upper(Trim(answer));
      else LinkFailure(st, " Path not changed: " + why);
    }
    LinkModeLine(st);
    return;
  }
  SendTnc(st, std::string(1, kCtrlC));
  LinkModeLine(st);
  ReadUnprotoPath(st);
  LinkBand(st, " Current digipeater path is " + st.settings.unproto_path, 14);
  std::string answer = LinkPrompt(st, "Enter a new path, or NONE? ");
  if (!answer.empty()) {
    if (Upper(answer) == "NONE") SendTnc(st, "UNPROTO VELK\r");
    else SendTnc(st, "UNPROTO VELK VIA " + answer + "\r");
    TncWait(st, 0.2);
    TncWait(st, 0.003 * static_cast<double>(answer.size()));
    ReadUnprotoPath(st);
  }
  TncWait(st, 0.02);
  SendTnc(st, "conv\r");
  LinkModeLine(st);
}

}  // namespace velk
