#pragma once
// Scale rulers for spectrum and waterfall displays.
//
// VexHScale lies along a horizontal edge and graduates StartVal .. StopVal
// from left to right; VexVScale stands along a vertical edge and graduates
// it from bottom to top. In umCustom a ruler picks its tick step from the
// powers of ten (0.1, 1, 10, ...) so that ticks stay at least 3 pixels
// apart, and labels every tick, every fifth or every tenth depending on the
// room; in umCentimetres it is a physical ruler with a tick every 2 mm and a
// label at every centimetre, from the screen's pixels per inch.
//
// The arithmetic of the graduation (step, label density, first tick, tick
// lengths, label texts) is kept apart from the drawing in namespace
// vexscale below, so that it can be checked without pixels.
//
// Degenerate rulers. A ruler whose graduated length (Width of VexHScale,
// Height of VexVScale) is 0 or negative, whose StartVal equals StopVal
// (possible only where single precision swallows the setters' +-1, at
// magnitudes of 2^24 and more), or whose values are NaN or infinite, has
// nothing to graduate: in umCustom it draws its background and frame and
// returns. The step search is bounded in any case, and the tick loops only
// visit the ticks that can reach the visible part of the canvas, so no
// ruler, however long, paints for long.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"

namespace vexscale {

// Tolerance of the whole-multiple tests and of the first-tick search, and
// the magnitude below which a label reads 0.
inline constexpr double kEps = 0.0001;

// Which ticks carry labels.
enum class LabelDensity : uint8_t { EveryTick, Fives, Tens };

// How a quotient value / (5 x step) is found to be whole. The horizontal
// ruler compares with the quotient truncated toward zero, so only a
// magnitude that exceeds a whole number by less than kEps counts; the
// vertical ruler compares with the nearest whole number (both sides).
enum class WholeTest : uint8_t { Truncated, Nearest };

// The differences between the two rulers' graduations.
struct ScaleAxis {
  double labelRoom;  // pixels per tick (or per five ticks) that earn a label
  WholeTest whole;
};
inline constexpr ScaleAxis kHorizontalAxis{60.0, WholeTest::Truncated};
inline constexpr ScaleAxis kVerticalAxis{20.0, WholeTest::Nearest};

// The graduation of StartVal .. StopVal over `length` pixels.
struct Graduation {
  bool drawable = false;  // false: nothing to graduate (background and frame only)
  double vpp = 0;         // value per pixel
  double step = 0;        // value between ticks: 0.1, 1, 10, ...
  double dx = 0;          // pixels between ticks (>= 3)
  double dx5 = 0;         // pixels between every fifth tick
  LabelDensity density = LabelDensity::Tens;
  double first = 0;   // value of the first tick: the first multiple of step at or after StartVal
  double offset = 0;  // pixels from the StartVal edge to the first tick
  WholeTest whole = WholeTest::Truncated;
};

Graduation Graduate(double startVal, double stopVal, int length, const ScaleAxis& axis);

// One tick of a custom ruler.
struct Tick {
  int pos = 0;     // pixel along the ruler: x (horizontal) or y (vertical)
  int length = 4;  // 4, 6 at multiples of 5 x step, 8 at multiples of 10 x step
  bool labelled = false;
  double value = 0;  // the tick's value (not yet sign-flipped for Reverse)
};

// The length and label of the tick for value v.
Tick MarkTick(const Graduation& g, double v);

// The label text of a tick: v, 0 when |v| < kEps, negated when reverse;
// FloatToStrF(ffGeneral, 8, 1).
std::string LabelText(double v, bool reverse);

// Ticks of a horizontal ruler `width` pixels long (x = k dx + offset while
// width > x), of a vertical one `height` pixels tall (y = (height - offset)
// - k dx while y > 0). Only ticks whose pixel lies in windowLo .. windowHi
// (inclusive) are listed, in the order the ruler draws them; the window
// keeps a huge ruler from visiting ticks nobody can see. Positions and
// values are computed from the first tick by one multiplication each.
std::vector<Tick> HorizontalTicks(const Graduation& g, int width, int windowLo, int windowHi);
std::vector<Tick> VerticalTicks(const Graduation& g, int height, int windowLo, int windowHi);

// One tick of a centimetre ruler: its pixel and its number i (every 2 mm;
// i mod 5 = 0 at each centimetre).
struct CentimetreTick {
  int pos = 0;
  int64_t index = 0;
};

// Pixels per 2 millimetres: pixelsPerInch / 12.7.
double CentimetreStep(int pixelsPerInch);

// Ticks of a centimetre ruler `length` pixels long, from pixel 0 on: the
// position accumulates the 2-mm step (x := x + d) while length > x. Only
// ticks in windowLo .. windowHi are listed; none when pixelsPerInch <= 0.
std::vector<CentimetreTick> CentimetreTicks(int length, int pixelsPerInch, int windowLo, int windowHi);

enum THZPosition : uint8_t { posBottom, posTop };
constexpr auto EnumMemberNames(THZPosition) { return std::array{"posBottom", "posTop"}; }
enum TVTPosition : uint8_t { posRight, posLeft };
constexpr auto EnumMemberNames(TVTPosition) { return std::array{"posRight", "posLeft"}; }
enum TUnitOfMeasure : uint8_t { umCentimetres, umCustom };
constexpr auto EnumMemberNames(TUnitOfMeasure) { return std::array{"umCentimetres", "umCustom"}; }

}  // namespace vexscale

// ---------------------------------------------------------------------------
// The rulers.

// Drawing, for both rulers: the background (FillRect in Color) and a 1-pixel
// frame (Rectangle with the canvas's default black pen) over the client
// area, then the ticks with that pen and the labels in the canvas's default
// font on a Color background. The ruler never changes pen or font.
//
// umCustom, horizontal (values from StartVal at x = 0 to the right):
//   posTop: ticks hang from y = 1 down to y = length - 1, labels at
//   (x - 3, 8); posBottom: ticks rise from the bottom edge, labels at
//   (x - 3, Height - 20). Labels on every tick when ticks are 60 pixels
//   apart, else on multiples of 5 x step when those are 60 pixels apart, else
//   on multiples of 10 x step.
// umCustom, vertical (values from StartVal at y = Height upwards):
//   posLeft: ticks from x = 1, labels at (8, y - 10); posRight: ticks from
//   the right edge, labels at (Width - 31, y - 10); the label room is 20
//   pixels.
// umCentimetres: a tick every 2 mm (Screen.PixelsPerInch / 12.7 pixels),
//   longer at each centimetre, and the number of centimetres beside every
//   centimetre tick after the first; StartVal, StopVal and Reverse play no
//   part. In this unit posTop raises the horizontal ruler's ticks from the
//   bottom edge (to y = 27, or 18 at a centimetre) and posBottom hangs them
//   from y = 1 (6 pixels, 12 at an odd and 18 at an even centimetre); the
//   vertical ruler runs from the top, posRight drawing from x = 1 (6 or 12
//   pixels), posLeft from the right edge (to x = 27, or 18).
//
// Setters: Reverse, StartVal and StopVal paint at once (Refresh), Position
// and UnitOfMeasure invalidate. StartVal >= StopVal after SetHStart moves
// StopVal to StartVal + 1; StopVal <= StartVal after SetHStop moves StartVal
// to StopVal - 1 (in single precision, on the stored values). Refresh draws
// on the ruler's canvas, which needs a parent on a form: a ruler without one
// raises the canvas's EInvalidGraphicOperation, so a host gives the ruler a
// parent before it sets StartVal, StopVal or Reverse.

namespace vexscale {

// How the two rulers differ, in terms of the graduated direction ("along":
// x for the horizontal ruler, y for the vertical one) and the other one
// ("across"). The drawing is written once over (along, across) points.
struct RulerAxis {
  bool vertical;                   // along is y
  const char* alignProperty;       // the published name of the alignment
  TAlign alignFirst, alignSecond;  // the alignments taken besides alNone
  int defaultWidth, defaultHeight;
  ScaleAxis graduation;
  // umCustom: at this Position ordinal the ticks start at across 1, at any
  // other from the far edge; labels at along + labelAlong and across 8
  // (near) or across thickness - farLabelInset (far).
  int customNearEdge;
  int labelAlong, farLabelInset;
  // umCentimetres: at this Position ordinal the ticks hang from across 1
  // (6 pixels, 12 at a centimetre, and 18 at every second one when
  // longerEveryOtherCentimetre); numbers at (along + numberAlong,
  // numberAcross).
  int centimetreNearEdge;
  bool longerEveryOtherCentimetre;
  int numberAlong, numberAcross;
};
inline constexpr RulerAxis kHorizontalRuler{.vertical = false,
                                            .alignProperty = "AlignHRuler",
                                            .alignFirst = alTop,
                                            .alignSecond = alBottom,
                                            .defaultWidth = 200,
                                            .defaultHeight = 33,
                                            .graduation = kHorizontalAxis,
                                            .customNearEdge = posTop,
                                            .labelAlong = -3,
                                            .farLabelInset = 20,
                                            .centimetreNearEdge = posBottom,
                                            .longerEveryOtherCentimetre = true,
                                            .numberAlong = 2,
                                            .numberAcross = 9};
inline constexpr RulerAxis kVerticalRuler{.vertical = true,
                                          .alignProperty = "AlignVRuler",
                                          .alignFirst = alLeft,
                                          .alignSecond = alRight,
                                          .defaultWidth = 33,
                                          .defaultHeight = 200,
                                          .graduation = kVerticalAxis,
                                          .customNearEdge = posLeft,
                                          .labelAlong = -10,
                                          .farLabelInset = 31,
                                          .centimetreNearEdge = posRight,
                                          .longerEveryOtherCentimetre = false,
                                          .numberAlong = -16,
                                          .numberAcross = 12};

// The pixel of an (along, across) point.
constexpr TPoint At(const RulerAxis& axis, int along, int across) {
  return axis.vertical ? TPoint(across, along) : TPoint(along, across);
}

// Everything both rulers do, once: the properties and their setters, Refresh
// and the drawing. Each ruler class derives from its instance and gives the
// setters their published names.
template <class PositionT, const RulerAxis& Axis>
class TRuler : public TGraphicControl {
public:
  using TPosition = PositionT;

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value);
  TUnitOfMeasure UnitOfMeasure() const { return FUnitOfMeasure; }
  void SetUnitOfMeasure(TUnitOfMeasure value);
  // Negates the label texts only.
  bool Reverse() const { return FReverse; }
  void SetReverse(bool value);
  float StartVal() const { return FStartVal; }
  float StopVal() const { return FStopVal; }

  // Paints at once when Visible (in place of the base class's Refresh).
  void Refresh();

protected:
  explicit TRuler(TComponent* owner);

  // alNone and the axis's two alignments are stored and applied as Align;
  // others are ignored.
  TAlign RulerAlign() const { return FAlign; }
  void SetRulerAlign(TAlign value);
  void SetStart(float value);
  void SetStop(float value);

  void Paint() override;

  // The properties both publish, in their published order.
  template <class T>
  static void PublishRuler(ClassInfoBuilder<T>& c) {
    c.Enum(Axis.alignProperty, &TRuler::RulerAlign, &TRuler::SetRulerAlign, EnumTypeOf<TAlign>("TAlign"), alNone);
    c.Enum("Position", &TRuler::Position, &TRuler::SetPosition, TPosition{});
    c.Enum("UnitOfMeasure", &TRuler::UnitOfMeasure, &TRuler::SetUnitOfMeasure, umCustom);
    c.Color("Color", &T::Color, &T::SetColor, clYellow);
    c.Prop("Height", &T::Height, &T::SetHeight, Axis.defaultHeight);
    c.Prop("Width", &T::Width, &T::SetWidth, Axis.defaultWidth);
    c.Prop("Visible", &T::Visible, &T::SetVisible, true);
    c.Prop("Reverse", &TRuler::Reverse, &TRuler::SetReverse, false);
    c.Prop("StartVal", &TRuler::StartVal, &TRuler::SetStart, 0.0f);
    c.Prop("StopVal", &TRuler::StopVal, &TRuler::SetStop, 1000.0f);
  }

private:
  void PaintCentimetres(TCanvas* canvas, int width, int height);
  void PaintCustom(TCanvas* canvas, int width, int height);

  TAlign FAlign = alNone;
  TPosition FPosition{};  // posBottom, posRight
  TUnitOfMeasure FUnitOfMeasure = umCustom;
  bool FReverse = false;
  float FStartVal = 0.0f;
  float FStopVal = 1000.0f;
};

}  // namespace vexscale

extern template class vexscale::TRuler<vexscale::THZPosition, vexscale::kHorizontalRuler>;
extern template class vexscale::TRuler<vexscale::TVTPosition, vexscale::kVerticalRuler>;

class VexHScale : public vexscale::TRuler<vexscale::THZPosition, vexscale::kHorizontalRuler> {
public:
  using THZPosition = vexscale::THZPosition;
  using TUnitOfMeasure = vexscale::TUnitOfMeasure;

  explicit VexHScale(TComponent* owner) : TRuler(owner) {}

  // alNone, alTop and alBottom are stored and applied as Align; others are ignored.
  TAlign AlignHRuler() const { return RulerAlign(); }
  void SeTHFrRULAlign(TAlign value) { SetRulerAlign(value); }
  void SetHStart(float value) { SetStart(value); }
  void SetHStop(float value) { SetStop(value); }

  static void Publish(ClassInfoBuilder<VexHScale>& c);
};

class VexVScale : public vexscale::TRuler<vexscale::TVTPosition, vexscale::kVerticalRuler> {
public:
  using TVTPosition = vexscale::TVTPosition;
  using TUnitOfMeasure = vexscale::TUnitOfMeasure;

  explicit VexVScale(TComponent* owner) : TRuler(owner) {}

  // alNone, alLeft and alRight are stored and applied as Align; others are ignored.
  TAlign AlignVRuler() const { return RulerAlign(); }
  void SeTVFrRULAlign(TAlign value) { SetRulerAlign(value); }
  void SetVStart(float value) { SetStart(value); }
  void SetVStop(float value) { SetStop(value); }

  static void Publish(ClassInfoBuilder<VexVScale>& c);
};
