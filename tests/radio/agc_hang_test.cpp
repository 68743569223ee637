// The AGC's hang after a level the gain reached by decaying toward it (from
// below), not only after an attack: receivers hold the gain for the hang
// time after every fall.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "radio/Agc.h"

namespace {

using radio::Agc;
using radio::AgcSpeed;
using radio::Sample;

constexpr double kRate = 48000;

// `seconds` of a constant envelope `a` through the AGC.
void Feed(Agc& agc, float a, double seconds) {
  const std::vector<Sample> block(480, Sample(a, 0));
  std::vector<Sample> out(block.size());
  for (double t = 0; t < seconds; t += 0.01) agc.Process(block.data(), out.data(), block.size());
}

double Db(double ratio) { return 20 * std::log10(ratio); }

TEST(AgcHang, AFallAfterADecayedLevelHangsAsAfterAnAttack) {
  for (const AgcSpeed speed : {AgcSpeed::Medium, AgcSpeed::Slow}) {
    const double hang = speed == AgcSpeed::Medium ? 0.100 : 0.400;
    Agc agc(kRate);
    agc.SetSpeed(speed);
    Feed(agc, 0.5f, 0.5);   // sets the gain at 1
    Feed(agc, 0.05f, 6.0);  // 20 dB down: the gain decays up to it and stays
    const float held = agc.Gain();
    ASSERT_NEAR(Db(held * 0.05 / Agc::kTargetPeak), 0, 1) << "the gain reached the second level";
    Feed(agc, 0.005f, 0.7 * hang);  // another 20 dB down
    EXPECT_NEAR(Db(agc.Gain() / held), 0, 0.1) << "held for the hang, speed " << radio::AgcSpeedName(speed);
    Feed(agc, 0.005f, 0.3 * hang + 2.0);
    EXPECT_GT(Db(agc.Gain() / held), 6) << "then it rises, speed " << radio::AgcSpeedName(speed);
  }
}

}  // namespace
