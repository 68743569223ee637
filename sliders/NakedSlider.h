#pragma once
// TNakedSlider: the windowless twin of TSlideBar. It draws straight onto its
// parent's surface inside its bounds, so the parent's picture (a panel
// image, a skin) shows around the trench and the thumb. Same position
// model, mapping, mouse handling, trench and thumbs as the slide bar
// (sliders/SliderControl.h), but no ticks (Frequency is kept and draws
// nothing), no keyboard, no focus and no mouse enter and leave events.
//
// Where the slide bar puts back only the pixels under the thumb, the naked
// slider puts back a snapshot of its whole area, taken once at its first
// paint (after the trench, before the thumb), and then draws the trench
// anew. The snapshot is never taken again: not when the control moves or is
// resized, nor when the parent's picture beneath changes, so every later
// position change brings back the parent's picture as it was at the first
// paint. A control made larger than at its first paint gets back only the
// top-left area of the old size.
//
// Size changes. The orientation follows the shape on every size change,
// through the WM_SIZE handler shared with the slide bar (the platform sends
// WM_SIZE to a windowless control on each size change once it is placed).

#include <cstdint>
#include <memory>

#include "rtl/TypInfo.h"
#include "sliders/SliderControl.h"
#include "vcl/Controls.h"

namespace nakedslider {
// What differs between the two sliders' instances of TSliderControl.
struct Traits {
  static constexpr const char* BadThumbStyle = "TNakedSlider.SetThumbStyle: Bad value";
};
}  // namespace nakedslider

extern template class sliders::TSliderControl<TGraphicControl, nakedslider::Traits>;

class TNakedSlider : public sliders::TSliderControl<TGraphicControl, nakedslider::Traits> {
public:
  explicit TNakedSlider(TComponent* owner);
  ~TNakedSlider() override;

  // Copies the control's whole area into the snapshot (FFullRect = 0, 0, W, H).
  void SaveFullBackground();
  // The snapshot back at (0, 0), then the trench.
  void RemoveThumbBar() override;

  TBitmap* FullBackground() const { return FFullBackground.get(); }
  const TRect& FullRect() const { return FFullRect; }
  bool FullBackgroundSaved() const { return FFullBackgroundSaved; }

  static void Publish(ClassInfoBuilder<TNakedSlider>& c);

protected:
  void Paint() override;

private:
  std::unique_ptr<TBitmap> FFullBackground = std::make_unique<TBitmap>();
  TRect FFullRect{0, 0, 0, 0};
  bool FFullBackgroundSaved = false;
};
