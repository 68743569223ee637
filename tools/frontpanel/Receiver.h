#pragma once
// What the panel drives and shows of a receiver (PanelReceiver), and a
// simulated one: a band of a few carriers that drift and fade over a noise
// floor. Each Step() makes one new spectrum line (levels in dB over the band)
// and moves the carriers on; the level under the tuning mark follows the
// strongest carrier there, as an S-meter would read it. The real receiver on
// IQ input is IqReceiver.h.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "radio/Channel.h"

// The receiver as the panel sees it: a spectrum line after each Step(), the
// band it covers, the controls' settings and the indicators' readings. Called
// from the user-interface thread only.
class PanelReceiver {
public:
  using Mode = radio::Mode;
  virtual ~PanelReceiver() = default;

  // Takes the next line: the simulation makes one; a real receiver takes the
  // newest its processing thread published. False when there was none (the
  // last line stays).
  virtual bool Step() = 0;
  // Lines that have come and not been taken yet (a real receiver's, when the
  // display's ticks drift against them); the simulation has none.
  virtual int Backlog() const { return 0; }
  virtual const std::vector<float>& Line() const = 0;  // level per point, dB
  virtual double StartHz() const = 0;
  virtual double StopHz() const = 0;
  double BinHz() const { return (StopHz() - StartHz()) / static_cast<double>(std::max<size_t>(Line().size(), 1)); }
  // The levels the display spans (bottom, top) and their unit.
  virtual double LevelLow() const = 0;
  virtual double LevelHigh() const = 0;
  virtual const char* LevelUnit() const = 0;
  // A line for the panel's title: what is received.
  virtual std::string Title() const = 0;

  // A tuning that is not finite is ignored.
  virtual void SetTuning(double hz) = 0;
  virtual double Tuning() const = 0;
  virtual void SetBandwidth(double hz) = 0;
  virtual double Bandwidth() const = 0;
  virtual void SetMode(Mode mode) = 0;
  virtual Mode GetMode() const = 0;
  // RF gain in dB, volume 0..100, squelch threshold in dBm (the audio is
  // muted below it).
  virtual void SetRfGain(double db) = 0;
  virtual double RfGain() const = 0;
  virtual void SetVolume(double percent) = 0;
  virtual double Volume() const = 0;
  virtual void SetSquelch(double dbm) = 0;
  virtual double Squelch() const = 0;

  // The level in the passband in dBm (what the S-meter shows).
  virtual double LevelAtTuning() const = 0;
  virtual bool SquelchOpen() const = 0;
  // The audio level after volume and squelch, 0..100 (for a level meter).
  virtual double AudioLevel() const = 0;
  // Whether the front end clipped since the last line.
  virtual bool Clipping() const = 0;
  // The phase of the tuned signal, degrees (-180..180).
  virtual double IqPhase() const = 0;
  // The fill of the audio buffer in percent.
  virtual double BufferFill() const = 0;

  // Start/stop: a real receiver's processing runs only while it is running.
  virtual void SetRunning(bool) {}
  // Whether the band itself can move (a live device): then MoveBand retunes
  // it so that `hz` is its centre.
  virtual bool CanMoveBand() const { return false; }
  virtual void MoveBand(double) {}
  // Steps the band's width (a live device's sample rate) through the rates
  // it offers, `steps` up or down; false when nothing changed.
  virtual bool StepBandWidth(int) { return false; }
  // Whether the waterfall's colours should follow the band's noise floor:
  // a real band's floor moves with the device, its gain and the recording.
  virtual bool FloatingLevels() const { return false; }
  // A note for the user when something went wrong (a device was lost).
  virtual std::string Problem() const { return {}; }

  static const char* ModeName(Mode mode) { return radio::ModeName(mode); }
  // The band a mode lets through, in Hz: USB the bandwidth above the tuning,
  // LSB below it, AM, FM, ECSS and DRM half of it on either side, CW a narrow
  // filter (at most kCwWidth) centred on the tuning. A bandwidth that is
  // negative or NaN counts as 0; an unknown mode is read as AM.
  static constexpr double kCwWidth = 500;
  struct Band {
    double low, high;
  };
  static Band Passband(Mode mode, double tuningHz, double bandwidthHz);
  Band Passband() const { return Passband(GetMode(), Tuning(), Bandwidth()); }
  // Converts a level in dBm to the S-meter's 0..85 reading: S9 = -73 dBm,
  // 6 dB an S unit, +dB above S9.
  static double ToMeterReading(double dbm);
};

struct Carrier {
  double frequency;  // Hz
  double level;      // dB
  double drift;      // Hz per line
  double fadePhase;  // radians
  double fadeRate;   // radians per line
  double width;      // Hz (half width of the signal's shoulder)
};

class SimulatedReceiver final : public PanelReceiver {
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

// Maps a level in dB to a colour of the waterfall (0x00RRGGBB pixel value):
// black, navy, blue, cyan, yellow, red, white from low to high.
class WaterfallPalette {
public:
  WaterfallPalette(double lowDb, double highDb);
  uint32_t Pixel(float db) const;
  // Moves the levels the colours span (high at least 1 dB above low; values
  // that are not finite are ignored).
  void SetRange(double lowDb, double highDb);

private:
  double FLow, FScale;
  uint32_t FTable[256];
};
