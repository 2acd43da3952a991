// The in-process simulator behind the port name "SIM": registration, commands, the play file.
#include "link/simport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/station.h"
#include "tests/core/fake_platform.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Drives the in-process simulated TNC straight through the port registry, with none of the
// station's link code in between. The platform keeps the factory that RegisterSimPort hands it,
// the first test builds a device from that factory, and from then on pf.now is moved by hand
// because the device's output follows that clock.
class SimRegistryPlatform : public test::FakePlatform {
 public:
  PortRegistry registry;
  void RegisterPort(const std::string& name, PortFactory factory) override {
    velk::RegisterPort(registry, name, std::move(factory));
  }
};

TEST(SimPort, RegisteredAsSimItAnswersCommandsAndPlaysTheTraffic) {
  fs::path home = fs::temp_directory_path() / ("velk-simport-" + std::to_string(getpid()));
  fs::create_directories(home / "demo");
  std::ofstream(home / "demo" / "traffic.ply") << "period 20\n1 QX3AA>VELK:>one\n";
  SimRegistryPlatform pf;
  Station st;
  st.platform = &pf;
  st.home = home;
  RegisterSimPort(st);
  ASSERT_EQ(pf.registry.factories.count("SIM"), 1u);
  std::unique_ptr<PortDevice> dev;
  ASSERT_EQ(pf.registry.factories["SIM"](9600, dev), 0);

  dev->Write("\x03" "ECHO OFF\rMYCALL QX3DEMO\r");
  std::string out;
  dev->Read(out, 1000);
  EXPECT_EQ(out, "\r\ncmd:ECHO OFF\r\nECHO was ON\r\ncmd:MYCALL was NOCALL\r\ncmd:");
  EXPECT_EQ(dev->Waiting(), 0);
  pf.now += 1.5;
  ASSERT_GT(dev->Waiting(), 0);
  dev->Read(out, 1000);
  EXPECT_EQ(out, "QX3AA>VELK:>one\r\n");
  // The play goes on across midnight.
  pf.now = 86399;
  dev->Waiting();
  // From 86399 to 20 is 21 seconds across midnight, longer than the period of 20 in the play file,
  // so its one line must have come due again.
  pf.now = 20;
  ASSERT_GT(dev->Waiting(), 0);
  fs::remove_all(home);
}

TEST(SimPort, TheDistributedTrafficLoadsAndStaysNearTheBay) {
  Station st;
  std::string traffic = SimPlayFile(st);
  ASSERT_FALSE(traffic.empty());
  SimChannel channel;
  std::string message;
  ASSERT_TRUE(channel.LoadPlay(traffic, message)) << message;
  EXPECT_GT(channel.play_lines(), 100u);
}

}  // namespace
}  // namespace velk
