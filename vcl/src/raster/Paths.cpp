// Lines, polylines and polygons.

#include <algorithm>
#include <vector>

#include "raster/Scan.h"

namespace raster {

namespace {

// Pieces of a stroke overlap at joins and caps, so the intervals of a row are collected and
// normalized before they are emitted. The rows must be visited downwards, as PieceSweep::Row
// requires. Building the sweep prepares the pieces.
void PaintPieces(const Painter& p, std::vector<Piece>& pieces) {
  if (!p.pen || p.clip.IsEmpty() || pieces.empty()) return;
  PieceSweep sweep(pieces);
  const i64 top = std::max<i64>(sweep.Top(), p.clip.Top), bottom = std::min<i64>(sweep.Bottom(), p.clip.Bottom - 1);
  // Kept between calls so that its storage can be reused; it is cleared for each row.
  static thread_local IvList row;
  for (i64 y = top; y <= bottom; ++y) {
    row.clear();
    sweep.Row(y, p.clip.Left, p.clip.Right - 1, row);
    Normalize(row);
    EmitRow(*p.pen, y, row);
  }
}

// Appends the pieces of the stroke to the caller's vector. Points that all coincide add nothing,
// since Path needs two distinct ones.
void WideStroke(const PenShape& pen, const Pt* pts, size_t n, bool closed, std::vector<Piece>& pieces) {
  std::vector<PtU> u(n);
  for (size_t i = 0; i < n; ++i) u[i] = ToUnits(pts[i], pen.width);
  StrokeBuilder sb{pieces, HalfWidthUnits(pen.width)};
  sb.Path(u.data(), n, closed, pen.cap, pen.join);
}

bool Dashed(const PenShape& pen) { return pen.dash != PS_SOLID && pen.dash != PS_INSIDEFRAME; }

// A polygon side that is not horizontal. It counts for the rows yt to yb - 1, so where one side
// ends and the next goes on downwards, the row of their shared vertex is crossed once.
struct Edge {
  i64 xt, yt, xb, yb;  // upper and lower end
  // 1 if the polygon runs down this side, -1 if it runs up; summed for the winding rule.
  int dir;
};

}  // namespace

// A thin line leaves out its end point b, so equal points draw nothing.
void DrawLine(const Painter& p, const PenShape& pen, Pt a, Pt b) {
  if (!p.pen || p.clip.IsEmpty()) return;
  if (pen.Thin()) {
    DrawThinSeg(p, ThinSeg::Make(a, b, false), pen.dash, 0);
    return;
  }
  std::vector<Piece> pieces;
  const Pt pts[2] = {a, b};
  WideStroke(pen, pts, 2, false, pieces);
  PaintPieces(p, pieces);
}

void DrawPolyline(const Painter& p, const PenShape& pen, const Pt* pts, size_t count) {
  if (!p.pen || p.clip.IsEmpty() || count < 2) return;
  if (pen.Thin()) {
    // Position in the dash pattern at the start of each segment, carried on so that the pattern
    // does not restart at a vertex.
    i64 pos = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
      const ThinSeg s = ThinSeg::Make(pts[i], pts[i + 1], false);
      DrawThinSeg(p, s, pen.dash, pos);
      pos += s.n;
    }
    return;
  }
  std::vector<Piece> pieces;
  WideStroke(pen, pts, count, false, pieces);
  PaintPieces(p, pieces);
}

// Goes down the rows once, emitting the outline and then the part of the interior it leaves free.
// A dashed thin outline is only reserved in that pass and drawn at the end. winding selects the
// nonzero rule, otherwise even-odd applies.
void DrawPolygon(const Painter& p, const PenShape& pen, const Pt* pts, size_t count, bool winding) {
  if (count < 2 || p.clip.IsEmpty()) return;
  if (!p.pen && !p.brush) return;
  // The outline: thin segments (each one leaves out its end, the next one
  // starts there) or the closed wide stroke.
  std::vector<Piece> pieces;
  if (p.pen) {
    if (pen.Thin()) {
      for (size_t i = 0; i < count; ++i) {
        Piece pc;
        pc.kind = Piece::Kind::Thin;
        pc.thin = ThinSeg::Make(pts[i], pts[(i + 1) % count], false);
        if (pc.thin.count == 0) continue;
        pc.ymin = pc.thin.Top();
        pc.ymax = pc.thin.Bottom();
        pieces.push_back(pc);
      }
      if (pieces.empty()) {  // all points equal: one pixel
        Piece pc;
        pc.kind = Piece::Kind::Thin;
        // The end must be included here, as a segment of equal points has no pixels without it.
        pc.thin = ThinSeg::Make(pts[0], pts[0], true);
        pc.ymin = pc.ymax = pts[0].y;
        pieces.push_back(pc);
      }
    } else {
      WideStroke(pen, pts, count, true, pieces);
    }
  }
  const bool dashed = p.pen && pen.Thin() && Dashed(pen);

  std::vector<Edge> edges;
  // Start values that leave the row loop empty when there are neither sides nor pieces.
  i64 top = INT64_MAX, bottom = INT64_MIN;
  if (p.brush) {
    for (size_t i = 0; i < count; ++i) {
      const Pt a = pts[i], b = pts[(i + 1) % count];
      // Horizontal sides bound no row and would make the divisor h below zero.
      if (a.y == b.y) continue;
      if (a.y < b.y) {
        edges.push_back({a.x, a.y, b.x, b.y, 1});
      } else {
        edges.push_back({b.x, b.y, a.x, a.y, -1});
      }
      top = std::min(top, edges.back().yt);
      bottom = std::max(bottom, edges.back().yb - 1);
    }
    // Sorted by upper end, so that next passes over the sides just once as y grows.
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.yt < y.yt; });
  }
  PieceSweep sweep(pieces);
  if (!sweep.Empty()) {
    top = std::min(top, sweep.Top());
    bottom = std::max(bottom, sweep.Bottom());
  }
  top = std::max<i64>(top, p.clip.Top);
  bottom = std::min<i64>(bottom, p.clip.Bottom - 1);
  const i64 cl = p.clip.Left, cr = p.clip.Right - 1;

  static thread_local RowScratch scratch;
  IvList& line = scratch.a;
  IvList& fill = scratch.b;
  IvList& out = scratch.c;
  std::vector<std::pair<i64, int>> cross;
  std::vector<size_t> active;
  size_t next = 0;
  for (i64 y = top; y <= bottom; ++y) {
    line.clear();
    sweep.Row(y, cl, cr, line);
    Normalize(line);
    if (p.pen && !dashed) EmitRow(*p.pen, y, line);
    if (!p.brush) continue;
    while (next < edges.size() && edges[next].yt <= y) active.push_back(next++);
    cross.clear();
    for (size_t k = 0; k < active.size();) {
      const Edge& e = edges[active[k]];
      if (e.yb <= y) {
        // The last entry takes the freed place and is tested next, so k stays. The order of active
        // does not matter, as the crossings are sorted for each row.
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      // The crossing x = xt + (y - yt) (xb - xt) / (yb - yt); pixels at or right of it are inside.
      const i128 h = e.yb - e.yt;
      // Example: the side from (0, 0) to (5, 4) at y = 1 crosses at 5 / 4, so the inside starts at
      // pixel 2.
      const i128 cx = CeilDiv(static_cast<i128>(e.xt) * h + static_cast<i128>(y - e.yt) * (e.xb - e.xt), h);
      // Clamping to one pixel beyond the clip keeps each crossing, and with it the winding count
      // and the pairing; the excess is trimmed below.
      cross.push_back({Clamp64(cx, cl - 1, cr + 1), e.dir});
      ++k;
    }
    std::sort(cross.begin(), cross.end());
    fill.clear();
    // For crossings at 2 and 4 going down and 7 and 9 going up, the nonzero rule fills 2 to 8,
    // while even-odd fills 2 to 3 and 7 to 8.
    if (winding) {
      int wn = 0;
      i64 from = 0;
      for (const auto& [x, d] : cross) {
        const int before = wn;
        wn += d;
        if (before == 0 && wn != 0) from = x;
        if (before != 0 && wn == 0 && x - 1 >= from) fill.push_back({from, x - 1});
      }
    } else {
      for (size_t k = 0; k + 1 < cross.size(); k += 2) {
        if (cross[k + 1].first - 1 >= cross[k].first) fill.push_back({cross[k].first, cross[k + 1].first - 1});
      }
    }
    for (Iv& s : fill) {
      s.a = std::max(s.a, cl);
      s.b = std::min(s.b, cr);
    }
    fill.erase(std::remove_if(fill.begin(), fill.end(), [](const Iv& s) { return s.a > s.b; }), fill.end());
    Normalize(fill);
    if (!line.empty()) {
      // Takes the outline out of the fill, so the brush does not touch pixels that belong to the
      // pen.
      SubtractInto(fill, line, out);
      EmitRow(*p.brush, y, out);
    } else {
      EmitRow(*p.brush, y, fill);
    }
  }
  if (dashed) {
    // The dash position runs on round the whole polygon, over the closing side too.
    i64 pos = 0;
    for (size_t i = 0; i < count; ++i) {
      const ThinSeg s = ThinSeg::Make(pts[i], pts[(i + 1) % count], false);
      DrawThinSeg(p, s, pen.dash, pos);
      pos += s.n;
    }
  }
}

}  // namespace raster
