#pragma once
// The panel's indicators: an overload LED that blinks red while the signal
// clips, and the tuned frequency in a readout label with a 3-D shadow.
//
//   OVL (o)   [  7050.000 kHz  ]
//
// The section binds to its controls on the form by name: OverloadCaption
// (TLabel), OverloadLed (TAutoLed, blinking every kBlinkMs) and
// FrequencyReadout (TDRLabel). The readout is shown by a TFrequencyEntry
// made in its place with its look (the label stays on the form, hidden,
// holding the same text), so that a frequency can be typed on it and the
// wheel and keys step the tuning there; the panel handles its events. The
// receiver feeds the section through SetClipping and SetFrequency.

#include <string>

#include "FrequencyEntry.h"
#include "buttons/AutoLed.h"
#include "buttons/DrLabel.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TIndicatorSection {
public:
  // The pixels the section occupies in the panel's layout.
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 36;
  // How fast the overload LED blinks, in milliseconds a phase.
  static constexpr int kBlinkMs = 150;

  explicit TIndicatorSection(TForm* form);

  int Width() const { return kWidth; }
  int Height() const { return kHeight; }

  // Lights the overload LED (blinking) while the signal clips; dark otherwise.
  void SetClipping(bool clipping);
  bool Clipping() const;
  // Shows the tuned frequency in kHz with three decimals ("7050.000 kHz").
  // A frequency that is not finite or lies beyond +-1 THz reads "--- kHz".
  void SetFrequency(double hz);
  static std::string FrequencyText(double hz);

  TAutoLed* OverloadLed() const { return FLed; }
  TDRLabel* FrequencyReadout() const { return FReadout; }
  TFrequencyEntry* Entry() const { return FEntry; }

private:
  TLabel* FLedCaption = nullptr;
  TAutoLed* FLed = nullptr;
  TDRLabel* FReadout = nullptr;
  TFrequencyEntry* FEntry = nullptr;  // owned by the form
};
