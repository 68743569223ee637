/*
 * Drives a form's overload LED and frequency readout, with a control for typing in the readout
 * label's place. One formatted text goes to both the hidden label and that control.
 */
#include "IndicatorSection.h"

#include <cmath>
#include <cstdio>

#include "NamedControl.h"

TIndicatorSection::TIndicatorSection(TForm* form)
    : FLedCaption(frontpanel::NamedControl<TLabel>(form, "OverloadCaption", "TLabel")),
      FLed(frontpanel::NamedControl<TAutoLed>(form, "OverloadLed", "TAutoLed")),
      FReadout(frontpanel::NamedControl<TDRLabel>(form, "FrequencyReadout", "TDRLabel")) {
  // The corners blend with whatever the section stands on.
  if (FLed->Parent() != nullptr) FLed->SetBColor(FLed->Parent()->Color());
  FEntry = new TFrequencyEntry(form);
  // This must precede hiding the label, because TakePlaceOf takes over the label's visibility too.
  FEntry->TakePlaceOf(FReadout);
  FReadout->SetVisible(false);
  SetFrequency(0);
}

void TIndicatorSection::SetClipping(bool clipping) { FLed->ChangeValue(clipping); }

bool TIndicatorSection::Clipping() const { return FLed->Value(); }

std::string TIndicatorSection::FrequencyText(double hz) {
  // The bound also limits the length: 1e12 Hz prints as "1000000000.000 kHz", 18 characters, well
  // within buf.
  if (!std::isfinite(hz) || std::fabs(hz) > 1e12) return "--- kHz";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f kHz", hz / 1000);
  return buf;
}

void TIndicatorSection::SetFrequency(double hz) {
  const std::string text = FrequencyText(hz);
  FReadout->SetCaption(text);
  FEntry->SetText(text);
}
