#pragma once
// The real receiver behind the panel: a radio::Engine on a recording or a
// device, its processing on a thread of its own. The panel's thread sets the
// controls' values and, once a line, takes the newest spectrum line and the
// channel's readings; nothing else crosses between the two.
//
// Levels: the spectrum in dBFS; the S-meter in dBm, the channel power plus
// the calibration (EngineOptions::calibrateDb); the squelch in dBm likewise.

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "PanelReceiver.h"
#include "radio/Engine.h"

class IqReceiver final : public PanelReceiver {
public:
  // The display's levels, dBFS.
  static constexpr double kLevelLow = -130, kLevelHigh = -20;
  // The audio meter's 0 .. 100 spans these audio levels (dB re full scale).
  static constexpr double kAudioLowDb = -42, kAudioHighDb = 6;

  explicit IqReceiver(std::unique_ptr<radio::Engine> engine);

  radio::Engine& Engine() { return *FEngine; }

  bool Step() override;
  const std::vector<float>& Line() const override { return FLine; }
  double StartHz() const override { return FEngine->CenterHz() - FEngine->SampleRate() / 2; }
  double StopHz() const override { return FEngine->CenterHz() + FEngine->SampleRate() / 2; }
  double LevelLow() const override { return kLevelLow; }
  double LevelHigh() const override { return kLevelHigh; }
  const char* LevelUnit() const override { return "dBFS"; }
  std::string Title() const override { return FEngine->Describe(); }

  void SetTuning(double hz) override;
  double Tuning() const override { return FTuning; }
  void SetBandwidth(double hz) override;
  double Bandwidth() const override { return FBandwidth; }
  void SetMode(Mode mode) override;
  Mode GetMode() const override { return FMode; }
  void SetRfGain(double db) override;
  double RfGain() const override { return FRfGain; }
  void SetVolume(double percent) override;
  void SetTone(double db) override;
  void SetAgc(radio::AgcSpeed speed) override;
  void SetEcssSideBand(radio::SideBand side) override;
  bool SoundDevice() const override { return FEngine->SoundDevice(); }
  double Volume() const override { return FVolume; }
  void SetSquelch(double dbm) override;
  void SetNoiseSquelch(double db) override;
  double Squelch() const override { return FSquelch; }

  double LevelAtTuning() const override { return FState.channelDbm; }
  bool SquelchOpen() const override { return FState.squelchOpen; }
  double AudioLevel() const override;
  bool Clipping() const override { return FState.clipping; }
  double IqPhase() const override { return FState.phaseDegrees; }
  double BufferFill() const override { return FState.audioFill * 100; }

  // Recordings go to `folder` (made already), named by their start (UTC) and
  // the band's centre: "2027-01-02_173012_7200000Hz_iq.wav" and "..._audio.wav"
  // ("_2", "_3" .. before "_iq" for another in the same second).
  void SetRecordFolder(const std::string& folder) { FRecordFolder = folder; }
  static std::string RecordingStem(const std::string& folder, double centerHz, const std::tm& utc);
  bool SetRecording(bool on) override;
  bool Recording() const override { return FEngine->Recording(); }
  std::string RecordingProblem() const override { return FRecordingProblem; }
  // The files of the last recording started (empty before).
  const std::string& RecordingIqPath() const { return FRecordingIq; }
  const std::string& RecordingAudioPath() const { return FRecordingAudio; }

  void SetRunning(bool running) override;
  bool CanMoveBand() const override;
  void MoveBand(double hz) override;
  bool StepBandWidth(int steps) override;
  std::string Problem() const override { return FProblem; }
  bool FloatingLevels() const override { return true; }
  int Backlog() const override { return static_cast<int>(std::min<uint64_t>(FState.lines - FLastLine, 1000)); }

private:
  std::unique_ptr<radio::Engine> FEngine;
  std::vector<float> FLine;
  radio::EngineState FState;
  uint64_t FLastLine = 0;
  double FTuning, FBandwidth = 6000, FRfGain = 0, FVolume = 50, FSquelch = -200;
  Mode FMode = Mode::AM;
  std::string FProblem;
  std::string FRecordFolder = ".";
  std::string FRecordingProblem, FRecordingIq, FRecordingAudio;
};
