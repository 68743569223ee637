#include "MeterBallistics.h"

#include <algorithm>
#include <cmath>

namespace {
// The share of the way to go in dt with time constant tau: a time constant
// that is not positive (or not finite) means no lag.
double Share(double dt, double tau) {
  if (!(tau > 0) || !std::isfinite(tau)) return 1.0;
  if (std::isinf(dt)) return 1.0;
  return 1.0 - std::exp(-dt / tau);
}
}  // namespace

TMeterBallistics::TMeterBallistics(double minimum, double maximum) : TMeterBallistics(minimum, maximum, Times{}) {}

TMeterBallistics::TMeterBallistics(double minimum, double maximum, Times times)
    : FMin(std::isfinite(minimum) ? minimum : 0.0), FMax(std::isfinite(maximum) ? maximum : 0.0), FTimes(times) {
  if (FMax < FMin) std::swap(FMin, FMax);
  FValue = FPeak = FMin;
}

void TMeterBallistics::Reset() {
  FValue = FPeak = FMin;
  FHoldLeft = 0;
}

void TMeterBallistics::Update(double reading, double dt) {
  if (std::isnan(reading)) return;
  if (!(dt > 0)) return;  // NaN, zero, negative: no time passes
  reading = std::clamp(reading, FMin, FMax);
  const double tau = reading > FValue ? FTimes.attack : FTimes.decay;
  FValue += (reading - FValue) * Share(dt, tau);
  FValue = std::clamp(FValue, FMin, FMax);

  if (FValue >= FPeak) {
    FPeak = FValue;
    FHoldLeft = FTimes.hold;
    return;
  }
  // Hold first; whatever is left of dt after the hold is falling time.
  double fallTime = dt;
  if (FHoldLeft > 0) {
    const double held = std::min(FHoldLeft, dt);
    FHoldLeft -= held;
    fallTime = dt - held;
  }
  if (fallTime > 0) {
    const double fall = std::isinf(fallTime) ? FPeak - FValue : fallTime * std::max(FTimes.fall, 0.0);
    FPeak = std::max(FValue, FPeak - fall);
  }
}
