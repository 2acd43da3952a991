// The headless platform and the script it runs.
#include "platform/headless.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include <poll.h>

#include "platform/civil_time.h"
#include "platform/end_signals.h"
#include "platform/keys.h"

namespace velk {

namespace {

// Port names are matched without regard to case.
std::string UpperName(std::string s) {
  // The cast keeps std::toupper defined: a byte above 127 is negative where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A number as the tones file writes it: at most 7 significant digits, no "-0".
std::string ToneNumber(double v) {
  // NaN and infinity are written as 0, so the tones file holds only plain numbers.
  if (!std::isfinite(v)) v = 0;
  char buf[40];
  // As "%.7g" writes it, without printf's cost (a tone is logged for many packets).
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7).ptr;
  // std::to_chars writes no terminating zero, so the string is built from the two pointers.
  std::string t(buf, end);
  return t == "-0" ? "0" : t;
}

}  // namespace

namespace {

// A key the program does not read within this much virtual time means it is stuck.
constexpr double kKeyStallLimit_s = 3600;

// Returns -1 for anything but a hex digit, which DecodeScriptText tests before it uses the value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool WriteWhole(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

}  // namespace

bool DecodeScriptText(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    // The plain run up to the next escape is taken whole.
    const size_t escape = std::min(text.find('\\', i), text.size());
    out.append(text.substr(i, escape - i));
    i = escape;
    if (i == text.size()) break;
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool ParseScriptLine(const std::string& input, int line_no, std::vector<ScriptCommand>& out,
                     std::string& error) {
  std::string_view raw = input;
  auto fail = [&](std::string_view why) {
    error = "line " + std::to_string(line_no) + ": " + std::string(why);
    return false;
  };
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  size_t first = raw.find_first_not_of(" \t");
  if (first == std::string_view::npos || raw[first] == '#') return true;
  const std::string_view line = raw.substr(first);
  size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  // Everything after the first blank; for output files and waits, trimmed.
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  std::string_view trimmed = rest;
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
  ScriptCommand c{ScriptCommand::Quit, "", 0, line_no};
  if (word == "key") {
    std::string key = KeyFromName(trimmed);
    if (key.empty()) return fail("unknown key name \"" + std::string(trimmed) + "\"");
    c.kind = ScriptCommand::Key;
    c.arg = key;
    out.push_back(c);
  } else if (word == "type" || word == "line") {
    std::string decoded;
    if (!DecodeScriptText(rest, decoded)) return fail("bad escape in \"" + std::string(rest) + "\"");
    for (char ch : decoded) out.push_back({ScriptCommand::Key, std::string(1, ch), 0, line_no});
    if (word == "line") out.push_back({ScriptCommand::Key, "\r", 0, line_no});
  } else if (word == "tnc" || word == "tncraw" || word == "port2") {
    std::string decoded;
    if (!DecodeScriptText(rest, decoded)) return fail("bad escape in \"" + std::string(rest) + "\"");
    c.kind = word == "port2" ? ScriptCommand::Port2 : ScriptCommand::Tnc;
    if (word == "tnc") decoded += "\r\n";
    c.arg = std::move(decoded);
    out.push_back(std::move(c));
  } else if (word == "wait") {
    char* end = nullptr;
    const std::string number(trimmed);
    double s = std::strtod(number.c_str(), &end);
    if (trimmed.empty() || *end != '\0' || !(s >= 0) || !std::isfinite(s))
      return fail("wait needs a number of seconds");
    if (s > kMaxScriptWait_s) return fail("wait takes at most 2592000 seconds (30 days) at a time");
    c.kind = ScriptCommand::Wait;
    c.seconds = s;
    out.push_back(c);
  } else if (word == "screen" || word == "text" || word == "lists" || word == "tncout" ||
             word == "tones") {
    if (trimmed.empty()) return fail(std::string(word) + " needs a file name");
    c.kind = word == "screen"   ? ScriptCommand::Screen
             : word == "text"   ? ScriptCommand::Text
             : word == "lists"  ? ScriptCommand::Lists
             : word == "tncout" ? ScriptCommand::TncOut
                                : ScriptCommand::Tones;
    c.arg = std::string(trimmed);
    out.push_back(c);
  } else if (word == "signal") {
    // A session-ending signal sent to the program itself, as a desktop's shutdown does.
    const int sig = trimmed == "TERM"   ? SIGTERM
                    : trimmed == "HUP"  ? SIGHUP
                    : trimmed == "INT"  ? SIGINT
                    : trimmed == "QUIT" ? SIGQUIT
                                        : 0;
    if (sig == 0) return fail("signal needs TERM, HUP, INT or QUIT");
    c.kind = ScriptCommand::Signal;
    c.arg = std::to_string(sig);
    out.push_back(c);
  } else if (word == "close") {
    // The window's close button, as the desktop gets it from the window manager.
    if (!trimmed.empty()) return fail("close takes nothing after it");
    c.kind = ScriptCommand::Close;
    out.push_back(c);
  } else if (word == "quit") {
    out.push_back(c);
  } else {
    return fail("unknown command \"" + std::string(word) + "\"");
  }
  return true;
}

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw))
    if (!ParseScriptLine(raw, ++line_no, out, error)) return false;
  return true;
}

bool ScriptReader::Open(const std::string& path, std::string& error) {
  in_.open(path, std::ios::binary);
  if (!in_) {
    error = "cannot read script " + path;
    return false;
  }
  // Every line is checked before the run starts, as the commands are taken during it.
  std::string raw;
  std::vector<ScriptCommand> commands;
  for (int line_no = 1; std::getline(in_, raw); ++line_no) {
    commands.clear();
    if (!ParseScriptLine(raw, line_no, commands, error)) return false;
    for (const ScriptCommand& c : commands) {
      if (c.kind == ScriptCommand::TncOut) ++tncout_dumps_;
      if (c.kind == ScriptCommand::Tones) ++tones_dumps_;
    }
  }
  in_.clear();
  in_.seekg(0);
  line_no_ = 0;
  return static_cast<bool>(in_);
}

bool ScriptReader::Next(std::deque<ScriptCommand>& out, std::string& error) {
  commands_.clear();
  while (commands_.empty() && std::getline(in_, raw_)) {
    if (!ParseScriptLine(raw_, ++line_no_, commands_, error)) return false;
  }
  out.insert(out.end(), std::make_move_iterator(commands_.begin()), std::make_move_iterator(commands_.end()));
  return !commands_.empty();
}

bool ParseStartTime(const std::string& text, long& days, double& seconds) {
  int y, mo, d, h, mi, s;
  char tail;
  // The %c converts only when something follows the seconds, making the count 7, so trailing text
  // is refused. The outputs are set only after all checks pass: "1970-01-02 01:00:00" gives 1 day
  // and 3600 seconds.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  days = DaysFromCivil(y, mo, d);
  seconds = h * 3600.0 + mi * 60.0 + s;
  return true;
}

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptCommand> script, long start_days,
                                   double start_seconds, std::string forced_display)
    : script_(script.begin(), script.end()),
      now_(start_days * 86400.0 + start_seconds),
      forced_display_(std::move(forced_display)) {}

HeadlessPlatform::HeadlessPlatform(std::unique_ptr<ScriptReader> script, long start_days,
                                   double start_seconds, std::string forced_display)
    : reader_(std::move(script)),
      tncout_dumps_left_(reader_ ? reader_->tncout_dumps() : 0),
      tones_dumps_left_(reader_ ? reader_->tones_dumps() : 0),
      now_(start_days * 86400.0 + start_seconds),
      forced_display_(std::move(forced_display)) {}

bool HeadlessPlatform::Refill() {
  if (!script_.empty()) return true;
  if (!reader_) return false;
  std::string error;
  if (reader_->Next(script_, error)) return true;
  reader_.reset();
  if (!error.empty()) throw HeadlessRunEnd{2, error};
  return false;
}

// --- Clock ---

double HeadlessPlatform::Seconds() {
  double t = now_ + offset_;
  // floor, unlike fmod, keeps the result from going negative before 1970: t = -1 gives -1 + 86400
  // = 86399.
  return t - std::floor(t / 86400.0) * 86400.0;
}

std::string HeadlessPlatform::DateText() {
  // Uses the same sum and the same floor as Seconds, so the date changes exactly when the seconds
  // wrap to 0.
  return DateTextOf(CivilFromDays(static_cast<long>(std::floor((now_ + offset_) / 86400.0))));
}

std::string HeadlessPlatform::TimeText() { return TimeTextOf(Seconds()); }

int HeadlessPlatform::DayOfMonth() {
  return CivilFromDays(static_cast<long>(std::floor((now_ + offset_) / 86400.0))).day;
}

void HeadlessPlatform::SetClock(int year, int month, int day, double seconds_of_day) {
  double t = now_ + offset_;
  double days = std::floor(t / 86400.0);
  if (year > 0) days = static_cast<double>(DaysFromCivil(year, month, day));
  // Only the offset moves; now_ runs on, so scripted waits and the key limit are not disturbed.
  // With now_ at 1000, no offset, year 0 and 5000 seconds asked, the offset becomes 4000.
  offset_ = days * 86400.0 + seconds_of_day - now_;
}

void HeadlessPlatform::CheckEnd() {
  if (end_thrown_ || (EndSignal() == 0 && !window_closed_)) return;
  end_thrown_ = true;
  throw SessionEnd{EndSignal()};
}

void HeadlessPlatform::Wait(double max_s) {
  // At least a tenth of a millisecond, so a caller that asks for a sliver of time still sees
  // the clock move (a step below the clock's resolution would never arrive).
  constexpr double kMinStep_s = 1e-4;
  if (!(max_s > kMinStep_s)) max_s = kMinStep_s;
  CheckEnd();
  Advance();
  // Sleep no further than the end of a scripted wait, so the script runs on time.
  double step = max_s;
  if (wait_until_ > now_ && wait_until_ - now_ < step) step = std::max(wait_until_ - now_, kMinStep_s);
  if (real_ports_ || real_time_) {
    // A real peer answers in real time: the step is slept, on the devices, as the desktop does;
    // also while a device is down, so that reconnecting to it takes the time it takes.
    constexpr double kRealStep_s = 0.01;
    step = std::min(step, kRealStep_s);
    PortSetFlush(real_);
    std::vector<pollfd> fds;
    for (int fd : PortSetFds(real_))
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), static_cast<int>(step * 1000) + 1);
    // The clock moves as far as real time did since the last step, the program's work between
    // the steps included, so that a loaded machine does not slow it.
    const double real_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (real_mark_s_ >= 0) step = std::max(real_s - real_mark_s_, kMinStep_s);
    real_mark_s_ = real_s;
  }
  now_ += step;
  Advance();
}

// --- Script ---

void HeadlessPlatform::Advance() {
  while (true) {
    if (!Refill()) throw HeadlessRunEnd{0, ""};
    ScriptCommand& c = script_.front();
    switch (c.kind) {
      case ScriptCommand::Key:
        // Taken when the program polls the keyboard.
        if (key_since_ < 0) key_since_ = now_;
        if (now_ - key_since_ > kKeyStallLimit_s)
          throw HeadlessRunEnd{3, "line " + std::to_string(c.line) +
                                      ": the program did not read this key"};
        return;
      case ScriptCommand::Tnc:
        ports_[kTncPort].rx += c.arg;
        break;
      case ScriptCommand::Port2:
        ports_[kSecondPort].rx += c.arg;
        break;
      case ScriptCommand::Wait:
        // Stays at the head of the script until its time has passed.
        if (wait_until_ < 0) wait_until_ = now_ + c.seconds;
        if (now_ + 1e-9 < wait_until_) return;
        wait_until_ = -1;
        break;
      case ScriptCommand::Signal: {
        const int sig = std::stoi(c.arg);
        script_.pop_front();
        std::raise(sig);
        CheckEnd();
        continue;
      }
      case ScriptCommand::Close:
        script_.pop_front();
        window_closed_ = true;
        CheckEnd();
        continue;
      case ScriptCommand::Quit:
        script_.clear();
        reader_.reset();
        throw HeadlessRunEnd{0, ""};
      default:
        RunOutput(c);
        break;
    }
    script_.pop_front();
  }
}

void HeadlessPlatform::RunOutput(const ScriptCommand& c) {
  bool ok = true;
  switch (c.kind) {
    case ScriptCommand::Screen: ok = WritePng(screen_, c.arg); break;
    case ScriptCommand::Text: ok = WriteWhole(c.arg, TextGrid(screen_)); break;
    case ScriptCommand::Lists: ok = WriteWhole(c.arg, lists_dumper ? lists_dumper() : ""); break;
    case ScriptCommand::TncOut: ok = WriteWhole(c.arg, tnc_out_); break;
    case ScriptCommand::Tones: ok = WriteWhole(c.arg, tones_); break;
    default: break;
  }
  // After the last dump of a record nothing needs it any more.
  if (c.kind == ScriptCommand::TncOut && tncout_dumps_left_ > 0 && --tncout_dumps_left_ == 0)
    std::string().swap(tnc_out_);
  if (c.kind == ScriptCommand::Tones && tones_dumps_left_ > 0 && --tones_dumps_left_ == 0)
    std::string().swap(tones_);
  if (!ok)
    throw HeadlessRunEnd{2, "line " + std::to_string(c.line) + ": cannot write " + c.arg};
}

std::string HeadlessPlatform::PollKey() {
  CheckEnd();
  Advance();
  if (!Refill() || script_.front().kind != ScriptCommand::Key) return {};
  std::string key = script_.front().arg;
  script_.pop_front();
  key_since_ = -1;
  return key;
}

// --- Ports: in-memory, fed by the script. ---

void HeadlessPlatform::RegisterPort(const std::string& name, PortFactory factory) {
  // Stored and looked up in upper case, so "sim" and "SIM" are one entry; registering a name again
  // replaces its factory.
  registered_[UpperName(name)] = std::move(factory);
}

int HeadlessPlatform::OpenPort(int port, const std::string& name, int baud) {
  if (port < 0 || port > 1) return kErrBadFileName;
  if (name.empty() || name == "NONE") return kErrNotFound;
  Port& p = ports_[port];
  // The old device is let go before a new one is made, and the flags are cleared first, so a
  // failed open leaves the port closed. rx is kept: script text that arrived before the open can
  // still be read.
  p.device.reset();
  if (p.real) PortSetClose(real_, port);
  p.real = false;
  p.open = false;
  real_.open_errors[port].clear();
  // Registered names win over real devices. With neither, any name opens the in-memory port.
  auto found = registered_.find(UpperName(name));
  if (found != registered_.end()) {
    int err = found->second(baud, p.device);
    if (err != 0) return err;
  } else if (real_ports_) {
    int err = PortSetOpen(real_, port, name, baud);
    if (err != 0) return err;
    p.real = true;
  }
  p.open = true;
  return 0;
}

void HeadlessPlatform::ClosePort(int port) {
  if (port < 0 || port > 1) return;
  ports_[port].open = false;
  if (ports_[port].device) ports_[port].device->Close();
  ports_[port].device.reset();
  if (ports_[port].real) PortSetClose(real_, port);
  ports_[port].real = false;
}

bool HeadlessPlatform::PortOpen(int port) {
  if (port < 0 || port > 1 || !ports_[port].open) return false;
  // A real port can close by itself, so the open flag alone is not enough.
  return !ports_[port].real || PortSetIsOpen(real_, port);
}

// The script's bytes reach the program as a device's receive ring holds them: at most
// kPortReceiveRing at a time, the rest waits with the sender.
size_t HeadlessPlatform::ScriptRxWaiting(const Port& p) { return std::min(p.rx.size(), kPortReceiveRing); }

int HeadlessPlatform::PortWaiting(int port) {
  Advance();
  if (!PortOpen(port)) return 0;
  Port& p = ports_[port];
  int more = p.device ? p.device->Waiting() : p.real ? PortSetWaiting(real_, port) : 0;
  return static_cast<int>(ScriptRxWaiting(p)) + more;
}

int HeadlessPlatform::PortRead(int port, std::string& out, int max) {
  out.clear();
  if (!PortOpen(port)) return kErrDeviceIo;
  Port& p = ports_[port];
  size_t n = std::min<size_t>(max < 0 ? 0 : max, ScriptRxWaiting(p));
  out.assign(p.rx, 0, n);
  p.rx.erase(0, n);
  if ((p.device || p.real) && static_cast<int>(n) < max) {
    std::string more;
    int err = p.device ? p.device->Read(more, max - static_cast<int>(n))
                       : PortSetRead(real_, port, more, max - static_cast<int>(n));
    out += more;
    return err;
  }
  return 0;
}

int HeadlessPlatform::PortWrite(int port, std::string_view bytes) {
  if (!PortOpen(port)) return kErrDeviceIo;
  if (port == kTncPort && tncout_dumps_left_ != 0) tnc_out_.append(bytes);
  if (ports_[port].device) return ports_[port].device->Write(bytes);
  if (ports_[port].real) {
    int rc = PortSetWrite(real_, port, bytes);
    PortSetFlush(real_);
    return rc;
  }
  return 0;
}

int HeadlessPlatform::PortError(int port) {
  // Only real ports report here; in-memory ports and registered devices give 0.
  if (port < 0 || port > 1 || !ports_[port].real) return 0;
  return PortSetTakeError(real_, port);
}

std::string HeadlessPlatform::PortOpenError(int port) {
  return port >= 0 && port <= 1 ? real_.open_errors[port] : "";
}

std::vector<std::string> HeadlessPlatform::SerialDevices() {
  // Only a run on real ports looks at the machine's devices; scripted runs stay the same anywhere.
  return real_ports_ ? ListSerialDevices() : std::vector<std::string>{};
}

int HeadlessPlatform::ModemControl(int port) {
  if (port < 0 || port > 1) return 0;
  if (ports_[port].real) return PortSetModemControl(real_, port);
  return ports_[port].modem;
}

void HeadlessPlatform::SetModemControl(int port, int value) {
  if (port < 0 || port > 1) return;
  // Remembered even without a real device, so ModemControl can return it.
  ports_[port].modem = value & 3;
  if (ports_[port].real) PortSetSetModemControl(real_, port, value);
}

// --- Display ---

bool HeadlessPlatform::SetGraphicsMode(GraphicsMode mode) {
  // A refused mode leaves the screen as it was. "CGA2" accepts only Cga2. "CGA" refuses Ega350 and
  // the first request for Ega200 but accepts the second, which is why attempts are counted.
  switch (mode) {
    case GraphicsMode::Ega350:
      ++ega350_attempts_;
      if (forced_display_ == "CGA" || forced_display_ == "CGA2") return false;
      ResetFramebuffer(screen_, 640, 350);
      return true;
    case GraphicsMode::Ega200:
      ++ega200_attempts_;
      if (forced_display_ == "CGA2") return false;
      if (forced_display_ == "CGA" && ega200_attempts_ == 1) return false;
      ResetFramebuffer(screen_, 640, 200);
      return true;
    case GraphicsMode::Cga2:
      ResetFramebuffer(screen_, 640, 200);
      screen_.two_colour = true;
      return true;
  }
  return false;
}

bool HeadlessPlatform::SetPalette(int entry, int colour) {
  // Sixteen entries of the EGA's 64 colours; a refused request changes nothing.
  if (entry < 0 || entry > 15 || colour < 0 || colour > 63) return false;
  // The EGA fall-back: an adapter that shows 640x350 but refuses palette entry 6.
  if (forced_display_ == "EGA" && entry == 6 && screen_.height == 350) return false;
  screen_.palette[entry] = colour;
  screen_.dirty = true;
  return true;
}

bool HeadlessPlatform::SetTextRows(int rows) {
  // Only answers whether the row count is accepted; nothing is stored.
  if (rows != 25 && rows != 43) return false;
  if (rows == 43 && forced_display_ == "CGA2") return false;
  return true;
}

bool HeadlessPlatform::SetPage(int drawn, int shown) {
  // One display page, as on the desktop.
  return drawn == 0 && shown == 0;
}

// --- Tones ---

void HeadlessPlatform::Tone(double frequency, double ticks) {
  if (tones_dumps_left_ == 0) return;
  // A packet's tones are those of the packets before it: their lines are written once.
  for (const ToneLine& line : tone_lines_) {
    if (line.frequency == frequency && line.ticks == ticks) {
      tones_ += line.text;
      return;
    }
  }
  ToneLine& line = tone_lines_[next_tone_line_];
  next_tone_line_ = (next_tone_line_ + 1) % tone_lines_.size();
  line = {frequency, ticks, ToneNumber(frequency) + " " + ToneNumber(ticks) + "\n"};
  tones_ += line.text;
}

void HeadlessPlatform::Beep() {
  if (tones_dumps_left_ != 0) tones_ += "BEEP\n";
}

}  // namespace velk
