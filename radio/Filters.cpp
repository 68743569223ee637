/*
 * Designs low-pass taps and reduces the step from a decimated input rate to 48 kHz to a small
 * whole-number ratio. Both are plain calculations that keep no state.
 */
#include "radio/Filters.h"

// liquid-dsp takes std::complex<float> as its complex type when <complex>
// comes first.
#include <complex>
//
#include <liquid/liquid.h>

#include <cmath>
#include <cstdint>
#include <numeric>

namespace radio {

std::vector<float> KaiserLowPass(unsigned n, double fc, float stopBandDb) {
  std::vector<float> h(n);
  liquid_firdes_kaiser(n, static_cast<float>(fc), stopBandDb, 0.0f, h.data());
  double sum = 0;
  for (float v : h) sum += v;
  if (sum != 0)
    for (float& v : h) v = static_cast<float>(v / sum);
  return h;
}

AudioRatio AudioRatioOf(double inputRate, unsigned decimation) {
  if (inputRate != std::floor(inputRate) || inputRate >= 4e9 || decimation == 0) return {};
  // For 2048000 Hz and decimation 8 this is 384000 / 2048000 with g = 128000, so P / Q = 3 / 16,
  // and a block of 16 decimated samples lasts 62.5 us.
  const uint64_t num = uint64_t{48000} * decimation, den = static_cast<uint64_t>(inputRate);
  const uint64_t g = std::gcd(num, den);
  const double blockSeconds = static_cast<double>(den / g) * decimation / inputRate;
  if (num / g > AudioRatio::kMaxPhases || blockSeconds > 1e-3) return {};
  AudioRatio r;
  r.p = static_cast<unsigned>(num / g);
  r.q = static_cast<unsigned>(den / g);
  return r;
}

}  // namespace radio
