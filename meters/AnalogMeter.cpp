// TAnalogMeter: model, setters, zone events, layout and the drawing of the
// dial. The dial arithmetic is in AnalogMeterGeometry.cpp.

#include "meters/AnalogMeter.h"

#include <cmath>
#include <limits>

#include "package/Unit.h"
#include "rtl/SysUtils.h"
#include "vcl/Gdi.h"
#include "vcl/Streaming.h"

namespace {

// Keeps a dial drawn in an off-screen face bitmap and copies it to the screen in Paint. Drawing
// has two layers: the outer one (background colour and zones) and the inner one (ticks, texts,
// needle, frame), so a setter that changes only inner parts can leave the zones standing. FLayout
// and the bitmap sizes must be current before either layer is drawn, which LayOutAndDraw sees to
// on WM_SIZE. While Masking() holds, the drawing steps repeat their shapes on a mask bitmap, white
// where the dial covers the picture, and Paint uses it to merge the two.
constexpr int kMinWidth = 52;

// Whether two fonts draw the same letters (whatever their colours).
bool SameLetters(const TFont& a, const TFont& b) {
  // Colour is left out on purpose: the mask draws the same letters as the face but in black or
  // white.
  return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() && a.Pitch() == b.Pitch() &&
         a.Charset() == b.Charset();
}

// Draws with `font`'s letters on `canvas` (keeping the canvas font's colour)
// and puts the canvas's own font back afterwards; does nothing special when
// the letters are the same already.
template <class F>
void WithLetters(TCanvas* canvas, const TFont& font, F draw) {
  // With equal letters the canvas font is not touched, so the usual redraw pays for no font
  // copies.
  if (SameLetters(*canvas->Font(), font)) {
    draw();
    return;
  }
  // The canvas font is copied before it is overwritten. The copy supplies the colour for the
  // borrowed letters and restores the whole font after the drawing.
  TFont own;
  own.Assign(*canvas->Font());
  canvas->Font()->Assign(font);
  canvas->Font()->SetColor(own.Color());
  draw();
  canvas->Font()->Assign(own);
}
// WMSize raises a smaller meter to this height and to kMinWidth before it lays out the dial.
constexpr int kMinHeight = 37;

// A range bound as the meter stores it: infinities become the largest finite
// float of their sign (NaN is refused before this).
float FiniteBound(float x) {
  // Both signs are handled apart because numeric_limits<float>::min() is the smallest positive
  // normal number, not the most negative one.
  if (std::isinf(x)) return x > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  return x;
}

}  // namespace

// ---------------------------------------------------------------- life

TAnalogMeter::TAnalogMeter(TComponent* owner) : TCustomControl(owner) {
  // The bitmaps must exist before anything draws or asks for the font, since GetFont returns the
  // font of the face bitmap's canvas.
  FFaceBitmap = std::make_unique<TBitmap>();
  FBackGround = std::make_unique<TBitmap>();
  FMaskBitmap = std::make_unique<TBitmap>();
  FInvMaskBitmap = std::make_unique<TBitmap>();
  FCompositeBitmap = std::make_unique<TBitmap>();
  FShowBackground = false;
  FBackGroundTop = 0;
  FBackGroundLeft = 0;
  FTransparentZones = false;
  SetWidth(121);
  SetHeight(117);
  // The start angle is derived from the angular range. SetAngularRange renews it together with the
  // range, and code that changes one must change the other.
  FStartAngle = analogmeter::StartAngleOf(FAngularRange);
  // A starting line height for the layout until SetFont measures the letter "S" in the assigned
  // font.
  FLineHeight = 8;
  FOldValue = 0.0f;
  // Registered last: the size set above lays out and draws nothing.
  HandleMessage(WM_SIZE, &TAnalogMeter::WMSize);
}

TAnalogMeter::~TAnalogMeter() {
  FFaceBitmap.reset();
  FBackGround.reset();
  FMaskBitmap.reset();
  FInvMaskBitmap.reset();
  FCompositeBitmap.reset();
}

// Walks up to the topmost parent and asks whether it is a form with a surface. A meter without a
// parent is its own topmost control, so the cast gives null and the answer is false.
bool TAnalogMeter::HasDrawingSurface() const {
  const TControl* top = this;
  while (top->Parent() != nullptr) top = top->Parent();
  const auto* form = dynamic_cast<const TForm*>(top);
  return form != nullptr && form->Surface() != nullptr;
}

// ---------------------------------------------------------------- setters

template <class V>
void TAnalogMeter::Full(V& field, const V& value) {
  // An unchanged value ends here, so assigning the same setting again costs no redraw. Full is for
  // settings that touch the zones, the background or areas outside the inner ellipse.
  if (field == value) return;
  field = value;
  ForceRedraw();
}

// The counterpart of Full for settings that only DrawInnerFace reads; the zones drawn earlier stay
// on the face. A setting that DrawZones or ClearCanvas uses must go through Full instead.
template <class V>
void TAnalogMeter::Inner(V& field, const V& value) {
  if (field == value) return;
  field = value;
  InnerRedraw();
}

// There is no comparison with the old picture, so each call redraws. A null value is passed by
// SetBackGroundData when there is no picture data.
void TAnalogMeter::SetBackground(const TBitmap* value) {
  FBackGround->Assign(value);
  ForceRedraw();
}

void TAnalogMeter::SetShowBackgound(bool value) { Full(FShowBackground, value); }

void TAnalogMeter::SetBackGroundTop(int32_t value) {
  if (value == FBackGroundTop) return;
  FBackGroundTop = value;
  // The offset is used only when Paint merges the picture in, so a hidden picture needs no redraw;
  // the stored offset applies once it is shown.
  if (FShowBackground) ForceRedraw();
}

void TAnalogMeter::SetBackGroundLeft(int32_t value) {
  if (value == FBackGroundLeft) return;
  FBackGroundLeft = value;
  if (FShowBackground) ForceRedraw();
}

void TAnalogMeter::SetCaption(const std::string& value) {
  // Trimming comes before the comparison, so " kW " and "kW" count as the same caption and a
  // caption of blanks becomes empty, which DrawInnerFace takes as no caption.
  const std::string trimmed = Trim(value);
  if (trimmed == FCaption) return;
  // The inner redraw clears the inner ellipse only. An old caption that
  // reached beyond it and is not covered by the new one would leave its
  // ends on the face, so that case redraws the whole dial.
  bool full = false;
  // The old caption is measured while it is still in FCaption, using the font now on the face
  // canvas.
  if (!FCaption.empty()) {
    TCanvas* canvas = FFaceBitmap->Canvas();
    const int oldWidth = canvas->TextWidth(FCaption);
    const int oldHeight = canvas->TextHeight(FCaption);
    const int newWidth = trimmed.empty() ? 0 : canvas->TextWidth(trimmed);
    // This must give the same place as DrawCaption, or the test below would look at a box where
    // the old text is not.
    const int y = analogmeter::CaptionTop(FCaptionPosition, FLayout, Width(), Height(), FLineHeight, FCaptionVertAdj,
                                          oldHeight / 2);
    const int x = FLayout.centerX - oldWidth / 2;
    // The corners of the old text box against the ellipse ClearInnerFace fills.
    const long double a = FLayout.inner.X - 2, b = FLayout.inner.Y - 2;
    // Tests a point against the ellipse equation, (dx/a)² + (dy/b)² <= 1. On a dial too small to
    // have an inner area no point counts as inside, which also avoids a division by zero.
    auto inside = [&](int px, int py) {
      if (a <= 0 || b <= 0) return false;
      const long double dx = (px - FLayout.centerX) / a, dy = (py - FLayout.centerY) / b;
      return dx * dx + dy * dy <= 1.0L;
    };
    // An ellipse is convex, so when the four corners lie inside it the whole text box does.
    const bool contained =
        inside(x, y) && inside(x + oldWidth, y) && inside(x, y + oldHeight) && inside(x + oldWidth, y + oldHeight);
    // Captions are centred on the same point, so a new one at least as wide covers the old ends.
    // An old width of 80 and a new one of 60 leave about 10 pixels at each side, and that needs
    // the full redraw.
    full = !contained && newWidth < oldWidth;
  }
  FCaption = trimmed;
  if (full)
    ForceRedraw();
  else
    InnerRedraw();
}

void TAnalogMeter::SetCaptionPosition(TCaptionPos value) {
  // A number outside the enumeration is ignored and the old position stays.
  if (value != cpTop && value != cpBottom) return;
  Full(FCaptionPosition, value);
}

void TAnalogMeter::SetCaptionVAdj(int8_t value) {
  // Values outside -30 to 30 are ignored, not limited: 31 leaves the old adjustment in force,
  // unlike SetAngularRange, which moves the value to the nearest bound.
  if (value < -30 || value > 30) return;
  Full(FCaptionVertAdj, value);
}

void TAnalogMeter::SetValueVAdj(int8_t value) {
  if (value < -30 || value > 30) return;
  Full(FValueVertAdj, value);
}

// Changes the lower bound and keeps the zones at their percentages of the range. NaN is refused
// first, because it would pass the comparisons below unnoticed and end up in the scale.
void TAnalogMeter::SetMin(float value) {
  if (std::isnan(value)) return;
  float x = FiniteBound(value);
  // A minimum above the maximum pushes the maximum up with it, so Min <= Max holds without
  // refusing the value.
  if (x > FMax) FMax = x;
  // A logarithm needs a positive start, so zero or a negative bound becomes 1 on a log scale.
  if (FLogScale && x <= 0) x = 1;
  if (x == FMin) return;
  // The zones are stored as values, so their percentages must be read before FMin changes;
  // afterwards the same values would give different percentages.
  const uint8_t p = GetLowZone();
  const uint8_t q = GetHighZone();
  FMin = x;
  // FMin is already the new bound here, so SetValue does not clamp the value back. It also fires
  // onChange, as the shown value really changes.
  if (FValue < x) SetValue(x);
  // Putting the percentages back computes new zone values for the new range. The redraws made by
  // the zone setters also show the new scale, so none is asked for here.
  SetLowZone(p);
  SetHighZone(q);
}

void TAnalogMeter::SetMax(float value) {
  if (std::isnan(value)) return;
  float x = FiniteBound(value);
  // The mirror of SetMin: a maximum below the minimum pulls the minimum down.
  if (x < FMin) FMin = x;
  if (FLogScale && x <= 0) x = 1;
  if (x == FMax) return;
  const uint8_t p = GetLowZone();
  const uint8_t q = GetHighZone();
  FMax = x;
  if (FValue > x) SetValue(x);
  // If the new low bound lies above the old high bound, SetLowZoneValue lifts the high one for the
  // moment, and SetHighZone then sets it to its own percentage.
  SetLowZone(p);
  SetHighZone(q);
}

// Clamps and stores the value, fires onChange, redraws the inner face and then reports zone
// crossings. The handlers run synchronously inside this call.
void TAnalogMeter::SetValue(float value) {
  if (std::isnan(value)) return;
  float x = value;
  if (x < FMin) x = FMin;
  if (x > FMax) x = FMax;
  // The comparison follows the clamping: with Max at 100 and the value already 100, setting 150
  // changes nothing and fires no event.
  if (x == FValue) return;
  const float old = FValue;
  // DeleteOldValue needs the previous number to overprint the readout still on the face, so it is
  // saved before FValue is replaced.
  FOldValue = FValue;
  FValue = x;
  Fire(onChange, this);
  InnerRedraw();
  if (!FEnableZoneEvents) return;
  // Read after onChange has run, so zone bounds or a value changed by its handler count in the
  // tests below, while old still holds the value before this call.
  const float L = FLowZoneValue, H = FHighZoneValue, now = FValue;
  // A bound belongs to the zone above it: with High at 90, going from 50 to 90 is a rise above
  // high. With Low at 10, reaching 10 from 50 is not yet a fall below low.
  const bool riseHigh = onRiseAboveHigh.Assigned() && old < H && H <= now;
  const bool fallLow = onFallBelowLow.Assigned() && now < L && L <= old;
  if (fallLow) Fire(onFallBelowLow, this);
  if (riseHigh) Fire(onRiseAboveHigh, this);
  // The outer crossings take precedence when they have handlers. With zones at 10 and 90, a jump
  // from 95 to 5 fires only onFallBelowLow; if that has no handler, onFallBelowHigh is fired for
  // the same jump.
  if (!fallLow && !riseHigh) {
    if (now < H && H <= old) Fire(onFallBelowHigh, this);
    if (old < L && L <= now) Fire(onRiseAboveLow, this);
  }
}

void TAnalogMeter::SetTickPrecision(uint8_t value) { Inner(FTickPrecision, value); }
void TAnalogMeter::SetTickDigits(uint8_t value) { Inner(FTickDigits, value); }

void TAnalogMeter::SetLogScale(bool value) {
  if (value) {
    // Switching to a log scale makes the minimum positive. A range from 0 with the value 0 becomes
    // a range from 1 with the value 1, and onChange fires. Switching back does not restore the old
    // minimum.
    if (FMin <= 0) FMin = 1;
    if (FValue < FMin) SetValue(FMin);
  }
  Full(FLogScale, value);
}

void TAnalogMeter::SetAbbrTick(bool value) { Full(FTickValAbbr, value); }
// This needs the full redraw: DeleteOldValue formats the old number with the precision now in
// force, so it would not match the text drawn under the previous setting.
void TAnalogMeter::SetValuePrecision(uint8_t value) { Full(FValuePrecision, value); }
void TAnalogMeter::SetValueDigits(uint8_t value) { Full(FValueDigits, value); }

void TAnalogMeter::SetAngularRange(int32_t value) {
  // Limits the range to 10 to 360 degrees: 5 becomes 10 and 400 becomes 360.
  const int32_t x = value < 10 ? 10 : (value > 360 ? 360 : value);
  if (x == FAngularRange) return;
  FAngularRange = x;
  FStartAngle = analogmeter::StartAngleOf(x);
  // The start angle is an input of the layout, so the layout is computed again before the redraw.
  // The bitmaps keep their size.
  OptimizeSizes();
  ForceRedraw();
}

// Counts above 100 are stored as 100. With 0 or 1 the drawing steps show no ticks and no tick
// labels.
void TAnalogMeter::SetTickCount(uint8_t value) { Inner(FTickCount, value > 100 ? uint8_t{100} : value); }

// Zone percentages are not stored but worked out from the zone value and the range, in whole
// percent. Reading one and writing it back can therefore move the bound slightly.
uint8_t TAnalogMeter::GetLowZone() const { return analogmeter::ZonePercent(FLowZoneValue, FMin, FMax); }
uint8_t TAnalogMeter::GetHighZone() const { return analogmeter::ZonePercent(FHighZoneValue, FMin, FMax); }
// Goes through the value setter, so clamping, the order of the bounds, the redraw and the zone
// events apply here too.
void TAnalogMeter::SetLowZone(uint8_t value) { SetLowZoneValue(analogmeter::ZoneValueAt(FMin, FMax, value)); }
void TAnalogMeter::SetHighZone(uint8_t value) { SetHighZoneValue(analogmeter::ZoneValueAt(FMin, FMax, value)); }

void TAnalogMeter::SetHighZoneColor(TColor value) { Full(FHighZoneColor, value); }
void TAnalogMeter::SetLowZoneColor(TColor value) { Full(FLowZoneColor, value); }
void TAnalogMeter::SetOKZoneColor(TColor value) { Full(FOKZoneColor, value); }
void TAnalogMeter::SetTransparentZones(bool value) { Full(FTransparentZones, value); }

void TAnalogMeter::SetLowZoneValue(float value) {
  if (std::isnan(value)) return;
  float x = value;
  if (x > FMax) x = FMax;
  if (x < FMin) x = FMin;
  // Keeps Low <= High by lifting the high bound. It is stored directly, so no event of the high
  // bound fires for this move.
  if (x > FHighZoneValue) FHighZoneValue = x;
  const float old = FLowZoneValue;
  FLowZoneValue = x;
  ForceRedraw();
  if (!FEnableZoneEvents) return;
  // Moving a bound across a resting value is a crossing as well. With the value at 20, raising Low
  // from 10 to 30 fires onFallBelowLow, and lowering it from 30 to 10 fires onRiseAboveLow.
  if (onFallBelowLow.Assigned() && old <= FValue && FValue < x) Fire(onFallBelowLow, this);
  if (onRiseAboveLow.Assigned() && x <= FValue && FValue < old) Fire(onRiseAboveLow, this);
}

void TAnalogMeter::SetHighZoneValue(float value) {
  if (std::isnan(value)) return;
  float x = value;
  if (x > FMax) x = FMax;
  if (x < FMin) x = FMin;
  // The mirror of the rule in SetLowZoneValue: a high bound below the low one takes the low one
  // down with it, again without an event for the bound that is moved along.
  if (x < FLowZoneValue) FLowZoneValue = x;
  const float old = FHighZoneValue;
  FHighZoneValue = x;
  ForceRedraw();
  if (!FEnableZoneEvents) return;
  // The same crossing rule as for the low bound: at a value of 80, High going from 70 to 90 is a
  // fall below high, and going back from 90 to 70 is a rise above it.
  if (onFallBelowHigh.Assigned() && old <= FValue && FValue < x) Fire(onFallBelowHigh, this);
  if (onRiseAboveHigh.Assigned() && x <= FValue && FValue < old) Fire(onRiseAboveHigh, this);
}

void TAnalogMeter::SetKnobSize(uint8_t value) { Inner(FKnobSize, value); }
void TAnalogMeter::SetNeedleWidth(uint8_t value) { Inner(FNeedleWidth, value); }
void TAnalogMeter::SetTickColor(TColor value) { Inner(FTickColor, value); }
void TAnalogMeter::SetShowTicks(bool value) { Full(FShowTicks, value); }
void TAnalogMeter::SetShowTicksScale(bool value) { Full(FShowTicksScale, value); }
void TAnalogMeter::SetShowZones(bool value) { Full(FShowZones, value); }
void TAnalogMeter::SetShowFrame(bool value) { Full(FShowFrame, value); }
void TAnalogMeter::SetShowValue(bool value) { Full(FShowValue, value); }
// Stored without a redraw, since the flag decides only whether crossings are reported.
void TAnalogMeter::SetEnableZoneEvents(bool value) { FEnableZoneEvents = value; }
void TAnalogMeter::SetColor(TColor value) { Full(FColor, value); }

// The face canvas's font is the meter's Font itself, not a copy. A caller may change it in place
// without SetFont running, which is why SyncMaskFont and the remembered readout font exist.
TFont* TAnalogMeter::GetFont() const { return FFaceBitmap->Canvas()->Font(); }

void TAnalogMeter::SetFont(const TFont* value) {
  // Assigning the meter's own font to itself is skipped, as is null.
  if (value == nullptr || value == GetFont()) return;
  FFaceBitmap->Canvas()->SetFont(*value);
  // The mask must draw the same letters as the face, or its white areas would not lie over the
  // texts.
  FMaskBitmap->Canvas()->SetFont(*value);
  FLineHeight = FFaceBitmap->Canvas()->TextHeight("S");
  if (FShowValue || FShowTicksScale || !Trim(FCaption).empty()) ForceRedraw();
}

std::vector<uint8_t> TAnalogMeter::BackGroundData() const {
  // An empty picture is written as no bytes at all, which SetBackGroundData reads back as no
  // picture.
  if (FBackGround->Empty()) return {};
  return FBackGround->SaveToMemory();
}

void TAnalogMeter::SetBackGroundData(const std::vector<uint8_t>& data) {
  if (data.empty()) {
    SetBackground(nullptr);
    return;
  }
  // The data is loaded into a local bitmap first, so if the loading throws, the current picture is
  // still in place.
  TBitmap picture;
  picture.LoadFromMemory(data.data(), data.size());
  SetBackground(&picture);
}

// ---------------------------------------------------------------- scale

analogmeter::Scale TAnalogMeter::ScaleOf() const { return {FMin, FMax, FAngularRange, FStartAngle}; }
float TAnalogMeter::AngleOf(float v) const { return analogmeter::AngleOf(ScaleOf(), v); }
float TAnalogMeter::LogAngleOf(float v) const { return analogmeter::LogAngleOf(ScaleOf(), v); }
// The needle and the zone bounds both take their angles from here, so they agree on either kind of
// scale.
float TAnalogMeter::ValueAngleOf(float v) const { return analogmeter::ValueAngle(ScaleOf(), FLogScale, v); }

std::string TAnalogMeter::NormalTickString(float v) const {
  return analogmeter::NormalTickString(v, FTickPrecision, FTickDigits);
}

std::string TAnalogMeter::AbbreviateTickString(float v) const {
  return analogmeter::AbbreviateTickString(v, FTickPrecision, FTickDigits);
}

std::string TAnalogMeter::TickText(float v) const {
  return FTickValAbbr ? AbbreviateTickString(v) : NormalTickString(v);
}

// The layout depends on the size, the line height and the start angle. The drawing steps read
// FLayout without checking that it is current.
void TAnalogMeter::OptimizeSizes() {
  FLayout = analogmeter::ComputeLayout(Width(), Height(), FLineHeight, FStartAngle);
}

// ---------------------------------------------------------------- messages

void TAnalogMeter::ResizeBitmaps() {
  // The picture is kept only during Loaded and only at the size stored then; a resize to another
  // size treats it like the other bitmaps.
  const bool keepPicture = FKeepPicture && Width() == FKeptWidth && Height() == FKeptHeight;
  for (TBitmap* b :
       {FFaceBitmap.get(), FBackGround.get(), FMaskBitmap.get(), FInvMaskBitmap.get(), FCompositeBitmap.get()}) {
    if (b == FBackGround.get() && keepPicture) continue;
    // Paint copies the full width and height from these bitmaps, and takes a face bitmap of
    // another size as a sign that the dial is not laid out yet.
    b->SetWidth(Width());
    b->SetHeight(Height());
  }
}

// The order matters: the layout comes first as the drawing reads it, the bitmaps get their size
// before they are drawn on, and the outer face goes first because it fills the whole bitmap.
// Nothing is copied to the screen here.
void TAnalogMeter::LayOutAndDraw() {
  OptimizeSizes();
  ResizeBitmaps();
  DrawOuterFace();
  DrawInnerFace();
}

void TAnalogMeter::WMSize(TMessage& message) {
  // Raising a size sends a WM_SIZE of its own, which lays out at the new size.
  if (Height() < kMinHeight) SetHeight(kMinHeight);
  if (Width() < kMinWidth) SetWidth(kMinWidth);
  // The handler runs with the final size but before the layout, so settings it changes are
  // included in the drawing that follows.
  Fire(onResize, this);
  LayOutAndDraw();
  Inherited(message);
}

void TAnalogMeter::Loaded() {
  // The base class creates the window, whose WM_SIZE at the stored size lays
  // out and draws the dial; the picture read stays as it was read.
  FKeepPicture = true;
  // ResizeBitmaps compares against this size to tell the first layout after reading from a real
  // change of size.
  FKeptWidth = Width();
  FKeptHeight = Height();
  try {
    TCustomControl::Loaded();
  } catch (...) {
    // The flag must not outlive a failed load, or a later resize back to the stored size would
    // still spare the picture.
    FKeepPicture = false;
    throw;
  }
  FKeepPicture = false;
}

// ---------------------------------------------------------------- redraws

void TAnalogMeter::ForceRedraw() {
  DrawOuterFace();
  DrawInnerFace();
  PaintIfPossible();
}

// Draws over the inner area only and relies on an outer face already drawn for the current layout
// and colours.
void TAnalogMeter::InnerRedraw() {
  DrawInnerFace();
  PaintIfPossible();
}

void TAnalogMeter::PaintIfPossible() {
  // While the meter is read from a form its size and picture are not all
  // assigned yet; the WM_SIZE of its Loaded lays out and draws the dial, and
  // the platform's paint shows it.
  if (ComponentState().Contains(csLoading)) return;
  // Without a surface the drawing stays in the face bitmap, where a later Paint finds it.
  if (HasDrawingSurface()) Paint();
}

void TAnalogMeter::DrawOuterFace() {
  ClearCanvas();
  if (FShowZones) DrawZones();
}

void TAnalogMeter::SyncMaskFont() {
  const TFont* face = FFaceBitmap->Canvas()->Font();
  TFont* mask = FMaskBitmap->Canvas()->Font();
  // A difference in colour alone needs no copy, since the mask's colour is its own and is kept
  // across the assignment.
  if (SameLetters(*mask, *face)) return;
  const TColor color = mask->Color();
  mask->Assign(*face);
  mask->SetColor(color);
}

void TAnalogMeter::DrawInnerFace() {
  // The mask's letters are brought in line before any step below draws or measures text on it.
  if (Masking()) SyncMaskFont();
  ClearInnerFace();
  if (FShowTicks && FTickCount > 1) DrawTicks();
  if (FShowTicksScale && FTickCount > 1) DrawTicksScale();
  if (!FCaption.empty()) DrawCaption();
  // ClearInnerFace clears only an ellipse, so a readout reaching beyond it must be overprinted.
  // This comes before the needle, which the overprinting could otherwise damage; the new readout
  // goes on top of the needle.
  if (FShowValue) DeleteOldValue();
  DrawPointer();
  if (FShowValue) DrawValue();
  // The frame comes last so that no other part covers the edges.
  if (FShowFrame) DrawFrame();
}

void TAnalogMeter::Paint() {
  const int W = Width(), H = Height();
  // Not laid out yet (no WM_SIZE has reached the meter): lay out and draw now.
  if (FFaceBitmap->Width() != W || FFaceBitmap->Height() != H) LayOutAndDraw();
  HDC screen = Canvas()->Handle();
  // Without a picture the face bitmap already is the finished image and the mask is not used.
  if (!FShowBackground) {
    BitBlt(screen, 0, 0, W, H, FFaceBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    return;
  }
  HDC mask = FMaskBitmap->Canvas()->Handle();
  HDC inverse = FInvMaskBitmap->Canvas()->Handle();
  HDC face = FFaceBitmap->Canvas()->Handle();
  TCanvas* composite = FCompositeBitmap->Canvas();
  // The inverse is white where the picture may show and black where the dial lies.
  BitBlt(inverse, 0, 0, W, H, mask, 0, 0, NOTSRCCOPY);
  composite->Brush()->SetColor(FColor);
  // The face colour fills the parts that a shifted picture leaves open, such as the first 10
  // columns when FBackGroundLeft is 10.
  composite->FillRect(TRect(0, 0, W, H));
  HDC comp = composite->Handle();
  BitBlt(comp, FBackGroundLeft, FBackGroundTop, W, H, FBackGround->Canvas()->Handle(), 0, 0, SRCCOPY);
  // Blackens the picture under the dial. Then the face is blackened outside the dial, and the OR
  // joins them: a white mask pixel gives 0 | face, a black one gives picture | 0.
  BitBlt(comp, 0, 0, W, H, inverse, 0, 0, SRCAND);
  // This changes the face bitmap itself. Painting again with the same mask gives the same result,
  // and a full redraw fills the face anew.
  BitBlt(face, 0, 0, W, H, mask, 0, 0, SRCAND);
  BitBlt(comp, 0, 0, W, H, face, 0, 0, SRCPAINT);
  BitBlt(screen, 0, 0, W, H, comp, 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------- drawing steps

TPoint TAnalogMeter::PointOn(TPoint axes, float t) const {
  const TPoint d = analogmeter::EllipseOffset(axes, t);
  return TPoint(FLayout.centerX + d.X, FLayout.centerY + d.Y);
}

// On a face coloured clBtnShadow, lines of that colour would vanish, so a lighter one is used.
TColor TAnalogMeter::LineColor() const { return FColor == clBtnShadow ? cl3DLight : clBtnShadow; }

TColor TAnalogMeter::KnobColor() const {
  // A zone with no extent does not colour the knob: with Low equal to Min, a value at Min gets the
  // OK colour. A value exactly on the low bound counts as low here, whereas the fall event asks
  // for a value below it.
  if (FLowZoneValue > FMin && FValue <= FLowZoneValue) return FLowZoneColor;
  if (FHighZoneValue < FMax && FValue >= FHighZoneValue) return FHighZoneColor;
  return FOKZoneColor;
}

void TAnalogMeter::ClearCanvas() {
  const TRect r(0, 0, Width(), Height());
  TCanvas* face = FFaceBitmap->Canvas();
  face->Brush()->SetColor(FColor);
  face->FillRect(r);
  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    // A black mask means that nothing of the dial covers the picture yet; the following steps add
    // their shapes in white.
    mask->Brush()->SetColor(clBlack);
    mask->FillRect(r);
  }
}

void TAnalogMeter::DrawZones() {
  const int CX = FLayout.centerX, CY = FLayout.centerY;
  const TPoint outer = FLayout.outer, inner = FLayout.inner;
  const float A = ValueAngleOf(FLowZoneValue);
  const float B = ValueAngleOf(FHighZoneValue);
  const TPoint so = analogmeter::EllipseOffset(outer, FStartAngle);
  const TPoint lo = analogmeter::EllipseOffset(outer, A);
  const TPoint ho = analogmeter::EllipseOffset(outer, B);
  const int sx = so.X, sy = so.Y, lx = lo.X, ly = lo.Y, hx = ho.X, hy = ho.Y;
  const int x1 = CX - outer.X, y1 = CY - outer.Y, x2 = CX + outer.X, y2 = CY + outer.Y;
  // Zones without extent are skipped, as their two radial points would coincide and leave no
  // sector to fill.
  const bool low = FLowZoneValue > FMin, ok = FHighZoneValue > FLowZoneValue, high = FHighZoneValue < FMax;

  // Draws the zones on either canvas with the same geometry. Pie runs counter-clockwise from the
  // first radial point to the second, so each call names the upper end of its zone first.
  auto wedges = [&](TCanvas* c, TColor lowBrush, TColor okBrush, TColor highBrush) {
    if (low) {
      c->Brush()->SetColor(lowBrush);
      c->Pie(x1, y1, x2, y2, CX + lx, CY + ly, CX + sx, CY + sy);
    }
    if (ok) {
      c->Brush()->SetColor(okBrush);
      c->Pie(x1, y1, x2, y2, CX + hx, CY + hy, CX + lx, CY + ly);
    }
    if (high) {
      c->Brush()->SetColor(highBrush);
      // The scale lies symmetrically about the vertical axis, so its end point is the start point
      // with the sign of the horizontal offset turned.
      c->Pie(x1, y1, x2, y2, CX - sx, CY + sy, CX + hx, CY + hy);
    }
  };

  TCanvas* face = FFaceBitmap->Canvas();
  face->Pen()->SetWidth(2);
  face->Pen()->SetColor(LineColor());
  // Transparent zones are filled with the face colour, which leaves only their outlines visible;
  // on the mask the black fill lets the picture through in the same places.
  if (FTransparentZones)
    wedges(face, FColor, FColor, FColor);
  else
    wedges(face, FLowZoneColor, FOKZoneColor, FHighZoneColor);

  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    mask->Pen()->SetWidth(2);
    mask->Pen()->SetColor(clWhite);
    const TColor brush = FTransparentZones ? clBlack : clWhite;
    wedges(mask, brush, brush, brush);
    // The inner arc is added to the mask only here. ClearInnerFace blackens an area inset by 2, so
    // the arc survives inner redraws.
    mask->Arc(CX - inner.X, CY - inner.Y, CX + inner.X, CY + inner.Y, CX - sx, CY + sy, CX + sx, CY + sy);
  }
}

void TAnalogMeter::ClearInnerFace() {
  const int CX = FLayout.centerX, CY = FLayout.centerY;
  const TPoint inner = FLayout.inner;
  const TPoint so = analogmeter::EllipseOffset(FLayout.outer, FStartAngle);
  const int sx = so.X, sy = so.Y;
  TCanvas* face = FFaceBitmap->Canvas();
  face->Pen()->SetWidth(2);
  face->Pen()->SetColor(LineColor());
  if (FShowZones) face->Arc(CX - inner.X, CY - inner.Y, CX + inner.X, CY + inner.Y, CX - sx, CY + sy, CX + sx, CY + sy);
  face->Pen()->SetColor(FColor);
  face->Brush()->SetColor(FColor);
  // The inset of 2 spares the arc around the inner area: with the centre at 60 and a half axis of
  // 40, the arc's box runs from 20 to 100 and the cleared one from 22 to 98. SetCaption tests
  // against this same inset.
  face->Ellipse(CX - inner.X + 2, CY - inner.Y + 2, CX + inner.X - 2, CY + inner.Y - 2);
  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    mask->Pen()->SetWidth(2);
    mask->Pen()->SetColor(clBlack);
    mask->Brush()->SetColor(clBlack);
    mask->Ellipse(CX - inner.X + 2, CY - inner.Y + 2, CX + inner.X - 2, CY + inner.Y - 2);
  }
}

// Anything that changes a tick's place or text must be set in TickMarks and compared here, or the
// cache would return outdated marks.
bool TAnalogMeter::TickKey::operator==(const TickKey& o) const {
  return layout.margin == o.layout.margin && layout.centerX == o.layout.centerX && layout.centerY == o.layout.centerY &&
         layout.outer == o.layout.outer && layout.inner == o.layout.inner && width == o.width && height == o.height &&
         min == o.min && max == o.max && startAngle == o.startAngle && angularRange == o.angularRange &&
         count == o.count && precision == o.precision && digits == o.digits && log == o.log && abbr == o.abbr &&
         texts == o.texts && separator == o.separator;
}

// Returns the cached marks or rebuilds them when an input has changed. The reference points into
// the meter's own vector, so the next rebuild changes what it shows.
const std::vector<TAnalogMeter::TickMark>& TAnalogMeter::TickMarks(bool withTexts) {
  TickKey key;
  key.layout = FLayout;
  key.width = Width();
  key.height = Height();
  key.min = FMin;
  key.max = FMax;
  key.startAngle = FStartAngle;
  key.angularRange = FAngularRange;
  key.count = FTickCount;
  key.precision = FTickPrecision;
  key.digits = FTickDigits;
  key.log = FLogScale;
  key.abbr = FTickValAbbr;
  // Once texts have been measured they stay part of the key. Otherwise DrawTicks, which asks
  // without texts, and DrawTicksScale, which asks with them, would force a rebuild in turn on each
  // redraw.
  key.texts = withTexts || (FTickMarksValid && FTickKey.texts);
  // The decimal separator can change outside the meter and alters the label texts, so it belongs
  // to the key.
  key.separator = DecimalSeparator;
  TCanvas* face = FFaceBitmap->Canvas();
  // The font matters only for measured texts; bare tick lines stay valid after a font change.
  if (FTickMarksValid && key == FTickKey && (!key.texts || FTickFont.SameAs(*face->Font()))) return FTickMarks;

  const int t = analogmeter::TickOffset(Width(), Height());
  const TPoint inner = FLayout.inner;
  const TPoint label(inner.X - t, inner.Y - t);
  const analogmeter::Scale scale = ScaleOf();
  FTickMarks.assign(FTickCount, TickMark{});
  for (int i = 0; i < FTickCount; ++i) {
    TickMark& mark = FTickMarks[i];
    // The marks are spaced by the linear angle even on a log scale; there the label value changes
    // instead, through FLogScale below.
    mark.u = analogmeter::AngleOf(scale, analogmeter::TickValue(scale, i, FTickCount));
    mark.inner = PointOn(inner, mark.u);
    mark.label = PointOn(label, mark.u);
    if (key.texts) {
      mark.text = TickText(analogmeter::TickLabelValue(scale, FLogScale, i, FTickCount));
      mark.w = face->TextWidth(mark.text);
      mark.h = face->TextHeight(mark.text);
    }
  }
  FTickKey = key;
  FTickFont.Assign(*face->Font());
  FTickMarksValid = true;
  return FTickMarks;
}

void TAnalogMeter::DrawTicks() {
  const std::vector<TickMark>& marks = TickMarks(false);
  auto lines = [&](TCanvas* c) {
    for (const TickMark& mark : marks) {
      c->MoveTo(mark.inner.X, mark.inner.Y);
      c->LineTo(mark.label.X, mark.label.Y);
    }
  };
  TCanvas* face = FFaceBitmap->Canvas();
  face->Pen()->SetColor(FTickColor);
  face->Pen()->SetWidth(1);
  lines(face);
  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    mask->Pen()->SetColor(clWhite);
    mask->Pen()->SetWidth(1);
    lines(mask);
  }
}

void TAnalogMeter::DrawTicksScale() {
  const std::vector<TickMark>& marks = TickMarks(true);
  TCanvas* face = FFaceBitmap->Canvas();
  // This is the meter's public Font, so its colour is put back after the labels are drawn.
  const TColor saved = face->Font()->Color();
  face->Font()->SetColor(FTickColor);
  // The clear brush keeps the text background from covering the ticks and zones next to a label.
  face->Brush()->SetStyle(bsClear);
  for (const TickMark& mark : marks) {
    const TPoint at = analogmeter::LabelOrigin(mark.u, mark.label, mark.w, mark.h);
    face->TextOut(at.X, at.Y, mark.text);
  }
  face->Font()->SetColor(saved);
  if (Masking()) {
    // Measured on the mask canvas: its font is a copy of every font assigned
    // to Font, but not of changes made to the face font in place.
    TCanvas* mask = FMaskBitmap->Canvas();
    mask->Font()->SetColor(clWhite);
    mask->Brush()->SetStyle(bsClear);
    for (const TickMark& mark : marks) {
      const TPoint at =
          analogmeter::LabelOrigin(mark.u, mark.label, mask->TextWidth(mark.text), mask->TextHeight(mark.text));
      mask->TextOut(at.X, at.Y, mark.text);
    }
  }
}

void TAnalogMeter::DrawCaption() {
  TCanvas* face = FFaceBitmap->Canvas();
  const int hw = face->TextWidth(FCaption) / 2;
  const int hh = face->TextHeight(FCaption) / 2;
  // SetCaption repeats this placement to find the old text, so a change here must be made there as
  // well.
  const int y = analogmeter::CaptionTop(FCaptionPosition, FLayout, Width(), Height(), FLineHeight, FCaptionVertAdj, hh);
  const int x = FLayout.centerX - hw;
  face->Brush()->SetColor(FColor);
  face->TextOut(x, y, FCaption);
  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    // White letters on a black ground: only the letters belong to the dial, and the picture shows
    // between them.
    mask->Brush()->SetColor(clBlack);
    mask->Font()->SetColor(clWhite);
    mask->TextOut(x, y, FCaption);
  }
}

void TAnalogMeter::DeleteOldValue() {
  // The previous value is formatted again rather than kept as text, so the result matches the face
  // only while precision and digits are unchanged.
  const std::string s = analogmeter::ReadoutText(FOldValue, FValuePrecision, FValueDigits);
  const int y = analogmeter::ReadoutTop(FLayout, Height(), FLineHeight, FValueVertAdj);
  // The old readout is overprinted in the letters it was drawn in, which
  // differ from the face font's after a change of the font in place.
  const TFont& letters = FReadoutFontKnown ? FReadoutFont : *FFaceBitmap->Canvas()->Font();
  TCanvas* face = FFaceBitmap->Canvas();
  face->Brush()->SetStyle(bsClear);
  const TColor saved = face->Font()->Color();
  face->Font()->SetColor(FColor);
  // The width is measured inside the call, with the borrowed letters in force, so the centring
  // equals that of the old readout.
  WithLetters(face, letters, [&] { face->TextOut(FLayout.centerX - face->TextWidth(s) / 2, y, s); });
  face->Font()->SetColor(saved);
  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    mask->Brush()->SetStyle(bsClear);
    // Black takes the old letters out of the mask, so the picture shows there again. White is
    // restored afterwards for the texts that follow.
    mask->Font()->SetColor(clBlack);
    WithLetters(mask, letters, [&] { mask->TextOut(FLayout.centerX - mask->TextWidth(s) / 2, y, s); });
    mask->Font()->SetColor(clWhite);
  }
}

void TAnalogMeter::DrawPointer() {
  const int CX = FLayout.centerX, CY = FLayout.centerY;
  // The needle's axes are shortened by its width and one pixel more, so its thick end stays within
  // the inner ellipse: a half axis of 40 and a width of 2 give 37.
  const TPoint needle(FLayout.inner.X - FNeedleWidth - 1, FLayout.inner.Y - FNeedleWidth - 1);
  const TPoint tip = PointOn(needle, ValueAngleOf(FValue));
  const int k = analogmeter::KnobRadius(FKnobSize, Width(), Height());
  const TColor knob = KnobColor();
  auto draw = [&](TCanvas* c, TColor needleColor, TColor shadowColor, TColor knobColor) {
    c->Pen()->SetWidth(FNeedleWidth);
    c->Pen()->SetColor(needleColor);
    c->MoveTo(CX, CY);
    c->LineTo(tip.X, tip.Y);
    c->Pen()->SetWidth(3);
    c->Pen()->SetColor(shadowColor);
    // The shadow ring is shifted one pixel to the right and drawn before the knob, which then
    // covers most of it and the root of the needle.
    c->Ellipse(CX - k + 1, CY - k, CX + k + 1, CY + k);
    c->Pen()->SetWidth(1);
    c->Brush()->SetColor(knobColor);
    c->Pen()->SetColor(knobColor);
    c->Ellipse(CX - k, CY - k, CX + k, CY + k);
  };
  draw(FFaceBitmap->Canvas(), FTickColor, clBtnShadow, knob);
  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    // The shadow ellipse is filled with whatever brush is set, and an earlier step may have left a
    // black or clear one. White makes the whole ellipse part of the dial.
    mask->Brush()->SetColor(clWhite);
    draw(mask, clWhite, clWhite, clWhite);
  }
}

void TAnalogMeter::DrawValue() {
  const std::string s = analogmeter::ReadoutText(FValue, FValuePrecision, FValueDigits);
  const int y = analogmeter::ReadoutTop(FLayout, Height(), FLineHeight, FValueVertAdj);
  TCanvas* face = FFaceBitmap->Canvas();
  face->Brush()->SetStyle(bsClear);
  face->TextOut(FLayout.centerX - face->TextWidth(s) / 2, y, s);
  // Remembers the letters of the readout now on the face for the next DeleteOldValue, because the
  // font may be changed in place before then.
  if (!FReadoutFontKnown || !SameLetters(FReadoutFont, *face->Font())) FReadoutFont.Assign(*face->Font());
  FReadoutFontKnown = true;
  if (Masking()) {
    TCanvas* mask = FMaskBitmap->Canvas();
    mask->Brush()->SetStyle(bsClear);
    mask->Font()->SetColor(clWhite);
    mask->TextOut(FLayout.centerX - mask->TextWidth(s) / 2, y, s);
  }
}

void TAnalogMeter::DrawFrame() {
  const int W = Width(), H = Height();
  // One path around the edge with a change of pen colour at the top right corner: left and top in
  // the shadow colour, right and bottom in the highlight. The pen position carries over the
  // change.
  auto path = [&](TCanvas* c, TColor shadow, TColor highlight) {
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(shadow);
    c->MoveTo(0, H);
    c->LineTo(0, 0);
    c->LineTo(W - 1, 0);
    c->Pen()->SetColor(highlight);
    c->LineTo(W - 1, H - 1);
    c->LineTo(0, H - 1);
  };
  path(FFaceBitmap->Canvas(), clBtnShadow, clBtnHighlight);
  if (Masking()) path(FMaskBitmap->Canvas(), clWhite, clWhite);
}

// ---------------------------------------------------------------- class information

void TAnalogMeter::Publish(ClassInfoBuilder<TAnalogMeter>& c) {
  c.Prop("BackGround", &TAnalogMeter::BackGroundData, &TAnalogMeter::SetBackGroundData);
  c.Prop("ShowBackground", &TAnalogMeter::ShowBackground, &TAnalogMeter::SetShowBackgound);
  c.Prop("BackGroundTop", &TAnalogMeter::BackGroundTop, &TAnalogMeter::SetBackGroundTop);
  c.Prop("BackGroundLeft", &TAnalogMeter::BackGroundLeft, &TAnalogMeter::SetBackGroundLeft);
  c.Prop("Caption", &TAnalogMeter::Caption, &TAnalogMeter::SetCaption);
  c.Enum("CaptionPosition", &TAnalogMeter::CaptionPosition, &TAnalogMeter::SetCaptionPosition, cpTop);
  c.Prop("CaptionVertAdj", &TAnalogMeter::CaptionVertAdj, &TAnalogMeter::SetCaptionVAdj, int8_t{0});
  c.Prop("ValueVertAdj", &TAnalogMeter::ValueVertAdj, &TAnalogMeter::SetValueVAdj, int8_t{0});
  // SetValue clamps to the range in force, so a form must give Min and Max before Value, or the
  // value would be cut to the old range.
  c.Prop("Min", &TAnalogMeter::Min, &TAnalogMeter::SetMin);
  c.Prop("Max", &TAnalogMeter::Max, &TAnalogMeter::SetMax);
  c.Prop("Value", &TAnalogMeter::Value, &TAnalogMeter::SetValue);
  c.Prop("TickPrecision", &TAnalogMeter::TickPrecision, &TAnalogMeter::SetTickPrecision, uint8_t{7});
  c.Prop("TickDigits", &TAnalogMeter::TickDigits, &TAnalogMeter::SetTickDigits, uint8_t{1});
  c.Prop("LogScale", &TAnalogMeter::LogScale, &TAnalogMeter::SetLogScale, false);
  c.Prop("TickValAbbr", &TAnalogMeter::TickValAbbr, &TAnalogMeter::SetAbbrTick, false);
  c.Prop("ValuePrecision", &TAnalogMeter::ValuePrecision, &TAnalogMeter::SetValuePrecision, uint8_t{7});
  c.Prop("ValueDigits", &TAnalogMeter::ValueDigits, &TAnalogMeter::SetValueDigits, uint8_t{1});
  c.Prop("AngularRange", &TAnalogMeter::AngularRange, &TAnalogMeter::SetAngularRange, int32_t{270});
  c.Prop("TickCount", &TAnalogMeter::TickCount, &TAnalogMeter::SetTickCount, uint8_t{11});
  c.Prop("LowZone", &TAnalogMeter::LowZone, &TAnalogMeter::SetLowZone, uint8_t{10});
  c.Prop("HighZone", &TAnalogMeter::HighZone, &TAnalogMeter::SetHighZone, uint8_t{90});
  c.Color("HighZoneColor", &TAnalogMeter::HighZoneColor, &TAnalogMeter::SetHighZoneColor, clRed);
  c.Color("LowZoneColor", &TAnalogMeter::LowZoneColor, &TAnalogMeter::SetLowZoneColor, clYellow);
  c.Color("OKZoneColor", &TAnalogMeter::OKZoneColor, &TAnalogMeter::SetOKZoneColor, cl3DLight);
  c.Prop("TransparentZones", &TAnalogMeter::TransparentZones, &TAnalogMeter::SetTransparentZones);
  // The same bounds as LowZone and HighZone, but as exact values; listed after the whole
  // percentages, they can settle what rounding has lost.
  c.Prop("LowZoneValue", &TAnalogMeter::LowZoneValue, &TAnalogMeter::SetLowZoneValue);
  c.Prop("HighZoneValue", &TAnalogMeter::HighZoneValue, &TAnalogMeter::SetHighZoneValue);
  c.Prop("KnobSize", &TAnalogMeter::KnobSize, &TAnalogMeter::SetKnobSize);
  c.Prop("NeedleWidth", &TAnalogMeter::NeedleWidth, &TAnalogMeter::SetNeedleWidth);
  c.Color("TickColor", &TAnalogMeter::TickColor, &TAnalogMeter::SetTickColor, clBlack);
  c.Prop("ShowTicks", &TAnalogMeter::ShowTicks, &TAnalogMeter::SetShowTicks, true);
  c.Prop("ShowTicksScale", &TAnalogMeter::ShowTicksScale, &TAnalogMeter::SetShowTicksScale, false);
  c.Prop("ShowZones", &TAnalogMeter::ShowZones, &TAnalogMeter::SetShowZones, true);
  c.Prop("ShowFrame", &TAnalogMeter::ShowFrame, &TAnalogMeter::SetShowFrame, true);
  c.Prop("ShowValue", &TAnalogMeter::ShowValue, &TAnalogMeter::SetShowValue, true);
  c.Event("onResize", &TAnalogMeter::onResize);
  c.Event("onChange", &TAnalogMeter::onChange);
  c.Prop("EnableZoneEvents", &TAnalogMeter::EnableZoneEvents, &TAnalogMeter::SetEnableZoneEvents, true);
  c.Event("onRiseAboveHigh", &TAnalogMeter::onRiseAboveHigh);
  c.Event("onFallBelowHigh", &TAnalogMeter::onFallBelowHigh);
  c.Event("onRiseAboveLow", &TAnalogMeter::onRiseAboveLow);
  c.Event("onFallBelowLow", &TAnalogMeter::onFallBelowLow);
  PublishStandard(c, {"Align"});
  c.Color("Color", &TAnalogMeter::Color, &TAnalogMeter::SetColor);
  c.Prop("Font", &TAnalogMeter::GetFont, &TAnalogMeter::SetFont);
  PublishStandard(
      c, {"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnClick", "OnDblClick",
          "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

void AnalogMeter_RegisterClasses() { zudadaru::RegisterUnitClass<TAnalogMeter, TCustomControl>("TAnalogMeter"); }

void AnalogMeter_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TAnalogMeter>()}); }
