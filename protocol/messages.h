// Messages, bulletins and acknowledgements: received message handling, the MAIL ring, sending and retries.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include "protocol/messages_state.h"

namespace velk {

struct Lists;
struct Station;

// Retry interval of a new or hurried outgoing line, seconds.
constexpr double kFirstRetry_s = 8;

// The addressee of a message payload: characters 1 up to the first blank found from character
// 3 when it stands no further than character 9, otherwise characters 1-9; upper-cased.
std::string MessageAddressee(const std::string& payload);

// Handles a received message, bulletin or acknowledgement (payload character 10 is ":").
// line is the monitor line, separator the position of the ":" before the payload and sender
// the source callsign. Stores what it must and answers a message to the own station at once.
// True when a message to the own station was listed as the newest ALL row (to be read out).
bool HandleMessage(Station& st, std::string_view line, int separator, const std::string& sender);
// The same, with the sender taken from the line's header (the intake's hook).
bool HandleMessageLine(Station& st, std::string_view line, int separator);

// Stores a bulletin from sender (callsign) under the bulletin name. payload is the message
// payload; its text runs from character 10 up to the first "{". Keeps the list sorted; a row
// with the same key is replaced; an identical row changes nothing.
void StoreBulletin(Station& st, const std::string& sender, const std::string& name,
                   const std::string& payload);
// The 12-character BULLETINS key of a sender and a bulletin name.
std::string BulletinKey(const std::string& sender, const std::string& name);
// Stores a message between other stations in the MAIL ring unless the same text is there.
void StoreMail(Station& st, const std::string& sender, const std::string& addressee,
               const std::string& payload);

// Sends the outgoing lines that are due, the first unacknowledged one per addressee. key "M"
// sends only messages, "U" only bulletins, anything else both. Only while transmission is
// enabled or the send is forced (pending command letter "X").
void SendMessages(Station& st, const std::string& key);

// Operator commands.
// "S": asks for the addressee and the text and queues the line; refuses when the store is full.
// The addressee "LOG" keeps the text in the ALL list only.
void SendAMessage(Station& st);
// "E": erases one outgoing line (an acknowledged one first).
void EraseOutgoing(Station& st);
// "K": on the messages screen removes the oldest incoming line; then the messages screen.
void KillIncoming(Station& st);
// Alt-E on the bulletins screen: empties the list and shows the screen again.
void EraseBulletins(Station& st);

// The steps of a new outgoing line, shared by the entry and QueueOutgoing.
// Makes room for one more outgoing line: with 9 or more, the first acknowledged line goes.
// False (with the buffer-full notice and a bell) when there is no room.
bool OutgoingRoom(Station& st);
// An outgoing line that was acknowledged or rejected ("*ACK* " or the reject mark in
// characters 10-15) is no longer sent.
bool OutgoingLineDone(const std::string& text);
// Builds outgoing line i from the addressee and the text, due now, and sends it at once; the
// ALL list notes it. A text shorter than 6 characters gets four blanks.
void FinishLine(Station& st, int i, const std::string& addressee, std::string text);
// Removes outgoing line i (1-based), moving the later lines with their times up by one.
void RemoveOutgoing(Lists& l, int i);

// Queues a finished line (addressee, ":", text, "{" and number) as due now, without prompts.
// False when the outgoing store is full.
bool QueueOutgoing(Station& st, const std::string& addressee, const std::string& text);

}  // namespace velk
