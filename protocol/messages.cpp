// Messages, bulletins and acknowledgements: received message handling, the MAIL ring, sending and retries.
#include "protocol/messages.h"

#include "core/event_tones.h"
#include "core/clock.h"
#include <algorithm>
#include <vector>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "link/tnc.h"
#include "platform/platform.h"
#include "protocol/intake.h"
#include "protocol/current_forms.h"
#include "protocol/message_ids.h"
#include "protocol/messages_screen.h"
#include "protocol/queries.h"
#include "core/notices.h"

namespace velk {

namespace {

constexpr int kCallWidth = 9;          // callsign and addressee fields
constexpr int kIncomingText = 67;      // payload characters kept from the ":" on
constexpr int kMaxMessageText = 67;    // text of an outgoing line
constexpr int kBulletinKey = 12;
constexpr int kMailKey = 11;
constexpr int kMailText = 71;          // the ":" and 70 characters of text
constexpr int kStoreLimit = 22;        // incoming and outgoing lines together
constexpr int kOutgoingKeep = 9;       // outgoing lines kept while sending more
constexpr char kAcked[] = "*ACK* ";
constexpr char kRejected[] = "*REJ* ";

bool Forced(const Station& st) { return st.pending_command == "X"; }
bool Slave(const Station& st) { return st.settings.role == 2; }
// Messages, acknowledgements and bulletins go out with today's leading ":" when so set.
bool CurrentForms(const Station& st) { return st.settings.current_forms != 0; }
bool DxMode(const Station& st) { return st.settings.dx_mode != 0; }

std::string OwnCall(const Station& st) { return Upper(RTrim(Left(st.lists.plist[0], kCallWidth))); }

bool IsAcked(const std::string& text) { return Upper(Mid(text, 10, 6)) == kAcked; }
bool IsAckedOrRejected(const std::string& text) {
  const std::string mark = Mid(text, 10, 6);
  return mark == kAcked || mark == kRejected;
}

// Keeps the counts within their tables (a restored backup may carry any number).
void ClampCounts(Lists& l) {
  l.incoming_count = std::clamp(l.incoming_count, 0, kIncomingMax);
  l.outgoing_count = std::clamp(l.outgoing_count, 0, kOutgoingMax);
  l.bulletin_count = std::clamp(l.bulletin_count, 0, kBulletinMax);
}

// The sender callsign of a monitor line: the text before the first ">" from position 4,
// without a trailing "*".
std::string SenderOf(std::string_view line) {
  const int gt = Instr(line, ">", 4);
  std::string call = gt > 0 ? Left(line, gt - 1) : Left(line, kCallWidth);
  if (!call.empty() && call.back() == '*') call.pop_back();
  return call;
}

}  // namespace

void RemoveOutgoing(Lists& l, int i) {
  if (i < 1 || i > l.outgoing_count) return;
  for (int j = i; j < l.outgoing_count; ++j) l.outgoing[j] = l.outgoing[j + 1];
  l.outgoing[l.outgoing_count] = OutgoingLine{};
  l.outgoing_count -= 1;
}

namespace {

void RemoveIncoming(Lists& l, int i) {
  if (i < 1 || i > l.incoming_count) return;
  for (int j = i; j < l.incoming_count; ++j) l.incoming[j] = l.incoming[j + 1];
  l.incoming[l.incoming_count] = IncomingLine{};
  l.incoming_count -= 1;
}

// The first acknowledged (or rejected) outgoing line, 0 when none.
int FirstAcked(const Lists& l) {
  for (int i = 1; i <= l.outgoing_count; ++i)
    if (IsAckedOrRejected(l.outgoing[i].text)) return i;
  return 0;
}

}  // namespace

bool OutgoingLineDone(const std::string& text) { return IsAckedOrRejected(text); }

bool OutgoingRoom(Station& st) {
  Lists& l = st.lists;
  ClampCounts(l);
  bool erased = true;
  if (l.outgoing_count >= kOutgoingKeep) {
    const int i = FirstAcked(l);
    erased = i > 0;
    if (erased) RemoveOutgoing(l, i);
  }
  if (!erased || l.outgoing_count >= kOutgoingMax ||
      l.incoming_count + l.outgoing_count > kStoreLimit - 1) {
    Beep(st);
    FailureNotice(st, " *** Outgoing MSG buffer full!   ");
    return false;
  }
  return true;
}

void FinishLine(Station& st, int i, const std::string& addressee, std::string text) {
  MessagesState& m = st.messages;
  if (text.size() < 6) text += "    ";
  m.line_counter = m.line_counter >= 9 || m.line_counter < 1 ? 1 : m.line_counter + 1;
  OutgoingLine& out = st.lists.outgoing[i];
  out.text = Fit(addressee, kCallWidth) + ":" + Left(text, kMaxMessageText) + "{" +
             IntText(m.line_counter);
  out.next_send_s = Now(st);
  out.interval_s = kFirstRetry_s;
  SendMessages(st, "");
  if (!DxMode(st)) AppendAll(st, Fit(">" + out.text, kLatestWidth));
}

namespace {

// The answer to a message for the own station: stored (or refused) and acknowledged.
// current: the message came in today's form, so its answer goes out in it whatever the setting.
// True when the message was listed as the newest ALL row.
bool MessageForUs(Station& st, std::string_view line, const std::string& sender,
                  const std::string& payload, bool current) {
  Lists& l = st.lists;
  bool listed = false;

  const std::string from = Fit(sender, kCallWidth);
  const std::string incoming = from + Left(Mid(payload, 10), kIncomingText);
  // A line number, or one of today's ids of up to 5 letters or digits: the answer repeats it whole.
  const std::string number = MessageId(payload);
  // A directed query ("?VE...") is answered without the random spread, and stored as well.
  if (Upper(Mid(payload, 11, 3)) == "?VE") AnswerQuery(st, Mid(WithoutMessageId(payload), 11), false);

  int same = 0;
  for (int i = 1; i <= l.incoming_count; ++i)
    if (l.incoming[i].text == incoming) {
      same = i;
      break;
    }
  std::string answer;
  if (same > 0) {
    IncomingLine& in = l.incoming[same];
    in.dup_count += 1;
    l.status_word = "DUPE[" + IntText(in.dup_count) + "] " + Left(line, 70);
    if (in.dup_count >= 3) {  // the fourth copy: the acknowledgements are not getting through
      SoundEvent(st, ToneEvent::AcksNotRouted);
      FailureNotice(st, " Your ACKS to " + from + "may not be routed correctly.  Check your digipeater path");
      SoundEvent(st, ToneEvent::AcksNotRouted);
    }
    answer = ":ack" + number;
  } else if (l.incoming_count + 1 + l.outgoing_count <= kStoreLimit && l.incoming_count < kIncomingMax) {
    l.incoming_count += 1;
    l.incoming[l.incoming_count] = IncomingLine{incoming, 0};
    RefreshMessagesScreen(st);
    if (!DxMode(st)) {
      // The ALL row shows the text without its line number.
      const std::string text = Mid(WithoutMessageId(incoming), 10);
      AppendAll(st, Fit(from + " " + text, kLatestWidth));
      listed = true;
    }
    answer = ":ack" + number;
  } else {
    answer = ":rej" + number;
  }
  SoundEvent(st, ToneEvent::NewMessage);
  if (Slave(st)) return listed;
  const std::string reply = (current || CurrentForms(st) ? ":" : "") + from + answer;
  // A message from the network is answered there.
  if (!st.intake.from_network) SendTnc(st, reply + "\r");
  else if (static_cast<int>(st.net.outbox.size()) < kNetOutboxMax) st.net.outbox.push_back(reply);
  return listed;
}

// An acknowledgement of line number (or id) n from sender: the first unacknowledged line to the
// sender with that id is marked, and the next line to the same station is hurried out.
void Acknowledge(Station& st, const std::string& sender, const std::string& n) {
  Lists& l = st.lists;
  if (n.empty()) return;
  const std::string from = Fit(sender, kCallWidth);
  for (int i = 1; i <= l.outgoing_count; ++i) {
    std::string& text = l.outgoing[i].text;
    if (Left(text, kCallWidth) != from || MessageId(text) != n || Mid(text, 14, 2) == "* ") continue;
    WriteAt(text, 10, kAcked);
    RefreshMessagesScreen(st);
    SoundEvent(st, ToneEvent::AckReceived);
    for (int j = i + 1; j <= l.outgoing_count; ++j) {
      OutgoingLine& next = l.outgoing[j];
      if (Left(next.text, kCallWidth) != from || IsAcked(next.text)) continue;
      next.next_send_s = Now(st);
      next.interval_s = kFirstRetry_s;
      SendMessages(st, "");
      break;
    }
    return;
  }
}

}  // namespace

std::string MessageAddressee(const std::string& payload) {
  const int blank = Instr(payload, " ", 3);
  if (blank > 0 && blank <= 9) return Upper(Left(payload, blank - 1));
  return Upper(Left(payload, kCallWidth));
}

bool HandleMessageLine(Station& st, std::string_view line, int separator) {
  return HandleMessage(st, line, separator, SenderOf(line));
}

bool HandleMessage(Station& st, std::string_view line, int separator, const std::string& sender) {
  Lists& l = st.lists;
  ClampCounts(l);
  l.status_word = "Msg:";
  std::string payload = Mid(line, separator + 1);
  // Today's form has a ":" before the addressee; without it, it is the station's own form.
  const bool current = CurrentMessage(payload);
  if (current) payload.erase(0, 1);
  const std::string addressee = MessageAddressee(payload);
  const std::string call = RTrim(sender);

  if (addressee != OwnCall(st)) {
    if (Left(addressee, 3) == "BLN") {
      StoreBulletin(st, call, addressee, payload);
    } else if (Upper(Mid(payload, 10, 4)) != ":ACK") {
      StoreMail(st, call, addressee, payload);
    }
    if (st.screen == Screen::View) FrameViewRow(st, 5, false);
    return false;
  }

  const std::string word = Upper(Mid(payload, 11, 3));
  if (word == "ACK") {
    Acknowledge(st, call, AckId(payload));
  } else if (word == "REJ") {
    SoundEvent(st, ToneEvent::Reject);
  } else {
    return MessageForUs(st, line, call, payload, current);
  }
  return false;
}

std::string BulletinKey(const std::string& sender, const std::string& name) {
  const std::string call = Left(RTrim(sender), kCallWidth);
  const int len = static_cast<int>(call.size());
  return Fit(call + ">" + (len > 6 ? "B" : " ") + Right(RTrim(name), 10 - len), kBulletinKey);
}

void StoreBulletin(Station& st, const std::string& sender, const std::string& name,
                   const std::string& payload) {
  Lists& l = st.lists;
  const int brace = Instr(payload, "{", 10);
  const std::string text = brace > 0 ? Mid(payload, 10, brace - 10) : Mid(payload, 10);
  const std::string row = Fit(BulletinKey(sender, name) + text, kPListWidth);
  const std::string key = Left(row, kBulletinKey);

  int insert = 1;
  bool same_key = false;
  for (int i = 1; i <= l.bulletin_count; ++i) {
    const std::string& old = l.bulletins[i];
    if (old == row) return;  // a duplicate: nothing changes, no alert
    if (Left(old, kBulletinKey) == key) {
      insert = i;
      same_key = true;
      break;
    }
    if (old < row) insert = i + 1;
  }
  st.messages.new_bulletin = true;
  if (!same_key) {
    l.bulletin_count = std::min(l.bulletin_count + 1, kBulletinMax);
    for (int i = l.bulletin_count; i > insert; --i) l.bulletins[i] = l.bulletins[i - 1];
  }
  // With the list full, a bulletin sorting after every row lands in the work row and is lost.
  l.bulletins[std::min(insert, kBulletinRows - 1)] = row;
  if (st.screen == Screen::Bulletins) ShowBulletinsScreen(st);
}

void StoreMail(Station& st, const std::string& sender, const std::string& addressee,
               const std::string& payload) {
  Lists& l = st.lists;
  const std::string call = Left(RTrim(sender), kCallWidth);
  const std::string text = Left(Mid(payload, 10), kMailText);
  // Rows keep 69 characters of the text; a longer text is compared over what a row keeps.
  const std::string kept = RTrim(Left(text, kMailWidth - kMailKey));
  for (int i = 1; i <= kMailRing; ++i)
    if (RTrim(Mid(l.mail[i], kMailKey + 1)) == kept) return;
  l.mail_index = l.mail_index >= kMailRing || l.mail_index < 1 ? 1 : l.mail_index + 1;
  const int len = static_cast<int>(call.size());
  const std::string key = Fit(call + ">" + Right(RTrim(addressee), 10 - len), kMailKey);
  l.mail[l.mail_index] = Fit(key + text, kMailWidth);
  if (st.screen == Screen::Mail) ShowNewMail(st, l.mail[l.mail_index]);
}

void SendMessages(Station& st, const std::string& key) {
  if (!Forced(st) && st.settings.transmit == 0) return;
  Lists& l = st.lists;
  ClampCounts(l);
  const double now = Now(st);
  std::vector<std::string> handled;
  for (int i = 1; i <= l.outgoing_count; ++i) {
    OutgoingLine& out = l.outgoing[i];
    if (out.text.empty() || IsAcked(out.text)) continue;
    const std::string to = Left(out.text, kCallWidth);
    if (std::find(handled.begin(), handled.end(), to) != handled.end()) continue;
    handled.push_back(to);
    const bool bulletin = Left(out.text, 3) == "BLN";
    const bool wanted = !(key == "M" && bulletin) && !(key == "U" && !bulletin);
    if (wanted && (now >= out.next_send_s || Forced(st))) {
      SendTnc(st, (CurrentForms(st) ? CurrentMessageLine(out.text) : out.text) + "\r");
      TxNotice(st);
      if (!Forced(st)) {
        out.interval_s = CapInterval(st, 1.5 * out.interval_s + 2);
        out.next_send_s = now + out.interval_s;
      }
    }
    if (bulletin) StoreBulletin(st, Left(st.lists.plist[0], 10), Left(out.text, 4), out.text);
  }
}

bool QueueOutgoing(Station& st, const std::string& addressee, const std::string& text) {
  if (!OutgoingRoom(st)) return false;
  Lists& l = st.lists;
  l.outgoing_count += 1;
  FinishLine(st, l.outgoing_count, Upper(Fit(addressee, kCallWidth)), text);
  RefreshMessagesScreen(st);
  return true;
}

void EraseOutgoing(Station& st) {
  Lists& l = st.lists;
  ClampCounts(l);
  if (l.outgoing_count < 1) {
    RefreshMessagesScreen(st);
    return;
  }
  int i = FirstAcked(l);
  if (i == 0) {
    for (int j = 1; j <= l.outgoing_count && i == 0; ++j)
      if (Left(l.outgoing[j].text, 3) != "BLN") i = j;
  }
  if (i > 0) {
    RemoveOutgoing(l, i);
  } else {
    RemoveOutgoing(l, 1);
    if (l.outgoing_count > 0) {
      l.outgoing[1].next_send_s = Now(st);
      l.outgoing[1].interval_s = kFirstRetry_s;
      SendMessages(st, "");
    }
  }
  RefreshMessagesScreen(st);
}

void KillIncoming(Station& st) {
  ClampCounts(st.lists);
  if (st.screen == Screen::Messages) RemoveIncoming(st.lists, 1);
  ShowMessagesScreen(st);
}

void EraseBulletins(Station& st) {
  Lists& l = st.lists;
  for (auto& row : l.bulletins) row = Spaces(kPListWidth);
  l.bulletin_count = 0;
  ShowBulletinsScreen(st);
}

}  // namespace velk
