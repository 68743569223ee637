// Scale rulers: the graduation arithmetic and the two ruler controls.

#include "spectrum/VexScale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "package/Unit.h"
#include "vcl/Forms.h"
#include "vcl/Palette.h"

namespace vexscale {

namespace {

// The step search multiplies by ten until ticks are 3 pixels apart; a finite
// positive value per pixel gets there within about 320 steps (the double
// range), so this bound is never reached by a drawable graduation.
constexpr int kMaxStepSearch = 400;

// The tests differ just below a whole number: 2.99995 truncates to 2 and fails but rounds to 3 and
// passes, while 3.00005 passes both.
bool IsWhole(double q, WholeTest test) {
  const double whole = test == WholeTest::Truncated ? std::trunc(q) : std::round(q);
  return std::fabs(q - whole) < kEps;
}

// Beyond this many 2-mm steps before the visible part, a centimetre ruler
// computes its position instead of accumulating it (a ruler some 75 million
// pixels long at 96 pixels per inch; the difference is far below a pixel).
constexpr double kMaxAccumulatedSteps = 1e7;

}  // namespace

// An early return hands back g with drawable still false, and callers test that flag before using
// the other results. Worked example: 0 to 1000 over 200 pixels gives vpp 5; the step climbs 0.1,
// 1, 10, 100 until dx is 20, dx5 is 100, and a labelRoom of 60 selects Fives.
Graduation Graduate(double startVal, double stopVal, int length, const ScaleAxis& axis) {
  Graduation g;
  g.whole = axis.whole;
  if (length <= 0 || !std::isfinite(startVal) || !std::isfinite(stopVal)) return g;
  const double vpp = (stopVal - startVal) / length;
  // The negated comparison refuses NaN along with zero and negative spans; the finite check
  // catches a difference that overflowed.
  if (!(vpp > 0) || !std::isfinite(vpp)) return g;

  double step = 0.1;
  for (int i = 0; i < kMaxStepSearch && step / vpp < 3.0; ++i) step *= 10;
  // An overflowed step is infinite and would end the loop as if it were wide enough, so it is
  // refused separately.
  if (!std::isfinite(step) || step / vpp < 3.0) return g;

  const double dx = step / vpp;
  const double dx5 = 5 * step / vpp;
  LabelDensity density = LabelDensity::Tens;
  // Tens is the fallback and is not measured against labelRoom: at a dx of 3 its labels stand 30
  // pixels apart.
  if (dx >= axis.labelRoom)
    density = LabelDensity::EveryTick;
  else if (dx5 >= axis.labelRoom)
    density = LabelDensity::Fives;

  // The first multiple of the step at or after StartVal; a start less than
  // kEps of a step beyond a multiple still counts that multiple.
  const double q = startVal / step;
  // With step 10, a start of 25 gives q 2.5, n 3 and a first tick at 30. A start of 20.0005 gives
  // q 2.00005, keeps n at 2 and puts the first tick at 20, which makes the offset slightly
  // negative.
  double n = std::floor(q);
  if (q - n > kEps) n = n + 1;
  const double first = n * step;

  g.drawable = true;
  g.vpp = vpp;
  g.step = step;
  g.dx = dx;
  g.dx5 = dx5;
  g.density = density;
  g.first = first;
  g.offset = (first - startVal) / vpp;
  return g;
}

// The tests allow a tolerance because v carries rounding error from the multiplication that
// produced it. With step 10, value 50 is a five only and gets length 6, while 100 and 0 pass both
// tests and get 8.
Tick MarkTick(const Graduation& g, double v) {
  const bool five = IsWhole(v / (5 * g.step), g.whole);
  const bool ten = IsWhole(v / (10 * g.step), g.whole);
  Tick t;
  t.value = v;
  t.length = 4 + (five ? 2 : 0) + (ten ? 2 : 0);
  t.labelled = g.density == LabelDensity::EveryTick || (g.density == LabelDensity::Fives && five) ||
               (g.density == LabelDensity::Tens && ten);
  return t;
}

// Ticks are multiples of a step of at least 0.1, so a magnitude under kEps is only rounding
// residue around zero. The sign flip comes after that test and leaves the tick's position and
// length alone.
std::string LabelText(double v, bool reverse) {
  double shown = v;
  if (std::fabs(shown) < kEps) shown = 0;
  if (reverse) shown = -shown;
  return FloatToStrF(shown, ffGeneral, 8, 1);
}

namespace {

// The first tick index worth visiting: `distance` pixels from the first
// tick, one tick early so that rounding cannot skip a visible one.
int64_t FirstIndex(double distance, double dx) {
  // Distance 100 with dx 20 gives 4, one before the fifth step; the callers' window tests drop the
  // extra tick.
  const double k = std::floor(distance / dx) - 1;
  if (!(k > 0)) return 0;
  constexpr double kMax = 9007199254740992.0;  // 2^53: every index below is exact in double
  // The clamp comes before the cast because converting a double outside the int64_t range is
  // undefined.
  return static_cast<int64_t>(k < kMax ? k : kMax);
}

}  // namespace

// x only grows with k, so passing windowHi ends the loop while falling short of windowLo just
// skips a tick. With offset 0, dx 20, width 200 and window 45 to 100, the search starts at index
// 1, skips 20 and 40, and lists 60, 80 and 100.
std::vector<Tick> HorizontalTicks(const Graduation& g, int width, int windowLo, int windowHi) {
  std::vector<Tick> ticks;
  if (!g.drawable || windowHi < windowLo) return ticks;
  const double x0 = g.offset;
  for (int64_t k = FirstIndex(windowLo - x0, g.dx);; ++k) {
    const double kd = static_cast<double>(k);
    const double x = kd * g.dx + x0;
    if (!(width > x)) break;
    const int64_t px = Round(x);
    if (px > windowHi) break;
    if (px < windowLo) continue;
    Tick t = MarkTick(g, kd * g.step + g.first);
    t.pos = static_cast<int>(px);
    ticks.push_back(t);
  }
  return ticks;
}

// Values rise as y falls, so the loop walks up from the bottom, meets windowHi first and swaps the
// break and continue tests of HorizontalTicks. A first tick with offset 0 sits at y equal to
// height, while y 0 is left out.
std::vector<Tick> VerticalTicks(const Graduation& g, int height, int windowLo, int windowHi) {
  std::vector<Tick> ticks;
  if (!g.drawable || windowHi < windowLo) return ticks;
  const double y0 = height - g.offset;
  for (int64_t k = FirstIndex(y0 - windowHi, g.dx);; ++k) {
    const double kd = static_cast<double>(k);
    const double y = y0 - kd * g.dx;
    if (!(y > 0)) break;
    const int64_t py = Round(y);
    if (py < windowLo) break;
    if (py > windowHi) continue;
    Tick t = MarkTick(g, kd * g.step + g.first);
    t.pos = static_cast<int>(py);
    ticks.push_back(t);
  }
  return ticks;
}

double CentimetreStep(int pixelsPerInch) { return pixelsPerInch / 12.7; }

std::vector<CentimetreTick> CentimetreTicks(int length, int pixelsPerInch, int windowLo, int windowHi) {
  std::vector<CentimetreTick> ticks;
  const double d = CentimetreStep(pixelsPerInch);
  // A zero or negative d would never carry x up to length, so the loop below relies on this check
  // to end.
  if (!(d > 0) || windowHi < windowLo) return ticks;
  int64_t i = 0;
  double x = 0.0;
  // The jump lands one step early, and x is derived from the same i so that index and position
  // stay a pair.
  if (windowLo / d > kMaxAccumulatedSteps) {
    i = static_cast<int64_t>(std::floor(windowLo / d)) - 1;
    x = static_cast<double>(i) * d;
  }
  while (length > x) {
    // Only the listed pixel is rounded; x keeps its fraction, so at 96 pixels per inch the ticks
    // land on 0, 8, 15 and 23 and whole-pixel errors do not pile up.
    const int64_t px = Round(x);
    if (px > windowHi) break;
    if (px >= windowLo) ticks.push_back({static_cast<int>(px), i});
    i = i + 1;
    x = x + d;
  }
  return ticks;
}

}  // namespace vexscale

// ---------------------------------------------------------------------------
// The rulers.

namespace vexscale {

namespace {

// StartVal / StopVal partners, on the stored single-precision values.
void AdjustAfterStart(float& start, float& stop) {
  // A NaN start fails this comparison and leaves stop alone, whereas the negated test in
  // AdjustAfterStop turns start into NaN when stop is NaN.
  if (start >= stop) stop = static_cast<float>(static_cast<double>(start) + 1.0);
}

void AdjustAfterStop(float& start, float& stop) {
  if (!(stop > start)) start = static_cast<float>(static_cast<double>(stop) - 1.0);
}

// The brush keeps this colour on return, and TextOut later uses it behind the labels.
void DrawBackground(TCanvas* canvas, int width, int height, TColor color) {
  canvas->Brush()->SetColor(color);
  const TRect client(0, 0, width, height);
  canvas->FillRect(client);
  canvas->Rectangle(client);
}

// How far a label can reach from its tick, so that ticks whose label may
// show are drawn even when the tick itself lies outside the painted area.
int LabelWidthBound(TCanvas* canvas) {
  return std::max(canvas->TextWidth("-8.8888888E+308"), canvas->TextWidth("-0.000088888888")) + 8;
}

int LabelHeightBound(TCanvas* canvas) { return canvas->TextHeight("8") + 24; }

void Line(TCanvas* canvas, TPoint from, TPoint to) {
  canvas->MoveTo(from.X, from.Y);
  canvas->LineTo(to.X, to.Y);
}

}  // namespace

// The pixels along the ruler whose ticks can show in the canvas's clip,
// widened by the reach of a label.
void TickWindow(const RulerAxis& axis, TCanvas* canvas, int& lo, int& hi) {
  const TRect clip = canvas->ClipRect();
  if (axis.vertical) {
    const int reach = LabelHeightBound(canvas);
    lo = clip.Top - reach;
    hi = clip.Bottom + reach;
  } else {
    lo = clip.Left - LabelWidthBound(canvas);
    hi = clip.Right + 8;
  }
}

template <class PositionT, const RulerAxis& Axis>
TRuler<PositionT, Axis>::TRuler(TComponent* owner) : TGraphicControl(owner) {
  SetRulerAlign(alNone);
  SetColor(clYellow);
  SetHeight(Axis.defaultHeight);
  SetWidth(Axis.defaultWidth);
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::SetRulerAlign(TAlign value) {
  if (value != alNone && value != Axis.alignFirst && value != Axis.alignSecond) return;
  FAlign = value;
  SetAlign(value);
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::SetPosition(TPosition value) {
  if (value == FPosition) return;
  FPosition = value;
  Invalidate();
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::SetUnitOfMeasure(TUnitOfMeasure value) {
  if (value == FUnitOfMeasure) return;
  FUnitOfMeasure = value;
  Invalidate();
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::SetReverse(bool value) {
  FReverse = value;
  Refresh();
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::SetStart(float value) {
  FStartVal = value;
  AdjustAfterStart(FStartVal, FStopVal);
  Refresh();
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::SetStop(float value) {
  FStopVal = value;
  AdjustAfterStop(FStartVal, FStopVal);
  Refresh();
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::Refresh() {
  if (Visible()) Paint();
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::Paint() {
  if (FUnitOfMeasure == umCentimetres)
    PaintCentimetres(Canvas(), Width(), Height());
  else
    PaintCustom(Canvas(), Width(), Height());
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::PaintCentimetres(TCanvas* canvas, int width, int height) {
  const int along = Axis.vertical ? height : width;
  const int across = Axis.vertical ? width : height;
  DrawBackground(canvas, width, height, Color());
  int lo = 0, hi = 0;
  TickWindow(Axis, canvas, lo, hi);
  for (const CentimetreTick& t : CentimetreTicks(along, vcl::Screen.PixelsPerInch(), lo, hi)) {
    const int64_t i = t.index;
    if (FPosition == Axis.centimetreNearEdge) {
      const int k = 1 + (i % 5 == 0 ? 1 : 0) + (Axis.longerEveryOtherCentimetre && i % 10 == 0 ? 1 : 0);
      Line(canvas, At(Axis, t.pos, 1), At(Axis, t.pos, 6 * k));
    } else {
      Line(canvas, At(Axis, t.pos, across), At(Axis, t.pos, i % 5 == 0 ? 18 : 27));
    }
    if (i > 0 && i % 5 == 0) {
      const TPoint at = At(Axis, t.pos + Axis.numberAlong, Axis.numberAcross);
      canvas->TextOut(at.X, at.Y, IntToStr(i / 5));
    }
  }
}

template <class PositionT, const RulerAxis& Axis>
void TRuler<PositionT, Axis>::PaintCustom(TCanvas* canvas, int width, int height) {
  const int along = Axis.vertical ? height : width;
  const int across = Axis.vertical ? width : height;
  const Graduation g = Graduate(FStartVal, FStopVal, along, Axis.graduation);
  DrawBackground(canvas, width, height, Color());
  if (!g.drawable) return;
  int lo = 0, hi = 0;
  TickWindow(Axis, canvas, lo, hi);
  const bool near = FPosition == Axis.customNearEdge;
  const std::vector<Tick> ticks = Axis.vertical ? VerticalTicks(g, along, lo, hi) : HorizontalTicks(g, along, lo, hi);
  for (const Tick& t : ticks) {
    Line(canvas, At(Axis, t.pos, near ? 1 : across), At(Axis, t.pos, near ? t.length : across - t.length));
    if (t.labelled) {
      const TPoint at = At(Axis, t.pos + Axis.labelAlong, near ? 8 : across - Axis.farLabelInset);
      canvas->TextOut(at.X, at.Y, LabelText(t.value, FReverse));
    }
  }
}

template class TRuler<THZPosition, kHorizontalRuler>;
template class TRuler<TVTPosition, kVerticalRuler>;

}  // namespace vexscale

void VexHScale::Publish(ClassInfoBuilder<VexHScale>& c) {
  PublishRuler(c);
  c.Event("OnMouseDown", &VexHScale::OnMouseDown);
  c.Event("OnMouseUp", &VexHScale::OnMouseUp);
  c.Event("OnMouseMove", &VexHScale::OnMouseMove);
}

void VexVScale::Publish(ClassInfoBuilder<VexVScale>& c) { PublishRuler(c); }

void VexScale_RegisterClasses() {
  zudadaru::RegisterUnitClass<VexHScale, TGraphicControl>("VexHScale");
  zudadaru::RegisterUnitClass<VexVScale, TGraphicControl>("VexVScale");
  zudadaru::RegisterUnitAction<VexHScale>("VexHScale", "Refresh", &VexHScale::Refresh);
  zudadaru::RegisterUnitAction<VexVScale>("VexVScale", "Refresh", &VexVScale::Refresh);
}

void VexScale_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<VexHScale>(), &GetClassInfo<VexVScale>()}); }
