#pragma once
// The mixer that shifts the channel to zero, at the input rate: a table of
// one run of kMixRun steps of the oscillator, turned at the start of each
// run by the phase, which is kept in double precision. Two complex products
// a sample that the compiler vectorises, no drift, and a phase that runs on
// through a retune. (liquid's NCO computes a sine and a cosine a sample:
// it took half the channel's time at 2.4 MS/s.) Internal to the library:
// the channel's first stage.

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "radio/IqSource.h"

namespace radio {

class Mixer {
public:
  static constexpr size_t kMixRun = 1024;

  // Values (I or Q) that are not finite or beyond `dropBeyond` are taken as
  // 0: the input stage drops bad data there (one such sample is not heard,
  // where passing it on would hold the AGC down for its hang and decay).
  explicit Mixer(float dropBeyond = std::numeric_limits<float>::infinity())
      : FTable(kMixRun, Sample(1, 0)), FLimit(dropBeyond) {}

  // Radians a sample, the direction included (negative: mixing down).
  void SetStep(double step);
  void SetPhase(double phase);
  // out[i] = in[i] times the oscillator; in and out may be the same.
  void Run(const Sample* in, Sample* out, size_t count);
  double Phase() const { return FPhase; }

private:
  // A branch-free select, so that the loop stays vectorised.
  float Sane(float v) const { return std::fabs(v) <= FLimit ? v : 0.0f; }

  std::vector<Sample> FTable;
  double FStep = 0;
  double FPhase = 0;
  float FLimit;
};

}  // namespace radio
