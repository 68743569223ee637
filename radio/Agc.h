#pragma once
// The receiver's automatic gain control, as receivers have it: the gain
// follows the peak of the channel's envelope seen a few milliseconds ahead
// (the signal is delayed by that look-ahead), so that a rise is met before
// it is heard: no overshoot and no clipping, however large the step. When
// the level falls, the gain holds for the hang time and then rises toward
// the new level with the decay's time constant; the hang follows every
// level the gain has reached, by an attack or by a decay. The speed sets hang and
// decay; Off passes the signal through at unit gain.
//
// Works in chunks of 1 ms: the peak of each chunk is taken as it enters,
// and the gain moves in straight lines over a chunk, so that it never
// steps within the audio. Process never allocates.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "radio/IqSource.h"

namespace radio {

enum class AgcSpeed { Off, Fast, Medium, Slow };
// "off", "fast", "medium", "slow".
const char* AgcSpeedName(AgcSpeed speed);
// The speed of a name as AgcSpeedName gives it (case-insensitive).
std::optional<AgcSpeed> ParseAgcSpeed(const std::string& name);

class Agc {
public:
  // The envelope's peak the gain aims at (full scale is 1).
  static constexpr float kTargetPeak = 0.5f;
  // The most gain it gives (100 dB): silence is not raised without bound.
  static constexpr float kMaxGain = 1e5f;
  static constexpr size_t kLookAheadChunks = 4;
  // A level within this factor (1 dB) above the gain counts as the gain
  // being at it: the hang starts again from there.
  static constexpr float kHoldingRatio = 1.122f;

  // `rate` samples a second, at least 1 kHz.
  explicit Agc(double rate);

  void SetSpeed(AgcSpeed speed);
  AgcSpeed Speed() const { return FSpeed; }
  // Forgets the signal: the next chunk sets the gain at once.
  void Reset();
  // `in` and `out` may be the same. The output is the input delayed by the
  // look-ahead (Latency() samples) and scaled; with Off it is the input as
  // it stands, undelayed.
  void Process(const Sample* in, Sample* out, size_t count);
  size_t Latency() const { return FSpeed == AgcSpeed::Off ? 0 : FDelay.size(); }
  // The gain now, as a factor.
  float Gain() const { return FGain; }

private:
  void EndChunk();

  AgcSpeed FSpeed = AgcSpeed::Medium;
  size_t FChunk;               // samples a chunk (1 ms)
  std::vector<Sample> FDelay;  // the look-ahead, a ring
  size_t FDelayPos = 0;
  std::array<float, kLookAheadChunks + 1> FPeaks{};  // squared peaks of the last chunks
  size_t FPeakPos = 0;
  float FChunkPeak = 0;        // squared, of the chunk entering
  size_t FInChunk = 0;         // samples of it so far
  float FGain = 1, FStep = 0;  // the gain and its change a sample over this chunk
  bool FPrimed = false;
  int FHangChunks = 0, FHangLeft = 0;
  float FDecay = 0;  // the share of the way to the target gain a chunk goes
};

}  // namespace radio
