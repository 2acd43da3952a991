// The operator's position entry and the record editor, asked on the prompt line.
#include "screens/report_editor.h"

#include "core/limits.h"
#include "core/prompts.h"
#include "map/menu_prompt.h"
#include "core/station.h"
#include "core/text.h"
#include "map/symbols.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "protocol/objects.h"
#include "protocol/position.h"
#include "protocol/position_entry.h"

namespace velk {

namespace {


// Esc left the editor: the record stays as it was.
bool Cancelled(Station& st) {
  ClearPromptLine(st);
  return false;
}

// Three digits, zero-filled on the left.
std::string ThreeDigits(const std::string& answer) { return Right("000" + Trim(answer), 3); }

}  // namespace

bool AreaDialogue(Station& st, std::string& record) {
  const std::string shape = MenuPrompt(st, "Type of AREA:  Box, Circle, Line, Triangle");
  if (shape != "B" && shape != "C" && shape != "L" && shape != "T") return false;
  bool fill = false;
  if (shape != "L") {
    PromptLine(st);
    PromptText(st, "Fill it with color? (Y/N) (N)");
    fill = MenuKey(st) == "Y";
    ClearPromptLine(st);
  }
  const Answer asked = AskFor(st, "Select dim colors (0 to 8),  or the Bright colors (9 to 15)");
  if (asked.cancelled) return Cancelled(st);
  const std::string& colour = asked.text;
  const RecordPosition at = TextToPosition(record);
  const std::string field =
      AreaExtension(at.lat, at.lon, st.map.centre_lat, st.map.centre_lon, shape, fill, colour);
  WriteAt(record, 45, field + "/");
  return true;
}

namespace {

// Asks one coordinate of text (the latitude, which also takes a whole position or a grid
// square: whole is then set, or the longitude) until it reads as one; Enter keeps the offered
// one. False on Esc.
bool EnterCoordinate(Station& st, bool latitude, std::string& text, bool& whole_given) {
  for (;;) {
    const Answer a = latitude ? AskFor(st, "Latitude (" + Left(text, 8) + ")")
                              : AskFor(st, "Longitude (" + Mid(text, 10, 9) + ")");
    if (a.cancelled) return false;
    if (Trim(a.text).empty()) return true;
    PositionEntry e = latitude ? ParseLatitudeEntry(a.text) : ParseLongitudeEntry(a.text);
    if (e.ok) {
      WriteAt(text, latitude ? 1 : 10, e.text);
      return true;
    }
    if (latitude) {
      const PositionEntry whole = ParsePositionEntry(a.text);
      if (whole.ok) {
        text = whole.text;
        whole_given = true;
        return true;
      }
      if (e.why == "Not a position") e.why = whole.why;  // a grid square's own reason
    }
    RefuseAnswer(st, e.why, kPositionForms);
  }
}

bool PositionTextOk(const std::string& text) {
  return ParsePositionEntry(Left(text, 8) + " " + Mid(text, 10, 9)).ok;
}

}  // namespace

bool EnterPosition(Station& st, std::string& position) {
  std::string text = Fit(position, kPositionLength);
  WriteAt(text, 9, "/");
  for (;;) {
    bool whole = false;
    bool ok = EnterCoordinate(st, true, text, whole);
    if (ok && !whole) ok = EnterCoordinate(st, false, text, whole);
    ClearRefusal(st);
    if (!ok) return false;
    if (PositionTextOk(text)) break;
    // The offered text, kept with Enter, was no position.
    RefuseAnswer(st, ParsePositionEntry(Left(text, 8) + " " + Mid(text, 10, 9)).why, kPositionForms);
  }
  position = text;
  return true;
}

int CommentColumn(const std::string& record, std::string& course, std::string& speed) {
  const Extension ext = ReadExtension(record);
  course = ext.course_speed ? Mid(record, 45, 3) : "";
  speed = ext.course_speed ? Mid(record, 49, 3) : "";
  return ext.comment_col;
}

void ApplyDayTime(std::string& record, const std::string& answer, const std::string& time_field) {
  const std::string a = Trim(answer);
  if (a.empty()) {
    WriteAt(record, 19, Mid(time_field, 2));
    return;
  }
  if (Upper(a) == "S") return;
  const bool zulu = Upper(Right(a, 1)) == "Z";
  // "930" becomes "000930", and "151200z" keeps all seven characters.
  WriteAt(record, 19, Right("0000000" + a, zulu ? 7 : 6));
}

bool EditReport(Station& st, std::string& record) {
  std::string r = Fit(record, kPListWidth);
  WriteAt(r, 11, Fit(st.stamps.receive_stamp, 7));
  if (st.platform) {
    Framebuffer& fb = st.platform->Screen();
    PutText(fb, st.display.bottom_row - 1, 1, Fit(" POS: " + Left(r, 74), kTextColumns), fb.fg, fb.bg);
  }
  const std::string chosen = ChooseSymbol(st);
  if (!chosen.empty()) WriteAt(r, 44, Left(chosen, 1));
  const char symbol = Mid(r, 44, 1).empty() ? ' ' : Mid(r, 44, 1)[0];
  std::string course, speed;
  int comment_col = CommentColumn(r, course, speed);
  const std::string old_comment = RTrim(Mid(r, comment_col));

  if (symbol == 'l') {
    if (AreaDialogue(st, r)) comment_col = 53;
  } else {
    const Answer course_answer = AskFor(st, "Enter new COURSE in degrees (" + course + ")");
    if (course_answer.cancelled) return Cancelled(st);
    const Answer speed_answer = AskFor(st, "Enter new SPEED in knots (" + speed + ")");
    if (speed_answer.cancelled) return Cancelled(st);
    const std::string new_course = Trim(course_answer.text);
    const std::string new_speed = Trim(speed_answer.text);
    if (!new_course.empty() || !new_speed.empty()) {
      // A record without a course/speed field gets zeros for the part not answered.
      const std::string c = !new_course.empty() ? ThreeDigits(new_course) : (course.empty() ? "000" : course);
      const std::string s = !new_speed.empty() ? ThreeDigits(new_speed) : (speed.empty() ? "000" : speed);
      WriteAt(r, 45, c + "/" + s + "/");
      comment_col = 53;
    }
  }

  std::string question = "Enter new / modified comments ";
  if (symbol == '\\') {
    question += "for  this  Direction Finder? ";
    comment_col = 61;
  } else {
    question += comment_col == 45 ? "(or hit CR)? " : "(or hit CR if same)? ";
  }
  const Answer comment_answer = AskFor(st, question, 0, static_cast<size_t>(kPListWidth - comment_col + 1));
  if (comment_answer.cancelled) return Cancelled(st);
  std::string comment = comment_answer.text;
  if (Left(comment, 3) == "PHG") comment_col = 45;
  if (comment.empty()) comment = old_comment;
  WriteAt(r, comment_col, comment + Spaces(37));
  r = Fit(r, kPListWidth);

  const Answer day_time = AskFor(st, "Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, (end with z if ZULU)? ");
  if (day_time.cancelled) return Cancelled(st);
  ApplyDayTime(r, day_time.text, st.stamps.time_field);
  r = Fit(r, kPListWidth);

  for (;;) {
    PromptLine(st);
    PromptText(st, "New position report correct and accurate (y/n)");
    const std::string key = MenuKey(st);
    if (key == "Y" || key == "N") {
      ClearPromptLine(st);
      if (key == "N") return false;
      record = r;
      return true;
    }
    if (st.platform) st.platform->Beep();
  }
}

}  // namespace velk
