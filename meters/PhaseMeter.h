#pragma once
// TPhaseMeter: a phase angle in whole degrees on a round dial. A ring in
// OKZoneColor, a cross-hair through the centre, ticks evenly round the full
// circle, a caption (default "Deg."), a needle from the centre with a knob,
// a numeric readout of the angle and a raised frame, on the face colour
// Color. The control is square and windowless (a paint box).
//
// Drawing. The whole face is drawn into FFaceBitmap (DrawFace) and copied
// onto the control with one BitBlt (Paint). Every WM_PAINT (handled by
// WMSize) squares the control (width := height, at least 37), raises
// onResize, lays the dial out again (OptimizeSizes), sizes the face bitmap
// to the control, redraws the face and lets the inherited handling paint
// it. Setters redraw the face and copy it to the screen at once.
//
// Angles: 0 points right, 90 up, 180 left, 270 down (counter-clockwise on
// screen). The geometry is in meters/PhaseMeterGeometry.h.
//
// Decisions where the meter's classic behaviour leaves a choice:
//  - A setter that redraws while the control has no drawing surface (not
//    parented up to a form that has one) still draws the face bitmap but
//    skips the copy to the screen; the first paint message lays the dial
//    out and draws everything anyway, so nothing is lost.
//  - The paint message copies the face once, on the message's device
//    context, through the inherited handling. (Copying it also before, on
//    the control's own device context, would show the same picture but
//    ignore the clip of the paint region and could overwrite controls
//    that lie above the meter.)
//  - An alignment that sets the width (alClient, alTop, alBottom) or the
//    height (alClient, alLeft, alRight) keeps that side: the paint message
//    squares only the sides the alignment leaves free. (Setting an aligned
//    side would be undone by the parent at once and invalidate the meter
//    again, so it would repaint without end.) Such a meter need not be
//    square; its dial is laid out from its width as always.
//  - The meter has no floating-point property. Value is an integer and is
//    wrapped by one turn at most (370 → 10, −90 → 270, 721 → 361); any
//    32-bit value is taken, and the needle of a value beyond one turn still
//    points the right way. The unit routines DialRadius, DialX and DialY
//    take a float angle: NaN or an infinite angle gives radius 0, the
//    centre itself (see PhaseMeterGeometry.h).
//  - A thickness larger than the dial makes the inner axes negative; the
//    inner disc's box is then inside out and the canvas orders its corners,
//    so it covers the ring with the face colour. The knob radius stays the
//    thickness. Nothing is refused beyond the 0 … 100 rule.

#include <cstdint>
#include <memory>
#include <string>

#include "meters/PhaseMeterGeometry.h"
#include "rtl/Events.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"

class TPhaseMeter : public TPaintBox {
public:
  explicit TPhaseMeter(TComponent* owner);
  ~TPhaseMeter() override;

  // --- published properties, in declaration order
  // The meter's own caption, drawn on the face; Trim'med on assignment.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  // Degrees; see WrapValue. A value equal to the stored one (as passed, not
  // wrapped) does nothing; otherwise onChange, then a redraw.
  int32_t Value() const { return FValue; }
  void SetValue(int32_t value);
  // Ring thickness and knob radius in pixels; values outside 0 … 100 are
  // ignored; any other value is stored and redraws (no equality test).
  int32_t Thickness() const { return FThickness; }
  void SetThickness(int32_t value);
  // Clamped to 0 … 360; n ≥ 2 gives n − 1 ticks 360 / (n − 1) degrees apart.
  int32_t TickCount() const { return FTickCount; }
  void SetTickCount(int32_t value);
  bool ShowValue() const { return FShowValue; }
  void SetShowValue(bool value);
  TColor OKZoneColor() const { return FOKZoneColor; }
  void SetOKZoneColor(TColor value);
  TColor TickColor() const { return FTickColor; }
  void SetTickColor(TColor value);
  bool ShowTicks() const { return FShowTicks; }
  void SetShowTicks(bool value);
  bool ShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool value);
  TNotifyEvent onResize;  // on every paint message
  TNotifyEvent onChange;  // on every stored change of Value
  // The face's font: the face bitmap canvas's font object itself (not the
  // control's platform font, which ParentFont acts on).
  TFont* GetFont() const;
  TFont* Font() const { return GetFont(); }
  // Copies `value` into the face's font (nothing when it is that font) and
  // redraws when a readout or a caption is shown.
  void SetFont(const TFont* value);

  static void Publish(ClassInfoBuilder<TPhaseMeter>& c);

  // --- drawing
  void OptimizeSizes();
  void DrawFace();
  void ClearCanvas();
  void DrawRegions();
  void DrawTicks();
  void DrawCaption();
  void DrawPointer();
  void DrawValue();
  void DrawFrame();
  float AngleOf(float v) const { return phasemeter::AngleOf(v); }

  // --- for hosts and tests
  TBitmap* FaceBitmap() const { return FFaceBitmap.get(); }
  const phasemeter::DialLayout& Layout() const { return FLayout; }
  // Whether a redraw can reach the screen now.
  bool HasDrawingSurface() const;

protected:
  void Paint() override;

private:
  void WMSize(TMessage& message);  // the handler of WM_PAINT
  void Redraw();                   // DrawFace, then Paint

  std::unique_ptr<TBitmap> FFaceBitmap;
  phasemeter::DialLayout FLayout;  // FCenterX, FCenterY, FOuterAxes, FInnerAxes, FMargin

  std::string FCaption = "Deg.";
  int32_t FValue = 0;
  int32_t FThickness = 4;
  int32_t FTickCount = 13;
  bool FShowValue = true;
  TColor FOKZoneColor = clNavy;
  TColor FTickColor = clYellow;
  bool FShowTicks = true;
  bool FShowFrame = true;
};
