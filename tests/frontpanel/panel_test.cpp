// The whole front panel on the headless host: 300 lines with every display
// moving, the keys, sliders and mouse doing their jobs, the passband of each
// mode, and the spectrum drawn where its level ruler says.

#include "Panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "ShownPanel.h"
#include "support/ControlTest.h"
#include "vcl/Host.h"

namespace {

using Mode = SimulatedReceiver::Mode;

// A checksum of a rectangle of the form's surface, to tell pictures apart.
uint64_t Checksum(TBitmap* surface, const TRect& r) {
  uint64_t h = 1469598103934665603ull;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      h = (h ^ static_cast<uint64_t>(surface->GetPixelColor(x, y))) * 1099511628211ull;
  return h;
}

struct PanelFixture : ShownPanel {
  // One line, as the timer makes them at 60 a second, and the host's time
  // with it (the LED blinks on the host's timers).
  void Line() {
    panel->NextLine();
    host.Advance(16);
  }
  // Form coordinates of (x, y) in the display `c` (spectrum or waterfall).
  static TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
  TRect BoundsOnForm(TControl* c) {
    const TPoint o = c->ClientToScreen({0, 0});
    return {o.X, o.Y, o.X + c->Width(), o.Y + c->Height()};
  }
};

TEST_F(PanelFixture, ThreeHundredLinesWithEveryDisplayMoving) {
  std::set<float> meter, audio;
  std::set<int> phase;
  std::set<uint64_t> spectrum, waterfall;
  std::set<std::string> peaks;
  std::set<bool> led, ledPhase;
  TBitmap* surface = host.Surface();
  for (int i = 0; i < 300; ++i) {
    // Half way, the RF gain goes up until the front end clips.
    if (i == 150) panel->Sliders()->SetRfGain(30);
    Line();
    meter.insert(panel->Meter()->Position());
    audio.insert(static_cast<float>(panel->Audio()->Level()));
    phase.insert(panel->PhaseBar()->PhaseMeter()->Value());
    peaks.insert(panel->PeakText());
    led.insert(panel->Indicators()->Clipping());
    if (panel->Indicators()->Clipping()) ledPhase.insert(panel->Indicators()->OverloadLed()->Phase() == 0);
    if (i % 10 == 0) {
      spectrum.insert(Checksum(surface, BoundsOnForm(panel->Spectrum())));
      waterfall.insert(Checksum(surface, BoundsOnForm(panel->Waterfall())));
    }
  }
  EXPECT_EQ(panel->Lines(), 300);
  EXPECT_GT(meter.size(), 20u) << "the S-meter follows the fading";
  EXPECT_GT(audio.size(), 20u) << "the audio meter follows the signal";
  EXPECT_GT(phase.size(), 5u) << "the phase turns";
  EXPECT_GT(peaks.size(), 2u) << "the peak readout moves";
  EXPECT_EQ(spectrum.size(), 30u) << "every spectrum picture differs";
  EXPECT_EQ(waterfall.size(), 30u) << "every waterfall picture differs";
  EXPECT_EQ(led, (std::set<bool>{false, true})) << "dark at 0 dB of gain, clipping at +30";
  EXPECT_EQ(ledPhase, (std::set<bool>{false, true})) << "the overload LED blinks while clipping";
}

// The simulation as though it played to a sound device.
struct SoundingSimulation : SimulatedReceiver {
  using SimulatedReceiver::SimulatedReceiver;
  bool SoundDevice() const override { return true; }
};

// The buffer bar shows the sound device's buffer, and is hidden without one.
TEST(PanelBufferBar, ShowsTheSoundDevicesBufferOnly) {
  for (const bool sound : {false, true}) {
    SCOPED_TRACE(sound ? "sound device" : "none");
    THeadlessHost host;
    std::unique_ptr<PanelReceiver> receiver =
        sound ? std::make_unique<SoundingSimulation>(TFrontPanel::kWaterfallWidth, 7000000, 7200000)
              : std::make_unique<SimulatedReceiver>(TFrontPanel::kWaterfallWidth, 7000000, 7200000);
    TFrontPanel panel(nullptr, 60, std::move(receiver));
    host.Show(&panel);
    std::set<int> buffer;
    for (int i = 0; i < 150; ++i) {
      panel.NextLine();
      host.Advance(16);
      buffer.insert(panel.PhaseBar()->Bar()->Position());
    }
    EXPECT_EQ(panel.PhaseBar()->BarShown(), sound);
    if (sound) {
      EXPECT_GT(buffer.size(), 5u) << "the buffer breathes";
    } else {
      EXPECT_EQ(buffer.size(), 1u) << "a hidden bar is left alone";
    }
  }
}

TEST_F(PanelFixture, AClickOnAModeKeySwitchesTheMode) {
  const struct {
    int key;
    Mode mode;
  } cases[] = {{modebutt::bUSB, Mode::USB},  {modebutt::bCW, Mode::CW}, {modebutt::bLSB, Mode::LSB},
               {modebutt::bAM, Mode::AM},    {modebutt::bFM, Mode::FM}, {modebutt::bDRM, Mode::DRM},
               {modebutt::bECSS, Mode::ECSS}};
  for (const auto& c : cases) {
    ClickOn(panel->Keys()->ModeKey(c.key));
    EXPECT_EQ(panel->Receiver().GetMode(), c.mode) << c.key;
    EXPECT_TRUE(panel->Keys()->ModeKey(c.key)->Down()) << c.key;
  }
}

TEST_F(PanelFixture, BandwidthKeysSetThePassbandDrawnOverTheSpectrum) {
  ClickOn(panel->Keys()->ModeKey(modebutt::bAM));
  for (int i = 0; i < 4; ++i) {
    ClickOn(panel->Keys()->BandwidthKey(i));
    EXPECT_EQ(panel->Receiver().Bandwidth(), TKeySection::kBandwidths[i]) << i;
    host.PaintPending();
    // The passband's shade across the top row of the spectrum, away from the trace.
    const TRect r = BoundsOnForm(panel->Spectrum());
    const int shaded =
        zd_test::CountColor(host.Surface(), {r.Left, r.Top, r.Right, r.Top + 1}, static_cast<TColor>(RGB(28, 52, 84)));
    const double expected = TKeySection::kBandwidths[i] / (panel->Receiver().BinHz());
    EXPECT_NEAR(shaded, expected, 2.5) << "the shade is the bandwidth wide (less the tuning mark)";
  }
}

TEST_F(PanelFixture, ClickDragAndWheelTune) {
  TWFall* w = panel->Waterfall();
  TPaintBox* s = panel->Spectrum();
  const TPoint a = At(w, 100, 50);
  host.Click(a.X, a.Y);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), panel->FrequencyAt(100));
  EXPECT_EQ(panel->Indicators()->FrequencyReadout()->Caption(),
            TIndicatorSection::FrequencyText(panel->FrequencyAt(100)));

  // A drag on the spectrum, running past its right edge.
  const TPoint from = At(s, 300, 40), to = At(s, 420, 60), beyond = At(s, 900, 60);
  host.MouseMove(from.X, from.Y);
  host.MouseDown(from.X, from.Y);
  host.MouseMove(to.X, to.Y);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), panel->FrequencyAt(420));
  host.MouseMove(beyond.X, beyond.Y);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), panel->FrequencyAt(TFrontPanel::kWaterfallWidth - 1));
  host.MouseUp(beyond.X, beyond.Y);
  const double after = panel->Receiver().Tuning();
  const TPoint elsewhere = At(w, 10, 10);
  host.MouseMove(elsewhere.X, elsewhere.Y);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), after) << "a move without the button tunes nothing";

  // The wheel: 100 Hz a notch, 1 kHz with Shift, half notches adding up,
  // and never beyond the band.
  host.Click(a.X, a.Y);
  const double start = panel->Receiver().Tuning();
  host.MouseWheel(a.X, a.Y, WHEEL_DELTA);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), start + 100);
  // Shift: onto the kHz grid first, then two kHz down.
  host.MouseWheel(a.X, a.Y, -2 * WHEEL_DELTA, TShiftState{ssShift});
  const double coarse = std::round((start + 100) / 1000) * 1000 - 2000;
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), coarse);
  host.MouseWheel(a.X, a.Y, WHEEL_DELTA / 2);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), coarse) << "half a notch";
  host.MouseWheel(a.X, a.Y, WHEEL_DELTA / 2);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), coarse + 100) << "two halves";
  const TPoint sp = At(s, 5, 5);
  for (int i = 0; i < 300; ++i) host.MouseWheel(sp.X, sp.Y, -WHEEL_DELTA, TShiftState{ssShift});
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), panel->Receiver().StartHz()) << "the wheel stops at the band's edge";
}

TEST_F(PanelFixture, SlidersAndStartStopDoTheirJobs) {
  for (int i = 0; i < 20; ++i) Line();
  panel->Sliders()->SetVolume(80);
  EXPECT_EQ(panel->Receiver().Volume(), 80);
  panel->Sliders()->SetRfGain(-20);
  EXPECT_EQ(panel->Receiver().RfGain(), -20);
  panel->Sliders()->SetSquelch(9);  // shut for everything below S9
  Line();
  EXPECT_FALSE(panel->Receiver().SquelchOpen());
  EXPECT_EQ(panel->Audio()->Level(), TAnalogMeterSection::kMinDb) << "the squelch mutes the audio meter";
  panel->Sliders()->SetSquelch(0);
  panel->Sliders()->SetVolume(0);
  Line();
  EXPECT_EQ(panel->Audio()->Level(), TAnalogMeterSection::kMinDb) << "no volume, no audio";
  panel->Sliders()->SetVolume(100);
  panel->Sliders()->SetRfGain(0);
  Line();
  EXPECT_GT(panel->Audio()->Level(), TAnalogMeterSection::kMinDb);

  EXPECT_FALSE(panel->Running());
  ClickOn(panel->Buttons()->StartStopKey());
  EXPECT_TRUE(panel->Running());
  ClickOn(panel->Buttons()->StartStopKey());
  EXPECT_FALSE(panel->Running());
}

TEST_F(PanelFixture, TheSpectrumAxisIsTheLevelRulers) {
  // The ruler sits beside the spectrum with the same height, and its ends
  // are the spectrum's top and bottom levels.
  VexVScale* ruler = panel->LevelRuler();
  TPaintBox* s = panel->Spectrum();
  EXPECT_EQ(ruler->Top(), s->Top());
  EXPECT_EQ(ruler->Height(), s->Height());
  EXPECT_EQ(ruler->Left() + ruler->Width(), s->Left());
  EXPECT_EQ(ruler->StartVal(), panel->LevelLow());
  EXPECT_EQ(ruler->StopVal(), panel->LevelHigh());
  EXPECT_EQ(panel->YOf(panel->LevelLow()), s->Height() - 1);
  EXPECT_EQ(panel->YOf(panel->LevelHigh()), 0);
  EXPECT_EQ(panel->YOf(-85), s->Height() / 2);
  EXPECT_EQ(panel->YOf(std::nan("")), s->Height() - 1);
  // The frequency ruler under the waterfall, the waterfall under the spectrum.
  EXPECT_EQ(panel->Waterfall()->Top(), s->Top() + s->Height());
  EXPECT_EQ(panel->FrequencyRuler()->Top(), panel->Waterfall()->Top() + panel->Waterfall()->Height());
}

TEST(ReceiverPassband, EachModeHasItsSidebands) {
  const double f = 7100000;
  const struct {
    Mode mode;
    double bandwidth, low, high;
  } cases[] = {
      {Mode::USB, 2400, f, f + 2400},         {Mode::LSB, 2400, f - 2400, f},
      {Mode::AM, 6000, f - 3000, f + 3000},   {Mode::FM, 12000, f - 6000, f + 6000},
      {Mode::ECSS, 9000, f - 4500, f + 4500}, {Mode::DRM, 9000, f - 4500, f + 4500},
      {Mode::CW, 2400, f - 250, f + 250},  // narrow whatever the key says
      {Mode::CW, 300, f - 150, f + 150},      {Mode::USB, -5, f, f},
      {Mode::AM, std::nan(""), f, f},
  };
  for (const auto& c : cases) {
    const SimulatedReceiver::Band b = SimulatedReceiver::Passband(c.mode, f, c.bandwidth);
    EXPECT_DOUBLE_EQ(b.low, c.low) << SimulatedReceiver::ModeName(c.mode) << " " << c.bandwidth;
    EXPECT_DOUBLE_EQ(b.high, c.high) << SimulatedReceiver::ModeName(c.mode) << " " << c.bandwidth;
  }
}

TEST(ReceiverPassband, TheLevelIsMeasuredInThePassbandOnly) {
  SimulatedReceiver r(640, 7000000, 7200000);
  r.Step();
  // Just above the broadcast carrier at 7.1 MHz: USB does not hear it, LSB does.
  r.SetTuning(7100000 + 2500);
  r.SetBandwidth(2400);
  r.SetMode(Mode::USB);
  const double usb = r.LevelAtTuning();
  r.SetMode(Mode::LSB);
  const double lsb = r.LevelAtTuning();
  EXPECT_GT(lsb, usb + 6);
  // Far outside the band, and not finite: a level, not a crash.
  r.SetTuning(1e300);
  EXPECT_TRUE(std::isfinite(r.LevelAtTuning()));
  r.SetTuning(std::nan(""));
  EXPECT_EQ(r.Tuning(), 1e300) << "a tuning that is not finite is ignored";
}

}  // namespace

namespace {

// Each mode starts at its customary width; the width chosen for a mode is
// kept for it when the user comes back to it.
TEST_F(PanelFixture, EachModeKeepsItsOwnWidth) {
  auto mode = [&](PanelReceiver::Mode m) { ClickOn(panel->Keys()->ModeKey(static_cast<int>(m))); };
  mode(PanelReceiver::Mode::AM);
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 8000);
  EXPECT_DOUBLE_EQ(panel->Keys()->Bandwidth(), 9000) << "the nearest key lights";
  ClickOn(panel->Keys()->BandwidthKey(3));  // 12k
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 12000);
  mode(PanelReceiver::Mode::USB);
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 2700);
  mode(PanelReceiver::Mode::CW);
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 500);
  mode(PanelReceiver::Mode::AM);
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 12000) << "AM's own choice, kept";
  EXPECT_DOUBLE_EQ(panel->Keys()->Bandwidth(), 12000);
}

}  // namespace
