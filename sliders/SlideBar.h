#pragma once
// TSlideBar: a windowed slider. A thin trench, sunken or raised, with tick
// marks beside it, along which a bitmap thumb moves; the application reads
// and sets an integer Position in Min … Max and hears of every run-time
// change through OnChange. The user drags the thumb, clicks beside it (one
// unit toward the click, on release) or uses the keyboard. The trench can
// follow the position with a tint (FlashColor), and each position can carry
// a text (Labels, read back through CurrentLabel). The orientation follows
// the shape: a resize that makes the control taller than wide makes it
// vertical, anything else horizontal; setting Orientation turns the control
// on its side and swaps the thumb for its upright or lying twin.
//
// The model, drawing and mouse handling it shares with TNakedSlider are in
// sliders/SliderControl.h; this class adds the ticks (Ticks, TicksColor,
// Frequency), the keyboard, taking the focus on a press, and the mouse
// enter and leave events.
//
// Decisions where the classic behaviour leaves a choice:
//  - OnKeyDown is raised, before the slider acts on the key, as for every
//    other control: a handler sees the key first and may set it to 0, and
//    the slider then does nothing with it. The slider itself never changes
//    the key code.
//  - OnMouseEnter and OnMouseLeave are raised by this control's own
//    CM_MOUSEENTER and CM_MOUSELEAVE handlers, after the standard processing
//    (which raises no event of its own), once per crossing.
//  - A press takes the focus only when the control can take it (shown and
//    enabled on a form); otherwise the press still starts a drag.
//  - Frequency 0 with Ticks on draws no ticks; see sliders/SliderModel.h for
//    the other numeric decisions (span 0, flash colours outside the ramp).

#include <cstdint>

#include "rtl/TypInfo.h"
#include "sliders/SliderControl.h"
#include "vcl/Controls.h"

namespace slidebar {
// What differs between the two sliders' instances of TSliderControl.
struct Traits {
  static constexpr const char* BadThumbStyle = "TSlideBar.SetThumbStyle: Bad value";
};
}  // namespace slidebar

extern template class sliders::TSliderControl<TCustomControl, slidebar::Traits>;

class TSlideBar : public sliders::TSliderControl<TCustomControl, slidebar::Traits> {
public:
  explicit TSlideBar(TComponent* owner);
  ~TSlideBar() override;

  TColor TicksColor() const { return FTicksColor; }
  void SetTickColor(TColor value);
  bool Ticks() const { return FTicks; }
  void SetTicks(bool value);

  static void Publish(ClassInfoBuilder<TSlideBar>& c);
  // It repaints itself on entering and leaving (its trench in FocusColor),
  // so the platform draws no focus rectangle over its picture.
  bool DrawsOwnFocus() const override { return true; }

protected:
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  sliders::TrenchLook Look() const override;

private:
  void CMMouseEnter(TMessage& m);
  void CMMouseLeave(TMessage& m);

  TColor FTicksColor = clGray;
  bool FTicks = true;
};
