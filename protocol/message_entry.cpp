// The message entry (key "S"): the addressee and text asked on the prompt line.
#include <string>

#include "core/lists.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "protocol/messages.h"
#include "protocol/messages_screen.h"

namespace velk {

namespace {

constexpr int kCallWidth = 9;
constexpr size_t kMessageTextMost = 67;  // the text a message line carries

// Shows a question from column 1 of the prompt line and reads the answer at a column.
Answer AskMessageLine(Station& st, const std::string& question, int column, size_t most) {
  PromptLine(st);
  PromptText(st, question, 1);
  const Answer answer = ReadLineAt(st, PromptRow(st), column, most);
  ClearPromptLine(st);
  return answer;
}

}  // namespace

void SendAMessage(Station& st) {
  Lists& l = st.lists;
  if (!OutgoingRoom(st)) return;
  l.outgoing_count += 1;
  const int mine = l.outgoing_count;
  l.outgoing[mine] = OutgoingLine{};
  ShowMessagesScreen(st);

  // The offered addressee: the hooked station, the previous line's, or the last sender.
  std::string offered;
  if (l.hooked >= 0 && l.hooked < kListRows) {
    offered = Left(l.plist[l.hooked], kCallWidth);
    l.hooked = -1;
  } else if (mine > 1) {
    offered = Left(l.outgoing[mine - 1].text, kCallWidth);
  } else if (l.incoming_count > 0) {
    offered = Left(l.incoming[l.incoming_count].text, kCallWidth);
  }
  if (Left(offered, 3) == "BLN" && offered.size() >= 4) {
    char& c = offered[3];
    c = c == '9' ? '0' : static_cast<char>(c + 1);
  }
  std::string addressee = Fit(offered, kCallWidth);
  const Answer to = AskMessageLine(st, "To:" + offered, 4, kCallWidth + 1);
  std::string answer = to.text;
  if (!answer.empty() && answer[0] == ' ') answer.erase(0, 1);
  if (!answer.empty()) addressee = Upper(Fit(answer, kCallWidth));
  const Answer typed = to.cancelled ? to : AskMessageLine(st, "Entr MsgText:           ", 14, kMessageTextMost);
  if (typed.cancelled) {  // Esc: no message
    RemoveOutgoing(l, mine);
    RefreshMessagesScreen(st);
    return;
  }
  const std::string& text = typed.text;

  if (addressee == "LOG      ") {
    // A note for the log only: the ALL list keeps it, nothing is sent.
    if (!text.empty() && st.settings.dx_mode == 0) AppendAll(st, Fit(">" + addressee + ":" + text, kLatestWidth));
    RemoveOutgoing(l, mine);
  } else if (text.empty() || (st.settings.role == 2 && Left(addressee, 3) != "BLN")) {
    RemoveOutgoing(l, mine);
  } else {
    FinishLine(st, mine, addressee, text);
  }
  RefreshMessagesScreen(st);
}

}  // namespace velk
