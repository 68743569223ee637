/*
 * Ties four key buttons to one stored speed by shared index: a click stores and reports it,
 * SetSpeed stores it and sets the keys.
 */
#include "AgcSection.h"

#include <cstddef>
#include <iterator>

#include "NamedControl.h"

namespace {
const char* const kKeyNames[] = {"AgcOffKey", "AgcFastKey", "AgcMediumKey", "AgcSlowKey"};
// Checks length only; the order must match kSpeeds by hand.
static_assert(std::size(kKeyNames) == std::size(TAgcSection::kSpeeds));
}  // namespace

TAgcSection::TAgcSection(TForm* form) {
  for (size_t i = 0; i < std::size(kSpeeds); ++i) {
    TVoButt* key = frontpanel::NamedControl<TVoButt>(form, kKeyNames[i], "TVoButt");
    key->OnClick = [this, i](TObject*) {
      // Stored before the callback, so Speed() called inside OnSpeed already returns the new
      // value.
      FSpeed = kSpeeds[i];
      if (OnSpeed) OnSpeed(FSpeed);
    };
    FKeys.push_back(key);
  }
  SetSpeed(FSpeed);
}

void TAgcSection::SetSpeed(radio::AgcSpeed speed) {
  // Otherwise an unknown speed would release every key.
  if (Key(speed) == nullptr) return;
  FSpeed = speed;
  // A key button's Down touches no other key: set each one.
  for (size_t i = 0; i < FKeys.size(); ++i) FKeys[i]->SetDown(kSpeeds[i] == speed);
}

TVoButt* TAgcSection::Key(radio::AgcSpeed speed) const {
  for (size_t i = 0; i < FKeys.size(); ++i)
    if (kSpeeds[i] == speed) return FKeys[i];
  return nullptr;
}
