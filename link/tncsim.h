// The TNC simulator: text-command TNCs on one simulated channel with a digipeater and a play file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "link/kiss_state.h"

namespace velk {

class SimChannel;

// One simulated TNC. Bytes the station writes go in through Receive; what the TNC says comes
// out of TakeOutput. As a text-command TNC, Ctrl-C gives the "cmd:" prompt; "conv" (or "K")
// enters converse mode, where every line ended by a carriage return is one transmitted
// packet. As a KISS TNC (SetKiss), every UI frame received is transmitted with its own
// addresses, KISS parameters are kept, and what is heard comes out as KISS frames.
// Nothing here touches the operating system; time is given by the caller.
class TncSim {
 public:
  explicit TncSim(SimChannel* channel = nullptr);
  ~TncSim();
  TncSim(const TncSim&) = delete;
  TncSim& operator=(const TncSim&) = delete;

  // Makes the TNC a KISS TNC (or a text-command TNC again).
  void SetKiss(bool on) { kiss_ = on; }
  bool kiss() const { return kiss_; }
  // Bytes from the station, taken at time now_s (seconds, any steady origin).
  void Receive(std::string_view bytes, double now_s);
  // Runs the TNC's own timers (its beacon) up to now_s.
  void Advance(double now_s);
  // A monitor line heard on the channel (no line end); shown while monitoring is on.
  void Hear(const std::string& monitor_line);
  // Text the TNC shows as it is (a connect notice); a line end is added.
  void Notice(const std::string& text);

  // What the TNC has written to the station and not yet been taken.
  std::string TakeOutput();
  size_t OutputWaiting() const { return output_.size(); }

  // State, for logs and tests.
  bool converse() const { return converse_; }
  const std::string& mycall() const { return mycall_; }
  const std::string& mya() const { return mya_; }
  const std::string& unproto_dest() const { return unproto_dest_; }
  const std::string& unproto_via() const { return unproto_via_; }  // "RELAY,WIDE" or ""
  const std::string& beacon_text() const { return beacon_text_; }
  bool echo() const { return echo_; }
  bool monitor() const { return monitor_; }
  // Every command line taken in command mode, as received, in order.
  const std::vector<std::string>& commands() const { return commands_; }
  // Every packet transmitted, in monitor-line form (SRC>DEST,PATH:payload), in order.
  const std::vector<std::string>& sent() const { return sent_; }
  // KISS: the parameters set ("TXDELAY 30" ...) and the frames that could not be used
  // (bytes that are no KISS frame, frames that are no UI frame), each as the log has it.
  const std::vector<std::string>& kiss_parameters() const { return kiss_parameters_; }
  const std::vector<std::string>& kiss_rejected() const { return kiss_rejected_; }
  // The lines the lists take, for a standalone log: "cmd TEXT", "tx LINE", and in KISS
  // mode "kiss NAME VALUE" and "bad WHY".
  std::vector<std::string> TakeLog();

 private:
  void Command(const std::string& line);
  void ReceiveKiss(std::string_view bytes);
  void Transmit(const std::string& payload);
  void Prompt(bool new_line);
  void Put(std::string_view text);
  std::string MonitorHeader() const;

  SimChannel* channel_;
  bool kiss_ = false;
  KissDecoder kiss_decoder_;
  std::vector<std::string> kiss_parameters_;
  std::vector<std::string> kiss_rejected_;
  bool converse_ = false;
  bool echo_ = true;
  bool monitor_ = true;
  bool autolf_ = true;
  std::string mycall_ = "NOCALL";
  std::string mya_ = "RELAY";
  std::string unproto_dest_ = "CQ";
  std::string unproto_via_;
  std::string beacon_text_;
  double beacon_every_min_ = 0;
  double next_beacon_s_ = -1;
  double now_s_ = 0;
  std::string line_;               // the command or converse line being typed
  std::string output_;
  std::map<std::string, std::string> values_;  // the other settings, by full command name
  std::vector<std::string> commands_;
  std::vector<std::string> sent_;
  std::vector<std::string> log_;
};

// One timed monitor line of a play file.
struct PlayLine {
  double at_s = 0;        // seconds from the start of a round
  std::string text;       // a monitor line, or a notice beginning "*** "
};

// Reads a play file: "SECONDS TEXT" lines ('#' comments, blank lines skipped), and an
// optional "period SECONDS" line giving the length of one round. False with a message for
// a line it cannot read.
bool ParsePlay(const std::string& content, std::vector<PlayLine>& lines, double& period_s,
               std::string& message);

// The channel: every TNC on it hears the others' packets; one digipeater repeats packets
// whose next path element names it; a play file adds heard traffic on a loop.
class SimChannel {
 public:
  // The digipeater's call and the aliases it answers to (besides WIDEn-N and TRACEn-N).
  std::string digi_call = "QX3DIG";
  std::vector<std::string> digi_aliases = {"RELAY", "WIDE", "TRACE", "GATE"};
  double digi_delay_s = 0.4;

  void Attach(TncSim* tnc);
  void Detach(TncSim* tnc);
  // A packet sent by one TNC: heard at once by the others, and repeated by the digipeater
  // when its path asks for it.
  void Transmit(TncSim* from, const std::string& monitor_line, double now_s);
  // Delivers digipeated copies and play-file lines that are due at now_s.
  void Advance(double now_s);

  // Loads a play file: "SECONDS TEXT" lines ('#' comments, blank lines skipped), and an
  // optional "period SECONDS" line giving the length of one round. Returns false with a
  // message for a line it cannot read (nothing is loaded then).
  bool LoadPlay(const std::string& content, std::string& message);
  void SetPlay(std::vector<PlayLine> lines, double period_s);
  size_t play_lines() const { return play_.size(); }
  // The path with the digipeater's element marked "*", or "" when it does not repeat it.
  std::string Digipeat(const std::string& monitor_line) const;

 private:
  struct Due {
    double at_s;
    std::string line;
  };
  void Deliver(TncSim* except, const std::string& line);

  std::vector<TncSim*> tncs_;
  std::vector<Due> due_;
  std::vector<PlayLine> play_;
  double period_s_ = 0;
  double round_start_s_ = -1;
  size_t play_next_ = 0;
};

}  // namespace velk
