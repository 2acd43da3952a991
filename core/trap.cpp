// The error trap: messages and resume rules per code, the error counter and the final report.
#include "core/trap.h"

#include "core/event_tones.h"
#include "core/notices.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "core/station.h"
#include "core/text.h"
#include "core/tones.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr int kTrapRow = 1;
constexpr int kTrapColumn = 52;

// Writes text at the screen's text cursor.
void Say(Station& st, const std::string& text) {
  if (st.platform) PrintText(st.platform->Screen(), text);
}

// A failure written at the text cursor and kept in view over the redraw that follows, then
// a line end, as the trap's messages always had.
void SayHeld(Station& st, const std::string& text) {
  HoldMessageAtCursor(st, text);
  Say(st, "\r");
}

// Printable form of a text for the report (extended keys carry a code-0 character).
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  return out;
}

// Numbers as a BASIC PRINT list writes them: each with its sign position and a blank after.
std::string PrintList(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) out += NumText(v) + " ";
  return out;
}

// Waits for the Enter key when there is a keyboard; a platform that has no more input
// (the end of a headless script) ends the wait by throwing, which is taken as Enter.
void WaitForEnter(Station& st) {
  if (!st.platform) return;
  try {
    for (;;) {
      const std::string key = st.platform->PollKey();
      if (key == "\r") return;
      st.platform->Wait(0.05);
    }
  } catch (...) {
  }
}

}  // namespace

int ReadSystemFile(Station& st, const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  const fs::path path = ResolveName(st.home, name);
  if (path.empty()) return kErrBadFileName;
  if (FileLargerThan(path, kMaxSystemFileBytes)) {
    FailureNotice(st, " " + name + " is larger than 1 MB: not read ");
    return kErrBadFileName;
  }
  return ReadLines(path, lines);
}

int ReadStationFile(Station& st, const std::string& name, std::vector<std::string>& lines) {
  const int err = ReadSystemFile(st, name, lines);
  if (err != 0) Trap(st, err, name);
  return err;
}

TrapAction Trap(Station& st, int code, const std::string& file_name) {
  st.last_error = code;
  st.error_count++;
  if (st.platform) Locate(st.platform->Screen(), kTrapRow, kTrapColumn);

  if (code == kErrDeviceIo) {
    Say(st, "  I/O-glitch-");
    return TrapAction::Retry;
  }
  if (code == kErrOverflow) {
    if (st.settings.gps_mode == 0) Say(st, " Comm-buffer-overflow");
    if (st.trace == "TNCcomms") {
      st.trace.clear();
      return TrapAction::Continue;
    }
    return TrapAction::Retry;
  }

  SoundEvent(st, ToneEvent::CommError);

  switch (code) {
    case kErrNotFound:
      SayHeld(st, file_name + "-NotFound");
      return TrapAction::Continue;
    case kErrBadFileName:
      SayHeld(st, file_name + "-Bad#");
      return TrapAction::Continue;
    case kErrBadName:
      SayHeld(st, file_name + "-BadName");
      return TrapAction::Continue;
    case kErrPastEnd:
      return TrapAction::Continue;
    case kErrPathNotFound:
      SayHeld(st, "ERROR! Check your VELK SUBDIRECTORIES");
      return TrapAction::Continue;
    case kErrSyntax:
      Say(st, "SYNTAX-error");
      break;
    default:
      break;
  }
  FinalReport(st, code);
  return TrapAction::GiveUp;
}

int Trapped(Station& st, const std::function<int()>& op, const std::string& file_name) {
  for (int attempt = 0;; ++attempt) {
    const int code = op();
    if (code == 0) return 0;
    const TrapAction action = Trap(st, code, file_name);
    if (action == TrapAction::GiveUp) throw ProgramEnd{1};
    if (action == TrapAction::Retry && attempt < kTrapRetries) continue;
    return code;
  }
}

std::string FinalReportText(const Station& st, int code) {
  std::string text = "\r***\r";
  if (code == kErrOutOfMemory) {
    text += "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...\r";
  } else {
    const TrapState& t = st.trap;
    text += "LM,PM:" + PrintList({double(st.lists.current_latest), double(st.lists.current)}) + "\r";
    text += "a,I,J,K,fdx,LDx:" +
            PrintList({t.counters[0], t.counters[1], t.counters[2], t.counters[3],
                       t.counters[4], t.counters[5]}) + "\r";
    text += "X,Y,X1,Y1" + PrintList({t.coords[0], t.coords[1], t.coords[2], t.coords[3]}) + "\r";
    text += "A$" + Printable(st.input) + "\r";
    text += "c$" + Printable(t.command_text) + "\r";
    text += "ES$" + Printable(st.trace) + "\r";
  }
  text += "OOOPS! ERR number " + IntText(code) + "  Hit ENTER to return to DOS";
  return text;
}

void FinalReport(Station& st, int code) {
  const std::string text = FinalReportText(st, code);
  st.trap.report = text;
  Say(st, text);
  if (st.platform) st.platform->Present();
  std::string for_terminal = text;
  for (char& c : for_terminal)
    if (c == '\r') c = '\n';
  std::cerr << for_terminal << std::endl;
  WaitForEnter(st);
}

// --- Fatal signals ---

namespace {

// The station whose state a fatal signal reports. A signal handler can reach nothing else.
const Station* g_signal_station = nullptr;

void Put(const char* s, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}
void Put(const char* s) { Put(s, std::strlen(s)); }

// A number with a sign position (a blank when not negative) when listed, as PRINT writes it.
void PutInt(long v, bool listed = true) {
  char buf[24];
  int i = sizeof buf;
  const bool negative = v < 0;
  unsigned long u = negative ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    buf[--i] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u && i > 1);
  if (negative) buf[--i] = '-';
  else if (listed) buf[--i] = ' ';
  Put(buf + i, sizeof buf - i);
  if (listed) Put(" ");
}

void PutText(const std::string& s) {
  const size_t n = s.size() < 200 ? s.size() : 200;
  Put(s.data(), n);
}

extern "C" void SignalReport(int sig) {
  Put("\n***\n");
  if (const Station* st = g_signal_station) {
    Put("LM,PM:");
    PutInt(st->lists.current_latest);
    PutInt(st->lists.current);
    Put("\na,I,J,K,fdx,LDx:");
    for (double v : st->trap.counters) PutInt(static_cast<long>(v));
    Put("\nX,Y,X1,Y1");
    for (double v : st->trap.coords) PutInt(static_cast<long>(v));
    Put("\nA$");
    PutText(st->input);
    Put("\nc$");
    PutText(st->trap.command_text);
    Put("\nES$");
    PutText(st->trace);
    Put("\n");
  }
  Put("OOOPS! ERR number ");
  PutInt(kErrInternal, false);
  Put("  (signal");
  PutInt(sig);
  Put(")\n");
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

}  // namespace

void InstallSignalReport(const Station& st) {
  g_signal_station = &st;
  for (int sig : kFatalSignals) std::signal(sig, SignalReport);
}

void RemoveSignalReport() {
  for (int sig : kFatalSignals) std::signal(sig, SIG_DFL);
  g_signal_station = nullptr;
}

}  // namespace velk
