// The quit dialogue: the offer, the beacon question, the TNC restore file and the closing backup.
#include "app/quit_dialog.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/drain.h"
#include "core/notices.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "core/trap.h"
#include "link/kiss_link.h"
#include "link/tnc.h"
#include "persist/backup.h"
#include "persist/config.h"
#include "persist/text_file.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr char kRestoreFile[] = "SYSTEM\\RESTORE.TNC";
constexpr char kOffer[] = " Hit RETURN to go back to program.  Hit Q to quit..";
constexpr char kBeaconOn[] = "VELK has enabled your TNC BEACON (with your position) every 20 mins (B E 120)";
constexpr char kBeaconAsk[] = "To SILENCE your BEACON enter 0, or a period in tens of seconds (120)        ";
constexpr char kNotQuit[] = "BACKUP NOT SAVED, VELK goes on... Make room or give another name, then Q again.";
constexpr int kBeaconAnswerColumn = 74;
constexpr double kCommandWait = 0.02;

int RowAt(const Station& st, double fraction) {
  return static_cast<int>(std::lround(fraction * st.display.bottom_row));
}

void Put(Station& st, int row, int col, const std::string& text) {
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, row, col, text, fb.fg, fb.bg);
}

// Waits for one key, as long as it takes.
std::string WaitForKey(Station& st) {
  for (;;) {
    const std::string key = st.platform->PollKey();
    if (!key.empty()) return key;
    st.platform->Wait();
  }
}

// The TNC's own beacon, asked for, and its usual settings from the restore file (its
// first line is its heading).
void RestoreTnc(Station& st, const std::vector<std::string>& restore) {
  const int r = st.display.bottom_row;
  const int beacon_row = RowAt(st, 0.48), ask_row = RowAt(st, 0.52);
  SendTnc(st, "\x03");
  Beep(st);
  Put(st, beacon_row, 3, kBeaconOn);
  FrameCells(st.platform->Screen(), beacon_row, 2, kTextColumns - 2, 14);
  Put(st, ask_row, 3, kBeaconAsk);
  const Answer typed = ReadLineAt(st, ask_row, kBeaconAnswerColumn);
  std::string answer = Trim(typed.text);
  if (answer.empty()) answer = "120";
  if (answer == "120" && st.settings.kam != 0) answer = "20";
  if (!typed.cancelled) {  // Esc leaves the TNC's beacon as it was
    SendTnc(st, "B E " + answer + "\r");
    TncWait(st, kCommandWait);
  }
  if (Instr(Upper(st.settings.unproto_path), "GATE") > 0) SendTnc(st, "UN VELK VIA RELAY\r");

  int row = r - 8;
  for (const char* text : {" VELK  has modified these TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW, AUTOLF ",
                           " HEADERLINE, LFADD, SCRN plus any other ones you add to the SYSTEM\\InitTAPR.TNC ",
                           " file.   It will restore the ones that YOU set in the  SYSTEM\\RESTORE.TNC file. ",
                           " For AEA TNC's,  use InitAEA.TNC  and be sure to read the  README\\AEA.txt file. "})
    Put(st, row++, 1, text);

  for (std::size_t i = 1; i < restore.size(); ++i) {
    SendTnc(st, restore[i] + "\r");
    TncWait(st, kCommandWait);
  }
  SendTnc(st, std::string(st.settings.aea != 0 ? "ALFD ON" : "AUTOLF ON") + "\r\n");
}

}  // namespace

bool QuitDialog(Station& st) {
  if (!st.platform) return false;
  Framebuffer& fb = st.platform->Screen();
  const int r = st.display.bottom_row;
  std::vector<std::string> restore;
  const bool have_restore = ReadSystemFile(st, kRestoreFile, restore) == 0;

  ClearScreen(fb);
  st.screen = Screen::Other;
  int row = 2;
  for (const char* text : {" All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
                           " command.  To also save a Track History and Beacon log, you must give a name",
                           " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
                           " and HST files are saved.   Default filenames include  date/time as follows:"})
    Put(st, row++, 1, text);
  Put(st, row + 1, 1, "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST");
  // Shown after the screen is cleared, so the operator sees it.
  if (!have_restore && !KissMode(st)) Put(st, r - 4, 2, std::string("File ") + kRestoreFile + " not found!...");
  const int offer_row = RowAt(st, 0.4);
  Put(st, offer_row, 1, kOffer);
  FrameCells(fb, offer_row, 1, static_cast<int>(std::string_view(kOffer).size()), 14);

  if (Upper(WaitForKey(st)) != "Q") {
    Put(st, r, 1, Fit(kResumed, kTextColumns));
    return false;
  }

  Put(st, offer_row, 1, Spaces(kTextColumns));
  FrameCells(fb, offer_row, 1, kTextColumns, st.settings.text_bg);
  OfferSetupSave(st);
  // A KISS TNC takes no commands: it has no beacon of its own and no settings to restore.
  if (!KissMode(st)) RestoreTnc(st, restore);
  // The packets heard meanwhile go into the lists, and so into the backup; the TNC's
  // answers to the restore do not.
  FlushTnc(st);
  TncDrain(st);

  // A failed save does not end the run: the lists would be lost. The TNC gets its
  // station settings back and the operator can make room or give another name.
  const SaveOutcome saved = SaveWithName(st, "BACKUP.BK");
  if (saved == SaveOutcome::Cancelled) {  // Esc at the backup's name: the run goes on
    InitTnc(st);
    Put(st, r, 1, Fit(kResumed, kTextColumns));
    return false;
  }
  if (saved == SaveOutcome::Failed) {
    InitTnc(st);
    HoldMessage(st, r, 1, Fit(kNotQuit, kTextColumns));
    return false;
  }
  st.loop.quit = true;
  return true;
}

}  // namespace velk
