// The front panel program on the zdtest device: it plays headless and
// writes the station's audio; a device lost mid-stream ends the run with
// status 1 and one line. The same through SoapySDRServer on loopback (the
// antenna on another machine), the panel's controls reaching the device
// over it, and that server going away mid-run.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ProgramRun.h"
#include "SoapyTestDevice.h"
#include "TestSignals.h"
#include "radio/Engine.h"
#include "radio/SoapySource.h"
#include "radio/WavReader.h"

namespace {

using namespace soapy_test;
using radio_test::ProgramResult;
namespace fs = std::filesystem;

std::string OutPath(const std::string& name) { return radio_test::TestPath("frontpanel", name); }

ProgramResult RunFrontpanel(const std::vector<std::string>& args) {
  return radio_test::RunProgram(ZD_FRONTPANEL, args, fs::path(OutPath("run")).parent_path().string());
}

// A headless run on `device` tuned to the station, its audio to `audio`.
std::vector<std::string> ReceiveArgs(const std::string& device, const std::string& audio, int frames) {
  return {"--headless", "--device",    device,   "--rate",   "2.4e6",
          "--center",   "100e6",       "--gain", "40",       "--tune",
          "100.1e6",    "--mode",      "AM",     "--lines",  "25",
          "--no-sound", "--audio-out", audio,    "--frames", std::to_string(frames)};
}

// The audio of a finished run: at least `seconds` of it, carrying the
// station's tone.
void ExpectStation(const std::string& audio, double seconds) {
  const radio::WavData heard = radio::ReadWav(audio);
  ASSERT_GT(static_cast<double>(heard.samples.size()), 48000 * seconds);
  EXPECT_NEAR(radio_test::DominantFrequency(heard.samples, 48000, heard.samples.size() / 2), kAudioHz, 8);
}

class FrontpanelDeviceTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { UseTestModule(); }
};

TEST_F(FrontpanelDeviceTest, PlaysTheDeviceHeadless) {
  const std::string audio = OutPath("audio.wav");
  const ProgramResult r = RunFrontpanel(ReceiveArgs("driver=zdtest", audio, 40));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("frontpanel: playing driver=zdtest: 2.400 MS/s, centre 100.000 MHz"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("frontpanel: received"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  ExpectStation(audio, 1.2);
}

TEST_F(FrontpanelDeviceTest, ADeviceLostMidStreamEndsTheRunWithOneLine) {
  struct Case {
    const char* device;
    const char* message;
  } cases[] = {
      {"driver=zdtest,fail_after=1", "frontpanel: the input stopped: the device stopped: STREAM_ERROR (-2)\n"},
      {"driver=zdtest,vanish_after=1", "frontpanel: the input stopped: the device sends no samples\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    const std::string audio = OutPath("lost.wav");
    const ProgramResult r = RunFrontpanel(ReceiveArgs(c.device, audio, 100000));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.err, c.message);
    // What came before the loss is kept.
    ExpectStation(audio, 0.7);
  }
}

// --- through SoapySDRServer on loopback

// A port nobody listens on now (the kernel's choice for port 0).
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

bool Accepts(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// SoapySDRServer serving the test device on 127.0.0.1 and a port of its own,
// for the test's life. Debian's server ends at once when it cannot reach
// the system's D-Bus (it announces itself through Avahi): it gets a private
// bus of the test's own, with no Avahi on it, which it takes as "not yet".
class RemoteDeviceTest : public FrontpanelDeviceTest {
protected:
  void SetUp() override {
    if (std::string(ZD_SOAPY_SERVER).empty() || std::string(ZD_DBUS_DAEMON).empty())
      GTEST_SKIP() << "no SoapySDRServer (package soapyremote-server) or dbus-daemon, or a sanitizer build";
    char folder[] = "/tmp/zd-soapy-XXXXXX";  // short: a socket's path has at most 107 characters
    ASSERT_NE(mkdtemp(folder), nullptr);
    FBusFolder = folder;
    const std::string bus = FBusFolder + "/bus";
    FBus = std::make_unique<ChildProcess>(
        ZD_DBUS_DAEMON, std::vector<std::string>{"--session", "--nofork", "--address=unix:path=" + bus},
        OutPath("dbus"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(bus); }, 30)) << radio_test::Slurp(FBus->ErrPath());
    FPort = FreePort();
    ASSERT_GT(FPort, 0);
    FServer = std::make_unique<ChildProcess>(
        ZD_SOAPY_SERVER, std::vector<std::string>{"--bind=127.0.0.1:" + std::to_string(FPort)}, OutPath("server"),
        std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + bus});
    ASSERT_TRUE(FServer->Started());
    ASSERT_TRUE(WaitFor([&] { return Accepts(FPort); }, 30)) << radio_test::Slurp(FServer->ErrPath());
  }
  void TearDown() override {
    FServer.reset();
    FBus.reset();
    if (!FBusFolder.empty()) fs::remove_all(FBusFolder);
  }

  std::string Device() const {
    return "driver=remote,remote=127.0.0.1:" + std::to_string(FPort) + ",remote:driver=zdtest";
  }

  int FPort = 0;
  std::string FBusFolder;
  std::unique_ptr<ChildProcess> FBus, FServer;
};

TEST_F(RemoteDeviceTest, ReceivesThroughTheServer) {
  const std::string audio = OutPath("audio.wav");
  const ProgramResult r = RunFrontpanel(ReceiveArgs(Device(), audio, 40));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("frontpanel: playing " + Device() + ": 2.400 MS/s, centre 100.000 MHz"), std::string::npos)
      << r.out;
  ExpectStation(audio, 1.2);
}

// The gain and a retune travel to the device at the server: the carrier's
// level follows the gain, and the band moves to where it was tuned.
TEST_F(RemoteDeviceTest, TheControlsReachTheDeviceThroughTheServer) {
  radio::SoapyOptions device;
  device.args = Device();
  device.gainDb = kMaxGainDb;
  radio::EngineOptions options;
  options.soundDevice = false;
  radio::Engine engine(radio::OpenSoapySource(device), options);
  engine.SetRfGainDb(kMaxGainDb);
  engine.SetTuningHz(kToneHz);
  engine.Start();
  auto level = [&] { return engine.State().channelDbfs; };
  ASSERT_TRUE(WaitFor([&] { return std::abs(level() + 20) < 3 || engine.State().failed; }, 30)) << level();
  engine.SetRfGainDb(kMaxGainDb - 20);
  EXPECT_TRUE(WaitFor([&] { return std::abs(level() + 40) < 3; }, 30)) << level();

  ASSERT_TRUE(engine.SetCenterHz(kToneHz));
  EXPECT_TRUE(WaitFor([&] { return engine.Describe().find("centre 99.700 MHz") != std::string::npos; }, 30))
      << engine.Describe();
  EXPECT_FALSE(engine.State().failed) << engine.Error();
}

TEST_F(RemoteDeviceTest, AServerGoneMidRunIsALostDevice) {
  const std::string audio = OutPath("audio.wav");
  fs::remove(audio);  // a file of an earlier run is no sign of this one
  ChildProcess panel(ZD_FRONTPANEL, ReceiveArgs(Device(), audio, 1000000), OutPath("panel"));
  ASSERT_TRUE(panel.Started());
  // Playing: a second of audio written.
  ASSERT_TRUE(WaitFor(
      [&] {
        std::error_code e;
        return fs::file_size(audio, e) > 96000 && !e;
      },
      30))
      << radio_test::Slurp(panel.ErrPath());
  FServer->Stop(SIGKILL);
  EXPECT_EQ(panel.Wait(60), 1);
  // The panel's one line, among what SoapySDR's remote module logs itself.
  const std::string err = radio_test::Slurp(panel.ErrPath());
  std::vector<std::string> own;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("frontpanel:", 0) == 0) own.push_back(line);
  ASSERT_EQ(own.size(), 1u) << err;
  EXPECT_EQ(own[0], "frontpanel: the input stopped: the device sends no samples") << err;
}

}  // namespace
