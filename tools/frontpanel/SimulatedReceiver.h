#pragma once
// A simulated receiver: a band of a few carriers that drift and fade over a
// noise floor. Each Step() makes one new spectrum line (levels in dB over the
// band) and moves the carriers on; the level under the tuning mark follows
// the strongest carrier there, as an S-meter would read it.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PanelReceiver.h"

class SimulatedReceiver : public PanelReceiver {
public:
  // bins: points per line; the band spans [start, stop) Hz.
  // The title names the band: "<name>  7.000 - 7.200 MHz".
  SimulatedReceiver(int bins, double startHz, double stopHz, uint32_t seed = 7, std::string name = "simulated band");

  bool Step() override;                                              // one new line: true
  const std::vector<float>& Line() const override { return FLine; }  // dB per bin
  double StartHz() const override { return FStart; }
  double StopHz() const override { return FStop; }
  double LevelLow() const override { return -130; }
  double LevelHigh() const override { return -40; }
  const char* LevelUnit() const override { return "dB"; }
  std::string Title() const override;

  void SetTuning(double hz) override {
    if (std::isfinite(hz)) FTuning = hz;
  }
  double Tuning() const override { return FTuning; }
  void SetBandwidth(double hz) override { FBandwidth = hz; }
  double Bandwidth() const override { return FBandwidth; }
  // The strongest level within the passband, in dB (read as dBm).
  double LevelAtTuning() const override;

  double NoiseFloor() const { return FNoise; }
  void SetNoiseFloor(double db) { FNoise = db; }

  void SetMode(Mode mode) override { FMode = mode; }
  Mode GetMode() const override { return FMode; }
  // The RF gain is added to every level before the detector.
  void SetRfGain(double db) override { FRfGain = db; }
  double RfGain() const override { return FRfGain; }
  void SetVolume(double percent) override { FVolume = percent; }
  double Volume() const override { return FVolume; }
  void SetSquelch(double db) override { FSquelch = db; }
  double Squelch() const override { return FSquelch; }
  bool SquelchOpen() const override { return LevelAtTuning() + FRfGain >= FSquelch; }
  double AudioLevel() const override;
  // The front end clips when the gained level comes within 10 dB of full scale.
  bool Clipping() const override { return LevelAtTuning() + FRfGain > -30.0; }
  // It turns at the tuning error's rate.
  double IqPhase() const override { return FPhase; }
  // It breathes around three quarters, and drains while the squelch is closed.
  double BufferFill() const override { return FBufferFill; }

private:
  struct Carrier {
    double frequency;  // Hz
    double level;      // dB
    double drift;      // Hz per line
    double fadePhase;  // radians
    double fadeRate;   // radians per line
    double width;      // Hz (half width of the signal's shoulder)
  };

  std::vector<float> FLine;
  std::vector<Carrier> FCarriers;
  std::string FName;
  double FStart, FStop;
  double FTuning;
  double FBandwidth = 3000;
  double FNoise = -120;
  Mode FMode = Mode::AM;
  double FRfGain = 0, FVolume = 50, FSquelch = -130;
  double FPhase = 0, FBufferFill = 75;
  long long FSteps = 0;
  std::mt19937 FRandom;
  std::normal_distribution<float> FGauss{0.0f, 1.0f};
};
