// The display's arithmetic without pixels: frequencies and pixels of a band,
// the trace's averaging and the noise floor the waterfall's colours follow.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "FrequencyMap.h"
#include "NoiseFloor.h"
#include "TraceAverage.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FrequencyMap, PixelsStandForTheCentresOfTheirParts) {
  // 7.0 .. 7.2 MHz over 640 pixels: 312.5 Hz a pixel.
  const FrequencyMap map(7000000, 7200000, 640);
  struct Case {
    int x;
    double snap, hz;
  } cases[] = {
      {0, 0, 7000156.25},  {0, 100, 7000200},    {639, 0, 7199843.75},
      {320, 100, 7100200}, {-50, 0, 7000156.25}, {5000, 0, 7199843.75},  // beyond the width: its edges
      {1, -1, 7000468.75},                                               // a snap that is not positive: none
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(map.FrequencyAt(c.x, c.snap), c.hz) << "x " << c.x;
  EXPECT_DOUBLE_EQ(map.XOf(7000000), 0);
  EXPECT_DOUBLE_EQ(map.XOf(7100000), 320);
  EXPECT_DOUBLE_EQ(map.XOf(7300000), 960) << "outside the band, outside the width";
  EXPECT_DOUBLE_EQ(map.XOf(map.FrequencyAt(100, 0)), 100.5) << "a pixel's frequency lies at its centre";
}

TEST(FrequencyMap, AWidthBelowOneCountsAsOne) {
  const FrequencyMap map(0, 1000, 0);
  EXPECT_EQ(map.Width(), 1);
  EXPECT_DOUBLE_EQ(map.FrequencyAt(7, 0), 500);
}

TEST(TraceAverage, EachLineMovesThePointsAThirdOfTheWay) {
  TraceAverage trace(3, -100);
  trace.Add({-100, -80, -120});
  EXPECT_FLOAT_EQ(trace.Values()[0], -100);
  EXPECT_FLOAT_EQ(trace.Values()[1], -100 + 20 * TraceAverage::kWeight);
  EXPECT_FLOAT_EQ(trace.Values()[2], -100 - 20 * TraceAverage::kWeight);
  // A steady level is approached and never overshot.
  for (int i = 0; i < 60; ++i) trace.Add({-50, -50, -50});
  for (float v : trace.Values()) EXPECT_NEAR(v, -50, 1e-3);
}

TEST(TraceAverage, ShortAndLongLinesTouchOnlyTheCommonPoints) {
  TraceAverage trace(3, -100);
  trace.Add({-90});
  EXPECT_EQ(trace.Values(), (std::vector<float>{-100 + 10 * TraceAverage::kWeight, -100, -100}));
  trace.Add({-100, -100, -100, 0, 0});
  EXPECT_EQ(trace.Values().size(), 3u);
}

TEST(NoiseFloor, TheFirstLineSetsItThenItFollowsSlowly) {
  NoiseFloor floor;
  EXPECT_FALSE(floor.Known());
  // Ten points: the 20th percentile is the third lowest, whatever the order.
  ASSERT_TRUE(floor.Follow({-60, -118, -120, -40, -117, -119, -116, -115, -50, -114}));
  EXPECT_TRUE(floor.Known());
  EXPECT_DOUBLE_EQ(floor.Floor(), -118);
  // A band 10 dB higher: a twentieth of the way a line.
  ASSERT_TRUE(floor.Follow(std::vector<float>(10, -108)));
  EXPECT_DOUBLE_EQ(floor.Floor(), -118 + 10 * NoiseFloor::kFollow);
  // Strong signals on less than a fifth of the band do not lift it.
  std::vector<float> line(10, -108);
  line[0] = line[1] = -20;
  const double before = floor.Floor();
  floor.Follow(line);
  EXPECT_DOUBLE_EQ(floor.Floor(), before + (-108 - before) * NoiseFloor::kFollow);
}

TEST(NoiseFloor, LinesWithoutAFloorLeaveItAsItIs) {
  NoiseFloor floor;
  EXPECT_FALSE(floor.Follow({}));
  EXPECT_FALSE(floor.Known());
  ASSERT_TRUE(floor.Follow({-100, -100, -100, -100, -100}));
  EXPECT_FALSE(floor.Follow({}));
  EXPECT_FALSE(floor.Follow(std::vector<float>(5, -std::numeric_limits<float>::infinity())));
  EXPECT_DOUBLE_EQ(floor.Floor(), -100);
  EXPECT_FALSE(std::isnan(floor.Floor()));
}

TEST(NoiseFloor, PointsThatAreNotFiniteAreLeftOut) {
  // Five finite points among NaNs and infinities: the floor is their 20th
  // percentile (the second lowest), as if the others were not there.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  NoiseFloor floor;
  ASSERT_TRUE(floor.Follow({nan, -90, inf, -110, nan, -100, -inf, -120, nan, -80}));
  EXPECT_DOUBLE_EQ(floor.Floor(), -110);
  EXPECT_FALSE(floor.Follow(std::vector<float>(7, nan)));
  EXPECT_DOUBLE_EQ(floor.Floor(), -110);
}

}  // namespace
