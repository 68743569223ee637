// The front panel's key section: its layout, its start state, the hooks a
// click fires and the receiver-side setters that fire nothing. The panel is
// a program, not a library, so the section's source is compiled in here.

#include "tools/frontpanel/KeySection.cpp"  // NOLINT(bugprone-suspicious-include)

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/ControlTest.h"

namespace {

using zd_test::FormFixture;

// Member order matters: the section is built from the form and the panel, so both must be declared
// before it. Each test gets a fresh fixture, and so an empty log.
struct SectionFixture : ::testing::Test {
  FormFixture f{420, 90};
  // The extra 8 in each dimension leaves a margin of 4 on every side of the section, which sits at
  // (4, 4) within the panel.
  TCustomControl* panel = f.Make<TCustomControl>(8, 8, TKeySection::kWidth + 8, TKeySection::kHeight + 8);
  TKeySection section{f.form, panel, 4, 4};
  std::vector<std::string> fired;

  void SetUp() override {
    // Both hooks append to one log, so a test can check the order of calls across the two groups.
    // They are connected after the section is built, so the log covers only what happens from here
    // on.
    section.OnMode = [this](int mode) { fired.push_back("mode " + std::to_string(mode)); };
    // The cast drops the decimals that std::to_string would print for a double: 9000.0 is logged
    // as "bandwidth 9000".
    section.OnBandwidth = [this](double hz) { fired.push_back("bandwidth " + std::to_string(static_cast<int>(hz))); };
    f.Paint();
  }
  void Click(TControl* c) {
    // The point (6, 6) is relative to the control and is converted to screen coordinates before
    // the host gets the click.
    const TPoint p = c->ClientToScreen(TPoint(6, 6));
    f.host.Click(p.X, p.Y);
  }
  std::string ModeDowns() const {
    std::string s;
    // The position in the string equals the mode number, so "0000100" means that only mode 4, USB,
    // is down.
    for (int m = modebutt::bAM; m <= modebutt::bDRM; ++m) s += section.ModeKey(m)->Down() ? '1' : '0';
    return s;
  }
  std::string BandwidthDowns() const {
    std::string s;
    for (int i = 0; i < 4; ++i) s += section.BandwidthKey(i)->Down() ? '1' : '0';
    return s;
  }
};

TEST_F(SectionFixture, LayoutAndStartState) {
  EXPECT_EQ(section.Width(), 381);
  EXPECT_EQ(section.Height(), 52);
  const char* names[] = {"AM", "ECSS", "FM", "LSB", "USB", "CW", "DRM"};
  for (int m = modebutt::bAM; m <= modebutt::bDRM; ++m) {
    TModeButt* key = section.ModeKey(m);
    ASSERT_NE(key, nullptr) << names[m];
    EXPECT_EQ(key->Parent(), panel);
    EXPECT_EQ(key->Type(), m);
    // Keys step by 55: DRM, mode 6, starts at 4 + 330 = 334 and must end by 4 + 381 = 385.
    EXPECT_EQ(key->Left(), 4 + 55 * m);
    EXPECT_EQ(key->Top(), 4);
    EXPECT_LE(key->Left() + key->Width(), 4 + section.Width());
  }
  const char* captions[] = {"2.4k", "6k", "9k", "12k"};
  for (int i = 0; i < 4; ++i) {
    TVoButt* key = section.BandwidthKey(i);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Caption(), captions[i]);
    EXPECT_TRUE(key->RadioButton());
    EXPECT_EQ(key->Width(), 59);
    EXPECT_EQ(key->Top() + key->Height(), 4 + section.Height());
    EXPECT_LE(key->Left() + key->Width(), 4 + section.Width());
  }
  EXPECT_EQ(section.ModeKey(-1), nullptr);
  EXPECT_EQ(section.ModeKey(7), nullptr);
  EXPECT_EQ(section.BandwidthKey(4), nullptr);
  EXPECT_EQ(ModeDowns(), "0000100");
  EXPECT_EQ(BandwidthDowns(), "1000");
  EXPECT_EQ(section.Mode(), modebutt::bUSB);
  EXPECT_EQ(section.Bandwidth(), 2400);
  EXPECT_TRUE(fired.empty());
}

TEST_F(SectionFixture, ClicksFireTheHooksAndTheGroupsStayApart) {
  Click(section.ModeKey(modebutt::bAM));
  EXPECT_EQ(ModeDowns(), "1000000");
  EXPECT_EQ(BandwidthDowns(), "1000");
  Click(section.BandwidthKey(2));
  EXPECT_EQ(BandwidthDowns(), "0010");
  EXPECT_EQ(ModeDowns(), "1000000");
  Click(section.BandwidthKey(2));  // again: still down, fired again
  Click(section.ModeKey(modebutt::bDRM));
  EXPECT_EQ(ModeDowns(), "0000001");
  // The repeated bandwidth entry shows that a click on a key already down still reports.
  EXPECT_EQ(fired, (std::vector<std::string>{"mode 0", "bandwidth 9000", "bandwidth 9000", "mode 6"}));
  EXPECT_EQ(section.Mode(), modebutt::bDRM);
  EXPECT_EQ(section.Bandwidth(), 9000);
}

TEST_F(SectionFixture, SettersShowTheReceiverStateWithoutFiring) {
  section.SetMode(modebutt::bCW);
  EXPECT_EQ(ModeDowns(), "0000010");
  section.SetMode(42);  // ignored
  EXPECT_EQ(section.Mode(), modebutt::bCW);
  struct Case {
    double hz;
    const char* downs;
    double shown;
  };
  // Cases run in order on one section, and NaN relies on that: it must leave the 12000 set just
  // before it, a state distinct from the lowest key. Finite values go to the nearest key: 10600 is
  // past the midpoint 10500 between 9000 and 12000, so it selects 12000.
  const Case cases[] = {
      {6000, "0100", 6000},
      {3000, "1000", 2400},  // nearest
      {10600, "0001", 12000},
      {1e12, "0001", 12000},
      {-5, "1000", 2400},
      {std::numeric_limits<double>::infinity(), "0001", 12000},
      {-std::numeric_limits<double>::infinity(), "1000", 2400},
      {12000, "0001", 12000},
      {std::numeric_limits<double>::quiet_NaN(), "0001", 12000},  // ignored
  };
  for (const Case& c : cases) {
    section.SetBandwidth(c.hz);
    EXPECT_EQ(BandwidthDowns(), c.downs) << c.hz;
    EXPECT_EQ(section.Bandwidth(), c.shown) << c.hz;
  }
  EXPECT_TRUE(fired.empty());
}

}  // namespace
