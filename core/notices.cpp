// Screen notices: the top-right notice, the foot-band notice and the display of a stored record.
#include "core/notices.h"

#include <cmath>

#include <algorithm>
#include <cstring>

#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr int kNoticeColumn = 60;
constexpr int kNoticeWidth = 20;
constexpr int kNoticeLeftPixel = 404;
constexpr int kBandWidth = 80;
constexpr int kBandRecordChars = 74;
constexpr int kFirstListRow = 6;   // screen row of the first list row
constexpr int kLastListRow = 22;
constexpr int kMessageWindowBase = 24;

// The leading blank belongs to the tag: "Bcn" without it gets 11, like any other text.
int TagColour(const std::string& tag) { return tag == " Bcn" ? 10 : 11; }

}  // namespace

void StatusNotice(Station& st, std::string_view text, int colour) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  PutField(fb, 1, kNoticeColumn, text, kNoticeWidth, fb.fg, fb.bg);
  // Drawn after the field, because painting the cells later could wipe the frame where the two
  // overlap.
  Box(fb, kNoticeLeftPixel, 0, kScreenWidth - 1, st.layout.h1, colour);
}

void BandNotice(Station& st, std::string_view text, int colour) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const int row = st.display.bottom_row - 1;
  PutField(fb, row, 1, text, kBandWidth, fb.fg, fb.bg);
  Box(fb, 0, st.layout.r2, kScreenWidth - 1, st.layout.r1_less1, colour);
}

namespace {

constexpr double kHeldAtLeast_s = 2;

}  // namespace

void HoldMessage(Station& st, int row, int col, std::string_view text) {
  HeldMessage& h = st.display.held;
  // A fresh HeldMessage, so that no key or first-pass state of the previous message carries over
  // to this one.
  h = HeldMessage{};
  h.text = std::string(text);
  h.row = row;
  h.col = col;
  // Text, row and column are already stored here, so LastRowTaken sees the message even without a
  // platform.
  if (!st.platform) return;
  h.shown_s = st.platform->Seconds();
  Framebuffer& fb = st.platform->Screen();
  PutText(fb, row, col, h.text, st.settings.text_fg, st.settings.text_bg);
}

void HoldMessageAtCursor(Station& st, std::string_view text) {
  // Unlike HoldMessage, nothing is stored without a platform, as there is no cursor to take the
  // place from.
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const int row = fb.cursor_row, col = fb.cursor_col;
  HoldMessage(st, row, col, text);
  Locate(fb, row, std::min(col + static_cast<int>(text.size()), kTextColumns));
}

void KeepHeldMessage(Station& st, bool key_taken) {
  HeldMessage& h = st.display.held;
  if (h.text.empty() || !st.platform) return;
  // A key reported on the first pass may be the one that raised the message, so it does not count
  // as an answer to it.
  if (h.first_pass) {
    h.first_pass = false;
  } else if (key_taken) {
    h.key_since = true;
  }
  // key_since stays set: a key after 0.5 s lets the message go on the first pass at 2 s or later,
  // with no second key. With fabs, a clock that jumps far back ends the wait instead of prolonging
  // it.
  if (h.key_since && std::fabs(st.platform->Seconds() - h.shown_s) >= kHeldAtLeast_s) {
    // Empty text means nothing is held; the cells keep their content until something else paints
    // them.
    h.text.clear();
    return;
  }
  Framebuffer& fb = st.platform->Screen();
  // The cursor is put back after the repaint, so that text being entered elsewhere keeps its
  // place.
  const int row = fb.cursor_row, col = fb.cursor_col;
  PutText(fb, h.row, h.col, h.text, st.settings.text_fg, st.settings.text_bg);
  Locate(fb, row, col);
}

void DropHeldMessage(Station& st) { st.display.held.text.clear(); }

void FailureNotice(Station& st, std::string_view text) {
  BandNotice(st, text, 12);
  // Later passes repaint only this text; the red frame is drawn once, by BandNotice above.
  HoldMessage(st, st.display.bottom_row - 1, 1, Fit(text, kBandWidth));
}

bool LastRowTaken(const Station& st) {
  const HeldMessage& h = st.display.held;
  // A message held by FailureNotice sits one row higher and so leaves the last row free.
  return st.lists.hooked != -1 || st.screen == Screen::View ||
         (!h.text.empty() && h.row == st.display.bottom_row);
}

void LastRowNotice(Station& st, std::string_view text, int colour) {
  if (!st.platform) return;
  Framebuffer& fb = st.platform->Screen();
  const int r = st.display.bottom_row, h = st.display.char_height;
  PutText(fb, r, 1, text, st.settings.text_fg, st.settings.text_bg);
  // Text rows count from 1: with 14-pixel characters, row 25 spans pixels 336 to 349.
  Box(fb, 0, h * (r - 1), kScreenWidth - 1, h * r - 1, colour);
}

void PacketDisplay(Station& st, const std::string& record, const std::string& tag, int first) {
  if (!st.platform) return;
  const int colour = TagColour(tag);
  const bool beacon_in_place = tag == " Bcn" && st.screen == Screen::Latest;
  const bool position_in_place = tag == " Pos" && st.screen == Screen::Posits;
  if (beacon_in_place || position_in_place) {
    const int index = beacon_in_place ? st.lists.current_latest : st.lists.current;
    // With first at 10, index 12 lands on screen row 8.
    const int row = index - first + kFirstListRow;
    // Two incoming lines and one outgoing give 21, so list rows down to 20 may be painted.
    const int window_top =
        kMessageWindowBase - (st.lists.incoming_count + st.lists.outgoing_count);
    // If this fails, the record goes to the foot band below.
    if (index >= 0 && row >= 1 && row <= kLastListRow && row < window_top) {
      Framebuffer& fb = st.platform->Screen();
      PutField(fb, row, 1, record, kBandWidth, fb.fg, fb.bg);
      return;
    }
  }
  if (st.screen != Screen::View) {
    // The tag, ":" and the record's first columns, put together without a string.
    char band[kBandWidth];
    size_t n = 0;
    for (std::string_view part : {std::string_view(tag), std::string_view(":"),
                                  std::string_view(record).substr(0, std::min<size_t>(record.size(), kBandRecordChars))}) {
      // A four-character tag, the colon and 74 record characters fill 79 of 80; a longer tag cuts
      // the record short instead of overrunning the buffer.
      const size_t k = std::min(part.size(), sizeof band - n);
      std::memcpy(band + n, part.data(), k);
      n += k;
    }
    BandNotice(st, std::string_view(band, n), colour);
    return;
  }
  Framebuffer& fb = st.platform->Screen();
  // The " Pos" outline lies wholly outside the other one, so both can show at once.
  if (tag == " Pos")
    Box(fb, 0, st.layout.r2 - 2, kScreenWidth - 1, st.layout.r1_less1 + 1, colour);
  else
    Box(fb, 4, st.layout.r2, kScreenWidth - 5, st.layout.r1_less1 - 1, colour);
}

}  // namespace velk
