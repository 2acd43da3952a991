// The own power/height/gain, DF signal report and DF bearing, entered on the prompt line.
#include "screens/df_entry.h"

#include <cmath>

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

// The digit of one question: the answer's digit, or the default.
int AskDigit(Station& st, const std::string& question, int fallback, int (*digit)(double)) {
  double v = 0;
  return NumberAnswer(Ask(st, question), v) ? digit(v) : fallback;
}

// A question whose answer is typed over the "_" it ends with.
std::string AskAtMark(Station& st, const std::string& question) {
  return Ask(st, question, 2 + static_cast<int>(question.size()) - 1);
}

std::string BearingDigits(int b) {
  std::string d = IntText(b);
  return d.size() < 3 ? std::string(3 - d.size(), '0') + d : d;
}

void RefuseBearing(Station& st) {
  PromptLine(st);
  PromptText(st, "BAD BEARING! Enter 0 to 360, ending with R or M if relative or magnetic");
  Beep(st);
  PauseSeconds(st, 2);
  ClearPromptLine(st);
}

}  // namespace

void EnterPhg(Station& st, std::string& record, PhgEntry kind) {
  const bool signal = kind == PhgEntry::Signal;
  int first = 0;
  if (signal) {
    first = AskDigit(st, "Enter relative signal strength 0-9 (0 means not heard)", 0, SignalDigit);
  } else {
    first = AskDigit(st, "Enter your transmitter power in watts (10)", 3, PowerDigit);
  }
  const int h = AskDigit(st, "Enter your antenna Height-Above-Average-Terrain in feet (20)", 1, HeightDigit);
  const int g = AskDigit(st, "Enter your antenna GAIN in dB (3)", 3, GainDigit);
  const int d = AskDigit(st, "Enter the direction of your best horizon (0=omni, 360=north, etc)", 0,
                         DirectionDigit);
  ClearPromptLine(st);
  WritePhgField(record, PhgFieldText(signal, first, h, g, d));
}

void EnterOwnPhg(Station& st) {
  std::string own = Fit(st.lists.plist[0], kPListWidth);
  EnterPhg(st, own, PhgEntry::Power);
  st.lists.plist[0] = own;
}

DfEntry EnterDfBearing(Station& st) {
  DfEntry out;
  std::string rec = Fit(st.lists.plist[0], kPListWidth);
  const std::string answer = Trim(Ask(st, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)"));
  if (answer.empty() || answer == "0") {
    // A bearing entered before leaves its field, tag and frequency: they no longer hold.
    if (Mid(rec, kBearingTagColumn, 10) == kBearingTag) rec = Fit(Left(rec, 51), kPListWidth);
    EnterPhg(st, rec, PhgEntry::Signal);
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
    const std::string q = Trim(AskAtMark(st, "Enter 1 to 8 Quality (8)? _"));
    const std::string field = q.empty() ? "908" : (q.size() == 1 && q[0] >= '1' && q[0] <= '8') ? "90" + q : "000";
    WriteAt(rec, 44, "\\");
    WriteAt(rec, 52, "/" + text + "/" + field + "/" + kBearingTag);
    const std::string keep = Upper(Trim(AskAtMark(st, "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _")));
    SetBearingTimer(st, keep != "P");
    out.bearing = true;
    const std::string frequency = Trim(Ask(st, "What frequency"));
    // After the tag (columns 60-70), so the tag stays whole.
    if (!frequency.empty()) WriteField(rec, kPListWidth, 71, " on " + frequency);
    ClearPromptLine(st);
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
