// The panel's receiver settings change what the real receiver does: the AGC
// speed and ECSS side band keys, clicked with the mouse (a level step heard
// through each AGC speed, a carrier with one side band through each side
// band key), and the squelch slider, which is a noise squelch in FM. The
// simulated band keeps what the keys chose.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "IqReceiver.h"
#include "Panel.h"
#include "radio/LoopSource.h"
#include "radio/TestSignals.h"
#include "vcl/Host.h"

namespace {

using radio::AgcSpeed;
using radio::SideBand;
constexpr double kRate = 48000, kCenter = 7100000, kOffset = 5000;

struct KeysPanelFixture : ::testing::Test {
  THeadlessHost host;
  std::unique_ptr<TFrontPanel> panel;
  IqReceiver* receiver = nullptr;

  // The panel on `signal` in a loop, tuned to kOffset; the engine runs on
  // the test's thread (Process), so that the audio is exactly repeatable.
  void Make(std::vector<radio::Sample> signal, std::unique_ptr<TFrontPanel> simulated = nullptr) {
    if (simulated) {
      panel = std::move(simulated);
    } else {
      radio::EngineOptions o;
      o.soundDevice = false;
      o.realTime = false;
      o.linesPerSecond = 50;
      o.spectrum.points = TFrontPanel::kWaterfallWidth;
      o.spectrum.fftSize = 1024;
      auto source = std::make_unique<radio_test::LoopSource>(std::move(signal), kRate, kCenter);
      auto iq = std::make_unique<IqReceiver>(std::make_unique<radio::Engine>(std::move(source), o));
      receiver = iq.get();
      panel = std::make_unique<TFrontPanel>(nullptr, 50, std::move(iq));
    }
    host.Show(panel.get());
    host.PaintPending();
    panel->Tune(kCenter + kOffset);
  }
  void TearDown() override { panel.reset(); }
  void ClickOn(TControl* c) {
    const TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    host.Click(p.X, p.Y);
  }
  // The audio's level (dB) over the last line after `seconds` more signal.
  double AudioDbAfter(double seconds) {
    receiver->Engine().Process(static_cast<uint64_t>(seconds * kRate));
    return receiver->Engine().State().audioDb;
  }
};

// An AM carrier with a 400 Hz tone, 0.6 s strong and 0.6 s 30 dB weaker.
std::vector<radio::Sample> LevelStep() {
  const size_t half = static_cast<size_t>(0.6 * kRate);
  std::vector<radio::Sample> s = radio_test::AmTone(kRate, kOffset, 0.3, 0.5, 400, 2 * half);
  for (size_t i = half; i < s.size(); ++i) s[i] *= 0.0316f;
  return s;
}

TEST_F(KeysPanelFixture, AgcKeysSetHowFastTheLevelRecoversAfterAStep) {
  // 0.1 s after the step down: off stays 30 dB down, fast has recovered
  // (10 ms hang, 25 ms decay), medium and slow have not (their hang and
  // decay are 100 + 150 and 400 + 500 ms), slow the least. The bounds leave
  // room for the gain holding through the whole hang (a steady carrier
  // reached from below may have used it up already).
  struct Case {
    AgcSpeed speed;
    double lowDrop, highDrop;  // the drop in dB 0.1 s after the step
  };
  const Case cases[] = {
      {AgcSpeed::Off, 27, 33}, {AgcSpeed::Fast, -2, 3}, {AgcSpeed::Medium, 4, 33}, {AgcSpeed::Slow, 11, 33}};
  std::vector<double> drops;
  for (const Case& c : cases) {
    SCOPED_TRACE(radio::AgcSpeedName(c.speed));
    Make(LevelStep());
    panel->SelectMode(radio::Mode::AM);
    EXPECT_EQ(panel->AgcKeys()->Speed(), AgcSpeed::Medium);  // as the receiver starts
    ClickOn(panel->AgcKeys()->Key(c.speed));
    EXPECT_EQ(panel->Receiver().Agc(), c.speed);
    for (const AgcSpeed other : TAgcSection::kSpeeds) EXPECT_EQ(panel->AgcKeys()->Key(other)->Down(), other == c.speed);
    const double before = AudioDbAfter(0.55);
    const double after = AudioDbAfter(0.15);
    EXPECT_GT(before - after, c.lowDrop);
    EXPECT_LT(before - after, c.highDrop);
    drops.push_back(before - after);
    panel.reset();
  }
  EXPECT_GE(drops[3], drops[2]) << "slow recovers no sooner than medium";
}

TEST_F(KeysPanelFixture, SideBandKeysChooseWhatEcssHears) {
  // A carrier with a 1 kHz tone in its upper side band only.
  std::vector<radio::Sample> signal = radio_test::Tone(kRate, kOffset, 0.2, static_cast<size_t>(kRate));
  const std::vector<radio::Sample> upper = radio_test::Tone(kRate, kOffset + 1000, 0.1, signal.size());
  for (size_t i = 0; i < signal.size(); ++i) signal[i] += upper[i];
  struct Case {
    SideBand side;
    bool heard;
  };
  for (const Case c : {Case{SideBand::Upper, true}, Case{SideBand::Lower, false}, Case{SideBand::Both, true}}) {
    SCOPED_TRACE(static_cast<int>(c.side));
    Make(signal);
    EXPECT_FALSE(panel->SideBandKeys()->Shown());  // USB at the start
    ClickOn(panel->Keys()->ModeKey(modebutt::bECSS));
    ASSERT_TRUE(panel->SideBandKeys()->Shown());
    host.PaintPending();
    ClickOn(panel->SideBandKeys()->Key(c.side));
    EXPECT_EQ(panel->Receiver().EcssSideBand(), c.side);
    AudioDbAfter(0.5);  // the carrier loop locks
    const double level = AudioDbAfter(0.2);
    if (c.heard)
      EXPECT_GT(level, -30);
    else
      EXPECT_LT(level, -45);
    // Another mode hides the keys and keeps the choice.
    ClickOn(panel->Keys()->ModeKey(modebutt::bAM));
    EXPECT_FALSE(panel->SideBandKeys()->Shown());
    EXPECT_EQ(panel->Receiver().EcssSideBand(), c.side);
    panel.reset();
  }
}

TEST_F(KeysPanelFixture, SimulatedBandKeepsTheKeysChoices) {
  Make({}, std::make_unique<TFrontPanel>(nullptr, 50));
  ClickOn(panel->AgcKeys()->Key(AgcSpeed::Slow));
  EXPECT_EQ(panel->Receiver().Agc(), AgcSpeed::Slow);
  panel->SelectMode(radio::Mode::ECSS);
  host.PaintPending();
  ClickOn(panel->SideBandKeys()->Key(SideBand::Lower));
  EXPECT_EQ(panel->Receiver().EcssSideBand(), SideBand::Lower);
  EXPECT_FALSE(panel->SideBandKeys()->Key(SideBand::Both)->Down());
  // The mode keys and the bandwidth keys are untouched by either group.
  EXPECT_TRUE(panel->Keys()->ModeKey(modebutt::bECSS)->Down());
  EXPECT_EQ(panel->AgcKeys()->Speed(), AgcSpeed::Slow);
}

// In FM the squelch slider sets the noise squelch: noise alone is muted
// however strong, a carrier at 20 dB C/N is heard, and a tighter setting
// asks for more. Outside FM the same slider is the level squelch again.
TEST_F(KeysPanelFixture, SquelchSliderIsANoiseSquelchInFm) {
  const auto fm = [](double cnDb) {
    const size_t n = static_cast<size_t>(kRate / 2);
    std::vector<radio::Sample> s =
        std::isinf(cnDb) ? std::vector<radio::Sample>(n) : radio_test::FmTone(kRate, kOffset, 0.1, 5000, 1000, n);
    radio_test::AddNoise(s, 0.01 / std::pow(10.0, (std::isinf(cnDb) ? 0 : cnDb) / 10) * kRate / 16000);
    return s;
  };
  struct Case {
    double cnDb;
    int setting;
    bool open;
  };
  const Case cases[] = {{-HUGE_VAL, 1, false}, {-HUGE_VAL, 0, true}, {20, 5, true}, {20, 9, false}, {30, 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cnDb << " dB C/N, setting " << c.setting);
    Make(fm(c.cnDb));
    ClickOn(panel->Keys()->ModeKey(modebutt::bFM));
    panel->Sliders()->SetSquelch(c.setting);
    EXPECT_EQ(panel->Receiver().NoiseSquelch() < 0, c.setting > 0);
    AudioDbAfter(0.3);
    EXPECT_EQ(receiver->Engine().State().squelchOpen, c.open);
    if (c.cnDb < 0 && c.setting > 0) {
      // The same noise in AM: its level (far above S1) opens the level squelch.
      ClickOn(panel->Keys()->ModeKey(modebutt::bAM));
      AudioDbAfter(0.1);
      EXPECT_TRUE(receiver->Engine().State().squelchOpen);
    }
    panel.reset();
  }
  // Each step of the slider asks for a cleaner signal.
  Make(fm(20));
  double last = 1;
  for (int setting = 0; setting <= 9; ++setting) {
    panel->Sliders()->SetSquelch(setting);
    EXPECT_LT(panel->Receiver().NoiseSquelch(), last);
    last = panel->Receiver().NoiseSquelch();
  }
}

// The keys start at the receiver's settings (--agc sets the receiver before
// the panel is made).
TEST_F(KeysPanelFixture, KeysStartAtTheReceiversSettings) {
  auto simulated = std::make_unique<SimulatedReceiver>(TFrontPanel::kWaterfallWidth, 7e6, 7.2e6);
  simulated->SetAgc(AgcSpeed::Fast);
  simulated->SetEcssSideBand(SideBand::Upper);
  simulated->SetMode(radio::Mode::ECSS);
  Make({}, std::make_unique<TFrontPanel>(nullptr, 50, std::move(simulated)));
  EXPECT_EQ(panel->AgcKeys()->Speed(), AgcSpeed::Fast);
  EXPECT_TRUE(panel->AgcKeys()->Key(AgcSpeed::Fast)->Down());
  EXPECT_FALSE(panel->AgcKeys()->Key(AgcSpeed::Medium)->Down());
  EXPECT_TRUE(panel->SideBandKeys()->Shown());
  EXPECT_TRUE(panel->SideBandKeys()->Key(SideBand::Upper)->Down());
}

}  // namespace
