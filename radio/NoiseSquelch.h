#pragma once
// FM's noise squelch: it listens to what the discriminator gives above the
// audio band. Without a carrier that is loud noise; a carrier quiets it, the
// more the stronger it is (the discriminator's noise rises with frequency
// and falls with the carrier's power), while speech and tones stay below the
// band. So the squelch opens on a carrier however weak its level, and stays
// shut on noise however strong.
//
//   discriminator output -> band-pass (8th-order Butterworth high-pass at
//     the corner, 4th-order low-pass an octave above) -> power, smoothed (one pole, kSmoothingSeconds) -> noise level,
//     dB
//     -> opens below the threshold, closes above threshold + kHysteresisDb
//        once the noise has stayed there for kHoldSeconds
//
// The level is in dB relative to a discriminator output of 1 (full
// deviation): noise alone reads a few dB below 0; a carrier of 5 kHz
// deviation in 16 kHz at 20 dB C/N reads about 25 dB lower. The hysteresis
// keeps a signal at the threshold from chattering, the hold a fading one.
// Process never allocates.

#include <array>
#include <cstddef>

namespace radio {

class NoiseSquelch {
public:
  static constexpr double kSmoothingSeconds = 0.008;
  static constexpr double kHysteresisDb = 4;
  static constexpr double kHoldSeconds = 0.06;
  // A threshold at or above this opens it whatever the noise (the squelch
  // is off).
  static constexpr double kOffDb = 0;

  // `rate`: the discriminator's rate; `cornerHz`: the band's lower edge
  // (kept within 1 % .. 30 % of the rate; the upper edge twice that, at
  // most 45 %).
  NoiseSquelch(double rate, double cornerHz);

  // The noise level below which it opens, dB (NaN: off).
  void SetThresholdDb(double db);
  double ThresholdDb() const { return FThresholdDb; }
  // The discriminator's output, in order; non-finite values count as 0.
  void Process(const float* discriminator, size_t count);
  bool Open() const { return FOpen || FThresholdDb >= kOffDb; }
  // The smoothed noise level, dB (-200 at the least).
  double NoiseDb() const;
  // Forgets the noise heard: as after silence of noise, closed.
  void Reset();

private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
  };
  std::array<Biquad, 6> FStages{};
  double FSmoothing;  // the one pole's weight a sample
  double FPower;
  double FThresholdDb = kOffDb;
  double FOpenBelow = 0, FCloseAbove = 0;  // linear powers
  long FHoldSamples, FAboveFor = 0;
  bool FOpen = false;
};

}  // namespace radio
