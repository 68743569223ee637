#pragma once
// The arc geometry of the S-meter face, without pixels: the start angle,
// centre and radius that follow from the style, the sweep, the bitmap size
// and the margin, and the points on and inside the arc where the zones,
// ticks, labels, caption and needle go. The face drawing and the needle
// drawing both work from these numbers, so they always agree.
//
// Angles are in degrees. θ = 0 points left of the centre, 90 straight up and
// 180 to the right: a growing angle turns clockwise on screen. A point at
// angle θ and distance r from the centre is
//     (Round(cxf − r·cos θ), Round(cy − r·sin θ))
// computed in extended precision, with Round ties to even.
//
// All lengths are bitmap pixels, already multiplied by the anti-aliasing
// multiplier. Lengths computed from properties are limited to
// ±kLengthLimit and points to ±kCoordinateLimit, far beyond any bitmap,
// so that absurd margins or radii give far-away (clipped) shapes instead of
// integer overflow.

#include <array>
#include <cstdint>

#include "vcl/Types.h"

namespace smeter {

// The three layouts of the S-meter face.
enum TStyle : int32_t {
  LeftStyle,    // centre at the bottom left, the arc rising to the right
  RightStyle,   // centre at the bottom right
  CenterStyle,  // symmetric about the vertical through the centre
};
constexpr auto EnumMemberNames(TStyle) { return std::array{"LeftStyle", "RightStyle", "CenterStyle"}; }

constexpr int64_t kLengthLimit = int64_t{1} << 28;
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;

// The main scale steps: NumberMainTicks (always 9) times 6 sub-steps.
constexpr int kMainTicks = 9;
constexpr int kSteps = kMainTicks * 6;  // N = 54 sub-tick intervals, 55 sub-ticks

// A property length times the multiplier, limited to ±kLengthLimit.
int ScaledLength(int64_t length, int multiplier);

// The sweep the drawing uses: LeftStyle and RightStyle cannot show more
// than a quarter circle, so a larger angle is lowered to 90 there.
int EffectiveAngle(TStyle style, int angle);

struct ArcGeometry {
  float S = 0;    // start angle, degrees (held as a 32-bit float)
  int cx = 0;     // centre x, integer
  float cxf = 0;  // centre x as a float (W / 2 in CenterStyle keeps the half pixel)
  int cy = 0;     // centre y
  int R = 0;      // radius of the arc
  int angle = 0;  // the sweep in degrees (after EffectiveAngle)
};

// The geometry for a bitmap of width × height with margin m (already
// multiplied). `angle` is the sweep as the meter holds it; a style that
// lowers it gets the lowered value in ArcGeometry::angle.
//   LeftStyle:   S = 90, centre (m, H − m), R = W − 2m
//   RightStyle:  S = 0,  centre (W − m, H − m), R = W − 2m
//   CenterStyle, angle < 180: S = (180 − angle) / 2, centre x W / 2,
//                R = min(Round(((W − 2m) / 2) / cos S), H − 2m),
//                cy = R + (H − R) div 2
//   CenterStyle, angle ≥ 180: S = (180 − angle) / 2, centre (W div 2, H div 2),
//                R = (W − 2m) div 2
// An unknown style value is laid out as CenterStyle.
ArcGeometry ComputeArc(TStyle style, int angle, int width, int height, int margin);

// The point at angle theta (degrees) and distance r from the centre.
// A non-finite theta or r has no point; PointAt then gives the centre.
TPoint PointAt(const ArcGeometry& g, long double theta, long double r);

// The angle of sub-tick step i (0 … kSteps): S + (i·angle) / N.
long double SubTickAngle(const ArcGeometry& g, int i);
// The angle of main-tick step i: S + angle · (i / 6) / NumberMainTicks.
long double MainTickAngle(const ArcGeometry& g, int i);
// The angle of a threshold v (IndMinimum, IndMaximum) on a scale:
// S + (v·angle) / scale, the product formed exactly as a 64-bit integer.
long double ThresholdAngle(const ArcGeometry& g, int v, int scale);
// The angle of a reading: S + angle · position / scale in extended
// precision. Not finite when the reading is not.
long double ReadingAngle(const ArcGeometry& g, float position, int scale);

// Whether step i carries a main tick and a label: 0, 6, 12, 18, 24, 30, 40, 50.
bool IsMainStep(int i);
// The label of a main step ("" for step 0 and for steps that have none) and
// its shift K (25 for "+20" and "+40", 0 otherwise).
const char* StepLabel(int i);
int StepLabelShift(int i);

// The top left of the caption's text cell: anchored at half the radius on
// the middle of the arc, shifted 10 pixels left and down (the 10 is not
// multiplied), centred on its width.
TPoint CaptionOrigin(const ArcGeometry& g, int textWidth);
// The top left of the label of main step i, with rl = R − mainTickLength − 5:
//   x = Round((cxf − K) − (rl − f)·cos θ) − textWidth div 2
//   y = Round((cy − K) − rl·sin θ)
// where f = i / 6 and θ = MainTickAngle(i). The 5, K and f are bitmap
// pixels and are not multiplied.
TPoint LabelOrigin(const ArcGeometry& g, int i, int mainTickLength, int textWidth);

}  // namespace smeter
