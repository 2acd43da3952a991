// A simulated network server for the demo: it takes the login and plays timed feed lines.
#include "net/net_sim.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "core/text.h"
#include "link/tncsim.h"
#include "platform/platform.h"

namespace velk {

namespace {

class NetSimServer : public PortDevice {
 public:
  NetSimServer(std::vector<PlayLine> lines, double period_s, std::function<double()> clock)
      : lines_(std::move(lines)), period_s_(period_s), clock_(std::move(clock)) {}

  int Waiting() override {
    Play();
    return static_cast<int>(out_.size());
  }
  int Read(std::string& out, int max) override {
    Play();
    out.assign(out_, 0, std::min(out_.size(), static_cast<size_t>(std::max(max, 0))));
    out_.erase(0, out.size());
    return open_ ? 0 : kErrDeviceIo;
  }
  int Write(std::string_view bytes) override {
    for (char c : bytes) {
      if (c != '\r' && c != '\n') {
        if (in_.size() < 512) in_ += c;
        continue;
      }
      if (Upper(Left(in_, 5)) == "USER " && start_s_ < 0) {
        const std::string call = Mid(in_, 6, static_cast<int>(in_.find(' ', 5)) - 5);
        out_ += "# logresp " + call + " verified, server VELKSIM\r\n";
        start_s_ = clock_();
      }
      in_.clear();
    }
    return 0;
  }
  int ModemControl() override { return kModemDtr | kModemRts; }
  int SetModemControl(int) override { return 0; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Failed() const override { return false; }

 private:
  // The lines that became due since the last call.
  void Play() {
    if (start_s_ < 0 || lines_.empty() || out_.size() > 4096) return;
    double t = clock_() - start_s_;
    if (t < 0) t += 86400;
    const double period = period_s_ > 0 ? period_s_ : lines_.back().at_s + 1;
    while (out_.size() <= 4096) {
      const PlayLine& l = lines_[next_];
      if (round_ * period + l.at_s > t) return;
      out_ += l.text + "\r\n";
      if (++next_ == lines_.size()) {
        next_ = 0;
        ++round_;
      }
    }
  }

  std::vector<PlayLine> lines_;
  double period_s_;
  std::function<double()> clock_;
  double start_s_ = -1;  // when the login came
  size_t next_ = 0;
  long round_ = 0;
  std::string in_, out_;
  bool open_ = true;
};

}  // namespace

bool MakeNetSimServer(const std::string& play_file, std::function<double()> clock,
                      std::unique_ptr<PortDevice>& out, std::string& message) {
  std::ifstream in(play_file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<PlayLine> lines;
  double period = 0;
  if (!in || !ParsePlay(text.str(), lines, period, message)) {
    if (message.empty()) message = "cannot read " + play_file;
    return false;
  }
  out = std::make_unique<NetSimServer>(std::move(lines), period, std::move(clock));
  return true;
}

}  // namespace velk
