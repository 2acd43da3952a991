// The prompt line and the menu line on the bottom rows, and the answers typed there.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// The last row while the loop runs; a prompt that waits with packets on the TNC port
// shows their count there instead.
constexpr const char* kSuspendedLine =
    " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**";

struct Station;

// Text row of the prompt line: R - 2.
int PromptRow(const Station& st);
// Blanks the prompt line, frames it in yellow and puts the text cursor at its column 2.
void PromptLine(Station& st);
// Blanks the prompt line and draws its frame in the background colour.
void ClearPromptLine(Station& st);
// Writes text on the prompt line from a column (default: the text cursor, which moves on).
void PromptText(Station& st, std::string_view text, int column = 0);


// The most characters an answer takes, unless its field takes fewer.
constexpr size_t kAnswerMost = 255;

// A line typed on a prompt.
struct Answer {
  std::string text;
  bool cancelled = false;  // Esc: the question is left, the caller keeps what it had
};

// Reads a typed line on a text row from a column: printable keys echo, Backspace deletes,
// Enter ends, Esc cancels; other keys are ignored. An answer longer than the row has room
// for scrolls, its end in view. More than most characters are refused at Enter with the
// reason ("Too long: at most N characters") and the line is read again, empty.
// Waits as long as it takes (the loop is held meanwhile).
Answer ReadLineAt(Station& st, int row, int column, size_t most = kAnswerMost);
// PromptLine, the question from column 2, and the answer read right after it (or at
// answer_column when it is given).
Answer AskFor(Station& st, std::string_view question, int answer_column = 0, size_t most = kAnswerMost);

// The same with the text alone, Esc giving an empty answer: for the questions where an
// empty answer keeps what was there.
std::string ReadAnswer(Station& st, int column, size_t most = kAnswerMost);
std::string ReadAnswerAt(Station& st, int row, int column, size_t most = kAnswerMost);
std::string Ask(Station& st, std::string_view question, int answer_column = 0, size_t most = kAnswerMost);

// Refuses an answer: the reason in the foot band, framed red, and the answers the question
// takes (when given) on the last row, with a beep. Both stay while the question is asked
// again, until ClearRefusal.
void RefuseAnswer(Station& st, std::string_view why, std::string_view accepted = "");
// Takes the rows of a refusal away.
void ClearRefusal(Station& st);
// A failure or refusal that ends a command: the whole prompt line, the text from column 2,
// with a beep, held there (HoldMessage) until a key after it and at least 2 seconds.
void PromptFailure(Station& st, std::string_view text);

// Lets the given seconds pass through the platform's wait.
void PauseSeconds(Station& st, double seconds);

}  // namespace velk
