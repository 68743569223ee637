// The per-pixel reference rasteriser (see reference_raster.h).

#include "reference_raster.h"

#include <algorithm>
#include <deque>

#include "raster/Geometry.h"

namespace ref {

using raster::i128;
using raster::i64;
using raster::PtU;

// Draws lines, polygons, boxes, arcs and flood fills into a Canvas, deciding pixel by pixel inside
// the clip what belongs to the shape. The functions that take a pen move logical coordinates by ox
// and oy, have Interpret reduce the pen to a PenInfo, and mostly collect outline and interior in
// Masks that Paint copies with the pen on top. One-pixel pens follow ThinLine or ThinBorder; wider
// ones use Stroke::Covers or the difference of two nested shapes. Dashed lines go straight to the
// canvas, since their gaps may need the background colour. The clip must stay inside the canvas,
// because At checks no index.
Canvas::Canvas(int w, int h, COLORREF fill)
    : width(w), height(h), px(static_cast<size_t>(w) * static_cast<size_t>(h), fill), clip{0, 0, w, h} {}

namespace {

constexpr i64 kU = 32;  // sub-units per pixel, as documented

// C++ division cuts towards zero, so a negative quotient with a remainder is moved one down: -7 /
// 2 gives -3 and then -4.
i64 FloorDiv(i64 a, i64 b) {  // b > 0
  i64 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// Nearest integer to num / den (den > 0), halves going down.
i64 RoundHalfDown(i64 num, i64 den) { return FloorDiv(2 * num + den - 1, 2 * den); }

// One flag for each pixel of the whole canvas, not just the clip, stored row by row. Reads outside
// give false and writes outside are dropped.
struct Mask {
  int w, h;
  std::vector<uint8_t> m;
  explicit Mask(const Canvas& c)
      : w(c.width), h(c.height), m(static_cast<size_t>(c.width) * static_cast<size_t>(c.height), 0) {}
  bool Get(i64 x, i64 y) const { return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<size_t>(y * w + x)]; }
  void Set(i64 x, i64 y) {
    if (x >= 0 && y >= 0 && x < w && y < h) m[static_cast<size_t>(y * w + x)] = 1;
  }
};

bool InClip(const Canvas& c, i64 x, i64 y) {
  return x >= c.clip.Left && x < c.clip.Right && y >= c.clip.Top && y < c.clip.Bottom;
}

template <class F>
void ForClip(const Canvas& c, F f) {
  for (int y = c.clip.Top; y < c.clip.Bottom; ++y)
    for (int x = c.clip.Left; x < c.clip.Right; ++x) f(static_cast<i64>(x), static_cast<i64>(y));
}

struct PenInfo {
  bool null = false;
  int width = 1;
  int cap = 0;   // 0 round, 1 square, 2 flat
  int join = 0;  // 0 round, 1 bevel, 2 miter
  int dash = PS_SOLID;
  bool inside = false;
};

PenInfo Interpret(const Pen& p) {
  PenInfo i;
  const DWORD line = p.style & PS_STYLE_MASK;
  i.null = line == PS_NULL;
  i.width = std::clamp(p.width, 1, 65535);
  if ((p.style & PS_TYPE_MASK) == PS_GEOMETRIC) {
    const DWORD cap = p.style & PS_ENDCAP_MASK, join = p.style & PS_JOIN_MASK;
    i.cap = cap == PS_ENDCAP_SQUARE ? 1 : cap == PS_ENDCAP_FLAT ? 2 : 0;
    i.join = join == PS_JOIN_BEVEL ? 1 : join == PS_JOIN_MITER ? 2 : 0;
  }
  i.dash = static_cast<int>(line);
  i.inside = line == PS_INSIDEFRAME;
  // Dashes exist just for one-pixel pens: PS_DASH with width 3 becomes solid. An inside-frame pen
  // keeps its own value, which DashOn treats as solid too.
  if (i.width > 1 && !i.inside) i.dash = PS_SOLID;
  return i;
}

// Tells whether step pos along a line lies on a dash or in a gap. Pattern entries alternate,
// starting with a dash: for PS_DASH, step 20 passes the 18 dash pixels, leaves m = 2 in the second
// entry and is a gap, while step 24 starts the pattern again.
bool DashOn(int dash, i64 pos) {
  std::vector<int> pat;
  switch (dash) {
    case PS_DASH: pat = {18, 6}; break;
    case PS_DOT: pat = {3, 3}; break;
    case PS_DASHDOT: pat = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: pat = {9, 3, 3, 3, 3, 3}; break;
    default: return true;
  }
  int period = 0;
  for (int v : pat) period += v;
  i64 m = ((pos % period) + period) % period;
  for (size_t k = 0; k < pat.size(); ++k) {
    if (m < pat[k]) return k % 2 == 0;
    m -= pat[k];
  }
  return true;
}

// Calls f(step, x, y) for every pixel of the thin line whose major
// coordinate lies in [lo, hi] (the canvas range; a line far off would
// otherwise take too long).
template <class F>
void ThinLine(i64 ax, i64 ay, i64 bx, i64 by, bool includeEnd, i64 lo, i64 hi, F f) {
  const i64 dx = bx - ax, dy = by - ay;
  const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const i64 n = std::max(adx, ady);
  const i64 count = n + (includeEnd ? 1 : 0);
  if (n == 0) {
    if (count > 0) f(0, ax, ay);
    return;
  }
  // Equal lengths count as x-major. PaintThin and ThinMask pick lo and hi by the same test, and
  // they must agree or the range would cut the wrong axis.
  const bool xMajor = adx >= ady;
  const i64 M0 = xMajor ? ax : ay, sM = (xMajor ? dx : dy) < 0 ? -1 : 1;
  i64 first = 0, last = count - 1;
  // Solves lo <= M0 + sM * i <= hi for i. Steps keep their number from the true start, so clipping
  // moves neither the rounding nor the dashes: from M0 = 10 going down with hi = 7, the first step
  // is 3.
  if (sM > 0) {
    first = std::max(first, lo - M0);
    last = std::min(last, hi - M0);
  } else {
    first = std::max(first, M0 - hi);
    last = std::min(last, M0 - lo);
  }
  for (i64 i = first; i <= last; ++i) {
    if (xMajor) {
      // A half goes to the smaller coordinate whichever way the line slopes. With dx = 4 and dy =
      // 2 the exact offsets 0, 0.5, 1, 1.5 give rows 0, 0, 1, 1.
      f(i, ax + sM * i, ay + RoundHalfDown(i * dy, n));
    } else {
      f(i, ax + RoundHalfDown(i * dx, n), ay + sM * i);
    }
  }
}

// --- wide strokes: points within h of the path, per pixel.

i128 Cross(i128 ax, i128 ay, i128 bx, i128 by) { return ax * by - ay * bx; }

struct Stroke {
  std::vector<PtU> pts;
  bool closed = false;
  int cap = 0, join = 0;  // cap 0 round, 1 square, 2 flat; join 0 round, 1 bevel, 2 miter
  i64 h = 0;
  std::vector<std::pair<PtU, std::pair<i64, i64>>> extensions;  // square caps of arcs: point, direction
  std::vector<PtU> discs;                                       // extra discs (arc ends)

  // Drops points that repeat their predecessor. InBody depends on this: a segment of length zero
  // makes its terms 0, and with closed ends every sample would then count as covered.
  void Clean() {
    std::vector<PtU> q;
    for (const PtU& p : pts)
      if (q.empty() || !(q.back() == p)) q.push_back(p);
    if (closed && q.size() > 1 && q.back() == q.front()) q.pop_back();
    pts = q;
  }

  bool InDisc(PtU c, i64 sx, i64 sy) const {
    const i128 dx = sx - c.x, dy = sy - c.y;
    return dx * dx + dy * dy <= static_cast<i128>(h) * h;
  }

  // kinds: 0 closed, 1 flat (start inclusive / end exclusive), 2 square
  bool InBody(PtU a, PtU b, int startKind, int endKind, i64 sx, i64 sy) const {
    const i128 dx = b.x - a.x, dy = b.y - a.y, qx = sx - a.x, qy = sy - a.y;
    // The cross and dot products are the distances across and along the segment times its length,
    // so comparing squares with h * h * D avoids roots. For a segment (32, 0) and h = 16, a sample
    // at (0, 16) gives cr = 512 and 512 * 512 = K, just inside.
    const i128 D = dx * dx + dy * dy, K = static_cast<i128>(h) * h * D;
    const i128 cr = Cross(dx, dy, qx, qy);
    if (cr * cr > K) return false;
    const i128 dot = dx * qx + dy * qy;
    if (startKind == 2) {
      if (dot < 0 && dot * dot > K) return false;
    } else if (dot < 0) {
      return false;
    }
    // e tells how far the sample lies past b. A closed end keeps b, a flat one leaves it out, and
    // a square one reaches h further without its far edge.
    const i128 e = dot - D;
    if (endKind == 0) return e <= 0;
    if (endKind == 1) return e < 0;
    return e < 0 || e * e < K;
  }

  bool InJoin(PtU v, i64 d1x, i64 d1y, i64 d2x, i64 d2y, i64 sx, i64 sy) const {
    if (join == 0) return InDisc(v, sx, sy);
    const i128 turn = Cross(d1x, d1y, d2x, d2y);
    if (turn == 0) return false;
    const i128 qx = sx - v.x, qy = sy - v.y;
    // Leaves only the wedge past the end of the first segment and before the start of the second;
    // what lies outside it is left to the bodies.
    if (d1x * qx + d1y * qy < 0) return false;
    if (d2x * qx + d2y * qy > 0) return false;
    if (join == 2 && raster::MiterWithinLimit(d1x, d1y, d2x, d2y)) {
      const i128 sg = turn > 0 ? 1 : -1;
      for (int k = 0; k < 2; ++k) {
        const i128 ex = k ? d2x : d1x, ey = k ? d2y : d1y;
        // e is positive on the outer side of the turn, where the sample must stay within h of both
        // segments' lines; the two limits together form the miter's point.
        const i128 e = -sg * Cross(ex, ey, qx, qy);
        if (e > 0 && e * e > static_cast<i128>(h) * h * (ex * ex + ey * ey)) return false;
      }
      return true;
    }
    raster::HalfPlane hp;
    if (!raster::BevelPlane(v, d1x, d1y, d2x, d2y, h, hp)) return false;
    return static_cast<i128>(hp.a) * sx + static_cast<i128>(hp.b) * sy <= hp.c;
  }

  bool Covers(i64 sx, i64 sy) const {
    for (const PtU& d : discs)
      if (InDisc(d, sx, sy)) return true;
    for (const auto& [p, d] : extensions) {
      const i128 qx = sx - p.x, qy = sy - p.y,
                 D = static_cast<i128>(d.first) * d.first + static_cast<i128>(d.second) * d.second;
      const i128 K = static_cast<i128>(h) * h * D;
      const i128 cr = Cross(d.first, d.second, qx, qy), dot = d.first * qx + d.second * qy;
      if (cr * cr <= K && dot >= 0 && dot * dot <= K) return true;
    }
    const size_t m = pts.size();
    if (m < 2) return false;
    if (!closed) {
      for (size_t i = 0; i + 1 < m; ++i) {
        // Translates the pen's cap into InBody's end kinds for the two outer ends of the path:
        // square 1 becomes 2, flat 2 becomes 1, and round stays 0 because the discs below supply
        // it. Inner ends are closed, so no gap opens at a vertex.
        const int s = i == 0 ? (cap == 1 ? 2 : cap == 2 ? 1 : 0) : 0;
        const int e = i + 2 == m ? (cap == 1 ? 2 : cap == 2 ? 1 : 0) : 0;
        if (InBody(pts[i], pts[i + 1], s, e, sx, sy)) return true;
      }
      if (cap == 0 && (InDisc(pts[0], sx, sy) || InDisc(pts[m - 1], sx, sy))) return true;
      for (size_t i = 1; i + 1 < m; ++i) {
        if (InJoin(pts[i], pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y, pts[i + 1].x - pts[i].x,
                   pts[i + 1].y - pts[i].y, sx, sy))
          return true;
      }
      return false;
    }
    for (size_t i = 0; i < m; ++i) {
      const PtU a = pts[i], b = pts[(i + 1) % m], pv = pts[(i + m - 1) % m];
      if (InBody(a, b, 0, 0, sx, sy)) return true;
      if (InJoin(a, a.x - pv.x, a.y - pv.y, b.x - a.x, b.y - a.y, sx, sy)) return true;
    }
    return false;
  }
};

PtU Units(i64 x, i64 y, int width) {
  // An even pen has no middle pixel, so its centre moves half a pixel up and left. At x = 5 a
  // width of 2 gives centre 144 and reach 112 to 176, which holds samples 128 and 160, pixels 4
  // and 5; a width of 3 stays at 160 and holds pixels 4, 5 and 6.
  const i64 s = width % 2 == 0 ? kU / 2 : 0;
  return {x * kU - s, y * kU - s};
}

Mask StrokeMask(const Canvas& c, const Stroke& s) {
  Mask m(c);
  ForClip(c, [&](i64 x, i64 y) {
    if (s.Covers(x * kU, y * kU)) m.Set(x, y);
  });
  return m;
}

// --- sets

bool InEllipse(i64 l, i64 t, i64 r, i64 b, i64 x, i64 y) {
  if (r <= l || b <= t) return false;
  // Doubled coordinates keep a centre between two pixels whole. In a 4 by 4 box X runs through -3,
  // -1, 1, 3: pixel (0, 0) gives 288 against 256 and is outside, (1, 0) gives 160 and is inside.
  const i128 W = r - l, H = b - t, X = 2 * x - (l + r - 1), Y = 2 * y - (t + b - 1);
  return X * X * H * H + Y * Y * W * W <= W * W * H * H;
}

bool InRect(i64 l, i64 t, i64 r, i64 b, i64 x, i64 y) { return x >= l && x < r && y >= t && y < b; }

bool InRoundRect(i64 l, i64 t, i64 r, i64 b, i64 ew, i64 eh, i64 x, i64 y) {
  if (!InRect(l, t, r, b, x, y)) return false;
  const i64 W = r - l, H = b - t;
  ew = std::clamp<i64>(ew, 0, W);
  eh = std::clamp<i64>(eh, 0, H);
  if (ew < 1 || eh < 1) return true;
  const i64 hx = (ew + 1) / 2, hy = (eh + 1) / 2;
  i64 ey;
  // Moves the row into one ellipse at the top left instead of testing four. With a box height of
  // 20 and eh = 8, the last row, 19, becomes row 7, the ellipse's last. Rows between the corners
  // are full.
  if (y - t < hy) {
    ey = y;
  } else if (b - 1 - y < hy) {
    ey = y - (H - eh);
  } else {
    return true;
  }
  if (x - l < hx) return InEllipse(l, t, l + ew, t + eh, x, ey);
  if (r - 1 - x < hx) return InEllipse(l, t, l + ew, t + eh, x - (W - ew), ey);
  // Between the corners the row is filled only if the ellipse has some pixel in it. A 2 by 10
  // ellipse has none in its first row (424 against 400), so that whole row stays out.
  for (i64 ex = l; ex < l + ew; ++ex)
    if (InEllipse(l, t, l + ew, t + eh, ex, ey)) return true;
  return false;
}

template <class In>
bool ThinBorder(In in, i64 x, i64 y) {
  return in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1));
}

enum class Mode { Full, Intersect, Union, Half };

// Tests a pixel against two rays from the centre. scale must match ax and ay: 1 for a centre on a
// pixel, 2 for the doubled centre that may lie between pixels. A cross product of 0 counts as
// inside.
bool InSector(Mode mode, i64 scale, i64 ax, i64 ay, i64 r1x, i64 r1y, i64 r2x, i64 r2y, i64 x, i64 y) {
  const i128 qx = static_cast<i128>(scale) * x - ax, qy = static_cast<i128>(scale) * y - ay;
  const bool c1 = raster::CrossM(r1x, r1y, qx, qy) >= 0, c2 = raster::CrossM(qx, qy, r2x, r2y) >= 0;
  switch (mode) {
    case Mode::Full: return true;
    case Mode::Intersect: return c1 && c2;
    case Mode::Union: return c1 || c2;
    case Mode::Half: return c1;
  }
  return false;
}

Mode ModeOf(raster::Sweep s) {
  return s == raster::Sweep::Small   ? Mode::Intersect
         : s == raster::Sweep::Large ? Mode::Union
         : s == raster::Sweep::Half  ? Mode::Half
                                     : Mode::Full;
}

void Paint(Canvas& c, const Mask* pen, COLORREF penColor, const Mask* fill, COLORREF fillColor) {
  ForClip(c, [&](i64 x, i64 y) {
    if (pen && pen->Get(x, y)) {
      c.At(static_cast<int>(x), static_cast<int>(y)) = penColor & 0xFFFFFF;
    } else if (fill && fill->Get(x, y)) {
      c.At(static_cast<int>(x), static_cast<int>(y)) = fillColor & 0xFFFFFF;
    }
  });
}

// Paints a thin (possibly dashed) segment directly.
void PaintThin(Canvas& c, const PenInfo& pi, COLORREF color, i64 ax, i64 ay, i64 bx, i64 by, bool includeEnd,
               i64 dashPos) {
  const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
  const i64 lo = xMajor ? c.clip.Left : c.clip.Top, hi = (xMajor ? c.clip.Right : c.clip.Bottom) - 1;
  ThinLine(ax, ay, bx, by, includeEnd, lo, hi, [&](i64 i, i64 x, i64 y) {
    if (!InClip(c, x, y)) return;
    // i counts from the true start of the segment and dashPos carries the steps of the segments
    // before it. A transparent background leaves gap pixels as they were.
    if (DashOn(pi.dash, dashPos + i)) {
      c.At(static_cast<int>(x), static_cast<int>(y)) = color & 0xFFFFFF;
    } else if (c.opaque) {
      c.At(static_cast<int>(x), static_cast<int>(y)) = c.bk & 0xFFFFFF;
    }
  });
}

void ThinMask(const Canvas& c, Mask& m, i64 ax, i64 ay, i64 bx, i64 by, bool includeEnd) {
  const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
  const i64 lo = xMajor ? c.clip.Left : c.clip.Top, hi = (xMajor ? c.clip.Right : c.clip.Bottom) - 1;
  ThinLine(ax, ay, bx, by, includeEnd, lo, hi, [&](i64, i64 x, i64 y) {
    if (InClip(c, x, y)) m.Set(x, y);
  });
}

Stroke PathStroke(const std::vector<POINT>& pts, const Canvas& c, const PenInfo& pi, bool closed) {
  Stroke s;
  for (const POINT& p : pts) s.pts.push_back(Units(p.X + c.ox, p.Y + c.oy, pi.width));
  s.closed = closed;
  s.cap = pi.cap;
  s.join = pi.join;
  s.h = 16 * static_cast<i64>(pi.width);
  s.Clean();
  return s;
}

void Order(int& l, int& t, int& r, int& b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
}

// Box shapes given as a membership test of the box set at a size.
template <class InShape>
void BoxShape(Canvas& c, const Pen& pen, const Brush& brush, i64 l, i64 t, i64 r, i64 b, InShape in) {
  const PenInfo pi = Interpret(pen);
  if (r <= l || b <= t) return;
  // Without a pen the box ends one pixel earlier at the right and bottom: a box from 0 to 10 fills
  // pixels 0 to 8.
  if (pi.null) {
    if (brush.hollow) return;
    Mask fill(c);
    ForClip(c, [&](i64 x, i64 y) {
      if (in(l, t, r - 1, b - 1, 0, x, y)) fill.Set(x, y);
    });
    Paint(c, nullptr, 0, &fill, brush.color);
    return;
  }
  Mask line(c), fill(c);
  if (pi.width == 1) {
    ForClip(c, [&](i64 x, i64 y) {
      auto inBox = [&](i64 px, i64 py) { return in(l, t, r, b, 0, px, py); };
      if (ThinBorder(inBox, x, y)) {
        line.Set(x, y);
      } else if (inBox(x, y)) {
        fill.Set(x, y);
      }
    });
  } else {
    // k is how far the pen reaches beyond the box. A width of 5 gives k = 2, so the ring covers l
    // - 2 to l + 2 on the left and r - 3 to r + 1 on the right, centred on the edge pixels. An
    // inside-frame pen has k = 0 and stays in the box.
    const i64 k = pi.inside ? 0 : pi.width / 2, w = pi.width;
    ForClip(c, [&](i64 x, i64 y) {
      // The ring is the outer shape less the inner one. The fifth argument tells how much the box
      // grew, so that rounded corners can grow with it. If the pen leaves no inner box, the whole
      // outer shape becomes pen.
      if (in(l - k, t - k, r + k, b + k, 2 * k, x, y) &&
          !in(l - k + w, t - k + w, r + k - w, b + k - w, 2 * k - 2 * w, x, y)) {
        line.Set(x, y);
      } else if (in(l, t, r, b, 0, x, y)) {
        fill.Set(x, y);
      }
    });
  }
  Paint(c, &line, pen.color, brush.hollow ? nullptr : &fill, brush.color);
}

}  // namespace

void LineTo(Canvas& c, const Pen& pen, POINT from, POINT to) { Polyline(c, pen, {from, to}); }

void Polyline(Canvas& c, const Pen& pen, const std::vector<POINT>& pts) {
  const PenInfo pi = Interpret(pen);
  if (pi.null || pts.size() < 2) return;
  if (pi.width == 1) {
    i64 pos = 0;
    // Segments leave out their end pixel, so the segment that starts at a shared vertex draws it,
    // and the last point stays undrawn. pos runs on over the vertices to continue the dash
    // pattern.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const i64 ax = pts[i].X + c.ox, ay = pts[i].Y + c.oy, bx = pts[i + 1].X + c.ox, by = pts[i + 1].Y + c.oy;
      PaintThin(c, pi, pen.color, ax, ay, bx, by, false, pos);
      pos += std::max(std::abs(bx - ax), std::abs(by - ay));
    }
    return;
  }
  const Mask m = StrokeMask(c, PathStroke(pts, c, pi, false));
  Paint(c, &m, pen.color, nullptr, 0);
}

void Polygon(Canvas& c, const Pen& pen, const Brush& brush, const std::vector<POINT>& pts, bool winding) {
  const PenInfo pi = Interpret(pen);
  if (pts.size() < 2) return;
  const size_t n = pts.size();
  Mask line(c), fill(c);
  if (!pi.null) {
    if (pi.width == 1) {
      bool any = false;
      for (size_t i = 0; i < n; ++i) {
        const POINT a = pts[i], b = pts[(i + 1) % n];
        any = any || a.X != b.X || a.Y != b.Y;
        ThinMask(c, line, a.X + c.ox, a.Y + c.oy, b.X + c.ox, b.Y + c.oy, false);
      }
      if (!any && InClip(c, pts[0].X + c.ox, pts[0].Y + c.oy)) line.Set(pts[0].X + c.ox, pts[0].Y + c.oy);
    } else {
      line = StrokeMask(c, PathStroke(pts, c, pi, true));
    }
  }
  if (!brush.hollow) {
    ForClip(c, [&](i64 x, i64 y) {
      int wn = 0, crossings = 0;
      for (size_t i = 0; i < n; ++i) {
        i64 x0 = pts[i].X + c.ox, y0 = pts[i].Y + c.oy, x1 = pts[(i + 1) % n].X + c.ox, y1 = pts[(i + 1) % n].Y + c.oy;
        // Horizontal edges are skipped, and the others cover y0 but not y1, so a vertex where one
        // edge ends and the next goes on downwards is counted once.
        if (y0 == y1) continue;
        int dir = 1;
        if (y0 > y1) {
          std::swap(x0, x1);
          std::swap(y0, y1);
          dir = -1;
        }
        if (y < y0 || y >= y1) continue;
        // The edge crosses row y at or left of x: x (y1 - y0) >= x0 (y1 - y0) + (y - y0)(x1 - x0).
        if (static_cast<i128>(x) * (y1 - y0) >=
            static_cast<i128>(x0) * (y1 - y0) + static_cast<i128>(y - y0) * (x1 - x0)) {
          wn += dir;
          ++crossings;
        }
      }
      if ((winding ? wn != 0 : crossings % 2 == 1) && !line.Get(x, y)) fill.Set(x, y);
    });
  }
  const bool dashed = !pi.null && pi.width == 1 && pi.dash != PS_SOLID && pi.dash != PS_INSIDEFRAME;
  // A dashed line is not painted from its mask, yet the mask has already kept the fill off it;
  // with a transparent background the gaps show what was there before.
  Paint(c, dashed || pi.null ? nullptr : &line, pen.color, brush.hollow ? nullptr : &fill, brush.color);
  if (dashed) {
    i64 pos = 0;
    for (size_t i = 0; i < n; ++i) {
      const i64 ax = pts[i].X + c.ox, ay = pts[i].Y + c.oy, bx = pts[(i + 1) % n].X + c.ox,
                by = pts[(i + 1) % n].Y + c.oy;
      PaintThin(c, pi, pen.color, ax, ay, bx, by, false, pos);
      pos += std::max(std::abs(bx - ax), std::abs(by - ay));
    }
  }
}

void Rectangle(Canvas& c, const Pen& pen, const Brush& brush, int l, int t, int r, int b) {
  Order(l, t, r, b);
  const PenInfo pi = Interpret(pen);
  const i64 L = l + c.ox, T = t + c.oy, R = r + c.ox, B = b + c.oy;
  if (R <= L || B <= T) return;
  if (!pi.null && pi.width == 1 && pi.dash != PS_SOLID && pi.dash != PS_INSIDEFRAME) {
    Mask fill(c);
    ForClip(c, [&](i64 x, i64 y) {
      if (InRect(L + 1, T + 1, R - 1, B - 1, x, y)) fill.Set(x, y);
    });
    const i64 cx[5] = {L, R - 1, R - 1, L, L}, cy[5] = {T, T, B - 1, B - 1, T};
    i64 pos = 0;
    for (int i = 0; i < 4; ++i) {
      PaintThin(c, pi, pen.color, cx[i], cy[i], cx[i + 1], cy[i + 1], false, pos);
      pos += std::max(std::abs(cx[i + 1] - cx[i]), std::abs(cy[i + 1] - cy[i]));
    }
    // In a box of one pixel the four sides have no length and paint nothing, so the pixel is set
    // directly.
    if (R - L == 1 && B - T == 1 && InClip(c, L, T))
      c.At(static_cast<int>(L), static_cast<int>(T)) = pen.color & 0xFFFFFF;
    if (!brush.hollow) Paint(c, nullptr, 0, &fill, brush.color);
    return;
  }
  BoxShape(c, pen, brush, L, T, R, B,
           [](i64 l_, i64 t_, i64 r_, i64 b_, i64, i64 x, i64 y) { return InRect(l_, t_, r_, b_, x, y); });
}

void Ellipse(Canvas& c, const Pen& pen, const Brush& brush, int l, int t, int r, int b) {
  Order(l, t, r, b);
  BoxShape(c, pen, brush, l + c.ox, t + c.oy, r + c.ox, b + c.oy,
           [](i64 l_, i64 t_, i64 r_, i64 b_, i64, i64 x, i64 y) { return InEllipse(l_, t_, r_, b_, x, y); });
}

void RoundRect(Canvas& c, const Pen& pen, const Brush& brush, int l, int t, int r, int b, int cw, int ch) {
  Order(l, t, r, b);
  const i64 ew = std::min<i64>(std::abs(cw), r - l), eh = std::min<i64>(std::abs(ch), b - t);
  // Decided before any growth: the grow of a wide pen would otherwise round the outer corners of a
  // box that was asked for with square ones.
  const bool round = ew > 0 && eh > 0;
  BoxShape(c, pen, brush, l + c.ox, t + c.oy, r + c.ox, b + c.oy,
           [&](i64 l_, i64 t_, i64 r_, i64 b_, i64 grow, i64 x, i64 y) {
             return InRoundRect(l_, t_, r_, b_, round ? ew + grow : 0, round ? eh + grow : 0, x, y);
           });
}

void ArcShape(Canvas& c, ArcKind kind, const Pen& pen, const Brush& brush0, int l, int t, int r, int b, int x3, int y3,
              int x4, int y4) {
  Order(l, t, r, b);
  const PenInfo pi = Interpret(pen);
  const Brush brush = kind == ArcKind::Arc ? Brush{true, 0} : brush0;
  if (kind == ArcKind::Arc && pi.null) return;
  i64 L = l + c.ox, T = t + c.oy, R = r + c.ox, B = b + c.oy;
  if (R <= L || B <= T) return;
  const i64 X3 = x3 + c.ox, Y3 = y3 + c.oy, X4 = x4 + c.ox, Y4 = y4 + c.oy;
  const bool wide = !pi.null && pi.width > 1;
  i64 sl = L, st = T, sr = R, sb = B;  // the shape's box
  if (pi.null) {
    sr -= 1;
    sb -= 1;
    if (sr <= sl || sb <= st) return;
  }
  const i64 cx2 = sl + sr - 1, cy2 = st + sb - 1;
  i64 r1x = 2 * X3 - cx2, r1y = 2 * Y3 - cy2, r2x = 2 * X4 - cx2, r2y = 2 * Y4 - cy2;
  raster::NormalizeRay(r1x, r1y);
  raster::NormalizeRay(r2x, r2y);
  const raster::Sweep sweep = raster::ClassifySweep(r1x, r1y, r2x, r2y);
  if (sweep == raster::Sweep::Full) {
    Ellipse(c, pen, brush, l, t, r, b);
    return;
  }
  auto inShape = [&](i64 x, i64 y) { return InEllipse(sl, st, sr, sb, x, y); };
  Mask line(c), fill(c);
  if (!wide) {
    i64 sx, sy, ex, ey;
    raster::ArcEndPixel(sl, st, sr, sb, r1x, r1y, sx, sy);
    raster::ArcEndPixel(sl, st, sr, sb, r2x, r2y, ex, ey);
    // The sector is measured from the centre pixel to the actual end pixels and not along the
    // exact rays, so the arc's ends match the straight lines drawn to them.
    const i64 ccx = FloorDiv(sl + sr, 2), ccy = FloorDiv(st + sb, 2);
    i64 s1x = sx - ccx, s1y = sy - ccy, s2x = ex - ccx, s2y = ey - ccy;
    if (s1x == 0 && s1y == 0) {
      s1x = r1x;
      s1y = r1y;
    }
    if (s2x == 0 && s2y == 0) {
      s2x = r2x;
      s2y = r2y;
    }
    Mode mode = ModeOf(sweep);
    // Rounding to pixels can bend a half turn slightly, so it is classified anew. If the result
    // then reads as Full, the half-plane test is kept.
    if (sweep == raster::Sweep::Half) mode = ModeOf(raster::ClassifySweep(s1x, s1y, s2x, s2y));
    if (mode == Mode::Full) mode = Mode::Half;
    auto inSector = [&](i64 x, i64 y) { return InSector(mode, 1, ccx, ccy, s1x, s1y, s2x, s2y, x, y); };
    if (!pi.null) {
      ForClip(c, [&](i64 x, i64 y) {
        if (ThinBorder(inShape, x, y) && inSector(x, y)) line.Set(x, y);
      });
      if (kind == ArcKind::Pie) {
        ThinMask(c, line, ccx, ccy, sx, sy, true);
        ThinMask(c, line, ex, ey, ccx, ccy, true);
      } else if (kind == ArcKind::Chord) {
        ThinMask(c, line, sx, sy, ex, ey, true);
      }
    }
    if (!brush.hollow) {
      ForClip(c, [&](i64 x, i64 y) {
        if (!inShape(x, y) || line.Get(x, y)) return;
        bool in = true;
        if (kind == ArcKind::Pie) {
          in = inSector(x, y);
        } else if (sx == ex && sy == ey) {
          in = sweep != raster::Sweep::Small;
        } else {
          in = raster::CrossM(ex - sx, ey - sy, x - sx, y - sy) <= 0;
        }
        if (in) fill.Set(x, y);
      });
    }
    Paint(c, pi.null ? nullptr : &line, pen.color, brush.hollow ? nullptr : &fill, brush.color);
    return;
  }
  const i64 w = pi.width, k = pi.inside ? 0 : w / 2;
  const Mode mode = ModeOf(sweep);
  auto inSector = [&](i64 x, i64 y) { return InSector(mode, 2, cx2, cy2, r1x, r1y, r2x, r2y, x, y); };
  // Size of the ellipse along the middle of the pen: for a box 100 wide, a width of 5 gives 100 +
  // 4 - 5 = 99 and a width of 4 gives 100.
  const i64 a2 = (R - L) + 2 * k - w, b2 = (B - T) + 2 * k - w;
  const PtU p1 = raster::CurvePointUnits(cx2, cy2, a2, b2, r1x, r1y);
  const PtU p2 = raster::CurvePointUnits(cx2, cy2, a2, b2, r2x, r2y);
  Stroke s;
  s.h = 16 * w;
  s.join = pi.join;
  s.cap = 0;
  if (kind == ArcKind::Arc) {
    if (pi.cap == 0) {
      s.discs = {p1, p2};
    } else if (pi.cap == 1) {
      long double X, Y;
      i64 dx, dy;
      raster::RayOnEllipse(a2, b2, r1x, r1y, X, Y);
      if (raster::SquareCapDirection(a2, b2, X, Y, true, dx, dy)) s.extensions.push_back({p1, {dx, dy}});
      raster::RayOnEllipse(a2, b2, r2x, r2y, X, Y);
      if (raster::SquareCapDirection(a2, b2, X, Y, false, dx, dy)) s.extensions.push_back({p2, {dx, dy}});
    }
  } else if (kind == ArcKind::Pie) {
    // The centre is doubled already, so a factor of 16 gives 32 units per pixel. The path stays
    // open, with round ends where it meets the arc and the pen's join at the centre.
    s.pts = {p2, {16 * cx2, 16 * cy2}, p1};
  } else {
    s.pts = {p2, p1};
    // Clean reduces equal points to one, which Covers would ignore as a path, so a disc stands in
    // for the chord.
    if (p1 == p2) s.discs = {p1};
  }
  s.Clean();
  ForClip(c, [&](i64 x, i64 y) {
    const bool ring =
        InEllipse(L - k, T - k, R + k, B + k, x, y) && !InEllipse(L - k + w, T - k + w, R + k - w, B + k - w, x, y);
    if ((ring && inSector(x, y)) || s.Covers(x * kU, y * kU)) {
      line.Set(x, y);
      return;
    }
    if (brush.hollow || !inShape(x, y)) return;
    bool in;
    if (kind == ArcKind::Pie) {
      in = inSector(x, y);
    } else if (p1 == p2) {
      in = sweep != raster::Sweep::Small;
    } else {
      in = raster::CrossM(p2.x - p1.x, p2.y - p1.y, x * kU - p1.x, y * kU - p1.y) <= 0;
    }
    if (in) fill.Set(x, y);
  });
  Paint(c, &line, pen.color, brush.hollow ? nullptr : &fill, brush.color);
}

// Finds the four-connected region around the start and paints it. With surface set the region
// consists of pixels in color, otherwise color acts as its border. False means the start is
// outside the clip or not in the region.
bool FloodFill(Canvas& c, const Brush& brush, int x, int y, COLORREF color, bool surface) {
  const int px = x + c.ox, py = y + c.oy;
  if (!InClip(c, px, py)) return false;
  color &= 0xFFFFFF;
  auto inRegion = [&](int qx, int qy) { return surface ? c.At(qx, qy) == color : c.At(qx, qy) != color; };
  if (!inRegion(px, py)) return false;
  std::vector<uint8_t> seen(c.px.size(), 0);
  std::deque<POINT> todo{{px, py}};
  std::vector<POINT> region;
  seen[static_cast<size_t>(py * c.width + px)] = 1;
  while (!todo.empty()) {
    const POINT p = todo.front();
    todo.pop_front();
    region.push_back(p);
    const POINT nb[4] = {{p.X - 1, p.Y}, {p.X + 1, p.Y}, {p.X, p.Y - 1}, {p.X, p.Y + 1}};
    for (const POINT& q : nb) {
      if (!InClip(c, q.X, q.Y)) continue;
      const size_t i = static_cast<size_t>(q.Y * c.width + q.X);
      if (seen[i] || !inRegion(q.X, q.Y)) continue;
      seen[i] = 1;
      todo.push_back(q);
    }
  }
  // Painting waits until the search is over, since inRegion reads the canvas and new colours would
  // change its answers. A hollow brush still returns true.
  if (!brush.hollow)
    for (const POINT& p : region) c.At(p.X, p.Y) = brush.color & 0xFFFFFF;
  return true;
}

}  // namespace ref
