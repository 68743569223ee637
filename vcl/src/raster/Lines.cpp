// Thin (one-pixel) lines: the exact stepping rule, row intervals for shape
// outlines, and direct Bresenham drawing with exact clipping and dashes.

#include <algorithm>
#include <limits>

#include "raster/Scan.h"

namespace raster {

namespace {

// Dash patterns of the cosmetic styles, alternately on and off, in steps.
struct Pattern {
  // Number of entries of len in use. It is even in each pattern, so a pattern ends with a gap and
  // wraps round to a dash.
  int count;
  int len[6];
  // Must equal the sum of the used lengths, as 9 + 6 + 3 + 6 = 24 for kDashDot, or PatternOn would
  // cut the pattern short or run past it.
  int period;
};
constexpr Pattern kDash{2, {18, 6}, 24};
constexpr Pattern kDot{2, {3, 3}, 6};
constexpr Pattern kDashDot{4, {9, 6, 3, 6}, 24};
constexpr Pattern kDashDotDot{6, {9, 3, 3, 3, 3, 3}, 24};

// Null means a solid line; DrawThinSeg then paints whole runs instead of testing each step.
const Pattern* PatternOf(int dash) {
  switch (dash) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
  }
}

// Walks the lengths until the position falls inside one; even entries are on. For kDash, position
// 20 is past the first 18, leaving 2 in the gap of 6, so it is off.
bool PatternOn(const Pattern& pat, i64 pos) {
  i64 m = pos % pat.period;
  // The C++ remainder takes the sign of pos: -1 with period 24 becomes 23, the last step of the
  // pattern.
  if (m < 0) m += pat.period;
  for (int k = 0; k < pat.count; ++k) {
    if (m < pat.len[k]) return k % 2 == 0;
    m -= pat.len[k];
  }
  return false;
}

// Stands for an unbounded range of steps when the segment has no minor movement; RowInterval cuts
// it down to the steps that exist.
constexpr i64 kBig = std::numeric_limits<i64>::max() / 4;

}  // namespace

// n counts the steps along the longer axis and count the pixels: (0, 0) to (5, 2) has n = 5 and
// count 5, or 6 with the end. Equal points give count 0 unless includeEnd is set. Exact diagonals
// are taken as x-major.
ThinSeg ThinSeg::Make(Pt a, Pt b, bool includeEnd) {
  ThinSeg s;
  s.x0 = a.x;
  s.y0 = a.y;
  s.dx = b.x - a.x;
  s.dy = b.y - a.y;
  const i64 adx = s.dx < 0 ? -s.dx : s.dx, ady = s.dy < 0 ? -s.dy : s.dy;
  s.xMajor = adx >= ady;
  s.n = std::max(adx, ady);
  s.count = s.n + (includeEnd ? 1 : 0);
  return s;
}

// Solves for the steps i whose minor offset i * md / n, rounded to nearest with halves going down,
// equals k. With n = 5 and md = 2, k = 1 gives lo = floor(5 / 4) + 1 = 2 and hi = floor(15 / 4) =
// 3. The range may reach beyond the segment, so callers must clamp it.
void ThinSeg::StepsWithMinor(i64 k, i128& lo, i128& hi) const {
  const i64 md = MinorDelta();
  const i128 nn = n;
  if (md > 0) {
    lo = FloorDiv(nn * (2 * static_cast<i128>(k) - 1), 2 * static_cast<i128>(md)) + 1;
    hi = FloorDiv(nn * (2 * static_cast<i128>(k) + 1), 2 * static_cast<i128>(md));
  } else if (md < 0) {
    const i128 e = -static_cast<i128>(md);
    lo = CeilDiv(-nn * (2 * static_cast<i128>(k) + 1), 2 * e);
    hi = CeilDiv(nn * (1 - 2 * static_cast<i128>(k)), 2 * e) - 1;
  } else if (k == 0) {
    lo = -kBig;
    hi = kBig;
  } else {
    // lo > hi is the empty range: a segment without minor movement has no step at another offset.
    lo = 1;
    hi = 0;
  }
}

// An x-major segment can cover several pixels of a row, a y-major one covers at most one. The ends
// are inclusive, and xa <= xb holds also for segments running left.
bool ThinSeg::RowInterval(i64 y, i64& xa, i64& xb) const {
  if (count <= 0) return false;
  if (xMajor) {
    i128 lo, hi;
    StepsWithMinor(y - y0, lo, hi);
    if (lo < 0) lo = 0;
    if (hi > count - 1) hi = count - 1;
    if (lo > hi) return false;
    const i64 sx = dx < 0 ? -1 : 1;
    xa = x0 + sx * static_cast<i64>(lo);
    xb = x0 + sx * static_cast<i64>(hi);
    if (xa > xb) std::swap(xa, xb);
    return true;
  }
  const i64 sy = dy < 0 ? -1 : 1;
  const i64 j = (y - y0) * sy;
  if (j < 0 || j >= count) return false;
  xa = xb = x0 + Minor(j);
  return true;
}

// Clips by choosing a range of step numbers, not by moving the end points, so the visible pixels
// are the same ones the unclipped line would have. dashPos is the pattern position of step 0, so
// clipping does not shift the dashes either.
void DrawThinSeg(const Painter& p, const ThinSeg& s, int dash, i64 dashPos) {
  if (s.count <= 0 || !p.pen || p.clip.IsEmpty()) return;
  const Pattern* pat = PatternOf(dash);
  const i64 m0 = s.xMajor ? s.y0 : s.x0;
  const i64 M0 = s.xMajor ? s.x0 : s.y0;
  const i64 majorDelta = s.xMajor ? s.dx : s.dy;
  const i64 sM = majorDelta < 0 ? -1 : 1;
  const i64 md = s.MinorDelta();
  const i64 cMlo = s.xMajor ? p.clip.Left : p.clip.Top, cMhi = (s.xMajor ? p.clip.Right : p.clip.Bottom) - 1;
  const i64 cmlo = s.xMajor ? p.clip.Top : p.clip.Left, cmhi = (s.xMajor ? p.clip.Bottom : p.clip.Right) - 1;

  // Steps inside the clip along the major axis ...
  i128 i0 = 0, i1 = s.count - 1;
  if (sM > 0) {
    i0 = std::max<i128>(i0, static_cast<i128>(cMlo) - M0);
    i1 = std::min<i128>(i1, static_cast<i128>(cMhi) - M0);
  } else {
    i0 = std::max<i128>(i0, static_cast<i128>(M0) - cMhi);
    i1 = std::min<i128>(i1, static_cast<i128>(M0) - cMlo);
  }
  // ... and along the minor axis (the minor offset is monotonic in i).
  if (md == 0 || s.n == 0) {
    if (m0 < cmlo || m0 > cmhi) return;
  } else {
    i128 lo, hi, lo2, hi2;
    if (md > 0) {
      s.StepsWithMinor(cmlo - m0, lo, hi);
      s.StepsWithMinor(cmhi - m0, lo2, hi2);
      i0 = std::max(i0, lo);
      i1 = std::min(i1, hi2);
    } else {
      // With a falling minor coordinate the line enters the clip at its high edge and leaves at
      // the low one, so the two bounds trade places.
      s.StepsWithMinor(cmhi - m0, lo, hi);
      s.StepsWithMinor(cmlo - m0, lo2, hi2);
      i0 = std::max(i0, lo);
      i1 = std::min(i1, hi2);
    }
  }
  if (i0 > i1) return;
  const i64 first = static_cast<i64>(i0), last = static_cast<i64>(i1);

  // Exact Bresenham state at step `first`: q = ceil(num / den), r = q * den - num.
  const i64 den = 2 * std::max<i64>(s.n, 1);
  i64 q = 0, r = 0;
  if (s.n > 0) {
    const i128 num = static_cast<i128>(2) * first * md - s.n;
    const i128 qq = CeilDiv(num, den);
    q = static_cast<i64>(qq);
    // Keeps 0 <= r < den. With n = 5, md = 2 and first = 2: num = 3, den = 10, so q = 1 and r = 7.
    // The next steps take 4 off r: 3, then -1, which becomes 9 with q = 2.
    r = static_cast<i64>(qq * den - num);
  }
  const i64 step = 2 * md;
  const PaintTarget& pen = *p.pen;

  if (!pat) {
    if (s.xMajor) {
      i64 runStart = M0 + sM * first, runY = m0 + q;
      for (i64 i = first; i <= last; ++i) {
        const i64 x = M0 + sM * i, y = m0 + q;
        // Pixels of one row are gathered into a single span, painted when the row changes; the
        // last run is painted after the loop.
        if (y != runY) {
          const i64 prevX = x - sM;
          pen.Span(static_cast<int>(runY), static_cast<int>(std::min(runStart, prevX)),
                   static_cast<int>(std::max(runStart, prevX) + 1));
          runStart = x;
          runY = y;
        }
        r -= step;
        if (md > 0) {
          // One correction per step is enough, because |md| <= n keeps the change of r within den.
          if (r < 0) {
            r += den;
            ++q;
          }
        } else if (r >= den) {
          r -= den;
          --q;
        }
      }
      const i64 endX = M0 + sM * last;
      pen.Span(static_cast<int>(runY), static_cast<int>(std::min(runStart, endX)),
               static_cast<int>(std::max(runStart, endX) + 1));
    } else {
      for (i64 i = first; i <= last; ++i) {
        pen.Pixel(static_cast<int>(m0 + q), static_cast<int>(M0 + sM * i));
        r -= step;
        if (md > 0) {
          if (r < 0) {
            r += den;
            ++q;
          }
        } else if (r >= den) {
          r -= den;
          --q;
        }
      }
    }
    return;
  }

  for (i64 i = first; i <= last; ++i) {
    // Without a gap target the off steps are left unpainted, but q and r still have to advance
    // below.
    const PaintTarget* t = PatternOn(*pat, dashPos + i) ? p.pen : p.gap;
    if (t) {
      const i64 M = M0 + sM * i, m = m0 + q;
      if (s.xMajor) {
        t->Pixel(static_cast<int>(M), static_cast<int>(m));
      } else {
        t->Pixel(static_cast<int>(m), static_cast<int>(M));
      }
    }
    r -= step;
    if (md > 0) {
      if (r < 0) {
        r += den;
        ++q;
      }
    } else if (r >= den) {
      r -= den;
      --q;
    }
  }
}

}  // namespace raster
