// The panel's wide FM key: a key button beside the mode keys that acts as one
// of them (WFM releases the mode keys, a mode key releases WFM), disables the
// bandwidth keys while it is down, and is what rig control's WFM selects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Panel.h"
#include "PanelRigTarget.h"
#include "ShownPanel.h"
#include "support/ControlTest.h"
#include "vcl/Host.h"

namespace {

using Mode = PanelReceiver::Mode;

struct WideFmFixture : ShownPanel {
  void ClickOn(TControl* c) {
    ShownPanel::ClickOn(c);
    host.PaintPending();
  }
  TKeySection& Keys() { return *panel->Keys(); }
  // Which of the eight mode keys are down, AM .. DRM then WFM ("....U...").
  std::string Lit() {
    std::string lit;
    for (int mode = modebutt::bAM; mode <= modebutt::bDRM; ++mode) lit += Keys().ModeKey(mode)->Down() ? "x" : ".";
    return lit + (Keys().WideFmKey()->Down() ? "x" : ".");
  }
};

TEST_F(WideFmFixture, WideFmAndTheModeKeysAreOneGroup) {
  struct Step {
    TControl* (*key)(TKeySection&);
    const char* lit;
    Mode mode;
  };
  const Step steps[] = {
      {[](TKeySection& k) -> TControl* { return k.WideFmKey(); },
       "......."
       "x",
       Mode::WFM},
      {[](TKeySection& k) -> TControl* { return k.ModeKey(modebutt::bFM); },
       "..x...."
       ".",
       Mode::FM},
      {[](TKeySection& k) -> TControl* { return k.WideFmKey(); },
       "......."
       "x",
       Mode::WFM},
      {[](TKeySection& k) -> TControl* { return k.WideFmKey(); },
       "......."
       "x",
       Mode::WFM},  // again: stays
      {[](TKeySection& k) -> TControl* { return k.ModeKey(modebutt::bDRM); },
       "......x"
       ".",
       Mode::DRM},
      {[](TKeySection& k) -> TControl* { return k.ModeKey(modebutt::bAM); },
       "x......"
       ".",
       Mode::AM},
  };
  EXPECT_EQ(Lit(), "x.......");  // the simulated band starts in AM
  for (const Step& s : steps) {
    ClickOn(s.key(Keys()));
    EXPECT_EQ(Lit(), s.lit);
    EXPECT_EQ(panel->Receiver().GetMode(), s.mode);
    EXPECT_EQ(Keys().Mode(), static_cast<int>(s.mode));
  }
}

TEST_F(WideFmFixture, BandwidthKeysRestInWideFm) {
  ClickOn(Keys().ModeKey(modebutt::bUSB));
  ClickOn(Keys().BandwidthKey(1));  // USB at 6 kHz
  ClickOn(Keys().WideFmKey());
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 200000);
  EXPECT_NE(panel->TuningText().find("WFM 200.0 kHz wide"), std::string::npos) << panel->TuningText();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Keys().BandwidthKey(i)->Enabled()) << i;
    EXPECT_FALSE(Keys().BandwidthKey(i)->Down()) << i;
  }
  // A click on one changes nothing (the host passes no click to a disabled
  // key, and the section would ignore one).
  ClickOn(Keys().BandwidthKey(2));
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 200000);
  EXPECT_FALSE(Keys().BandwidthKey(2)->Down());
  EXPECT_TRUE(Keys().WideFmKey()->Down());
  // Back in USB the keys work again and the width chosen for it is back.
  ClickOn(Keys().ModeKey(modebutt::bUSB));
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 6000);
  EXPECT_TRUE(Keys().BandwidthKey(1)->Enabled());
  EXPECT_TRUE(Keys().BandwidthKey(1)->Down());
  EXPECT_FALSE(Keys().WideFmKey()->Down());
}

TEST_F(WideFmFixture, RigControlSelectsWideFm) {
  PanelRigTarget target(*panel);
  bool offered = false;
  for (const auto& m : target.Capabilities().modes) offered = offered || m.mode == rigctl::RigMode::WFM;
  EXPECT_TRUE(offered);
  EXPECT_EQ(target.SetMode(rigctl::RigMode::WFM, rigctl::kPassbandNormal), rigctl::RigError::Ok);
  target.Serve();
  EXPECT_EQ(panel->Receiver().GetMode(), Mode::WFM);
  EXPECT_EQ(Lit(), ".......x");
  const rigctl::RigModeSetting read = target.Mode();
  EXPECT_EQ(read.mode, rigctl::RigMode::WFM);
  EXPECT_EQ(read.passbandHz, 200000);
  // A width wide FM can have is taken; one beyond any is refused.
  EXPECT_EQ(target.SetMode(rigctl::RigMode::WFM, 150000), rigctl::RigError::Ok);
  EXPECT_EQ(target.SetMode(rigctl::RigMode::WFM, 5000000), rigctl::RigError::InvalidParameter);
  EXPECT_EQ(target.SetMode(rigctl::RigMode::FM, 150000), rigctl::RigError::InvalidParameter);
  target.Serve();
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), 150000);
  // And back to narrow FM by the protocol's FM.
  EXPECT_EQ(target.SetMode(rigctl::RigMode::FM, rigctl::kPassbandNormal), rigctl::RigError::Ok);
  target.Serve();
  EXPECT_EQ(Lit(), "..x.....");
}

// A receiver that starts in wide FM (--mode WFM) shows it on the keys.
TEST(WideFmStart, TheKeysShowAReceiverStartedInWideFm) {
  THeadlessHost host;
  auto receiver = std::make_unique<SimulatedReceiver>(TFrontPanel::kWaterfallWidth, 88e6, 108e6);
  receiver->SetMode(Mode::WFM);
  TFrontPanel panel(nullptr, 50, std::move(receiver));
  host.Show(&panel);
  EXPECT_TRUE(panel.Keys()->WideFmKey()->Down());
  EXPECT_FALSE(panel.Keys()->ModeKey(modebutt::bUSB)->Down());
  EXPECT_FALSE(panel.Keys()->BandwidthKey(0)->Enabled());
  EXPECT_DOUBLE_EQ(panel.Receiver().Bandwidth(), 200000);
}

// The section made in code puts WFM under DRM, on a parent of its own inside
// the section's area, and joins it to the mode keys' group all the same.
TEST(WideFmInCode, TheKeyMadeInCodeBelongsToTheModeGroup) {
  zd_test::FormFixture f{420, 90};
  TCustomControl* parent = f.Make<TCustomControl>(8, 8, TKeySection::kWidth + 8, TKeySection::kHeight + 8);
  TKeySection section(f.form, parent, 4, 4);
  std::vector<int> fired;
  section.OnMode = [&](int mode) { fired.push_back(mode); };
  f.Paint();
  TVoButt* wfm = section.WideFmKey();
  ASSERT_NE(wfm, nullptr);
  EXPECT_EQ(wfm->Caption(), "WFM");
  EXPECT_NE(wfm->Parent(), parent);
  EXPECT_EQ(wfm->Parent()->Parent(), parent);
  const TPoint at = wfm->ClientToScreen({0, 0}), drm = section.ModeKey(modebutt::bDRM)->ClientToScreen({0, 0});
  EXPECT_GE(at.X, drm.X);
  EXPECT_LE(at.X + wfm->Width(), drm.X + modebutt::kKeyWidth);
  EXPECT_FALSE(wfm->Down());
  f.host.Click(at.X + 6, at.Y + 6);
  EXPECT_TRUE(wfm->Down());
  EXPECT_FALSE(section.ModeKey(modebutt::bUSB)->Down());
  EXPECT_FALSE(section.BandwidthKey(0)->Enabled());
  EXPECT_EQ(section.Mode(), TKeySection::kWideFm);
  EXPECT_EQ(fired, std::vector<int>{TKeySection::kWideFm});
}

}  // namespace
