// The operator's entries of a position and of a whole position report (the record editor).
#pragma once

#include <string>

namespace velk {

struct Station;

// Asks for the latitude and the longitude of an 18-character position text, offering the
// current values (Enter keeps them). Each takes the forms of ParseLatitudeEntry and
// ParseLongitudeEntry, and the latitude question also a whole position or a grid square
// (then the longitude is not asked); anything else is refused with the reason and the
// accepted forms, and asked again. False, the text unchanged, on Esc.
bool EnterPosition(Station& st, std::string& position);

// The record editor on an 80-column P-List record: time stamp, course, speed, comment and
// day-time, then "New position report correct and accurate (y/n)". Returns true with the
// edited record on "Y"; on "N" the record is left as it was.
bool EditReport(Station& st, std::string& record);

// The area dialogue of an area object (symbol "l"): shape, fill and colour are asked and
// columns 45-52 get the extension field (AreaExtension, the object at the record's position,
// the map centre marking its extent) and "/". False, changing nothing, when the shape
// question gets no B, C, L or T, or Esc leaves the colour question.
bool AreaDialogue(Station& st, std::string& record);

// The comment column of a record: 53 after a course/speed or PHG-style field in columns
// 45-51, else 45. course and speed get the three-character groups ("" when none).
int CommentColumn(const std::string& record, std::string& course, std::string& speed);
// The day-time answer written into columns 19-25: empty takes the current time field, "S"
// keeps it, anything else is zero-filled on the left and its last 6 (7 with a final "z")
// characters are written from column 19.
void ApplyDayTime(std::string& record, const std::string& answer, const std::string& time_field);

}  // namespace velk
