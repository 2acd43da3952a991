// Message ids: the line number of the station's own messages and the ids of up to 5 letters or digits of today's.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// Longest id of today's messages.
constexpr int kMessageIdMax = 5;

// The id of a message payload, "" when it has none: the character after a "{" that stands
// second to last (a line number), else the 1 to 5 letters or digits after the last "{" when
// they end the payload, optionally followed by "}" and an acknowledgement of the same form.
std::string MessageId(std::string_view payload);
// The payload without its id part (the "{" and everything after it); unchanged without an id.
std::string WithoutMessageId(std::string_view payload);
// The id an acknowledgement or rejection carries: the text after "ack" or "rej" (payload
// characters 14 on) up to 5 letters or digits; "" when none.
std::string AckId(std::string_view payload);

// Whether a payload is a message in today's form, ":" addressee(9) ":" text.
bool CurrentMessage(std::string_view payload);

}  // namespace velk
