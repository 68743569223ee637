#include "radio/NoiseSquelch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace radio {

namespace {
// What Reset assumes was heard: noise alone, louder than any threshold.
constexpr double kStartPower = 1.0;
}  // namespace

NoiseSquelch::NoiseSquelch(double rate, double cornerHz)
    : FSmoothing(1 - std::exp(-1 / (kSmoothingSeconds * rate))),
      FPower(kStartPower),
      FHoldSamples(std::lround(kHoldSeconds * rate)) {
  // Butterworth sections, Q = 1 / (2 cos((2k - 1) pi / 2N)): a high-pass of
  // order 8 at the corner, then a low-pass of order 4 an octave above it, so
  // that the band heard has the same place relative to the deviation at
  // every rate (not the whole band up to half the rate).
  const auto design = [](Biquad& s, double f, double q, bool high) {
    const double w = 2 * std::numbers::pi * f, cosw = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    s.b0 = (high ? 1 + cosw : 1 - cosw) / 2 / a0;
    s.b1 = (high ? -(1 + cosw) : 1 - cosw) / a0;
    s.b2 = s.b0;
    s.a1 = -2 * cosw / a0;
    s.a2 = (1 - alpha) / a0;
  };
  const double high = std::clamp(cornerHz / rate, 0.01, 0.3), low = std::min(2 * high, 0.45);
  for (size_t k = 0; k < 4; ++k)
    design(FStages[k], high, 1 / (2 * std::cos((2.0 * static_cast<double>(k) + 1) * std::numbers::pi / 16)), true);
  for (size_t k = 0; k < 2; ++k)
    design(FStages[4 + k], low, 1 / (2 * std::cos((2.0 * static_cast<double>(k) + 1) * std::numbers::pi / 8)), false);
  SetThresholdDb(kOffDb);
}

void NoiseSquelch::SetThresholdDb(double db) {
  FThresholdDb = std::isnan(db) ? kOffDb : std::min(db, kOffDb);
  FOpenBelow = std::pow(10.0, FThresholdDb / 10);
  FCloseAbove = std::pow(10.0, (FThresholdDb + kHysteresisDb) / 10);
}

void NoiseSquelch::Process(const float* discriminator, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    double x = discriminator[i];
    if (!std::isfinite(x)) x = 0;
    for (Biquad& s : FStages) {
      // Transposed direct form II.
      const double y = s.b0 * x + s.z1;
      s.z1 = s.b1 * x - s.a1 * y + s.z2;
      s.z2 = s.b2 * x - s.a2 * y;
      x = y;
    }
    FPower += FSmoothing * (x * x - FPower);
    if (FPower < FOpenBelow) {
      FOpen = true;
      FAboveFor = 0;
    } else if (FOpen && FPower > FCloseAbove && ++FAboveFor > FHoldSamples) {
      FOpen = false;
      FAboveFor = 0;
    } else if (FPower <= FCloseAbove) {
      FAboveFor = 0;
    }
  }
  // A state gone bad (it cannot from finite input) starts again.
  if (!std::isfinite(FPower)) Reset();
}

double NoiseSquelch::NoiseDb() const { return 10 * std::log10(std::max(FPower, 1e-20)); }

void NoiseSquelch::Reset() {
  for (Biquad& s : FStages) s.z1 = s.z2 = 0;
  FPower = kStartPower;
  FOpen = false;
  FAboveFor = 0;
}

}  // namespace radio
