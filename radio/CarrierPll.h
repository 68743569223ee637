#pragma once
// The carrier loop of the synchronous AM detector: a second-order phase-
// locked loop that pulls in with a wide loop and, once it holds the
// carrier, narrows to a loop of a few hertz that ignores the side bands'
// modulation, so that the detector's reference is the carrier alone and
// not the phase the side bands give the signal (which a wide loop follows,
// turning the detector into an envelope detector with its distortion).

#include <cstddef>

#include "radio/IqSource.h"

namespace radio {

class CarrierPll {
public:
  // Natural frequencies (Hz) of the loop while pulling in and once locked.
  static constexpr double kAcquireHz = 60;
  static constexpr double kTrackHz = 6;

  // `rate` samples a second.
  explicit CarrierPll(double rate);

  // Starts again, pulling in (a mode change, a retune).
  void Reset();
  // The signal multiplied by the loop's conjugate reference: the carrier on
  // the real axis once locked. Advances the loop by one sample.
  Sample Step(Sample x);
  bool Locked() const { return FLocked; }
  // The carrier's offset from the tuning as the loop reads it (Hz).
  double FrequencyHz() const;

private:
  void SetLoop(double naturalHz);

  double FRate;
  double FPhase = 0, FFrequency = 0;  // radians, radians a sample
  double FAlpha = 0, FBeta = 0;       // the loop's proportional and integral gains
  // The lock detector's averages (about 20 ms) of the signal in the loop's
  // frame and of its magnitude: the side bands average out of the first,
  // which leaves the carrier, on the real axis when locked.
  Sample FMean{0, 0};
  double FMeanMagnitude = 0;
  double FLockWeight;
  bool FLocked = false;
  size_t FSamples = 0;
};

}  // namespace radio
