// The GDI shape functions: look up the DC's pen, brush and state, map the
// logical coordinates to device pixels and hand the shape to the rasteriser
// (raster/Raster.h, where the pixel rules are described).

#include <algorithm>
#include <vector>

#include "gdi/GdiObjects.h"
#include "raster/Raster.h"
#include "raster/Target.h"

namespace {

using raster::i64;

// Everything one drawing call needs from its DC.
struct Drawing {
  DeviceContext* dc = nullptr;
  i64 ox = 0, oy = 0;  // logical -> device, without int overflow
  // Begin sets pointers in painter to these targets inside the same object, so a filled Drawing
  // has to stay where it is: a copy would still point into the original.
  PaintTarget penTarget, brushTarget, gapTarget;
  raster::Painter painter;
  raster::PenShape pen;

  // Pure translation in 64 bits. With a viewport origin of 10 and a window origin of 3, ox is 7
  // and logical x 5 becomes device x 12.
  raster::Pt Map(int x, int y) const { return {x + ox, y + oy}; }
  raster::Box MapBox(int l, int t, int r, int b) const { return {l + ox, t + oy, r + ox, b + oy}; }
};

// The rasteriser hands over device coordinates.
PaintTarget DeviceTarget(DeviceContext& dc, COLORREF color) { return PaintTarget::ForDevice(dc, color); }

// Turns a GDI pen into the rasteriser's description of it. Null pens are filtered out by Begin
// beforehand, so PS_NULL gets no special case here.
raster::PenShape ShapeOf(const GdiPen& p) {
  raster::PenShape s;
  // A width of 0 or less draws as one pixel, and very wide pens are cut to the rasteriser's limit.
  s.width = std::clamp(p.width, 1, raster::kMaxPenWidth);
  s.dash = static_cast<int>(p.LineStyle());
  s.insideFrame = p.LineStyle() == PS_INSIDEFRAME;
  // A dashed pen of width 3 therefore draws solid. PS_INSIDEFRAME is left in place because it says
  // where the line lies, not how it is broken up.
  if (s.width > 1 && s.dash != PS_INSIDEFRAME) s.dash = PS_SOLID;  // styled lines are cosmetic only
  // Cap and join bits count for geometric pens only; other pens keep the defaults of
  // raster::PenShape.
  if (p.Geometric()) {
    switch (p.EndCap()) {
      case PS_ENDCAP_SQUARE: s.cap = raster::Cap::Square; break;
      case PS_ENDCAP_FLAT: s.cap = raster::Cap::Flat; break;
      default: s.cap = raster::Cap::Round; break;
    }
    switch (p.Join()) {
      case PS_JOIN_BEVEL: s.join = raster::Join::Bevel; break;
      case PS_JOIN_MITER: s.join = raster::Join::Miter; break;
      default: s.join = raster::Join::Round; break;
    }
  }
  return s;
}

// Fills `d` for drawing on hdc; false for a handle that is not a live DC.
bool Begin(HDC hdc, Drawing& d, bool usePen, bool useBrush) {
  // Sets up clip, translation and paint targets in one place. A pen or brush that is not wanted,
  // not selected or null leaves the painter's pointer untouched, and the call still succeeds, so a
  // shape with a null pen and null brush returns success without painting.
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !dc->surface) return false;
  d.dc = dc;
  // The cast comes before the subtraction: origins of 2000000000 and -2000000000 differ by
  // 4000000000, which an int cannot hold. Unlike DeviceContext::Dx, the result is not limited to
  // ±2^30.
  d.ox = static_cast<i64>(dc->s.viewportOrg.X) - dc->s.windowOrg.X;
  d.oy = static_cast<i64>(dc->s.viewportOrg.Y) - dc->s.windowOrg.Y;
  d.painter.clip = dc->DeviceClip();
  GdiPen* pen = dc->Pen();
  if (usePen && pen && !pen->Null()) {
    d.pen = ShapeOf(*pen);
    d.penTarget = DeviceTarget(*dc, pen->color);
    d.painter.pen = &d.penTarget;
    // In opaque mode the gaps of a styled line are painted in the background colour; in
    // transparent mode gap stays unset.
    if (dc->s.bkMode == OPAQUE) {
      d.gapTarget = DeviceTarget(*dc, dc->s.bkColor);
      d.painter.gap = &d.gapTarget;
    }
  }
  GdiBrush* brush = dc->Brush();
  if (useBrush && brush && !brush->Null()) {
    d.brushTarget = DeviceTarget(*dc, brush->color);
    d.painter.brush = &d.brushTarget;
  }
  return true;
}

// Shared body of Arc, Pie and Chord. The first two points span the bounding box of the ellipse and
// the last two are passed on as single points. An Arc is an open curve, so it asks Begin for no
// brush. The result is 0 for a bad DC and also when the rasteriser reports failure.
BOOL ArcShape(HDC hdc, raster::ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Drawing d;
  if (!Begin(hdc, d, true, kind != raster::ArcKind::Arc)) return 0;
  return raster::DrawArc(d.painter, d.pen, kind, d.MapBox(x1, y1, x2, y2), d.Map(x3, y3), d.Map(x4, y4)) ? 1 : 0;
}

}  // namespace

// Stores the position in logical units, so changing an origin afterwards also moves the device
// pixel where the next LineTo starts. Nothing is drawn, so no surface or pen is needed.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return 0;
  if (old) *old = dc->s.penPos;
  dc->s.penPos = {x, y};
  return 1;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Drawing d;
  if (!Begin(hdc, d, true, false)) return 0;
  // Copied before drawing, as the start of the line. Both ends go through the same translation.
  const POINT from = d.dc->s.penPos;
  raster::DrawLine(d.painter, d.pen, d.Map(from.X, from.Y), d.Map(x, y));
  // The position advances even if a null pen drew nothing, so a chain of LineTo calls keeps its
  // geometry.
  d.dc->s.penPos = {x, y};
  return 1;
}

// Works from the given points alone; the DC's current position is neither read nor moved.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return 0;
  Drawing d;
  if (!Begin(hdc, d, true, false)) return 0;
  std::vector<raster::Pt> pts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pts[static_cast<size_t>(i)] = d.Map(points[i].X, points[i].Y);
  raster::DrawPolyline(d.painter, d.pen, pts.data(), pts.size());
  return 1;
}

// Outlines with the pen and fills with the brush. Two points are enough to be accepted; fewer
// return 0 before the DC is looked at.
BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return 0;
  Drawing d;
  if (!Begin(hdc, d, true, true)) return 0;
  std::vector<raster::Pt> pts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pts[static_cast<size_t>(i)] = d.Map(points[i].X, points[i].Y);
  // Any fill mode other than WINDING is treated as alternate.
  raster::DrawPolygon(d.painter, d.pen, pts.data(), pts.size(), d.dc->s.polyFillMode == WINDING);
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Drawing d;
  if (!Begin(hdc, d, true, true)) return 0;
  raster::DrawRectangle(d.painter, d.pen, d.MapBox(left, top, right, bottom));
  return 1;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  Drawing d;
  if (!Begin(hdc, d, true, true)) return 0;
  // The corner width and height are sizes, not positions, so they are passed without the
  // translation.
  return raster::DrawRoundRect(d.painter, d.pen, d.MapBox(left, top, right, bottom), width, height) ? 1 : 0;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Drawing d;
  if (!Begin(hdc, d, true, true)) return 0;
  return raster::DrawEllipse(d.painter, d.pen, d.MapBox(left, top, right, bottom)) ? 1 : 0;
}

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcShape(hdc, raster::ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL Pie(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcShape(hdc, raster::ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcShape(hdc, raster::ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !rect || !brush) return 0;
  // Selecting the brush checks that the handle is a live brush without
  // touching it; the DC's own brush is put back afterwards.
  HGDIOBJ old = SelectObject(hdc, brush);
  // Null means the handle was refused and the DC is unchanged, so there is nothing to put back.
  if (!old) return 0;
  // A live handle of another kind, such as a pen, lands in its own slot and leaves s.brush as it
  // was. The object it displaced is selected again before failing.
  if (dc->s.brush != brush) {
    SelectObject(hdc, old);
    return 0;
  }
  const GdiBrush* b = dc->Brush();
  // Style and colour are copied out while the brush is selected, so the drawing below does not
  // depend on the brush object any more.
  const bool hollow = b->Null();
  const COLORREF color = b->color;
  SelectObject(hdc, old);
  if (hollow) return 1;
  PaintTarget t = DeviceTarget(*dc, color);
  // The frame is written in the brush colour whatever ROP2 mode the DC has.
  t.rop2 = R2_COPYPEN;
  const i64 ox = static_cast<i64>(dc->s.viewportOrg.X) - dc->s.windowOrg.X;
  const i64 oy = static_cast<i64>(dc->s.viewportOrg.Y) - dc->s.windowOrg.Y;
  raster::FrameBox(t, dc->DeviceClip(), {rect->Left + ox, rect->Top + oy, rect->Right + ox, rect->Bottom + oy});
  return 1;
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  Drawing d;
  if (!Begin(hdc, d, false, true)) return 0;
  // Checked after Begin, so a bad DC and an unknown fill type both end in 0 with no pixel touched.
  if (type != FLOODFILLBORDER && type != FLOODFILLSURFACE) return 0;
  GdiBrush* brush = d.dc->Brush();
  PaintTarget t = DeviceTarget(*d.dc, brush ? brush->color : 0);
  t.rop2 = R2_COPYPEN;
  // With a null brush the fill still runs, so the return value comes from the same search, but
  // R2_NOP leaves the pixels as they are.
  if (!brush || brush->Null()) t.rop2 = R2_NOP;
  // The high byte is masked off and the colour turned into pixel order, so it can be compared with
  // bitmap memory: red 0x000000FF becomes 0x00FF0000. For a surface fill it is the colour to
  // replace, otherwise the border colour to stop at.
  return raster::FloodFill(*d.dc->surface, d.painter.clip, d.Map(x, y), ColorRefToPixel(color & 0xFFFFFF),
                           type == FLOODFILLSURFACE, t)
             ? 1
             : 0;
}
