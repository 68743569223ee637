#pragma once
// A source over samples in memory, played in a loop: the engine's tests feed
// it signals without files. Its level can be changed between blocks.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "radio/IqSource.h"

namespace radio_test {

class LoopSource final : public radio::IqSource {
public:
  LoopSource(std::vector<radio::Sample> samples, double rate, double centerHz = 0)
      : FSamples(std::move(samples)), FRate(rate), FCenter(centerHz) {}

  double SampleRate() const override { return FRate; }
  double CenterHz() const override { return FCenter; }
  // As a device: live, retunable, at one of `rates` (the samples stay what
  // they are: only the rate they are said to have changes).
  void ActAsDevice(std::vector<double> rates) {
    FRates = std::move(rates);
    FLive = true;
  }
  bool Live() const override { return FLive; }
  std::vector<double> SampleRates() const override { return FRates; }
  bool SetSampleRate(double hz) override {
    if (std::find(FRates.begin(), FRates.end(), hz) == FRates.end()) return false;
    FRate = hz;
    return true;
  }
  bool SetCenterHz(double hz) override {
    if (!FLive) return false;
    FCenter = hz;
    return true;
  }
  size_t Read(radio::Sample* out, size_t n) override {
    if (FSamples.empty() || FRead >= FFailAfter.load()) return 0;
    FRead += n;
    const float gain = FGain.load();
    for (size_t i = 0; i < n; ++i) {
      out[i] = FSamples[FNext] * gain;
      FNext = FNext + 1 == FSamples.size() ? 0 : FNext + 1;
    }
    return n;
  }
  std::string Describe() const override { return "samples in memory"; }
  std::string Error() const override { return "unplugged"; }
  // Fails (as a device that was unplugged) once it has given `samples`.
  void FailAfter(uint64_t samples) { FFailAfter = samples; }
  // Scales every sample read from now on.
  void SetGain(float gain) { FGain = gain; }

private:
  std::vector<radio::Sample> FSamples;
  double FRate;
  std::atomic<double> FCenter;
  std::vector<double> FRates;
  bool FLive = false;
  size_t FNext = 0;
  uint64_t FRead = 0;
  std::atomic<uint64_t> FFailAfter{UINT64_MAX};
  std::atomic<float> FGain{1};
};

}  // namespace radio_test
