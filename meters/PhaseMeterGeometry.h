#pragma once
// The phase meter's dial geometry, without pixels: points on the elliptic
// (in practice circular) dial, the square layout that follows from the
// control's size, the tick angles, the value wrapping and the places of the
// caption and the readout. The meter's drawing works from these numbers
// only, so tests can check them without painting.
//
// Angles are degrees in the mathematical sense: 0 points right from the
// centre and angles grow counter-clockwise on screen (90 up, 180 left,
// 270 down).
//
// Bad input has a defined result:
//  - an angle that is not a finite number (NaN, ±infinity) has no
//    direction: DialRadius gives 0, so DialX and DialY give 0 and the point
//    is the centre itself;
//  - semi-axes of 0 or less give radius 0 as well;
//  - every product and sum is formed in 64 bits or in floating point and
//    then limited to the 32-bit range, so absurd sizes or thicknesses give
//    far-away (clipped) shapes rather than integer overflow.

#include <cstdint>

#include "vcl/Types.h"

namespace phasemeter {

// The smallest height the meter keeps (it is square, so also its width).
constexpr int kMinSize = 37;
// Thickness outside 0 … kMaxThickness is ignored by the setter.
constexpr int kMaxThickness = 100;
// TickCount is clamped to 0 … kMaxTickCount.
constexpr int kMaxTickCount = 360;

// The distance from the centre to the ellipse with semi-axes P.X
// (horizontal) and P.Y (vertical) in the direction t (degrees):
// P.X·P.Y / √(P.X²·s² + P.Y²·c²), with s = sin t and c = cos t each rounded to
// a 32-bit float. 0 when P.X ≤ 0, P.Y ≤ 0 or t is not finite.
float DialRadius(TPoint P, float t);
// Round(cos t · DialRadius(P, t)) and Round(−sin t · DialRadius(P, t)), with
// the sine and cosine in double precision of t reduced exactly to a rest
// within 45 degrees of a quarter turn first, so that quarter turns are
// exact, mirrored angles give mirrored points and a large angle points as
// accurately as a small one; Round ties to even.
int32_t DialX(TPoint P, float t);
int32_t DialY(TPoint P, float t);
// The needle's angle for a value: the value itself.
inline float AngleOf(float v) { return v; }

// The layout of a W × H meter with ring thickness `thickness`.
struct DialLayout {
  int32_t Margin = 0;   // (W + H) div 40
  int32_t CenterX = 0;  // W div 2
  int32_t CenterY = 0;  // Margin + Outer.Y, which equals CenterX
  TPoint Outer;         // semi-axes of the ring's outer edge: (CenterX − Margin) both
  TPoint Inner;         // Outer − (thickness, thickness)
};
DialLayout ComputeLayout(int width, int height, int thickness);

// The point at angle t on the ellipse with semi-axes P round the centre:
// (CenterX + DialX(P, t), CenterY + DialY(P, t)), the sine, cosine and
// radius computed once.
TPoint DialPoint(const DialLayout& g, TPoint P, float t);

// The size the paint message gives a control of height h: the height
// raised to kMinSize, and the width equal to it.
int SquareSize(int height);

// The angle of tick i of `count` (count ≥ 2): i·360 / (count − 1), the
// product an integer and the division in floating point.
float TickAngle(int i, int count);

// What SetValue stores for v: one turn off above 360, then one turn on
// below 0 (370 → 10, −90 → 270, 721 → 361, 360 stays 360).
int32_t WrapValue(int32_t v);

// The top left of the caption's text cell for a text of width textWidth:
// x = CenterX − textWidth div 2,
// y = ((CenterY − Inner.Y − 1) + (CenterY − margin)) div 2 with
// margin = (W + H) div 40.
TPoint CaptionOrigin(const DialLayout& g, int width, int height, int textWidth);
// The top left of the readout's text cell: (CenterX − textWidth div 2,
// CenterY + CenterY div 2).
TPoint ValueOrigin(const DialLayout& g, int textWidth);

}  // namespace phasemeter
