// The front panel on the zdtest device, driven through its own controls:
// tuning beyond the band moves the device's centre, Ctrl+wheel on the
// displays steps the device's rate with the lines going on, and the RF gain
// slider sets the device's gain (the carrier's level follows it).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "IqReceiver.h"
#include "Panel.h"
#include "SoapyTestDevice.h"
#include "radio/Engine.h"
#include "radio/SoapySource.h"
#include "vcl/Host.h"

namespace {

using namespace soapy_test;

struct PanelOnDevice : ::testing::Test {
  static void SetUpTestSuite() { UseTestModule(); }

  THeadlessHost host;
  std::unique_ptr<TFrontPanel> panel;
  IqReceiver* receiver = nullptr;

  void SetUp() override {
    radio::SoapyOptions device;
    device.args = "driver=zdtest";
    device.rate = kRate;
    device.centerHz = kCenterHz;
    device.gainDb = kMaxGainDb;
    radio::EngineOptions o;
    o.soundDevice = false;
    o.linesPerSecond = 25;
    o.spectrum.points = TFrontPanel::kWaterfallWidth;
    o.spectrum.fftSize = 2048;
    auto iq = std::make_unique<IqReceiver>(std::make_unique<radio::Engine>(radio::OpenSoapySource(device), o));
    receiver = iq.get();
    panel = std::make_unique<TFrontPanel>(nullptr, 25, std::move(iq));
    host.Show(panel.get());
    host.PaintPending();
    panel->Sliders()->RfGainBar()->SetPosition(static_cast<int>(kMaxGainDb) - 10);  // 30 dB
    panel->Start();
  }
  void TearDown() override {
    if (panel) panel->Stop();
    panel.reset();
  }
  // Takes `lines` more lines as the panel's timer would; false when they did
  // not come within a generous time.
  bool Lines(int lines) {
    const uint64_t until = receiver->Engine().State().lines + static_cast<uint64_t>(lines);
    return WaitFor(
               [&] {
                 panel->NextLine();
                 return receiver->Engine().State().lines >= until || receiver->Engine().State().failed;
               },
               30) &&
           !receiver->Engine().State().failed;
  }
};

TEST_F(PanelOnDevice, TuningBeyondTheBandMovesTheDevice) {
  ASSERT_TRUE(panel->Receiver().CanMoveBand());
  ASSERT_TRUE(Lines(2)) << receiver->Engine().Error();
  panel->Tune(kCenterHz + 3e6);  // beyond the upper edge
  EXPECT_DOUBLE_EQ(receiver->Engine().CenterHz(), kCenterHz + 3e6);
  EXPECT_TRUE(Lines(3)) << receiver->Engine().Error();
  panel->Tune(kStationHz);  // back: the device follows again
  EXPECT_DOUBLE_EQ(receiver->Engine().CenterHz(), kStationHz);
  EXPECT_TRUE(Lines(3)) << receiver->Engine().Error();
}

TEST_F(PanelOnDevice, CtrlWheelStepsTheDevicesRate) {
  ASSERT_TRUE(Lines(2)) << receiver->Engine().Error();
  const TPoint at = panel->Waterfall()->ClientToScreen({100, 20});
  host.MouseWheel(at.X, at.Y, -WHEEL_DELTA, TShiftState{ssCtrl});  // narrower
  EXPECT_DOUBLE_EQ(receiver->Engine().SampleRate(), 2.048e6);
  EXPECT_TRUE(Lines(3)) << "the lines go on at the new rate: " << receiver->Engine().Error();
  host.MouseWheel(at.X, at.Y, WHEEL_DELTA, TShiftState{ssCtrl});  // back
  EXPECT_DOUBLE_EQ(receiver->Engine().SampleRate(), 2.4e6);
  EXPECT_TRUE(Lines(3)) << receiver->Engine().Error();
}

TEST_F(PanelOnDevice, TheRfGainSliderSetsTheDevicesGain) {
  panel->Tune(kToneHz);  // the plain carrier, -20 dBFS at the full gain
  ASSERT_TRUE(Lines(10)) << receiver->Engine().Error();
  const double at30 = receiver->Engine().State().channelDbfs;
  panel->Sliders()->RfGainBar()->SetPosition(10);
  ASSERT_TRUE(Lines(10)) << receiver->Engine().Error();
  const double at10 = receiver->Engine().State().channelDbfs;
  EXPECT_NEAR(at30 - at10, 20, 1.5) << at30 << " dBFS at 30 dB, " << at10 << " at 10 dB";
}

}  // namespace
