#pragma once
// A slow, per-pixel rasteriser of the GDI shapes, written from the rules in
// raster/Raster.h and nothing else: every pixel of the clip is tested against
// the definition of the shape (point in ellipse, distance to a segment, point
// in sector, winding number). The property tests compare the scan-line
// rasteriser with it. Only R2_COPYPEN; coordinates should stay within a few
// thousand pixels (squares of sub-unit coordinates must fit in 128 bits).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/Gdi.h"

namespace ref {

struct Pen {
  DWORD style = PS_SOLID;  // as given to ExtCreatePen (or a CreatePen style)
  int width = 1;
  COLORREF color = 0;
};

struct Brush {
  bool hollow = false;
  COLORREF color = 0;
};

// A picture of COLORREF values with the DC state that drawing depends on.
struct Canvas {
  int width = 0, height = 0;
  std::vector<COLORREF> px;
  TRect clip;          // device
  int ox = 0, oy = 0;  // logical -> device
  bool opaque = true;  // background mode for dash gaps
  COLORREF bk = 0xFFFFFF;

  Canvas(int w, int h, COLORREF fill = 0xFFFFFF);
  COLORREF At(int x, int y) const {
    return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  COLORREF& At(int x, int y) {
    return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

void LineTo(Canvas& c, const Pen& pen, POINT from, POINT to);
void Polyline(Canvas& c, const Pen& pen, const std::vector<POINT>& pts);
void Polygon(Canvas& c, const Pen& pen, const Brush& brush, const std::vector<POINT>& pts, bool winding);
void Rectangle(Canvas& c, const Pen& pen, const Brush& brush, int l, int t, int r, int b);
void Ellipse(Canvas& c, const Pen& pen, const Brush& brush, int l, int t, int r, int b);
void RoundRect(Canvas& c, const Pen& pen, const Brush& brush, int l, int t, int r, int b, int cw, int ch);
enum class ArcKind { Arc, Pie, Chord };
void ArcShape(Canvas& c, ArcKind kind, const Pen& pen, const Brush& brush, int l, int t, int r, int b, int x3, int y3,
              int x4, int y4);
bool FloodFill(Canvas& c, const Brush& brush, int x, int y, COLORREF color, bool surface);

}  // namespace ref
