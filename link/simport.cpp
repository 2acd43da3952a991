// The in-process TNC simulator as a port device.
#include "link/simport.h"

#include "core/station.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace velk {

// Runs a simulated TNC inside the process and offers it as a serial port. Nothing runs in the
// background: each poll or read of an open port first brings the channel and then the TNC up to
// the present, and collects the output. The channel outlives a closed port, while the TNC is made
// anew at each open. The TNC holds a bare pointer to the channel, which the device's shared
// pointer keeps alive.
SimPortDevice::SimPortDevice(std::shared_ptr<SimChannel> channel, std::function<double()> clock, bool kiss)
    : channel_(std::move(channel)), tnc_(channel_.get()), clock_(std::move(clock)) {
  tnc_.SetKiss(kiss);
}

double SimPortDevice::Now() {
  double s = clock_();
  // Only a fall of more than half a day counts as midnight: 86399 followed by 1 gives 86401, while
  // a small backward step adds no day.
  if (last_s_ >= 0 && s < last_s_ - 43200) days_s_ += 86400;
  last_s_ = s;
  return days_s_ + s;
}

void SimPortDevice::Run() {
  double now = Now();
  channel_->Advance(now);
  tnc_.Advance(now);
  incoming_ += tnc_.TakeOutput();
  // A full buffer loses its oldest bytes.
  if (incoming_.size() > kPortReceiveRing) incoming_.erase(0, incoming_.size() - kPortReceiveRing);
}

int SimPortDevice::Waiting() {
  if (!open_) return 0;
  Run();
  return static_cast<int>(incoming_.size());
}

int SimPortDevice::Read(std::string& out, int max) {
  out.clear();
  if (!open_) return 0;
  Run();
  size_t n = std::min<size_t>(max < 0 ? 0 : max, incoming_.size());
  out = incoming_.substr(0, n);
  incoming_.erase(0, n);
  return 0;
}

int SimPortDevice::Write(std::string_view bytes) {
  if (!open_) return 0;
  tnc_.Receive(bytes, Now());
  return 0;
}

std::string SimPlayFile(const Station& st) {
  // Every file of the demo folder, in name order, makes one play: the traffic grows by files.
  auto gather = [](const fs::path& dir) {
    std::string all;
    for (const auto& name : ListDir(dir)) {
      std::string content;
      if (ReadFile(dir / name, content) == 0) all += content + "\n";
    }
    return all;
  };
  std::string play;
  if (!st.home.empty()) play = gather(ResolveName(st.home, "DEMO"));
  if (play.empty()) play = gather(DistributedDataDir() / "demo");
  return play;
}

void RegisterSimPort(Station& st) {
  auto channel = std::make_shared<SimChannel>();
  std::string message;
  channel->LoadPlay(SimPlayFile(st), message);
  Platform* platform = st.platform;
  const bool kiss = st.settings.kiss != 0;
  // The KISS choice is fixed at registration, so a changed TNC type needs a new registration, as
  // ReopenTnc does.
  platform->RegisterPort("SIM", [channel, platform, kiss](int, std::unique_ptr<PortDevice>& out) {
    out = std::make_unique<SimPortDevice>(channel, [platform] { return platform->Seconds(); }, kiss);
    return 0;
  });
}

}  // namespace velk
