#pragma once
// A simulated receiver: a band of a few carriers that drift and fade over a
// noise floor. Each Step() makes one new spectrum line (levels in dB over the
// band) and moves the carriers on; the level under the tuning mark follows the
// strongest carrier there, as an S-meter would read it.

#include <cstdint>
#include <random>
#include <vector>

struct Carrier {
  double frequency;  // Hz
  double level;      // dB
  double drift;      // Hz per line
  double fadePhase;  // radians
  double fadeRate;   // radians per line
  double width;      // Hz (half width of the signal's shoulder)
};

class SimulatedReceiver {
public:
  // bins: points per line; the band spans [start, stop) Hz.
  SimulatedReceiver(int bins, double startHz, double stopHz, uint32_t seed = 7);

  void Step();                                              // one new line
  const std::vector<float>& Line() const { return FLine; }  // dB per bin
  double StartHz() const { return FStart; }
  double StopHz() const { return FStop; }
  double BinHz() const { return (FStop - FStart) / static_cast<double>(FLine.size()); }

  // The tuning mark and the bandwidth the level is measured over.
  void SetTuning(double hz) { FTuning = hz; }
  double Tuning() const { return FTuning; }
  void SetBandwidth(double hz) { FBandwidth = hz; }
  // The strongest level within the bandwidth around the tuning mark, in dB.
  double LevelAtTuning() const;
  // Converts a level in dB (noise floor about -120) to S units on the meter's
  // 0..Scale range: S9 = -73 dBm, 6 dB an S unit, +dB above S9.
  static double ToMeterReading(double dbm);

  double NoiseFloor() const { return FNoise; }
  void SetNoiseFloor(double db) { FNoise = db; }

private:
  std::vector<float> FLine;
  std::vector<Carrier> FCarriers;
  double FStart, FStop;
  double FTuning;
  double FBandwidth = 3000;
  double FNoise = -120;
  std::mt19937 FRandom;
  std::normal_distribution<float> FGauss{0.0f, 1.0f};
};

// Maps a level in dB to a colour of the waterfall (0x00RRGGBB pixel value):
// black, navy, blue, cyan, yellow, red, white from low to high.
class WaterfallPalette {
public:
  WaterfallPalette(double lowDb, double highDb);
  uint32_t Pixel(float db) const;

private:
  double FLow, FScale;
  uint32_t FTable[256];
};
