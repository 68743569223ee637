#pragma once
// The front panel's audio level: an analog meter graduated in dB from −42 to
// +6, with a green zone for normal levels, a yellow one for loud passages
// from −12 dB and a red one for clipping from 0 dB. The receiver feeds it its
// audio level through SetLevel; OnClip tells it when the level rises into
// the red zone.

#include <functional>

#include "meters/AnalogMeter.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

class TAnalogMeterSection {
public:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 170;
  static constexpr float kMinDb = -42.0f;
  static constexpr float kMaxDb = 6.0f;
  static constexpr float kLoudDb = -12.0f;
  static constexpr float kClipDb = 0.0f;

  // Binds to the meter on the form named AudioMeter (a TAnalogMeter), whose
  // scale the layout draws from kMinDb to kMaxDb.
  explicit TAnalogMeterSection(TForm* form);

  // The audio level in dB (relative to full scale); values beyond the scale
  // rest at its ends, and a level that is not a number leaves the needle
  // where it is.
  void SetLevel(double dB);
  double Level() const;

  // Called when the level rises to 0 dB or above.
  std::function<void()> OnClip;

  TAnalogMeter* Meter() const { return FMeter; }
  int Width() const { return kWidth; }
  int Height() const { return kHeight; }

private:
  TAnalogMeter* FMeter = nullptr;
};
