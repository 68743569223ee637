// Box shapes: rectangles, ellipses, rounded rectangles, arcs, pies and
// chords, drawn row by row from exact per-row spans.

#include <algorithm>
#include <vector>

#include "raster/Scan.h"

namespace raster {

// ---------------------------------------------------------------- row sets

EllipseSet::EllipseSet(i64 l_, i64 t_, i64 r_, i64 b_) : l(l_), t(t_), r(r_), b(b_) {
  empty = r <= l || b <= t;
  if (empty) return;
  // Centre of the pixel columns l to r - 1, doubled to stay whole: l = 0, r = 4 gives cx2 = 3,
  // meaning 1.5.
  cx2 = l + r - 1;
  cy2 = t + b - 1;
  const u128 W = static_cast<u128>(r - l), H = static_cast<u128>(b - t);
  w2 = W * W;
  h2 = H * H;
}

// Finds the run by solving the ellipse equation in doubled coordinates relative to the centre. For
// the box 0, 0, 4, 4 at y = 0: Y = -3, q = 16 * (16 - 9) / 16 = 7, root 2, lowered to 1 to match
// the odd cx2, so the run is columns 1 to 2. At y = 1, q = 15 gives root 3 and columns 0 to 3.
bool EllipseSet::Row(i64 y, i64& L, i64& R) const {
  if (empty || y < t || y >= b) return false;
  const i64 Y = 2 * y - cy2;
  const u128 y2 = static_cast<u128>(static_cast<i128>(Y) * Y);
  if (y2 > h2) return false;
  const u128 q = w2 * (h2 - y2) / h2;  // X^2 H^2 <= W^2 (H^2 - Y^2)
  i64 xm = static_cast<i64>(ISqrt(q));
  if ((xm ^ cx2) & 1) --xm;  // X has the parity of cx2
  // A row inside the box can still be empty: a 2 by 10 ellipse at 0, 0 has Y = -9 and q = 0 in its
  // top row, and the parity step then makes xm -1.
  if (xm < 0) return false;
  L = (cx2 - xm) / 2;
  R = (cx2 + xm) / 2;
  return true;
}

RoundRectSet::RoundRectSet(i64 l_, i64 t_, i64 r_, i64 b_, i64 ew_, i64 eh_) : l(l_), t(t_), r(r_), b(b_) {
  empty = r <= l || b <= t;
  if (empty) return;
  ew = std::clamp<i64>(ew_, 0, r - l);
  eh = std::clamp<i64>(eh_, 0, b - t);
  // Without a corner in either direction the shape is a plain rectangle, and Row tests ew == 0 for
  // that. An inner contour whose corners shrink below one pixel ends up here too.
  if (ew < 1 || eh < 1) {
    ew = eh = 0;
    return;
  }
  corner = EllipseSet(l, t, l + ew, t + eh);
}

// One ellipse serves all four corners: rows near the top read it directly, rows near the bottom
// read its lower half. For a 10 by 10 box at 0, 0 with 4 by 4 corners, half = 2: row 0 gets 1 to 2
// from the ellipse and its right end moves by 10 - 4, giving 1 to 8, and row 9 maps to ellipse row
// 3.
bool RoundRectSet::Row(i64 y, i64& L, i64& R) const {
  if (empty || y < t || y >= b) return false;
  if (ew == 0) {
    L = l;
    R = r - 1;
    return true;
  }
  const i64 half = (eh + 1) / 2;
  i64 ey;
  if (y - t < half) {
    ey = y;
  } else if (b - 1 - y < half) {
    ey = y - ((b - t) - eh);
  } else {
    L = l;
    R = r - 1;
    return true;
  }
  if (!corner.Row(ey, L, R)) return false;
  R += (r - l) - ew;
  return true;
}

// ---------------------------------------------------------------- sectors, half-planes

void Sector::Row(i64 y, i64 cl, i64 cr, IvList& out) const {
  if (mode == Mode::Full) {
    out.push_back({cl, cr});
    return;
  }
  // The tests use q = scale * (x, y) - (ax, ay), so a doubled centre goes with scale 2. The sector
  // turns counterclockwise on screen from r1 to r2. With scale 1, apex 0, 0, r1 = (1, 0) and r2 =
  // (0, -1), row y = -1 passes H1 for all x and H2 for x >= 0, the upper right quarter; row y = 1
  // fails H1.
  const i128 qy = static_cast<i128>(scale) * y - ay;
  // H1: crossM(r1, q) >= 0  <=>  -r1y * s * x <= -(r1y * ax + r1x * qy)
  i64 lo1 = cl, hi1 = cr;
  const bool h1 = ApplyBound(-static_cast<i128>(r1y) * scale, -(static_cast<i128>(r1y) * ax + r1x * qy), lo1, hi1);
  if (mode == Mode::Half) {
    if (h1) out.push_back({lo1, hi1});
    return;
  }
  // H2: crossM(q, r2) >= 0  <=>  r2y * s * x <= r2x * qy + r2y * ax
  i64 lo2 = cl, hi2 = cr;
  const bool h2 = ApplyBound(static_cast<i128>(r2y) * scale, r2x * qy + static_cast<i128>(r2y) * ax, lo2, hi2);
  if (mode == Mode::Intersect) {
    const i64 lo = std::max(lo1, lo2), hi = std::min(hi1, hi2);
    if (h1 && h2 && lo <= hi) out.push_back({lo, hi});
    return;
  }
  // Union of the half-planes. The list may already hold runs, hence the start index. The two new
  // ones are put in order and merged when they overlap or touch, as with {0, 4} and {5, 9}, which
  // become {0, 9}.
  const size_t at = out.size();
  if (h1) out.push_back({lo1, hi1});
  if (h2) out.push_back({lo2, hi2});
  if (out.size() - at == 2 && out[at].a > out[at + 1].a) std::swap(out[at], out[at + 1]);
  if (out.size() - at == 2 && out[at + 1].a <= out[at].b + 1) {
    out[at].b = std::max(out[at].b, out[at + 1].b);
    out.pop_back();
  }
}

// Narrows the row to a * X + b * Y <= c, where X and Y are pixel coordinates times scale. RunCurve
// reads xa and xb only after a true result.
bool Linear::Row(i64 y, i64 cl, i64 cr, i64& xa, i64& xb) const {
  xa = cl;
  xb = cr;
  return ApplyBound(static_cast<i128>(hp.a) * scale, hp.c - static_cast<i128>(hp.b) * scale * y, xa, xb);
}

// ---------------------------------------------------------------- the row loop

namespace {

template <class Set>
struct CurveJob {
  const Set* box = nullptr;    // the filled shape; a thin outline is its border
  const Set* outer = nullptr;  // a wide outline: outer less inner
  const Set* inner = nullptr;
  bool thin = false;
  const Sector* curveSector = nullptr;
  const Sector* fillSector = nullptr;
  const Linear* fillPlane = nullptr;
  bool noFill = false;
  std::vector<Piece>* pieces = nullptr;
};

// Spans of a one-run-per-row set for rows y - 1, y, y + 1, moving down.
template <class Set>
struct RowWindow {
  const Set& set;
  bool ok[3] = {false, false, false};
  i64 L[3] = {0, 0, 0}, R[3] = {0, 0, 0};
  explicit RowWindow(const Set& s, i64 y) : set(s) {
    for (int k = 0; k < 3; ++k) ok[k] = set.Row(y - 1 + k, L[k], R[k]);
  }
  // Must be called once per row in order: it reuses two known runs and evaluates one new row.
  void Advance(i64 y) {  // now centred on y
    for (int k = 0; k < 2; ++k) {
      ok[k] = ok[k + 1];
      L[k] = L[k + 1];
      R[k] = R[k + 1];
    }
    ok[2] = set.Row(y + 1, L[2], R[2]);
  }
};

// Compacts in place. w never passes the index being read, and a and b are taken before the write.
void ClipTo(IvList& v, i64 cl, i64 cr) {
  size_t w = 0;
  for (const Iv& s : v) {
    const i64 a = std::max(s.a, cl), b = std::min(s.b, cr);
    if (a <= b) v[w++] = {a, b};
  }
  v.resize(w);
}

// Runs here include both ends while Span takes an exclusive end, hence b + 1. Clipping comes
// before the narrowing to int.
void Paint(const PaintTarget& t, i64 y, i64 a, i64 b, i64 cl, i64 cr) {
  a = std::max(a, cl);
  b = std::min(b, cr);
  if (a <= b) t.Span(static_cast<int>(y), static_cast<int>(a), static_cast<int>(b + 1));
}

// A whole closed shape (no sector, no extra pieces): each row's outline is at
// most two runs and the fill is the rest of the shape's run, painted directly.
template <class Set>
void RunPlainCurve(const Painter& p, const CurveJob<Set>& job, i64 top, i64 bottom, bool drawOutline, bool drawFill) {
  const i64 cl = p.clip.Left, cr = p.clip.Right - 1;
  if (!drawOutline) {
    for (i64 y = top; y <= bottom; ++y) {
      i64 L, R;
      if (job.box->Row(y, L, R)) Paint(*p.brush, y, L, R, cl, cr);
    }
    return;
  }
  if (job.thin) {
    RowWindow<Set> win(*job.box, top);
    for (i64 y = top; y <= bottom; ++y) {
      if (y != top) win.Advance(y);
      if (!win.ok[1]) continue;
      const i64 L = win.L[1], R = win.R[1];
      i64 il = L + 1, ir = R - 1;
      // A pixel is interior when its left, right, upper and lower neighbours all belong to the
      // shape; the rest is outline. In the 4 by 4 ellipse at 0, 0, row 1 spans 0 to 3 with 1 to 2
      // above and 0 to 3 below, so il = 1 and ir = 2: the pen gets 0 and 3, the brush 1 to 2. With
      // no run above or below, the row is all outline.
      if (win.ok[0] && win.ok[2]) {
        il = std::max({il, win.L[0], win.L[2]});
        ir = std::min({ir, win.R[0], win.R[2]});
      } else {
        ir = il - 1;
      }
      if (il > ir) {
        Paint(*p.pen, y, L, R, cl, cr);
        continue;
      }
      Paint(*p.pen, y, L, il - 1, cl, cr);
      Paint(*p.pen, y, ir + 1, R, cl, cr);
      if (drawFill) Paint(*p.brush, y, il, ir, cl, cr);
    }
    return;
  }
  for (i64 y = top; y <= bottom; ++y) {
    // The outline: the outer run less the inner one (up to two runs).
    i64 o[2][2];
    int n = 0;
    i64 L, R;
    if (job.outer->Row(y, L, R)) {
      i64 iL, iR;
      // An inner run that is absent or clear of the outer one cuts nothing, so a pen too wide to
      // leave a hole paints solid.
      if (job.inner->Row(y, iL, iR) && iL <= iR && iL <= R && iR >= L) {
        if (iL > L) o[n][0] = L, o[n][1] = iL - 1, ++n;
        if (iR < R) o[n][0] = iR + 1, o[n][1] = R, ++n;
      } else {
        o[n][0] = L, o[n][1] = R, ++n;
      }
    }
    for (int k = 0; k < n; ++k) Paint(*p.pen, y, o[k][0], o[k][1], cl, cr);
    if (!drawFill) continue;
    i64 bL, bR;
    if (!job.box->Row(y, bL, bR)) continue;
    // The fill: the shape's run less the outline runs (sorted, disjoint).
    i64 from = bL;
    // In a middle row of a 10-wide rectangle at 0 with a 3-wide pen, the outline is -1 to 1 and 8
    // to 10. from goes from 0 to 2, then 2 to 7 is filled and from becomes 11, past bR = 9.
    for (int k = 0; k < n && from <= bR; ++k) {
      if (o[k][1] < from) continue;
      if (o[k][0] > bR) break;
      if (o[k][0] > from) Paint(*p.brush, y, from, o[k][0] - 1, cl, cr);
      from = std::max(from, o[k][1] + 1);
    }
    if (from <= bR) Paint(*p.brush, y, from, bR, cl, cr);
  }
}

template <class Set>
void RunCurve(const Painter& p, const CurveJob<Set>& job) {
  if (p.clip.IsEmpty()) return;
  const bool drawOutline = p.pen != nullptr;
  const bool drawFill = p.brush != nullptr && !job.noFill && job.box && !job.box->empty;
  if (!drawOutline && !drawFill) return;
  i64 top = INT64_MAX, bottom = INT64_MIN;
  auto take = [&](i64 a, i64 b) {
    top = std::min(top, a);
    bottom = std::max(bottom, b);
  };
  if (job.box && !job.box->empty) take(job.box->Top(), job.box->Bottom());
  if (drawOutline && job.outer && !job.outer->empty) take(job.outer->Top(), job.outer->Bottom());
  std::vector<Piece> none;
  PieceSweep sweep(drawOutline && job.pieces ? *job.pieces : none);
  if (!sweep.Empty()) take(sweep.Top(), sweep.Bottom());
  top = std::max<i64>(top, p.clip.Top);
  bottom = std::min<i64>(bottom, p.clip.Bottom - 1);
  if (top > bottom) return;
  const i64 cl = p.clip.Left, cr = p.clip.Right - 1;

  if (!job.curveSector && !job.fillSector && !job.fillPlane && sweep.Empty()) {
    RunPlainCurve(p, job, top, bottom, drawOutline, drawFill);
    return;
  }

  // Kept between calls to reuse capacity. There is one set per thread and per Set type, so a paint
  // target must not start another curve of the same type from inside Span.
  static thread_local RowScratch scratch;
  IvList& line = scratch.a;
  IvList& fill = scratch.b;
  IvList& tmp = scratch.c;
  IvList& sec = scratch.d;
  IvList& out = scratch.e;

  const Set empty;
  RowWindow<Set> win(job.box && job.thin ? *job.box : empty, top);
  for (i64 y = top; y <= bottom; ++y) {
    if (y != top) win.Advance(y);
    line.clear();
    if (drawOutline) {
      if (job.thin && win.ok[1]) {
        const i64 L = win.L[1], R = win.R[1];
        if (!win.ok[0] || !win.ok[2]) {
          line.push_back({L, R});
        } else {
          const i64 il = std::max({L + 1, win.L[0], win.L[2]}), ir = std::min({R - 1, win.R[0], win.R[2]});
          if (il > ir) {
            line.push_back({L, R});
          } else {
            if (il > L) line.push_back({L, il - 1});
            if (ir < R) line.push_back({ir + 1, R});
          }
        }
      } else if (job.outer) {
        i64 L, R;
        if (job.outer->Row(y, L, R)) {
          i64 iL, iR;
          if (job.inner && job.inner->Row(y, iL, iR) && iL <= iR) {
            if (iL > L) line.push_back({L, std::min(R, iL - 1)});
            if (iR < R) line.push_back({std::max(L, iR + 1), R});
          } else {
            line.push_back({L, R});
          }
        }
      }
      ClipTo(line, cl, cr);
      if (job.curveSector && !line.empty()) {
        sec.clear();
        job.curveSector->Row(y, cl, cr, sec);
        IntersectInto(line, sec, tmp);
        line.swap(tmp);
      }
      // Pieces join after the sector cut, which would otherwise trim caps and radii that reach
      // beyond it. They may overlap the outline runs, so the list is normalized before it is
      // painted and subtracted from the fill.
      sweep.Row(y, cl, cr, line);
      Normalize(line);
      EmitRow(*p.pen, y, line);
    }
    if (drawFill) {
      i64 L, R;
      if (!job.box->Row(y, L, R)) continue;
      L = std::max(L, cl);
      R = std::min(R, cr);
      if (L > R) continue;
      fill.clear();
      fill.push_back({L, R});
      if (job.fillSector) {
        sec.clear();
        job.fillSector->Row(y, cl, cr, sec);
        IntersectInto(fill, sec, tmp);
        fill.swap(tmp);
      }
      if (job.fillPlane && !fill.empty()) {
        i64 a, b;
        sec.clear();
        if (job.fillPlane->Row(y, cl, cr, a, b)) sec.push_back({a, b});
        IntersectInto(fill, sec, tmp);
        fill.swap(tmp);
      }
      if (!line.empty()) {
        SubtractInto(fill, line, out);
        EmitRow(*p.brush, y, out);
      } else {
        EmitRow(*p.brush, y, fill);
      }
    }
  }
}

Box Ordered(Box b) {
  if (b.r < b.l) std::swap(b.l, b.r);
  if (b.b < b.t) std::swap(b.t, b.b);
  return b;
}

bool BoxEmpty(const Box& b) { return b.r <= b.l || b.b <= b.t; }

// Half of the pen outside the box (rounded down), none for PS_INSIDEFRAME.
i64 Outset(const PenShape& pen) { return pen.insideFrame ? 0 : pen.width / 2; }

bool TooLarge(i64 w, i64 h) { return w > kMaxCurveExtent || h > kMaxCurveExtent; }

void SpanClipped(const PaintTarget& t, const TRect& clip, i64 y, i64 x0, i64 x1) {  // inclusive
  if (y < clip.Top || y >= clip.Bottom) return;
  x0 = std::max<i64>(x0, clip.Left);
  x1 = std::min<i64>(x1, clip.Right - 1);
  if (x0 <= x1) t.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1 + 1));
}

void FillBox(const PaintTarget& t, const TRect& clip, i64 l, i64 tp, i64 r, i64 b) {  // r, b exclusive
  const i64 y0 = std::max<i64>(tp, clip.Top), y1 = std::min<i64>(b, clip.Bottom);
  for (i64 y = y0; y < y1; ++y) SpanClipped(t, clip, y, l, r - 1);
}

}  // namespace

// ---------------------------------------------------------------- rectangles

void DrawRectangle(const Painter& p, const PenShape& pen, Box box) {
  box = Ordered(box);
  if (BoxEmpty(box) || p.clip.IsEmpty()) return;
  // Without a pen the last column and row are left out: a box from 0 to 10 fills 0 to 8.
  if (!p.pen) {
    if (p.brush) FillBox(*p.brush, p.clip, box.l, box.t, box.r - 1, box.b - 1);
    return;
  }
  if (pen.Thin()) {
    if (pen.dash != PS_SOLID && pen.dash != PS_INSIDEFRAME) {
      const Pt c[5] = {{box.l, box.t}, {box.r - 1, box.t}, {box.r - 1, box.b - 1}, {box.l, box.b - 1}, {box.l, box.t}};
      // Carries the dash position round the corners, so the pattern runs on clockwise from the top
      // left instead of restarting on each side.
      i64 pos = 0;
      for (int i = 0; i < 4; ++i) {
        const ThinSeg s = ThinSeg::Make(c[i], c[i + 1], false);
        DrawThinSeg(p, s, pen.dash, pos);
        pos += s.n;
      }
      if (box.r - box.l == 1 && box.b - box.t == 1) {
        // A one-pixel box: all four sides have length zero.
        const ThinSeg s = ThinSeg::Make(c[0], c[0], true);
        DrawThinSeg(p, s, PS_SOLID, 0);
      }
      if (p.brush) FillBox(*p.brush, p.clip, box.l + 1, box.t + 1, box.r - 1, box.b - 1);
      return;
    }
    const i64 y0 = std::max<i64>(box.t, p.clip.Top), y1 = std::min<i64>(box.b - 1, p.clip.Bottom - 1);
    for (i64 y = y0; y <= y1; ++y) {
      if (y == box.t || y == box.b - 1 || box.r - box.l <= 2) {
        SpanClipped(*p.pen, p.clip, y, box.l, box.r - 1);
      } else {
        SpanClipped(*p.pen, p.clip, y, box.l, box.l);
        SpanClipped(*p.pen, p.clip, y, box.r - 1, box.r - 1);
        if (p.brush) SpanClipped(*p.brush, p.clip, y, box.l + 1, box.r - 2);
      }
    }
    return;
  }
  // A 3-wide pen gives k = 1: outer grows by 1 and inner shrinks by 2 on every side, a ring of 3.
  // Inside-frame pens have k = 0, so the ring stays within the box. A pen too wide for the box
  // leaves inner empty and the ring solid.
  const i64 k = Outset(pen), w = pen.width;
  const RectSet shape(box.l, box.t, box.r, box.b);
  const RectSet outer(box.l - k, box.t - k, box.r + k, box.b + k);
  const RectSet inner(box.l - k + w, box.t - k + w, box.r + k - w, box.b + k - w);
  CurveJob<RectSet> job;
  job.box = &shape;
  job.outer = &outer;
  job.inner = &inner;
  RunCurve(p, job);
}

void FrameBox(const PaintTarget& t, const TRect& clip, Box box) {
  box = Ordered(box);
  if (BoxEmpty(box) || clip.IsEmpty()) return;
  const i64 y0 = std::max<i64>(box.t, clip.Top), y1 = std::min<i64>(box.b - 1, clip.Bottom - 1);
  for (i64 y = y0; y <= y1; ++y) {
    if (y == box.t || y == box.b - 1 || box.r - box.l <= 2) {
      SpanClipped(t, clip, y, box.l, box.r - 1);
    } else {
      SpanClipped(t, clip, y, box.l, box.l);
      SpanClipped(t, clip, y, box.r - 1, box.r - 1);
    }
  }
}

// ---------------------------------------------------------------- ellipses and rounded rectangles

namespace {

// Shared by ellipses and rounded rectangles. make builds a contour from box edges plus the change
// in its width, which rounded corners must follow: a 3-wide pen passes 2 for the outer contour and
// -4 for the inner. Returns false only for a shape over the size limit; having nothing to draw
// counts as success.
template <class Set, class Make>
bool DrawBoxCurve(const Painter& p, const PenShape& pen, Box box, bool limitBox, Make make) {
  box = Ordered(box);
  if (BoxEmpty(box)) return true;
  const i64 k = p.pen && !pen.Thin() ? Outset(pen) : 0;
  if (limitBox && TooLarge(box.r - box.l + 2 * k, box.b - box.t + 2 * k)) return false;
  if (p.clip.IsEmpty()) return true;
  CurveJob<Set> job;
  if (!p.pen) {
    const Set shape = make(box.l, box.t, box.r - 1, box.b - 1, 0);
    job.box = &shape;
    RunCurve(p, job);
    return true;
  }
  const Set shape = make(box.l, box.t, box.r, box.b, 0);
  job.box = &shape;
  if (pen.Thin()) {
    job.thin = true;
    RunCurve(p, job);
    return true;
  }
  const i64 w = pen.width;
  const Set outer = make(box.l - k, box.t - k, box.r + k, box.b + k, 2 * k);
  const Set inner = make(box.l - k + w, box.t - k + w, box.r + k - w, box.b + k - w, 2 * k - 2 * w);
  job.outer = &outer;
  job.inner = &inner;
  RunCurve(p, job);
  return true;
}

}  // namespace

bool DrawEllipse(const Painter& p, const PenShape& pen, Box box) {
  return DrawBoxCurve<EllipseSet>(p, pen, box, true,
                                  [](i64 l, i64 t, i64 r, i64 b, i64) { return EllipseSet(l, t, r, b); });
}

bool DrawRoundRect(const Painter& p, const PenShape& pen, Box box, i64 cornerW, i64 cornerH) {
  box = Ordered(box);
  const i64 cw = std::min(cornerW < 0 ? -cornerW : cornerW, box.r - box.l);
  const i64 ch = std::min(cornerH < 0 ? -cornerH : cornerH, box.b - box.t);
  // Just the corners are measured, since the straight parts involve no ellipse arithmetic; that is
  // why limitBox is false below.
  if (TooLarge(cw + pen.width, ch + pen.width)) return false;
  return DrawBoxCurve<RoundRectSet>(p, pen, box, false, [cw, ch](i64 l, i64 t, i64 r, i64 b, i64 grow) {
    const i64 ew = cw + grow, eh = ch + grow;
    // A zero corner in either direction stays square on the outer contour too, instead of gaining
    // a radius from grow.
    return RoundRectSet(l, t, r, b, cw > 0 && ch > 0 ? ew : 0, cw > 0 && ch > 0 ? eh : 0);
  });
}

// ---------------------------------------------------------------- arcs, pies, chords

bool DrawArc(const Painter& p, const PenShape& pen, ArcKind kind, Box box, Pt start, Pt end) {
  box = Ordered(box);
  if (BoxEmpty(box)) return true;
  if (kind == ArcKind::Arc && !p.pen) return true;
  const bool wide = p.pen && !pen.Thin();
  const i64 k = wide ? Outset(pen) : 0;
  if (TooLarge(box.r - box.l + 2 * k, box.b - box.t + 2 * k)) return false;
  if (p.clip.IsEmpty()) return true;
  Painter painter = p;
  if (kind == ArcKind::Arc) painter.brush = nullptr;
  Box shapeBox = box;
  if (!p.pen) {
    shapeBox.r -= 1;
    shapeBox.b -= 1;
    if (BoxEmpty(shapeBox)) return true;
  }
  const i64 cx2 = shapeBox.l + shapeBox.r - 1, cy2 = shapeBox.t + shapeBox.b - 1;
  i64 r1x = 2 * start.x - cx2, r1y = 2 * start.y - cy2, r2x = 2 * end.x - cx2, r2y = 2 * end.y - cy2;
  NormalizeRay(r1x, r1y);
  NormalizeRay(r2x, r2y);
  const Sweep sweep = ClassifySweep(r1x, r1y, r2x, r2y);
  // Passes box, not shapeBox: DrawBoxCurve takes off the last row and column itself when there is
  // no pen.
  if (sweep == Sweep::Full) return DrawEllipse(painter, pen, box);  // Arc: painter has no brush

  const EllipseSet shape(shapeBox.l, shapeBox.t, shapeBox.r, shapeBox.b);
  CurveJob<EllipseSet> job;
  job.box = &shape;
  std::vector<Piece> pieces;
  Sector sector;
  Linear plane;

  if (!wide) {
    // Thin outline (or no pen): the sector from the centre pixel through the end pixels.
    job.thin = p.pen != nullptr;
    i64 sx, sy, ex, ey;
    ArcEndPixel(shapeBox.l, shapeBox.t, shapeBox.r, shapeBox.b, r1x, r1y, sx, sy);
    ArcEndPixel(shapeBox.l, shapeBox.t, shapeBox.r, shapeBox.b, r2x, r2y, ex, ey);
    const i64 cx = FloorDiv(shapeBox.l + shapeBox.r, 2), cy = FloorDiv(shapeBox.t + shapeBox.b, 2);
    sector.scale = 1;
    sector.ax = cx;
    sector.ay = cy;
    sector.r1x = sx - cx;
    sector.r1y = sy - cy;
    sector.r2x = ex - cx;
    sector.r2y = ey - cy;
    // An end pixel on the centre pixel gives no direction, so the unrounded ray is used.
    if (sector.r1x == 0 && sector.r1y == 0) {
      sector.r1x = r1x;
      sector.r1y = r1y;
    }
    if (sector.r2x == 0 && sector.r2y == 0) {
      sector.r2x = r2x;
      sector.r2y = r2y;
    }
    if (sweep == Sweep::Small) {
      sector.mode = Sector::Mode::Intersect;
    } else if (sweep == Sweep::Large) {
      sector.mode = Sector::Mode::Union;
    } else {
      // Rounding the ends to pixels can bend a sweep that was neither small nor large, so it is
      // classified again with the rounded rays.
      const Sweep s2 = ClassifySweep(sector.r1x, sector.r1y, sector.r2x, sector.r2y);
      sector.mode = s2 == Sweep::Small   ? Sector::Mode::Intersect
                    : s2 == Sweep::Large ? Sector::Mode::Union
                                         : Sector::Mode::Half;
    }
    job.curveSector = &sector;
    auto thinPiece = [&](Pt a, Pt b) {
      Piece pc;
      pc.kind = Piece::Kind::Thin;
      pc.thin = ThinSeg::Make(a, b, true);
      pc.ymin = pc.thin.Top();
      pc.ymax = pc.thin.Bottom();
      pieces.push_back(pc);
    };
    if (kind == ArcKind::Pie) {
      job.fillSector = &sector;
      thinPiece({cx, cy}, {sx, sy});
      thinPiece({ex, ey}, {cx, cy});
    } else if (kind == ArcKind::Chord) {
      thinPiece({sx, sy}, {ex, ey});
      // A zero-length chord has no side to fill: a small sweep fills nothing, a larger one the
      // whole shape.
      if (sx == ex && sy == ey) {
        job.noFill = sweep == Sweep::Small;
      } else {
        // Beyond the chord: crossM(E - S, q - S) <= 0.
        const i64 dx = ex - sx, dy = ey - sy;
        plane.scale = 1;
        // With S = (0, 5) and E = (10, 5) this is -10 * y <= -50, so rows from 5 down are filled,
        // the side a counterclockwise arc from left to right passes through.
        plane.hp = {dy, -dx, static_cast<i128>(dy) * sx - static_cast<i128>(dx) * sy};
        job.fillPlane = &plane;
      }
    }
    if (p.pen) job.pieces = &pieces;
    RunCurve(painter, job);
    return true;
  }

  // Wide pen: the ring cut exactly along the rays.
  const i64 w = pen.width;
  const EllipseSet outer(box.l - k, box.t - k, box.r + k, box.b + k);
  const EllipseSet inner(box.l - k + w, box.t - k + w, box.r + k - w, box.b + k - w);
  job.outer = &outer;
  job.inner = &inner;
  sector.scale = 2;
  sector.ax = cx2;
  sector.ay = cy2;
  sector.r1x = r1x;
  sector.r1y = r1y;
  sector.r2x = r2x;
  sector.r2y = r2y;
  sector.mode = sweep == Sweep::Small   ? Sector::Mode::Intersect
                : sweep == Sweep::Large ? Sector::Mode::Union
                                        : Sector::Mode::Half;
  job.curveSector = &sector;
  // The pen's centre ellipse and the end points on it.
  const i64 a2 = (box.r - box.l) + 2 * k - w, b2 = (box.b - box.t) + 2 * k - w;
  const PtU p1 = CurvePointUnits(cx2, cy2, a2, b2, r1x, r1y);
  const PtU p2 = CurvePointUnits(cx2, cy2, a2, b2, r2x, r2y);
  StrokeBuilder sb{pieces, HalfWidthUnits(pen.width)};
  if (kind == ArcKind::Arc) {
    // A flat cap needs no piece, as the sector already cuts the ring along the ray.
    if (pen.cap == Cap::Round) {
      sb.Disc(p1);
      sb.Disc(p2);
    } else if (pen.cap == Cap::Square) {
      long double X, Y;
      i64 dx, dy;
      RayOnEllipse(a2, b2, r1x, r1y, X, Y);
      if (SquareCapDirection(a2, b2, X, Y, true, dx, dy)) sb.Extension(p1, dx, dy);
      RayOnEllipse(a2, b2, r2x, r2y, X, Y);
      if (SquareCapDirection(a2, b2, X, Y, false, dx, dy)) sb.Extension(p2, dx, dy);
    }
  } else if (kind == ArcKind::Pie) {
    const PtU c{kHalfUnit * cx2, kHalfUnit * cy2};
    // Runs from the end through the centre to the start, so the pen's join shapes the corner at
    // the centre and round caps cover where the radii meet the ring.
    const PtU path[3] = {p2, c, p1};
    sb.Path(path, 3, false, Cap::Round, pen.join);
    job.fillSector = &sector;
  } else {
    const PtU path[2] = {p2, p1};
    sb.Path(path, 2, false, Cap::Round, pen.join);
    if (p1 == p2) {
      job.noFill = sweep == Sweep::Small;
      sb.Disc(p1);
    } else {
      const i64 dx = p2.x - p1.x, dy = p2.y - p1.y;
      // Same half-plane as for the thin chord, but p1 and p2 are in fractions of a pixel, so pixel
      // coordinates are scaled by kUnit.
      plane.scale = kUnit;
      plane.hp = {dy, -dx, static_cast<i128>(dy) * p1.x - static_cast<i128>(dx) * p1.y};
      job.fillPlane = &plane;
    }
  }
  job.pieces = &pieces;
  RunCurve(painter, job);
  return true;
}

}  // namespace raster
