// The own power/height/gain, DF signal report and DF bearing, entered on the prompt line.
#include "screens/df_entry.h"

#include <cmath>

#include "core/lists.h"
#include "core/limits.h"
#include "core/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "map/df_plots.h"
#include "map/phg.h"

namespace velk {

namespace {

constexpr int kBearingTagColumn = 61;  // after "/bearing/NRQ/" in columns 52-60
constexpr const char* kBearingTag = "DF-BRG/QAL";

// A typed number: digits, or a sign or point followed by a digit, first; text after it is
// ignored as Val ignores it.
bool NumberAnswer(const std::string& answer, double& value) {
  const std::string a = Trim(answer);
  if (a.empty()) return false;
  size_t i = 0;
  if (a[i] == '+' || a[i] == '-') ++i;
  if (i < a.size() && a[i] == '.') ++i;
  if (i >= a.size() || a[i] < '0' || a[i] > '9') return false;
  value = Val(a);
  return std::isfinite(value);
}

// A bearing's number: digits with at most one decimal point, nothing else.
bool BearingNumber(const std::string& text, double& value) {
  const std::string t = Trim(text);
  int digits = 0, points = 0;
  for (char c : t) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++points;
    else return false;
  }
  if (digits == 0 || points > 1) return false;
  value = Val(t);
  return true;
}

// The digit of one question: the answer's digit, or the default; false on Esc.
bool AskDigit(Station& st, const std::string& question, int fallback, int (*digit)(double), int& out) {
  const Answer a = AskFor(st, question);
  double v = 0;
  out = NumberAnswer(a.text, v) ? digit(v) : fallback;
  return !a.cancelled;
}

// A question whose answer is typed over the "_" it ends with.
Answer AskAtMark(Station& st, const std::string& question) {
  return AskFor(st, question, 2 + static_cast<int>(question.size()) - 1);
}

std::string BearingDigits(int b) {
  std::string d = IntText(b);
  return d.size() < 3 ? std::string(3 - d.size(), '0') + d : d;
}

void RefuseBearing(Station& st) {
  PromptFailure(st, "BAD BEARING! Enter 0 to 360, ending with R or M if relative or magnetic");
}

}  // namespace

bool EnterPhg(Station& st, std::string& record, PhgEntry kind) {
  const bool signal = kind == PhgEntry::Signal;
  int first = 0, h = 0, g = 0, d = 0;
  const bool answered =
      (signal ? AskDigit(st, "Enter relative signal strength 0-9 (0 means not heard)", 0, SignalDigit, first)
              : AskDigit(st, "Enter your transmitter power in watts (10)", 3, PowerDigit, first)) &&
      AskDigit(st, "Enter your antenna Height-Above-Average-Terrain in feet (20)", 1, HeightDigit, h) &&
      AskDigit(st, "Enter your antenna GAIN in dB (3)", 3, GainDigit, g) &&
      AskDigit(st, "Enter the direction of your best horizon (0=omni, 360=north, etc)", 0, DirectionDigit, d);
  ClearPromptLine(st);
  if (!answered) return false;
  WritePhgField(record, PhgFieldText(signal, first, h, g, d));
  return true;
}

void EnterOwnPhg(Station& st) {
  std::string own = Fit(st.lists.plist[0], kPListWidth);
  if (EnterPhg(st, own, PhgEntry::Power)) EditRow(st.lists.plist, 0) = own;
}

DfEntry EnterDfBearing(Station& st) {
  DfEntry out;
  std::string rec = Fit(st.lists.plist[0], kPListWidth);
  const Answer asked = AskFor(st, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)");
  const std::string answer = Trim(asked.text);
  if (asked.cancelled) {
    ClearPromptLine(st);
    return out;
  }
  if (answer.empty() || answer == "0") {
    // A bearing entered before leaves its field, tag and frequency: they no longer hold.
    if (Mid(rec, kBearingTagColumn, 10) == kBearingTag) rec = Fit(Left(rec, 51), kPListWidth);
    if (!EnterPhg(st, rec, PhgEntry::Signal)) return out;
    if (Mid(rec, 44, 1) != "l") {
      WriteAt(rec, 44, "\\");  // a DF signal report is read only from a DF station
      WriteAt(rec, 45, Mid(rec, 45, 7) + "/000/000/");
    }
    SetBearingTimer(st, false);
  } else {
    const std::string last = Upper(Right(answer, 1));
    const bool relative = last == "R", magnetic = last == "M";
    double v = 0;
    if (!BearingNumber(relative || magnetic ? Left(answer, static_cast<int>(answer.size()) - 1) : answer, v) ||
        v < 0 || v > 360) {
      RefuseBearing(st);
      return out;
    }
    double bearing = v;
    if (relative) bearing += Val(Mid(rec, 45, 3));
    if (magnetic) bearing += st.settings.mag_var;
    if (relative || magnetic) {
      bearing = std::fmod(bearing, 360.0);
      if (bearing < 0) bearing += 360;
      if (bearing < 1) bearing = 360;  // dead ahead of a northward course: north
    }
    const std::string text = BearingDigits(static_cast<int>(bearing));
    if (text == "000") {
      RefuseBearing(st);
      return out;
    }
    const Answer quality = AskAtMark(st, "Enter 1 to 8 Quality (8)? _");
    const Answer keep = quality.cancelled ? quality
                                          : AskAtMark(st, "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _");
    const Answer frequency = keep.cancelled ? keep : AskFor(st, "What frequency");
    ClearPromptLine(st);
    if (frequency.cancelled) return out;
    const std::string q = Trim(quality.text);
    const std::string field = q.empty() ? "908" : (q.size() == 1 && q[0] >= '1' && q[0] <= '8') ? "90" + q : "000";
    WriteAt(rec, 44, "\\");
    WriteAt(rec, 52, "/" + text + "/" + field + "/" + kBearingTag);
    SetBearingTimer(st, Upper(Trim(keep.text)) != "P");
    out.bearing = true;
    // After the tag (columns 60-70), so the tag stays whole.
    if (!Trim(frequency.text).empty()) WriteField(rec, kPListWidth, 71, " on " + Trim(frequency.text));
  }

  Settings& s = st.settings;
  if (s.wx_mode != 0) {
    s.wx_mode = 0;
    Beep(st);
    PromptLine(st);
    PromptText(st, "Your WX reporting is NOW OFF.  You must ReSTART VELK to resume WX reporting...");
    PauseSeconds(st, 2);
    Beep(st);
  }
  out.record = Fit(rec, kPListWidth);
  out.changed = true;
  return out;
}

}  // namespace velk
