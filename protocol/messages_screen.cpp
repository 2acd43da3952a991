// The messages, bulletins and MAIL screens.
#include "protocol/messages_screen.h"

#include <algorithm>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/message_ids.h"
#include "protocol/intake.h"
#include "core/notices.h"

namespace velk {

namespace {

constexpr int kMessagesColour = 5;
constexpr int kBulletinsColour = 2;
constexpr int kLineChars = 77;          // a line shown after its "To " or "Fm "
constexpr int kBulletinLines = 22;      // screen lines of rows and separating empty lines
constexpr int kFirstBulletinRow = 3;
constexpr int kNewMailRow = 24;
constexpr char kMailBanner[] = "          READING THE MAIL ...    (VELK processing continues)";

Framebuffer& Fb(Station& st) { return st.platform->Screen(); }

void Put(Station& st, int row, int col, std::string_view text) {
  Framebuffer& fb = Fb(st);
  if (row < 1 || row > st.display.bottom_row) return;
  PutText(fb, row, col, text, fb.fg, fb.bg);
}

// Clears the screen and fills the title band (2.3 text lines) in the colour.
void TitleBand(Station& st, int colour) {
  Framebuffer& fb = Fb(st);
  ClearScreen(fb);
  const double h = st.display.char_height;
  FilledBox(fb, 0, 0, kScreenWidth - 1, static_cast<int>(2.3 * h), colour);
}

}  // namespace

std::string MessageScreenLine(const std::string& prefix, const std::string& line) {
  // Without its line number, or the id of today's forms.
  return prefix + Left(WithoutMessageId(line), kLineChars);
}

void ShowMessagesScreen(Station& st) {
  st.screen = Screen::Messages;
  if (!st.platform) return;
  const Lists& l = st.lists;
  TitleBand(st, kMessagesColour);
  Put(st, 2, 4, " ALL MESSAGES TO/FROM YOU ");
  Put(st, 4, 1, " You may have a max of 10 outgoing or 23 incomming lines until the screen fills.");
  Put(st, 5, 1, " Then msgs will be REJected.   Use E to erase your lines or  K to kill old msgs.");
  Put(st, 6, 1, " For minimum QRM,  please choose the minimum  UNPROTO  path for real time chats.");
  Put(st, 8, 1, "CALLS     MESSAGE                      ");

  std::vector<std::string> lines;
  for (int i = 1; i <= l.outgoing_count && i <= kOutgoingMax; ++i)
    lines.push_back(MessageScreenLine("To ", l.outgoing[i].text));
  for (int i = 1; i <= l.incoming_count && i <= kIncomingMax; ++i)
    lines.push_back(MessageScreenLine("Fm ", l.incoming[i].text));
  // The newest lines end just above the foot band; the oldest give way when they do not fit.
  const int last_row = st.display.bottom_row - 2;
  const int first_row = 9;
  const int room = std::max(0, last_row - first_row + 1);
  const size_t skip = lines.size() > static_cast<size_t>(room) ? lines.size() - room : 0;
  int row = last_row - static_cast<int>(lines.size() - skip) + 1;
  for (size_t i = skip; i < lines.size(); ++i) Put(st, row++, 1, lines[i]);
}

void RefreshMessagesScreen(Station& st) {
  if (st.screen == Screen::View) {
    FrameViewRow(st, 13, false);
    return;
  }
  ShowMessagesScreen(st);
}

void ShowBulletinsScreen(Station& st) {
  st.screen = Screen::Bulletins;
  st.messages.new_bulletin = false;
  if (!st.platform) return;
  const Lists& l = st.lists;
  TitleBand(st, kBulletinsColour);
  Put(st, 2, 4, " BULLETINS OF GENERAL INTEREST  ");
  Put(st, 2, 56, " alt-E to ERASE Bltns ");
  // Empty lines part groups of another name while rows and empty lines fit in 22 lines.
  int spare = st.display.bottom_row == 43 ? 0 : std::max(0, kBulletinLines - l.bulletin_count);
  int row = kFirstBulletinRow;
  for (int i = 1; i <= l.bulletin_count && i <= kBulletinMax; ++i) {
    if (i > 1 && spare > 0 && Left(l.bulletins[i], 4) != Left(l.bulletins[i - 1], 4)) {
      ++row;
      --spare;
    }
    Put(st, row++, 1, Left(l.bulletins[i], kTextColumns));
  }
}

void ShowMailScreen(Station& st) {
  st.screen = Screen::Mail;
  if (!st.platform) return;
  const Lists& l = st.lists;
  ClearScreen(Fb(st));
  // Oldest first: the row after the one written last, round the ring.
  int row = 1;
  int i = l.mail_index;
  for (int n = 0; n < kMailRing; ++n) {
    i = i >= kMailRing || i < 1 ? 1 : i + 1;
    Put(st, row++, 1, Left(l.mail[i], kTextColumns));
  }
  BandNotice(st, kMailBanner, 13);
}

void ShowNewMail(Station& st, const std::string& row) {
  if (!st.platform) return;
  // With 25 rows the banner takes row 24: the ring is shown again, the new row last.
  if (st.display.bottom_row - 1 == kNewMailRow) {
    ShowMailScreen(st);
    return;
  }
  Put(st, kNewMailRow, 1, Fit(row, kTextColumns));
  BandNotice(st, kMailBanner, 13);
}

}  // namespace velk
