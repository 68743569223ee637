#pragma once
// The front panel's phase meter and bar meter: the phase between the
// simulated receiver's I and Q signals on a TPhaseMeter, and a TAdvanceBar
// under it that shows either how full the audio buffer is or whether the
// squelch is open, with a line of text saying which.
//
// The section binds to its controls on the form by name: PhaseMeter
// (TPhaseMeter), BufferBar (TAdvanceBar, 0 .. 100) and BufferLabel (TLabel).
// The panel feeds it through the setters; the section reads nothing back.

#include <string>

#include "meters/AdvanceBar.h"
#include "meters/PhaseMeter.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TPhaseBarSection {
public:
  static constexpr int kWidth = 121;  // the pixels the section occupies in the panel's layout
  static constexpr int kHeight = 157;

  explicit TPhaseBarSection(TForm* form);

  // The phase in degrees, any value; it is shown wrapped into 0 … 359.
  // A value that is not a finite number leaves the meter as it is.
  void SetPhase(double degrees);
  // The phase of the signal I + jQ (atan2(Q, I)); ignored when both are 0
  // or either is not a finite number.
  void SetIQ(double i, double q);
  // The bar as the buffer fill: 0 … 1 (clamped); not finite: ignored.
  void SetBufferFill(double fraction);
  // The bar as the squelch: full and green while open, empty while closed.
  void SetSquelchOpen(bool open);
  // Shows or hides the bar and its text (the panel hides them when there is
  // no sound device whose buffer they could show).
  void ShowBar(bool shown);
  bool BarShown() const { return FBar->Visible(); }

  TPhaseMeter* PhaseMeter() const { return FPhase; }
  TAdvanceBar* Bar() const { return FBar; }
  const std::string& BarText() const { return FBarLabel->Caption(); }

private:
  TPhaseMeter* FPhase = nullptr;
  TAdvanceBar* FBar = nullptr;
  TLabel* FBarLabel = nullptr;
};
