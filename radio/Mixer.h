#pragma once
// The mixer that shifts the channel to zero, at the input rate: a table of
// one run of kMixRun steps of the oscillator, turned at the start of each
// run by the phase, which is kept in double precision. Two complex products
// a sample that the compiler vectorises, no drift, and a phase that runs on
// through a retune. (liquid's NCO computes a sine and a cosine a sample:
// it took half the channel's time at 2.4 MS/s.) Internal to the library:
// the channel's first stage.

#include <cstddef>
#include <vector>

#include "radio/IqSource.h"

namespace radio {

class Mixer {
public:
  static constexpr size_t kMixRun = 1024;

  Mixer() : FTable(kMixRun, Sample(1, 0)) {}

  // Radians a sample, the direction included (negative: mixing down).
  void SetStep(double step);
  // out[i] = in[i] times the oscillator; in and out may be the same.
  void Run(const Sample* in, Sample* out, size_t count);
  double Phase() const { return FPhase; }

private:
  std::vector<Sample> FTable;
  double FStep = 0;
  double FPhase = 0;
};

}  // namespace radio
