// The front panel's audio level meter; see AnalogMeterSection.h.

#include "AnalogMeterSection.h"

TAnalogMeterSection::TAnalogMeterSection(TForm* form, TWinControl* parent, int left, int top) {
  FMeter = new TAnalogMeter(form);
  FMeter->SetParent(parent);
  FMeter->SetBounds(left, top, kWidth, kHeight);
  FMeter->SetCaption("dB");
  FMeter->SetMin(kMinDb);
  FMeter->SetMax(kMaxDb);
  // From -42 to +6 is 48 dB, and nine ticks leave eight gaps of 6 dB; a change of range needs a
  // new count.
  FMeter->SetTickCount(9);  // every 6 dB
  FMeter->SetTickDigits(0);
  FMeter->SetValueDigits(1);
  FMeter->SetShowTicksScale(true);
  FMeter->SetLowZoneColor(clLime);
  FMeter->SetOKZoneColor(clYellow);
  FMeter->SetHighZoneColor(clRed);
  FMeter->SetHighZoneValue(kClipDb);
  FMeter->SetLowZoneValue(kLoudDb);
  FMeter->SetValue(kMinDb);
  // OnClip is looked up when the event fires, so it may be set later or left empty. The lambda
  // holds this, so the section must stay at its address while the meter can raise events.
  FMeter->onRiseAboveHigh = [this](TObject*) {
    if (OnClip) OnClip();
  };
}

void TAnalogMeterSection::SetLevel(double dB) { FMeter->SetValue(static_cast<float>(dB)); }

double TAnalogMeterSection::Level() const { return FMeter->Value(); }
