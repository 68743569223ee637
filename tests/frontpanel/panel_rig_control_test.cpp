// The panel under remote control: hamlib's own client (rigctl) sets and reads
// the frequency and mode over the network while the panel runs, the panel
// follows as if its own controls had been moved, and the strength it reports
// is what the S-meter shows.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "Panel.h"
#include "PanelRigTarget.h"
#include "rigctl/RigServer.h"
#include "vcl/Host.h"

namespace {

// Runs the client and gives its standard output (empty when it is missing).
std::string RunClient(uint16_t port, const std::string& commands) {
  const std::string line = "timeout 20 rigctl -m 2 -r 127.0.0.1:" + std::to_string(port) + " " + commands + " 2>&1";
  std::string out;
  if (FILE* p = popen(line.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

bool HaveClient() { return std::system("command -v rigctl >/dev/null 2>&1") == 0; }

struct RigFixture : ::testing::Test {
  THeadlessHost host;
  std::unique_ptr<TFrontPanel> panel;
  std::unique_ptr<PanelRigTarget> target;
  std::unique_ptr<rigctl::RigServer> server;

  void SetUp() override {
    if (!HaveClient()) GTEST_SKIP() << "rigctl (libhamlib-utils) is not installed";
    panel = std::make_unique<TFrontPanel>(nullptr, 60);
    host.Show(panel.get());
    target = std::make_unique<PanelRigTarget>(*panel);
    rigctl::RigServerOptions listen;
    listen.port = 0;
    server = std::make_unique<rigctl::RigServer>(*target, listen);
    server->Start();
  }
  void TearDown() override {
    if (server) server->Stop();
    target.reset();
    panel.reset();
  }
  // The client on its own thread while the panel makes lines and serves it.
  // With makeLines false the panel stands still (reads are answered from what
  // it last published, so nothing else is needed).
  std::string Remote(const std::string& commands, bool makeLines = true) {
    std::atomic<bool> done{false};
    std::string out;
    std::thread client([&] {
      out = RunClient(server->Port(), commands);
      done = true;
    });
    for (int i = 0; i < 20000 && !done && makeLines; ++i) {
      panel->NextLine();
      target->Serve();
      host.Advance(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    client.join();
    // A few more lines: the panel takes what was asked last.
    for (int i = 0; i < 3 && makeLines; ++i) {
      panel->NextLine();
      target->Serve();
    }
    return out;
  }
};

TEST_F(RigFixture, TheClientSetsAndReadsFrequencyAndModeAndThePanelFollows) {
  const double within = (panel->Receiver().StartHz() + panel->Receiver().StopHz()) / 2 + 12345;
  const std::string hz = std::to_string(static_cast<long long>(within));
  const std::string out = Remote("F " + hz + " f M USB 2400 m");
  EXPECT_EQ(out, hz + "\nUSB\n2400\n") << out;
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), static_cast<double>(static_cast<long long>(within)));
  EXPECT_EQ(panel->Receiver().GetMode(), PanelReceiver::Mode::USB);
  EXPECT_EQ(panel->Keys()->Mode(), static_cast<int>(PanelReceiver::Mode::USB)) << "the mode key shows it";
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 2400);

  // Read back by a second client: the first answers a read right after its
  // own set from its cache, which knows only the widths dump_state gave.
  EXPECT_EQ(Remote("M SAM 0"), "");
  const std::string sam = Remote("m");
  EXPECT_EQ(sam, "SAM\n8000\n") << "ECSS is the protocol's SAM, at its normal width";
  EXPECT_EQ(panel->Receiver().GetMode(), PanelReceiver::Mode::ECSS);
}

TEST_F(RigFixture, StrengthIsWhatTheSMeterShows) {
  for (int i = 0; i < 30; ++i) {
    panel->NextLine();
    host.Advance(16);
  }
  target->Serve();  // publishes the level the S-meter shows now
  const std::string out = Remote("l STRENGTH", false);
  const double s9 = -73, dbm = panel->Receiver().LevelAtTuning();
  ASSERT_FALSE(out.empty());
  EXPECT_NEAR(std::stod(out), dbm - s9, 0.5) << out << " against " << dbm << " dBm";
}

TEST_F(RigFixture, AFrequencyOutsideTheBandIsRefusedAndChangesNothing) {
  const double before = panel->Receiver().Tuning();
  const std::string out = Remote("F 1 f");
  EXPECT_NE(out.find("Invalid parameter"), std::string::npos) << out;
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), before);
}

}  // namespace
