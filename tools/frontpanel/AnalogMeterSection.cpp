// The front panel's audio level meter; see AnalogMeterSection.h.

#include "AnalogMeterSection.h"

#include "NamedControl.h"

TAnalogMeterSection::TAnalogMeterSection(TForm* form)
    : FMeter(frontpanel::NamedControl<TAnalogMeter>(form, "AudioMeter", "TAnalogMeter")) {
  // The needle starts at the bottom of the scale, -42 dB, before the hook below is set, so this
  // first value cannot reach OnClip.
  FMeter->SetValue(kMinDb);
  FMeter->onRiseAboveHigh = [this](TObject*) {
    if (OnClip) OnClip();
  };
}

void TAnalogMeterSection::SetLevel(double dB) { FMeter->SetValue(static_cast<float>(dB)); }

double TAnalogMeterSection::Level() const { return FMeter->Value(); }
