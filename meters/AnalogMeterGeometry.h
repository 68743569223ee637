#pragma once
// The arithmetic of the analog meter's dial, without pixels: value to angle
// on the linear and the logarithmic scale, points on the elliptical dial,
// the fitting of the dial into the control, the layout, the tick values and
// their label texts, the readout text, the label, caption and readout
// positions and the zones as percentages. TAnalogMeter draws from these
// numbers, and tests check them without drawing.
//
// Angles are in degrees. Angle 0 points straight down from the centre and
// angles grow clockwise on screen: 90 points left, 180 up and 270 right.
// The scale runs clockwise from the start angle S = (360 − range) / 2, where
// Min lies, to 360 − S, where Max lies. Arithmetic is done in extended
// precision; results held as 32-bit floats are rounded to them.
//
// Decisions for input the meter's classic arithmetic leaves open:
//  - A logarithmic scale whose ratio Max / Min is not positive (or not
//    finite) cannot be logarithmic: LogAngleOf then gives AngleOf, and the
//    tick labels show the linear values, so the whole dial reads as a linear
//    scale. The same fallback applies to a single value v whose ratio v / Min
//    is not positive. See LogScaleUsable.
//  - FitSemiAxis never grows the semi-axis beyond the height it is given, so
//    a dial narrower than its margins (a negative width) cannot make the
//    search run away.
//  - A point at an angle that is not a number lies at the centre (Round of
//    NaN is 0), and a label whose angle is not a number hangs from its
//    anchor by its top left corner.

#include <array>
#include <cstdint>
#include <string>

#include "vcl/Types.h"

namespace analogmeter {

// Where the caption sits: above the centre or below it.
enum TCaptionPos : uint8_t { cpTop, cpBottom };
constexpr auto EnumMemberNames(TCaptionPos) { return std::array{"cpTop", "cpBottom"}; }

// The scale as the angle functions see it.
struct Scale {
  float min = 0.0f;
  float max = 100.0f;
  int32_t angularRange = 270;
  float startAngle = 45.0f;
};

// (360 − range) / 2 as a 32-bit float.
float StartAngleOf(int32_t angularRange);

// 0 when Max = Min, else (v − Min) × range / (Max − Min) + S.
float AngleOf(const Scale& s, float v);
// Whether Log10(Max / Min) is a usable, non-zero scale length: Max / Min is
// positive and finite.
bool LogScaleUsable(const Scale& s);
// 0 when Max = Min, else Log10(v / Min) × range / Log10(Max / Min) + S; the
// linear AngleOf(v) when the scale or v cannot be logarithmic.
float LogAngleOf(const Scale& s, float v);
// The angle of the needle or a zone boundary: LogAngleOf on a logarithmic
// scale, AngleOf otherwise.
float ValueAngle(const Scale& s, bool logScale, float v);

// Distance from the centre to the ellipse with semi-axes P.X (horizontal)
// and P.Y (vertical) in direction t: 0 for a semi-axis that is not
// positive, else P.X · P.Y / √(P.Y² · s² + P.X² · c²) with s = sin t and
// c = cos t each rounded to a 32-bit float.
float EllipseRadius(TPoint P, float t);
// The offset of the point at angle t from the centre:
// Round(−sin t × EllipseRadius) and Round(cos t × EllipseRadius).
int32_t EllipseX(TPoint P, float t);
int32_t EllipseY(TPoint P, float t);
// Both offsets at once: (EllipseX(P, t), EllipseY(P, t)).
TPoint EllipseOffset(TPoint P, float t);
// The vertical semi-axis of the tallest dial that fits into height a when
// its horizontal semi-axis is b / 2 and its scale ends at angle t (a for
// t ≥ 90). The search starts at a div 2 and stops at a at the latest.
int32_t FitSemiAxis(int32_t a, int32_t b, float t);

// The dial's place in a control of width × height.
struct Layout {
  int32_t margin = 0;
  int32_t centerX = 0;
  int32_t centerY = 0;
  TPoint outer;  // semi-axes of the outer edge of the zone band
  TPoint inner;  // semi-axes of its inner edge
};
// Margin (W + H) div 40; the vertical semi-axis fitted into the height left
// by the margins and the readout line (lineHeight + 2); centre x W div 2;
// a zone band (W + H) div 25 wide.
Layout ComputeLayout(int32_t width, int32_t height, int32_t lineHeight, float startAngle);

// Small lengths of the face.
inline int32_t TickOffset(int32_t width, int32_t height) { return (width + height) / 35; }
inline int32_t CaptionMargin(int32_t width, int32_t height) { return (width + height) / 40; }
int32_t KnobRadius(uint8_t knobSize, int32_t width, int32_t height);

// Tick i of n sits at value Min + (Max − Min) · i / (n − 1) (placed with
// AngleOf on both scales). Its label value is that value on the linear
// scale and Min · Power(Max / Min, i / (n − 1)) on the logarithmic one
// (the linear value when the logarithmic scale is not usable).
float TickValue(const Scale& s, int i, int n);
float TickLabelValue(const Scale& s, bool logScale, int i, int n);

// FloatToStrF(v, ffFixed, precision, digits).
std::string NormalTickString(float v, uint8_t precision, uint8_t digits);
// Below 1000 as NormalTickString; from 1000 on v / 1000 with "k" in place of
// the decimal separator, from 1 000 000 on v / 1 000 000 with "M". The
// letter is put in by setting the process-wide DecimalSeparator for the one
// conversion; it is restored afterwards, also when the conversion throws.
std::string AbbreviateTickString(float v, uint8_t precision, uint8_t digits);
// The readout: FloatToStrF(v, ffFixed, precision, digits).
std::string ReadoutText(float v, uint8_t precision, uint8_t digits);

// The top left corner of a label w × h whose anchor is `anchor`, by the
// sector of its angle u: the box lies on the centre's side of the anchor,
// which slides along the box's edge as u grows (the middle of the bottom
// edge at 0, the bottom left corner at 45, the middle of the left edge at
// 90, ... the bottom right corner at 315).
TPoint LabelOrigin(float u, TPoint anchor, int32_t w, int32_t h);

// The top of the caption text (hh = half its height).
int32_t CaptionTop(TCaptionPos pos, const Layout& l, int32_t width, int32_t height, int32_t lineHeight, int32_t vertAdj,
                   int32_t hh);
// The top of the readout text.
inline int32_t ReadoutTop(const Layout& l, int32_t height, int32_t lineHeight, int32_t vertAdj) {
  return height - l.margin - lineHeight + vertAdj - 1;
}

// A zone threshold as a percentage of the range: 0 when Max = Min, else
// Round((zone − Min) × 100 / (Max − Min)) taken as an 8-bit value.
uint8_t ZonePercent(float zone, float min, float max);
// The threshold at percentage p (above 100 taken as 100): Min + (Max − Min) × p / 100.
float ZoneValueAt(float min, float max, uint8_t p);

}  // namespace analogmeter
