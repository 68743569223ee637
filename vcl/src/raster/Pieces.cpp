// Wide strokes as unions of convex pieces (segment bodies, caps, joins) and
// the row sweep that paints each covered pixel once.

#include <algorithm>
#include <cmath>

#include "raster/Scan.h"

namespace raster {

namespace {
// C++ division cuts towards zero: -7 / 4 gives -1, corrected here to -2.
inline i64 FloorDiv64(i64 a, i64 b) {
  i64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
// The counterpart rounding up: 7 / 4 gives 2, and -7 / 4 stays -1.
inline i64 CeilDiv64(i64 a, i64 b) {
  i64 q = a / b;
  if ((a % b != 0) && ((a < 0) == (b < 0))) ++q;
  return q;
}
}  // namespace

// Decides whether Row may use 64-bit arithmetic and stores the plane coefficients already scaled
// to whole pixels. Coefficients below 2^40 times rows below 2^20 stay under 2^60, and with |c| <
// 2^61 the difference fits in 64 bits. One value out of range leaves small false, and Row takes
// the 128-bit path. Must run again if the planes or row bounds change.
void Piece::Prepare() {
  small = false;
  if (kind != Kind::Convex) return;
  constexpr i128 kCoef = i128{1} << 40, kConst = i128{1} << 61, kRow = i128{1} << 20;
  if (ymin <= -kRow || ymax >= kRow) return;
  for (int k = 0; k < planes; ++k) {
    const i128 a = static_cast<i128>(hp[k].a) * kUnit, b = static_cast<i128>(hp[k].b) * kUnit;
    if (Abs128(a) >= kCoef || Abs128(b) >= kCoef || Abs128(hp[k].c) >= kConst) return;
    au[k] = static_cast<i64>(a);
    bu[k] = static_cast<i64>(b);
    c64[k] = static_cast<i64>(hp[k].c);
  }
  small = true;
}

// Gives the covered pixels of row y as an inclusive interval within cl..cr, or false if there are
// none. For a convex piece each half-plane bounds x from one side, and the interval is what all of
// them leave. A plane with a = 2, b = 0, c = 70 becomes 64 * x <= 70, so x <= 1.
bool Piece::Row(i64 y, i64 cl, i64 cr, i64& xa, i64& xb) const {
  switch (kind) {
    case Kind::Convex: {
      if (small) {
        // |c| < 2^61 and |b * y| < 2^60: no overflow.
        i64 lo = cl, hi = cr;
        // Planes 0 and 1 must be the long sides of a body: strictly between midLo and midHi the
        // end edges cannot cut the row and are skipped.
        const int n = (y > midLo && y < midHi) ? 2 : planes;
        for (int k = 0; k < n; ++k) {
          const i64 rhs = c64[k] - bu[k] * y, a = au[k];
          if (a > 0) {
            hi = std::min(hi, FloorDiv64(rhs, a));
          } else if (a < 0) {
            lo = std::max(lo, CeilDiv64(rhs, a));
          } else if (rhs < 0) {
            // With a = 0 the edge runs along the row, which is then wholly inside or wholly
            // outside this plane.
            return false;
          }
        }
        if (lo > hi) return false;
        xa = lo;
        xb = hi;
        return true;
      }
      i64 lo = cl, hi = cr;
      const i128 sy = static_cast<i128>(kUnit) * y;
      const int n = (y > midLo && y < midHi) ? 2 : planes;
      for (int k = 0; k < n; ++k) {
        const HalfPlane& h = hp[k];
        if (!ApplyBound(static_cast<i128>(h.a) * kUnit, h.c - static_cast<i128>(h.b) * sy, lo, hi)) return false;
      }
      xa = lo;
      xb = hi;
      return true;
    }
    case Kind::Disc: {
      const i128 d = static_cast<i128>(kUnit) * y - c.y;
      const i128 rest = r2 - d * d;
      if (rest < 0) return false;
      // Rounding the root down loses nothing, as the distances compared with it are integers. With
      // r2 = 2304, d = 32 and c.x = 0: rest = 1280, t = 35, and the pixels are -1 to 1.
      const i128 t = ISqrtS(rest);
      const i128 lo = CeilDiv(c.x - t, kUnit), hi = FloorDiv(c.x + t, kUnit);
      // lo > hi occurs where the chord is so short that it falls between two pixel centres.
      if (lo > cr || hi < cl || lo > hi) return false;
      xa = Clamp64(lo, cl, cr);
      xb = Clamp64(hi, cl, cr);
      return true;
    }
    case Kind::Thin: {
      i64 a, b;
      if (!thin.RowInterval(y, a, b)) return false;
      if (a > cr || b < cl) return false;
      xa = std::max(a, cl);
      xb = std::min(b, cr);
      return true;
    }
  }
  return false;
}

namespace {
// One row of margin on either side: a bound too wide costs only a Row call that returns false, one
// too narrow would drop pixels. For u = 100 the two give 2 and 5.
i64 RowBelow(i128 u) { return static_cast<i64>(FloorDiv(u, kUnit)) - 1; }
i64 RowAbove(i128 u) { return static_cast<i64>(CeilDiv(u, kUnit)) + 1; }
}  // namespace

// Adds the rectangle around segment a to b as four half-planes, the two sides first because Row
// relies on that order. Distances are scaled by |d| to stay in integers: s is h * |d| rounded
// down, which is exact enough as the cross product is an integer too. Equal points add nothing.
void StrokeBuilder::Body(PtU a, PtU b, EndKind start, EndKind end) {
  const i64 dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return;
  const i128 D = static_cast<i128>(dx) * dx + static_cast<i128>(dy) * dy;
  const i128 K = static_cast<i128>(h) * h * D;
  const i128 s = ISqrtS(K);
  Piece pc;
  pc.kind = Piece::Kind::Convex;
  pc.planes = 4;
  // |cross(d, S - a)| <= h |d|
  pc.hp[0] = {-dy, dx, s + static_cast<i128>(dx) * a.y - static_cast<i128>(dy) * a.x};
  pc.hp[1] = {dy, -dx, s - static_cast<i128>(dx) * a.y + static_cast<i128>(dy) * a.x};
  // lo <= dot(d, S - a) <= hi
  const i128 dotA = static_cast<i128>(dx) * a.x + static_cast<i128>(dy) * a.y;
  const i128 lo = start == EndKind::Square ? -s : 0;
  i128 hi = D;
  // A flat end leaves out the points exactly on the end line, while the start line is included, so
  // a flat-capped line is half open.
  if (end == EndKind::FlatEnd) hi = D - 1;
  // A square cap reaches h further, its far edge left out. For d = (64, 0) and h = 16: D = 4096
  // and the root is 1024, so hi = 5119, just short of 80 * 64.
  if (end == EndKind::Square) hi = D + CeilSqrt(K) - 1;
  pc.hp[2] = {-dx, -dy, -(lo + dotA)};
  pc.hp[3] = {dx, dy, hi + dotA};
  // The corner of a square cap lies h along and h across from the end point, less than 2 * h away
  // in height.
  const i128 ext = static_cast<i128>(h) * ((start == EndKind::Square || end == EndKind::Square) ? 2 : 1);
  pc.ymin = RowBelow(std::min(a.y, b.y) - ext);
  pc.ymax = RowAbove(std::max(a.y, b.y) + ext);
  // The end edges cross the rows ey +- hb (sub-units); between those two
  // bands a row meets only the side edges. Computed in floating point with a
  // margin of several sub-units, so the bands only ever come out too wide.
  {
    const long double len = std::hypot(static_cast<long double>(dx), static_cast<long double>(dy));
    const long double hh = static_cast<long double>(h);
    const long double hb = hh * std::fabs(static_cast<long double>(dx)) / len + 8;
    const long double eA = start == EndKind::Square ? hh : 0, eB = end == EndKind::Square ? hh : 0;
    const long double yA = static_cast<long double>(a.y) - eA * static_cast<long double>(dy) / len;
    const long double yB = static_cast<long double>(b.y) + eB * static_cast<long double>(dy) / len;
    const long double first = std::min(yA, yB), second = std::max(yA, yB);
    const long double rowLo = std::ceil((first + hb) / kUnit), rowHi = std::floor((second - hb) / kUnit);
    // For short or flat bodies the bands meet and no middle rows are recorded; Row then has no
    // range set here in which to skip planes.
    if (rowLo < rowHi && rowLo > -9e18L && rowHi < 9e18L) {
      pc.midLo = static_cast<i64>(rowLo);
      pc.midHi = static_cast<i64>(rowHi);
    }
  }
  out.push_back(pc);
}

// Adds the rectangle that starts at a, reaches h in the direction (dx, dy) and is 2 * h wide. The
// length of the direction does not matter, since s grows with it; a zero direction adds nothing.
void StrokeBuilder::Extension(PtU a, i64 dx, i64 dy) {
  if (dx == 0 && dy == 0) return;
  const i128 D = static_cast<i128>(dx) * dx + static_cast<i128>(dy) * dy;
  const i128 s = ISqrtS(static_cast<i128>(h) * h * D);
  Piece pc;
  pc.kind = Piece::Kind::Convex;
  pc.planes = 4;
  pc.hp[0] = {-dy, dx, s + static_cast<i128>(dx) * a.y - static_cast<i128>(dy) * a.x};
  pc.hp[1] = {dy, -dx, s - static_cast<i128>(dx) * a.y + static_cast<i128>(dy) * a.x};
  const i128 dotA = static_cast<i128>(dx) * a.x + static_cast<i128>(dy) * a.y;
  pc.hp[2] = {-dx, -dy, -dotA};
  pc.hp[3] = {dx, dy, s + dotA};
  pc.ymin = RowBelow(static_cast<i128>(a.y) - 2 * static_cast<i128>(h));
  pc.ymax = RowAbove(static_cast<i128>(a.y) + 2 * static_cast<i128>(h));
  out.push_back(pc);
}

void StrokeBuilder::Disc(PtU c) {
  Piece pc;
  pc.kind = Piece::Kind::Disc;
  pc.c = c;
  pc.r2 = static_cast<i128>(h) * h;
  pc.ymin = RowBelow(static_cast<i128>(c.y) - h);
  pc.ymax = RowAbove(static_cast<i128>(c.y) + h);
  out.push_back(pc);
}

// Fills the notch that two bodies leave on the outer side of a bend at v. A round join is a whole
// disc. Otherwise the piece is a wedge between the two end lines, closed by the outer edges of
// both segments for a miter or by the line through their outer corners for a bevel. A miter beyond
// the limit falls back to the bevel.
void StrokeBuilder::JoinAt(PtU v, i64 d1x, i64 d1y, i64 d2x, i64 d2y, Join join) {
  if (join == Join::Round) {
    Disc(v);
    return;
  }
  const i128 turn = static_cast<i128>(d1x) * d2y - static_cast<i128>(d1y) * d2x;
  if (turn == 0) return;  // straight on, or turning back: the bodies meet square
  Piece pc;
  pc.kind = Piece::Kind::Convex;
  // The wedge past the end of the first segment and before the second.
  pc.hp[0] = {-d1x, -d1y, -(static_cast<i128>(d1x) * v.x + static_cast<i128>(d1y) * v.y)};
  pc.hp[1] = {d2x, d2y, static_cast<i128>(d2x) * v.x + static_cast<i128>(d2y) * v.y};
  i128 reach = 2 * static_cast<i128>(h);
  if (join == Join::Miter && MiterWithinLimit(d1x, d1y, d2x, d2y)) {
    // The sign turns both normals to the outer side of the bend, whichever way it goes.
    const i64 sg = turn > 0 ? 1 : -1;
    const i128 s1 = ISqrtS(static_cast<i128>(h) * h * (static_cast<i128>(d1x) * d1x + static_cast<i128>(d1y) * d1y));
    const i128 s2 = ISqrtS(static_cast<i128>(h) * h * (static_cast<i128>(d2x) * d2x + static_cast<i128>(d2y) * d2y));
    const i64 e1x = sg * d1y, e1y = -sg * d1x, e2x = sg * d2y, e2y = -sg * d2x;
    pc.hp[2] = {e1x, e1y, s1 + static_cast<i128>(e1x) * v.x + static_cast<i128>(e1y) * v.y};
    pc.hp[3] = {e2x, e2y, s2 + static_cast<i128>(e2x) * v.x + static_cast<i128>(e2y) * v.y};
    pc.planes = 4;
    // The miter's tip is h / cos(turn / 2) from v, at most 10 * h within the limit; 11 leaves room
    // for rounding.
    reach = 11 * static_cast<i128>(h);
  } else {
    // Without a usable cut the wedge would be left open, so no piece is added.
    if (!BevelPlane(v, d1x, d1y, d2x, d2y, h, pc.hp[2])) return;
    pc.planes = 3;
  }
  pc.ymin = RowBelow(static_cast<i128>(v.y) - reach);
  pc.ymax = RowAbove(static_cast<i128>(v.y) + reach);
  out.push_back(pc);
}

// Repeated points are dropped first, because a segment of no length has no direction for its body
// or joins. Fewer than two distinct points give no pieces at all.
void StrokeBuilder::Path(const PtU* pts, size_t n, bool closed, Cap cap, Join join) {
  std::vector<PtU> q;
  q.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (q.empty() || !(q.back() == pts[i])) q.push_back(pts[i]);
  }
  // The closing side is made by the modulo below, so a last point that repeats the first must go.
  if (closed && q.size() > 1 && q.back() == q.front()) q.pop_back();
  const size_t m = q.size();
  if (m < 2) return;
  if (!closed) {
    const EndKind capStart = cap == Cap::Flat     ? EndKind::FlatStart
                             : cap == Cap::Square ? EndKind::Square
                                                  : EndKind::Closed;
    const EndKind capEnd = cap == Cap::Flat ? EndKind::FlatEnd : cap == Cap::Square ? EndKind::Square : EndKind::Closed;
    for (size_t i = 0; i + 1 < m; ++i) {
      // Only the two outer ends take the cap. Inner ends are Closed, which includes the end line,
      // so neighbouring bodies both cover the line through their shared vertex.
      Body(q[i], q[i + 1], i == 0 ? capStart : EndKind::Closed, i + 2 == m ? capEnd : EndKind::Closed);
    }
    // Round caps are whole discs laid over ends that are themselves Closed.
    if (cap == Cap::Round) {
      Disc(q[0]);
      Disc(q[m - 1]);
    }
    for (size_t i = 1; i + 1 < m; ++i) {
      JoinAt(q[i], q[i].x - q[i - 1].x, q[i].y - q[i - 1].y, q[i + 1].x - q[i].x, q[i + 1].y - q[i].y, join);
    }
    return;
  }
  // Each vertex gets the body that leaves it and the join with the side before it. Two points give
  // a body there and one back, whose joins add nothing unless they are round.
  for (size_t i = 0; i < m; ++i) {
    const PtU& a = q[i];
    const PtU& b = q[(i + 1) % m];
    const PtU& prev = q[(i + m - 1) % m];
    Body(a, b, EndKind::Closed, EndKind::Closed);
    JoinAt(a, a.x - prev.x, a.y - prev.y, b.x - a.x, b.y - a.y, join);
  }
}

// Sorting by first row lets Row admit pieces with a single index. The last row needs a full scan,
// since a piece that starts early can end last.
PieceSweep::PieceSweep(std::vector<Piece>& pieces) : pieces_(pieces) {
  for (Piece& pc : pieces_) pc.Prepare();
  std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.ymin < b.ymin; });
  if (!pieces_.empty()) {
    top_ = pieces_.front().ymin;
    bottom_ = pieces_.front().ymax;
    for (const Piece& pc : pieces_) bottom_ = std::max(bottom_, pc.ymax);
  }
}

// Calls must come with growing y: a piece that has ended is dropped for good. Starting below the
// first rows is fine, as the pieces skipped are admitted and dropped in the same call. Intervals
// are appended in no particular order and may overlap, so the caller has to normalize them.
void PieceSweep::Row(i64 y, i64 cl, i64 cr, IvList& out) {
  while (next_ < pieces_.size() && pieces_[next_].ymin <= y) active_.push_back(next_++);
  for (size_t k = 0; k < active_.size();) {
    if (pieces_[active_[k]].ymax < y) {
      active_[k] = active_.back();
      active_.pop_back();
      continue;
    }
    i64 a, b;
    if (pieces_[active_[k]].Row(y, cl, cr, a, b)) out.push_back({a, b});
    ++k;
  }
}

}  // namespace raster
