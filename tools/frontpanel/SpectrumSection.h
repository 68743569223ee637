#pragma once
// The panel's spectrum display: the latest line as a trace (averaged, see
// TraceAverage.h) with the level ruler beside it as its axis and its unit
// under that, the mode's passband and the tuning mark drawn over it; under
// it the waterfall of the past lines and the frequency ruler. A click or a
// drag on the spectrum or the waterfall tunes there, except that on the
// spectrum a press within kEdgeGrab pixels of a passband edge that is not
// the tuning itself drags that edge (the width, OnWidthDragged; the cursor
// shows it over an edge); the wheel steps the
// tuning (kWheelStep a notch, kWheelStepShift with Shift), Ctrl+wheel the
// band's width where the receiver can.
//
// The section binds to its controls on the form by name: LevelRuler
// (VexVScale), LevelUnit (TLabel), Spectrum (TPaintBox), Waterfall (TWFall)
// and FrequencyRuler (VexHScale); the spectrum and the waterfall are
// kWidth wide. It sets their values (the level and band scales, the unit)
// and events.

#include <functional>
#include <memory>
#include <vector>

#include "FrequencyMap.h"
#include "NoiseFloor.h"
#include "PanelReceiver.h"
#include "TraceAverage.h"
#include "WaterfallPalette.h"
#include "spectrum/VexScale.h"
#include "spectrum/WFall.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TSpectrumSection {
public:
  static constexpr int kWidth = 640;
  // The tuning steps of the mouse wheel, in Hz a notch.
  static constexpr double kWheelStep = 100, kWheelStepShift = 1000;

  TSpectrumSection(TForm* form, PanelReceiver& receiver);
  ~TSpectrumSection();
  TSpectrumSection(const TSpectrumSection&) = delete;
  TSpectrumSection& operator=(const TSpectrumSection&) = delete;

  // Called after the tuning changed through the display (or Tune), and after
  // the band moved (before the tuning's call).
  std::function<void()> OnTuned;
  std::function<void()> OnBandMoved;
  // Called while a passband edge is dragged, with the width it asks for
  // (PanelReceiver::WidthForEdge, on a kEdgeStep grid); the section does not
  // set the width itself.
  std::function<void(double hz)> OnWidthDragged;
  static constexpr int kEdgeGrab = 3;
  static constexpr double kEdgeStep = 50;

  // A new line of the receiver into the waterfall and the trace; `line` is
  // the panel's count (the waterfall's tuning mark is dotted by it).
  void AddLine(long long line);
  // Shows the lines added since the last call.
  void ShowLines();
  // Puts the receiver's band on the frequency ruler.
  void ShowBand();
  // Repaints the spectrum (its passband and tuning mark).
  void ShowTuning() { FSpectrum->Invalidate(); }
  // Tunes the receiver: a tuning outside the band stops at its edge, or
  // moves the band when the receiver can (a device). Not finite: ignored.
  void Tune(double hz);

  // The mapping of the present band onto the display's width.
  FrequencyMap Map() const;
  // The frequency at x of the displays, snapped to kWheelStep.
  double FrequencyAt(int x) const { return Map().FrequencyAt(x, kWheelStep); }
  double XOf(double hz) const { return Map().XOf(hz); }
  // The y of a level on the spectrum (clamped to its height).
  int YOf(double dB) const;

  TPaintBox* Spectrum() const { return FSpectrum; }
  TWFall* Waterfall() const { return FWaterfall; }
  VexVScale* LevelRuler() const { return FLevelRuler; }
  VexHScale* FrequencyRuler() const { return FFrequencyRuler; }
  const TraceAverage& Trace() const { return FAverage; }

private:
  void MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TObject* sender, TShiftState shift, int x, int y);
  void MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // The passband edge within kEdgeGrab of x on the spectrum: -1 the low, +1
  // the high, 0 none (an edge on the tuning itself is not offered).
  int EdgeAt(int x) const;
  void MouseWheel(TObject* sender, TShiftState shift, int delta, TPoint pos, bool& handled);
  void Paint(TObject* sender);
  void DrawLine(long long line);

  PanelReceiver& FReceiver;
  VexVScale* FLevelRuler;
  TLabel* FUnitLabel;
  TPaintBox* FSpectrum;
  TWFall* FWaterfall;
  VexHScale* FFrequencyRuler;
  int FHeight;  // the waterfall's visible rows

  WaterfallPalette FPalette;
  NoiseFloor FFloor;
  TraceAverage FAverage;
  std::vector<TPoint> FTrace;              // the trace's points, reused
  double FShownStart = 0, FShownStop = 0;  // the band on the ruler
  // The waterfall picture: twice the visible height. Line k is written into
  // row r and row r + H, and the canvas's window origin moves to row r, so the
  // view copies a contiguous block with the newest line on top and no line
  // ever has to be moved.
  std::unique_ptr<TBitmap> FPicture;
  int FTopRow = 0;
  int FWheelRemainder = 0;  // a high-resolution wheel's part of a notch
  int FDraggedEdge = 0;     // the edge being dragged (EdgeAt), 0 none
};
