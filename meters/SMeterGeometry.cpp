// The arc geometry of the S-meter face. Everything is computed in extended
// precision (long double) from the 32-bit start angle and centre, the way
// the face has always been laid out; the pixel placement of ticks and labels
// depends on it.

#include "meters/SMeterGeometry.h"

#include <algorithm>
#include <cmath>

#include "rtl/SysUtils.h"

namespace smeter {
namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

int ClampLength(int64_t v) { return static_cast<int>(std::clamp(v, -kLengthLimit, kLengthLimit)); }
int ClampCoordinate(int64_t v) { return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); }

long double Radians(long double degrees) { return degrees * 2 * kPi / 360; }

}  // namespace

int ScaledLength(int64_t length, int multiplier) {
  // Both factors are at most 2^31 in magnitude, so the product fits in 64 bits.
  return ClampLength(length * multiplier);
}

int EffectiveAngle(TStyle style, int angle) {
  if ((style == LeftStyle || style == RightStyle) && angle > 90) return 90;
  return angle;
}

ArcGeometry ComputeArc(TStyle style, int angle, int width, int height, int margin) {
  ArcGeometry g;
  g.angle = EffectiveAngle(style, angle);
  const int64_t W = width, H = height, m = margin;
  switch (style) {
    case LeftStyle:
      g.S = 90;
      g.cx = ClampLength(m);
      g.cxf = static_cast<float>(g.cx);
      g.cy = ClampLength(H - m);
      g.R = ClampLength(W - 2 * m);
      break;
    case RightStyle:
      g.S = 0;
      g.cx = ClampLength(W - m);
      g.cxf = static_cast<float>(g.cx);
      g.cy = ClampLength(H - m);
      g.R = ClampLength(W - 2 * m);
      break;
    case CenterStyle:
    default:
      g.S = static_cast<float>((180.0L - g.angle) / 2);
      g.cx = static_cast<int>(W / 2);
      g.cxf = static_cast<float>(static_cast<long double>(W) / 2);
      if (g.angle < 180) {
        // The chord between the arc's ends spans W − 2m, unless the circle
        // would then be taller than the room between the margins. cos S is
        // positive here: S lies between 0 and 90 (exclusive) for a sweep
        // between 0 and 180.
        const long double byWidth = (static_cast<long double>(W - 2 * m) / 2) / std::cos(Radians(g.S));
        const int64_t r = std::min<int64_t>(Round(byWidth), H - 2 * m);
        g.R = ClampLength(r);
        g.cy = ClampLength(g.R + (H - g.R) / 2);
      } else {
        g.cy = static_cast<int>(H / 2);
        g.R = ClampLength((W - 2 * m) / 2);
      }
      break;
  }
  return g;
}

TPoint PointAt(const ArcGeometry& g, long double theta, long double r) {
  if (!std::isfinite(theta) || !std::isfinite(r)) return {g.cx, g.cy};
  const long double a = Radians(theta);
  const long double x = static_cast<long double>(g.cxf) - r * std::cos(a);
  const long double y = static_cast<long double>(g.cy) - r * std::sin(a);
  return {ClampCoordinate(Round(x)), ClampCoordinate(Round(y))};
}

long double SubTickAngle(const ArcGeometry& g, int i) {
  return g.S + static_cast<long double>(static_cast<int64_t>(i) * g.angle) / kSteps;
}

long double MainTickAngle(const ArcGeometry& g, int i) {
  const long double f = static_cast<long double>(i) / 6;
  return g.S + g.angle * f / kMainTicks;
}

long double ThresholdAngle(const ArcGeometry& g, int v, int scale) {
  const int64_t product = static_cast<int64_t>(v) * g.angle;
  return g.S + static_cast<long double>(product) / scale;
}

long double ReadingAngle(const ArcGeometry& g, float position, int scale) {
  return g.S + static_cast<long double>(g.angle) * position / scale;
}

bool IsMainStep(int i) {
  switch (i) {
    case 0:
    case 6:
    case 12:
    case 18:
    case 24:
    case 30:
    case 40:
    case 50: return true;
    default: return false;
  }
}

const char* StepLabel(int i) {
  switch (i) {
    case 6: return "1";
    case 12: return "3";
    case 18: return "5";
    case 24: return "7";
    case 30: return "9";
    case 40: return "+20";
    case 50: return "+40";
    default: return "";
  }
}

int StepLabelShift(int i) { return (i == 40 || i == 50) ? 25 : 0; }

TPoint CaptionOrigin(const ArcGeometry& g, int textWidth) {
  const long double theta = g.S + static_cast<long double>(g.angle) / 2;
  const long double half = static_cast<long double>(g.R) / 2;
  const TPoint anchor = PointAt(g, theta, half);
  return {ClampCoordinate(int64_t{anchor.X} - 10 - textWidth / 2), ClampCoordinate(int64_t{anchor.Y} + 10)};
}

TPoint LabelOrigin(const ArcGeometry& g, int i, int mainTickLength, int textWidth) {
  const long double f = static_cast<long double>(i) / 6;
  const long double a = Radians(MainTickAngle(g, i));
  const long double K = StepLabelShift(i);
  const long double rl = static_cast<long double>(int64_t{g.R} - mainTickLength - 5);
  const long double x = (static_cast<long double>(g.cxf) - K) - (rl - f) * std::cos(a);
  const long double y = (static_cast<long double>(g.cy) - K) - rl * std::sin(a);
  return {ClampCoordinate(Round(x) - textWidth / 2), ClampCoordinate(Round(y))};
}

}  // namespace smeter
