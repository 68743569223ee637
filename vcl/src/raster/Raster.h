#pragma once
// The scan-line rasteriser behind the GDI shape functions.
//
// Everything here works in device pixels (the DC's translation already
// applied) held in 64-bit integers, is clipped to the painter's clip
// rectangle before any per-pixel work, and decides coverage with exact
// integer arithmetic (raster/IntMath.h). The rules, which the per-pixel
// reference rasteriser of the tests implements independently:
//
// Pixels and samples. Pixel (x, y) is the unit square whose centre is the
// integer point (x, y); a shape covers the pixel when it contains that centre.
// A drawing call paints each pixel at most once: outline pixels with the pen,
// the rest of the filled area with the brush, so shapes drawn with R2_XORPEN
// do not cancel themselves. (The one exception: the segments of a thin
// Polyline are drawn one after another, as successive LineTo calls would be,
// so a pixel where it crosses itself is painted twice.)
//
// Thin lines (pens of width 1). The line from (x0, y0) to (x1, y1) steps along
// its major axis (x when |dx| >= |dy|); at step i the minor coordinate is the
// exact value y0 + i * dy / |dx| rounded to the nearest integer, halves
// rounding towards the smaller coordinate. The rounding does not depend on the
// direction, so a line and its reverse cover the same pixels. LineTo leaves out
// its end point. Dashed cosmetic pens repeat a pattern counted in steps along
// the major axis from the start of each LineTo (and continued across the
// segments of one Polyline or Polygon): PS_DASH 18 on, 6 off; PS_DOT 3 on,
// 3 off; PS_DASHDOT 9, 6, 3, 6; PS_DASHDOTDOT 9, 3, 3, 3, 3, 3. Gaps take the
// background colour while the DC's background mode is OPAQUE and are left
// alone while it is TRANSPARENT. Curves (ellipses, arcs, rounded corners)
// draw dashed pens solid.
//
// Wide lines (width w > 1). The pen's shape is the set of points within w / 2
// of the path: a rectangle along each segment plus the end caps and the joins.
// Round caps and joins are discs of diameter w at the end points and vertices;
// PS_ENDCAP_FLAT cuts the stroke square at the end points (the start line is
// inside, the end line outside, like LineTo's end point); PS_ENDCAP_SQUARE
// extends it by w / 2; PS_JOIN_MITER keeps the outer corner up to a miter of
// 10 pen widths, beyond which, and for PS_JOIN_BEVEL, the corner is cut by the
// line through the two outer edge corners. For an even width the path is
// moved half a pixel up and left, so that no pixel centre falls on the
// straight edges: a horizontal line at y with an even width w covers rows
// y - w/2 .. y + w/2 - 1, with an odd width rows y - (w-1)/2 .. y + (w-1)/2.
// Computation is in sub-units of 1/32 pixel (raster/Geometry.h); points that
// are not on that grid (the ends of wide arcs, bevel corners) are rounded to it.
// Caps and joins other than round come only from geometric pens
// (ExtCreatePen); width-1 pens of any kind draw thin lines, and a path of
// length zero draws nothing.
//
// Boxes. Rectangle, Ellipse, RoundRect, Arc, Pie and Chord take a box whose
// right and bottom are exclusive; a box given the wrong way round is put in
// order first, and an empty box draws nothing.
// - Rectangle: the 1-pixel outline is the border of pixels l .. r-1, t .. b-1;
//   a pen of width w covers l - w/2 .. l - w/2 + w - 1 on the left and the
//   mirror image on the right (w/2 rounded down), likewise top and bottom.
// - Ellipse: the ellipse inscribed in the box, centre ((l + r - 1) / 2,
//   (t + b - 1) / 2) and semi-axes W / 2, H / 2 in pixel-centre coordinates;
//   a pixel belongs to the ellipse when its centre lies inside or on it,
//   tested exactly as X^2 H^2 + Y^2 W^2 <= W^2 H^2 on doubled coordinates
//   X = 2x - (l + r - 1), Y = 2y - (t + b - 1). Each row is one span whose
//   half-width is an integer square root, so the ellipse is exactly symmetric
//   about both axes of its box. The 1-pixel outline is the set of its pixels
//   that have a 4-neighbour outside it. A pen of width w draws the ring
//   between the ellipses of the box grown by w/2 (rounded down) and shrunk by
//   w - w/2 on each side.
// - RoundRect: the corner ellipse (the ellipse of a w x h box, clipped to the
//   box size) split at its centre lines, its quarters put in the four corners
//   and joined by straight runs; outlines as for the ellipse.
// - The brush fills the box's shape less the outline. With a NULL pen the
//   fill is the shape of the box one pixel smaller on the right and bottom.
// - Arc, Pie, Chord: counter-clockwise on screen from the ray through the
//   start point to the ray through the end point, rays from the box centre
//   (a point at the centre gives the ray pointing right); equal rays give the
//   whole ellipse, and Pie and Chord are then exactly Ellipse. With a 1-pixel
//   pen the curve ends at the pixels nearest to where the rays meet the
//   ellipse through the outermost pixel centres, the sector is taken from the
//   centre pixel ((l + r) / 2, (t + b) / 2 rounded down) through those end
//   pixels, Pie adds thin lines from the centre pixel to both ends, Chord the
//   thin line between them, and the fill is the ellipse within the sector
//   (Pie) or beyond the chord line (Chord). With a wide pen the ring is cut
//   exactly along the rays, the ends lie on the pen's centre ellipse, Pie's
//   radii are wide lines meeting at the centre with the pen's join, and the
//   joins between a radius or chord and the curve are always round.
//
// Polygons. Filled by the even-odd (ALTERNATE) or non-zero (WINDING) rule: a
// pixel is inside when its centre is; an edge crosses the rows from its upper
// end inclusive to its lower end exclusive, and a pixel whose centre lies
// exactly on an edge belongs to the area to the right. A polygon given by
// integer points therefore fills left and top edges and leaves out right and
// bottom ones, like FillRect. The outline is the closed figure through all
// the points (every point drawn); the fill leaves out the outline's pixels.
//
// PS_INSIDEFRAME (wide pens): box shapes put the whole pen inside the box
// (the outer edge of the pen on the box's edge); lines draw as PS_SOLID.
//
// Flood fill: 4-connected, scan-line spans with an explicit stack and a
// visited mask, limited to the clip.
//
// Limits: pens are at most kMaxPenWidth wide; curves whose ellipse exceeds
// kMaxCurveExtent pixels draw nothing and report failure.

#include <cstddef>
#include <cstdint>

#include "raster/Geometry.h"
#include "raster/IntMath.h"
#include "raster/Target.h"

namespace raster {

struct Pt {
  i64 x = 0, y = 0;
};

// A box: right and bottom exclusive.
struct Box {
  i64 l = 0, t = 0, r = 0, b = 0;
};

enum class Cap : uint8_t { Round, Square, Flat };
enum class Join : uint8_t { Round, Bevel, Miter };

struct PenShape {
  int width = 1;  // 1 .. kMaxPenWidth
  Cap cap = Cap::Round;
  Join join = Join::Round;
  int dash = 0;              // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT (thin pens)
  bool insideFrame = false;  // PS_INSIDEFRAME: box shapes keep the pen inside the box
  bool Thin() const { return width <= 1; }
};

// Where a drawing call paints. Targets take device coordinates (their dx, dy
// are 0) and are null when that part is not drawn (NULL pen, hollow brush,
// transparent dash gaps).
struct Painter {
  TRect clip;  // device coordinates, inside the bitmap
  const PaintTarget* pen = nullptr;
  const PaintTarget* brush = nullptr;
  const PaintTarget* gap = nullptr;
};

// LineTo: from a up to, but not including, b (thin pens); wide pens draw the
// whole stroke with its caps.
void DrawLine(const Painter& p, const PenShape& pen, Pt a, Pt b);
// One open path; the last point is left out for thin pens.
void DrawPolyline(const Painter& p, const PenShape& pen, const Pt* pts, size_t count);
void DrawPolygon(const Painter& p, const PenShape& pen, const Pt* pts, size_t count, bool winding);
void DrawRectangle(const Painter& p, const PenShape& pen, Box box);
bool DrawEllipse(const Painter& p, const PenShape& pen, Box box);
bool DrawRoundRect(const Painter& p, const PenShape& pen, Box box, i64 cornerW, i64 cornerH);
enum class ArcKind : uint8_t { Arc, Pie, Chord };
bool DrawArc(const Painter& p, const PenShape& pen, ArcKind kind, Box box, Pt start, Pt end);
// A one-pixel border of the box in the target's colour.
void FrameBox(const PaintTarget& t, const TRect& clip, Box box);
// Recolours the 4-connected region at seed: pixels equal to `pixel`
// (surface) or pixels other than `pixel` (border). False when the seed is
// outside the clip or does not belong to such a region.
bool FloodFill(GdiBitmap& bitmap, const TRect& clip, Pt seed, uint32_t pixel, bool surface, const PaintTarget& brush);

}  // namespace raster
