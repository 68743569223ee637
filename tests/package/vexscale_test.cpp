// Scale rulers: the graduation arithmetic (without pixels) and the rulers'
// drawing, setters and alignment on a headless form.

#include "spectrum/VexScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

using namespace vexscale;

namespace {

// ---------------------------------------------------------------------------
// The graduation: step, label density and first tick.

struct GraduationCase {
  const char* name;
  float start, stop;
  int length;
  bool vertical;
  double step;
  LabelDensity density;
  double first;
  double offset;
};

class GraduationTest : public ::testing::TestWithParam<GraduationCase> {};

TEST_P(GraduationTest, StepDensityAndFirstTick) {
  const GraduationCase& c = GetParam();
  const Graduation g = Graduate(c.start, c.stop, c.length, c.vertical ? kVerticalAxis : kHorizontalAxis);
  ASSERT_TRUE(g.drawable);
  EXPECT_DOUBLE_EQ(g.step, c.step);
  EXPECT_EQ(g.density, c.density);
  EXPECT_DOUBLE_EQ(g.first, c.first);
  EXPECT_NEAR(g.offset, c.offset, 1e-9);
  EXPECT_GE(g.dx, 3.0);
  if (g.step > 0.1) {
    EXPECT_LT(g.step / 10 / g.vpp, 3.0) << "a smaller power of ten would already do";
  }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, GraduationTest,
    ::testing::Values(
        // 5 per pixel: 100 gives 20 pixels, five ticks 100 pixels.
        GraduationCase{"Defaults", 0, 1000, 200, false, 100, LabelDensity::Fives, 0, 0},
        GraduationCase{"NarrowBand", 7000, 7000.5f, 200, false, 0.1, LabelDensity::Fives, 7000, 0},
        GraduationCase{"VerticalNegative", -125, -25, 200, true, 10, LabelDensity::EveryTick, -120, 10},
        // The vertical ruler labels every tick from 20 pixels on.
        GraduationCase{"VerticalDefaults", 0, 1000, 200, true, 100, LabelDensity::EveryTick, 0, 0},
        GraduationCase{"TensOnly", 0, 10, 1000, false, 0.1, LabelDensity::Tens, 0, 0},
        GraduationCase{"NoStepBelowTenth", 0, 1, 1000, false, 0.1, LabelDensity::EveryTick, 0, 0},
        GraduationCase{"Wide", 0, 1e6f, 100, false, 1e5, LabelDensity::Tens, 0, 0},
        // Start half a step past a multiple: the next multiple is first.
        GraduationCase{"StartBetweenTicks", 50, 1050, 200, false, 100, LabelDensity::Fives, 100, 10},
        // Less than 0.0001 of a step past a multiple still counts it (first
        // lies a hair before StartVal).
        GraduationCase{"StartJustPastMultiple", 100.005f, 1100, 200, false, 100, LabelDensity::Fives, 100,
                       (100 - static_cast<double>(100.005f)) / ((1100 - static_cast<double>(100.005f)) / 200)},
        GraduationCase{"StartPastTolerance", 100.02f, 1100, 200, false, 100, LabelDensity::Fives, 200,
                       (200 - static_cast<double>(100.02f)) / ((1100 - static_cast<double>(100.02f)) / 200)},
        GraduationCase{"NegativeStart", -1000, 0, 200, false, 100, LabelDensity::Fives, -1000, 0}),
    [](const ::testing::TestParamInfo<GraduationCase>& p) { return std::string(p.param.name); });

struct DegenerateCase {
  const char* name;
  double start, stop;
  int length;
};

class DegenerateGraduationTest : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateGraduationTest, NothingToGraduate) {
  const DegenerateCase& c = GetParam();
  for (const ScaleAxis* axis : {&kHorizontalAxis, &kVerticalAxis}) {
    const Graduation g = Graduate(c.start, c.stop, c.length, *axis);
    EXPECT_FALSE(g.drawable);
    EXPECT_TRUE(HorizontalTicks(g, c.length, -1000000, 1000000).empty());
    EXPECT_TRUE(VerticalTicks(g, c.length, -1000000, 1000000).empty());
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Bounded, DegenerateGraduationTest,
    ::testing::Values(DegenerateCase{"ZeroLength", 0, 1000, 0}, DegenerateCase{"NegativeLength", 0, 1000, -20},
                      DegenerateCase{"EqualValues", 16777216, 16777216, 200}, DegenerateCase{"Reversed", 10, 5, 200},
                      DegenerateCase{"NaNStart", kNaN, 1000, 200}, DegenerateCase{"NaNStop", 0, kNaN, 200},
                      DegenerateCase{"InfiniteStart", -kInf, 0, 200}, DegenerateCase{"InfiniteStop", 0, kInf, 200},
                      // The span of the whole float range overflows nothing in double.
                      DegenerateCase{"MinLengthHugeSpan", -kInf, kInf, 1}),
    [](const ::testing::TestParamInfo<DegenerateCase>& p) { return std::string(p.param.name); });

TEST(Graduation, WholeFloatRangeIsBoundedAndSparse) {
  const double big = std::numeric_limits<float>::max();
  const Graduation g = Graduate(-big, big, 1, kHorizontalAxis);
  ASSERT_TRUE(g.drawable);
  EXPECT_GE(g.dx, 3.0);
  EXPECT_LE(HorizontalTicks(g, 1, -10, 10).size(), 1u);
}

TEST(Graduation, TinyRangeKeepsTheTenthStep) {
  const Graduation g = Graduate(0, 1e-6, 200, kHorizontalAxis);
  ASSERT_TRUE(g.drawable);
  EXPECT_DOUBLE_EQ(g.step, 0.1);
  const std::vector<Tick> ticks = HorizontalTicks(g, 200, 0, 199);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].pos, 0);
  EXPECT_TRUE(ticks[0].labelled);
}

// ---------------------------------------------------------------------------
// Ticks: positions, lengths, labels.

struct ExpectedTick {
  int pos;
  int length;
  bool labelled;
  double value;
};

void ExpectTicks(const std::vector<Tick>& got, const std::vector<ExpectedTick>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i));
    EXPECT_EQ(got[i].pos, want[i].pos);
    EXPECT_EQ(got[i].length, want[i].length);
    EXPECT_EQ(got[i].labelled, want[i].labelled);
    EXPECT_NEAR(got[i].value, want[i].value, 1e-9);
  }
}

TEST(Ticks, DefaultHorizontalRuler) {
  const Graduation g = Graduate(0, 1000, 200, kHorizontalAxis);
  // The tick for 1000 would lie at x = 200, outside the ruler.
  ExpectTicks(HorizontalTicks(g, 200, INT32_MIN, INT32_MAX), {{0, 8, true, 0},
                                                              {20, 4, false, 100},
                                                              {40, 4, false, 200},
                                                              {60, 4, false, 300},
                                                              {80, 4, false, 400},
                                                              {100, 6, true, 500},
                                                              {120, 4, false, 600},
                                                              {140, 4, false, 700},
                                                              {160, 4, false, 800},
                                                              {180, 4, false, 900}});
}

TEST(Ticks, NarrowBandLabelsHalves) {
  const Graduation g = Graduate(7000, 7000.5f, 200, kHorizontalAxis);
  ExpectTicks(HorizontalTicks(g, 200, INT32_MIN, INT32_MAX), {{0, 8, true, 7000},
                                                              {40, 4, false, 7000.1},
                                                              {80, 4, false, 7000.2},
                                                              {120, 4, false, 7000.3},
                                                              {160, 4, false, 7000.4}});
}

TEST(Ticks, VerticalRulerRunsUpwards) {
  const Graduation g = Graduate(-125, -25, 200, kVerticalAxis);
  ExpectTicks(VerticalTicks(g, 200, INT32_MIN, INT32_MAX), {{190, 4, true, -120},
                                                            {170, 4, true, -110},
                                                            {150, 8, true, -100},
                                                            {130, 4, true, -90},
                                                            {110, 4, true, -80},
                                                            {90, 4, true, -70},
                                                            {70, 4, true, -60},
                                                            {50, 6, true, -50},
                                                            {30, 4, true, -40},
                                                            {10, 4, true, -30}});
}

TEST(Ticks, VerticalDefaultsStopAboveTheTop) {
  // y = 200 - k * 20 while y > 0: the tick for 1000 (y = 0) is not drawn.
  const std::vector<Tick> ticks = VerticalTicks(Graduate(0, 1000, 200, kVerticalAxis), 200, INT32_MIN, INT32_MAX);
  ASSERT_EQ(ticks.size(), 10u);
  EXPECT_EQ(ticks.front().pos, 200);
  EXPECT_EQ(ticks.back().pos, 20);
  EXPECT_EQ(ticks.back().value, 900);
}

// The horizontal ruler counts a quotient as whole only when its magnitude
// exceeds a whole number by less than 0.0001; the vertical ruler counts
// both sides.
struct WholeCase {
  double value;
  int horizontalLength;
  int verticalLength;
};

class WholeTestTable : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeTestTable, TickLength) {
  const WholeCase& c = GetParam();
  Graduation h = Graduate(0, 100, 1000, kHorizontalAxis);  // step 1 (10 pixels), tens labelled
  Graduation v = Graduate(0, 100, 1000, kVerticalAxis);
  ASSERT_DOUBLE_EQ(h.step, 1);
  ASSERT_DOUBLE_EQ(v.step, 1);
  const Tick th = MarkTick(h, c.value);
  const Tick tv = MarkTick(v, c.value);
  EXPECT_EQ(th.length, c.horizontalLength);
  EXPECT_EQ(tv.length, c.verticalLength);
  // Tens density: the labels go with the ten-test alone.
  EXPECT_EQ(th.labelled, std::fabs(c.value / 10 - std::trunc(c.value / 10)) < kEps);
}

INSTANTIATE_TEST_SUITE_P(Quotients, WholeTestTable,
                         ::testing::Values(WholeCase{10, 8, 8}, WholeCase{5, 6, 6}, WholeCase{7, 4, 4},
                                           WholeCase{10.0002, 8, 8},   // just above: both count it
                                           WholeCase{9.9998, 4, 8},    // just below: only the vertical one
                                           WholeCase{-10.0002, 8, 8},  // magnitude just above
                                           WholeCase{-9.9998, 4, 8},   // magnitude just below
                                           WholeCase{5.0003, 6, 6}, WholeCase{4.9997, 4, 6},
                                           // 1.0001 - 1 falls just below the tolerance, 2.0002 - 2
                                           // does not: ten without five is 4 + 2.
                                           WholeCase{10.001, 6, 6}, WholeCase{10.0011, 4, 4}));

TEST(Ticks, LabelTexts) {
  EXPECT_EQ(LabelText(500, false), "500");
  EXPECT_EQ(LabelText(500, true), "-500");
  EXPECT_EQ(LabelText(0, true), "0");
  EXPECT_EQ(LabelText(7000.1, false), "7000.1");
  EXPECT_EQ(LabelText(-120, true), "120");
  // Differences from zero below 0.0001 read as zero, in either direction.
  EXPECT_EQ(LabelText(-2.7755575615628914e-17, false), "0");
  EXPECT_EQ(LabelText(0.00009, true), "0");
  EXPECT_EQ(LabelText(0.0002, false), "0.0002");
  EXPECT_EQ(LabelText(123456789, false), "1.2345679E+8");
}

// Only the ticks in the window are visited, and they are exactly the ticks
// of the whole ruler that fall there.
TEST(Ticks, WindowIsASliceOfTheWholeRuler) {
  const Graduation h = Graduate(-3.3f, 1234.5f, 5000, kHorizontalAxis);
  const Graduation v = Graduate(-3.3f, 1234.5f, 5000, kVerticalAxis);
  const std::vector<Tick> hall = HorizontalTicks(h, 5000, INT32_MIN, INT32_MAX);
  const std::vector<Tick> vall = VerticalTicks(v, 5000, INT32_MIN, INT32_MAX);
  ASSERT_GT(hall.size(), 1000u);
  for (auto [lo, hi] : std::vector<std::pair<int, int>>{
           {0, 0}, {1, 2}, {17, 400}, {2500, 2507}, {4990, 6000}, {-50, 3}, {4999, 4999}, {5000, 9000}}) {
    SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
    std::vector<Tick> hwant, vwant;
    for (const Tick& t : hall)
      if (t.pos >= lo && t.pos <= hi) hwant.push_back(t);
    for (const Tick& t : vall)
      if (t.pos >= lo && t.pos <= hi) vwant.push_back(t);
    std::vector<ExpectedTick> he, ve;
    for (const Tick& t : hwant) he.push_back({t.pos, t.length, t.labelled, t.value});
    for (const Tick& t : vwant) ve.push_back({t.pos, t.length, t.labelled, t.value});
    ExpectTicks(HorizontalTicks(h, 5000, lo, hi), he);
    ExpectTicks(VerticalTicks(v, 5000, lo, hi), ve);
  }
}

TEST(Ticks, HugeRulerVisitsOnlyTheWindow) {
  const Graduation g = Graduate(0, 1e9f, INT32_MAX, kHorizontalAxis);
  ASSERT_TRUE(g.drawable);
  const std::vector<Tick> ticks = HorizontalTicks(g, INT32_MAX, 2000000000, 2000000100);
  EXPECT_FALSE(ticks.empty());
  EXPECT_LE(ticks.size(), 100u / 3 + 2);
  for (const Tick& t : ticks) EXPECT_GE(t.pos, 2000000000);
  const std::vector<Tick> vticks = VerticalTicks(Graduate(0, 1e9f, INT32_MAX, kVerticalAxis), INT32_MAX, 0, 100);
  EXPECT_FALSE(vticks.empty());
  EXPECT_LE(vticks.size(), 100u / 3 + 2);
}

// Positions come from the first tick by one multiplication, so a long
// ruler does not drift: the last tick of a 1 000 000-pixel ruler over
// 0 .. 100000 (0.1 per pixel, step 1) is exactly at 999990.
TEST(Ticks, NoAccumulatedDrift) {
  const Graduation g = Graduate(0, 100000, 1000000, kHorizontalAxis);
  ASSERT_DOUBLE_EQ(g.step, 1);
  const std::vector<Tick> ticks = HorizontalTicks(g, 1000000, 999900, 1000000);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.back().pos, 999990);
  EXPECT_NEAR(ticks.back().value, 99999, 1e-6);
}

// ---------------------------------------------------------------------------
// Centimetres.

TEST(Centimetres, TicksEveryTwoMillimetresAt96Dpi) {
  const std::vector<CentimetreTick> ticks = CentimetreTicks(200, 96, INT32_MIN, INT32_MAX);
  ASSERT_EQ(ticks.size(), 27u);  // 26 x 7.559 = 196.5 < 200 <= 27 x 7.559
  const double d = 96 / 12.7;
  double x = 0;
  for (size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].index, static_cast<int64_t>(i));
    EXPECT_EQ(ticks[i].pos, Round(x));
    x += d;
  }
  EXPECT_EQ(ticks[5].pos, 38);   // the first centimetre
  EXPECT_EQ(ticks[10].pos, 76);  // the second
}

TEST(Centimetres, WindowAndBadResolution) {
  const std::vector<CentimetreTick> all = CentimetreTicks(1000, 96, INT32_MIN, INT32_MAX);
  const std::vector<CentimetreTick> some = CentimetreTicks(1000, 96, 300, 400);
  ASSERT_FALSE(some.empty());
  size_t j = 0;
  for (const CentimetreTick& t : all) {
    if (t.pos < 300 || t.pos > 400) continue;
    ASSERT_LT(j, some.size());
    EXPECT_EQ(some[j].pos, t.pos);
    EXPECT_EQ(some[j].index, t.index);
    ++j;
  }
  EXPECT_EQ(j, some.size());
  EXPECT_TRUE(CentimetreTicks(1000, 0, 0, 1000).empty());
  EXPECT_TRUE(CentimetreTicks(1000, -96, 0, 1000).empty());
  EXPECT_TRUE(CentimetreTicks(0, 96, 0, 1000).empty());
  EXPECT_TRUE(CentimetreTicks(-5, 96, 0, 1000).empty());
  // A window far along a huge ruler is reached without visiting every tick.
  const std::vector<CentimetreTick> far = CentimetreTicks(INT32_MAX, 96, 2000000000, 2000000050);
  ASSERT_FALSE(far.empty());
  EXPECT_NEAR(static_cast<double>(far.front().index), 2000000000 / (96 / 12.7), 8);
}

// ---------------------------------------------------------------------------
// The rulers on a form.

// A white form with one ruler at (kLeft, kTop).
constexpr int kLeft = 10, kTop = 20;

class RulerForm : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->SetColor(clWhite);
  }

  template <class R>
  R* Place() {
    R* r = new R(form.get());
    r->SetParent(form.get());
    r->SetLeft(kLeft);
    r->SetTop(kTop);
    return r;
  }

  void PaintAll() {
    form->Invalidate();
    form->PaintPendingRegions();
  }

  // A pixel of the ruler, in its own coordinates.
  TColor At(int x, int y) const { return form->Surface()->GetPixelColor(kLeft + x, kTop + y); }
  bool Black(int x, int y) const { return At(x, y) == clBlack; }

  // Black pixels inside a rectangle of the ruler.
  int BlackIn(const TRect& r) const {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Black(x, y) ? 1 : 0;
    return n;
  }

  // The extent of a text in the default font (which the rulers never change).
  static SIZE Extent(const std::string& text) {
    TBitmap scratch(1, 1);
    return scratch.Canvas()->TextExtent(text);
  }

  // The box a label of `text` fills at (x, y), cut to the ruler's interior.
  static TRect LabelBox(int x, int y, const std::string& text, int width, int height) {
    const SIZE e = Extent(text);
    return TRect(x, y, x + e.cx, y + e.cy).Intersect(TRect(1, 1, width - 1, height - 1));
  }

  std::unique_ptr<TForm> form;
};

TEST_F(RulerForm, HorizontalDefaultsBottom) {
  VexHScale* r = Place<VexHScale>();
  PaintAll();
  // Background and frame.
  EXPECT_EQ(At(50, 5), clYellow);
  for (int x : {0, 57, 199}) {
    EXPECT_TRUE(Black(x, 0));
    EXPECT_TRUE(Black(x, 32));
  }
  for (int y : {0, 16, 32}) {
    EXPECT_TRUE(Black(0, y));
    EXPECT_TRUE(Black(199, y));
  }
  EXPECT_EQ(form->Surface()->GetPixelColor(kLeft + 200, kTop + 10), clWhite);
  // Ticks rise from the bottom edge (y = 33, outside) to Height - length,
  // which is not drawn: length 4 covers rows 30..32, 6 (at 500) rows 28..32.
  for (int x : {20, 40, 60, 80, 120, 140, 160, 180}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Black(x, 30));
    EXPECT_FALSE(Black(x, 29));
  }
  EXPECT_TRUE(Black(100, 28));
  EXPECT_FALSE(Black(100, 27));
  // Between ticks nothing.
  EXPECT_FALSE(Black(30, 30));
  // Labels "0" and "500" at (x - 3, Height - 20); none elsewhere.
  EXPECT_GT(BlackIn(LabelBox(97, 13, "500", 200, 33)), 0);
  EXPECT_GT(BlackIn(LabelBox(-3, 13, "0", 200, 33)), 0);
  for (int x : {20, 40, 60, 80, 120, 140, 160, 180}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(BlackIn(LabelBox(x - 3, 13, "100", 200, 33)), 0);
  }
  EXPECT_EQ(r->Width(), 200);
  EXPECT_EQ(r->Height(), 33);
}

TEST_F(RulerForm, HorizontalTop) {
  VexHScale* r = Place<VexHScale>();
  r->SetPosition(posTop);
  PaintAll();
  // Ticks hang from y = 1: rows 1 .. length - 1.
  for (int x : {20, 40, 160, 180}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Black(x, 1));
    EXPECT_TRUE(Black(x, 3));
    EXPECT_FALSE(Black(x, 4));
  }
  EXPECT_TRUE(Black(100, 5));
  EXPECT_FALSE(Black(100, 6));
  EXPECT_GT(BlackIn(LabelBox(97, 8, "500", 200, 33)), 0);
  EXPECT_EQ(BlackIn(LabelBox(37, 8, "200", 200, 33)), 0);
  // Nothing at the bottom edge but the frame.
  EXPECT_FALSE(Black(20, 31));
}

TEST_F(RulerForm, HorizontalReverseNegatesLabels) {
  VexHScale* r = Place<VexHScale>();
  PaintAll();
  const TRect wide = LabelBox(97, 13, "-500", 200, 33);
  int plainLeft = 1000;
  for (int x = wide.Left; x < wide.Right; ++x)
    for (int y = wide.Top; y < wide.Bottom; ++y)
      if (Black(x, y)) plainLeft = std::min(plainLeft, x);
  r->SetReverse(true);  // paints at once
  int reversedLeft = 1000, reversedRight = 0, plainRight = 0;
  for (int x = wide.Left; x < wide.Right; ++x)
    for (int y = wide.Top; y < wide.Bottom; ++y)
      if (Black(x, y)) {
        reversedLeft = std::min(reversedLeft, x);
        reversedRight = std::max(reversedRight, x);
      }
  r->SetReverse(false);
  for (int x = wide.Left; x < wide.Right; ++x)
    for (int y = wide.Top; y < wide.Bottom; ++y)
      if (Black(x, y)) plainRight = std::max(plainRight, x);
  // "-500" starts where "500" did and runs one minus sign further.
  EXPECT_EQ(reversedLeft, plainLeft);
  EXPECT_GE(reversedRight - plainRight, Extent("-").cx - 1);
  // Ticks are unchanged.
  EXPECT_TRUE(Black(100, 28));
  EXPECT_FALSE(Black(100, 27));
}

TEST_F(RulerForm, HorizontalNarrowBand) {
  VexHScale* r = Place<VexHScale>();
  r->SetHStop(7000.5f);
  r->SetHStart(7000);
  PaintAll();
  EXPECT_EQ(r->StartVal(), 7000.0f);
  EXPECT_EQ(r->StopVal(), 7000.5f);
  // Only 7000, a multiple of ten steps, is labelled; the others are 4 long.
  for (int x : {40, 80, 120, 160}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Black(x, 30));
    EXPECT_FALSE(Black(x, 29));
    EXPECT_EQ(BlackIn(LabelBox(x - 3, 13, "7000.1", 200, 33)), 0);
  }
  EXPECT_GT(BlackIn(LabelBox(-3, 13, "7000", 200, 33)), 0);
}

TEST_F(RulerForm, VerticalNegativeRangeRight) {
  VexVScale* r = Place<VexVScale>();
  r->SetVStart(-125);
  r->SetVStop(-25);
  PaintAll();
  EXPECT_EQ(r->Width(), 33);
  EXPECT_EQ(r->Height(), 200);
  // Ticks from the right edge (x = 33, outside) to Width - length, which is
  // not drawn: length 4 reaches x = 30, 8 (at -100) x = 26, 6 (at -50) x = 28.
  for (int y : {190, 170, 130, 110, 90, 70, 30, 10}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(Black(30, y));
    EXPECT_FALSE(Black(29, y));
  }
  EXPECT_TRUE(Black(26, 150));
  EXPECT_FALSE(Black(25, 150));
  EXPECT_TRUE(Black(28, 50));
  EXPECT_FALSE(Black(27, 50));
  // Every tick labelled, at (Width - 31, y - 10).
  for (int y : {190, 170, 150, 130, 110, 90, 70, 50, 30, 10}) {
    SCOPED_TRACE(y);
    EXPECT_GT(BlackIn(LabelBox(2, y - 10, "-120", 33, 200)), 0);
  }
  // Nothing between ticks.
  EXPECT_FALSE(Black(30, 180));
}

TEST_F(RulerForm, VerticalLeft) {
  VexVScale* r = Place<VexVScale>();
  r->SetVStart(-125);
  r->SetVStop(-25);
  r->SetPosition(posLeft);
  PaintAll();
  // From x = 1 to length - 1.
  EXPECT_TRUE(Black(1, 190));
  EXPECT_TRUE(Black(3, 190));
  EXPECT_FALSE(Black(4, 190));
  EXPECT_TRUE(Black(7, 150));
  EXPECT_GT(BlackIn(LabelBox(8, 180, "-120", 33, 200)), 0);
}

TEST_F(RulerForm, VerticalDefaultsLabelEveryTick) {
  Place<VexVScale>();
  PaintAll();
  // 0 .. 1000 over 200 pixels: a tick every 20 pixels from the bottom edge
  // (y = 200, outside), all labelled; 500 at y = 100 is 6 long.
  EXPECT_TRUE(Black(28, 100));
  EXPECT_FALSE(Black(27, 100));
  for (int y : {180, 160, 140, 120, 80, 60, 40, 20}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(Black(30, y));
    EXPECT_FALSE(Black(29, y));
    EXPECT_GT(BlackIn(LabelBox(2, y - 10, "900", 33, 200)), 0);
  }
}

TEST_F(RulerForm, HorizontalCentimetres) {
  VexHScale* r = Place<VexHScale>();
  r->SetUnitOfMeasure(umCentimetres);
  PaintAll();
  // posBottom hangs 6, 12, 18 pixels from y = 1.
  EXPECT_TRUE(Black(8, 5));  // i = 1 at Round(7.559) = 8
  EXPECT_FALSE(Black(8, 6));
  EXPECT_TRUE(Black(38, 11));  // i = 5: first centimetre at Round(37.795) = 38
  EXPECT_FALSE(Black(38, 12));
  EXPECT_TRUE(Black(76, 17));  // i = 10
  EXPECT_FALSE(Black(76, 18));
  // The label "1" at Round(37.795) + 2 = 40, y = 9; none before it.
  EXPECT_GT(BlackIn(LabelBox(40, 9, "1", 200, 33)), 0);
  EXPECT_EQ(BlackIn(TRect(9, 9, 37, 30)), 0);
  EXPECT_GT(BlackIn(LabelBox(78, 9, "2", 200, 33)), 0);

  r->SetPosition(posTop);
  PaintAll();
  // posTop raises the ticks from the bottom edge to y = 27 (18 at a centimetre).
  EXPECT_TRUE(Black(8, 28));
  EXPECT_FALSE(Black(8, 27));
  EXPECT_TRUE(Black(38, 19));
  EXPECT_FALSE(Black(38, 18));
  EXPECT_FALSE(Black(8, 5));
}

TEST_F(RulerForm, VerticalCentimetres) {
  VexVScale* r = Place<VexVScale>();
  r->SetUnitOfMeasure(umCentimetres);
  PaintAll();
  // posRight draws from x = 1: 6 pixels, 12 at every centimetre (no third level).
  EXPECT_TRUE(Black(5, 8));
  EXPECT_FALSE(Black(6, 8));
  EXPECT_TRUE(Black(11, 38));
  EXPECT_TRUE(Black(11, 76));
  EXPECT_FALSE(Black(12, 76));
  EXPECT_GT(BlackIn(LabelBox(12, 38 - 16, "1", 33, 200)), 0);
  r->SetPosition(posLeft);
  PaintAll();
  // posLeft draws from the right edge to x = 27 (18 at a centimetre).
  EXPECT_TRUE(Black(28, 8));
  EXPECT_FALSE(Black(27, 8));
  EXPECT_TRUE(Black(19, 38));
  EXPECT_FALSE(Black(5, 8));
}

// The value setters keep StopVal above StartVal by moving the partner.
struct PartnerCase {
  const char* name;
  bool setStartFirst;
  float first, second;  // the two values assigned, in order (start or stop first)
  float start, stop;    // what is stored afterwards
};

class RulerPartners : public RulerForm, public ::testing::WithParamInterface<PartnerCase> {};

TEST_P(RulerPartners, BothRulers) {
  const PartnerCase& c = GetParam();
  VexHScale* h = Place<VexHScale>();
  VexVScale* v = Place<VexVScale>();
  if (c.setStartFirst) {
    h->SetHStart(c.first);
    v->SetVStart(c.first);
  } else {
    h->SetHStop(c.first);
    v->SetVStop(c.first);
  }
  if (!std::isnan(c.second)) {
    if (c.setStartFirst) {
      h->SetHStop(c.second);
      v->SetVStop(c.second);
    } else {
      h->SetHStart(c.second);
      v->SetVStart(c.second);
    }
  }
  EXPECT_EQ(h->StartVal(), c.start);
  EXPECT_EQ(h->StopVal(), c.stop);
  EXPECT_EQ(v->StartVal(), c.start);
  EXPECT_EQ(v->StopVal(), c.stop);
}

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Setters, RulerPartners,
                         ::testing::Values(PartnerCase{"StartAboveStop", true, 2000, kNone, 2000, 2001},
                                           PartnerCase{"StartEqualsStop", true, 1000, kNone, 1000, 1001},
                                           PartnerCase{"StartBelowStop", true, 999, kNone, 999, 1000},
                                           PartnerCase{"StopThenStartAbove", false, 5, 10, 10, 11},
                                           PartnerCase{"StopUnderStart", false, -3, kNone, -4, -3},
                                           PartnerCase{"StopEqualsStart", false, 0, kNone, -1, 0},
                                           // 2^25 + 1 is not a float: the partner comes out equal.
                                           PartnerCase{"SwallowedByRounding", true, 33554432.0f, kNone, 33554432.0f,
                                                       33554432.0f}),
                         [](const ::testing::TestParamInfo<PartnerCase>& p) { return std::string(p.param.name); });

TEST_F(RulerForm, StopBelowStartMovesStart) {
  VexHScale* h = Place<VexHScale>();
  h->SetHStart(10);
  h->SetHStop(5);
  EXPECT_EQ(h->StartVal(), 4.0f);
  EXPECT_EQ(h->StopVal(), 5.0f);
}

// A ruler with nothing to graduate draws its background and frame only.
struct BareCase {
  const char* name;
  float start, stop;
  int width;
};

class RulerBare : public RulerForm, public ::testing::WithParamInterface<BareCase> {};

TEST_P(RulerBare, BackgroundAndFrameOnly) {
  const BareCase& c = GetParam();
  VexHScale* h = Place<VexHScale>();
  h->SetWidth(c.width);
  h->SetHStop(c.stop);
  h->SetHStart(c.start);
  PaintAll();
  if (c.width > 2) {
    EXPECT_EQ(BlackIn(TRect(1, 1, c.width - 1, 32)), 0);
    EXPECT_TRUE(Black(0, 0));
    EXPECT_TRUE(Black(c.width - 1, 32));
    EXPECT_EQ(At(1, 1), clYellow);
  }
  EXPECT_EQ(form->Surface()->GetPixelColor(kLeft + std::max(c.width, 0) + 1, kTop + 5), clWhite);

  VexVScale* v = Place<VexVScale>();
  v->SetHeight(c.width);
  v->SetVStop(c.stop);
  v->SetVStart(c.start);
  PaintAll();
  if (c.width > 2) {
    EXPECT_EQ(BlackIn(TRect(1, 1, 32, c.width - 1)), 0);
  }
}

constexpr float kFNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Degenerate, RulerBare,
                         ::testing::Values(BareCase{"EqualAfterRounding", 33554432.0f, 33554432.0f, 200},
                                           BareCase{"NaN", kFNaN, 1000, 200}, BareCase{"Infinite", -kFInf, 1000, 200},
                                           BareCase{"InfiniteStop", 0, kFInf, 200}, BareCase{"ZeroLength", 0, 1000, 0}),
                         [](const ::testing::TestParamInfo<BareCase>& p) { return std::string(p.param.name); });

TEST_F(RulerForm, HugeRulerPaintsOnlyWhatShows) {
  VexHScale* h = Place<VexHScale>();
  h->SetWidth(INT32_MAX / 2);
  h->SetHStop(1e9f);
  PaintAll();  // must come back promptly: only the visible ticks are drawn
  EXPECT_EQ(At(1, 5), clYellow);
  VexVScale* v = Place<VexVScale>();
  v->SetHeight(INT32_MAX / 2);
  v->SetUnitOfMeasure(umCentimetres);
  PaintAll();
  SUCCEED();
}

TEST_F(RulerForm, ValueSettersPaintAtOnceOthersInvalidate) {
  VexHScale* r = Place<VexHScale>();
  PaintAll();
  ASSERT_TRUE(Black(20, 30));
  ASSERT_FALSE(Black(4, 30));
  r->SetHStop(500);  // 2.5 per pixel: a tick every 4 pixels
  EXPECT_TRUE(Black(4, 30)) << "the value setter paints before it returns";
  // Position only invalidates: nothing changes until the next paint.
  r->SetPosition(posTop);
  EXPECT_FALSE(Black(4, 2));
  form->PaintPendingRegions();
  EXPECT_TRUE(Black(4, 2));
  r->SetUnitOfMeasure(umCentimetres);
  EXPECT_FALSE(Black(8, 28));
  form->PaintPendingRegions();
  EXPECT_TRUE(Black(8, 28));
}

TEST_F(RulerForm, RefreshOfHiddenRulerDoesNothing) {
  VexHScale* r = Place<VexHScale>();
  PaintAll();
  r->SetVisible(false);
  PaintAll();
  ASSERT_EQ(At(50, 5), clWhite);
  r->SetHStart(100);  // Refresh: not visible, no paint
  EXPECT_EQ(At(50, 5), clWhite);
  r->Refresh();
  EXPECT_EQ(At(50, 5), clWhite);
}

TEST(Ruler, WithoutParentTheCanvasFails) {
  VexHScale h(nullptr);
  VexVScale v(nullptr);
  EXPECT_THROW(h.SetHStart(5), EInvalidGraphicOperation);
  EXPECT_THROW(v.SetVStop(5), EInvalidGraphicOperation);
  // Invalidating setters are harmless without a surface.
  EXPECT_NO_THROW(h.SetPosition(posTop));
  EXPECT_NO_THROW(v.SetUnitOfMeasure(umCentimetres));
}

// Alignment: each ruler accepts its own edges and alNone only.
struct AlignCase {
  TAlign value;
  bool horizontalTakes;
  bool verticalTakes;
};

class RulerAlign : public RulerForm, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(RulerAlign, AcceptsOnlyItsEdges) {
  const AlignCase& c = GetParam();
  VexHScale* h = Place<VexHScale>();
  VexVScale* v = Place<VexVScale>();
  // Start from an accepted non-default value, so a refusal is visible.
  h->SeTHFrRULAlign(alBottom);
  v->SeTVFrRULAlign(alRight);
  h->SeTHFrRULAlign(c.value);
  v->SeTVFrRULAlign(c.value);
  EXPECT_EQ(h->AlignHRuler(), c.horizontalTakes ? c.value : alBottom);
  EXPECT_EQ(h->Align(), c.horizontalTakes ? c.value : alBottom);
  EXPECT_EQ(v->AlignVRuler(), c.verticalTakes ? c.value : alRight);
  EXPECT_EQ(v->Align(), c.verticalTakes ? c.value : alRight);
}

INSTANTIATE_TEST_SUITE_P(Values, RulerAlign,
                         ::testing::Values(AlignCase{alNone, true, true}, AlignCase{alTop, true, false},
                                           AlignCase{alBottom, true, false}, AlignCase{alLeft, false, true},
                                           AlignCase{alRight, false, true}, AlignCase{alClient, false, false}));

TEST_F(RulerForm, AlignedRulerFollowsItsParent) {
  VexHScale* h = Place<VexHScale>();
  h->SeTHFrRULAlign(alBottom);
  EXPECT_EQ(h->Top(), 300 - 33);
  EXPECT_EQ(h->Width(), 400);
}

TEST_F(RulerForm, HorizontalPassesTheMouseOn) {
  VexHScale* h = Place<VexHScale>();
  std::vector<std::string> seen;
  h->OnMouseDown = [&](TObject* sender, TMouseButton b, TShiftState, int x, int y) {
    EXPECT_EQ(sender, h);
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  h->OnMouseMove = [&](TObject* sender, TShiftState, int x, int y) {
    EXPECT_EQ(sender, h);
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  h->OnMouseUp = [&](TObject* sender, TMouseButton b, TShiftState, int x, int y) {
    EXPECT_EQ(sender, h);
    seen.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  form->HostMouse(WM_LBUTTONDOWN, kLeft + 5, kTop + 6, TShiftState{ssLeft});
  form->HostMouse(WM_MOUSEMOVE, kLeft + 7, kTop + 8, TShiftState{ssLeft});
  form->HostMouse(WM_LBUTTONUP, kLeft + 9, kTop + 10, TShiftState{});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "down 0 5,6");
  EXPECT_EQ(seen[1], "move 7,8");
  EXPECT_EQ(seen[2], "up 0 9,10");
}

// ---------------------------------------------------------------------------
// Published properties and registration.

template <class T>
const ClassInfo& ClassOf(const char* name) {
  if (const ClassInfo* info = FindClassInfo(typeid(T))) return *info;
  return RegisterComponentClass<T, TGraphicControl>(name);
}

std::vector<std::string> OwnPropertyNames(const ClassInfo& info) {
  std::vector<std::string> names;
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == info.Name()) names.push_back(p.Name());
  return names;
}

TEST(RulerClass, PublishedInDeclarationOrderWithTheConstructorsValues) {
  const ClassInfo& h = ClassOf<VexHScale>("VexHScale");
  const ClassInfo& v = ClassOf<VexVScale>("VexVScale");
  // Width and Height are the base class's, republished with the rulers'
  // own defaults; they keep the base class's place.
  EXPECT_EQ(OwnPropertyNames(h),
            (std::vector<std::string>{"Width", "Height", "AlignHRuler", "Position", "UnitOfMeasure", "Color", "Visible",
                                      "Reverse", "StartVal", "StopVal", "OnMouseDown", "OnMouseUp", "OnMouseMove"}));
  EXPECT_EQ(OwnPropertyNames(v),
            (std::vector<std::string>{"Width", "Height", "AlignVRuler", "Position", "UnitOfMeasure", "Color", "Visible",
                                      "Reverse", "StartVal", "StopVal"}));
  VexHScale hs(nullptr);
  VexVScale vs(nullptr);
  for (const PropInfo& p : h.Properties()) {
    if (p.DeclaringClass() != "VexHScale" || p.Kind() == PropKind::Event) continue;
    EXPECT_TRUE(p.IsDefault(&hs)) << p.Name();
  }
  for (const PropInfo& p : v.Properties()) {
    if (p.DeclaringClass() != "VexVScale") continue;
    EXPECT_TRUE(p.IsDefault(&vs)) << p.Name();
  }
  EXPECT_EQ(h.FindProperty("StartVal")->FloatType(), FloatKind::ftSingle);
  EXPECT_EQ(h.FindProperty("Position")->Enum()->Members(), (std::vector<std::string>{"posBottom", "posTop"}));
  EXPECT_EQ(v.FindProperty("Position")->Enum()->Members(), (std::vector<std::string>{"posRight", "posLeft"}));
  EXPECT_EQ(h.FindProperty("UnitOfMeasure")->Enum()->Members(),
            (std::vector<std::string>{"umCentimetres", "umCustom"}));
  // A refused alignment through the published setter leaves the value.
  h.FindProperty("AlignHRuler")->SetOrd(&hs, alLeft);
  EXPECT_EQ(h.FindProperty("AlignHRuler")->GetOrd(&hs), alNone);
}

TEST(RulerClass, RegistersBothOnOnePage) {
  ClassOf<VexHScale>("VexHScale");
  ClassOf<VexVScale>("VexVScale");
  zd_test::ExpectUnitRegisters(VexScale_Register, {"VexHScale", "VexVScale"});
}

}  // namespace
