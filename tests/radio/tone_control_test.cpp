// The tone control on signals: a low and a high tone's levels move as the
// tilt says, the middle passes the audio unchanged, and the receiver applies
// it to what it hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopSource.h"
#include "TestSignals.h"
#include "radio/Engine.h"
#include "radio/ToneControl.h"
#include "radio/WavReader.h"

namespace {

using namespace radio_test;

constexpr double kAudioRate = 48000;

std::vector<float> Sine(double hz, double a, size_t n) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(a * std::sin(kTwoPi * hz * i / kAudioRate));
  return s;
}

// The gain in dB a setting gives a sine of `hz`, after the filter settled.
double GainDb(double toneDb, double hz) {
  radio::ToneControl tone(kAudioRate);
  tone.SetToneDb(toneDb);
  std::vector<float> s = Sine(hz, 0.1, 48000);
  const double before = Rms(s, 24000);
  for (size_t i = 0; i < s.size(); i += 480) tone.Process(s.data() + i, 480);  // the engine's blocks
  return 20 * std::log10(Rms(s, 24000) / before);
}

TEST(ToneControlTest, LowAndHighTonesMoveAsTheTiltSays) {
  struct Case {
    double toneDb;         // the setting
    double lowDb, highDb;  // expected at 100 Hz and 10 kHz, within 1.5 dB
  } cases[] = {
      {-10, 10, -10}, {-5, 5, -5},   {0, 0, 0},
      {5, -5, 5},     {10, -10, 10}, {25, -10, 10},  // clamped to the end of the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toneDb);
    EXPECT_NEAR(GainDb(c.toneDb, 100), c.lowDb, 1.5);
    EXPECT_NEAR(GainDb(c.toneDb, 10000), c.highDb, 1.5);
    // Around the turnover the tilt stays within its ends.
    EXPECT_LE(std::abs(GainDb(c.toneDb, 1000)), 10.5);
  }
}

TEST(ToneControlTest, TheMiddleAndNonsenseAreFlat) {
  for (double setting : {0.0, double{NAN}, double{INFINITY}}) {
    radio::ToneControl tone(kAudioRate);
    tone.SetToneDb(setting);
    EXPECT_EQ(tone.ToneDb(), 0);
    std::vector<float> s = Sine(300, 0.5, 4800);
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.3f * std::sin(static_cast<float>(i) * 1.7f);
    const std::vector<float> original = s;
    tone.Process(s.data(), s.size());
    for (size_t i = 0; i < s.size(); ++i) ASSERT_NEAR(s[i], original[i], 1e-6) << i;
  }
}

// A change of setting ramps over a block: no sample jumps further than the
// signal itself would.
TEST(ToneControlTest, AChangeDoesNotClick) {
  radio::ToneControl tone(kAudioRate);
  std::vector<float> s = Sine(100, 0.1, 4800);
  tone.Process(s.data(), 2400);
  tone.SetToneDb(-10);  // the bass up by 10 dB
  tone.Process(s.data() + 2400, 2400);
  double largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(double{s[i]} - s[i - 1]));
  // The boosted sine's own largest step: 0.316 * 2 pi 100 / 48000 ~ 0.0042.
  EXPECT_LT(largestStep, 0.006);
}

// Through the receiver: USB hears a tone 200 Hz and one 4 kHz above the
// tuning; treble lifts the high one against the low one, bass the reverse.
TEST(ToneControlTest, TheReceiverAppliesIt) {
  constexpr double kRate = 96000, kCenter = 7100000, kTuning = 10000;
  std::vector<Sample> band = Tone(kRate, kTuning + 200, 0.05, static_cast<size_t>(kRate));
  const std::vector<Sample> high = Tone(kRate, kTuning + 4000, 0.05, band.size());
  for (size_t i = 0; i < band.size(); ++i) band[i] += high[i];
  auto ratioDb = [&](double toneDb) {
    radio::EngineOptions o;
    o.soundDevice = false;
    o.realTime = false;
    o.audioOutPath = (std::string(ZD_TEST_OUT) + "/tone_control.audio.wav");
    std::filesystem::create_directories(ZD_TEST_OUT);
    radio::Engine engine(std::make_unique<LoopSource>(band, kRate, kCenter), o);
    engine.SetMode(radio::Mode::USB);
    engine.SetBandwidthHz(6000);
    engine.SetTuningHz(kCenter + kTuning);
    engine.SetAgc(radio::AgcSpeed::Off);
    engine.SetToneDb(toneDb);
    EXPECT_EQ(engine.ToneDb(), toneDb);
    engine.Process(static_cast<uint64_t>(kRate));
    engine.CloseAudioFile();
    const std::vector<float> audio = radio::ReadWav(o.audioOutPath).samples;
    return 10 * std::log10(ToneShare(audio, kAudioRate, 4000, 12000) / ToneShare(audio, kAudioRate, 200, 12000));
  };
  const double flat = ratioDb(0);
  EXPECT_NEAR(flat, 0, 3);  // the passband treats both alike
  EXPECT_GT(ratioDb(10) - flat, 15);
  EXPECT_LT(ratioDb(-10) - flat, -15);
}

}  // namespace
