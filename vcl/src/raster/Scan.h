#pragma once
// Internal building blocks of the rasteriser: row interval lists, thin
// segments, the convex pieces wide strokes are made of and the sweep that
// unites them row by row.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "raster/Raster.h"

namespace raster {

// Inclusive run of pixels a .. b of one row.
struct Iv {
  i64 a, b;
};
using IvList = std::vector<Iv>;

// Sorts and merges overlapping or touching runs.
void Normalize(IvList& v);
// out = a \ b, a ∩ b (both normalised; out normalised).
void SubtractInto(const IvList& a, const IvList& b, IvList& out);
void IntersectInto(const IvList& a, const IvList& b, IvList& out);
// Paints the runs (already inside the clip columns) of row y.
inline void EmitRow(const PaintTarget& t, i64 y, const IvList& v) {
  for (const Iv& s : v) t.Span(static_cast<int>(y), static_cast<int>(s.a), static_cast<int>(s.b + 1));
}

// The pixels of a thin line: step i = 0 .. count - 1 along the major axis,
// minor offset Minor(i) (nearest, halves towards the smaller coordinate).
struct ThinSeg {
  i64 x0 = 0, y0 = 0, dx = 0, dy = 0;
  i64 n = 0;      // steps along the major axis
  i64 count = 0;  // pixels: n, or n + 1 with the end point
  bool xMajor = true;

  static ThinSeg Make(Pt a, Pt b, bool includeEnd);
  i64 MinorDelta() const { return xMajor ? dy : dx; }
  i64 Minor(i64 i) const {
    if (n == 0) return 0;
    return static_cast<i64>(CeilDiv(static_cast<i128>(2) * i * MinorDelta() - n, static_cast<i128>(2) * n));
  }
  // Steps i whose minor offset is k: [lo, hi] (unbounded by count).
  void StepsWithMinor(i64 k, i128& lo, i128& hi) const;
  // Pixels of row y: [xa, xb]; false if none.
  bool RowInterval(i64 y, i64& xa, i64& xb) const;
  i64 Top() const { return std::min(y0, y0 + dy); }
  i64 Bottom() const { return std::max(y0, y0 + dy); }
};

// Draws a thin segment directly (Bresenham with exact clipping). dashPos:
// the dash pattern position of step 0; null pattern for solid pens.
void DrawThinSeg(const Painter& p, const ThinSeg& s, int dash, i64 dashPos);

// One convex part of a wide stroke (or a thin segment among shape outlines).
struct Piece {
  enum class Kind : uint8_t { Convex, Disc, Thin };
  Kind kind = Kind::Convex;
  uint8_t planes = 0;
  i64 ymin = 0, ymax = 0;  // device rows it may cover
  HalfPlane hp[4];         // Convex: all must hold
  // Rows strictly between midLo and midHi meet only the first two planes
  // (a segment body between its end edges); the others hold there.
  i64 midLo = 0, midHi = 0;
  PtU c;        // Disc centre
  i128 r2 = 0;  // Disc radius squared (sub-units)
  ThinSeg thin;
  // Convex pieces whose numbers stay far inside 64 bits (the usual case)
  // evaluate rows with 64-bit arithmetic: au = a * kUnit, bu = b * kUnit.
  bool small = false;
  i64 au[4] = {0, 0, 0, 0}, bu[4] = {0, 0, 0, 0}, c64[4] = {0, 0, 0, 0};
  // Row y's covered pixels clipped to [cl, cr]; false if none.
  bool Row(i64 y, i64 cl, i64 cr, i64& xa, i64& xb) const;
  // Fills the 64-bit form when it is exact for rows ymin .. ymax.
  void Prepare();
};

// Which part of the segment's length its body covers at each end.
enum class EndKind : uint8_t { Closed, FlatStart, FlatEnd, Square };

struct StrokeBuilder {
  std::vector<Piece>& out;
  i64 h;  // half width, sub-units
  void Body(PtU a, PtU b, EndKind start, EndKind end);
  // A rectangle from a along direction d, `length` long and 2h wide (a square cap).
  void Extension(PtU a, i64 dx, i64 dy);
  void Disc(PtU c);
  void JoinAt(PtU v, i64 d1x, i64 d1y, i64 d2x, i64 d2y, Join join);
  // A whole path; roundEnds overrides the cap with round ends (radii of a pie).
  void Path(const PtU* pts, size_t n, bool closed, Cap cap, Join join);
};

// Sub-unit path points of integer device points for a pen of width w.
inline PtU ToUnits(Pt p, int width) {
  const i64 shift = (width % 2 == 0) ? kHalfUnit : 0;
  return {p.x * kUnit - shift, p.y * kUnit - shift};
}
inline i64 HalfWidthUnits(int width) { return kHalfUnit * width; }

// Unites the pieces row by row, rows visited in increasing order.
class PieceSweep {
public:
  explicit PieceSweep(std::vector<Piece>& pieces);
  bool Empty() const { return pieces_.empty(); }
  i64 Top() const { return top_; }
  i64 Bottom() const { return bottom_; }
  // Appends row y's runs clipped to [cl, cr] (not normalised).
  void Row(i64 y, i64 cl, i64 cr, IvList& out);

private:
  std::vector<Piece>& pieces_;
  std::vector<size_t> active_;
  size_t next_ = 0;
  i64 top_ = 0, bottom_ = -1;
};

// Sets with one run per row.
struct EllipseSet {
  bool empty = true;
  i64 l = 0, t = 0, r = 0, b = 0, cx2 = 0, cy2 = 0;
  u128 w2 = 0, h2 = 0;
  EllipseSet() = default;
  EllipseSet(i64 l_, i64 t_, i64 r_, i64 b_);
  bool Row(i64 y, i64& L, i64& R) const;
  i64 Top() const { return t; }
  i64 Bottom() const { return b - 1; }
};

struct RectSet {
  bool empty = true;
  i64 l = 0, t = 0, r = 0, b = 0;
  RectSet() = default;
  RectSet(i64 l_, i64 t_, i64 r_, i64 b_) : empty(r_ <= l_ || b_ <= t_), l(l_), t(t_), r(r_), b(b_) {}
  bool Row(i64 y, i64& L, i64& R) const {
    if (empty || y < t || y >= b) return false;
    L = l;
    R = r - 1;
    return true;
  }
  i64 Top() const { return t; }
  i64 Bottom() const { return b - 1; }
};

struct RoundRectSet {
  bool empty = true;
  i64 l = 0, t = 0, r = 0, b = 0, ew = 0, eh = 0;
  EllipseSet corner;
  RoundRectSet() = default;
  RoundRectSet(i64 l_, i64 t_, i64 r_, i64 b_, i64 ew_, i64 eh_);
  bool Row(i64 y, i64& L, i64& R) const;
  i64 Top() const { return t; }
  i64 Bottom() const { return b - 1; }
};

// The part of a row inside a sector: the points q (relative to the apex,
// scaled by `scale`) counter-clockwise on screen from ray 1 to ray 2.
struct Sector {
  enum class Mode : uint8_t { Full, Intersect, Union, Half };
  Mode mode = Mode::Full;
  i64 scale = 1, ax = 0, ay = 0;
  i64 r1x = 1, r1y = 0, r2x = 1, r2y = 0;
  void Row(i64 y, i64 cl, i64 cr, IvList& out) const;
};

// A half-plane a * (s x) + b * (s y) <= c of pixel centres.
struct Linear {
  i64 scale = 1;
  HalfPlane hp;
  // Row y's pixels in [cl, cr] within the half-plane.
  bool Row(i64 y, i64 cl, i64 cr, i64& xa, i64& xb) const;
};

// Row bounds of a half-plane: x with coefA * x <= rhs, intersected into [lo, hi].
inline bool ApplyBound(i128 coefA, i128 rhs, i64& lo, i64& hi) {
  if (coefA > 0) {
    const i128 m = FloorDiv(rhs, coefA);
    if (m < hi) hi = m < lo ? lo - 1 : static_cast<i64>(m);
  } else if (coefA < 0) {
    const i128 m = CeilDiv(rhs, coefA);
    if (m > lo) lo = m > hi ? hi + 1 : static_cast<i64>(m);
  } else if (rhs < 0) {
    hi = lo - 1;
  }
  return lo <= hi;
}

// Scratch lists reused by one drawing call.
struct RowScratch {
  IvList a, b, c, d, e;
};

}  // namespace raster
