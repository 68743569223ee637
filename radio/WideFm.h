#pragma once
// Wide FM as broadcast uses it: a channel of about 200 kHz at a rate of its
// own (the narrow modes' 48 kHz cannot hold it), the frequency read there
// (75 kHz of deviation is full scale), the de-emphasis of the broadcast
// standard (50 us in most of the world, 75 us in the Americas; 0 for none),
// and the mono audio band (to 15 kHz; the stereo pilot at 19 kHz and what
// lies above it are taken out) brought to 48 kHz.
//
//   mixed input (rate R) -> decimator to about 300 kHz (pass +-B/2)
//     -> power meter -> FM discriminator -> de-emphasis
//     -> audio low-pass and rational resampler to 48 kHz
//
// Made when the channel first turns to wide FM; Process never allocates.

#include <cstddef>
#include <memory>
#include <vector>

#include "radio/IqSource.h"

namespace radio {

class WideFm {
public:
  static constexpr double kDeviationHz = 75000;
  static constexpr double kDefaultBandwidthHz = 200000;
  static constexpr double kMinRate = 100000;  // below, the band cannot hold the mode

  // The most audio samples Process can write for this input, known before
  // one is made (a channel sizes its buffers once, for every mode).
  static size_t MaxAudioFor(double inputRate, size_t maxBlock);

  // The input rate and the most samples a Process call takes; throws
  // std::invalid_argument for a rate below kMinRate.
  WideFm(double inputRate, size_t maxBlock);
  ~WideFm();
  WideFm(const WideFm&) = delete;
  WideFm& operator=(const WideFm&) = delete;

  // The channel's width (clamped to 50 kHz .. 80 % of the stage rate; below
  // 600 kS/s there is no first stage and the whole band is the channel) and the de-emphasis time constant in
  // microseconds (0: none; clamped to 0 .. 1000). Remakes the channel
  // filter only when the width changes.
  void Configure(double bandwidthHz, double deemphasisUs);
  // The most audio samples Process writes.
  size_t MaxAudio() const;
  // `count` <= maxBlock samples already mixed to the tuning; writes the
  // audio (-1 .. 1 at full deviation, before the volume) and returns how
  // many samples it wrote. Sets the channel's power (dBFS) and the phase of
  // its last sample (degrees) when a sample came through the first stage.
  // A noise squelch, when given, hears the discriminator at the stage rate.
  size_t Process(const Sample* mixed, size_t count, float* audio, double* powerDbfs, double* phaseDegrees,
                 class NoiseSquelch* squelch = nullptr);
  double StageRate() const { return FStageRate; }

private:
  struct Stages;
  std::unique_ptr<Stages> FStages;
  double FInputRate, FStageRate;
  size_t FMaxBlock;
  double FBandwidth = 0;
};

}  // namespace radio
