// The phase meter's dial geometry (see PhaseMeterGeometry.h).

#include "meters/PhaseMeterGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rtl/SysUtils.h"

namespace phasemeter {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

long double Radians(float t) { return static_cast<long double>(t) * (kPi / 180.0L); }

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

float DialRadius(TPoint P, float t) {
  if (P.X <= 0 || P.Y <= 0 || !std::isfinite(t)) return 0.0f;
  const long double r = Radians(t);
  const auto s = static_cast<float>(std::sin(r));
  const auto c = static_cast<float>(std::cos(r));
  const long double x = P.X, y = P.Y;
  const long double denominator = std::sqrt(x * x * s * s + y * y * c * c);
  // s and c are never both zero, so the denominator is positive.
  return static_cast<float>(x * y / denominator);
}

int32_t DialX(TPoint P, float t) {
  const float radius = DialRadius(P, t);
  if (radius == 0.0f) return 0;
  return Clamp32(Round(std::cos(Radians(t)) * static_cast<long double>(radius)));
}

int32_t DialY(TPoint P, float t) {
  const float radius = DialRadius(P, t);
  if (radius == 0.0f) return 0;
  return Clamp32(Round(-std::sin(Radians(t)) * static_cast<long double>(radius)));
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
  return TPoint(Clamp32(int64_t{g.CenterX} + DialX(P, t)), Clamp32(int64_t{g.CenterY} + DialY(P, t)));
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
