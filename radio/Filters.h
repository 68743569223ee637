#pragma once
// Filter design shared by the channel's stages (internal to the library).

#include <vector>

namespace radio {

// A Kaiser low-pass of `n` taps, cutoff `fc` (normalised to the rate: the
// -6 dB point, the middle of the transition), `stopBandDb` down beyond the
// transition, DC gain 1.
std::vector<float> KaiserLowPass(unsigned n, double fc, float stopBandDb);

// The ratio 48 kHz / (inputRate / decimation) as P / Q in lowest terms, when
// a rational resampler takes it: P at most kMaxPhases filter branches, and a
// block of Q samples no longer than 1 ms (the most audio it holds back).
// {0, 0} otherwise (a rate that is not a whole number of hertz, say): the
// caller then resamples at an arbitrary rate.
struct AudioRatio {
  static constexpr unsigned kMaxPhases = 480;
  unsigned p = 0, q = 0;
};
AudioRatio AudioRatioOf(double inputRate, unsigned decimation);

}  // namespace radio
