#pragma once
// The geometric definitions the rasteriser draws: sub-pixel units, the points
// where arcs end, and the parameters of mitred and bevelled joins. These are
// definitions, not rasterisation: the per-pixel reference of the tests uses
// the very same ones, so both agree on what shape is drawn and are compared
// only on which pixels it covers.

#include <cmath>
#include <cstdint>

#include "raster/IntMath.h"

namespace raster {

// Wide strokes are computed in sub-pixel units: pixel (x, y) has its centre,
// the point that decides its coverage, at (kUnit * x, kUnit * y).
constexpr i64 kUnit = 32;
constexpr i64 kHalfUnit = kUnit / 2;

// Pens wider than this are drawn at this width.
constexpr int kMaxPenWidth = 65535;
// Curves whose ellipse (pen included) is wider or taller than this many
// pixels are not drawn: exact 128-bit arithmetic holds up to here.
constexpr i64 kMaxCurveExtent = i64{1} << 30;
// GDI's default miter limit: joins whose miter is longer than this many pen
// widths are bevelled.
constexpr double kMiterLimit = 10.0;

struct PtU {
  i64 x = 0, y = 0;
  friend bool operator==(const PtU&, const PtU&) = default;
};

// The half-plane a * Sx + b * Sy <= c of sub-unit points S.
struct HalfPlane {
  i64 a = 0, b = 0;
  i128 c = 0;
};

// Which way an arc goes from the ray r1 to the ray r2 counter-clockwise on
// screen (y down): the whole ellipse (equal rays), less than half a turn,
// exactly half, or more.
enum class Sweep : uint8_t { Full, Small, Half, Large };

// crossM > 0 when b lies counter-clockwise on screen from a (less than half a turn).
inline i128 CrossM(i128 ax, i128 ay, i128 bx, i128 by) { return ay * bx - ax * by; }

inline Sweep ClassifySweep(i64 r1x, i64 r1y, i64 r2x, i64 r2y) {
  const i128 c = CrossM(r1x, r1y, r2x, r2y);
  if (c > 0) return Sweep::Small;
  if (c < 0) return Sweep::Large;
  const i128 d = static_cast<i128>(r1x) * r2x + static_cast<i128>(r1y) * r2y;
  return d > 0 ? Sweep::Full : Sweep::Half;
}

// A ray through the box centre itself points right.
inline void NormalizeRay(i64& rx, i64& ry) {
  if (rx == 0 && ry == 0) rx = 1;
}

// The point where the ray (rx, ry) from the centre meets the ellipse with the
// doubled semi-axes a2, b2, relative to the centre, in doubled pixels.
inline void RayOnEllipse(i64 a2, i64 b2, i64 rx, i64 ry, long double& X, long double& Y) {
  const long double A = static_cast<long double>(a2), B = static_cast<long double>(b2);
  const long double fx = static_cast<long double>(rx), fy = static_cast<long double>(ry);
  const long double den = std::sqrt(fx * fx * B * B + fy * fy * A * A);
  if (den == 0 || A <= 0 || B <= 0) {
    X = 0;
    Y = 0;
    return;
  }
  const long double t = A * B / den;
  X = fx * t;
  Y = fy * t;
}

// Thin arcs end at the pixel nearest to where the ray meets the ellipse
// through the outermost pixel centres of the box (semi-axes (W - 1) / 2,
// (H - 1) / 2). l, t, r, b: the box, right and bottom exclusive.
inline void ArcEndPixel(i64 l, i64 t, i64 r, i64 b, i64 rx, i64 ry, i64& px, i64& py) {
  long double X, Y;
  RayOnEllipse(r - l - 1, b - t - 1, rx, ry, X, Y);
  px = static_cast<i64>(std::floor((X + static_cast<long double>(l + r - 1)) / 2 + 0.5L));
  py = static_cast<i64>(std::floor((Y + static_cast<long double>(t + b - 1)) / 2 + 0.5L));
  if (px < l) px = l;
  if (px > r - 1) px = r - 1;
  if (py < t) py = t;
  if (py > b - 1) py = b - 1;
}

// Wide arcs end where the ray meets the pen's centre ellipse (doubled
// semi-axes a2, b2, centre (cx2, cy2) / 2), rounded to the nearest sub-unit.
inline PtU CurvePointUnits(i64 cx2, i64 cy2, i64 a2, i64 b2, i64 rx, i64 ry) {
  long double X, Y;
  RayOnEllipse(a2, b2, rx, ry, X, Y);
  return {static_cast<i64>(std::llround(static_cast<long double>(kHalfUnit) * (X + static_cast<long double>(cx2)))),
          static_cast<i64>(std::llround(static_cast<long double>(kHalfUnit) * (Y + static_cast<long double>(cy2))))};
}

// The direction, about 2^20 sub-units long, in which a square cap extends
// an arc at its end point: along the tangent, away from the arc. (X, Y): the
// end point relative to the centre in doubled pixels; a2, b2: the ellipse.
inline bool SquareCapDirection(i64 a2, i64 b2, long double X, long double Y, bool atStart, i64& dx, i64& dy) {
  const long double A = static_cast<long double>(a2), B = static_cast<long double>(b2);
  long double tx = A * A * Y, ty = -B * B * X;  // counter-clockwise on screen
  if (atStart) {
    tx = -tx;
    ty = -ty;
  }
  const long double len = std::sqrt(tx * tx + ty * ty);
  if (!(len > 0)) return false;
  dx = static_cast<i64>(std::llround(tx / len * 1048576.0L));
  dy = static_cast<i64>(std::llround(ty / len * 1048576.0L));
  return dx != 0 || dy != 0;
}

// Whether the join of direction d1 into direction d2 keeps its miter: the
// miter is at most kMiterLimit pen widths long, 1 / cos(turn / 2) <= limit.
inline bool MiterWithinLimit(i64 d1x, i64 d1y, i64 d2x, i64 d2y) {
  const long double dot = static_cast<long double>(d1x) * d2x + static_cast<long double>(d1y) * d2y;
  const long double l1 = std::hypot(static_cast<long double>(d1x), static_cast<long double>(d1y));
  const long double l2 = std::hypot(static_cast<long double>(d2x), static_cast<long double>(d2y));
  const long double cosTurn = dot / (l1 * l2);
  const long double limit = static_cast<long double>(kMiterLimit);
  return (1 + cosTurn) / 2 >= 1 / (limit * limit);
}

// The cut of a bevel join at vertex v (direction d1 in, d2 out, half width h
// sub-units): the line through the outer corners of both segments (rounded to
// sub-units), as the half-plane that holds v. False when the corners meet.
inline bool BevelPlane(PtU v, i64 d1x, i64 d1y, i64 d2x, i64 d2y, i64 h, HalfPlane& out) {
  const i128 turn = static_cast<i128>(d1x) * d2y - static_cast<i128>(d1y) * d2x;
  if (turn == 0) return false;
  const long double sg = turn > 0 ? 1.0L : -1.0L;
  const long double l1 = std::hypot(static_cast<long double>(d1x), static_cast<long double>(d1y));
  const long double l2 = std::hypot(static_cast<long double>(d2x), static_cast<long double>(d2y));
  const long double hh = static_cast<long double>(h);
  const i64 c1x = v.x + static_cast<i64>(std::llround(sg * hh * static_cast<long double>(d1y) / l1));
  const i64 c1y = v.y + static_cast<i64>(std::llround(-sg * hh * static_cast<long double>(d1x) / l1));
  const i64 c2x = v.x + static_cast<i64>(std::llround(sg * hh * static_cast<long double>(d2y) / l2));
  const i64 c2y = v.y + static_cast<i64>(std::llround(-sg * hh * static_cast<long double>(d2x) / l2));
  const i64 ex = c2x - c1x, ey = c2y - c1y;
  // f(S) = ex * (Sy - c1y) - ey * (Sx - c1x); keep the side of v.
  const i128 fv = static_cast<i128>(ex) * (v.y - c1y) - static_cast<i128>(ey) * (v.x - c1x);
  if (fv == 0) return false;
  const i64 s = fv > 0 ? 1 : -1;
  out.a = s * ey;
  out.b = -s * ex;
  out.c = static_cast<i128>(s) * (static_cast<i128>(ey) * c1x - static_cast<i128>(ex) * c1y);
  return true;
}

}  // namespace raster
