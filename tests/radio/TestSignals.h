#pragma once
// Signals the receiver's tests make themselves: tones, AM, FM and single
// side-band at known offsets, and a way to find the tone in what comes out.

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "radio/IqSource.h"

namespace radio_test {

using radio::Sample;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A complex tone of amplitude `a` at `hz` from the centre, `n` samples at `rate`.
// The phase is made in double precision and only the sample rounded to float:
// a float phase that grows without bound adds spurs near -60 dBc.
inline std::vector<Sample> Tone(double rate, double hz, double a, size_t n) {
  std::vector<Sample> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = Sample(std::polar(a, kTwoPi * hz * static_cast<double>(i) / rate));
  return s;
}

// A carrier at `hz` with amplitude `a`, AM-modulated to depth `m` by a tone of `audioHz`.
inline std::vector<Sample> AmTone(double rate, double hz, double a, double m, double audioHz, size_t n) {
  std::vector<Sample> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double env = a * (1 + m * std::sin(kTwoPi * audioHz * t)) / (1 + m);
    s[i] = Sample(std::polar(env, kTwoPi * hz * t));
  }
  return s;
}

// A carrier at `hz`, FM-modulated by a tone of `audioHz` with `deviationHz`.
inline std::vector<Sample> FmTone(double rate, double hz, double a, double deviationHz, double audioHz, size_t n) {
  std::vector<Sample> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double phase = kTwoPi * hz * t - deviationHz / audioHz * std::cos(kTwoPi * audioHz * t);
    s[i] = Sample(std::polar(a, phase));
  }
  return s;
}

// Adds complex white noise of the given power (per sample, both parts).
inline void AddNoise(std::vector<Sample>& s, double power, unsigned seed = 1) {
  std::mt19937 random(seed);
  std::normal_distribution<float> gauss(0.0f, static_cast<float>(std::sqrt(power / 2)));
  for (Sample& x : s) x += Sample(gauss(random), gauss(random));
}

// The power spectrum of real samples from `skip` on (Hann window, so that a
// strong tone does not leak over the rest): bin k is k * rate / Count.
struct PowerSpectrum {
  std::vector<double> power;
  size_t count = 0;  // samples transformed
};
inline PowerSpectrum PowerOf(const std::vector<float>& audio, size_t skip) {
  PowerSpectrum p;
  if (audio.size() <= skip + 16) return p;
  p.count = audio.size() - skip;
  const size_t n = p.count;
  std::vector<float> in(audio.begin() + static_cast<std::ptrdiff_t>(skip), audio.end());
  for (size_t i = 0; i < n; ++i) in[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * i / n));
  std::vector<fftwf_complex> out(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in.data(), out.data(), FFTW_ESTIMATE);
  fftwf_execute(plan);
  fftwf_destroy_plan(plan);
  p.power.resize(out.size());
  for (size_t k = 0; k < out.size(); ++k)
    p.power[k] = static_cast<double>(out[k][0]) * out[k][0] + static_cast<double>(out[k][1]) * out[k][1];
  return p;
}

// The strongest frequency of real samples at `rate` (Hz, to a bin of the
// transform, refined by the neighbours), skipping `skip` samples at the start.
inline double DominantFrequency(const std::vector<float>& audio, double rate, size_t skip = 0) {
  const PowerSpectrum p = PowerOf(audio, skip);
  if (p.power.size() < 3) return 0;
  size_t best = 1;
  for (size_t k = 1; k < p.power.size(); ++k)
    if (p.power[k] > p.power[best]) best = k;
  double shift = 0;
  if (best + 1 < p.power.size()) {
    const double a = std::sqrt(p.power[best - 1]), b = std::sqrt(p.power[best]), c = std::sqrt(p.power[best + 1]);
    if (a + b + c > 0) shift = (c - a) / (a + b + c);
  }
  return (static_cast<double>(best) + shift) * rate / static_cast<double>(p.count);
}

// The share of the power of real samples (from `skip` on) that lies within
// 20 Hz of `hz`: near 1 for a clean tone, near 0 where it is absent.
inline double ToneShare(const std::vector<float>& audio, double rate, double hz, size_t skip = 0) {
  const PowerSpectrum p = PowerOf(audio, skip);
  double total = 0, near = 0;
  for (size_t k = 1; k < p.power.size(); ++k) {
    total += p.power[k];
    if (std::abs(static_cast<double>(k) * rate / static_cast<double>(p.count) - hz) <= 20) near += p.power[k];
  }
  return total > 0 ? near / total : 0;
}

// The RMS of samples from `skip` on.
inline double Rms(const std::vector<float>& audio, size_t skip = 0) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = skip; i < audio.size(); ++i, ++count) sum += static_cast<double>(audio[i]) * audio[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

}  // namespace radio_test
