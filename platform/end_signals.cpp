// The session-ending signals: handlers that note the signal, and its name.
#include "platform/end_signals.h"

#include <csignal>
#include <cstdio>

namespace velk {

namespace {

// Written only by the handler (and the tests' clear); read by the platforms' waits.
volatile std::sig_atomic_t caught_signal = 0;

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void Note(int signal) { caught_signal = signal; }

}  // namespace

void CatchEndSignals() {
  struct sigaction action {};
  action.sa_handler = &Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // not SA_RESTART: a blocked wait returns at once
  for (int s : kEndSignals) sigaction(s, &action, nullptr);
}

void ReleaseEndSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int s : kEndSignals) sigaction(s, &action, nullptr);
}

int EndSignal() { return caught_signal; }

void ClearEndSignal() { caught_signal = 0; }

const char* EndSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    default: return "signal";
  }
}

}  // namespace velk
