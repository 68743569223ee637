#pragma once
// The demo front panel: a waterfall of the simulated receiver's spectrum with
// a frequency ruler under it and a level ruler beside it, an S-meter that
// follows the level under the tuning mark, and the meter's redraw rate.
// The lines are paced by a threaded timer.

#include <functional>
#include <memory>

#include "Receiver.h"
#include "meters/SMeter.h"
#include "spectrum/ThdTimer.h"
#include "spectrum/VexScale.h"
#include "spectrum/WFall.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TFrontPanel : public TForm {
public:
  static constexpr int kWaterfallWidth = 640;
  static constexpr int kWaterfallHeight = 320;

  explicit TFrontPanel(TComponent* owner, int linesPerSecond = 25);
  ~TFrontPanel() override;

  // Starts and stops the lines.
  void Start();
  void Stop();
  // One line, as a tick does it (for hosts that step the panel themselves).
  void NextLine();
  long long Lines() const { return FLines; }
  // Called after every line (the headless run writes frames here).
  std::function<void(long long line)> OnLine;

  TSMeter* Meter() const { return FMeter; }
  TWFall* Waterfall() const { return FWaterfall; }

private:
  void Tick(TObject* sender);
  void WaterfallMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void DrawLine();
  void ShowFrames(TObject* sender);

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
};
