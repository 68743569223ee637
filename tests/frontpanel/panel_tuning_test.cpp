// Tuning from the readout and the keyboard on the headless host: a frequency
// typed on the readout, the wheel over one of its digits, the step keys, and
// which control the keys reach (the one that shows the focus).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Panel.h"
#include "vcl/Host.h"

namespace {

struct TuningFixture : ::testing::Test {
  THeadlessHost host;
  std::unique_ptr<TFrontPanel> panel;

  void SetUp() override {
    panel = std::make_unique<TFrontPanel>(nullptr, 60);  // the simulated band, 7000 .. 7200 kHz
    host.Show(panel.get());
    host.PaintPending();
    panel->Tune(7131400);
  }
  void TearDown() override { panel.reset(); }

  double Tuning() const { return panel->Receiver().Tuning(); }
  TFrequencyEntry* Readout() const { return panel->Readout(); }
  void ClickOn(TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen({x, y});
    host.Click(p.X, p.Y);
  }
  void Type(const std::string& text) {
    for (char c : text) host.Char(c);
  }
  // Moves the pointer along the readout until it is over character `index`
  // of its text; returns the point (form coordinates), or (-1, -1).
  TPoint OverDigit(int index) {
    for (int x = 0; x < Readout()->Width(); ++x) {
      const TPoint p = Readout()->ClientToScreen({x, Readout()->Height() / 2});
      host.MouseMove(p.X, p.Y);
      if (Readout()->HoverDigit() == index) return p;
    }
    return {-1, -1};
  }
};

TEST_F(TuningFixture, TheReadoutHasTheKeyboardFromTheStartAndShowsIt) {
  EXPECT_EQ(panel->ActiveControl(), Readout());
  EXPECT_TRUE(Readout()->Focused());
  // Up steps the tuning; the RF gain slider, the first slider in the
  // platform's tab order, is not moved by it.
  const int gain = panel->Sliders()->RfGain();
  host.PressKey(VK_UP);
  EXPECT_DOUBLE_EQ(Tuning(), 7132000);
  EXPECT_EQ(panel->Sliders()->RfGain(), gain);
  // Left and Right keep the focus where it shows (and step nothing).
  for (WORD key : {VK_LEFT, VK_RIGHT}) {
    host.PressKey(key);
    EXPECT_EQ(panel->ActiveControl(), Readout());
    EXPECT_DOUBLE_EQ(Tuning(), 7132000);
  }
  // The focus frame is drawn in the readout (the pixels differ focused and not).
  TBitmap* surface = host.Surface();
  const TPoint corner = Readout()->ClientToScreen({2, Readout()->Height() / 2});
  const TColor focused = surface->GetPixelColor(corner.X, corner.Y);
  host.PressKey(VK_TAB);
  EXPECT_FALSE(Readout()->Focused());
  EXPECT_EQ(panel->ActiveControl(), panel->Bookmarks()->List()) << "the bookmarks come next in tab order";
  host.PaintPending();
  EXPECT_NE(surface->GetPixelColor(corner.X, corner.Y), focused);
}

TEST_F(TuningFixture, TypedEntriesTuneOrAreRefusedChangingNothing) {
  struct Case {
    const char* typed;
    bool taken;
    double hz;  // the tuning afterwards
  } cases[] = {
      {"7150", true, 7150000},                               // kHz, as the readout shows
      {"7105.25", true, 7105250},                            // a fraction of a kHz
      {"7.1m", true, 7100000},                               // MHz
      {"7.19M", true, 7190000},   {"7020k", true, 7020000},  // kHz spelt out
      {".5m", false, 7131400},                               // 500 kHz: outside the recording's band
      {"7300", false, 7131400},                              // above the band
      {"1.2.3", false, 7131400},                             // not a number
      {".", false, 7131400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    panel->Tune(7131400);
    ClickOn(Readout(), 5, 5);
    Type(c.typed);
    EXPECT_TRUE(Readout()->Editing());
    EXPECT_EQ(Readout()->Typed(), c.typed);
    host.PressKey(VK_RETURN);
    EXPECT_DOUBLE_EQ(Tuning(), c.hz);
    EXPECT_EQ(Readout()->Editing(), !c.taken) << "a refused entry stays to be edited";
    EXPECT_EQ(Readout()->Refused(), !c.taken);
    if (!c.taken) host.PressKey(VK_ESCAPE);
    EXPECT_FALSE(Readout()->Editing());
    EXPECT_EQ(Readout()->ShownText(), TIndicatorSection::FrequencyText(c.hz));
  }
}

TEST_F(TuningFixture, TypingShowsTheEntryBackspaceEditsEscapeAbandons) {
  TBitmap* surface = host.Surface();
  auto readoutSum = [&] {
    uint64_t sum = 0;
    const TPoint o = Readout()->ClientToScreen({0, 0});
    for (int y = 0; y < Readout()->Height(); ++y)
      for (int x = 0; x < Readout()->Width(); ++x)
        sum = sum * 31 + static_cast<uint64_t>(surface->GetPixelColor(o.X + x, o.Y + y));
    return sum;
  };
  host.PaintPending();
  const uint64_t shown = readoutSum();
  Type("7123");
  EXPECT_EQ(Readout()->ShownText(), "7123_ kHz");
  host.PaintPending();
  const uint64_t typing = readoutSum();
  EXPECT_NE(typing, shown) << "the entry is drawn in place of the tuning";
  host.PressKey(VK_BACK);
  host.PressKey(VK_BACK);
  Type("5m");
  EXPECT_EQ(Readout()->Typed(), "715m");
  EXPECT_EQ(Readout()->ShownText(), "715_ MHz");
  Type("1");  // nothing follows the unit
  EXPECT_EQ(Readout()->Typed(), "715m");
  host.PressKey(VK_RETURN);  // 715 MHz: refused, drawn red
  EXPECT_TRUE(Readout()->Refused());
  host.PaintPending();
  EXPECT_NE(readoutSum(), typing);
  host.PressKey(VK_BACK);  // an edit takes the refusal back
  EXPECT_FALSE(Readout()->Refused());
  host.PressKey(VK_ESCAPE);
  EXPECT_FALSE(Readout()->Editing());
  EXPECT_DOUBLE_EQ(Tuning(), 7131400);
  host.PaintPending();
  EXPECT_EQ(readoutSum(), shown);
  // Leaving the readout abandons what was typed.
  Type("7001");
  host.PressKey(VK_TAB);
  EXPECT_FALSE(Readout()->Editing());
  EXPECT_DOUBLE_EQ(Tuning(), 7131400);
}

TEST_F(TuningFixture, TheWheelOverADigitStepsByItsPlaceValue) {
  // "7131.400 kHz": the characters 0..7 are the number.
  struct Case {
    int index;
    double hzPerNotch;
  } cases[] = {{0, 1e6}, {1, 1e5}, {2, 1e4}, {3, 1e3}, {5, 100}, {6, 10}, {7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    panel->Tune(7131400);
    const TPoint p = OverDigit(c.index);
    ASSERT_GE(p.X, 0) << "the pointer marks the digit it is over";
    host.MouseWheel(p.X, p.Y, -WHEEL_DELTA);                                         // down a notch
    const double expected = c.hzPerNotch >= 1e6 ? 7000000 : 7131400 - c.hzPerNotch;  // the band's edge stops it
    EXPECT_DOUBLE_EQ(Tuning(), expected);
  }
  // Carrying across digits: 7099.500 kHz, one notch up on the units of kHz.
  panel->Tune(7099500);
  const TPoint units = OverDigit(3);
  ASSERT_GE(units.X, 0);
  host.MouseWheel(units.X, units.Y, WHEEL_DELTA);
  EXPECT_DOUBLE_EQ(Tuning(), 7100500);
  EXPECT_EQ(Readout()->ReadoutText(), "7100.500 kHz");
  // A high-resolution wheel's parts add up to notches.
  host.MouseWheel(units.X, units.Y, WHEEL_DELTA / 2);
  EXPECT_DOUBLE_EQ(Tuning(), 7100500);
  host.MouseWheel(units.X, units.Y, WHEEL_DELTA / 2);
  EXPECT_DOUBLE_EQ(Tuning(), 7101500);
  // Over the point, the unit or off the readout: no digit, no step.
  EXPECT_LT(OverDigit(4).X, 0);
  const TPoint away = panel->Spectrum()->ClientToScreen({5, 5});
  host.MouseMove(away.X, away.Y);
  EXPECT_EQ(Readout()->HoverDigit(), -1);
}

TEST_F(TuningFixture, KeysStepByTheChosenStepOnlyWhereTheFocusIs) {
  struct Case {
    size_t stepKey;
    WORD key;
    double hz;
  } cases[] = {
      {2, VK_UP, 7132000},     // 1 kHz, onto the grid
      {2, VK_DOWN, 7131000},   // 1 kHz down, onto the grid
      {1, VK_UP, 7131500},     // 100 Hz
      {0, VK_DOWN, 7131390},   // 10 Hz
      {3, VK_UP, 7135000},     // 5 kHz
      {4, VK_DOWN, 7128000},   // 9 kHz: 792 x 9 kHz
      {5, VK_PRIOR, 7230000},  // ten 10 kHz steps, stopped at the band's edge
      {2, VK_NEXT, 7122000},   // ten 1 kHz steps down, the first onto the grid
      {6, VK_DOWN, 7100000},   // 100 kHz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepKey);
    panel->Tune(7131400);
    ClickOn(panel->Steps()->Key(c.stepKey), 10, 10);
    EXPECT_DOUBLE_EQ(panel->Steps()->Step(), TTuningStepSection::kSteps[c.stepKey]);
    EXPECT_TRUE(panel->Steps()->Key(c.stepKey)->Down());
    ClickOn(panel->Spectrum(), 320, 5);  // the display hands the keyboard to the readout
    EXPECT_TRUE(Readout()->Focused());
    panel->Tune(7131400);
    host.PressKey(c.key);
    EXPECT_DOUBLE_EQ(Tuning(), std::min(c.hz, 7200000.0));
  }
  // On the bookmark list the arrow keys move the list, not the tuning.
  panel->Bookmarks()->List()->SetFocus();
  panel->Tune(7131400);
  host.PressKey(VK_UP);
  host.PressKey(VK_PRIOR);
  EXPECT_DOUBLE_EQ(Tuning(), 7131400);
}

TEST(TuningStep, SteppedLandsOnTheGrid) {
  EXPECT_DOUBLE_EQ(TTuningStepSection::Stepped(7131400, 1000, 1), 7132000);
  EXPECT_DOUBLE_EQ(TTuningStepSection::Stepped(7131400, 1000, -1), 7131000);
  EXPECT_DOUBLE_EQ(TTuningStepSection::Stepped(7131000, 1000, -1), 7130000);
  EXPECT_DOUBLE_EQ(TTuningStepSection::Stepped(7131000, 1000, 10), 7141000);
  EXPECT_DOUBLE_EQ(TTuningStepSection::Stepped(0.1 * 3, 0.1, 1), 0.4) << "a grid point in floating point stays one";
}

}  // namespace
