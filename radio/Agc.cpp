#include "radio/Agc.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace radio {

namespace {

struct SpeedTimes {
  double hangSeconds, decaySeconds;
};

// Hang and the decay's time constant (of the gain, toward the level's gain).
SpeedTimes TimesOf(AgcSpeed speed) {
  switch (speed) {
    case AgcSpeed::Fast: return {0.005, 0.025};
    case AgcSpeed::Medium: return {0.100, 0.150};
    case AgcSpeed::Slow: return {0.400, 0.500};
    case AgcSpeed::Off: break;
  }
  return {0, 0};
}

}  // namespace

const char* AgcSpeedName(AgcSpeed speed) {
  switch (speed) {
    case AgcSpeed::Off: return "off";
    case AgcSpeed::Fast: return "fast";
    case AgcSpeed::Medium: return "medium";
    case AgcSpeed::Slow: return "slow";
  }
  return "?";
}

std::optional<AgcSpeed> ParseAgcSpeed(const std::string& name) {
  std::string lower(name);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const AgcSpeed s : {AgcSpeed::Off, AgcSpeed::Fast, AgcSpeed::Medium, AgcSpeed::Slow})
    if (lower == AgcSpeedName(s)) return s;
  return std::nullopt;
}

Agc::Agc(double rate) : FChunk(std::max<size_t>(1, static_cast<size_t>(std::lround(rate / 1000)))) {
  FDelay.assign(kLookAheadChunks * FChunk, Sample(0, 0));
  SetSpeed(AgcSpeed::Medium);
}

void Agc::SetSpeed(AgcSpeed speed) {
  const bool wasOff = FSpeed == AgcSpeed::Off;
  FSpeed = speed;
  const SpeedTimes t = TimesOf(speed);
  const double chunkSeconds = 1e-3;
  FHangChunks = static_cast<int>(std::lround(t.hangSeconds / chunkSeconds));
  FHangLeft = std::min(FHangLeft, FHangChunks);
  FDecay = t.decaySeconds > 0 ? static_cast<float>(1 - std::exp(-chunkSeconds / t.decaySeconds)) : 1.0f;
  if (wasOff && speed != AgcSpeed::Off) Reset();
}

void Agc::Reset() {
  std::fill(FDelay.begin(), FDelay.end(), Sample(0, 0));
  FPeaks.fill(0);
  FChunkPeak = 0;
  FInChunk = 0;
  FStep = 0;
  FPrimed = false;
  FHangLeft = 0;
}

// A chunk has entered: the gain's path over the next one.
void Agc::EndChunk() {
  FPeaks[FPeakPos] = FChunkPeak;
  FPeakPos = (FPeakPos + 1) % FPeaks.size();
  FChunkPeak = 0;
  FInChunk = 0;
  // Everything still in the look-ahead, and the chunk going out now.
  const float peak = std::sqrt(*std::max_element(FPeaks.begin(), FPeaks.end()));
  const float level = peak * kMaxGain > kTargetPeak ? kTargetPeak / peak : kMaxGain;
  const auto chunk = static_cast<float>(FChunk);
  if (!FPrimed) {
    // The first signal sets the gain at once.
    if (peak > 0) {
      FGain = level;
      FPrimed = true;
    }
    FStep = 0;
    return;
  }
  if (level <= FGain) {
    // Attack: down to the level within the chunk, before the peak is out.
    FStep = (level - FGain) / chunk;
    FHangLeft = FHangChunks;
  } else if (level <= FGain * kHoldingRatio) {
    // The gain has reached the level (from below, by decay): the signal is
    // being held, so a fall from here hangs as a fall after an attack does.
    FStep = (level - FGain) * FDecay / chunk;
    FHangLeft = FHangChunks;
  } else if (FHangLeft > 0) {
    --FHangLeft;
    FStep = 0;
  } else {
    FStep = (level - FGain) * FDecay / chunk;
  }
}

void Agc::Process(const Sample* in, Sample* out, size_t count) {
  if (FSpeed == AgcSpeed::Off) {
    if (out != in) std::copy(in, in + count, out);
    return;
  }
  const size_t delay = FDelay.size();
  for (size_t i = 0; i < count; ++i) {
    const Sample x = in[i];
    const float p = x.real() * x.real() + x.imag() * x.imag();
    if (p > FChunkPeak) FChunkPeak = p;
    const Sample y = FDelay[FDelayPos];
    FDelay[FDelayPos] = x;
    if (++FDelayPos == delay) FDelayPos = 0;
    out[i] = y * FGain;
    FGain = std::clamp(FGain + FStep, 0.0f, kMaxGain);
    if (++FInChunk == FChunk) EndChunk();
  }
}

}  // namespace radio
