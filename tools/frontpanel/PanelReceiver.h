#pragma once
// What the panel drives and shows of a receiver: the simulated band
// (SimulatedReceiver.h) or the real receiver on IQ input (IqReceiver.h).

#include <algorithm>
#include <cmath>
#include <cstddef>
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
  // The fill of the audio buffer in percent, and whether there is a sound
  // device whose buffer it is.
  virtual double BufferFill() const = 0;
  virtual bool SoundDevice() const { return false; }
  // The audio's tone: the treble's gain in dB, -10 (bass) .. +10 (treble),
  // the bass the opposite, 0 flat; clamped, and not finite counts as 0. A
  // receiver that makes sound applies it.
  virtual void SetTone(double db) { FToneDb = std::isfinite(db) ? std::clamp(db, -10.0, 10.0) : 0; }
  double Tone() const { return FToneDb; }
  // The AGC's speed (medium at the start) and the side band ECSS hears (both
  // at the start); a receiver that makes sound applies them.
  virtual void SetAgc(radio::AgcSpeed speed) { FAgc = speed; }
  radio::AgcSpeed Agc() const { return FAgc; }
  virtual void SetEcssSideBand(radio::SideBand side) { FSideBand = side; }
  radio::SideBand EcssSideBand() const { return FSideBand; }
  // FM's and WFM's noise squelch (radio/NoiseSquelch.h), which mutes those
  // modes instead of the level squelch: its threshold in dB, 0 (open, as at
  // the start) down to -200.
  virtual void SetNoiseSquelch(double db) { FNoiseSquelchDb = db; }
  double NoiseSquelch() const { return FNoiseSquelchDb; }

  // Rec: records the band and its audio while on. SetRecording(true) is
  // false when nothing records (RecordingProblem() says why: the simulated
  // band has nothing to record, a file could not be made); a write that
  // fails later stops the recording, and RecordingProblem() says so.
  virtual bool SetRecording(bool on) {
    FRecordingNote = on ? "the simulated band is not recorded" : "";
    return !on;
  }
  virtual bool Recording() const { return false; }
  virtual std::string RecordingProblem() const { return FRecordingNote; }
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
  // The bandwidth that puts an edge of the mode's passband at `edgeHz` (the
  // inverse of Passband): USB the distance above the tuning, LSB below it,
  // the others twice the distance either side. Within kMinWidth and the
  // mode's widest (kCwWidth for CW, whose drawn band stops there; wide FM
  // kMaxWideFmWidth; the others kMaxWidth); NaN for an edge or tuning that
  // is not finite.
  static constexpr double kMinWidth = 100, kMaxWidth = 48000, kMaxWideFmWidth = 250000;
  static double WidthForEdge(Mode mode, double tuningHz, double edgeHz);
  // Converts a level in dBm to the S-meter's 0..85 reading: S9 = -73 dBm,
  // 6 dB an S unit, +dB above S9.
  static double ToMeterReading(double dbm);

private:
  double FToneDb = 0;
  radio::AgcSpeed FAgc = radio::AgcSpeed::Medium;
  radio::SideBand FSideBand = radio::SideBand::Both;
  double FNoiseSquelchDb = 0;
  std::string FRecordingNote;
};
