// TSMeter: model, redraw pipeline, down-sampling, frame timing and the
// drawing of face and needle. The face geometry is in SMeterGeometry.cpp.

#include "meters/SMeter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "meters/BoxFilter.h"
#include "package/Unit.h"
#include "package/Zudadaru.h"
#include "vcl/Gdi.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

using namespace smeter;

namespace {

// WMSize raises any smaller width to this, and kMinHeight does the same for the height, so a 40 ×
// 30 control becomes 60 × 50.
constexpr int kMinWidth = 60;
constexpr int kMinHeight = 50;
// ShowCaption is the last option, number 11, so this is (1 << 12) − 1 = 0xFFF. An option added
// after ShowCaption needs this expression moved on to it, or SetFFaceOptions strips the new bit.
constexpr uint64_t kFaceOptionBits = (uint64_t{1} << (ShowCaption + 1)) - 1;  // the twelve options

// A bitmap size M times a control size, kept in int range; the bitmap
// itself refuses sizes beyond its limit with EOutOfResources.
int Multiplied(int size, int M) {
  // The product is formed in 64 bits, so the limit is applied before anything can overflow an int.
  // A width of 225 at M = 4 gives 900.
  return static_cast<int>(std::min<int64_t>(int64_t{size} * M, std::numeric_limits<int>::max()));
}

// Gives `pen` a solid geometric pen of the given width and colour with flat
// (square-cut) ends. The colour is resolved first (system colours through
// the system colour table), as the canvas does for its own pens.
void SetFlatCapPen(TPen* pen, int width, TColor color) {
  LOGBRUSH brush;
  brush.lbStyle = BS_SOLID;
  brush.lbColor = ColorToRGB(color);
  brush.lbHatch = 0;
  // End caps can be chosen only for a geometric pen. The round ends of an ordinary wide pen would
  // push each zone past its threshold and over its neighbour.
  HPEN handle = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, static_cast<DWORD>(std::max(width, 1)), &brush,
                             0, nullptr);
  if (handle != nullptr) {
    pen->SetHandle(handle);
  } else {
    // Without the special pen the zone is still drawn, in the same width and colour but with the
    // canvas pen's usual ends.
    pen->SetWidth(width);
    pen->SetColor(color);
  }
}

}  // namespace

// ---------------------------------------------------------------- counters

TSMeterCounters TSMeterCounters::System() {
  TSMeterCounters c;
  c.Frequency = [](int64_t* f) { return ::QueryPerformanceFrequency(f); };
  c.Counter = [](int64_t* v) { return ::QueryPerformanceCounter(v); };
  c.TickCount = [] { return ::GetTickCount(); };
  return c;
}

// ---------------------------------------------------------------- life

TSMeter::TSMeter(TComponent* owner) : TCustomControl(owner) {
  FFaceBitmap = std::make_unique<TBitmap>();
  FWorkBitmap = std::make_unique<TBitmap>();
  SetWidth(225);
  SetHeight(180);
  // No WM_SIZE handler is registered yet, so the bitmaps are given the control's size by hand. The
  // multiplier is 1 at this point, and there is no output bitmap.
  FFaceBitmap->SetSize(225, 180);
  FWorkBitmap->SetSize(225, 180);
  FStartCount = -1;
  FFrames = 0;
  SetCounters(TSMeterCounters::System());
  // The handlers come last: the size set above draws nothing.
  HandleMessage(WM_SIZE, &TSMeter::WMSize);
  HandleMessage(CM_FONTCHANGED, &TSMeter::CMFontChanged);
}

TSMeter::~TSMeter() = default;

void TSMeter::SetCounters(TSMeterCounters counters) {
  FCounters = std::move(counters);
  int64_t frequency = 0;
  // An empty function, a failed query and a frequency of zero or less all end in the same state:
  // frequency 0, which makes StartMeasurement and EndMeasurement use the millisecond counter.
  if (FCounters.Frequency && FCounters.Frequency(&frequency) && frequency > 0) {
    FCounterFrequency = frequency;
  } else {
    FCounterFrequency = 0;
  }
}

bool TSMeter::HasDrawingSurface() const {
  const TControl* top = this;
  while (top->Parent() != nullptr) top = top->Parent();
  // The cast gives null when the topmost parent is not a form, for example while the meter sits on
  // a panel that has no parent itself.
  const auto* form = dynamic_cast<const TForm*>(top);
  return form != nullptr && form->Surface() != nullptr;
}

// ---------------------------------------------------------------- setters

template <class V>
void TSMeter::ChangeFace(V& field, const V& value) {
  // The field is stored before the redraw because DrawScale reads the fields, not the argument.
  // Only properties that show on the face belong here; those that affect the needle alone call
  // RedrawArrow.
  if (field == value) return;
  field = value;
  RedrawScale();
}

void TSMeter::SetFMinColor(TColor value) { ChangeFace(FMinColor, value); }
void TSMeter::SetFMidColor(TColor value) { ChangeFace(FMidColor, value); }
void TSMeter::SetFMaxColor(TColor value) { ChangeFace(FMaxColor, value); }
void TSMeter::SetFFaceColor(TColor value) { ChangeFace(FFaceColor, value); }
void TSMeter::SetFTicksColor(TColor value) { ChangeFace(FTicksColor, value); }
void TSMeter::SetFValueColor(TColor value) { ChangeFace(FValueColor, value); }
void TSMeter::SetFCaptionColor(TColor value) { ChangeFace(FCaptionColor, value); }
void TSMeter::SetFMarginColor(TColor value) { ChangeFace(FMarginColor, value); }
void TSMeter::SetFCenterColor(TColor value) { ChangeFace(FCenterColor, value); }
void TSMeter::SetFCircleColor(TColor value) { ChangeFace(FCircleColor, value); }
void TSMeter::SetFCenterRadius(int32_t value) { ChangeFace(FCenterRadius, value); }
void TSMeter::SetFCircleRadius(int32_t value) { ChangeFace(FCircleRadius, value); }
void TSMeter::SetFMargin(int32_t value) { ChangeFace(FMargin, value); }
void TSMeter::SetFLengthMainTicks(int32_t value) { ChangeFace(FLengthMainTicks, value); }
void TSMeter::SetFLengthSubTicks(int32_t value) { ChangeFace(FLengthSubTicks, value); }
void TSMeter::SetFCaption(const std::string& value) { ChangeFace(FCaptionText, value); }

void TSMeter::SetFArrowColor(TColor value) {
  if (value == FArrowColor) return;
  FArrowColor = value;
  // The needle is never drawn into the face bitmap, so the stored face is still right and only the
  // needle needs drawing again.
  RedrawArrow();
}

void TSMeter::SetFScaleAngle(int32_t value) {
  if (value == FAngle) return;
  // 10 is refused and 11 is accepted. A stored value can still be lowered by the redraw below,
  // since Geometry fits it to the style.
  if (value > 10 && value <= 360) FAngle = value;
  RedrawScale();
}

void TSMeter::SetFStyle(TStyle value) {
  if (value != LeftStyle && value != RightStyle && value != CenterStyle) return;
  ChangeFace(FStyle, value);
}

void TSMeter::SetFArrowWidth(int32_t value) {
  if (value == FArrowWidth) return;
  FArrowWidth = std::clamp(value, 1, 5);
  RedrawArrow();
}

void TSMeter::SetFNumMainTicks(int32_t) { ChangeFace(FNumberMainTicks, smeter::kMainTicks); }

void TSMeter::SetFFaceOptions(TFaceOptions value) {
  // The extra bits go before the comparison, so a value that differs only in them counts as
  // unchanged and causes no redraw: 0x1FDD becomes 0x0FDD, the default.
  ChangeFace(FFaceOptions, TFaceOptions::FromBits(value.Bits() & kFaceOptionBits));
}

void TSMeter::SetFPosition(float value) {
  if (value == FPosition) return;
  // Stored before the events fire, so a handler that reads Position sees the new reading, while
  // the needle on screen still shows the old one until RedrawArrow.
  FPosition = value;
  // Compared exactly, whatever the magnitudes (an int32 threshold as a float
  // could round).
  const long double position = FPosition;
  // As a 32-bit float, a threshold of 16777217 would become 16777216 and a reading of 16777216
  // would be compared with the wrong number. With both thresholds at the default 50, a reading of
  // 60 fires OnOverMax, 40 fires OnOverMin and 50 fires neither.
  if (static_cast<long double>(FIndMaximum) < position) Fire(OnOverMax, this);
  if (static_cast<long double>(FIndMinimum) > position) Fire(OnOverMin, this);
  RedrawArrow();
}

void TSMeter::SetFScaleValue(int32_t value) {
  if (value == FScale) return;
  if (value > 1) {
    FScale = value;
    // Value is at least 2 here, so IndMaximum stays at 1 or more. From the defaults (80, 50, 50),
    // a Scale of 40 gives IndMaximum 39 and then IndMinimum 40 − 39 = 1; a Scale of 60 keeps
    // IndMaximum 50 and lowers IndMinimum to 10. The second step needs the first one's result, so
    // the order matters.
    if (FScale <= FIndMaximum) FIndMaximum = FScale - 1;
    // The bound is Scale − IndMaximum (not Scale − 1). IndMaximum ≥ 1, so
    // the difference cannot overflow.
    if (FScale - FIndMaximum < FIndMinimum) FIndMinimum = FScale - FIndMaximum;
  }
  RedrawScale();
}

void TSMeter::SetFMaximum(int32_t value) {
  if (value == FIndMaximum) return;
  // Nothing here compares the two thresholds with each other, so IndMaximum may end up at or below
  // IndMinimum. DrawScale then leaves out the middle zone.
  if (value > 0 && value < FScale) FIndMaximum = value;
  RedrawScale();
}

void TSMeter::SetFMinimum(int32_t value) {
  if (value == FIndMinimum) return;
  if (value > 0 && value < FScale) FIndMinimum = value;
  RedrawScale();
}

void TSMeter::SetFAntiAliased(TAntialiased value) {
  if (value == FAntiAliased) return;
  if (value < aaNone || value > aaQuadral) return;
  const TAntialiased old = FAntiAliased;
  FAntiAliased = value;
  try {
    RebuildBitmaps();
  } catch (...) {
    // Bitmaps too large for the new multiplier: back to the old mode, whose
    // bitmaps fitted, and let the host see the error.
    FAntiAliased = old;
    // The failed attempt may have resized some of the bitmaps already, so all of them are set up
    // again for the old mode. RebuildBitmaps reads FAntiAliased, which is why the field is
    // restored first.
    RebuildBitmaps();
    throw;
  }
  RedrawScale();
}

void TSMeter::RebuildBitmaps() {
  if (FAntiAliased == aaNone) {
    // Leaving anti-aliasing replaces the bitmaps rather than shrinking them, so the 24-bit format
    // set by the other branch does not linger. Pointers obtained earlier from FaceBitmap,
    // WorkBitmap or OutputBitmap are invalid afterwards.
    FOutputBitmap.reset();
    FFaceBitmap.reset();
    FWorkBitmap.reset();
    FFaceBitmap = std::make_unique<TBitmap>();
    FWorkBitmap = std::make_unique<TBitmap>();
    FFaceBitmap->SetWidth(Width());
    FWorkBitmap->SetWidth(Width());
    FFaceBitmap->SetHeight(Height());
    FWorkBitmap->SetHeight(Height());
  } else {
    const int M = GetAAMultipler();
    FFaceBitmap->SetPixelFormat(pf24bit);
    FWorkBitmap->SetPixelFormat(pf24bit);
    FFaceBitmap->SetWidth(Multiplied(Width(), M));
    FWorkBitmap->SetWidth(Multiplied(Width(), M));
    FFaceBitmap->SetHeight(Multiplied(Height(), M));
    FWorkBitmap->SetHeight(Multiplied(Height(), M));
    if (!FOutputBitmap) FOutputBitmap = std::make_unique<TBitmap>();
    FOutputBitmap->SetPixelFormat(pf24bit);
    // The output keeps the control's own size while the other two are M times as large: for 225 ×
    // 180 at M = 3 they are 675 × 540. The down-sampling relies on this ratio.
    FOutputBitmap->SetSize(Width(), Height());
  }
}

int32_t TSMeter::GetAAMultipler() const {
  switch (FAntiAliased) {
    case aaBiline: return 2;
    case aaTriline: return 3;
    case aaQuadral: return 4;
    // Covers aaNone, so callers can multiply by the result without asking whether anti-aliasing is
    // on.
    default: return 1;
  }
}

TBitmap* TSMeter::Picture() const {
  return FAntiAliased != aaNone && FOutputBitmap ? FOutputBitmap.get() : FWorkBitmap.get();
}

// ---------------------------------------------------------------- messages

void TSMeter::ResizeBitmaps() {
  if (FAntiAliased != aaNone) {
    const int M = GetAAMultipler();
    FFaceBitmap->SetWidth(Multiplied(Width(), M));
    FFaceBitmap->SetHeight(Multiplied(Height(), M));
    FWorkBitmap->SetWidth(Multiplied(Width(), M));
    FWorkBitmap->SetHeight(Multiplied(Height(), M));
    // The output bitmap is used without a null check: RebuildBitmaps creates it whenever an
    // anti-aliased mode is switched on, and drops it only for aaNone.
    FOutputBitmap->SetWidth(Width());
    FOutputBitmap->SetHeight(Height());
  } else {
    FFaceBitmap->SetWidth(Width());
    FFaceBitmap->SetHeight(Height());
    FWorkBitmap->SetWidth(Width());
    FWorkBitmap->SetHeight(Height());
  }
}

void TSMeter::WMSize(TMessage& message) {
  // Raising a size sends a WM_SIZE of its own, which redraws at the new size.
  if (Width() < kMinWidth) SetWidth(kMinWidth);
  if (Height() < kMinHeight) SetHeight(kMinHeight);
  // Must come before the redraw, because DrawScale and DrawArrow take their dimensions from the
  // bitmaps and not from the control.
  ResizeBitmaps();
  RedrawScale();
  Inherited(message);
}

// The font is used only for the caption and the labels, which are part of the face, so a needle
// redraw would not be enough.
void TSMeter::CMFontChanged(TMessage&) { RedrawScale(); }

// ---------------------------------------------------------------- redraw

void TSMeter::StartMeasurement() {
  if (FCounterFrequency == 0) {
    // Widening the unsigned 32-bit tick count gives a value of 0 or more, so a real start can't be
    // mistaken for −1, the mark for no running measurement.
    FStartCount = static_cast<int64_t>(static_cast<uint32_t>(FCounters.TickCount ? FCounters.TickCount() : 0));
  } else {
    int64_t now = 0;
    if (FCounters.Counter) FCounters.Counter(&now);
    FStartCount = now;
  }
}

void TSMeter::EndMeasurement() {
  int64_t end = 0;
  int64_t frequency = 0;
  if (FCounterFrequency == 0) {
    end = static_cast<int64_t>(static_cast<uint32_t>(FCounters.TickCount ? FCounters.TickCount() : 0));
    // A start of 4294967290 and an end of 5 give 5 + 4294967296 − 4294967290 = 11 ms.
    if (end < FStartCount) end += int64_t{1} << 32;  // the tick counter wrapped once
    frequency = 1000;
  } else {
    if (FCounters.Counter) FCounters.Counter(&end);
    frequency = FCounterFrequency;
  }
  // A redraw shorter than one counter step counts as one step.
  const int64_t interval = std::max<int64_t>(end - FStartCount, 1);
  // The division drops the fraction: on the millisecond counter 16 ms gives 1000 / 16 = 62, and a
  // redraw longer than a second gives 0.
  const auto rate = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(frequency / interval)));
  if (rate != FFrames) {
    FFrames = rate;
    Fire(OnFrames, this);
  }
}

void TSMeter::RedrawScale() {
  // Started before the face is drawn, so the measured time covers face and needle. RedrawArrow
  // finds the start already set and keeps it.
  StartMeasurement();
  DrawScale(FFaceBitmap.get(), GetAAMultipler());
  RedrawArrow();
}

void TSMeter::RedrawArrow() {
  // A negative start means that only the needle is being redrawn, so timing begins here.
  if (FStartCount < 0) StartMeasurement();
  // The measurement ends here even when a step below raises.
  struct Finish {
    int64_t& start;
    // Runs after EndMeasurement has used the start. If the old start stayed, the next needle
    // redraw would count the idle time in between as drawing time.
    ~Finish() { start = -1; }
  } finish{FStartCount};

  // Covers the whole work bitmap and so wipes out the previous needle. Face and work bitmaps have
  // to be the same size for this.
  BitBlt(FWorkBitmap->Canvas()->Handle(), 0, 0, FFaceBitmap->Width(), FFaceBitmap->Height(),
         FFaceBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  DrawArrow(FWorkBitmap.get(), GetAAMultipler());
  // Has to follow the needle and precede Paint, which copies the output bitmap in this mode.
  if (FAntiAliased != aaNone) FastAntiAliasPicture();
  if (HasDrawingSurface()) Paint();
  EndMeasurement();
}

void TSMeter::FastAntiAliasPicture() {
  // The method is public and can be called while anti-aliasing is off, when there is no output
  // bitmap to fill.
  if (!FOutputBitmap) return;
  boxfilter::Downsample(*FWorkBitmap, *FOutputBitmap, GetAAMultipler());
}

void TSMeter::Paint() {
  TBitmap* picture = Picture();
  // Picture returns a bitmap of the control's size in either mode, so the copy needs no
  // stretching.
  BitBlt(Canvas()->Handle(), 0, 0, picture->Width(), picture->Height(), picture->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------- drawing

void TSMeter::LowerAngleForStyle() { FAngle = smeter::EffectiveAngle(FStyle, FAngle); }

smeter::ArcGeometry TSMeter::Geometry(const TBitmap* bitmap, int M) {
  // Drawing can change the Angle property here, which is why this method isn't const. An angle of
  // 120 drawn once in LeftStyle becomes 90, and stays 90 after a switch back to CenterStyle.
  LowerAngleForStyle();
  return smeter::ComputeArc(FStyle, FAngle, bitmap->Width(), bitmap->Height(), smeter::ScaledLength(FMargin, M));
}

void TSMeter::DrawScale(TBitmap* Bitmap, int M) {
  using namespace smeter;
  TCanvas* canvas = Bitmap->Canvas();
  const int W = Bitmap->Width(), H = Bitmap->Height();
  const int m = ScaledLength(FMargin, M);

  // 1. The meter's font at M times its height.
  canvas->SetFont(*Font());
  // Computed from the meter's own font each time, not from the canvas font, so repeated redraws
  // don't multiply the height again.
  canvas->Font()->SetHeight(ScaledLength(Font()->Height(), M));

  // 2. Background.
  canvas->Brush()->SetColor(FFaceColor);
  // Erases the old face. The brush keeps the face colour through the next steps, where the
  // rectangles of frame and margin fill their interiors with it.
  canvas->FillRect(TRect(0, 0, W, H));

  // 3. Frame: along the outer edges, so half of each line lies inside.
  if (Has(ShowFrame)) {
    if (Has(Show3D)) {
      canvas->Pen()->SetWidth(ScaledLength(2, M));
      canvas->Pen()->SetColor(clBtnShadow);
      canvas->MoveTo(W, 0);
      canvas->LineTo(0, 0);
      canvas->LineTo(0, H);
      // The colour changes halfway along one path: the top and left edges are in shadow, and the
      // line goes on from the bottom left corner with the highlight for the bottom and right
      // edges, which makes the frame look sunken.
      canvas->Pen()->SetColor(clBtnHighlight);
      canvas->LineTo(W, H);
      canvas->LineTo(W, 0);
    } else {
      canvas->Pen()->SetWidth(M);
      canvas->Pen()->SetColor(clBtnText);
      canvas->Rectangle(0, 0, W, H);
    }
  }

  // 4. Margin.
  if (Has(ShowMargin)) {
    canvas->Pen()->SetColor(FMarginColor);
    canvas->Pen()->SetWidth(M);
    // Fills its interior as well as drawing the outline, so it has to come before the caption,
    // zones and ticks or it would cover them.
    canvas->Rectangle(m, m, W - m, H - m);
  }

  // 5. Geometry.
  const ArcGeometry g = Geometry(Bitmap, M);

  // 6. Caption on the opaque face colour.
  if (Has(ShowCaption)) {
    canvas->Font()->SetColor(FCaptionColor);
    // The text width is measured with the canvas font already scaled by M, so the caption is
    // placed correctly at every multiplier.
    const TPoint at = CaptionOrigin(g, canvas->TextWidth(FCaptionText));
    canvas->TextOut(at.X, at.Y, FCaptionText);
  }

  // 7. Zones: bands 4M wide on the arc, with square-cut ends, drawn
  // counter-clockwise from the far end of each.
  const int bandWidth = ScaledLength(4, M);
  const int x1 = g.cx - g.R, y1 = g.cy - g.R, x2 = g.cx + g.R, y2 = g.cy + g.R;
  const long double atMax = ThresholdAngle(g, FIndMaximum, FScale);
  const long double atMin = ThresholdAngle(g, FIndMinimum, FScale);
  auto zone = [&](TColor color, long double from, long double to) {
    SetFlatCapPen(canvas->Pen(), bandWidth, color);
    const TPoint a = PointAt(g, from, g.R), b = PointAt(g, to, g.R);
    // Arc runs counter-clockwise from a to b within the square around the circle. With the two
    // points swapped it would draw the rest of the circle instead of the zone.
    canvas->Arc(x1, y1, x2, y2, a.X, a.Y, b.X, b.Y);
  };
  if (Has(ShowIndicatorMax)) zone(FMaxColor, g.S + static_cast<long double>(g.angle), atMax);
  // With equal thresholds, as in the defaults, both ends would be the same point, and Arc then
  // draws the full circle. With IndMinimum above IndMaximum it would go the long way round.
  if (Has(ShowIndicatorMid) && FIndMinimum < FIndMaximum) zone(FMidColor, atMax, atMin);
  if (Has(ShowIndicatorMin)) zone(FMinColor, atMin, g.S);

  // 8. Ticks and labels: an ordinary solid pen replaces the flat-capped one.
  canvas->Font()->SetColor(FValueColor);
  canvas->Pen()->SetColor(FTicksColor);
  canvas->Pen()->SetWidth(M);
  const int subLength = ScaledLength(FLengthSubTicks, M);
  const int mainLength = ScaledLength(FLengthMainTicks, M);
  const int cr = ScaledLength(FCircleRadius, M);
  const long double R = g.R;

  // 9. Every step: sub-tick, main tick, dot, label, in that order.
  for (int i = 0; i <= kSteps; ++i) {
    if (Has(ShowSubTicks)) {
      const long double subAngle = SubTickAngle(g, i);
      const TPoint a = PointAt(g, subAngle, R - subLength), b = PointAt(g, subAngle, R);
      canvas->MoveTo(a.X, a.Y);
      canvas->LineTo(b.X, b.Y);
    }
    const bool isMain = IsMainStep(i);
    // Needed at every step and not just the main ones, because the dots are placed at this angle
    // too.
    const long double theta = MainTickAngle(g, i);
    if (Has(ShowMainTicks) && isMain) {
      const TPoint a = PointAt(g, theta, R - mainLength), b = PointAt(g, theta, R);
      canvas->MoveTo(a.X, a.Y);
      canvas->LineTo(b.X, b.Y);
    }
    if (Has(ShowCircles)) {
      canvas->Brush()->SetColor(FCircleColor);
      const TPoint p = PointAt(g, theta, R);
      // The brush fills the dot, while its outline is drawn with the tick pen. Coming after the
      // ticks, the dot covers their outer ends.
      canvas->Ellipse(p.X - cr, p.Y - cr, p.X + cr, p.Y + cr);
    }
    if (Has(ShowValues) && isMain) {
      // A dot may just have changed the brush, and TextOut paints the text's background with it,
      // so without this line labels could stand on the dot colour.
      canvas->Brush()->SetColor(FFaceColor);
      const std::string label = StepLabel(i);
      const TPoint at = LabelOrigin(g, i, mainLength, canvas->TextWidth(label));
      canvas->TextOut(at.X, at.Y, label);
    }
  }
}

void TSMeter::DrawArrow(TBitmap* Bitmap, int M) {
  using namespace smeter;
  TCanvas* canvas = Bitmap->Canvas();
  // Computed again from the work bitmap. It has the face bitmap's size and the same M, so the arc
  // is the one DrawScale used and the needle meets the scale.
  const ArcGeometry g = Geometry(Bitmap, M);
  canvas->Pen()->SetWidth(ScaledLength(FArrowWidth, M));
  canvas->Pen()->SetColor(FArrowColor);
  const long double theta = ReadingAngle(g, FPosition, FScale);
  // A reading that is not a number has no direction: only the hub is drawn.
  if (std::isfinite(theta)) {
    const TPoint tip = PointAt(g, theta, g.R);
    canvas->MoveTo(g.cx, g.cy);
    canvas->LineTo(tip.X, tip.Y);
  }
  if (Has(ShowCenter)) {
    const int hr = ScaledLength(FCenterRadius, M);
    canvas->Brush()->SetColor(FCenterColor);
    // Drawn after the needle so that the hub covers its root. The outline still uses the needle's
    // pen, so its colour and width follow ArrowColor and ArrowWidth.
    canvas->Ellipse(g.cx - hr, g.cy - hr, g.cx + hr, g.cy + hr);
  }
}

// ---------------------------------------------------------------- class information

void TSMeter::Publish(ClassInfoBuilder<TSMeter>& c) {
  // None of the meter's properties has a declared default: all are written.
  c.Prop("Font", &TControl::Font, &TControl::SetFont);
  c.Color("MinColor", &TSMeter::MinColor, &TSMeter::SetFMinColor);
  c.Color("MidColor", &TSMeter::MidColor, &TSMeter::SetFMidColor);
  c.Color("MaxColor", &TSMeter::MaxColor, &TSMeter::SetFMaxColor);
  c.Color("FaceColor", &TSMeter::FaceColor, &TSMeter::SetFFaceColor);
  c.Color("TicksColor", &TSMeter::TicksColor, &TSMeter::SetFTicksColor);
  c.Color("ValueColor", &TSMeter::ValueColor, &TSMeter::SetFValueColor);
  c.Color("CaptionColor", &TSMeter::CaptionColor, &TSMeter::SetFCaptionColor);
  c.Color("ArrowColor", &TSMeter::ArrowColor, &TSMeter::SetFArrowColor);
  c.Color("MarginColor", &TSMeter::MarginColor, &TSMeter::SetFMarginColor);
  c.Color("CenterColor", &TSMeter::CenterColor, &TSMeter::SetFCenterColor);
  c.Color("CircleColor", &TSMeter::CircleColor, &TSMeter::SetFCircleColor);
  c.Prop("CenterRadius", &TSMeter::CenterRadius, &TSMeter::SetFCenterRadius);
  c.Prop("CircleRadius", &TSMeter::CircleRadius, &TSMeter::SetFCircleRadius);
  c.Prop("Angle", &TSMeter::Angle, &TSMeter::SetFScaleAngle);
  c.Prop("Margin", &TSMeter::Margin, &TSMeter::SetFMargin);
  c.Enum("Style", &TSMeter::Style, &TSMeter::SetFStyle);
  c.Prop("ArrowWidth", &TSMeter::ArrowWidth, &TSMeter::SetFArrowWidth);
  c.Prop("NumberMainTicks", &TSMeter::NumberMainTicks, &TSMeter::SetFNumMainTicks);
  c.Prop("LengthMainTicks", &TSMeter::LengthMainTicks, &TSMeter::SetFLengthMainTicks);
  c.Prop("LengthSubTicks", &TSMeter::LengthSubTicks, &TSMeter::SetFLengthSubTicks);
  c.Set("FaceOptions", &TSMeter::FaceOptions, &TSMeter::SetFFaceOptions);
  c.Prop("Position", &TSMeter::Position, &TSMeter::SetFPosition);
  // Listed before the two thresholds, whose setters refuse values not below the current Scale.
  // Applied in the other order, an IndMaximum of 150 meant for a Scale of 200 would be dropped
  // while Scale was still 80.
  c.Prop("Scale", &TSMeter::Scale, &TSMeter::SetFScaleValue);
  c.Prop("IndMaximum", &TSMeter::IndMaximum, &TSMeter::SetFMaximum);
  c.Prop("IndMinimum", &TSMeter::IndMinimum, &TSMeter::SetFMinimum);
  c.Prop("Caption", &TSMeter::Caption, &TSMeter::SetFCaption);
  c.Enum("AntiAliased", &TSMeter::AntiAliased, &TSMeter::SetFAntiAliased);
  c.Event("OnOverMax", &TSMeter::OnOverMax);
  c.Event("OnOverMin", &TSMeter::OnOverMin);
  c.Event("OnFrames", &TSMeter::OnFrames);
  // The null setter makes the property read-only: Frames is a measured result that only
  // EndMeasurement changes.
  c.Prop("Frames", &TSMeter::Frames, nullptr);
}

void SMeter_RegisterClasses() { zudadaru::RegisterUnitClass<TSMeter, TCustomControl>("TSMeter"); }

void SMeter_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TSMeter>()}); }
