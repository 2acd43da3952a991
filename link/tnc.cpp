// The TNC link: ports, TNC set-up, timed waits, line assembly and the drain.
#include "link/tnc.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/lists.h"
#include "core/station.h"
#include "core/text.h"
#include "core/trap.h"
#include "link/converse_lines.h"
#include "link/kiss_link.h"
#include "link/link_io.h"
#include "link/simport.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace velk {

namespace {

constexpr char kCtrlC = 3;
constexpr double kReopenEvery_s = 2;
constexpr size_t kKissUnsentMost = 65536;  // bytes of frames kept while the link is away

Platform& Plat(Station& st) { return *st.platform; }

bool IsNone(const std::string& name) {
  std::string n = Upper(Trim(name));
  return n.empty() || n == "NONE";
}

int BaudOf(const std::string& text) {
  int baud = static_cast<int>(Val(text));
  return baud > 0 ? baud : 9600;
}

std::string SecondBaud(const Station& st) {
  return st.settings.baud600_device != 0 ? "600" : st.settings.second_baud;
}

// Opens one port; false (reported, with what the user can do about it) when it cannot be.
bool OpenOne(Station& st, int port, const std::string& name, const std::string& baud) {
  int rc = Plat(st).OpenPort(port, Trim(name), BaudOf(baud));
  if (rc != 0) {
    LinkTrap(st, rc == kErrNotFound ? kErrNotFound : kErrDeviceIo, Trim(name));
    const std::string why = Plat(st).PortOpenError(port);
    if (!why.empty()) {
      LinkFailure(st, std::string(port == kTncPort ? " TNC port " : " Second port ") + Trim(name) + ": " + why);
    }
    return false;
  }
  return true;
}

// The status line shows which ports are down; the list screens draw it themselves.
void ShowPortsState(Station& st) {
  if (st.screen == Screen::Map) LinkModeLine(st);
}

// The port failed: report it once and close it until the device comes back.
void MarkDown(Station& st, int port) {
  bool& down = port == kTncPort ? st.link.tnc_down : st.link.second_down;
  const bool was_down = down;
  down = true;
  Plat(st).ClosePort(port);
  st.link.reopen_tried_s = Plat(st).Seconds();
  if (was_down) return;
  ShowPortsState(st);
  LinkTrap(st, kErrDeviceIo);
  if (port == kTncPort) {
    LinkFailure(st, " TNC went away: trying again every 2 seconds (" + Trim(st.settings.tnc_port) + ")");
  }
}

// Writes bytes to the TNC port as they are; false when a failing device did not take them.
// What it had received is read first: the read that empties it marks the port down.
bool WriteTnc(Station& st, const std::string& bytes) {
  if (!TncConfigured(st) || st.link.tnc_down || bytes.empty()) return true;  // dropped while the device is away
  if (Plat(st).PortWrite(kTncPort, bytes) == 0) return true;
  if (Plat(st).PortWaiting(kTncPort) == 0) MarkDown(st, kTncPort);
  return false;
}

// Writes KISS frames; those a failing link did not take go out once it is back.
void WriteKiss(Station& st, const std::string& frames) {
  if (!WriteTnc(st, frames) && st.kiss.unsent.size() + frames.size() <= kKissUnsentMost) st.kiss.unsent += frames;
}

// Reads what waits on the TNC port (at most max characters) onto into. A receive overrun is
// reported and the read tried again; a failed device is marked down.
void ReadWaiting(Station& st, std::string& into, int max = 1 << 30) {
  for (int tries = 0; tries < 3; ++tries) {
    int n = std::min(Plat(st).PortWaiting(kTncPort), max);
    if (n <= 0) return;
    std::string got;
    int rc = Plat(st).PortRead(kTncPort, got, n);
    into += got;
    if (rc == 0) return;
    if (rc == kErrOverflow) {
      if (Trap(st, kErrOverflow) == TrapAction::Continue) return;  // skipped in terminal mode
      continue;
    }
    MarkDown(st, kTncPort);
    return;
  }
}

// A station that is not a WIDE digipeater does not claim WIDE in its own record.
void DropWideClaim(Station& st) {
  std::string alias = Upper(st.settings.digi_alias);
  if (alias == "RELAY" || alias == "ECHO") {
    std::string& own = EditRow(st.lists.plist, 0);
    for (int col : {45, 53}) {
      if (Upper(Mid(own, col, 4)) == "WIDE") WriteAt(own, col, "....");
    }
  }
}

}  // namespace

bool TncConfigured(const Station& st) { return !IsNone(st.settings.tnc_port); }

bool SecondPortConfigured(const Station& st) {
  const Settings& s = st.settings;
  return s.gps_mode != 0 || s.wx_mode != 0 || s.df_mode != 0 || s.baud600_device != 0 ||
         s.serial_mouse != 0;
}

void SendTnc(Station& st, const std::string& bytes) {
  NoteOwnPackets(st, bytes);
  if (!TncConfigured(st) || st.link.tnc_down) return;  // dropped while the device is away
  if (!KissMode(st)) {
    WriteTnc(st, bytes);
    return;
  }
  // A KISS TNC takes frames: each converse line becomes one UI frame, commands none.
  KissOut out = KissConverse(st.kiss, OwnRoute(st), bytes);
  if (!out.error.empty()) LinkFailure(st, " Packet not sent: " + out.error);
  WriteKiss(st, out.bytes);
}

bool TakeKissItem(Station& st, KissItem& item) {
  KissState& k = st.kiss;
  if (k.items.empty() && !st.link.tnc_down && TncConfigured(st)) {
    std::string bytes;
    ReadWaiting(st, bytes, kKissReadChunk);
    KissReceive(k, bytes);
  }
  if (k.items.empty()) return false;
  item = std::move(k.items.front());
  k.items.pop_front();
  return true;
}

void KeepPortsOpen(Station& st) {
  LinkState& lk = st.link;
  // A device that vanished while nothing was being read is noticed here.
  if (!lk.tnc_down && Plat(st).PortError(kTncPort) == kErrDeviceIo) MarkDown(st, kTncPort);
  if (!lk.second_down && Plat(st).PortError(kSecondPort) == kErrDeviceIo) MarkDown(st, kSecondPort);
  if (!lk.tnc_down && !lk.second_down) return;
  double now = Plat(st).Seconds();
  if (std::fabs(now - lk.reopen_tried_s) < kReopenEvery_s) return;
  lk.reopen_tried_s = now;
  if (lk.tnc_down && Plat(st).OpenPort(kTncPort, Trim(st.settings.tnc_port),
                                       BaudOf(st.settings.tnc_baud)) == 0) {
    lk.tnc_down = false;
    ClearPartialLine(st);
    st.kiss.decoder = KissDecoder{};  // a new stream: in step again at its first FEND
    InitTnc(st);  // a TNC that was away may have been restarted out of converse mode
    WriteKiss(st, std::exchange(st.kiss.unsent, {}));
    ShowPortsState(st);
    LinkNotice(st, " TNC reconnected", 10);
    LinkFailureOver(st);
    LinkBand(st, " TNC is back (" + Trim(st.settings.tnc_port) + ")", 10);
  }
  if (lk.second_down && Plat(st).OpenPort(kSecondPort, Trim(st.settings.second_port),
                                          BaudOf(SecondBaud(st))) == 0) {
    lk.second_down = false;
    ShowPortsState(st);
  }
}

void ReopenTnc(Station& st) {
  Plat(st).ClosePort(kTncPort);
  ClearPartialLine(st);
  st.kiss.decoder = KissDecoder{};
  KissResetConverse(st.kiss);
  st.link.tnc_down = false;
  if (Upper(Trim(st.settings.tnc_port)) == "SIM") RegisterSimPort(st);  // as the TNC type now is
  if (!TncConfigured(st)) {
    LinkNotice(st, " ", 14);
    return;
  }
  if (OpenOne(st, kTncPort, st.settings.tnc_port, st.settings.tnc_baud)) {
    InitTnc(st);
  } else {
    st.link.tnc_down = true;  // set up when the device appears (KeepPortsOpen)
    st.link.reopen_tried_s = Plat(st).Seconds();
  }
  ShowPortsState(st);
}

void OpenPorts(Station& st) {
  Plat(st).SetComDevices(st.settings.com_devices);
  if (Upper(Trim(st.settings.tnc_port)) == "SIM") RegisterSimPort(st);
  st.map.home_lat = st.map.centre_lat;
  st.map.home_lon = st.map.centre_lon;
  st.map.home_range = st.map.range;
  st.kiss.decoder = KissDecoder{};
  if (TncConfigured(st)) {
    if (OpenOne(st, kTncPort, st.settings.tnc_port, st.settings.tnc_baud)) {
      st.link.tnc_down = false;
      InitTnc(st);
    } else {
      st.link.tnc_down = true;  // set up when the device appears (KeepPortsOpen)
      st.link.reopen_tried_s = Plat(st).Seconds();
    }
  }
  if (SecondPortConfigured(st) && !IsNone(st.settings.second_port)) {
    if (!OpenOne(st, kSecondPort, st.settings.second_port, SecondBaud(st))) {
      st.link.second_down = true;
      st.link.reopen_tried_s = Plat(st).Seconds();
    }
  }
  double now = Plat(st).Seconds();
  st.schedule.next_beacon_s = now + 2;
  st.schedule.next_position_s = now + 2;
  if (st.display.display_class == DisplayClass::Vga || st.display.display_class == DisplayClass::Ega) {
    st.settings.text_fg = 15;
    st.settings.text_bg = 0;
    SetTextColour(Plat(st).Screen(), 15, 0);
  }
}

namespace {

// What InitTnc does for a KISS TNC: its parameters from the KISS command file, no commands.
void InitKissTnc(Station& st) {
  KissResetConverse(st.kiss);
  const std::string file = "initKISS.tnc";
  std::vector<std::string> lines;
  if (ReadSystemFile(st, "SYSTEM\\" + file, lines) != 0) {
    LinkTrap(st, kErrNotFound, file);
    return;
  }
  std::vector<std::string> errors;
  WriteTnc(st, KissParameters(lines, errors));
  if (!errors.empty()) LinkFailure(st, " " + file + " " + errors.front() + " (skipped)");
}

}  // namespace

void InitTnc(Station& st) {
  const Settings& s = st.settings;
  LinkNotice(st, " * Initializing TNC *", 14);
  if (KissMode(st)) {
    InitKissTnc(st);
    if (s.hf != 0) st.settings.digi_alias = "ECHO";
    LinkNotice(st, " ", 14);
    DropWideClaim(st);
    return;
  }
  std::string prefix = s.ignore_mode != 0 ? "UN SPCL VIA " : "UN VELK VIA ";
  SendTnc(st, std::string(3, kCtrlC));
  TncWait(st, 1.2);

  std::string file = s.aea != 0 ? "initAEA.tnc" : "initTAPR.tnc";
  std::vector<std::string> lines;
  if (ReadSystemFile(st, "SYSTEM\\" + file, lines) != 0) {
    LinkTrap(st, kErrNotFound, file);
  } else {
    for (const auto& line : lines) {
      if (Left(line, 1) == "*") continue;
      SendTnc(st, line + "\r");
      TncWait(st, 0.02);
    }
  }
  auto command = [&](const std::string& text) {
    SendTnc(st, text + "\r");
    TncWait(st, 0.02);
  };
  command(prefix + s.unproto_path);
  command("MYCALL " + RTrim(Left(st.lists.plist[0], 9)));
  if (s.hf != 0) {
    if (s.kam != 0) command("~a");
    command("MAX 1");
    command("AX25 off");
    command("TXD 50");
    command("MYA ECHO");
    st.settings.digi_alias = "ECHO";
  } else {
    if (s.kam != 0) command("|a");
    command("MYA " + s.digi_alias);
  }
  command("conv");
  LinkNotice(st, " ", 14);
  DropWideClaim(st);
}

namespace {

// Whether text starts with the TNC's command prompt.
bool IsPrompt(std::string_view text) { return text.substr(0, 4) == "cmd:" || text.substr(0, 4) == "pms:"; }

}  // namespace

void FlushTnc(Station& st) {
  if (!TncConfigured(st) || KissMode(st)) return;  // frames from a KISS TNC are never thrown away
  TncWait(st, 0.02);
  std::string text(PartialLine(st));
  ClearPartialLine(st);
  ReadWaiting(st, text);
  // The TNC's echoes and prompts (and a shared GPS's sentences) go; every packet heard is
  // kept for the drain, in its order, and so is an unfinished line that may be one.
  size_t from = 0;
  for (size_t cr; (cr = text.find('\r', from)) != std::string::npos; from = cr + 1) {
    size_t start = from;
    while (start < cr && static_cast<unsigned char>(text[start]) < 32) ++start;
    std::string line = text.substr(start, cr - start);
    if (IsMonitorLine(line)) st.link.held_lines.push_back(std::move(line));
  }
  size_t rest = text.find_first_not_of("\n", from);
  if (rest != std::string::npos && IsPrompt(std::string_view(text).substr(rest))) rest += 4;
  if (rest < text.size() && text[rest] != '$') st.link.partial.assign(text, rest);
}

namespace {

// ReadTncLine with a time-out of limit seconds.
void ReadTncLineWithin(Station& st, double limit) {
  LinkState& lk = st.link;
  if (KissMode(st)) {
    st.input.clear();  // a KISS TNC answers no command: its frames stay for the drain
    return;
  }
  double start = Plat(st).Seconds();
  for (;;) {
    double now = Plat(st).Seconds();
    if (std::fabs(now - start) >= limit) {
      st.input.assign(PartialLine(st));
      ClearPartialLine(st);
      break;
    }
    // Lines are handed on by moving an offset; the text before it is dropped only when more
    // is read, so a long queue costs no copying per line.
    size_t cr = lk.partial.find('\r', lk.partial_from);
    if (cr != std::string::npos) {
      st.input.assign(lk.partial, lk.partial_from, cr - lk.partial_from);
      lk.partial_from = cr + 1;
      if (lk.partial_from == lk.partial.size()) ClearPartialLine(st);
      break;
    }
    if (!lk.tnc_down && Plat(st).PortWaiting(kTncPort) > 0) {
      lk.partial.erase(0, lk.partial_from);
      lk.partial_from = 0;
      ReadWaiting(st, lk.partial);
      continue;
    }
    Plat(st).Wait(std::max(0.0, limit - std::fabs(now - start)));
  }
  size_t skip = 0;
  while (skip < st.input.size() && static_cast<unsigned char>(st.input[skip]) < 32) ++skip;
  st.input.erase(0, skip);
}

constexpr double kSilentAnswerWait_s = 0.1;


}  // namespace

void ReadTncLine(Station& st) { ReadTncLineWithin(st, 1); }

bool IsMonitorLine(const std::string& line) {
  const size_t from = IsPrompt(line) ? 4 : 0;
  const size_t gt = line.find('>', from);
  return gt != std::string::npos && gt >= from + 1 && gt <= from + 9 &&
         line.find(':', gt) != std::string::npos;
}

void ReadTncAnswer(Station& st) {
  LinkState& lk = st.link;
  const double limit = lk.tnc_silent ? kSilentAnswerWait_s : 1;
  const double start = Plat(st).Seconds();
  for (;;) {
    const double left = limit - std::fabs(Plat(st).Seconds() - start);
    if (left <= 0) {
      st.input.clear();
      break;
    }
    ReadTncLineWithin(st, left);
    if (!IsMonitorLine(st.input)) break;
    lk.held_lines.push_back(st.input);
    if (IsPrompt(st.input)) {
      st.input = st.input.substr(0, 4);
      break;
    }
  }
  if (!st.input.empty()) lk.tnc_silent = false;
}

bool TakeHeldLine(Station& st) {
  LinkState& lk = st.link;
  if (lk.held_lines.empty()) return false;
  st.input = std::move(lk.held_lines.front());
  lk.held_lines.pop_front();
  return true;
}

bool TncLineWaiting(Station& st) {
  return (!st.link.tnc_down && Plat(st).PortWaiting(kTncPort) > 0) || TncLineBuffered(st);
}

bool TncLineBuffered(const Station& st) {
  if (KissMode(st)) return !st.kiss.items.empty();
  // A complete line already read stays in the partial line until it is handled.
  return !st.link.held_lines.empty() ||
         st.link.partial.find('\r', st.link.partial_from) != std::string::npos;
}

std::string_view PartialLine(const Station& st) {
  const LinkState& lk = st.link;
  return std::string_view(lk.partial).substr(std::min(lk.partial_from, lk.partial.size()));
}

void ClearPartialLine(Station& st) {
  st.link.partial.clear();
  st.link.partial_from = 0;
}

void PutBackTncLine(Station& st, const std::string& line) {
  LinkState& lk = st.link;
  lk.partial.insert(lk.partial_from, line + "\r");
}

double TncWait(Station& st, double p) {
  double start = Plat(st).Seconds();
  if (p < 0.1) {
    int baud = static_cast<int>(Val(st.settings.tnc_baud));
    double factor = 1;
    if (baud == 4800) factor = 2;
    else if (baud == 2400) factor = 4;
    else if (baud <= 1200) factor = 8;
    p *= factor;
  }
  for (;;) {
    double now = Plat(st).Seconds();
    if (now < start) start = now;  // midnight passed: the wait runs its length after it
    if (now >= start + p) break;
    Plat(st).Wait(start + p - now);
  }
  return p;
}

void Pause(Station& st, double p) {
  double start = Plat(st).Seconds();
  for (;;) {
    double now = Plat(st).Seconds();
    if (now < start) start = now;
    if (now >= start + p) break;
    Plat(st).Wait(start + p - now);
  }
}

}  // namespace velk
