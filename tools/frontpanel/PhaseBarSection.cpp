/*
 * Turns phase, I/Q, buffer and squelch readings into meter positions and captions on controls
 * found by name on the form. Buffer fill and squelch share one bar and label, so the latest call
 * decides what they show.
 */
#include "PhaseBarSection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "NamedControl.h"
#include "rtl/SysUtils.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
const TColor kFillColor = static_cast<TColor>(RGB(80, 160, 255));
}  // namespace

TPhaseBarSection::TPhaseBarSection(TForm* form)
    : FPhase(frontpanel::NamedControl<TPhaseMeter>(form, "PhaseMeter", "TPhaseMeter")),
      FBar(frontpanel::NamedControl<TAdvanceBar>(form, "BufferBar", "TAdvanceBar")),
      FBarLabel(frontpanel::NamedControl<TLabel>(form, "BufferLabel", "TLabel")) {}

void TPhaseBarSection::SetPhase(double degrees) {
  if (!std::isfinite(degrees)) return;
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  int value = static_cast<int>(Round(wrapped));
  // Rounding can reach 360 after the wrap: 359.7 becomes 360 and is shown as 0, while -90 became
  // 270 above.
  if (value >= 360) value -= 360;
  FPhase->SetValue(value);
}

void TPhaseBarSection::SetIQ(double i, double q) {
  // A zero vector has no direction, so the meter keeps its last phase.
  if (!std::isfinite(i) || !std::isfinite(q) || (i == 0 && q == 0)) return;
  SetPhase(std::atan2(q, i) * 180.0 / kPi);
}

// Takes a fraction of 0..1, not a percentage: 0.256 shows as 26 %, and 1 or more as 100 %.
void TPhaseBarSection::SetBufferFill(double fraction) {
  if (!std::isfinite(fraction)) return;
  const int percent = static_cast<int>(Round(std::clamp(fraction, 0.0, 1.0) * 100.0));
  // The bar repaints at each set: only what changed is set (it changes
  // every few lines; the lines come 60 times a second).
  if (FBar->BarColor() != kFillColor) FBar->SetBarColor(kFillColor);
  if (FBar->Position() != percent) FBar->SetPosition(percent);
  char text[32];
  std::snprintf(text, sizeof text, "buffer: %d %%", percent);
  FBarLabel->SetCaption(text);
}

void TPhaseBarSection::SetSquelchOpen(bool open) {
  // SetBufferFill compares the colour because of this change, and puts its own back.
  FBar->SetBarColor(clLime);
  FBar->SetPosition(open ? FBar->Max() : 0);
  FBarLabel->SetCaption(open ? "squelch open" : "squelch closed");
}

void TPhaseBarSection::ShowBar(bool shown) {
  FBar->SetVisible(shown);
  FBarLabel->SetVisible(shown);
}
