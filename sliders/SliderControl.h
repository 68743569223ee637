#pragma once
// TSliderControl<Base, Traits>: everything the slide bar (windowed) and the
// naked slider (windowless) do alike, on top of the shared model
// (SliderModel.h) and drawing (SliderDrawing.h): the properties and their
// setters, the run-time position change that moves only the thumb, the
// orientation swap, the mouse, the cursor, and the focus repaints. Each
// control derives from its instance and adds what differs: the slide bar its
// ticks, keyboard, focus taking and mouse enter/leave events; the naked
// slider its whole-area snapshot. The template is instantiated once per
// unit (SlideBar.cpp, NakedSlider.cpp).
//
// The enumerations are the sliders' shared ones (SliderEnums.h); Traits
// gives the failure text of a bad thumb style (BadThumbStyle).
//
// A run-time position change puts back the pixels under the old thumb
// (RemoveThumbBar), stores the position when it lies in Min … Max, finds the
// new thumb rectangle (WhereIsBar), saves the pixels there (SaveBackground)
// and composites the thumb (DrawThumbBar), then raises OnChange, also when
// the value was rejected or unchanged. With FlashColor on, the trench takes
// the tint of the old position in a full repaint first. A slider that has no
// drawing surface (not on a shown form) skips the drawing steps and forgets
// its saved pixels, so nothing stale is put back later; OnChange is raised
// all the same.

#include <cstdint>
#include <memory>
#include <string>

#include "rtl/Classes.h"
#include "rtl/Events.h"
#include "sliders/SliderDrawing.h"
#include "sliders/SliderEnums.h"
#include "sliders/SliderModel.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace sliders {

template <class Base, class Traits>
class TSliderControl : public Base {
public:
  using TThumbStyle = sliders::TThumbStyle;
  using TOrientation = sliders::TOrientation;
  using TBarStyle = sliders::TBarStyle;
  // The members, as forms and code spell them: TSlideBar::tsBar3, ...
  using enum sliders::TBarStyle;
  using enum sliders::TOrientation;
  using enum sliders::TThumbStyle;

  explicit TSliderControl(TComponent* owner);
  ~TSliderControl() override;

  // --- properties
  TColor FocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor value) { FFocusColor = value; }  // no repaint
  bool HandCursor() const { return FHandCursor; }
  void SetHandCursor(bool value) { FHandCursor = value; }
  TStringList* Labels() const { return FLabels.get(); }
  void SetLabels(const TStringList* value) {
    if (value != nullptr) FLabels->Assign(*value);
  }
  int32_t Max() const { return FRange.Max; }
  void SetMax(int32_t value);
  int32_t Min() const { return FRange.Min; }
  void SetMin(int32_t value);
  // Turns the control on its side when its shape does not suit the new
  // orientation (and swaps the thumb for its twin), then repaints. Values
  // outside the enumeration are ignored, as are those of Style.
  TOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TOrientation value);
  int32_t Position() const { return FRange.Position; }
  void SetPosition(int32_t value);
  // Stored and repainted, also when unchanged.
  TBarStyle Style() const { return FStyle; }
  void SetStyle(TBarStyle value);
  // Pixels inside the trench's outline; values outside 1 … 12 are ignored.
  uint8_t Thickness() const { return FThickness; }
  void SetThickness(uint8_t value);
  TThumbStyle ThumbStyle() const { return FThumbStyle; }
  // Loads the style's image and mask and repaints; the current style again
  // does nothing. A value outside the enumeration is stored and raises
  // Exception(Traits::BadThumbStyle); the images stay those loaded last.
  void SetThumbStyle(TThumbStyle value);
  bool FlashColor() const { return FFlashColor; }
  void SetFlashColor(bool value);
  int32_t Frequency() const { return FFrequency; }
  void SetFrequency(int32_t value);
  int32_t StepLine() const { return FRange.StepLine; }
  void SetStepLine(int32_t value) { FRange.SetStepLine(value); }
  int32_t StepPage() const { return FRange.StepPage; }
  void SetStepPage(int32_t value) { FRange.SetStepPage(value); }
  TNotifyEvent OnChange;

  // --- methods for hosts
  bool IsVert() const { return static_cast<int>(FOrientation) == 0; }
  void MoveUp(int32_t count);
  void MoveDown(int32_t count);
  std::string CurrentLabel() const { return FRange.CurrentLabel(*FLabels); }
  int32_t NewPosition(int x, int y) const { return Geometry().NewPosition(FRange, x, y); }
  void WhereIsBar() { FThumbRect = Geometry().ThumbRect(FRange, FDragging, FLastCoord); }

  // --- drawing steps
  virtual void DrawTrench();
  void SetTLColor() { this->Canvas()->Pen()->SetColor(TopLeftColor(Lowered())); }
  void SetBRColor() { this->Canvas()->Pen()->SetColor(BottomRightColor(Lowered())); }
  void SaveBackground() { SaveUnder(this->Canvas(), FThumbRect, *FBackground); }
  virtual void RemoveThumbBar() { RestoreUnder(this->Canvas(), FThumbRect, *FBackground); }
  void DrawThumbBar() { CompositeThumb(this->Canvas(), FThumbRect, *FBackground, *FThumb, *FThumbMask); }

  // --- state, for hosts and tests
  const TRect& ThumbRect() const { return FThumbRect; }
  bool Dragging() const { return FDragging; }
  int LastCoord() const { return FLastCoord; }
  int HalfWidth() const { return FHalfWidth; }
  int HalfHeight() const { return FHalfHeight; }
  TBitmap* ThumbBitmap() const { return FThumb.get(); }
  TBitmap* ThumbMaskBitmap() const { return FThumbMask.get(); }
  TBitmap* BackgroundBitmap() const { return FBackground.get(); }
  HCURSOR HandCursorHandle() const { return FHandCursorHandle; }
  // The model and the geometry the control works with now.
  const Range& Model() const { return FRange; }
  sliders::Geometry Geometry() const;
  // Whether drawing outside the paint cycle can reach a surface now.
  bool HasDrawingSurface() const;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // What the trench looks like now; the slide bar adds its ticks.
  virtual TrenchLook Look() const;
  bool Designing() const { return this->ComponentState().Contains(csDesigning); }
  bool Lowered() const { return static_cast<int>(FStyle) == 0; }
  // The orientation the current shape asks for (taller than wide: vertical;
  // a square is horizontal), as WM_SIZE applies it.
  void FollowShape();

  void CMEnter(TMessage& m);
  void CMExit(TMessage& m);
  void WMGetDlgCode(TMessage& m);
  void WMSetCursor(TMessage& m);
  void WMSize(TMessage& m);

private:
  std::unique_ptr<TBitmap> FThumb = std::make_unique<TBitmap>();
  std::unique_ptr<TBitmap> FThumbMask = std::make_unique<TBitmap>();
  std::unique_ptr<TBitmap> FBackground = std::make_unique<TBitmap>();
  std::unique_ptr<TStringList> FLabels = std::make_unique<TStringList>();
  Range FRange;
  TColor FFocusColor = kFlashOffColor;
  bool FHandCursor = false;
  TOrientation FOrientation = static_cast<TOrientation>(0);
  TBarStyle FStyle = static_cast<TBarStyle>(0);
  uint8_t FThickness = 2;
  TThumbStyle FThumbStyle = static_cast<TThumbStyle>(0);
  bool FFlashColor = false;
  int32_t FFrequency = 2;
  TRect FThumbRect{0, 0, 0, 0};
  int FHalfWidth = 0;
  int FHalfHeight = 0;
  bool FDragging = false;
  int FLastCoord = 0;
  HCURSOR FHandCursorHandle = nullptr;
};

}  // namespace sliders
