// The S-meter's ballistics: a fast rise, a slow fall, a peak that holds and
// then falls, and defined results for readings and times that make no sense.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MeterBallistics.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Feeds `reading` for `seconds` in steps of `dt`.
void Feed(TMeterBallistics& b, double reading, double seconds, double dt = 0.001) {
  const int steps = static_cast<int>(std::lround(seconds / dt));
  for (int i = 0; i < steps; ++i) b.Update(reading, dt);
}

TEST(MeterBallistics, RisesWithTheAttackTimeAndFallsWithTheDecayTime) {
  TMeterBallistics b(0, 85);
  EXPECT_EQ(b.Value(), 0);
  Feed(b, 50, 0.010);  // one attack time constant
  EXPECT_NEAR(b.Value(), 50 * (1 - std::exp(-1.0)), 1e-6);
  Feed(b, 50, 0.090);
  EXPECT_NEAR(b.Value(), 50, 50 * std::exp(-10.0) + 1e-9) << "within e^-10 after ten time constants";
  const double top = b.Value();
  Feed(b, 0, 0.300);  // one decay time constant
  EXPECT_NEAR(b.Value(), top * std::exp(-1.0), 1e-6);
}

TEST(MeterBallistics, TheMotionDoesNotDependOnTheStepSize) {
  // 60 lines a second or 1000 updates a second: the same needle.
  for (const double reading : {80.0, 5.0}) {
    TMeterBallistics fine(0, 85), coarse(0, 85);
    Feed(fine, 40, 1.0);
    Feed(coarse, 40, 1.0, 0.1);
    Feed(fine, reading, 0.2, 0.001);
    Feed(coarse, reading, 0.2, 0.05);
    EXPECT_NEAR(fine.Value(), coarse.Value(), 1e-9) << reading;
  }
}

TEST(MeterBallistics, ThePeakHoldsThenFallsButNeverBelowTheNeedle) {
  TMeterBallistics b(0, 85);
  Feed(b, 50, 0.2);
  const double top = b.Value();
  EXPECT_DOUBLE_EQ(b.Peak(), top);
  Feed(b, 0, 1.49);
  EXPECT_DOUBLE_EQ(b.Peak(), top) << "held for 1.5 s";
  EXPECT_LT(b.Value(), 1.0);
  Feed(b, 0, 0.51);  // 2.0 s after the drop: 0.5 s of falling at 30 a second
  EXPECT_NEAR(b.Peak(), top - 15, 1e-6);
  Feed(b, 0, 5.0);
  EXPECT_DOUBLE_EQ(b.Peak(), b.Value()) << "the peak comes to rest on the needle";

  // A new high takes the peak along and starts the hold again; the hold
  // counts from the last time the needle reached the peak.
  Feed(b, 70, 0.2);
  EXPECT_DOUBLE_EQ(b.Peak(), b.Value());
  const double second = b.Peak();
  Feed(b, 60, 1.0);
  EXPECT_DOUBLE_EQ(b.Peak(), second);
  EXPECT_GE(b.Peak(), b.Value());
}

TEST(MeterBallistics, AHoldEndingWithinAStepFallsForTheRestOfIt) {
  TMeterBallistics b(0, 85);
  b.Update(50, kInf);  // settles at once, peak 50, hold starts
  b.Update(0, 1.0);    // the needle drops; 1 s of hold
  EXPECT_DOUBLE_EQ(b.Peak(), 50);
  b.Update(0, 1.0);  // 0.5 s of hold, 0.5 s of falling
  EXPECT_NEAR(b.Peak(), 50 - 15, 1e-9);
}

TEST(MeterBallistics, BadReadingsAndTimesHaveDefinedResults) {
  struct Case {
    const char* what;
    double reading, dt;
    double value, peak;  // after the update, from a needle settled at 40
  };
  const Case cases[] = {
      {"a reading that is NaN is ignored", kNaN, 0.1, 40, 40},
      {"a NaN time lets no time pass", 80, kNaN, 40, 40},
      {"a zero time lets no time pass", 80, 0.0, 40, 40},
      {"a negative time lets no time pass", 80, -1.0, 40, 40},
      {"an infinite time settles at once", 80, kInf, 80, 80},
      {"an infinite reading is the maximum", kInf, kInf, 85, 85},
      {"a reading beyond the top is the maximum", 1e300, kInf, 85, 85},
      {"a reading of minus infinity is the minimum", -kInf, kInf, 0, 0},
  };
  for (const Case& c : cases) {
    TMeterBallistics b(0, 85);
    b.Update(40, kInf);
    b.Update(40, 10.0);  // past the hold, so that the peak rests on the needle
    b.Update(c.reading, c.dt);
    EXPECT_DOUBLE_EQ(b.Value(), c.value) << c.what;
    EXPECT_DOUBLE_EQ(b.Peak(), c.peak) << c.what;
    EXPECT_GE(b.Peak(), b.Value()) << c.what;
  }
}

TEST(MeterBallistics, LimitsAreOrderedAndFiniteAndResetReturnsToTheMinimum) {
  TMeterBallistics swapped(85, 0);
  EXPECT_EQ(swapped.Minimum(), 0);
  EXPECT_EQ(swapped.Maximum(), 85);
  TMeterBallistics odd(kNaN, kInf);
  EXPECT_EQ(odd.Minimum(), 0);
  EXPECT_EQ(odd.Maximum(), 0);
  odd.Update(5, 1.0);
  EXPECT_EQ(odd.Value(), 0);

  TMeterBallistics b(-10, 10);
  EXPECT_EQ(b.Value(), -10);
  b.Update(10, kInf);
  b.Reset();
  EXPECT_EQ(b.Value(), -10);
  EXPECT_EQ(b.Peak(), -10);
}

TEST(MeterBallistics, ZeroTimeConstantsMeanNoLag) {
  TMeterBallistics b(0, 85, {0.0, 0.0, 0.0, 1e9});
  b.Update(60, 0.001);
  EXPECT_DOUBLE_EQ(b.Value(), 60);
  b.Update(20, 0.001);
  EXPECT_DOUBLE_EQ(b.Value(), 20);
  EXPECT_DOUBLE_EQ(b.Peak(), 20) << "no hold, and a fall faster than the step";
}

}  // namespace
