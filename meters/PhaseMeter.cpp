// TPhaseMeter: model, paint-message handling and the drawing of the face.
// The dial geometry is in PhaseMeterGeometry.cpp.

#include "meters/PhaseMeter.h"

#include <algorithm>

#include "package/Unit.h"
#include "rtl/SysUtils.h"
#include "vcl/Gdi.h"
#include "vcl/Streaming.h"

using namespace phasemeter;

// Shows a phase angle as a needle on a round dial, drawn off screen first and then copied to the
// control. Setters store their value and call Redraw, which paints the face into FFaceBitmap layer
// by layer and copies it out when the topmost parent is a form with a surface. The drawing steps
// share the measures in FLayout, so OptimizeSizes has to run after a change of size or thickness
// and before DrawFace. The paint message handler does the full round: it fixes the size, refreshes
// the layout, sizes the bitmap, draws, and lets the inherited handling paint.
TPhaseMeter::TPhaseMeter(TComponent* owner) : TPaintBox(owner), FFaceBitmap(std::make_unique<TBitmap>()) {
  HandleMessage(WM_PAINT, &TPhaseMeter::WMSize);
  SetWidth(121);
  SetHeight(Width());
  // Caption, Value, TickCount, Thickness, ShowValue, OKZoneColor, TickColor,
  // ShowTicks and ShowFrame start at their initial values (see the fields).
  SetColor(clBlack);  // through the platform's setter, which turns ParentColor off
}

TPhaseMeter::~TPhaseMeter() = default;

// ---------------------------------------------------------------- setters

void TPhaseMeter::SetCaption(const std::string& value) {
  const std::string trimmed = Trim(value);
  if (trimmed == FCaption) return;
  FCaption = trimmed;
  Redraw();
}

void TPhaseMeter::SetValue(int32_t value) {
  // The comparison is with the value as passed, so 370 after 370 changes
  // the stored 10 again (and fires again).
  if (value == FValue) return;
  // The value is stored before onChange fires, so a handler reads the wrapped angle, and the
  // redraw that follows shows whatever the handler may have set in turn.
  FValue = WrapValue(value);
  Fire(onChange, this);
  Redraw();
}

void TPhaseMeter::SetThickness(int32_t value) {
  if (value < 0 || value > kMaxThickness) return;
  FThickness = value;
  // Inner in FLayout is Outer minus the thickness, so the layout must be refreshed before drawing:
  // a 121 by 121 meter has Outer 54, and thickness 4 gives Inner 50.
  OptimizeSizes();
  Redraw();
}

void TPhaseMeter::SetTickCount(int32_t value) {
  // Clamping comes before the comparison, so setting 500 on a meter that already holds 360 counts
  // as no change.
  value = std::clamp(value, 0, kMaxTickCount);
  if (value == FTickCount) return;
  FTickCount = value;
  Redraw();
}

void TPhaseMeter::SetShowValue(bool value) {
  if (value == FShowValue) return;
  FShowValue = value;
  Redraw();
}

void TPhaseMeter::SetOKZoneColor(TColor value) {
  if (value == FOKZoneColor) return;
  FOKZoneColor = value;
  Redraw();
}

void TPhaseMeter::SetTickColor(TColor value) {
  if (value == FTickColor) return;
  FTickColor = value;
  Redraw();
}

void TPhaseMeter::SetShowTicks(bool value) {
  if (value == FShowTicks) return;
  FShowTicks = value;
  Redraw();
}

void TPhaseMeter::SetShowFrame(bool value) {
  if (value == FShowFrame) return;
  FShowFrame = value;
  Redraw();
}

TFont* TPhaseMeter::GetFont() const { return FFaceBitmap->Canvas()->Font(); }

void TPhaseMeter::SetFont(const TFont* value) {
  TFont* face = GetFont();
  if (value == nullptr || value == face) return;
  face->Assign(*value);
  if (FShowValue || !Trim(FCaption).empty()) Redraw();
}

// ---------------------------------------------------------------- painting

bool TPhaseMeter::HasDrawingSurface() const {
  const TControl* top = this;
  while (top->Parent() != nullptr) top = top->Parent();
  // A meter without a parent arrives here with itself as top; the cast then gives null and the
  // answer is false.
  const auto* form = dynamic_cast<const TForm*>(top);
  return form != nullptr && form->Surface() != nullptr;
}

void TPhaseMeter::Redraw() {
  DrawFace();
  if (HasDrawingSurface()) Paint();
}

void TPhaseMeter::WMSize(TMessage& message) {
  // An alignment that sets a side has the last word on it: changing that
  // side would only be undone by the parent's realignment, which would
  // invalidate the meter again, and every paint would start another.
  const TAlign align = Align();
  const bool widthAligned = align == alClient || align == alTop || align == alBottom;
  const bool heightAligned = align == alClient || align == alLeft || align == alRight;
  // The height goes first because the width is taken from it: a free meter 80 wide and 20 high
  // becomes 37 by 37.
  if (!heightAligned) SetHeight(SquareSize(Height()));
  if (!widthAligned) SetWidth(Height());
  Fire(onResize, this);
  // Runs after onResize, so the layout and the bitmap take in a size or thickness that the handler
  // has changed.
  OptimizeSizes();
  FFaceBitmap->SetWidth(Width());
  FFaceBitmap->SetHeight(Height());
  DrawFace();
  // The inherited handling paints the face on the message's device context.
  Inherited(message);
}

void TPhaseMeter::Paint() {
  if (!Visible()) return;
  // The control may have been resized since a paint message last sized the bitmap; taking the
  // smaller side keeps the copy inside both.
  const int w = std::min(Width(), FFaceBitmap->Width());
  const int h = std::min(Height(), FFaceBitmap->Height());
  if (w <= 0 || h <= 0) return;  // not laid out yet: the first paint message draws it
  BitBlt(Canvas()->Handle(), 0, 0, w, h, FFaceBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TPhaseMeter::OptimizeSizes() { FLayout = ComputeLayout(Width(), Height(), FThickness); }

void TPhaseMeter::DrawFace() {
  // A hidden meter keeps its old picture. Setters still store their values, and the next paint
  // message once it is visible draws them.
  if (!Visible()) return;
  ClearCanvas();
  DrawRegions();
  // The steps paint over one another, so their order decides what stays on top: the knob covers
  // the needle's start, and the readout covers a needle that points down.
  if (FShowTicks && FTickCount > 1) DrawTicks();
  if (!FCaption.empty()) DrawCaption();
  DrawPointer();
  if (FShowValue) DrawValue();
  if (FShowFrame) DrawFrame();
}

void TPhaseMeter::ClearCanvas() {
  TCanvas* canvas = FFaceBitmap->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(TRect(0, 0, Width(), Height()));
}

void TPhaseMeter::DrawRegions() {
  TCanvas* canvas = FFaceBitmap->Canvas();
  const int cx = FLayout.CenterX, cy = FLayout.CenterY;
  const TPoint o = FLayout.Outer, i = FLayout.Inner;
  canvas->Pen()->SetWidth(2);
  canvas->Pen()->SetColor(FOKZoneColor);
  canvas->Brush()->SetColor(FOKZoneColor);
  canvas->Ellipse(cx - o.X, cy - o.Y, cx + o.X, cy + o.Y);
  canvas->Pen()->SetColor(Color());
  canvas->Brush()->SetColor(Color());
  // Covers the middle of the filled disc with the face colour, which leaves the ring. The 2-pixel
  // pen reaches beyond the ellipse's edge, hence semi-axes 2 less than Inner: 48 for an Inner of
  // 50.
  canvas->Ellipse(cx - i.X + 2, cy - i.Y + 2, cx + i.X - 2, cy + i.Y - 2);
}

void TPhaseMeter::DrawTicks() {
  TCanvas* canvas = FFaceBitmap->Canvas();
  const int W = Width(), H = Height();
  // The tick length, summed in 64 bits against overflow: 242 / 40 = 6 on a 121 by 121 meter, so
  // ticks run from radius 50 in to 44.
  const int t = static_cast<int>((int64_t{W} + H) / 40);
  const TPoint inner = FLayout.Inner;
  const TPoint tickEnd(inner.X - t, inner.Y - t);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Pen()->SetWidth(1);
  // The cross-hair is placed by the control's size, not by FLayout; on a square meter both give
  // the same centre.
  canvas->MoveTo(W / 2, 0);
  canvas->LineTo(W / 2, H);
  canvas->MoveTo(0, H / 2);
  canvas->LineTo(W, H / 2);
  canvas->Pen()->SetColor(FTickColor);
  for (int i = 0; i < FTickCount; ++i) {
    // The first and last ticks coincide at 0 and 360 degrees, so a count of 13 shows twelve ticks
    // 30 degrees apart.
    const float u = TickAngle(i, FTickCount);
    const TPoint a = DialPoint(FLayout, inner, u), b = DialPoint(FLayout, tickEnd, u);
    canvas->MoveTo(a.X, a.Y);
    canvas->LineTo(b.X, b.Y);
  }
}

void TPhaseMeter::DrawCaption() {
  TCanvas* canvas = FFaceBitmap->Canvas();
  canvas->Brush()->SetColor(Color());
  const TPoint at = CaptionOrigin(FLayout, Width(), Height(), canvas->TextWidth(FCaption));
  canvas->TextOut(at.X, at.Y, FCaption);
}

void TPhaseMeter::DrawPointer() {
  TCanvas* canvas = FFaceBitmap->Canvas();
  const int cx = FLayout.CenterX, cy = FLayout.CenterY;
  const TPoint needle(FLayout.Inner.X - 3, FLayout.Inner.Y - 3);
  canvas->Pen()->SetWidth(2);
  canvas->Pen()->SetColor(FTickColor);
  canvas->MoveTo(cx, cy);
  // For value 90 on a 121 by 121 meter of thickness 4 the needle axes are 50 − 3 = 47, so the tip
  // is (60, 60 − 47) = (60, 13).
  const TPoint tip = DialPoint(FLayout, needle, AngleOf(static_cast<float>(FValue)));
  canvas->LineTo(tip.X, tip.Y);
  const int k = FThickness;
  // The shadow, one pixel right of the knob: only its ring shows.
  canvas->Pen()->SetWidth(3);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Ellipse(cx - k + 1, cy - k, cx + k + 1, cy + k);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetColor(FOKZoneColor);
  canvas->Pen()->SetColor(FOKZoneColor);
  canvas->Ellipse(cx - k, cy - k, cx + k, cy + k);
}

void TPhaseMeter::DrawValue() {
  TCanvas* canvas = FFaceBitmap->Canvas();
  const std::string text = IntToStr(FValue);
  // DrawPointer leaves the brush in OKZoneColor; the text background needs the face colour again.
  canvas->Brush()->SetColor(Color());
  const TPoint at = ValueOrigin(FLayout, canvas->TextWidth(text));
  canvas->TextOut(at.X, at.Y, text);
}

void TPhaseMeter::DrawFrame() {
  TCanvas* canvas = FFaceBitmap->Canvas();
  const int W = Width(), H = Height();
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(clBtnHighlight);
  canvas->MoveTo(0, H);
  canvas->LineTo(0, 0);
  canvas->LineTo(W - 1, 0);
  canvas->Pen()->SetColor(clBtnShadow);
  // LineTo leaves out its end pixel, so the top right corner, skipped by the highlight line, is
  // drawn here in the shadow colour.
  canvas->LineTo(W - 1, H - 1);
  canvas->LineTo(0, H - 1);
}

// ---------------------------------------------------------------- class information

void TPhaseMeter::Publish(ClassInfoBuilder<TPhaseMeter>& c) {
  c.Prop("Caption", &TPhaseMeter::Caption, &TPhaseMeter::SetCaption);  // always written
  c.Prop("Value", &TPhaseMeter::Value, &TPhaseMeter::SetValue, int32_t{0});
  c.Prop("Thickness", &TPhaseMeter::Thickness, &TPhaseMeter::SetThickness, int32_t{4});
  c.Prop("TickCount", &TPhaseMeter::TickCount, &TPhaseMeter::SetTickCount, int32_t{13});
  c.Prop("ShowValue", &TPhaseMeter::ShowValue, &TPhaseMeter::SetShowValue, true);
  c.Color("OKZoneColor", &TPhaseMeter::OKZoneColor, &TPhaseMeter::SetOKZoneColor, clNavy);
  c.Color("TickColor", &TPhaseMeter::TickColor, &TPhaseMeter::SetTickColor, clYellow);
  c.Prop("ShowTicks", &TPhaseMeter::ShowTicks, &TPhaseMeter::SetShowTicks, true);
  c.Prop("ShowFrame", &TPhaseMeter::ShowFrame, &TPhaseMeter::SetShowFrame, true);
  c.Event("onResize", &TPhaseMeter::onResize);
  c.Event("onChange", &TPhaseMeter::onChange);
  // The paint box's standard properties come after the meter's own, in this
  // order (the rest of what it and every control publish stay first).
  c.MoveHere({"Align", "Color", "Font", "ParentColor", "ParentFont", "ParentShowHint"});
  PublishStandard(c, {"PopupMenu"});
  c.MoveHere({"ShowHint", "Visible", "OnClick", "OnDblClick"});
  // The drag events, which the paint box does not publish, stand among them.
  PublishStandard(c, {"OnDragDrop", "OnDragOver", "OnEndDrag"});
  c.MoveHere({"OnMouseDown", "OnMouseMove", "OnMouseUp"});
  PublishStandard(c, {"OnStartDrag"});
  // The paint box's Color, written only when it is not clBlack (and, as for
  // every control, only while ParentColor is off).
  c.Color("Color", &TControl::Color, &TControl::SetColor, clBlack).Stored([](TPhaseMeter& m) {
    return !m.ParentColor();
  });
  // The face's font, always written.
  c.Prop("Font", &TPhaseMeter::GetFont, &TPhaseMeter::SetFont);
}

void PhaseMeter_RegisterClasses() { zudadaru::RegisterUnitClass<TPhaseMeter, TPaintBox>("TPhaseMeter"); }

void PhaseMeter_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TPhaseMeter>()}); }
