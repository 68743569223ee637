/*
 * Shifts samples in frequency by multiplying each with a rotating unit phasor. FTable holds the
 * rotation within a run, FPhase the angle at its start, which carries over between calls, so a
 * stream may be split into blocks of any size.
 */
#include "radio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace radio {

void Mixer::SetStep(double step) {
  // An unchanged step skips the sines and cosines; a new one leaves FPhase alone, so the
  // oscillator turns on without a jump.
  if (step == FStep) return;
  FStep = step;
  for (size_t k = 0; k < kMixRun; ++k) {
    const double a = step * static_cast<double>(k);
    FTable[k] = Sample(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
  }
}

void Mixer::SetPhase(double phase) { FPhase = std::remainder(phase, 2 * std::numbers::pi); }

void Mixer::Run(const Sample* in, Sample* out, size_t count) {
  // As plain floats: std::complex's product checks for NaNs and calls out.
  const float* x = reinterpret_cast<const float*>(in);
  float* y = reinterpret_cast<float*>(out);
  if (FStep == 0 && FPhase == 0) {
    for (size_t i = 0; i < 2 * count; ++i) y[i] = Sane(x[i]);
    return;
  }
  const float* t = reinterpret_cast<const float*>(FTable.data());
  while (count > 0) {
    const size_t n = std::min(count, kMixRun);
    const auto br = static_cast<float>(std::cos(FPhase)), bi = static_cast<float>(std::sin(FPhase));
    for (size_t i = 0; i < n; ++i) {
      // Table entry times base adds the angles: FPhase + i * FStep.
      const float cr = t[2 * i] * br - t[2 * i + 1] * bi;
      const float ci = t[2 * i] * bi + t[2 * i + 1] * br;
      const float xr = Sane(x[2 * i]), xi = Sane(x[2 * i + 1]);
      y[2 * i] = xr * cr - xi * ci;
      y[2 * i + 1] = xr * ci + xi * cr;
    }
    // Kept in double and wrapped to -pi .. pi, so precision does not fade as the stream grows.
    FPhase = std::remainder(FPhase + FStep * static_cast<double>(n), 2 * std::numbers::pi);
    x += 2 * n;
    y += 2 * n;
    count -= n;
  }
}

}  // namespace radio
