// The analog meter's dial arithmetic without pixels: value to angle on both
// scales, points on the ellipse, the fitting and the layout, tick values and
// their texts (with the decimal separator swapped and restored), the label
// placement by sector, the caption and readout positions and the zones as
// percentages.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "meters/AnalogMeterGeometry.h"
#include "rtl/SysUtils.h"

namespace {

using namespace analogmeter;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

Scale Linear(float min, float max, int32_t range = 270) { return {min, max, range, StartAngleOf(range)}; }

// ---------------------------------------------------------------- value to angle

TEST(AnalogMeterAngles, StartAngleFollowsTheRange) {
  EXPECT_EQ(StartAngleOf(270), 45.0f);
  EXPECT_EQ(StartAngleOf(360), 0.0f);
  EXPECT_EQ(StartAngleOf(10), 175.0f);
  EXPECT_EQ(StartAngleOf(135), 112.5f);
}

TEST(AnalogMeterAngles, LinearAndLogarithmicTables) {
  struct Case {
    Scale scale;
    bool log;
    float v;
    float angle;
  };
  const Case cases[] = {
      {Linear(0, 100), false, 0, 45},       {Linear(0, 100), false, 50, 180},   {Linear(0, 100), false, 100, 315},
      {Linear(0, 100), false, 10, 72},      {Linear(-50, 50), false, 0, 180},   {Linear(0, 100, 360), false, 25, 90},
      {Linear(0, 100, 90), false, 50, 180}, {Linear(1, 1000), true, 1, 45},     {Linear(1, 1000), true, 10, 135},
      {Linear(1, 1000), true, 100, 225},    {Linear(1, 1000), true, 1000, 315}, {Linear(1, 100), true, 10, 180},
      {Linear(5, 5), false, 5, 0},          {Linear(5, 5), true, 5, 0},         {Linear(2, 2), false, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.min << " .. " << c.scale.max << " log " << c.log << " v " << c.v);
    EXPECT_NEAR(ValueAngle(c.scale, c.log, c.v), c.angle, 1e-4);
  }
}

TEST(AnalogMeterAngles, LogarithmicScaleWithoutAPositiveRatioIsDrawnLinearly) {
  // Min −5 and Max 1 (SetMax lowered Min before its logarithmic rule), Max
  // negative with Min 1 (LogScale switched on over a negative range), and a
  // value whose own ratio to Min is not positive.
  const Scale negativeRatio = Linear(-5, 1);
  const Scale negativeMax = Linear(1, -5);
  EXPECT_FALSE(LogScaleUsable(negativeRatio));
  EXPECT_FALSE(LogScaleUsable(negativeMax));
  EXPECT_FALSE(LogScaleUsable(Linear(0, 100)));  // ratio infinite
  EXPECT_TRUE(LogScaleUsable(Linear(1, 1000)));
  EXPECT_TRUE(LogScaleUsable(Linear(-1000, -1)));
  for (float v : {-5.0f, -1.0f, 0.0f, 0.5f, 1.0f}) {
    EXPECT_EQ(LogAngleOf(negativeRatio, v), AngleOf(negativeRatio, v)) << v;
    EXPECT_EQ(LogAngleOf(negativeMax, v), AngleOf(negativeMax, v)) << v;
  }
  EXPECT_EQ(LogAngleOf(Linear(-1000, -1), 1.0f), AngleOf(Linear(-1000, -1), 1.0f));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TickLabelValue(negativeRatio, true, i, 4), TickValue(negativeRatio, i, 4));
  EXPECT_TRUE(std::isfinite(LogAngleOf(Linear(-1000, -1), -10.0f)));
}

TEST(AnalogMeterAngles, HugeRangesStayFinite) {
  const float big = std::numeric_limits<float>::max();
  const Scale s = Linear(-big, big);
  EXPECT_NEAR(AngleOf(s, 0), 180.0f, 1e-4);
  EXPECT_NEAR(AngleOf(s, big), 315.0f, 1e-4);
  EXPECT_TRUE(std::isfinite(LogAngleOf(Linear(1e-30f, big), 1.0f)));
  EXPECT_EQ(TickValue(s, 10, 11), big);
  EXPECT_EQ(TickValue(s, 0, 11), -big);
}

// ---------------------------------------------------------------- points on the dial

TEST(AnalogMeterEllipse, RadiusAndOffsetsAtTheMainDirections) {
  const TPoint P(55, 57);
  struct Case {
    float t;
    float radius;
    int x, y;
  };
  const Case cases[] = {{0, 57, 0, 57}, {90, 55, 55 * -1, 0}, {180, 57, 0, -57}, {270, 55, 55, 0}, {360, 57, 0, 57}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(EllipseRadius(P, c.t), c.radius, 1e-3);
    EXPECT_EQ(EllipseX(P, c.t), c.x);
    EXPECT_EQ(EllipseY(P, c.t), c.y);
  }
  // 45 degrees: 55 · 57 / √(57² / 2 + 55² / 2) = 55.97…, offsets ±39.6.
  EXPECT_NEAR(EllipseRadius(P, 45), 55.9732f, 1e-3);
  EXPECT_EQ(EllipseX(P, 45), -40);
  EXPECT_EQ(EllipseY(P, 45), 40);
  EXPECT_EQ(EllipseX(P, 315), 40);
  EXPECT_EQ(EllipseY(P, 315), 40);
}

TEST(AnalogMeterEllipse, DegenerateAxesAndAngles) {
  for (TPoint P : {TPoint(0, 10), TPoint(10, 0), TPoint(-3, 10), TPoint(10, -3), TPoint(0, 0)}) {
    EXPECT_EQ(EllipseRadius(P, 30), 0.0f);
    EXPECT_EQ(EllipseX(P, 30), 0);
    EXPECT_EQ(EllipseY(P, 30), 0);
  }
  // An angle that is not a number (or infinite) gives the centre.
  for (float t : {kNaN, kInf, -kInf}) {
    EXPECT_EQ(EllipseX(TPoint(55, 57), t), 0);
    EXPECT_EQ(EllipseY(TPoint(55, 57), t), 0);
  }
}

// ---------------------------------------------------------------- fitting and layout

TEST(AnalogMeterLayout, FitSemiAxisWorkedExampleAndLimits) {
  EXPECT_EQ(FitSemiAxis(97, 111, 45), 57);
  EXPECT_EQ(FitSemiAxis(97, 111, 90), 97);
  EXPECT_EQ(FitSemiAxis(97, 111, 120), 97);
  // A full circle (t = 0): the dial's height is twice its semi-axis.
  EXPECT_EQ(FitSemiAxis(100, 200, 0), 49);
  // A dial narrower than its margins ends the search at the given height.
  EXPECT_EQ(FitSemiAxis(1000, -4, 0), 999);
  EXPECT_LE(FitSemiAxis(1000, -40, 30), 999);
  // Nothing to fit into.
  EXPECT_LT(FitSemiAxis(0, 100, 45), 0);
  EXPECT_LT(FitSemiAxis(-20, 100, 45), 0);
}

TEST(AnalogMeterLayout, FitSemiAxisIsTheTallestThatFits) {
  // The returned e is one less than the first semi-axis whose dial reaches
  // the height a: the dial with semi-axis e + 1 is at least a pixels high,
  // the one with e is not (for every a larger than the start of the search).
  const float t = 45;
  for (int a = 20; a <= 400; a += 7)
    for (int b : {40, 111, 300}) {
      const int e = FitSemiAxis(a, b, t);
      auto height = [&](int semi) {
        const long double s = std::sin(t * 3.14159265358979323846L / 180);
        const long double c = b * std::cos(t * 3.14159265358979323846L / 180) / 2;
        return semi + semi * c / std::sqrt(semi * semi * s * s + c * c);
      };
      SCOPED_TRACE(testing::Message() << "a " << a << " b " << b);
      {
        EXPECT_GE(height(e + 1), a - 1e-3);
        if (e + 1 > a / 2) {
          EXPECT_LT(height(e), a + 1e-3);
        }
      }
    }
}

TEST(AnalogMeterLayout, WorkedExampleAndOtherSizes) {
  const Layout l = ComputeLayout(121, 117, 8, 45);
  EXPECT_EQ(l.margin, 5);
  EXPECT_EQ(l.centerX, 60);
  EXPECT_EQ(l.centerY, 62);
  EXPECT_EQ(l.outer, TPoint(55, 57));
  EXPECT_EQ(l.inner, TPoint(46, 48));

  struct Case {
    int w, h;
    float start;
  };
  for (const Case c : {Case{400, 380, 45}, Case{52, 37, 45}, Case{300, 100, 0}, Case{100, 300, 175}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " start " << c.start);
    const Layout k = ComputeLayout(c.w, c.h, 8, c.start);
    EXPECT_EQ(k.margin, (c.w + c.h) / 40);
    EXPECT_EQ(k.centerX, c.w / 2);
    EXPECT_EQ(k.centerY, k.margin + k.outer.Y);
    EXPECT_EQ(k.outer.X, c.w / 2 - k.margin);
    EXPECT_EQ(k.outer.X - k.inner.X, (c.w + c.h) / 25);
    EXPECT_EQ(k.outer.Y - k.inner.Y, (c.w + c.h) / 25);
    EXPECT_EQ(k.outer.Y, FitSemiAxis(c.h - 2 * k.margin - 10, c.w - 2 * k.margin, c.start));
  }
  EXPECT_EQ(TickOffset(121, 117), 6);
  EXPECT_EQ(KnobRadius(10, 121, 117), 5);
  EXPECT_EQ(KnobRadius(255, 400, 380), 497);
  EXPECT_EQ(CaptionMargin(121, 117), 5);
}

TEST(AnalogMeterLayout, CaptionAndReadoutPositions) {
  const Layout l = ComputeLayout(121, 117, 8, 45);
  // cpTop: ((62 − 48 − 1) + (62 − 5)) div 2 = 35, not shifted by half the height.
  EXPECT_EQ(CaptionTop(cpTop, l, 121, 117, 8, 0, 6), 35);
  EXPECT_EQ(CaptionTop(cpTop, l, 121, 117, 8, -30, 6), 5);
  // cpBottom: ((5 + 62) + (117 − 8 − 2 − 9)) div 2 − hh = 82 − hh.
  EXPECT_EQ(CaptionTop(cpBottom, l, 121, 117, 8, 0, 6), 76);
  EXPECT_EQ(CaptionTop(cpBottom, l, 121, 117, 8, 3, 5), 80);
  // Readout: 117 − 5 − 8 + adj − 1.
  EXPECT_EQ(ReadoutTop(l, 117, 8, 0), 103);
  EXPECT_EQ(ReadoutTop(l, 117, 8, -4), 99);
}

// ---------------------------------------------------------------- tick values and texts

TEST(AnalogMeterTexts, TickValuesOnBothScales) {
  const Scale lin = Linear(0, 100);
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(TickValue(lin, i, 11), 10.0f * i);
  const Scale log = Linear(1, 1000);
  const char* expected[] = {"1.0", "10.0", "100.0", "1000.0"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(NormalTickString(TickLabelValue(log, true, i, 4), 7, 1), expected[i]);
    // The ticks themselves stay evenly spaced: placed at the linear values.
    EXPECT_NEAR(AngleOf(log, TickValue(log, i, 4)), 45 + 90 * i, 1e-3);
  }
  EXPECT_EQ(TickValue(lin, 0, 1), 0.0f);  // a single tick has no spacing
  EXPECT_EQ(TickLabelValue(lin, false, 0, 0), 0.0f);
}

TEST(AnalogMeterTexts, NormalAndAbbreviatedLabels) {
  struct Case {
    float v;
    uint8_t digits;
    const char* normal;
    const char* abbreviated;
  };
  const Case cases[] = {
      {1500, 1, "1500.0", "1k5"},
      {999, 1, "999.0", "999.0"},
      {2000000, 1, "2000000.0", "2M0"},
      {-2000, 1, "-2000.0", "-2000.0"},
      {2000, 0, "2000", "2"},
      {2000000, 0, "2000000", "2"},
      {1000, 2, "1000.00", "1k00"},
      {999999, 1, "999999.0", "1000k0"},
      {0, 1, "0.0", "0.0"},
      {33.333336f, 1, "33.3", "33.3"},
      {12500, 2, "12500.00", "12k50"},
      {-2000000, 1, "-2000000.0", "-2000000.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(NormalTickString(c.v, 7, c.digits), c.normal);
    EXPECT_EQ(AbbreviateTickString(c.v, 7, c.digits), c.abbreviated);
  }
}

TEST(AnalogMeterTexts, TheProcessSeparatorIsSwappedForOneConversionAndRestored) {
  const char saved = DecimalSeparator;
  DecimalSeparator = ',';
  EXPECT_EQ(AbbreviateTickString(1500, 7, 1), "1k5");
  EXPECT_EQ(DecimalSeparator, ',');
  EXPECT_EQ(AbbreviateTickString(2500000, 7, 1), "2M5");
  EXPECT_EQ(DecimalSeparator, ',');
  EXPECT_EQ(AbbreviateTickString(12.5f, 7, 1), "12,5");  // below 1000: the process separator
  EXPECT_EQ(NormalTickString(1500, 7, 1), "1500,0");
  EXPECT_EQ(ReadoutText(33.333336f, 7, 1), "33,3");
  DecimalSeparator = saved;
}

TEST(AnalogMeterTexts, ReadoutAndUnusualValues) {
  EXPECT_EQ(ReadoutText(0, 7, 1), "0.0");
  EXPECT_EQ(ReadoutText(33.333336f, 7, 1), "33.3");
  EXPECT_EQ(ReadoutText(-12.25f, 7, 2), "-12.25");
  EXPECT_EQ(ReadoutText(kNaN, 7, 1), "NAN");
  EXPECT_EQ(ReadoutText(kInf, 7, 1), "INF");
  // Precision and digits beyond what the conversion takes are clamped by it.
  EXPECT_FALSE(ReadoutText(std::numeric_limits<float>::max(), 255, 255).empty());
  EXPECT_FALSE(AbbreviateTickString(std::numeric_limits<float>::max(), 7, 1).empty());
  EXPECT_EQ(AbbreviateTickString(kNaN, 7, 1), "NAN");
  EXPECT_EQ(AbbreviateTickString(kInf, 7, 1).substr(0, 3), "INF");
}

// ---------------------------------------------------------------- label placement

TEST(AnalogMeterLabels, AnchorSlidesAlongTheBoxBySector) {
  const TPoint a(100, 100);
  const int w = 20, h = 10;
  struct Case {
    float u;
    TPoint origin;
  };
  const Case cases[] = {
      {0, {90, 90}},      // middle of the bottom edge
      {45, {100, 90}},    // bottom left corner
      {90, {100, 95}},    // middle of the left edge
      {135, {100, 100}},  // top left corner
      {180, {90, 100}},   // middle of the top edge
      {225, {80, 100}},   // top right corner
      {270, {80, 95}},    // middle of the right edge
      {315, {80, 90}},    // bottom right corner
      {360, {90, 90}},    // back to the middle of the bottom edge
      {22.5f, {95, 90}}, {112.5f, {100, 98}}, {202.5f, {85, 100}}, {292.5f, {80, 93}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    EXPECT_EQ(LabelOrigin(c.u, a, w, h), c.origin);
  }
  EXPECT_EQ(LabelOrigin(kNaN, a, w, h), a);
}

TEST(AnalogMeterLabels, PlacementIsContinuousAllTheWayRound) {
  const TPoint a(0, 0);
  for (int w : {7, 20, 33})
    for (int h : {9, 13}) {
      TPoint last = LabelOrigin(0, a, w, h);
      for (int step = 1; step <= 3600; ++step) {
        const TPoint p = LabelOrigin(step / 10.0f, a, w, h);
        ASSERT_LE(std::abs(p.X - last.X) + std::abs(p.Y - last.Y), 1) << "u " << step / 10.0f << " w " << w;
        // The box always lies on the centre's side: it contains its anchor.
        ASSERT_TRUE(p.X <= 0 && 0 <= p.X + w && p.Y <= 0 && 0 <= p.Y + h) << step;
        last = p;
      }
    }
}

// ---------------------------------------------------------------- zones as percentages

TEST(AnalogMeterZones, PercentagesBothWays) {
  struct Case {
    float zone, min, max;
    uint8_t percent;
  };
  const Case cases[] = {{10, 0, 100, 10}, {90, 0, 100, 90},   {28, 20, 100, 10},    {92, 20, 100, 90},  {5, 5, 5, 0},
                        {0.5f, 0, 1, 50}, {100, 0, 100, 100}, {-50, -100, 100, 25}, {12.5f, 0, 100, 12}};
  for (const Case& c : cases) EXPECT_EQ(ZonePercent(c.zone, c.min, c.max), c.percent) << c.zone;
  EXPECT_EQ(ZoneValueAt(20, 100, 10), 28.0f);
  EXPECT_EQ(ZoneValueAt(20, 100, 90), 92.0f);
  EXPECT_EQ(ZoneValueAt(0, 100, 150), 100.0f);
  EXPECT_EQ(ZoneValueAt(0, 100, 255), 100.0f);
  const float big = std::numeric_limits<float>::max();
  EXPECT_EQ(ZoneValueAt(-big, big, 100), big);
  EXPECT_EQ(ZonePercent(big, -big, big), 100);
}

}  // namespace
