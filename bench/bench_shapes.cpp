// Shape rasterisation speed: one-pixel lines, wide lines and ellipses drawn
// through the GDI functions into a 512 x 512 32-bit bitmap, against cairo
// drawing the same shapes without anti-aliasing into an image surface of the
// same size. Items per second = shapes per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "vcl/Gdi.h"

#ifdef ZD_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

// Prepares a fixed list of 1024 lines or boxes before timing starts, then draws one entry per
// benchmark iteration, starting again at the front when the list runs out. A surface object
// creates the target, pen and brush once per run and releases them after the loop, so that only
// drawing calls are timed. The list length and the 1023 index mask in the drawing loops depend on
// each other and must change together.
constexpr int kSize = 512;

struct Shape {
  int x0, y0, x1, y1;
};

// The same pseudo-random shapes for every run and for both libraries.
std::vector<Shape> Lines() {
  std::vector<Shape> v;
  uint32_t s = 12345;
  auto next = [&] {
    // Unsigned arithmetic wraps modulo 2^32 by definition. The shift drops the low bits, which
    // repeat with short periods in this kind of generator. The first step gives s = 87628868,
    // 342300 after the shift, and so 284 as the first x0.
    s = s * 1664525u + 1013904223u;
    return static_cast<int>((s >> 8) % kSize);
  };
  // Braced initialisers are evaluated left to right, so the four calls fill x0, y0, x1, y1 in a
  // fixed order.
  for (int i = 0; i < 1024; ++i) v.push_back({next(), next(), next(), next()});
  return v;
}

std::vector<Shape> Boxes() {
  std::vector<Shape> v;
  uint32_t s = 777;
  auto next = [&](int m) {
    s = s * 1664525u + 1013904223u;
    return static_cast<int>((s >> 8) % static_cast<uint32_t>(m));
  };
  for (int i = 0; i < 1024; ++i) {
    const int w = 10 + next(190), h = 10 + next(190);
    // Sizes run from 10 to 199, so the modulus stays positive and the box stays inside the bitmap:
    // with w = 199, x is at most 312 and the right edge at most 511.
    const int x = next(kSize - w), y = next(kSize - h);
    v.push_back({x, y, x + w, y + h});
  }
  return v;
}

struct OurSurface {
  HDC dc;
  HBITMAP bmp;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  explicit OurSurface(int penWidth) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap32(kSize, kSize);
    SelectObject(dc, bmp);
    pen = CreatePen(PS_SOLID, penWidth, RGB(20, 40, 200));
    brush = CreateSolidBrush(RGB(200, 180, 20));
    SelectObject(dc, pen);
    SelectObject(dc, brush);
  }
  ~OurSurface() {
    // GDI objects must not be deleted while selected into a device context, so stock objects take
    // their place first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
    // The bitmap is still selected here, so the context goes before it.
    DeleteDC(dc);
    DeleteObject(bmp);
  }
};

void OursLines(benchmark::State& state, int width) {
  OurSurface s(width);
  const auto lines = Lines();
  size_t i = 0;
  for (auto _ : state) {
    // The mask works as a modulus because 1024 is a power of two: i = 1024 gives index 0 again.
    const Shape& l = lines[i++ & 1023];
    MoveToEx(s.dc, l.x0, l.y0, nullptr);
    LineTo(s.dc, l.x1, l.y1);
  }
  state.SetItemsProcessed(state.iterations());
}

void OursEllipses(benchmark::State& state, int width) {
  OurSurface s(width);
  const auto boxes = Boxes();
  size_t i = 0;
  for (auto _ : state) {
    const Shape& b = boxes[i++ & 1023];
    Ellipse(s.dc, b.x0, b.y0, b.x1, b.y1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Line1px_Ours(benchmark::State& state) { OursLines(state, 1); }
void BM_LineWide8_Ours(benchmark::State& state) { OursLines(state, 8); }
void BM_Ellipse1px_Ours(benchmark::State& state) { OursEllipses(state, 1); }
void BM_EllipseWide5_Ours(benchmark::State& state) { OursEllipses(state, 5); }
BENCHMARK(BM_Line1px_Ours);
BENCHMARK(BM_LineWide8_Ours);
BENCHMARK(BM_Ellipse1px_Ours);
BENCHMARK(BM_EllipseWide5_Ours);

#ifdef ZD_HAVE_CAIRO
struct CairoSurface {
  cairo_surface_t* surface;
  cairo_t* cr;
  explicit CairoSurface(double width) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, width);
    // GDI pens from CreatePen have round ends and joins, while cairo defaults to butt caps and
    // mitred joins.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  }
  ~CairoSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void CairoLines(benchmark::State& state, double width) {
  CairoSurface s(width);
  cairo_set_source_rgb(s.cr, 0.8, 0.15, 0.08);
  const auto lines = Lines();
  size_t i = 0;
  for (auto _ : state) {
    const Shape& l = lines[i++ & 1023];
    // Whole coordinates lie on pixel corners in cairo; adding 0.5 moves the end points to pixel
    // centres.
    cairo_move_to(s.cr, l.x0 + 0.5, l.y0 + 0.5);
    cairo_line_to(s.cr, l.x1 + 0.5, l.y1 + 0.5);
    cairo_stroke(s.cr);
  }
  cairo_surface_flush(s.surface);
  state.SetItemsProcessed(state.iterations());
}

void CairoEllipses(benchmark::State& state, double width) {
  CairoSurface s(width);
  const auto boxes = Boxes();
  size_t i = 0;
  for (auto _ : state) {
    const Shape& b = boxes[i++ & 1023];
    const double w = b.x1 - b.x0, h = b.y1 - b.y0;
    cairo_save(s.cr);
    cairo_translate(s.cr, b.x0 + w / 2, b.y0 + h / 2);
    // The unit circle becomes an ellipse through the scale. The restore must come before the
    // stroke, or the pen would be scaled too: in a box 16 wide, a width of 5 would become 40
    // horizontally. The path itself survives the restore.
    cairo_scale(s.cr, w / 2, h / 2);
    cairo_arc(s.cr, 0, 0, 1, 0, 6.283185307179586);
    cairo_restore(s.cr);
    cairo_set_source_rgb(s.cr, 0.08, 0.7, 0.8);
    // Keeps the path for the outline; the stroke then clears it, so the next ellipse starts
    // without a connecting line.
    cairo_fill_preserve(s.cr);
    cairo_set_source_rgb(s.cr, 0.8, 0.15, 0.08);
    cairo_stroke(s.cr);
  }
  cairo_surface_flush(s.surface);
  state.SetItemsProcessed(state.iterations());
}

void BM_Line1px_Cairo(benchmark::State& state) { CairoLines(state, 1); }
void BM_LineWide8_Cairo(benchmark::State& state) { CairoLines(state, 8); }
void BM_Ellipse1px_Cairo(benchmark::State& state) { CairoEllipses(state, 1); }
void BM_EllipseWide5_Cairo(benchmark::State& state) { CairoEllipses(state, 5); }
BENCHMARK(BM_Line1px_Cairo);
BENCHMARK(BM_LineWide8_Cairo);
BENCHMARK(BM_Ellipse1px_Cairo);
BENCHMARK(BM_EllipseWide5_Cairo);
#endif

}  // namespace
