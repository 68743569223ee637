// The phase meter's dial geometry (see PhaseMeterGeometry.h).

#include "meters/PhaseMeterGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rtl/SysUtils.h"

namespace phasemeter {

namespace {

constexpr double kPi = 3.14159265358979323846;

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The sine and cosine of t degrees. The angle is first reduced exactly (in
// degrees, where the reduction by whole quarter turns loses nothing) to a
// quarter turn k and a rest a in −45 … 45, and the sine and cosine of a
// give those of t by the quarter-turn identities. So multiples of 90
// degrees are exact, mirrored angles (t and 180 − t, t and −t) give
// mirrored points to the last bit, and a large angle keeps its accuracy.
struct Direction {
  double s = 0, c = 0;
  explicit Direction(float t) {
    double d = std::fmod(static_cast<double>(t), 360.0);  // exact
    if (d < 0) d += 360.0;
    const double k = std::nearbyint(d / 90.0);
    const double rest = d - 90.0 * k;  // exact
    const double a = rest * (kPi / 180.0);
    // sin 30° is 1/2 exactly; with 0 and the quarter turns these are the only
    // rational sines of whole-degree angles, and only they can put a point
    // exactly halfway between two pixels, where Round's rule must see the
    // true half.
    const double sa = std::fabs(rest) == 30.0 ? std::copysign(0.5, rest) : std::sin(a);
    const double ca = std::cos(a);
    switch (static_cast<int>(k) & 3) {
      case 0: s = sa, c = ca; break;
      case 1: s = ca, c = -sa; break;
      case 2: s = -sa, c = -ca; break;
      default: s = -ca, c = sa; break;
    }
  }
};

// The radius of DialRadius for a direction already computed.
float RadiusOf(TPoint P, const Direction& d) {
  const auto s = static_cast<float>(d.s);
  const auto c = static_cast<float>(d.c);
  const double x = P.X, y = P.Y;
  // s and c are never both zero, so the square root is positive.
  return static_cast<float>(x * y / std::sqrt(x * x * s * s + y * y * c * c));
}

bool HasRadius(TPoint P, float t) { return P.X > 0 && P.Y > 0 && std::isfinite(t); }

}  // namespace

float DialRadius(TPoint P, float t) {
  if (!HasRadius(P, t)) return 0.0f;
  return RadiusOf(P, Direction(t));
}

int32_t DialX(TPoint P, float t) {
  if (!HasRadius(P, t)) return 0;
  const Direction d(t);
  return Clamp32(Round(d.c * static_cast<double>(RadiusOf(P, d))));
}

int32_t DialY(TPoint P, float t) {
  if (!HasRadius(P, t)) return 0;
  const Direction d(t);
  return Clamp32(Round(-d.s * static_cast<double>(RadiusOf(P, d))));
}

DialLayout ComputeLayout(int width, int height, int thickness) {
  DialLayout g;
  const int64_t W = width, H = height;
  g.Margin = Clamp32((W + H) / 40);
  g.CenterX = Clamp32(W / 2);
  g.Outer.X = Clamp32(int64_t{g.CenterX} - g.Margin);
  g.Outer.Y = g.Outer.X;
  g.CenterY = Clamp32(int64_t{g.Margin} + g.Outer.Y);
  g.Inner.X = Clamp32(int64_t{g.Outer.X} - thickness);
  g.Inner.Y = Clamp32(int64_t{g.Outer.Y} - thickness);
  return g;
}

TPoint DialPoint(const DialLayout& g, TPoint P, float t) {
  if (!HasRadius(P, t)) return TPoint(g.CenterX, g.CenterY);
  // DialX and DialY from one direction and one radius.
  const Direction d(t);
  const double radius = RadiusOf(P, d);
  const int64_t x = Round(d.c * radius), y = Round(-d.s * radius);
  return TPoint(Clamp32(int64_t{g.CenterX} + x), Clamp32(int64_t{g.CenterY} + y));
}

int SquareSize(int height) { return std::max(height, kMinSize); }

float TickAngle(int i, int count) {
  if (count < 2) return 0.0f;  // no ticks are drawn then; no division by zero
  // The product is an integer; only the division is in floating point.
  const int64_t product = int64_t{i} * 360;
  return static_cast<float>(static_cast<double>(product) / static_cast<double>(count - 1));
}

int32_t WrapValue(int32_t v) {
  if (v > 360) v -= 360;
  if (v < 0) v += 360;
  return v;
}

TPoint CaptionOrigin(const DialLayout& g, int width, int height, int textWidth) {
  const int64_t m = (int64_t{width} + height) / 40;
  const int64_t y = ((int64_t{g.CenterY} - g.Inner.Y - 1) + (int64_t{g.CenterY} - m)) / 2;
  return TPoint(Clamp32(int64_t{g.CenterX} - textWidth / 2), Clamp32(y));
}

TPoint ValueOrigin(const DialLayout& g, int textWidth) {
  return TPoint(Clamp32(int64_t{g.CenterX} - textWidth / 2), Clamp32(int64_t{g.CenterY} + g.CenterY / 2));
}

}  // namespace phasemeter
