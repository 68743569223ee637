// The receiver on the zdtest device, through radio::OpenSoapySource and
// radio::Engine as the panel drives them: the station where it should be,
// the band moved by a retune, rate changes with the audio going on, the RF
// gain reaching the device, and a device that fails or disappears while
// streaming reported as the engine's failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SoapyTestDevice.h"
#include "TestSignals.h"
#include "radio/Engine.h"
#include "radio/SoapySource.h"
#include "radio/WavReader.h"

namespace {

using namespace soapy_test;

class LiveEngineTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { UseTestModule(); }

  // Opens the device with `extraArgs` at the centre and the full gain, and an
  // engine on it writing its audio to a file of the test's own.
  void Open(const std::string& extraArgs = "", double centerHz = kCenterHz) {
    radio::SoapyOptions device;
    device.args = "driver=zdtest" + extraArgs;
    device.rate = kRate;
    device.centerHz = centerHz;
    device.gainDb = kMaxGainDb;
    radio::EngineOptions options;
    options.soundDevice = false;
    FAudioPath = radio_test::TestPath("engine", "audio.wav");
    options.audioOutPath = FAudioPath;
    FEngine = std::make_unique<radio::Engine>(radio::OpenSoapySource(device), options);
    FEngine->SetRfGainDb(kMaxGainDb);
    FEngine->SetMode(radio::Mode::AM);
    FEngine->SetTuningHz(kStationHz);
  }

  // Waits until `seconds` more of signal have been processed at the present
  // rate; false when they did not come in time or the source failed.
  bool Play(double seconds) {
    const uint64_t from = FEngine->State().samples;
    const auto wanted = static_cast<uint64_t>(seconds * FEngine->SampleRate());
    return WaitFor(
               [&] {
                 const radio::EngineState s = FEngine->State();
                 return s.failed || s.samples >= from + wanted;
               },
               30 + 4 * seconds) &&
           !FEngine->State().failed;
  }

  // The newest spectrum line's strongest level within a few points of `hz`.
  double LevelNear(double hz) {
    std::vector<float> line;
    radio::EngineState state;
    EXPECT_TRUE(FEngine->TakeLine(0, line, state));
    if (line.empty()) return -200;
    const double at = (hz - FEngine->CenterHz()) / FEngine->SampleRate() * static_cast<double>(line.size()) +
                      static_cast<double>(line.size()) / 2;
    const long last = static_cast<long>(line.size()) - 1;
    const long from = std::clamp(static_cast<long>(at) - 2, 0L, last),
               to = std::clamp(static_cast<long>(at) + 2, 0L, last);
    return *std::max_element(line.begin() + from, line.begin() + to + 1);
  }
  double MedianLevel() {
    std::vector<float> line;
    radio::EngineState state;
    FEngine->TakeLine(0, line, state);
    if (line.empty()) return -200;
    std::nth_element(line.begin(), line.begin() + static_cast<long>(line.size() / 2), line.end());
    return line[line.size() / 2];
  }

  // The audio written so far (the engine stopped and its file closed).
  std::vector<float> Audio() {
    FEngine->Stop();
    EXPECT_TRUE(FEngine->CloseAudioFile()) << FEngine->AudioFileError();
    return radio::ReadWav(FAudioPath).samples;
  }

  // Waits until the channel's level is within 1 dB of `dbfs`: the last
  // level seen.
  double SettleAt(double dbfs) {
    WaitFor([&] { return std::abs(FEngine->State().channelDbfs - dbfs) < 1; }, 20);
    return FEngine->State().channelDbfs;
  }

  std::unique_ptr<radio::Engine> FEngine;
  std::string FAudioPath;
};

TEST_F(LiveEngineTest, ReceivesTheStationWhereItIs) {
  Open();
  EXPECT_TRUE(FEngine->Live());
  EXPECT_EQ(FEngine->SampleRate(), kRate);
  EXPECT_NE(FEngine->Describe().find("centre 100.000 MHz"), std::string::npos) << FEngine->Describe();
  FEngine->Start();
  ASSERT_TRUE(Play(1.5)) << FEngine->Error();
  // The spectrum: both carriers at their places, the rest a low floor.
  EXPECT_GT(LevelNear(kStationHz), -20);
  EXPECT_GT(LevelNear(kToneHz), -30);
  EXPECT_LT(MedianLevel(), -60);
  // The channel: the station's level, its 1 kHz tone in the audio.
  EXPECT_GT(FEngine->State().channelDbfs, -20);
  EXPECT_GT(FEngine->State().audioDb, -30);
  const std::vector<float> audio = Audio();
  ASSERT_GT(audio.size(), 48000u);
  EXPECT_NEAR(radio_test::DominantFrequency(audio, 48000, audio.size() - 24000), kAudioHz, 8);
}

// What the panel does on a tuning beyond the band's edge (MoveBand, then the
// tuning): the device is retuned there, and the carriers stay where they are
// in frequency while the band moves under them.
TEST_F(LiveEngineTest, TuningBeyondTheBandMovesTheDevice) {
  Open("", 98.5e6);  // 97.3 .. 99.7 MHz: both carriers outside the device's filter
  FEngine->Start();
  ASSERT_TRUE(Play(0.5)) << FEngine->Error();
  EXPECT_LT(LevelNear(kStationHz - 1e6), -50);
  EXPECT_LT(FEngine->State().channelDbfs, -50);

  ASSERT_TRUE(FEngine->SetCenterHz(kStationHz));
  FEngine->SetTuningHz(kStationHz);
  ASSERT_TRUE(WaitFor([&] { return FEngine->Describe().find("centre 100.100 MHz") != std::string::npos; }, 20))
      << FEngine->Describe();
  EXPECT_EQ(FEngine->CenterHz(), kStationHz);
  ASSERT_TRUE(Play(1.5)) << FEngine->Error();
  EXPECT_GT(LevelNear(kStationHz), -20);
  EXPECT_GT(LevelNear(kToneHz), -30);  // now 400 kHz below the centre
  EXPECT_GT(FEngine->State().channelDbfs, -20);
  const std::vector<float> audio = Audio();
  ASSERT_GT(audio.size(), 48000u);
  EXPECT_NEAR(radio_test::DominantFrequency(audio, 48000, audio.size() - 24000), kAudioHz, 8);
}

// Each rate the device offers, as Ctrl+wheel steps through them, with the
// station heard after every change; a rate it does not offer is refused and
// the stream goes on at the rate it had.
TEST_F(LiveEngineTest, RateChangesKeepTheAudioGoing) {
  Open();
  const std::vector<double> offered = FEngine->SampleRates();
  EXPECT_EQ(offered, (std::vector<double>{250e3, 1.024e6, 2.048e6, 2.4e6}));
  FEngine->Start();
  ASSERT_TRUE(Play(0.5)) << FEngine->Error();
  double seconds = 0.5;
  for (double rate : {1.024e6, 250e3, 2.048e6, 2.4e6}) {
    SCOPED_TRACE(rate);
    EXPECT_TRUE(FEngine->SetSampleRate(rate));
    EXPECT_EQ(FEngine->SampleRate(), rate);
    EXPECT_TRUE(FEngine->Running());
    ASSERT_TRUE(Play(0.8)) << FEngine->Error();
    seconds += 0.8;
    EXPECT_GT(FEngine->State().channelDbfs, -20);
    EXPECT_GT(FEngine->State().audioDb, -30);
  }
  EXPECT_FALSE(FEngine->SetSampleRate(3e6));
  EXPECT_EQ(FEngine->SampleRate(), 2.4e6);
  ASSERT_TRUE(Play(0.8)) << "after a refused rate: " << FEngine->Error();
  seconds += 0.8;
  EXPECT_GT(FEngine->State().audioDb, -30);
  const std::vector<float> audio = Audio();
  // No stretch of the audio lost at a change (a little is the channel's delay).
  EXPECT_GT(static_cast<double>(audio.size()), 0.95 * 48000 * seconds);
  EXPECT_NEAR(radio_test::DominantFrequency(audio, 48000, audio.size() - 24000), kAudioHz, 8);
}

// The RF gain slider's value reaches the device: the carrier's level in the
// channel follows it dB for dB.
TEST_F(LiveEngineTest, RfGainSetsTheDeviceGain) {
  Open();
  FEngine->SetTuningHz(kToneHz);
  FEngine->Start();
  ASSERT_TRUE(Play(0.5)) << FEngine->Error();
  const double full = FEngine->State().channelDbfs;
  EXPECT_NEAR(full, -20, 3);  // the carrier alone, -20 dBFS at the full gain
  for (double gain : {30.0, 10.0, 0.0, 40.0}) {
    SCOPED_TRACE(gain);
    FEngine->SetRfGainDb(gain);
    EXPECT_NEAR(SettleAt(full - (kMaxGainDb - gain)), full - (kMaxGainDb - gain), 1);
  }
  EXPECT_FALSE(FEngine->State().failed) << FEngine->Error();
}

// A device that fails mid-stream, and one that disappears (sends nothing and
// takes no settings): the engine stops and says why.
TEST_F(LiveEngineTest, ReportsADeviceLostMidStream) {
  struct Case {
    const char* args;
    const char* error;
  } cases[] = {
      {",fail_after=0.5", "the device stopped: STREAM_ERROR (-2)"},
      {",vanish_after=0.5", "the device sends no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Open(c.args);
    FEngine->Start();
    ASSERT_TRUE(WaitFor([&] { return FEngine->State().failed; }, 30));
    EXPECT_EQ(FEngine->Error(), c.error);
    EXPECT_GE(static_cast<double>(FEngine->State().samples), 0.4 * kRate);  // as of the last line
    FEngine.reset();
  }
}

// Opening refuses what the device cannot do, with the device's reason.
TEST_F(LiveEngineTest, RefusesARateTheDeviceDoesNotOffer) {
  radio::SoapyOptions device;
  device.args = "driver=zdtest";
  device.rate = 3e6;
  try {
    radio::OpenSoapySource(device);
    FAIL() << "opened at 3 MS/s";
  } catch (const radio::SourceError& e) {
    EXPECT_NE(std::string(e.what()).find("no such sample rate"), std::string::npos) << e.what();
  }
}

}  // namespace
