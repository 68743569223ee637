#pragma once
// A simulated receiver: a band of a few carriers that drift and fade over a
// noise floor. Each Step() makes one new spectrum line (levels in dB over the
// band) and moves the carriers on; the level under the tuning mark follows the
// strongest carrier there, as an S-meter would read it.

#include <cmath>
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
  // A tuning that is not finite is ignored.
  void SetTuning(double hz) {
    if (std::isfinite(hz)) FTuning = hz;
  }
  double Tuning() const { return FTuning; }
  void SetBandwidth(double hz) { FBandwidth = hz; }
  double Bandwidth() const { return FBandwidth; }
  // The strongest level within the passband (below), in dB.
  double LevelAtTuning() const;
  // Converts a level in dB (noise floor about -120) to S units on the meter's
  // 0..Scale range: S9 = -73 dBm, 6 dB an S unit, +dB above S9.
  static double ToMeterReading(double dbm);

  double NoiseFloor() const { return FNoise; }
  void SetNoiseFloor(double db) { FNoise = db; }

  // --- the receiver's controls and what the panel shows of its state
  enum class Mode { AM, ECSS, FM, LSB, USB, CW, DRM };
  void SetMode(Mode mode) { FMode = mode; }
  Mode GetMode() const { return FMode; }
  static const char* ModeName(Mode mode);
  // The band a mode lets through, in Hz: USB the bandwidth above the tuning,
  // LSB below it, AM, FM, ECSS and DRM half of it on either side, CW a narrow
  // filter (at most kCwWidth) centred on the tuning. A bandwidth that is
  // negative or NaN counts as 0; an unknown mode is read as AM.
  static constexpr double kCwWidth = 500;
  struct Band {
    double low, high;
  };
  static Band Passband(Mode mode, double tuningHz, double bandwidthHz);
  Band Passband() const { return Passband(FMode, FTuning, FBandwidth); }
  // RF gain in dB (added to every level before the detector), volume 0..100,
  // squelch threshold in dB (the audio is muted below it).
  void SetRfGain(double db) { FRfGain = db; }
  double RfGain() const { return FRfGain; }
  void SetVolume(double percent) { FVolume = percent; }
  double Volume() const { return FVolume; }
  void SetSquelch(double db) { FSquelch = db; }
  double Squelch() const { return FSquelch; }
  // Whether the squelch lets the signal through.
  bool SquelchOpen() const { return LevelAtTuning() + FRfGain >= FSquelch; }
  // The audio level after volume and squelch, 0..100 (for a level meter).
  double AudioLevel() const;
  // The front end clips when the gained level comes within 10 dB of full scale.
  bool Clipping() const { return LevelAtTuning() + FRfGain > -30.0; }
  // The phase between the I and Q of the tuned signal, in degrees
  // (-180..180): it turns at the tuning error's rate.
  double IqPhase() const { return FPhase; }
  // The fill of the audio buffer in percent: it breathes around three
  // quarters, and drains while the squelch is closed.
  double BufferFill() const { return FBufferFill; }

private:
  std::vector<float> FLine;
  std::vector<Carrier> FCarriers;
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
