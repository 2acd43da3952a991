// The TNC simulator: command interpreter, converse mode, channel, digipeater and play file.
#include "link/tncsim.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "core/text.h"
#include "link/ax25.h"
#include "link/kiss.h"

namespace velk {

namespace {

// Plays packet-radio TNCs on a shared simulated channel. Bytes given to Receive become typed
// lines, run as commands or sent as converse packets, or else KISS frames; either kind of
// transmission ends as a monitor line passed to SimChannel::Transmit. The channel hands that line
// to the other TNCs at once and queues a digipeated copy, which its own Advance sends out along
// with the play file. What a TNC says gathers in output_ until TakeOutput. No clock is read, so
// the caller must pass one time base to everything, and the channel must outlive the TNCs attached
// to it.
constexpr char kCtrlC = 3;
constexpr char kBackspace = 8;

// One command of the interpreter: its full name and the shortest abbreviation taken.
struct CommandName {
  const char* name;
  // Fewest letters accepted, which settles short words: "MY" is too short for MYALIAS (3) and
  // gives MYCALL (2), while "M" alone gives MONITOR (1).
  int min_length;
};

// Order matters: the first entry the typed word abbreviates (at its minimum length) wins.
constexpr CommandName kCommands[] = {
    {"MYALIAS", 3},  {"MYCALL", 2},   {"MCOM", 4},    {"MCON", 4},     {"MALL", 4},
    {"MAXFRAME", 3}, {"MXMIT", 2},   {"MRPT", 2},     {"MSTAMP", 2},  {"MONITOR", 1},  {"UNPROTO", 2},
    {"CONVERSE", 4}, {"CONOK", 4},    {"CMSG", 4},    {"BTEXT", 2},    {"BKONDEL", 2},
    {"BEACON", 1},   {"DAYSTAMP", 3}, {"DIGIPEAT", 3}, {"DISCONNECT", 1}, {"ECHO", 1},
    {"FLOW", 1},     {"HEADERLN", 3}, {"HID", 2},     {"AUTOLF", 2},   {"ALFDISP", 4},   {"AX25L2V2", 2},
    {"TXDELAY", 2},  {"PACLEN", 1},   {"SCREENLN", 2}, {"CPACTIME", 2}, {"TRANS", 1},
    {"XFLOW", 1},    {"NEWMODE", 2},  {"MHEARD", 2},  {"RESTORE", 3},
};

// The full name of a typed command word, or "" when none matches.
std::string FullName(const std::string& word) {
  // K is no prefix of CONVERSE, so the search below could not find it.
  if (word == "K") return "CONVERSE";
  for (const auto& c : kCommands) {
    std::string_view name = c.name;
    // A word longer than the name fails too, since substr then yields the whole name. Case is not
    // folded here: the word must already be upper case.
    if (static_cast<int>(word.size()) >= c.min_length && name.substr(0, word.size()) == word)
      return std::string(name);
  }
  return {};
}

// "RELAY WIDE", "RELAY,WIDE" -> "RELAY,WIDE".
std::string JoinPath(const std::string& text) {
  std::string out;
  std::string item;
  // Empty items are skipped, so a comma followed by a blank still gives a single comma in the
  // result.
  auto flush = [&] {
    if (item.empty()) return;
    if (!out.empty()) out += ',';
    out += item;
    item.clear();
  };
  for (char c : text) {
    if (c == ',' || c == ' ') flush();
    else item += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // The last item has no separator after it to flush it.
  flush();
  return out;
}

bool IsOnOff(const std::string& upper) { return upper == "ON" || upper == "OFF"; }

}  // namespace

TncSim::TncSim(SimChannel* channel) : channel_(channel) {
  if (channel_) channel_->Attach(this);
}

// The channel keeps a bare pointer to this TNC, which must be removed before the object goes away.
TncSim::~TncSim() {
  if (channel_) channel_->Detach(this);
}

void TncSim::Put(std::string_view text) { output_.append(text); }

// Ctrl-C can cut into a half-typed line, so its prompt starts on a new one; a command's reply has
// already ended its own line.
void TncSim::Prompt(bool new_line) { Put(new_line ? "\r\ncmd:" : "cmd:"); }

std::string TncSim::TakeOutput() {
  std::string out;
  out.swap(output_);
  return out;
}

std::vector<std::string> TncSim::TakeLog() {
  std::vector<std::string> out;
  out.swap(log_);
  return out;
}

// Input may arrive in pieces: line_ and converse_ carry the state from call to call. The time is
// stored first because a carriage return in these bytes can transmit, and Transmit passes now_s_
// on to the channel.
void TncSim::Receive(std::string_view bytes, double now_s) {
  now_s_ = now_s;
  // In KISS mode byte 3 is ordinary data, so the Ctrl-C and editing rules below must not see it.
  if (kiss_) {
    ReceiveKiss(bytes);
    return;
  }
  for (char c : bytes) {
    // Works in command and converse mode alike, and throws away the unfinished line so that it is
    // neither run nor sent.
    if (c == kCtrlC) {
      converse_ = false;
      line_.clear();
      Prompt(true);
      continue;
    }
    if (c == kBackspace || c == 127) {
      if (!line_.empty()) line_.pop_back();
      if (echo_) Put(values_["BKONDEL"] == "ON" ? "\b \b" : "\\");
      continue;
    }
    if (c == '\r') {
      if (echo_) Put("\r\n");
      std::string line;
      line.swap(line_);
      if (converse_) {
        // A blank line sends no packet; in command mode it only brings a new prompt.
        if (!line.empty()) Transmit(line);
      } else {
        Command(line);
      }
      continue;
    }
    // The cast keeps bytes from 128 up: as signed char they would be negative and count as
    // controls.
    if (static_cast<unsigned char>(c) < 32) continue;  // line feeds and other controls
    // Characters past 512 are echoed but dropped, which bounds the line when no carriage return
    // comes.
    if (line_.size() < 512) line_ += c;
    if (echo_) Put(std::string_view(&c, 1));
  }
}

void TncSim::ReceiveKiss(std::string_view bytes) {
  // Indexed by KISS command code, so the order must follow the codes; the range test below keeps
  // the index inside the table.
  static const char* const kNames[] = {"DATA", "TXDELAY", "PERSIST", "SLOTTIME", "TXTAIL", "FULLDUP", "HARDWARE"};
  std::vector<KissFrame> frames;
  KissFeed(kiss_decoder_, bytes, frames);
  auto reject = [&](const std::string& why) {
    kiss_rejected_.push_back(why);
    log_.push_back("bad " + why);
  };
  for (const KissFrame& f : frames) {
    if (!f.why.empty()) {
      reject(f.why);
    } else if (f.command >= kKissTxDelay && f.command <= kKissSetHardware) {
      // A parameter frame must carry exactly one byte: TXDELAY with byte 30 is kept as "TXDELAY
      // 30".
      if (f.data.size() != 1) {
        reject(std::string(kNames[f.command]) + " with " + std::to_string(f.data.size()) + " bytes");
        continue;
      }
      const std::string text = std::string(kNames[f.command]) + " " +
                               std::to_string(static_cast<unsigned char>(f.data[0]));
      kiss_parameters_.push_back(text);
      log_.push_back("kiss " + text);
    } else if (f.command != kKissData) {
      reject("KISS command " + std::to_string(f.command));
    } else {
      Ax25Frame ax;
      std::string why = Ax25Decode(f.data, ax);
      if (why.empty() && !Ax25IsPacket(ax)) why = "not a UI frame: " + Ax25FrameSummary(ax);
      if (!why.empty()) {
        reject(why);
        continue;
      }
      // From here a KISS packet has the same form as a converse packet, so the channel need not
      // tell them apart.
      const std::string line = Ax25MonitorLine(ax);
      sent_.push_back(line);
      log_.push_back("tx " + line);
      if (channel_) channel_->Transmit(this, line, now_s_);
    }
  }
}

void TncSim::Advance(double now_s) {
  now_s_ = now_s;
  if (kiss_) return;  // a KISS TNC has no beacon of its own
  if (beacon_every_min_ > 0 && !beacon_text_.empty()) {
    if (next_beacon_s_ < 0) next_beacon_s_ = now_s + beacon_every_min_ * 60;
    // The next beacon counts from now, not from the missed time, so a long gap gives one beacon
    // and no burst: with a 10 minute interval and a beacon due at 700 s, a call at 2000 s sends
    // once and sets 2600. While the text is empty the due time stands still.
    if (now_s >= next_beacon_s_) {
      next_beacon_s_ = now_s + beacon_every_min_ * 60;
      Transmit(beacon_text_);
    }
  }
}

void TncSim::Hear(const std::string& monitor_line) {
  if (kiss_) {
    // Only what an AX.25 frame can carry is heard; the payload ends at its line end.
    Ax25Frame f;
    // A line that does not parse is dropped silently. The MONITOR setting plays no part in KISS
    // mode.
    if (!Ax25ParseMonitorLine(monitor_line, f).empty()) return;
    Put(KissEncode(0, kKissData, Ax25Encode(f)));
    return;
  }
  if (!monitor_) return;
  Put(monitor_line);
  Put(autolf_ ? "\r\n" : "\r");
}

// Unlike heard packets, notices show even with MONITOR off.
void TncSim::Notice(const std::string& text) {
  if (kiss_) return;  // a KISS TNC reports no connections
  Put(text);
  Put(autolf_ ? "\r\n" : "\r");
}

std::string TncSim::MonitorHeader() const {
  std::string h = mycall_ + ">" + unproto_dest_;
  if (!unproto_via_.empty()) h += "," + unproto_via_;
  return h;
}

// Serves both converse lines and the TNC's own beacon. The lists are filled even when no channel
// is attached.
void TncSim::Transmit(const std::string& payload) {
  std::string line = MonitorHeader() + ":" + payload;
  sent_.push_back(line);
  log_.push_back("tx " + line);
  if (channel_) channel_->Transmit(this, line, now_s_);
}

void TncSim::Command(const std::string& line) {
  std::string text = Trim(line);
  if (text.empty()) {
    Prompt(true);
    return;
  }
  commands_.push_back(line);
  log_.push_back("cmd " + line);
  // The KAM's port selectors ("~a", "|a") are taken as they are.
  if (text[0] == '~' || text[0] == '|') {
    Prompt(false);
    return;
  }
  size_t blank = text.find(' ');
  std::string word = Upper(text.substr(0, blank));
  std::string arg = blank == std::string::npos ? "" : Trim(text.substr(blank + 1));
  std::string upper_arg = Upper(arg);
  std::string name = FullName(word);
  // Replies end as AUTOLF says at that moment, so changing it affects the very next reply.
  auto reply = [&](const std::string& s) { Put(s + (autolf_ ? "\r\n" : "\r")); };

  if (name.empty()) {
    reply("?EH");
  } else if (name == "CONVERSE") {
    converse_ = true;
    return;  // converse mode shows no prompt
  } else if (name == "TRANS") {
    // AMTOR transmit request: nothing to do on a simulated channel.
  } else if (name == "DISCONNECT") {
    reply("Link state is: DISCONNECTED");
  } else if (name == "MYCALL") {
    if (arg.empty()) reply("MYCALL " + mycall_);
    else {
      reply("MYCALL was " + mycall_);
      mycall_ = Upper(arg);
    }
  } else if (name == "MYALIAS") {
    if (arg.empty()) reply("MYALIAS " + mya_);
    else {
      reply("MYALIAS was " + mya_);
      mya_ = upper_arg;
    }
  } else if (name == "UNPROTO") {
    auto show = [&] {
      return unproto_dest_ + (unproto_via_.empty() ? "" : " VIA " + unproto_via_);
    };
    if (arg.empty()) {
      reply("UNPROTO " + show());
    } else {
      reply("UNPROTO was " + show());
      // "VELK VIA relay wide" gives destination VELK and rest "VIA RELAY WIDE"; the VIA is cut off
      // and JoinPath makes "RELAY,WIDE". With a destination alone the rest is empty, which clears
      // the old path.
      std::string rest = upper_arg;
      size_t sp = rest.find_first_of(" ,");
      unproto_dest_ = rest.substr(0, sp);
      rest = sp == std::string::npos ? "" : Trim(rest.substr(sp + 1));
      if (rest == "VIA" || rest == "V") rest.clear();
      else if (rest.rfind("VIA ", 0) == 0) rest = rest.substr(4);
      else if (rest.rfind("V ", 0) == 0) rest = rest.substr(2);
      unproto_via_ = JoinPath(rest);
    }
  } else if (name == "BTEXT") {
    if (arg.empty() && text.size() <= word.size()) reply("BTEXT " + beacon_text_);
    else {
      reply("BTEXT was " + beacon_text_);
      // Cut from text rather than arg, so blanks after the first one stay in the beacon.
      beacon_text_ = text.substr(std::min(text.size(), word.size() + 1));
    }
  } else if (name == "BEACON") {
    // "B E n" / "BEACON EVERY n" / "B A n".
    if (arg.empty()) {
      reply("BEACON EVERY " + IntText(static_cast<long>(beacon_every_min_)));
    } else {
      reply("BEACON was EVERY " + IntText(static_cast<long>(beacon_every_min_)));
      size_t sp = upper_arg.find(' ');
      // "B E 10" has the argument "E 10", and the number after its blank gives 10 minutes. An
      // argument without a blank gives 0, which stops the beacon.
      beacon_every_min_ = sp == std::string::npos ? 0 : Val(upper_arg.substr(sp + 1));
      next_beacon_s_ = now_s_ + beacon_every_min_ * 60;
    }
  } else {
    // Every other setting is kept by name; on/off settings change the TNC's behaviour.
    auto current = [&]() -> std::string {
      // These settings live in their own flags, which also hold their defaults, so they are read
      // from there and not from values_.
      if (name == "ECHO") return echo_ ? "ON" : "OFF";
      if (name == "MONITOR") return monitor_ ? "ON" : "OFF";
      if (name == "AUTOLF" || name == "ALFDISP") return autolf_ ? "ON" : "OFF";
      auto it = values_.find(name);
      return it == values_.end() ? "OFF" : it->second;
    };
    if (arg.empty()) {
      reply(name + " " + current());
    } else {
      reply(name + " was " + current());
      values_[name] = IsOnOff(upper_arg) ? upper_arg : arg;
      if (name == "ECHO") echo_ = upper_arg == "ON";
      if (name == "MONITOR") monitor_ = upper_arg != "OFF" && upper_arg != "0";
      // Both names switch the same flag, so the later command wins.
      if (name == "AUTOLF" || name == "ALFDISP") autolf_ = upper_arg != "OFF";
    }
  }
  Prompt(false);
}

// --- Channel ---

void SimChannel::Attach(TncSim* tnc) {
  // A second entry for the same TNC would make it hear each line twice.
  if (std::find(tncs_.begin(), tncs_.end(), tnc) == tncs_.end()) tncs_.push_back(tnc);
}

void SimChannel::Detach(TncSim* tnc) {
  tncs_.erase(std::remove(tncs_.begin(), tncs_.end(), tnc), tncs_.end());
}

// A null except matches no TNC, so the line reaches them all. Hear and Notice only add to output,
// so a delivery cannot set off another one.
void SimChannel::Deliver(TncSim* except, const std::string& line) {
  for (TncSim* t : tncs_) {
    if (t == except) continue;
    if (line.rfind("*** ", 0) == 0) t->Notice(line);
    else t->Hear(line);
  }
}

// Only the first element not yet marked "*" counts: "A>VELK,RELAY,WIDE:hi" becomes
// "A>VELK,RELAY*,WIDE:hi", and feeding that back in would mark WIDE next.
std::string SimChannel::Digipeat(const std::string& monitor_line) const {
  size_t colon = monitor_line.find(':');
  if (colon == std::string::npos) return {};
  std::string header = monitor_line.substr(0, colon);
  std::vector<std::string> parts;
  std::stringstream ss(header);
  for (std::string p; std::getline(ss, p, ',');) parts.push_back(p);
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string& p = parts[i];
    if (!p.empty() && p.back() == '*') continue;
    std::string name = Upper(p);
    // Aliases match without the SSID, so "WIDE2-2" is tested as "WIDE2"; the digipeater's own call
    // must match with its SSID. The aliases are compared as stored and so must be upper case.
    std::string base = name.substr(0, name.find('-'));
    bool ours = name == Upper(digi_call);
    for (const auto& a : digi_aliases) {
      if (base == a) ours = true;
      // WIDEn-N and TRACEn-N
      if ((a == "WIDE" || a == "TRACE") && base.size() == a.size() + 1 &&
          base.compare(0, a.size(), a) == 0 && std::isdigit(static_cast<unsigned char>(base.back())))
        ours = true;
    }
    // The path is used in order: an element naming some other station blocks those behind it.
    if (!ours) return {};
    p += '*';
    std::string out = parts[0];
    for (size_t k = 1; k < parts.size(); ++k) out += "," + parts[k];
    return out + monitor_line.substr(colon);
  }
  return {};
}

void SimChannel::Transmit(TncSim* from, const std::string& monitor_line, double now_s) {
  Deliver(from, monitor_line);
  std::string repeated = Digipeat(monitor_line);
  if (!repeated.empty()) due_.push_back({now_s + digi_delay_s, repeated});
}

void SimChannel::Advance(double now_s) {
  // Digipeated copies: heard by every TNC, the sender too.
  for (size_t i = 0; i < due_.size();) {
    if (now_s >= due_[i].at_s) {
      // Copied before the erase destroys the entry. The index then stays put, as the next entry
      // has moved into its place. Copies go through Deliver, not Transmit, so they are not
      // repeated again.
      std::string line = due_[i].line;
      due_.erase(due_.begin() + i);
      Deliver(nullptr, line);
    } else {
      ++i;
    }
  }
  if (play_.empty()) return;
  // Also restarts the round when the caller's clock has gone back.
  if (round_start_s_ < 0 || now_s < round_start_s_) round_start_s_ = now_s;
  if (play_next_ >= play_.size() && period_s_ > 0 && now_s >= round_start_s_ + period_s_) {
    // A new round; a long stall starts it afresh rather than replaying every missed line.
    round_start_s_ += period_s_;
    // With a 60 s period begun at 0, a call at 61 starts the next round at 60 and keeps the
    // rhythm; a call at 200 starts it at 200.
    if (now_s >= round_start_s_ + period_s_) round_start_s_ = now_s;
    play_next_ = 0;
  }
  // Stops at the first line not yet due, which relies on SetPlay having sorted the lines.
  while (play_next_ < play_.size() && now_s >= round_start_s_ + play_[play_next_].at_s) {
    const std::string& line = play_[play_next_].text;
    Deliver(nullptr, line);
    std::string repeated = Digipeat(line);
    if (!repeated.empty()) due_.push_back({now_s + digi_delay_s, repeated});
    ++play_next_;
  }
}

void SimChannel::SetPlay(std::vector<PlayLine> lines, double period_s) {
  // Stable, so lines with equal times keep their file order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const PlayLine& a, const PlayLine& b) { return a.at_s < b.at_s; });
  play_ = std::move(lines);
  period_s_ = period_s;
  // Without a period the round ends 10 s after the last line: a last line at 30 gives 40.
  if (period_s_ <= 0 && !play_.empty()) period_s_ = play_.back().at_s + 10;
  // Negative makes the next Advance start the round at its own time.
  round_start_s_ = -1;
  play_next_ = 0;
}

bool ParsePlay(const std::string& content, std::vector<PlayLine>& lines, double& period_s,
               std::string& message) {
  lines.clear();
  period_s = 0;
  std::stringstream ss(content);
  int number = 0;
  for (std::string raw; std::getline(ss, raw);) {
    // Comments and blank lines count too, so the number in the message matches the file.
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string text = LTrim(raw);
    if (text.empty() || text[0] == '#') continue;
    size_t blank = text.find(' ');
    std::string first = text.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : text.substr(blank + 1);
    if (first == "period") {
      period_s = Val(rest);
      continue;
    }
    char* end = nullptr;
    double at = std::strtod(first.c_str(), &end);
    // The whole first word must be a number: "12x" is refused, as is a time with no text.
    if (end == first.c_str() || *end != '\0' || at < 0 || rest.empty()) {
      message = "play file line " + std::to_string(number) + ": expected SECONDS TEXT";
      return false;
    }
    lines.push_back({at, rest});
  }
  return true;
}

bool SimChannel::LoadPlay(const std::string& content, std::string& message) {
  std::vector<PlayLine> lines;
  double period = 0;
  // Parsing into locals leaves the loaded play untouched when a line is bad.
  if (!ParsePlay(content, lines, period, message)) return false;
  SetPlay(std::move(lines), period);
  return true;
}

}  // namespace velk
