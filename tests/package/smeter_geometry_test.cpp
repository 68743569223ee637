// The S-meter face geometry, checked against numbers worked out by hand for
// the default 225 × 180 meter and for the other layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "meters/SMeterGeometry.h"

using namespace smeter;

namespace {

// The default meter: 225 × 180, margin 10, CenterStyle, 120 degrees.
ArcGeometry DefaultArc() { return ComputeArc(CenterStyle, 120, 225, 180, 10); }

struct ArcCase {
  const char* name;
  TStyle style;
  int angle, width, height, margin;
  float S;
  int cx;
  float cxf;
  int cy, R, effectiveAngle;
};

class SMeterArcTest : public ::testing::TestWithParam<ArcCase> {};

TEST_P(SMeterArcTest, CentreRadiusAndStart) {
  const ArcCase& c = GetParam();
  const ArcGeometry g = ComputeArc(c.style, c.angle, c.width, c.height, c.margin);
  EXPECT_EQ(g.S, c.S);
  EXPECT_EQ(g.cx, c.cx);
  EXPECT_EQ(g.cxf, c.cxf);
  EXPECT_EQ(g.cy, c.cy);
  EXPECT_EQ(g.R, c.R);
  EXPECT_EQ(g.angle, c.effectiveAngle);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SMeterArcTest,
    ::testing::Values(
        // R = Round(102.5 / cos 30°) = 118, cy = 118 + 62 div 2.
        ArcCase{"CenterDefault", CenterStyle, 120, 225, 180, 10, 30.0f, 112, 112.5f, 149, 118, 120},
        // 102.5 / cos 0.5° = 102.504 -> 103; cy = 103 + 77 div 2.
        ArcCase{"CenterJustBelowHalfCircle", CenterStyle, 179, 225, 180, 10, 0.5f, 112, 112.5f, 141, 103, 179},
        // From 180 degrees on, the circle is centred in the bitmap.
        ArcCase{"CenterHalfCircle", CenterStyle, 180, 225, 180, 10, 0.0f, 112, 112.5f, 90, 102, 180},
        ArcCase{"Center270", CenterStyle, 270, 225, 180, 10, -45.0f, 112, 112.5f, 90, 102, 270},
        ArcCase{"Center360", CenterStyle, 360, 225, 180, 10, -90.0f, 112, 112.5f, 90, 102, 360},
        // Wide and low: 190 / cos 30° = 219 is more than H − 2m = 80.
        ArcCase{"CenterWideLow", CenterStyle, 120, 400, 100, 10, 30.0f, 200, 200.0f, 90, 80, 120},
        // An odd width keeps its half pixel in cxf only.
        ArcCase{"CenterOddWidth", CenterStyle, 120, 61, 50, 0, 30.0f, 30, 30.5f, 42, 35, 120},
        ArcCase{"LeftDefault", LeftStyle, 120, 225, 180, 10, 90.0f, 10, 10.0f, 170, 205, 90},
        ArcCase{"LeftNarrowSweep", LeftStyle, 60, 225, 180, 10, 90.0f, 10, 10.0f, 170, 205, 60},
        ArcCase{"RightDefault", RightStyle, 120, 225, 180, 10, 0.0f, 215, 215.0f, 170, 205, 90},
        // At M = 4 every length is four times as long.
        ArcCase{"CenterQuadral", CenterStyle, 120, 900, 720, 40, 30.0f, 450, 450.0f, 596, 473, 120}),
    [](const ::testing::TestParamInfo<ArcCase>& p) { return std::string(p.param.name); });

TEST(SMeterGeometry, WorkedExampleArcPoints) {
  const ArcGeometry g = DefaultArc();
  // The arc runs from (10, 90) over (112, 31) to (215, 90).
  EXPECT_EQ(PointAt(g, g.S, g.R), TPoint(10, 90));
  EXPECT_EQ(PointAt(g, 90, g.R), TPoint(112, 31));
  EXPECT_EQ(PointAt(g, g.S + g.angle, g.R), TPoint(215, 90));
  // The zone box.
  EXPECT_EQ(TRect(g.cx - g.R, g.cy - g.R, g.cx + g.R, g.cy + g.R), TRect(-6, 31, 230, 267));
}

TEST(SMeterGeometry, WorkedExampleRedZoneAndNeedle) {
  const ArcGeometry g = DefaultArc();
  EXPECT_EQ(ThresholdAngle(g, 50, 80), 105.0L);
  EXPECT_EQ(PointAt(g, ThresholdAngle(g, 50, 80), g.R), TPoint(143, 35));
  EXPECT_EQ(PointAt(g, ReadingAngle(g, 0.0f, 80), g.R), TPoint(10, 90));
  EXPECT_EQ(PointAt(g, ReadingAngle(g, 80.0f, 80), g.R), TPoint(215, 90));
  // Halfway up the scale the needle stands straight up.
  EXPECT_EQ(PointAt(g, ReadingAngle(g, 40.0f, 80), g.R), TPoint(112, 31));
}

TEST(SMeterGeometry, WorkedExampleCaption) {
  const ArcGeometry g = DefaultArc();
  EXPECT_EQ(CaptionOrigin(g, 0), TPoint(102, 100));
  EXPECT_EQ(CaptionOrigin(g, 41), TPoint(102 - 20, 100));
  EXPECT_EQ(CaptionOrigin(g, 1), TPoint(102, 100));
}

TEST(SMeterGeometry, LeftAndRightArcEnds) {
  const ArcGeometry left = ComputeArc(LeftStyle, 120, 225, 180, 10);
  // A quarter circle from straight up to straight right, leaving the top of the control.
  EXPECT_EQ(PointAt(left, left.S, left.R), TPoint(10, -35));
  EXPECT_EQ(PointAt(left, left.S + left.angle, left.R), TPoint(215, 170));
  const ArcGeometry right = ComputeArc(RightStyle, 120, 225, 180, 10);
  EXPECT_EQ(PointAt(right, right.S, right.R), TPoint(10, 170));
  EXPECT_EQ(PointAt(right, right.S + right.angle, right.R), TPoint(215, -35));
}

TEST(SMeterGeometry, CenterAbove180OpensAtTheBottom) {
  const ArcGeometry g = ComputeArc(CenterStyle, 270, 225, 180, 10);
  const TPoint start = PointAt(g, g.S, g.R);
  const TPoint end = PointAt(g, g.S + g.angle, g.R);
  // Both ends lie below the centre, mirrored about its vertical.
  EXPECT_EQ(start, TPoint(40, 162));
  EXPECT_EQ(end, TPoint(185, 162));
  EXPECT_EQ(PointAt(g, g.S + g.angle / 2.0L, g.R), TPoint(112, -12));
}

TEST(SMeterGeometry, StepsAndLabels) {
  int mainSteps = 0;
  for (int i = 0; i <= kSteps; ++i) mainSteps += IsMainStep(i) ? 1 : 0;
  EXPECT_EQ(mainSteps, 8);
  EXPECT_FALSE(IsMainStep(36));
  EXPECT_FALSE(IsMainStep(54));
  const struct {
    int i;
    const char* label;
    int K;
  } table[] = {
      {0, "", 0},   {6, "1", 0},     {12, "3", 0},    {18, "5", 0}, {24, "7", 0},
      {30, "9", 0}, {40, "+20", 25}, {50, "+40", 25}, {54, "", 0},
  };
  for (const auto& row : table) {
    EXPECT_STREQ(StepLabel(row.i), row.label) << row.i;
    EXPECT_EQ(StepLabelShift(row.i), row.K) << row.i;
  }
}

TEST(SMeterGeometry, TickAngles) {
  const ArcGeometry g = DefaultArc();
  EXPECT_EQ(SubTickAngle(g, 0), 30.0L);
  EXPECT_EQ(SubTickAngle(g, kSteps), 150.0L);
  EXPECT_EQ(MainTickAngle(g, 0), 30.0L);
  EXPECT_NEAR(static_cast<double>(MainTickAngle(g, 6)), 30.0 + 120.0 / 9, 1e-12);
  // "+20" at 20/27 and "+40" at 25/27 of the arc.
  EXPECT_NEAR(static_cast<double>(MainTickAngle(g, 40)), 30.0 + 120.0 * 20 / 27, 1e-12);
  EXPECT_NEAR(static_cast<double>(MainTickAngle(g, 50)), 30.0 + 120.0 * 25 / 27, 1e-12);
  // A main step and its sub-tick share the angle.
  for (int i = 0; i <= kSteps; i += 6)
    EXPECT_NEAR(static_cast<double>(MainTickAngle(g, i)), static_cast<double>(SubTickAngle(g, i)), 1e-12) << i;
}

TEST(SMeterGeometry, LabelOriginsOfTheDefaultFace) {
  const ArcGeometry g = DefaultArc();
  // rl = 118 − 15 − 5 = 98; the horizontal distance is rl − f.
  const struct {
    int i;
    TPoint at;
  } table[] = {
      {0, {28, 100}},  {6, {42, 82}},   {12, {60, 67}},  {18, {80, 57}},
      {24, {102, 52}}, {30, {123, 52}}, {40, {132, 38}}, {50, {157, 62}},
  };
  for (const auto& row : table) EXPECT_EQ(LabelOrigin(g, row.i, 15, 0), row.at) << row.i;
  // Centred on the text: half the width (div 2) to the left.
  EXPECT_EQ(LabelOrigin(g, 30, 15, 7), TPoint(120, 52));
}

TEST(SMeterGeometry, ThresholdProductIsExact) {
  // 2^31 − 1 times 360 needs 64 bits.
  const ArcGeometry g = ComputeArc(CenterStyle, 360, 225, 180, 10);
  const int big = std::numeric_limits<int>::max();
  EXPECT_GT(ThresholdAngle(g, big - 1, big), g.S + 359.99L);
  EXPECT_LT(ThresholdAngle(g, big - 1, big), g.S + 360.0L);
  EXPECT_EQ(ThresholdAngle(g, big, big), g.S + 360.0L);
}

TEST(SMeterGeometry, NonFiniteReadingsHaveNoPoint) {
  const ArcGeometry g = DefaultArc();
  for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()}) {
    const long double theta = ReadingAngle(g, v, 80);
    EXPECT_FALSE(std::isfinite(theta));
    EXPECT_EQ(PointAt(g, theta, g.R), TPoint(g.cx, g.cy));
  }
}

TEST(SMeterGeometry, HugeReadingsStayOnTheCircle) {
  const ArcGeometry g = DefaultArc();
  const TPoint p = PointAt(g, ReadingAngle(g, 3.0e38f, 80), g.R);
  const double dx = p.X - 112.5, dy = p.Y - 149.0;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 118.0, 1.0);
}

TEST(SMeterGeometry, MarginLargerThanTheControl) {
  // The radius goes negative (the arc is mirrored through the centre); nothing overflows.
  const ArcGeometry left = ComputeArc(LeftStyle, 90, 225, 180, 200);
  EXPECT_EQ(left.R, -175);
  EXPECT_EQ(left.cy, -20);
  const ArcGeometry center = ComputeArc(CenterStyle, 120, 225, 180, 200);
  EXPECT_EQ(center.R, -220);  // min(Round(-87.5 / cos 30°), 180 − 400)
  EXPECT_EQ(center.cy, -20);  // −220 + 400 div 2
}

TEST(SMeterGeometry, AbsurdLengthsAreLimited) {
  const int big = std::numeric_limits<int>::max();
  EXPECT_EQ(ScaledLength(big, 4), kLengthLimit);
  EXPECT_EQ(ScaledLength(std::numeric_limits<int>::min(), 4), -kLengthLimit);
  EXPECT_EQ(ScaledLength(15, 3), 45);
  const int m = ScaledLength(big, 4);
  for (TStyle style : {LeftStyle, RightStyle, CenterStyle}) {
    for (int angle : {11, 120, 180, 360}) {
      const ArcGeometry g = ComputeArc(style, angle, 900, 720, m);
      EXPECT_LE(std::abs(static_cast<int64_t>(g.R)), kLengthLimit);
      const TPoint p = PointAt(g, g.S, static_cast<long double>(g.R) - ScaledLength(big, 4));
      EXPECT_LE(std::abs(static_cast<int64_t>(p.X)), kCoordinateLimit);
      EXPECT_LE(std::abs(static_cast<int64_t>(p.Y)), kCoordinateLimit);
    }
  }
}

TEST(SMeterGeometry, UnknownStyleIsLaidOutCentred) {
  const ArcGeometry g = ComputeArc(static_cast<TStyle>(7), 120, 225, 180, 10);
  EXPECT_EQ(g.S, 30.0f);
  EXPECT_EQ(g.R, 118);
  EXPECT_EQ(g.cy, 149);
}

}  // namespace
