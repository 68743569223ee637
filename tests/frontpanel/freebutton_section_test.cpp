// The front panel's transport keys: clicks switch the states and call the
// hooks, the lamps and the start/stop caption follow the states, a release
// outside changes nothing, and the receiver's own changes call no hook.

#include <gtest/gtest.h>

#include <vector>

#include "FreeButtonSection.h"
#include "support/ControlTest.h"

namespace {

// The member order matters: f is built before section and destroyed after it, so the form exists
// for the section's whole life.
struct SectionFixture : ::testing::Test {
  zd_test::FormFixture f{260, 80, static_cast<TColor>(RGB(48, 52, 58))};
  TFreeButtonSection section{f.form, f.form, 20, 30};
  std::vector<bool> running, recording;

  void SetUp() override {
    // Each hook appends the state it was given, so comparing the whole vector checks the number
    // and order of the calls as well as their values.
    section.OnStartStop = [this](bool on) { running.push_back(on); };
    section.OnRecord = [this](bool on) { recording.push_back(on); };
    f.Paint();
  }
  // The centre of a key in form coordinates.
  TPoint Centre(TFreeButton* key) { return {key->Left() + key->Width() / 2, key->Top() + key->Height() / 2}; }
  void Click(TFreeButton* key) {
    const TPoint p = Centre(key);
    f.host.MouseMove(p.X, p.Y);
    f.host.Click(p.X, p.Y);
  }
};

TEST_F(SectionFixture, PlacesTwoKeysInTwoSchemes) {
  TFreeButton* start = section.StartStopKey();
  TFreeButton* rec = section.RecordKey();
  EXPECT_EQ(start->BoundsRect(), TRect(20, 30, 20 + 83, 30 + 31));
  // The second key starts 8 pixels after the first ends: 20 + 83 + 8 = 111, and it runs to 194, so
  // both keys with their gap are 174 wide.
  EXPECT_EQ(rec->BoundsRect(), TRect(20 + 83 + 8, 30, 20 + 2 * 83 + 8, 30 + 31));
  EXPECT_EQ(TFreeButtonSection::kWidth, 2 * 83 + 8);
  EXPECT_EQ(TFreeButtonSection::kHeight, 31);
  EXPECT_NE(start->CustomColor(), rec->CustomColor());
  EXPECT_TRUE(start->DrawLight());
  EXPECT_TRUE(rec->DrawLight());
  EXPECT_EQ(start->Caption(), "Start");
  EXPECT_EQ(start->BackColor(), static_cast<TColor>(RGB(48, 52, 58))) << "shadows fade into the panel";
}

TEST_F(SectionFixture, ClicksSwitchStatesLampsAndCaption) {
  TFreeButton* start = section.StartStopKey();
  Click(start);
  EXPECT_EQ(running, (std::vector<bool>{true}));
  EXPECT_TRUE(section.Running());
  EXPECT_TRUE(start->LightOn());
  EXPECT_EQ(start->Caption(), "Stop");
  Click(section.RecordKey());
  EXPECT_EQ(recording, (std::vector<bool>{true}));
  EXPECT_TRUE(section.RecordKey()->LightOn());
  Click(start);
  EXPECT_EQ(running, (std::vector<bool>{true, false}));
  EXPECT_FALSE(start->LightOn());
  EXPECT_EQ(start->Caption(), "Start");
  EXPECT_TRUE(section.Recording()) << "the keys are independent";
}

TEST_F(SectionFixture, ReleaseOutsideChangesNothing) {
  TFreeButton* rec = section.RecordKey();
  const TPoint p = Centre(rec);
  f.host.MouseMove(p.X, p.Y);
  f.host.MouseDown(p.X, p.Y);
  // The point (250, 75) is still on the 260 by 80 form but outside the record key, which covers
  // columns 111 to 193 and rows 30 to 60.
  f.host.MouseMove(250, 75);
  f.host.MouseUp(250, 75);
  EXPECT_TRUE(recording.empty());
  EXPECT_FALSE(section.Recording());
  EXPECT_FALSE(rec->LightOn()) << "the lamp keeps showing the state";
}

TEST_F(SectionFixture, ReceiverChangesCallNoHook) {
  section.SetRunning(true);
  section.SetRecording(true);
  EXPECT_TRUE(running.empty());
  EXPECT_TRUE(recording.empty());
  EXPECT_TRUE(section.StartStopKey()->LightOn());
  EXPECT_EQ(section.StartStopKey()->Caption(), "Stop");
  EXPECT_TRUE(section.RecordKey()->LightOn());
  // The click starts from the state SetRunning stored, so it switches true to false, and the
  // single entry also shows that SetRunning itself reported nothing.
  Click(section.StartStopKey());
  EXPECT_EQ(running, (std::vector<bool>{false}));
  EXPECT_FALSE(section.StartStopKey()->LightOn());
}

TEST_F(SectionFixture, LooksAsDrawn) {
  section.SetRunning(true);
  f.Paint();
  // The grabbed area is 194 by 51, which leaves 10 pixels of panel on every side of the keys, so
  // anything drawn around them is compared too.
  const auto picture = f.Grab(TRect(10, 20, 10 + TFreeButtonSection::kWidth + 20, 20 + 31 + 20));
  zd_test::ExpectMatchesReference(picture.get(), "freebutton", "section");
}

}  // namespace
