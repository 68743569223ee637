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

bool IsWhole(double q, WholeTest test) {
  const double whole = test == WholeTest::Truncated ? std::trunc(q) : std::round(q);
  return std::fabs(q - whole) < kEps;
}

// Beyond this many 2-mm steps before the visible part, a centimetre ruler
// computes its position instead of accumulating it (a ruler some 75 million
// pixels long at 96 pixels per inch; the difference is far below a pixel).
constexpr double kMaxAccumulatedSteps = 1e7;

}  // namespace

Graduation Graduate(double startVal, double stopVal, int length, const ScaleAxis& axis) {
  Graduation g;
  g.whole = axis.whole;
  if (length <= 0 || !std::isfinite(startVal) || !std::isfinite(stopVal)) return g;
  const double vpp = (stopVal - startVal) / length;
  if (!(vpp > 0) || !std::isfinite(vpp)) return g;

  double step = 0.1;
  for (int i = 0; i < kMaxStepSearch && step / vpp < 3.0; ++i) step *= 10;
  if (!std::isfinite(step) || step / vpp < 3.0) return g;

  const double dx = step / vpp;
  const double dx5 = 5 * step / vpp;
  LabelDensity density = LabelDensity::Tens;
  if (dx >= axis.labelRoom)
    density = LabelDensity::EveryTick;
  else if (dx5 >= axis.labelRoom)
    density = LabelDensity::Fives;

  // The first multiple of the step at or after StartVal; a start less than
  // kEps of a step beyond a multiple still counts that multiple.
  const double q = startVal / step;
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
  const double k = std::floor(distance / dx) - 1;
  if (!(k > 0)) return 0;
  constexpr double kMax = 9007199254740992.0;  // 2^53: every index below is exact in double
  return static_cast<int64_t>(k < kMax ? k : kMax);
}

}  // namespace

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
  if (!(d > 0) || windowHi < windowLo) return ticks;
  int64_t i = 0;
  double x = 0.0;
  if (windowLo / d > kMaxAccumulatedSteps) {
    i = static_cast<int64_t>(std::floor(windowLo / d)) - 1;
    x = static_cast<double>(i) * d;
  }
  while (length > x) {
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

using namespace vexscale;

namespace {

// StartVal / StopVal partners, on the stored single-precision values.
void AdjustAfterStart(float& start, float& stop) {
  if (start >= stop) stop = static_cast<float>(static_cast<double>(start) + 1.0);
}

void AdjustAfterStop(float& start, float& stop) {
  if (!(stop > start)) start = static_cast<float>(static_cast<double>(stop) - 1.0);
}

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

}  // namespace

// --- VexHScale

VexHScale::VexHScale(TComponent* owner) : TGraphicControl(owner) {
  SeTHFrRULAlign(alNone);
  SetColor(clYellow);
  SetHeight(33);
  SetWidth(200);
  FStartVal = 0.0f;
  FStopVal = 1000.0f;
  FUnitOfMeasure = umCustom;
  FPosition = posBottom;
  FReverse = false;
}

void VexHScale::SeTHFrRULAlign(TAlign value) {
  if (value != alNone && value != alTop && value != alBottom) return;
  FAlignHRuler = value;
  SetAlign(value);
}

void VexHScale::SetPosition(THZPosition value) {
  if (value == FPosition) return;
  FPosition = value;
  Invalidate();
}

void VexHScale::SetUnitOfMeasure(TUnitOfMeasure value) {
  if (value == FUnitOfMeasure) return;
  FUnitOfMeasure = value;
  Invalidate();
}

void VexHScale::SetReverse(bool value) {
  FReverse = value;
  Refresh();
}

void VexHScale::SetHStart(float value) {
  FStartVal = value;
  AdjustAfterStart(FStartVal, FStopVal);
  Refresh();
}

void VexHScale::SetHStop(float value) {
  FStopVal = value;
  AdjustAfterStop(FStartVal, FStopVal);
  Refresh();
}

void VexHScale::Refresh() {
  if (Visible()) Paint();
}

void VexHScale::Paint() {
  TCanvas* canvas = Canvas();
  const int width = Width();
  const int height = Height();
  if (FUnitOfMeasure == umCentimetres) {
    DrawBackground(canvas, width, height, Color());
    const TRect clip = canvas->ClipRect();
    const int reach = LabelWidthBound(canvas);
    for (const CentimetreTick& t : CentimetreTicks(width, Screen.PixelsPerInch(), clip.Left - reach, clip.Right + 8)) {
      const int64_t i = t.index;
      if (FPosition == posBottom) {
        const int k = 1 + (i % 5 == 0 ? 1 : 0) + (i % 10 == 0 ? 1 : 0);
        canvas->MoveTo(t.pos, 1);
        canvas->LineTo(t.pos, 6 * k);
      } else {
        canvas->MoveTo(t.pos, height);
        canvas->LineTo(t.pos, i % 5 == 0 ? 18 : 27);
      }
      if (i > 0 && i % 5 == 0) canvas->TextOut(t.pos + 2, 9, IntToStr(i / 5));
    }
    return;
  }

  const Graduation g = Graduate(FStartVal, FStopVal, width, kHorizontalAxis);
  DrawBackground(canvas, width, height, Color());
  if (!g.drawable) return;
  const TRect clip = canvas->ClipRect();
  const int reach = LabelWidthBound(canvas);
  for (const Tick& t : HorizontalTicks(g, width, clip.Left - reach, clip.Right + 8)) {
    if (FPosition == posTop) {
      canvas->MoveTo(t.pos, 1);
      canvas->LineTo(t.pos, t.length);
      if (t.labelled) canvas->TextOut(canvas->PenPos().X - 3, 8, LabelText(t.value, FReverse));
    } else {
      canvas->MoveTo(t.pos, height);
      canvas->LineTo(t.pos, height - t.length);
      if (t.labelled) canvas->TextOut(canvas->PenPos().X - 3, height - 20, LabelText(t.value, FReverse));
    }
  }
}

void VexHScale::Publish(ClassInfoBuilder<VexHScale>& c) {
  c.Enum("AlignHRuler", &VexHScale::AlignHRuler, &VexHScale::SeTHFrRULAlign, alNone);
  c.Enum("Position", &VexHScale::Position, &VexHScale::SetPosition, posBottom);
  c.Enum("UnitOfMeasure", &VexHScale::UnitOfMeasure, &VexHScale::SetUnitOfMeasure, umCustom);
  c.Color("Color", &VexHScale::Color, &VexHScale::SetColor, clYellow);
  c.Prop("Height", &VexHScale::Height, &VexHScale::SetHeight, 33);
  c.Prop("Width", &VexHScale::Width, &VexHScale::SetWidth, 200);
  c.Prop("Visible", &VexHScale::Visible, &VexHScale::SetVisible, true);
  c.Prop("Reverse", &VexHScale::Reverse, &VexHScale::SetReverse, false);
  c.Prop("StartVal", &VexHScale::StartVal, &VexHScale::SetHStart, 0.0f);
  c.Prop("StopVal", &VexHScale::StopVal, &VexHScale::SetHStop, 1000.0f);
  c.Event("OnMouseDown", &VexHScale::OnMouseDown);
  c.Event("OnMouseUp", &VexHScale::OnMouseUp);
  c.Event("OnMouseMove", &VexHScale::OnMouseMove);
}

// --- VexVScale

VexVScale::VexVScale(TComponent* owner) : TGraphicControl(owner) {
  SeTVFrRULAlign(alNone);
  SetColor(clYellow);
  SetHeight(200);
  SetWidth(33);
  FStartVal = 0.0f;
  FStopVal = 1000.0f;
  FUnitOfMeasure = umCustom;
  FPosition = posRight;
  FReverse = false;
}

void VexVScale::SeTVFrRULAlign(TAlign value) {
  if (value != alNone && value != alLeft && value != alRight) return;
  FAlignVRuler = value;
  SetAlign(value);
}

void VexVScale::SetPosition(TVTPosition value) {
  if (value == FPosition) return;
  FPosition = value;
  Invalidate();
}

void VexVScale::SetUnitOfMeasure(TUnitOfMeasure value) {
  if (value == FUnitOfMeasure) return;
  FUnitOfMeasure = value;
  Invalidate();
}

void VexVScale::SetReverse(bool value) {
  FReverse = value;
  Refresh();
}

void VexVScale::SetVStart(float value) {
  FStartVal = value;
  AdjustAfterStart(FStartVal, FStopVal);
  Refresh();
}

void VexVScale::SetVStop(float value) {
  FStopVal = value;
  AdjustAfterStop(FStartVal, FStopVal);
  Refresh();
}

void VexVScale::Refresh() {
  if (Visible()) Paint();
}

void VexVScale::Paint() {
  TCanvas* canvas = Canvas();
  const int width = Width();
  const int height = Height();
  if (FUnitOfMeasure == umCentimetres) {
    DrawBackground(canvas, width, height, Color());
    const TRect clip = canvas->ClipRect();
    const int reach = LabelHeightBound(canvas);
    for (const CentimetreTick& t :
         CentimetreTicks(height, Screen.PixelsPerInch(), clip.Top - reach, clip.Bottom + reach)) {
      const int64_t i = t.index;
      if (FPosition == posRight) {
        const int k = 1 + (i % 5 == 0 ? 1 : 0);
        canvas->MoveTo(1, t.pos);
        canvas->LineTo(6 * k, t.pos);
      } else {
        canvas->MoveTo(width, t.pos);
        canvas->LineTo(i % 5 == 0 ? 18 : 27, t.pos);
      }
      if (i > 0 && i % 5 == 0) canvas->TextOut(12, t.pos - 16, IntToStr(i / 5));
    }
    return;
  }

  const Graduation g = Graduate(FStartVal, FStopVal, height, kVerticalAxis);
  DrawBackground(canvas, width, height, Color());
  if (!g.drawable) return;
  const TRect clip = canvas->ClipRect();
  const int reach = LabelHeightBound(canvas);
  for (const Tick& t : VerticalTicks(g, height, clip.Top - reach, clip.Bottom + reach)) {
    if (FPosition == posLeft) {
      canvas->MoveTo(1, t.pos);
      canvas->LineTo(t.length, t.pos);
      if (t.labelled) canvas->TextOut(8, t.pos - 10, LabelText(t.value, FReverse));
    } else {
      canvas->MoveTo(width, t.pos);
      canvas->LineTo(width - t.length, t.pos);
      if (t.labelled) canvas->TextOut(width - 31, t.pos - 10, LabelText(t.value, FReverse));
    }
  }
}

void VexVScale::Publish(ClassInfoBuilder<VexVScale>& c) {
  c.Enum("AlignVRuler", &VexVScale::AlignVRuler, &VexVScale::SeTVFrRULAlign, alNone);
  c.Enum("Position", &VexVScale::Position, &VexVScale::SetPosition, posRight);
  c.Enum("UnitOfMeasure", &VexVScale::UnitOfMeasure, &VexVScale::SetUnitOfMeasure, umCustom);
  c.Color("Color", &VexVScale::Color, &VexVScale::SetColor, clYellow);
  c.Prop("Height", &VexVScale::Height, &VexVScale::SetHeight, 200);
  c.Prop("Width", &VexVScale::Width, &VexVScale::SetWidth, 33);
  c.Prop("Visible", &VexVScale::Visible, &VexVScale::SetVisible, true);
  c.Prop("Reverse", &VexVScale::Reverse, &VexVScale::SetReverse, false);
  c.Prop("StartVal", &VexVScale::StartVal, &VexVScale::SetVStart, 0.0f);
  c.Prop("StopVal", &VexVScale::StopVal, &VexVScale::SetVStop, 1000.0f);
}

void VexScale_RegisterClasses() {
  zudadaru::RegisterUnitClass<VexHScale, TGraphicControl>("VexHScale");
  zudadaru::RegisterUnitClass<VexVScale, TGraphicControl>("VexVScale");
  zudadaru::RegisterUnitAction("VexHScale", "Refresh", &VexHScale::Refresh);
  zudadaru::RegisterUnitAction("VexVScale", "Refresh", &VexVScale::Refresh);
}

void VexScale_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<VexHScale>(), &GetClassInfo<VexVScale>()}); }
