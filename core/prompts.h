// The prompt line and the menu line on the bottom rows, and the answers typed there.
#pragma once

#include <string>
#include <string_view>

namespace velk {

struct Station;

// Text row of the prompt line: R - 2.
int PromptRow(const Station& st);
// Blanks the prompt line, frames it in yellow and puts the text cursor at its column 2.
void PromptLine(Station& st);
// Blanks the prompt line and draws its frame in the background colour.
void ClearPromptLine(Station& st);
// Writes text on the prompt line from a column (default: the text cursor, which moves on).
void PromptText(Station& st, std::string_view text, int column = 0);


// Reads a typed line on the prompt line from a column: printable keys echo, Backspace
// deletes, Enter ends; other keys are ignored. The answer never runs past column 80.
// Waits as long as it takes (the loop is held meanwhile).
std::string ReadAnswer(Station& st, int column);
// The same on another text row (the quit dialogue asks in the middle of the screen).
std::string ReadAnswerAt(Station& st, int row, int column);
// PromptLine, the question from column 2, and the answer read right after it
// (or at answer_column when it is given).
std::string Ask(Station& st, std::string_view question, int answer_column = 0);

// Refuses an answer: the reason in the foot band, framed red, and the answers the question
// takes (when given) on the last row, with a beep. Both stay while the question is asked
// again, until ClearRefusal.
void RefuseAnswer(Station& st, std::string_view why, std::string_view accepted = "");
// Takes the rows of a refusal away.
void ClearRefusal(Station& st);

// Lets the given seconds pass through the platform's wait.
void PauseSeconds(Station& st, double seconds);

}  // namespace velk
