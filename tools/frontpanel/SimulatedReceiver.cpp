#include "SimulatedReceiver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

SimulatedReceiver::SimulatedReceiver(int bins, double startHz, double stopHz, uint32_t seed, std::string name)
    : FLine(static_cast<size_t>(std::max(bins, 1))),
      FName(std::move(name)),
      FStart(startHz),
      FStop(stopHz),
      FTuning((startHz + stopHz) / 2),
      FRandom(seed) {
  const double span = stopHz - startHz;
  // A broadcast carrier (20 Hz off its channel, as transmitters are, so that
  // its I/Q phase turns slowly when tuned to the channel), two narrow
  // telegraphy signals, a wide data signal and a weak one near the edge.
  FCarriers = {
      {startHz + span * 0.50 + 20, -60, 0.0, 0.0, 0.020, span * 0.004},
      {startHz + span * 0.23, -85, 40.0, 1.0, 0.050, span * 0.0008},
      {startHz + span * 0.31, -95, -25.0, 2.0, 0.035, span * 0.0008},
      {startHz + span * 0.72, -78, 3.0, 0.5, 0.010, span * 0.012},
      {startHz + span * 0.90, -105, 80.0, 3.0, 0.070, span * 0.002},
  };
}

bool SimulatedReceiver::Step() {
  const double bin = BinHz();
  for (size_t i = 0; i < FLine.size(); ++i) FLine[i] = static_cast<float>(FNoise + 4.0 * FGauss(FRandom));
  for (Carrier& c : FCarriers) {
    c.frequency += c.drift;
    if (c.frequency < FStart || c.frequency >= FStop) c.drift = -c.drift;
    c.fadePhase += c.fadeRate;
    const double level = c.level + 12.0 * std::sin(c.fadePhase) * std::sin(c.fadePhase * 0.37);
    // Each signal is a peak with shoulders falling 40 dB over 4 widths.
    const double reach = c.width * 4;
    const int from = std::max(0, static_cast<int>((c.frequency - reach - FStart) / bin));
    const int to = std::min(static_cast<int>(FLine.size()) - 1, static_cast<int>((c.frequency + reach - FStart) / bin));
    for (int i = from; i <= to; ++i) {
      const double f = FStart + (i + 0.5) * bin;
      const double d = std::abs(f - c.frequency) / c.width;
      const double db = level - 10.0 * d + 1.5 * FGauss(FRandom);
      FLine[static_cast<size_t>(i)] = std::max(FLine[static_cast<size_t>(i)], static_cast<float>(db));
    }
  }
  // The tuned signal's phase turns at the distance to the nearest carrier
  // (scaled down so that it can be followed by eye).
  double error = FStop - FStart;
  for (const Carrier& c : FCarriers) {
    if (std::abs(c.frequency - FTuning) < std::abs(error)) error = c.frequency - FTuning;
  }
  FPhase = std::remainder(FPhase + std::clamp(error, -2000.0, 2000.0) * 0.01, 360.0);
  ++FSteps;
  const double target = SquelchOpen() ? 75.0 + 15.0 * std::sin(static_cast<double>(FSteps) * 0.05) : 10.0;
  FBufferFill += (target - FBufferFill) * 0.1;
  return true;
}

std::string SimulatedReceiver::Title() const {
  char text[64];
  std::snprintf(text, sizeof text, "  %.3f - %.3f MHz", FStart / 1e6, FStop / 1e6);
  return FName + text;
}

double SimulatedReceiver::AudioLevel() const {
  if (!SquelchOpen()) return 0;
  // 0 at the noise floor, 100 at 90 dB above it, scaled by the volume.
  const double above = LevelAtTuning() + FRfGain - FNoise;
  return std::clamp(above / 90.0 * FVolume * 2.0, 0.0, 100.0);
}

double SimulatedReceiver::LevelAtTuning() const {
  const double bin = BinHz();
  const Band band = Passband();
  const double last = static_cast<double>(FLine.size()) - 1;
  // In doubles first: a tuning far outside the band must not overflow an int.
  const int from = static_cast<int>(std::clamp(std::floor((band.low - FStart) / bin), 0.0, last));
  const int to = static_cast<int>(std::clamp(std::floor((band.high - FStart) / bin), 0.0, last));
  float best = static_cast<float>(FNoise);
  for (int i = from; i <= to; ++i) best = std::max(best, FLine[static_cast<size_t>(i)]);
  return best;
}
