/*
 * Builds a form with a meter, a slide bar and a row of mode keys. Their events pass to OnLevel and
 * OnMode, which are tested at each event, so a caller may set them after construction.
 */
#include "Panel.h"

#include <cmath>
#include <numbers>

Panel::Panel() {
  FForm = new TForm(nullptr);
  FForm->SetBounds(0, 0, 420, 240);
  FForm->SetColor(static_cast<TColor>(0x302820));

  FMeter = new TSMeter(FForm);
  FMeter->SetParent(FForm);
  FMeter->SetBounds(10, 10, 225, 180);

  FLevel = new TSlideBar(FForm);
  FLevel->SetParent(FForm);
  FLevel->SetBounds(250, 60, 160, 32);
  FLevel->SetMin(0);
  FLevel->SetMax(60);
  FLevel->SetPosition(30);
  FLevel->SetCursor(crHandPoint);  // shown by the widget as Qt's pointing hand
  FLevel->OnChange = [this](TObject*) {
    if (OnLevel) OnLevel(FLevel->Position());
  };

  const modebutt::type modes[] = {modebutt::bAM, modebutt::bFM, modebutt::bLSB, modebutt::bUSB, modebutt::bCW};
  int left = 10;
  for (modebutt::type m : modes) {
    auto* key = new TModeButt(FForm);
    key->SetParent(FForm);
    key->SetBounds(left, 202, modebutt::kKeyWidth, modebutt::kKeyHeight);
    key->SetMode(m);
    key->SetRadio(true);
    key->SetDown(m == modebutt::bUSB);
    // key is captured by value: each handler must keep its own key after the loop ends.
    key->OnClick = [this, key](TObject*) {
      if (OnMode) OnMode(key);
    };
    FKeys.push_back(key);
    left += modebutt::kKeyWidth + 6;
  }
}

Panel::~Panel() { delete FForm; }

// At level 30, phase 0.25 gives 36 and phase 0.75 gives 24.
float Panel::Reading(double phase) const {
  return static_cast<float>(FLevel->Position() + 6 * std::sin(phase * 2 * std::numbers::pi));
}

// The enum value indexes the table, so both must keep the same order.
const char* Panel::ModeName(modebutt::type t) {
  static const char* const names[] = {"AM", "ECSS", "FM", "LSB", "USB", "CW", "DRM"};
  return t >= 0 && t <= modebutt::bDRM ? names[t] : "?";
}
