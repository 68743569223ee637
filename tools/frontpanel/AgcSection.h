#pragma once
// The AGC's speed: four radio key buttons, Off, Fast, Med and Slow, on a
// panel of their own (no other key button may share it: a click releases
// every key button of its parent). The section binds to them on the form by
// name: AgcOffKey, AgcFastKey, AgcMediumKey, AgcSlowKey (TVoButt).
//
// It starts at medium, as the receiver does, and fires nothing until a key
// is clicked; SetSpeed shows the receiver's speed without firing. A click
// fires OnSpeed, also on the key that is already down. The controls belong
// to the form; the section must live as long as they do.

#include <functional>
#include <vector>

#include "buttons/VoButt.h"
#include "radio/Agc.h"
#include "vcl/Forms.h"

class TAgcSection {
public:
  // The speeds left to right, as the keys read them.
  static constexpr radio::AgcSpeed kSpeeds[] = {radio::AgcSpeed::Off, radio::AgcSpeed::Fast, radio::AgcSpeed::Medium,
                                                radio::AgcSpeed::Slow};

  explicit TAgcSection(TForm* form);
  TAgcSection(const TAgcSection&) = delete;
  TAgcSection& operator=(const TAgcSection&) = delete;

  std::function<void(radio::AgcSpeed speed)> OnSpeed;

  radio::AgcSpeed Speed() const { return FSpeed; }
  // Lights the key of `speed` (a value outside the four is ignored).
  void SetSpeed(radio::AgcSpeed speed);
  TVoButt* Key(radio::AgcSpeed speed) const;  // null outside the four

private:
  std::vector<TVoButt*> FKeys;
  radio::AgcSpeed FSpeed = radio::AgcSpeed::Medium;
};
