/*
 * Holds the behaviour both sliders share, built around SetPosition, where mouse, keyboard and host
 * moves meet. Most other setters store a value and ask for a repaint, while SetPosition at run
 * time erases and redraws just the thumb. FThumbRect and FBackground form a pair: the pixels saved
 * belong to that rectangle, so the old thumb must be removed before WhereIsBar moves it. Size
 * changes arrive as WM_SIZE and set the orientation from the shape.
 */
#pragma once
// Definitions of TSliderControl; included only by SlideBar.cpp and
// NakedSlider.cpp, each of which instantiates it for its own unit.

#include <algorithm>
#include <optional>

#include "package/Zudadaru.h"
#include "sliders/SliderControl.h"

namespace sliders {

template <class Base, class Traits>
TSliderControl<Base, Traits>::TSliderControl(TComponent* owner) : Base(owner) {
  this->HandleMessage(CM_ENTER, &TSliderControl::CMEnter);
  this->HandleMessage(CM_EXIT, &TSliderControl::CMExit);
  this->HandleMessage(WM_GETDLGCODE, &TSliderControl::WMGetDlgCode);
  this->HandleMessage(WM_SETCURSOR, &TSliderControl::WMSetCursor);
  this->HandleMessage(WM_SIZE, &TSliderControl::WMSize);
  // 100 high by 15 wide is an upright shape, which agrees with the initial orientation value 0.
  this->SetHeight(100);
  this->SetWidth(15);
  // A cursor from LoadCursorA is a shared resource, so the destructor has nothing to destroy.
  FHandCursorHandle = LoadCursorA(zudadaru::Instance(), "HandPointer");
  // The stored style is still the first one (tsBar1), so this loads Bar3.
  SetThumbStyle(static_cast<TThumbStyle>(2));
}

template <class Base, class Traits>
TSliderControl<Base, Traits>::~TSliderControl() = default;

// Built afresh on each call from the current size, orientation and thumb image, so a copy kept
// across a resize or style change goes stale.
template <class Base, class Traits>
sliders::Geometry TSliderControl<Base, Traits>::Geometry() const {
  sliders::Geometry g;
  g.Vertical = IsVert();
  g.Width = this->Width();
  g.Height = this->Height();
  g.ThumbWidth = FThumb->Width();
  g.ThumbHeight = FThumb->Height();
  return g;
}

// Climbs to the topmost parent and asks whether it is a form with a surface. A control with no
// parent is its own top, is not a form, and gets false.
template <class Base, class Traits>
bool TSliderControl<Base, Traits>::HasDrawingSurface() const {
  const TControl* top = this;
  while (top->Parent() != nullptr) top = top->Parent();
  const auto* form = dynamic_cast<const TForm*>(top);
  return form != nullptr && form->Surface() != nullptr;
}

// ---------------------------------------------------------------- setters

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetMax(int32_t value) {
  FRange.SetMax(value);
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetMin(int32_t value) {
  FRange.SetMin(value);
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetPosition(int32_t value) {
  std::optional<TColor> tint;
  // Computed before the position changes, so the tint belongs to the old position.
  if (FFlashColor) tint = FlashColorFor(FRange, FRange.Position);
  // At design time the repaint does all the drawing and no OnChange is raised.
  if (Designing()) {
    if (tint) FFocusColor = *tint;
    if (FRange.Accepts(value)) FRange.Position = value;
    this->Refresh();
    return;
  }
  if (tint) {
    FFocusColor = *tint;
    this->Refresh();
  }
  const bool draw = HasDrawingSurface();
  // Must come before WhereIsBar, which overwrites the rectangle telling where the saved pixels
  // belong.
  if (draw) RemoveThumbBar();
  if (FRange.Accepts(value)) FRange.Position = value;
  WhereIsBar();
  if (draw) {
    SaveBackground();
    DrawThumbBar();
  } else {
    FBackground->SetSize(0, 0);  // nothing to put back before the next paint
  }
  // Raised last, so a handler reads the new position. A handler that sets Position re-enters this
  // method, which raises the event again even for an equal value.
  Fire(OnChange, this);
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetStyle(TBarStyle value) {
  if (static_cast<int>(value) != 0 && static_cast<int>(value) != 1) return;  // not a member: ignored
  FStyle = value;
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetThickness(uint8_t value) {
  if (value < 1 || value > 12) return;
  FThickness = value;
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetThumbStyle(TThumbStyle value) {
  if (value == FThumbStyle) return;
  FThumbStyle = value;
  const int style = static_cast<int>(value);
  if (Thumb(style) == nullptr) throw Exception(Traits::BadThumbStyle);
  LoadThumb(zudadaru::Instance(), style, *FThumb, *FThumbMask);
  // Whole-number halves: a thumb 15 high gives 7.
  FHalfHeight = FThumb->Height() / 2;
  FHalfWidth = FThumb->Width() / 2;
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetFlashColor(bool value) {
  if (value == FFlashColor) return;
  FFlashColor = value;
  // Replaces any colour set through FocusColor; the next SetPosition then computes the tint from
  // the position.
  FFocusColor = value ? kFlashOnColor : kFlashOffColor;
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetFrequency(int32_t value) {
  if (value == FFrequency) return;
  FFrequency = value;
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::SetOrientation(TOrientation value) {
  if (static_cast<int>(value) != 0 && static_cast<int>(value) != 1) return;  // not a member: ignored
  // Both sizes are read first because SetHeight changes one of them. Turning 15 wide by 100 high
  // to horizontal sets the height to 15, then the width to 100. A square fails both tests and
  // keeps its size and thumb.
  const int w = this->Width(), h = this->Height();
  const bool horizontal = static_cast<int>(value) == 1;
  const bool vertical = static_cast<int>(value) == 0;
  if ((horizontal && w < h) || (vertical && h < w)) {
    this->SetHeight(w);
    this->SetWidth(h);
    const int style = static_cast<int>(FThumbStyle);
    SetThumbStyle(static_cast<TThumbStyle>(horizontal ? HorizontalCounterpart(style) : VerticalCounterpart(style)));
  }
  // Set after the resizing, since each size change can come back here through WMSize. Turning 100
  // by 15 upright passes through 100 by 100, which FollowShape counts as horizontal.
  FOrientation = value;
  this->Refresh();
}

// The value passed suits the shape already, so SetOrientation never swaps sizes or thumb from
// here, and the WM_SIZE round trip ends.
template <class Base, class Traits>
void TSliderControl<Base, Traits>::FollowShape() {
  SetOrientation(static_cast<TOrientation>(this->Height() > this->Width() ? 0 : 1));
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::MoveUp(int32_t count) {
  if (count == 0) return;
  SetPosition(FRange.MoveTarget(count));
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::MoveDown(int32_t count) {
  if (count == 0) return;
  // Widened before negating, because -INT32_MIN does not fit in 32 bits; as int64_t it is
  // 2147483648.
  SetPosition(FRange.MoveTarget(-static_cast<int64_t>(count)));
}

// ---------------------------------------------------------------- drawing

template <class Base, class Traits>
TrenchLook TSliderControl<Base, Traits>::Look() const {
  TrenchLook look;
  look.Lowered = Lowered();
  look.Thickness = FThickness;
  look.Fill = FFocusColor;
  look.Frequency = FFrequency;
  return look;
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::DrawTrench() {
  sliders::DrawTrench(this->Canvas(), Geometry(), FRange, Look());
}

// The order matters: pixels are saved with the trench drawn but the thumb not yet, so putting them
// back leaves a clean trench.
template <class Base, class Traits>
void TSliderControl<Base, Traits>::Paint() {
  DrawTrench();
  WhereIsBar();
  SaveBackground();
  DrawThumbBar();
}

// ---------------------------------------------------------------- mouse

template <class Base, class Traits>
void TSliderControl<Base, Traits>::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Base::MouseDown(Button, Shift, X, Y);
  FDragging = FThumbRect.Contains(TPoint{X, Y});
  // Remembering the press point makes a first move with the same coordinate count as no move.
  FLastCoord = IsVert() ? Y : X;
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::MouseMove(TShiftState Shift, int X, int Y) {
  Base::MouseMove(Shift, X, Y);
  if (!Shift.Contains(ssLeft) || !FDragging) return;
  const int c = IsVert() ? Y : X;
  // Only travel along the trench counts: on a vertical slider, going from (5, 40) to (9, 40) does
  // nothing.
  if (c == FLastCoord) return;
  // Updated before SetPosition, since WhereIsBar hands it to ThumbRect during a drag.
  FLastCoord = c;
  SetPosition(NewPosition(X, Y));
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Base::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const sliders::Geometry g = Geometry();
  // A drag is clamped here, whereas MouseMove passes the raw value and SetPosition may reject it.
  // Without a drag, the target depends on where the release lies relative to the thumb.
  const int32_t p = FDragging ? FRange.Clamp(NewPosition(X, Y)) : g.ReleaseTarget(FRange, FThumbRect, X, Y);
  // Cleared after choosing the target but before SetPosition, so the final thumb rectangle is
  // computed as not dragging.
  FDragging = false;
  SetPosition(p);
}

// ---------------------------------------------------------------- messages

template <class Base, class Traits>
void TSliderControl<Base, Traits>::CMEnter(TMessage& m) {
  this->Inherited(m);
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::CMExit(TMessage& m) {
  this->Inherited(m);
  this->Refresh();
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::WMGetDlgCode(TMessage& m) {
  // Claims the arrow keys, which a dialog would otherwise use to move between controls.
  m.Result = DLGC_WANTARROWS;
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::WMSetCursor(TMessage& m) {
  if (!Designing() && FHandCursor) {
    TControl::SetCursor(FHandCursorHandle);
    // A nonzero result tells Windows the cursor is set, which ends further processing.
    m.Result = 1;
    return;
  }
  this->Inherited(m);
}

template <class Base, class Traits>
void TSliderControl<Base, Traits>::WMSize(TMessage& m) {
  // Standard handling goes first, then the shape is read.
  this->Inherited(m);
  FollowShape();
}

}  // namespace sliders
