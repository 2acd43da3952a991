// The prompt line and the menu line on the bottom rows, and the answers typed there.
#include "core/prompts.h"

#include <algorithm>
#include <cmath>

#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr char kEsc = 27;

Framebuffer& Fb(Station& st) { return st.platform->Screen(); }

// If the clock reads less than since, the size of the gap still counts as elapsed, so a large step
// back ends a pause and does not prolong it.
double Elapsed(Station& st, double since) { return std::fabs(st.platform->Seconds() - since); }

void Put(Station& st, int row, int col, std::string_view text) {
  PutText(Fb(st), row, col, text, st.settings.text_fg, st.settings.text_bg);
}

// The band of the prompt line, one pixel beyond the row on each side.
void FramePromptLine(Station& st, int colour) {
  const int h = st.display.char_height;
  const int r = st.display.bottom_row;
  Box(Fb(st), 0, h * (r - 3) - 1, kScreenWidth - 1, h * (r - 2), colour);
}

// While an answer is typed the loop is held: the last row says how many characters of
// the TNC wait to be taken (shown is what it says now, -1 when it says nothing). True when
// it wrote the row.
bool ShowWaiting(Station& st, int row, int& shown) {
  const int r = st.display.bottom_row;
  if (row == r) return false;
  const int waiting = st.platform->PortWaiting(kTncPort);
  if (waiting == shown || (waiting == 0 && shown < 0)) return false;
  shown = waiting;
  const std::string count = IntText(waiting) + (waiting == 1 ? " character waits" : " characters wait");
  const std::string text = " **|  Packet Processing is SUSPENDED: " + count + " for the PROMPT";
  Put(st, r, 1, Fit(text, kTextColumns - 4) + "|** ");
  return true;
}

// Puts the last row back as it was while nothing waited.
void ClearWaiting(Station& st, int shown) {
  if (shown < 0) return;
  Put(st, st.display.bottom_row, 1, kSuspendedLine);
}

}  // namespace

int PromptRow(const Station& st) { return st.display.bottom_row - 2; }

void PromptLine(Station& st) {
  Put(st, PromptRow(st), 1, Spaces(kTextColumns));  // the whole row: nothing of the status line stays
  FramePromptLine(st, kYellow);
  Locate(Fb(st), PromptRow(st), 2);
}

void ClearPromptLine(Station& st) {
  Put(st, PromptRow(st), 1, Spaces(kTextColumns));
  // The frame's top and bottom lie outside the text row, where the blanks do not reach, so they
  // are erased by redrawing in the background colour.
  FramePromptLine(st, st.settings.text_bg);
}

void PromptText(Station& st, std::string_view text, int column) {
  Framebuffer& fb = Fb(st);
  if (column < 1) column = fb.cursor_col;
  // Only what fits from the column on is kept: at column 75 of 80 that is 6 characters.
  const std::string shown = Left(text, kTextColumns - column + 1);
  Put(st, PromptRow(st), column, shown);
  // Text that fills the line would leave the cursor at column 81, so it is held on the last one.
  Locate(fb, PromptRow(st), std::min(column + static_cast<int>(shown.size()), kTextColumns));
}

Answer ReadLineAt(Station& st, int row, int column, size_t most) {
  column = std::clamp(column, 1, kTextColumns);
  // The cells the answer shows in; the last one is kept for the cursor while it scrolls.
  const size_t room = static_cast<size_t>(kTextColumns - column + 1);
  Answer answer;
  std::string& text = answer.text;
  bool over = false;     // keys were typed past the most
  bool refused = false;  // a refusal shows in the foot band
  auto show = [&] {
    const std::string shown = text.size() < room ? text : text.substr(text.size() - (room - 1));
    Put(st, row, column, Fit(shown, static_cast<int>(room)));
    Locate(Fb(st), row, std::min(column + static_cast<int>(shown.size()), kTextColumns));
  };
  int waiting_shown = -1;
  Locate(Fb(st), row, column);
  for (;;) {
    std::string key = st.platform->PollKey();
    if (key.empty()) {
      if (ShowWaiting(st, row, waiting_shown)) show();  // the cursor goes back to the answer
      st.platform->Wait();
      continue;
    }
    if (key.size() != 1) continue;  // extended keys mean nothing here
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == kEsc) {
      answer.text.clear();
      answer.cancelled = true;
      break;
    }
    if (c == kEnter) {
      if (!over) break;
      RefuseAnswer(st, "Too long: at most " + IntText(static_cast<long>(most)) + " characters");
      text.clear();
      over = false;
      refused = true;
    } else if (c == kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (c >= 32 && c != 127) {
      if (text.size() < most) text += key;
      else over = true;
    }
    show();
  }
  if (refused) BandNotice(st, "", st.settings.text_bg);
  ClearWaiting(st, waiting_shown);
  return answer;
}

Answer AskFor(Station& st, std::string_view question, int answer_column, size_t most) {
  PromptLine(st);
  PromptText(st, question, 2);
  if (answer_column < 1) answer_column = 2 + static_cast<int>(question.size());
  return ReadLineAt(st, PromptRow(st), answer_column, most);
}

std::string ReadAnswer(Station& st, int column, size_t most) {
  return ReadLineAt(st, PromptRow(st), column, most).text;
}

std::string ReadAnswerAt(Station& st, int row, int column, size_t most) {
  return ReadLineAt(st, row, column, most).text;
}

std::string Ask(Station& st, std::string_view question, int answer_column, size_t most) {
  return AskFor(st, question, answer_column, most).text;
}

void RefuseAnswer(Station& st, std::string_view why, std::string_view accepted) {
  BandNotice(st, " " + std::string(why), kLightRed);
  if (!accepted.empty()) LastRowNotice(st, Fit(" " + std::string(accepted), kTextColumns), kLightRed);
  if (st.platform) st.platform->Beep();
}

void PromptFailure(Station& st, std::string_view text) {
  PromptLine(st);
  HoldMessage(st, PromptRow(st), 1, Fit(" " + std::string(text), kTextColumns));
  if (st.platform) st.platform->Beep();
}

void ClearRefusal(Station& st) {
  BandNotice(st, "", st.settings.text_bg);
  LastRowNotice(st, Spaces(kTextColumns), st.settings.text_bg);
}

// What is left of a pause below this counts as passed.
constexpr double kPauseSlack_s = 1e-6;

void PauseSeconds(Station& st, double seconds) {
  const double start = st.platform->Seconds();
  for (;;) {
    // The remainder is measured from the fixed start on each round, so a wait that returns early
    // is followed by another. Zero or negative seconds end the loop without waiting.
    const double left = seconds - Elapsed(st, start);
    if (left <= kPauseSlack_s) break;  // a remainder below the clock's resolution never passes
    st.platform->Wait(left);
  }
}

}  // namespace velk
