// The messages, bulletins and MAIL screens.
#pragma once

#include <string>

namespace velk {

struct Station;

// "R": the messages screen (ScreenName "MSGS"): title, explanations, then the outgoing lines
// ("To ") and the incoming lines ("Fm ") just above the foot band.
void ShowMessagesScreen(Station& st);
// What a stored or acknowledged line redraws: the messages screen, or on the VIEW screen only
// the light magenta frame of the line's row.
void RefreshMessagesScreen(Station& st);
// "B": the bulletins screen (ScreenName "BLTNS"); showing it clears the new-bulletin flag.
void ShowBulletinsScreen(Station& st);
// "T": the MAIL screen (ScreenName "MAIL"): the ring oldest first and the reading banner.
void ShowMailScreen(Station& st);
// A MAIL row just stored while the MAIL screen is shown: row 24 and the banner.
void ShowNewMail(Station& st, const std::string& row);

// The text lines of the messages screen, in order ("To " and "Fm " lines).
std::string MessageScreenLine(const std::string& prefix, const std::string& line);

}  // namespace velk
