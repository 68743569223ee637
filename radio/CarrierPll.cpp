#include "radio/CarrierPll.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace radio {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDamping = 0.707;
// The lock detector: locked when the averaged carrier lies within about 25
// degrees of the real axis and holds a fair share of the signal's
// magnitude; lost again when it leaves 60 degrees or that share halves.
constexpr double kLockSeconds = 0.020;
constexpr double kLockOnCos = 0.9, kLockOffCos = 0.5;
constexpr double kLockOnShare = 0.3, kLockOffShare = 0.15;

}  // namespace

CarrierPll::CarrierPll(double rate) : FRate(rate), FLockWeight(1 - std::exp(-1 / (kLockSeconds * rate))) { Reset(); }

void CarrierPll::SetLoop(double naturalHz) {
  const double wn = kTwoPi * naturalHz / FRate;
  FAlpha = 2 * kDamping * wn;
  FBeta = wn * wn;
}

void CarrierPll::Reset() {
  FPhase = 0;
  FFrequency = 0;
  FMean = Sample(0, 0);
  FMeanMagnitude = 0;
  FLocked = false;
  FSamples = 0;
  SetLoop(kAcquireHz);
}

Sample CarrierPll::Step(Sample x) {
  const Sample reference(static_cast<float>(std::cos(FPhase)), static_cast<float>(-std::sin(FPhase)));
  const Sample z = x * reference;
  const double magnitude = std::abs(z);
  if (magnitude > 0) {
    // The phase error as the normalised quadrature part: the loop's gain
    // does not depend on the level (the AGC's work comes after it).
    const double error = std::atan2(static_cast<double>(z.imag()), static_cast<double>(z.real()));
    FFrequency += FBeta * error;
    FPhase += FFrequency + FAlpha * error;
    FMean += static_cast<float>(FLockWeight) * (z - FMean);
    FMeanMagnitude += FLockWeight * (magnitude - FMeanMagnitude);
  } else {
    FPhase += FFrequency;
  }
  if (FPhase > std::numbers::pi || FPhase < -std::numbers::pi) FPhase = std::remainder(FPhase, kTwoPi);
  // Narrow once the carrier is held; widen again when it is lost.
  const double carrier = std::abs(FMean), along = FMean.real();
  if (!FLocked && along > kLockOnCos * carrier && carrier > kLockOnShare * FMeanMagnitude &&
      ++FSamples > static_cast<size_t>(kLockSeconds * FRate)) {
    FLocked = true;
    SetLoop(kTrackHz);
  } else if (FLocked && (along < kLockOffCos * carrier || carrier < kLockOffShare * FMeanMagnitude)) {
    FLocked = false;
    FSamples = 0;
    SetLoop(kAcquireHz);
  }
  return z;
}

double CarrierPll::FrequencyHz() const { return FFrequency * FRate / kTwoPi; }

}  // namespace radio
