// The sliders' shared arithmetic without pixels: thumb placement and the
// mouse mapping (and that they are not inverses), the step rules, moves,
// labels, the tick walk (against a plain loop over every value), the flash
// colour ramp and the thumb-style table.

#include "sliders/SliderModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <set>
#include <vector>

using sliders::Geometry;
using sliders::Range;

namespace {

Geometry NewSliderGeometry() { return Geometry{}; }  // 15 x 100, vertical, thumb 10 x 5

Geometry Horizontal(int w, int h, int tw, int th) {
  Geometry g;
  g.Vertical = false;
  g.Width = w;
  g.Height = h;
  g.ThumbWidth = tw;
  g.ThumbHeight = th;
  return g;
}

Range WithPosition(int32_t p, int32_t min = 0, int32_t max = 100) {
  Range r;
  r.Min = min;
  r.Max = max;
  r.Position = p;
  return r;
}

TEST(SliderPlacement, NewSliderGeometry) {
  const Geometry g = NewSliderGeometry();
  EXPECT_EQ(g.HalfWidth(), 5);
  EXPECT_EQ(g.HalfHeight(), 2);
  EXPECT_EQ(g.ThumbRect(Range{}, false, 0), TRect(2, 94, 12, 99));
  // 95 / 100 as a 32-bit float is 0.949999988: 50 x scale = 47.4999994 rounds to 47.
  EXPECT_EQ(g.PlacementScale(Range{}), 0.95f);
  EXPECT_EQ(g.ThumbRect(WithPosition(50), false, 0).Top, 48);
  EXPECT_EQ(g.ThumbRect(WithPosition(100), false, 0).Top, 0);
  EXPECT_EQ(g.ThumbRect(WithPosition(0), false, 0).Top, 95);
}

TEST(SliderPlacement, PositionsOutsideTheRangeStayInsideTheControl) {
  const Geometry g = NewSliderGeometry();
  EXPECT_EQ(g.ThumbRect(WithPosition(1000), false, 0).Top, 0);
  EXPECT_EQ(g.ThumbRect(WithPosition(-1000), false, 0).Top, 95);
  EXPECT_EQ(g.ThumbRect(WithPosition(INT32_MAX, INT32_MIN, INT32_MAX), false, 0).Top, 0);
  EXPECT_EQ(g.ThumbRect(WithPosition(INT32_MIN, INT32_MIN, INT32_MAX), false, 0).Top, 95);
}

TEST(SliderPlacement, HorizontalRunsFromLeftToRight) {
  const Geometry g = Horizontal(100, 15, 5, 10);  // tsBar1 on the turned new slider
  EXPECT_EQ(g.ThumbRect(WithPosition(0), false, 0), TRect(0, 2, 5, 12));
  EXPECT_EQ(g.ThumbRect(WithPosition(100), false, 0), TRect(95, 2, 100, 12));
  EXPECT_EQ(g.ThumbRect(WithPosition(50), false, 0).Left, 47);
}

TEST(SliderPlacement, DraggingCentresTheThumbOnTheMouse) {
  const Geometry g = NewSliderGeometry();
  EXPECT_EQ(g.ThumbRect(WithPosition(1), true, 40).Top, 38);
  EXPECT_EQ(g.ThumbRect(WithPosition(1), true, 1).Top, 0);     // kept inside
  EXPECT_EQ(g.ThumbRect(WithPosition(1), true, 500).Top, 95);  // kept inside
  const Geometry h = Horizontal(100, 15, 5, 10);
  EXPECT_EQ(h.ThumbRect(WithPosition(1), true, 40).Left, 38);
}

TEST(SliderPlacement, ZeroSpanPutsTheThumbAtTheMinEnd) {
  for (int32_t p : {0, 5, -5, 100}) {
    EXPECT_EQ(NewSliderGeometry().ThumbRect(WithPosition(p, 5, 5), false, 0).Top, 95) << p;
    EXPECT_EQ(Horizontal(100, 15, 5, 10).ThumbRect(WithPosition(p, 5, 5), false, 0).Left, 0) << p;
  }
  EXPECT_EQ(NewSliderGeometry().PlacementScale(WithPosition(5, 5, 5)), 0.0f);
}

TEST(SliderPlacement, ReversedRangeIsClampedIntoTheControl) {
  // Min > Max: the scale is negative; the thumb never leaves the control.
  const Geometry g = NewSliderGeometry();
  for (int32_t p : {-10, 0, 10, 50, 200}) {
    const TRect r = g.ThumbRect(WithPosition(p, 100, 0), false, 0);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Bottom, 100);
  }
}

TEST(SliderMapping, PixelToPosition) {
  const Geometry v = NewSliderGeometry();
  const Range r = WithPosition(1);
  struct Case {
    int y;
    int32_t want;
  };
  // v = (100 - 2 - y) / 98 x 100, rounded, limited to 0 ... 100.
  for (const Case c : {Case{98, 0}, {0, 100}, {49, 50}, {50, 49}, {-20, 100}, {150, 0}, {97, 1}}) {
    EXPECT_EQ(v.NewPosition(r, 0, c.y), c.want) << c.y;
  }
  const Geometry h = Horizontal(100, 15, 5, 10);
  // v = x / 98 x 100.
  for (const Case c : {Case{0, 0}, {98, 100}, {49, 50}, {1, 1}, {-3, 0}, {300, 100}}) {
    EXPECT_EQ(h.NewPosition(r, c.y, 0), c.want) << c.y;
  }
}

TEST(SliderMapping, IsNotTheInverseOfThePlacement) {
  // Position 50 puts the thumb at top 48, its centre at 50; a release there
  // gives 49: the mapping divides by the length less half the thumb.
  const Geometry g = NewSliderGeometry();
  const TRect thumb = g.ThumbRect(WithPosition(50), false, 0);
  EXPECT_EQ(g.NewPosition(WithPosition(50), 0, g.ThumbCentre(thumb)), 49);
  // Horizontally X itself is taken: the thumb's left edge of position 50
  // (47) maps to 48.
  const Geometry h = Horizontal(100, 15, 5, 10);
  EXPECT_EQ(h.NewPosition(WithPosition(50), 47, 0), 48);
}

TEST(SliderMapping, ZeroDivisorAnswersMin) {
  Geometry g = NewSliderGeometry();
  g.Height = 2;  // equal to half the thumb's height
  EXPECT_EQ(g.NewPosition(WithPosition(1, 7, 20), 0, 0), 7);
  Geometry h = Horizontal(5, 15, 10, 5);  // width equal to half the thumb's width
  EXPECT_EQ(h.NewPosition(WithPosition(1, 7, 20), 3, 0), 7);
}

TEST(SliderMapping, FullIntegerRangeDoesNotWrap) {
  const Geometry g = NewSliderGeometry();
  const Range r = WithPosition(0, INT32_MIN, INT32_MAX);
  EXPECT_EQ(g.NewPosition(r, 0, 0), INT32_MAX);
  EXPECT_EQ(g.NewPosition(r, 0, 98), INT32_MIN);
  EXPECT_EQ(g.NewPosition(r, 0, 49), 0);  // the middle: -2^31 + 2^32/2 - 0.5, rounded to even
}

TEST(SliderMapping, ReversedRangeGivesMax) {
  // The result is limited first to at least Min, then to at most Max.
  EXPECT_EQ(NewSliderGeometry().NewPosition(WithPosition(1, 10, 5), 0, 50), 5);
}

TEST(SliderMapping, ReleaseBesideTheThumbMovesOneUnitTowardTheClick) {
  const Geometry v = NewSliderGeometry();
  const Range r = WithPosition(50);
  const TRect thumb = v.ThumbRect(r, false, 0);  // top 48, centre 50
  EXPECT_EQ(v.ReleaseTarget(r, thumb, 0, 10), 51);
  EXPECT_EQ(v.ReleaseTarget(r, thumb, 0, 90), 49);
  EXPECT_EQ(v.ReleaseTarget(r, thumb, 0, 50), 50);
  const Geometry h = Horizontal(100, 15, 5, 10);
  const TRect ht = h.ThumbRect(r, false, 0);  // left 47, centre 49
  EXPECT_EQ(h.ReleaseTarget(r, ht, 10, 0), 49);
  EXPECT_EQ(h.ReleaseTarget(r, ht, 90, 0), 51);
  EXPECT_EQ(h.ReleaseTarget(r, ht, 49, 0), 50);
  // Limited to the range, also from the ends of the integers.
  EXPECT_EQ(v.ReleaseTarget(WithPosition(100), thumb, 0, 0), 100);
  EXPECT_EQ(v.ReleaseTarget(WithPosition(INT32_MAX, 0, INT32_MAX), thumb, 0, 0), INT32_MAX);
  EXPECT_EQ(v.ReleaseTarget(WithPosition(INT32_MIN, INT32_MIN, 0), thumb, 0, 99), INT32_MIN);
}

// ---------------------------------------------------------------- steps

TEST(SliderSteps, RangeChangesSetThePageToATenth) {
  Range r;
  r.SetMax(5);
  EXPECT_EQ(r.StepPage, 1);
  EXPECT_EQ(r.StepLine, 1);
  r.SetMax(30);
  EXPECT_EQ(r.StepPage, 3);
  r.SetMin(-270);  // span 300
  EXPECT_EQ(r.StepPage, 30);
  r.SetMin(40);  // span -10: max(1, -1) = 1, and 1 is above the span, so ignored
  EXPECT_EQ(r.StepPage, 30);
  EXPECT_EQ(r.Min, 40);
  EXPECT_EQ(r.Position, 1);  // never brought into range
  r.SetMin(INT32_MIN);
  r.SetMax(INT32_MAX);
  EXPECT_EQ(r.StepPage, 429496729);
}

TEST(SliderSteps, LineAndPageRules) {
  struct Case {
    const char* what;
    bool line;  // SetStepLine, else SetStepPage
    int32_t value;
    int32_t wantLine, wantPage;
  };
  const Case cases[] = {
      {"line above the page pulls the page up", true, 20, 20, 20},
      {"line equal to the page", true, 10, 10, 10},
      {"line 0 ignored", true, 0, 1, 10},
      {"negative line ignored", true, -3, 1, 10},
      {"line above the span ignored", true, 101, 1, 10},
      {"line equal to the span", true, 100, 100, 100},
      {"page 0 ignored", false, 0, 1, 10},
      {"page above the span ignored", false, 101, 1, 10},
      {"page below the line pulls the line down", false, 5, 1, 5},
      {"page 1", false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    Range r;  // span 100, line 1, page 10
    if (!c.line) r.StepLine = 1;
    if (c.line)
      r.SetStepLine(c.value);
    else
      r.SetStepPage(c.value);
    EXPECT_EQ(r.StepLine, c.wantLine) << c.what;
    EXPECT_EQ(r.StepPage, c.wantPage) << c.what;
  }
  Range r;
  r.SetStepLine(8);
  r.SetStepPage(4);  // pulls the line down to 4
  EXPECT_EQ(r.StepLine, 4);
  EXPECT_EQ(r.StepPage, 4);
}

TEST(SliderSteps, LineNeverExceedsPageUnderRandomAssignments) {
  std::mt19937 random(12);
  Range r;
  for (int i = 0; i < 20000; ++i) {
    const int32_t v = static_cast<int32_t>(random() % 260) - 30;
    switch (random() % 4) {
      case 0: r.SetStepLine(v); break;
      case 1: r.SetStepPage(v); break;
      case 2: r.SetMax(v + 100); break;
      default: r.SetMin(v - 100); break;
    }
    ASSERT_LE(r.StepLine, r.StepPage) << i;
  }
}

TEST(SliderSteps, MoveTargets) {
  struct Case {
    int32_t position;
    int64_t count;
    int32_t want;
  };
  const Case cases[] = {
      {50, 10, 60},
      {95, 10, 100},
      {50, -10, 40},
      {5, -10, 0},
      {150, 10, 100},                               // above Max: up goes to Max
      {-50, -1, 0},                                 // below Min: down goes to Min
      {50, -static_cast<int64_t>(INT32_MIN), 100},  // MoveDown(INT32_MIN) is up
      {50, INT32_MIN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WithPosition(c.position).MoveTarget(c.count), c.want) << c.position;
  EXPECT_EQ(WithPosition(INT32_MAX, 0, INT32_MAX).MoveTarget(INT32_MAX), INT32_MAX);
  EXPECT_EQ(WithPosition(INT32_MIN, INT32_MIN, 0).MoveTarget(INT32_MIN), INT32_MIN);
}

TEST(SliderLabels, CurrentLabel) {
  TStringList labels;
  labels.Add("first");
  labels.Add("second");
  struct Case {
    int32_t min, position;
    const char* want;
  };
  for (const Case c : {Case{1, 1, "first"},
                       {1, 2, "second"},
                       {1, 3, "<Un-Defined>"},
                       {1, 0, "<Un-Defined>"},
                       {INT32_MIN, INT32_MAX, "<Un-Defined>"},
                       {0, 1, "second"}}) {
    EXPECT_EQ(WithPosition(c.position, c.min).CurrentLabel(labels), c.want) << c.min << " " << c.position;
  }
  EXPECT_EQ(Range{}.CurrentLabel(TStringList()), "<Un-Defined>");
}

// ---------------------------------------------------------------- ticks

std::map<int64_t, int> Ticks(const Geometry& g, const Range& r, int32_t frequency, int thickness = 2) {
  std::map<int64_t, int> out;
  sliders::ForEachTick(g, sliders::TrenchFor(g, thickness), r, frequency, [&](int64_t v, int c) { out[v] = c; });
  return out;
}

TEST(SliderTicks, NewSliderMarksTheEvenPositions) {
  const Geometry g = NewSliderGeometry();
  const sliders::Trench t = sliders::TrenchFor(g, 2);
  EXPECT_EQ(t.Left, 5);
  EXPECT_EQ(t.Right, 8);
  EXPECT_EQ(t.Top, 2);
  EXPECT_EQ(t.Bottom, 97);
  const auto ticks = Ticks(g, Range{}, 2);
  EXPECT_EQ(ticks.size(), 51u);
  EXPECT_EQ(ticks.at(0), 96);
  EXPECT_EQ(ticks.at(2), 95);
  EXPECT_EQ(ticks.at(98), 3);
  EXPECT_EQ(ticks.at(100), 2);
  EXPECT_EQ(ticks.count(1), 0u);
}

TEST(SliderTicks, MultiplesOfTheFrequencyNotStepsFromMin) {
  Range r = WithPosition(3, 3, 20);
  const auto ticks = Ticks(NewSliderGeometry(), r, 5);
  std::vector<int64_t> values;
  for (const auto& [v, c] : ticks) values.push_back(v);
  EXPECT_EQ(values, (std::vector<int64_t>{5, 10, 15, 20}));
  EXPECT_EQ(ticks.at(20), 2);  // the last at the trench's end
  // Horizontal: the Max tick at right - 1.
  const Geometry h = Horizontal(100, 15, 5, 10);
  const auto hticks = Ticks(h, r, 5);
  EXPECT_EQ(hticks.at(20), sliders::TrenchFor(h, 2).Right - 1);
  EXPECT_EQ(hticks.at(5), sliders::TrenchFor(h, 2).Left + 11);  // Trunc(2 x 95/17)
}

TEST(SliderTicks, FrequencyZeroAndReversedRangesDrawNone) {
  EXPECT_TRUE(Ticks(NewSliderGeometry(), Range{}, 0).empty());
  EXPECT_TRUE(Ticks(NewSliderGeometry(), WithPosition(1, 10, 0), 2).empty());
}

TEST(SliderTicks, NegativeFrequencyMarksTheSameMultiples) {
  EXPECT_EQ(Ticks(NewSliderGeometry(), WithPosition(0, -7, 9), -3),
            Ticks(NewSliderGeometry(), WithPosition(0, -7, 9), 3));
  // Negative values: the remainder is zero or negative; multiples still count.
  const auto ticks = Ticks(NewSliderGeometry(), WithPosition(0, -7, 9), 3);
  std::vector<int64_t> values;
  for (const auto& [v, c] : ticks) values.push_back(v);
  EXPECT_EQ(values, (std::vector<int64_t>{-6, -3, 0, 3, 6, 9}));
}

TEST(SliderTicks, ZeroSpanHasOneTickAtTheEnd) {
  const auto ticks = Ticks(NewSliderGeometry(), WithPosition(4, 4, 4), 2);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks.at(4), 2);
}

// The walk may skip values whose pixel equals the one before; the set of
// tick pixels must be exactly the one a loop over every value gives.
TEST(SliderTicks, WalkGivesThePixelsOfThePlainLoop) {
  std::mt19937 random(99);
  for (int n = 0; n < 3000; ++n) {
    Geometry g;
    g.Vertical = random() % 2 == 0;
    // From 1: bars shorter than their thumb (a negative scale) too.
    g.Width = 1 + static_cast<int>(random() % 400);
    g.Height = 1 + static_cast<int>(random() % 400);
    const int32_t min = static_cast<int32_t>(random() % 4000) - 2000;
    const int32_t max = min + static_cast<int32_t>(random() % 5000);
    const int32_t frequency = static_cast<int32_t>(random() % 40) - 20;
    Range r = WithPosition(min, min, max);
    const sliders::Trench t = sliders::TrenchFor(g, 2);
    std::set<int> walked;
    sliders::ForEachTick(g, t, r, frequency, [&](int64_t, int c) { walked.insert(c); });
    std::set<int> plain;
    if (frequency != 0) {
      const float scale = g.PlacementScale(r);
      for (int64_t i = min; i <= max; ++i) {
        if (i % frequency != 0) continue;
        const int64_t off = static_cast<int64_t>(static_cast<double>(i - min) * static_cast<double>(scale));
        plain.insert(i == max ? (g.Vertical ? t.Top : t.Right - 1)
                              : static_cast<int>(g.Vertical ? t.Bottom - off - 1 : t.Left + off));
      }
    }
    ASSERT_EQ(walked, plain) << "case " << n << ": " << min << " ... " << max << " every " << frequency;
  }
}

TEST(SliderTicks, HugeRangeIsWalkedByPixels) {
  int calls = 0;
  const Geometry g = NewSliderGeometry();
  sliders::ForEachTick(g, sliders::TrenchFor(g, 2), WithPosition(0, INT32_MIN, INT32_MAX), 1,
                       [&](int64_t, int) { ++calls; });
  EXPECT_GT(calls, 90);
  EXPECT_LE(calls, 96 + 1);  // one call per pixel of the trench, and the Max tick
}

// ---------------------------------------------------------------- flash colour

TEST(SliderFlash, ExamplesOfTheRamp) {
  struct Case {
    int32_t min, max, position;
    int64_t hue;
    TColor colour;
  };
  const Case cases[] = {
      {0, 100, 50, 636, 0x0000FF7C}, {0, 100, 0, 256, 0x00FFFF00},  {0, 100, 100, 1016, 0x000008FF},
      {0, 2, 2, 768, 0x0000FFFF},    {1, 10, 10, 1024, 0x000000FF}, {0, 100, 1, 263, 0x00F8FF00},
  };
  for (const Case& c : cases) {
    const Range r = WithPosition(c.position, c.min, c.max);
    EXPECT_EQ(sliders::FlashHueIndex(r, c.position), c.hue) << c.position;
    EXPECT_EQ(sliders::FlashColorFor(r, c.position), c.colour) << c.position;
  }
  EXPECT_EQ(sliders::kFlashOnColor, sliders::FlashColorFor(Range{}, 1));
}

TEST(SliderFlash, BandsOfTheHueIndex) {
  struct Case {
    int64_t t;
    TColor colour;
  };
  const Case cases[] = {
      {0, 0x00FF0000},    {255, 0x00FFFF00},  {256, 0x00FFFF00},  {511, 0x0000FF00},
      {512, 0x0000FF00},  {767, 0x0000FFFF},  {768, 0x0000FFFF},  {1023, 0x000001FF},
      {1024, 0x000000FF}, {1279, 0x00FF00FF}, {1280, 0x00FF00FF}, {1536, 0x00FF0000},
  };
  for (const Case& c : cases) EXPECT_EQ(sliders::HueColor(c.t), c.colour) << c.t;
}

TEST(SliderFlash, IndicesOutsideTheRampWrapRoundTheCircle) {
  for (int64_t t : std::vector<int64_t>{-1, -256, -1536, 1537, 2000, 1536 * 5 + 700, INT64_MIN / 2, INT64_MAX / 2}) {
    const int64_t wrapped = ((t % 1536) + 1536) % 1536;
    EXPECT_EQ(sliders::HueColor(t), sliders::HueColor(wrapped)) << t;
  }
  // A negative position and one far above the range (Min large) still give a ramp colour.
  EXPECT_EQ(sliders::FlashColorFor(WithPosition(0, 0, 100), -50), sliders::HueColor(256 - 380));
  EXPECT_EQ(sliders::FlashHueIndex(WithPosition(0, 1000, 1100), 1100), 8620);
  EXPECT_EQ(sliders::FlashColorFor(WithPosition(0, 1000, 1100), 1100), sliders::HueColor(8620 % 1536));
  // Max - Min + 1 = 0 would divide by zero: the colour of Min.
  EXPECT_EQ(sliders::FlashHueIndex(WithPosition(0, 5, 4), 7), 256);
  // The extremes of the integers do not overflow.
  EXPECT_EQ(sliders::FlashHueIndex(WithPosition(0, INT32_MIN, INT32_MAX), INT32_MAX), 256 + 383);
}

// ---------------------------------------------------------------- thumb styles

TEST(SliderThumbs, TableAndOrientationPairs) {
  EXPECT_EQ(sliders::Thumb(-1), nullptr);
  EXPECT_EQ(sliders::Thumb(18), nullptr);
  EXPECT_STREQ(sliders::Thumb(2)->Image, "Bar3");
  EXPECT_STREQ(sliders::Thumb(17)->Mask, "StdLeftRightMask");
  struct Pair {
    int vertical, horizontal;
  };
  for (const Pair p : {Pair{2, 0}, {3, 1}, {16, 12}, {15, 10}}) {
    EXPECT_EQ(sliders::HorizontalCounterpart(p.vertical), p.horizontal);
    EXPECT_EQ(sliders::VerticalCounterpart(p.horizontal), p.vertical);
  }
  for (int s : {4, 5, 6, 7, 8, 9, 11, 13, 14, 17, 99}) {
    EXPECT_EQ(sliders::HorizontalCounterpart(s), s);
    EXPECT_EQ(sliders::VerticalCounterpart(s), s);
  }
  // Converting toward the orientation a style already suits changes nothing.
  EXPECT_EQ(sliders::HorizontalCounterpart(0), 0);
  EXPECT_EQ(sliders::VerticalCounterpart(2), 2);
}

}  // namespace
