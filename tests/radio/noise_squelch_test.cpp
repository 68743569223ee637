// FM's noise squelch through the channel, on signals made here: noise alone
// keeps it shut, a carrier opens it quickly, the threshold decides which
// carriers open it, and neither a signal at the threshold nor a fading one
// makes it chatter. Wide FM's works at its own stage rate.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "radio/Channel.h"
#include "radio/NoiseSquelch.h"
#include "radio/TestSignals.h"

using radio::ChannelReceiver;
using radio::ChannelSettings;
using radio::Mode;
using radio::Sample;

namespace {

constexpr double kRate = 96000;
constexpr double kWidth = 16000;  // narrow FM's channel
constexpr size_t kBlock = 480;    // 5 ms
constexpr double kCarrierPower = 0.01;

// A carrier of 5 kHz deviation by a 1 kHz tone, at `cnDb` over the noise in
// the channel's width; no carrier for a C/N of -inf.
std::vector<Sample> FmSignal(double seconds, double cnDb, unsigned seed = 1, double rate = kRate, double width = kWidth,
                             double deviation = 5000) {
  const auto n = static_cast<size_t>(seconds * rate);
  std::vector<Sample> s = std::isinf(cnDb) ? std::vector<Sample>(n)
                                           : radio_test::FmTone(rate, 0, std::sqrt(kCarrierPower), deviation, 1000, n);
  const double noiseInChannel = kCarrierPower / std::pow(10.0, (std::isinf(cnDb) ? 20 : cnDb) / 10);
  radio_test::AddNoise(s, noiseInChannel * rate / width, seed);
  return s;
}

struct SquelchRun {
  std::vector<bool> open;  // a block at a time
  std::vector<double> noiseDb;
  int Changes() const {
    int n = 0;
    for (size_t i = 1; i < open.size(); ++i) n += open[i] != open[i - 1];
    return n;
  }
};

SquelchRun Listen(ChannelReceiver& rx, const std::vector<Sample>& signal) {
  SquelchRun run;
  std::vector<float> audio(rx.MaxAudio());
  for (size_t at = 0; at + kBlock <= signal.size(); at += kBlock) {
    rx.Process(signal.data() + at, kBlock, audio.data());
    run.open.push_back(rx.SquelchOpen());
    run.noiseDb.push_back(rx.NoiseDb());
  }
  return run;
}

ChannelSettings Fm(double thresholdDb, Mode mode = Mode::FM, double width = kWidth) {
  ChannelSettings s;
  s.mode = mode;
  s.bandwidthHz = width;
  s.noiseSquelchDb = thresholdDb;
  s.volume = 1;
  return s;
}

// Thresholds as the panel's squelch slider sets them (its settings 1, 5, 9).
constexpr double kLoose = -11, kMiddle = -23, kTight = -35;
constexpr size_t kBlocksPerSecond = static_cast<size_t>(kRate / kBlock);

// Noise alone, weak or strong, keeps every threshold shut and the audio
// silent: a level squelch would open on the strong noise.
TEST(NoiseSquelchFm, NoiseAloneKeepsItShut) {
  for (const double threshold : {kLoose, kMiddle, kTight}) {
    for (const double power : {1e-6, 1e-2, 1.0}) {
      SCOPED_TRACE(testing::Message() << threshold << " dB, noise " << power);
      ChannelReceiver rx(kRate, kBlock);
      rx.Configure(Fm(threshold));
      std::vector<Sample> noise(static_cast<size_t>(kRate));
      radio_test::AddNoise(noise, power);
      std::vector<float> audio(rx.MaxAudio());
      bool everOpen = false, silent = true;
      for (size_t at = 0; at + kBlock <= noise.size(); at += kBlock) {
        const size_t n = rx.Process(noise.data() + at, kBlock, audio.data());
        everOpen = everOpen || rx.SquelchOpen();
        for (size_t i = 0; i < n; ++i) silent = silent && audio[i] == 0.0f;
      }
      EXPECT_FALSE(everOpen);
      EXPECT_TRUE(silent);
    }
  }
}

// Noise, then a carrier of 5 kHz deviation at 20 dB C/N: open within 50 ms of
// its start, and the tone is heard.
TEST(NoiseSquelchFm, CarrierOpensItWithinFiftyMilliseconds) {
  std::vector<Sample> signal = FmSignal(0.3, -HUGE_VAL, 2);
  const std::vector<Sample> carrier = FmSignal(0.5, 20, 3);
  const size_t start = signal.size() / kBlock;
  signal.insert(signal.end(), carrier.begin(), carrier.end());
  ChannelReceiver rx(kRate, kBlock);
  rx.Configure(Fm(kMiddle));
  std::vector<float> audio(rx.MaxAudio());
  size_t firstOpen = 0;
  double heard = 0;
  for (size_t block = 0; (block + 1) * kBlock <= signal.size(); ++block) {
    const size_t n = rx.Process(signal.data() + block * kBlock, kBlock, audio.data());
    if (rx.SquelchOpen() && firstOpen == 0) firstOpen = block;
    if (block > start + 20)
      for (size_t i = 0; i < n; ++i) heard = std::max(heard, static_cast<double>(std::fabs(audio[i])));
  }
  ASSERT_GE(firstOpen, start);
  EXPECT_LE(static_cast<double>(firstOpen + 1 - start) * kBlock / kRate, 0.050);
  EXPECT_GT(heard, 0.3);  // 5 kHz of 8 kHz full scale
}

// The threshold decides which carriers open it: a tighter setting asks for a
// cleaner signal. After 200 ms a run is either open throughout or shut.
TEST(NoiseSquelchFm, ThresholdMovesWithTheSetting) {
  struct Case {
    double cnDb, thresholdDb;
    bool open;
  };
  const Case cases[] = {{6, kLoose, true},
                        {6, kMiddle, false},
                        {20, kMiddle, true},
                        {20, kTight, false},
                        {30, kTight, true},
                        {-HUGE_VAL, kLoose, false},
                        {20, radio::NoiseSquelch::kOffDb, true},
                        {-HUGE_VAL, radio::NoiseSquelch::kOffDb, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cnDb << " dB C/N at " << c.thresholdDb << " dB");
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Fm(c.thresholdDb));
    const SquelchRun run = Listen(rx, FmSignal(0.8, c.cnDb));
    for (size_t i = kBlocksPerSecond / 5; i < run.open.size(); ++i) {
      ASSERT_EQ(run.open[i], c.open) << "block " << i << ", noise " << run.noiseDb[i] << " dB";
    }
  }
}

// A carrier whose noise wanders across the threshold (15 dB C/N at the
// middle setting) settles once: the hysteresis keeps it from chattering.
TEST(NoiseSquelchFm, HysteresisKeepsASignalAtTheThresholdSteady) {
  ChannelReceiver rx(kRate, kBlock);
  rx.Configure(Fm(kMiddle + 1.5));
  const SquelchRun run = Listen(rx, FmSignal(3, 15, 4));
  double low = 0, high = -200;
  for (size_t i = kBlocksPerSecond / 5; i < run.noiseDb.size(); ++i) {
    low = std::min(low, run.noiseDb[i]);
    high = std::max(high, run.noiseDb[i]);
  }
  ASSERT_LT(low, kMiddle + 1.5);  // the noise does cross the threshold, both ways
  ASSERT_GT(high, kMiddle + 1.5);
  EXPECT_LE(run.Changes(), 1);
}

// A fading carrier (dropouts of 30 ms every 250 ms) stays open through the
// fades; a carrier gone for good shuts it within the hold and the smoothing.
TEST(NoiseSquelchFm, FadesAreHeldAndALostCarrierShutsIt) {
  std::vector<Sample> carrier = FmSignal(1.5, 20, 5);
  const std::vector<Sample> noise = FmSignal(1.5, -HUGE_VAL, 5);
  const auto period = static_cast<size_t>(0.25 * kRate), fade = static_cast<size_t>(0.03 * kRate);
  for (size_t i = 0; i < carrier.size(); ++i)
    if (i % period < fade) carrier[i] = noise[i];
  const size_t lostAt = carrier.size() / kBlock;
  carrier.insert(carrier.end(), noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(0.3 * kRate));
  ChannelReceiver rx(kRate, kBlock);
  rx.Configure(Fm(kMiddle));
  const SquelchRun run = Listen(rx, carrier);
  for (size_t i = kBlocksPerSecond / 5; i < lostAt; ++i) ASSERT_TRUE(run.open[i]) << "block " << i;
  const auto shutBy = lostAt + static_cast<size_t>(0.12 * kRate / kBlock);
  ASSERT_LT(shutBy, run.open.size());
  for (size_t i = shutBy; i < run.open.size(); ++i) EXPECT_FALSE(run.open[i]) << "block " << i;
}

// The other modes keep the level squelch: noise above its level opens AM,
// whatever the noise squelch's setting.
TEST(NoiseSquelchFm, OtherModesKeepTheLevelSquelch) {
  ChannelReceiver rx(kRate, kBlock);
  ChannelSettings s = Fm(kTight, Mode::AM, 8000);
  s.squelchDbfs = -60;
  rx.Configure(s);
  const SquelchRun run = Listen(rx, FmSignal(0.3, -HUGE_VAL));
  EXPECT_TRUE(run.open.back());
}

// Wide FM: at its own stage rate, noise alone keeps it shut and a carrier of
// 50 kHz deviation at 20 dB C/N in 200 kHz opens it.
TEST(NoiseSquelchWfm, NoiseShutsItACarrierOpensIt) {
  constexpr double kWideRate = 480000, kWide = 200000;
  constexpr size_t kWideBlock = 2400;
  for (const double cn : {-HUGE_VAL, 20.0}) {
    SCOPED_TRACE(cn);
    ChannelReceiver rx(kWideRate, kWideBlock);
    rx.Configure(Fm(kLoose, Mode::WFM, kWide));
    const std::vector<Sample> signal = FmSignal(0.5, cn, 6, kWideRate, kWide, 50000);
    std::vector<float> audio(rx.MaxAudio());
    bool lastOpen = false;
    for (size_t at = 0; at + kWideBlock <= signal.size(); at += kWideBlock) {
      rx.Process(signal.data() + at, kWideBlock, audio.data());
      lastOpen = rx.SquelchOpen();
    }
    EXPECT_EQ(lastOpen, !std::isinf(cn));
  }
}

// Processing with the noise squelch allocates nothing, in either FM.
TEST(NoiseSquelchFm, ProcessingAllocatesNothing) {
  for (const Mode mode : {Mode::FM, Mode::WFM}) {
    ChannelReceiver rx(480000, 2400);
    rx.Configure(Fm(kMiddle, mode, mode == Mode::WFM ? 200000 : kWidth));
    const std::vector<Sample> signal = FmSignal(0.05, 20, 7, 480000);
    std::vector<float> audio(rx.MaxAudio());
    const long before = radio_test::Allocations();
    for (size_t at = 0; at + 2400 <= signal.size(); at += 2400) rx.Process(signal.data() + at, 2400, audio.data());
    EXPECT_EQ(radio_test::Allocations(), before);
  }
}

// Bad input to the squelch itself: non-finite values count as silence of
// the discriminator, not as noise that never ends.
TEST(NoiseSquelchUnit, NonFiniteInputIsSilence) {
  radio::NoiseSquelch squelch(48000, 6000);
  squelch.SetThresholdDb(kMiddle);
  std::vector<float> bad(4800, std::nanf(""));
  bad[10] = HUGE_VALF;
  squelch.Process(bad.data(), bad.size());
  EXPECT_TRUE(squelch.Open());
  EXPECT_LT(squelch.NoiseDb(), kTight);
  squelch.SetThresholdDb(std::nan(""));
  EXPECT_EQ(squelch.ThresholdDb(), radio::NoiseSquelch::kOffDb);
}

}  // namespace
