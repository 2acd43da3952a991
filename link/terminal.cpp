// Terminal modes: the operator talks to the TNC (or the GPS behind the HSP switch) or the second port.
#include <cmath>

#include "core/event_tones.h"
#include "core/notices.h"
#include "core/station.h"
#include "core/text.h"
#include "link/kiss_link.h"
#include "link/link_io.h"
#include "link/tnc.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr char kCtrlC = 3;
constexpr char kEscape = 27;
constexpr char kBackspace = 8;
constexpr char kAltXScan = 45;

bool WideDisplay(const Station& st) {
  return st.display.display_class == DisplayClass::Vga || st.display.display_class == DisplayClass::Ega;
}

// Clears the screen, shows the message and turns the TNC's echo on for a conversation.
void TerminalSetup(Station& st, const std::string& message) {
  Framebuffer& fb = st.platform->Screen();
  // Ctrl-C takes a text TNC out of converse mode; without it the settings below would be sent on
  // as text to transmit.
  SendTnc(st, std::string(1, kCtrlC));
  TncWait(st, 0.1);
  ClearScreen(fb);
  PrintText(fb, message + "\r\r");
  Locate(fb, 3, 1);
  // TncWait stretches these short waits on a slow port: 0.02 s becomes 0.16 s at 1200 baud.
  for (const char* c : {"FLOW on", "BK off", "Echo ON"}) {
    SendTnc(st, std::string(c) + "\r");
    TncWait(st, 0.02);
  }
  // On a connection the TNC goes back to converse mode, so that what the operator types reaches
  // the other station.
  if (message.rfind("*** CONN", 0) == 0) {
    TncWait(st, 0.2);
    SendTnc(st, "K\r");
  }
  PutText(fb, st.display.bottom_row, 1,
          "****** VELK monitoring is disabled.      To return to VELK, hit ESCAPE  ******",
          fb.fg, fb.bg);
}

}  // namespace

void TerminalMode(Station& st, const std::string& kind, const std::string& message) {
  Platform& pf = *st.platform;
  Framebuffer& fb = pf.Screen();
  bool gps = kind == "G";
  // Refused before the modem lines, the trace or the screen are touched, so there is nothing to
  // undo on this return.
  if (!gps && KissMode(st)) {
    LinkBand(st, " Terminal mode has no meaning for a KISS TNC: it takes frames, not commands ", 14);
    return;
  }
  st.trace = "TNCcomms";
  if (TncConfigured(st)) {
    // Dropping DTR selects the GPS and leaves the other lines as they were; the TNC needs DTR and
    // RTS up. The GPS case is undone at the end.
    int m = pf.ModemControl(kTncPort);
    pf.SetModemControl(kTncPort, gps ? (m & ~kModemDtr) : (m | kModemDtr | kModemRts));
  }
  if (message.rfind("*** CONN", 0) == 0) {
    SoundEvent(st, ToneEvent::Connection);
    TerminalSetup(st, message);
  } else if (message.rfind("Entering", 0) == 0) {
    TerminalSetup(st, message);
  }
  TncWait(st, 0.01);
  // Old text is dropped, both the partial line and what waits on the port, so the session shows
  // new input. Held monitor lines stay for the drain.
  ClearPartialLine(st);
  if (!st.link.tnc_down && pf.PortWaiting(kTncPort) > 0) {
    std::string discard;
    pf.PortRead(kTncPort, discard, pf.PortWaiting(kTncPort));
  }
  if (WideDisplay(st)) SetTextColour(fb, 15, 1);

  // The idle limit counts from the last key, not from received text; a band factor of 1 gives 240
  // seconds.
  const double idle_s = 120 + 120 * st.schedule.band_factor;
  Locate(fb, 1, 1);
  double last_key_s = pf.Seconds();
  bool alt_x = false;
  bool hide_backslash = false;  // the TNC echoes a deletion as one backslash
  // The loop ends when key holds Escape at the test, so a "continue" after setting key to Escape
  // leaves it. Keys are polled when no TNC text waits, or when the TNC is down, so the operator
  // can still get out.
  for (std::string key; key != std::string(1, kEscape);) {
    key.clear();
    int waiting = st.link.tnc_down ? 0 : pf.PortWaiting(kTncPort);
    if (waiting <= 0) {
      key = pf.PollKey();
      if (key.empty()) {
        if (std::fabs(pf.Seconds() - last_key_s) > idle_s) key = std::string(1, kEscape);
        else pf.Wait(0.01);
        continue;
      }
      last_key_s = pf.Seconds();
      // An extended key comes as a zero byte and a scan code. Alt-X leaves like Escape, but alt_x
      // skips the closing commands, so the TNC keeps its session settings.
      if (key.size() == 2 && key[0] == '\0' && key[1] == kAltXScan) {
        alt_x = true;
        key = std::string(1, kEscape);
        continue;
      }
      if (key == std::string(1, kEscape)) continue;
      // The key is not printed here: the TNC's echo shows it. Backspace is the exception and is
      // handled on the screen at once.
      SendTnc(st, key);
      if (key == std::string(1, kBackspace)) {
        PrintText(fb, "\x1d\x16\x1d");
        hide_backslash = true;
      } else {
        hide_backslash = false;
      }
    } else {
      std::string got;
      int rc = pf.PortRead(kTncPort, got, waiting);
      if (rc == kErrOverflow) {
        // An overrun loses no more than the missed characters: the port stays open and what was
        // read is still printed.
        LinkTrap(st, kErrOverflow);  // skipped in terminal mode
      } else if (rc != 0) {
        LinkTrap(st, kErrDeviceIo);
        // The loop goes on with the keyboard alone; KeepPortsOpen opens the port again later.
        st.link.tnc_down = true;
        pf.ClosePort(kTncPort);
      }
      // Hides a read that is exactly one backslash, and keeps doing so until a key other than
      // Backspace is sent.
      if (!(hide_backslash && got == "\\")) PrintText(fb, got);
    }
  }
  // Back to command mode to undo the session's echo and flow settings, then disconnect and return
  // to converse mode, the state InitTnc also leaves.
  if (!alt_x) {
    SendTnc(st, std::string(1, kCtrlC));
    TncWait(st, 0.02);
    for (const char* c : {"Echo OFF", "FLOW off", "MCON off"}) {
      SendTnc(st, std::string(c) + "\r");
      TncWait(st, 0.02);
    }
    SendTnc(st, "D\r");
    SendTnc(st, "CONV\r");
  }
  if (WideDisplay(st)) SetTextColour(fb, st.settings.text_fg, st.settings.text_bg);
  ClearScreen(fb);
  PutText(fb, st.display.bottom_row, 1, kResumed,
          fb.fg, fb.bg);
  if (gps && TncConfigured(st)) pf.SetModemControl(kTncPort, pf.ModemControl(kTncPort) | kModemDtr | kModemRts);
  st.trace.clear();
}

void Port2Terminal(Station& st) {
  Platform& pf = *st.platform;
  Framebuffer& fb = pf.Screen();
  const Settings& s = st.settings;
  // Narrower than SecondPortConfigured: a serial mouse or a 600 baud device alone does not open
  // this terminal.
  if (s.gps_mode == 0 && s.wx_mode == 0 && s.df_mode == 0) {
    HoldMessageAtCursor(st, "COMM port not activated for that device...");
    return;
  }
  const int bottom = st.display.bottom_row;
  ClearScreen(fb);
  PutText(fb, bottom, 41, "[ ***  Hit ESC to return to VELK *** ]", fb.fg, fb.bg);
  // Received text prints from the row above the bottom one, which is kept for typed keys.
  Locate(fb, bottom - 1, 1);
  int col = 1;  // where the next typed key goes on the bottom row
  for (;;) {
    int waiting = pf.PortWaiting(kSecondPort);
    if (waiting > 0) {
      std::string got;
      if (pf.PortRead(kSecondPort, got, waiting) == kErrDeviceIo) {
        LinkTrap(st, kErrDeviceIo);
        st.link.second_down = true;
        pf.ClosePort(kSecondPort);
      }
      PrintText(fb, got);
      continue;
    }
    std::string key = pf.PollKey();
    if (key.empty()) {
      pf.Wait(0.01);
      continue;
    }
    if (key == std::string(1, kEscape)) break;
    // The first key of each line blanks the whole row, the ESC hint included.
    if (col == 1) PutText(fb, bottom, 1, Spaces(80), fb.fg, fb.bg);
    // The second_down test reports a failing port once, not again for each key.
    if (pf.PortWrite(kSecondPort, key) != 0 && !st.link.second_down) {
      LinkTrap(st, kErrDeviceIo);
      st.link.second_down = true;
      pf.ClosePort(kSecondPort);
    }
    // The carriage return has already been written above; the line feed follows it, and column 1
    // makes the next key blank the row.
    if (key == "\r") {
      pf.PortWrite(kSecondPort, "\n");
      col = 1;
      Locate(fb, bottom - 1, 1);
      continue;
    }
    // Extended keys start with a zero byte: they are sent but not shown. Past column 80 typed keys
    // are likewise still sent, without being drawn.
    std::string shown = key[0] == '\0' ? std::string() : key;
    if (col <= 80 && !shown.empty()) {
      PutText(fb, bottom, col, shown, fb.fg, fb.bg);
      col += static_cast<int>(shown.size());
    }
  }
  ClearScreen(fb);
  PrintText(fb, "Enter next VELK command...");
}

}  // namespace velk
