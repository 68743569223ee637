#pragma once
// The demo front panel: a waterfall of the simulated receiver's spectrum with
// a frequency ruler under it and a level ruler beside it, an S-meter that
// follows the level under the tuning mark, the meter's redraw rate, an audio
// level meter, and the receiver's controls and indicators in sections of
// their own (mode and bandwidth keys on a panel, sliders, phase and buffer
// meters, overload LED and frequency readout, start/stop and record). The lines are paced by a threaded timer.

#include <functional>
#include <memory>

#include "AnalogMeterSection.h"
#include "FreeButtonSection.h"
#include "IndicatorSection.h"
#include "KeySection.h"
#include "PhaseBarSection.h"
#include "Receiver.h"
#include "SliderSection.h"
#include "meters/SMeter.h"
#include "spectrum/ThdTimer.h"
#include "spectrum/VexScale.h"
#include "spectrum/WFall.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TFrontPanel : public TForm {
public:
  static constexpr int kWidth = 1180;
  static constexpr int kHeight = 600;
  static constexpr int kWaterfallWidth = 640;
  static constexpr int kWaterfallHeight = 320;

  explicit TFrontPanel(TComponent* owner, int linesPerSecond = 25);
  ~TFrontPanel() override;

  // Starts and stops the lines.
  void Start();
  void Stop();
  bool Running() const;
  // Whether the record key is on (the headless run keeps frames only then,
  // when asked to record).
  bool Recording() const { return FRecording; }
  // One line, as a tick does it (for hosts that step the panel themselves).
  void NextLine();
  long long Lines() const { return FLines; }
  // Called after every line (the headless run writes frames here).
  std::function<void(long long line)> OnLine;

  TSMeter* Meter() const { return FMeter; }
  TWFall* Waterfall() const { return FWaterfall; }
  const SimulatedReceiver& Receiver() const { return FReceiver; }
  TKeySection* Keys() const { return FKeys.get(); }
  TSliderSection* Sliders() const { return FSliders.get(); }

private:
  void Tick(TObject* sender);
  void WaterfallMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void DrawLine();
  void ShowFrames(TObject* sender);
  void ShowTuning();
  // Puts the receiver's state on the indicators after a line.
  void ShowState();

  SimulatedReceiver FReceiver;
  WaterfallPalette FPalette{-125, -45};
  // The waterfall picture: twice the visible height. Line k is written into
  // row r and row r + H, and the canvas's window origin moves to row r, so the
  // view copies a contiguous block with the newest line on top and no line
  // ever has to be moved.
  std::unique_ptr<TBitmap> FPicture;
  int FTopRow = 0;
  long long FLines = 0;

  TWFall* FWaterfall = nullptr;
  VexHScale* FFrequencyRuler = nullptr;
  VexVScale* FLevelRuler = nullptr;
  TSMeter* FMeter = nullptr;
  TLabel* FFramesLabel = nullptr;
  TLabel* FTuningLabel = nullptr;
  TLabel* FTitle = nullptr;
  TThreadedTimer* FTimer = nullptr;

  TPanel* FKeyPanel = nullptr;  // the keys' own parent: one radio group each
  std::unique_ptr<TKeySection> FKeys;
  std::unique_ptr<TAnalogMeterSection> FAudio;
  std::unique_ptr<TSliderSection> FSliders;
  std::unique_ptr<TPhaseBarSection> FPhaseBar;
  std::unique_ptr<TIndicatorSection> FIndicators;
  std::unique_ptr<TFreeButtonSection> FButtons;
  bool FRecording = false;
};
