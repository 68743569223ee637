// Text: TextOutA of a short key label (transparent and opaque), its width
// with GetTextExtentPoint32A, DrawTextA of a wrapped label, TCanvas::TextOut,
// and the cost of making a face. Reported as ops/s. With cairo available,
// cairo_show_text and cairo_text_extents of the same label in DejaVu Sans at
// the same pixel size, without anti-aliasing, are the yardstick.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "vcl/Diagnostics.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"

#ifdef ZD_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

// Measures how fast labels are drawn and measured through the GDI calls, through TCanvas and,
// where available, through cairo. Each benchmark prepares its 200 x 40 surface and font before the
// timed loop, repeats its text call inside it, and passes the state to Rate(), which turns the
// iteration count into ops/s. The label benchmarks take an index into this table as their first
// argument, so the same index means the same text on each side of the comparison.
const char* const kLabels[] = {"USB", "14.200 MHz"};

LOGFONTA KeyFont() {
  LOGFONTA lf;
  std::strcpy(lf.lfFaceName, "Tahoma");
  // A negative height asks for a character height of 11 pixels, not a cell height with internal
  // leading; it corresponds to the size of 11 set in CairoSurface.
  lf.lfHeight = -11;
  lf.lfWeight = 700;
  return lf;
}

struct TextSurface {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap32(200, 40);
  HFONT font;
  explicit TextSurface(const LOGFONTA& lf) : font(CreateFontIndirectA(&lf)) {
    SelectObject(dc, bmp);
    SelectObject(dc, font);
    SetTextColor(dc, 0xFFFFFF);
  }
  ~TextSurface() {
    // The DC goes first because GDI does not delete a bitmap or font properly while it is still
    // selected into one.
    DeleteDC(dc);
    DeleteObject(bmp);
    DeleteObject(font);
  }
};

void Rate(benchmark::State& state) {
  state.counters["ops/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextOutLabel(benchmark::State& state) {
  TextSurface s(KeyFont());
  const std::string label = kLabels[state.range(0)];
  // The second argument picks the background mode: 1 also fills the rectangle behind the label, 0
  // draws the glyphs alone.
  SetBkMode(s.dc, state.range(1) ? OPAQUE : TRANSPARENT);
  for (auto _ : state) {
    TextOutA(s.dc, 4, 6, label.data(), static_cast<int>(label.size()));
    benchmark::ClobberMemory();
  }
  state.SetLabel(label + (state.range(1) ? " opaque" : " transparent"));
  Rate(state);
}
BENCHMARK(BM_TextOutLabel)->Args({0, 0})->Args({1, 0})->Args({1, 1});

void BM_TextWidth(benchmark::State& state) {
  TextSurface s(KeyFont());
  const std::string label = kLabels[state.range(0)];
  SIZE size;
  for (auto _ : state) {
    GetTextExtentPoint32A(s.dc, label.data(), static_cast<int>(label.size()), &size);
    benchmark::DoNotOptimize(size);
  }
  state.SetLabel(label);
  Rate(state);
}
BENCHMARK(BM_TextWidth)->Arg(0)->Arg(1);

void BM_DrawTextWrappedLabel(benchmark::State& state) {
  TextSurface s(KeyFont());
  SetBkMode(s.dc, TRANSPARENT);
  // The text exercises the layout work: & marks the next letter for underlining and is not drawn
  // itself, the tab is expanded because of DT_EXPANDTABS, and the length is meant to wrap within
  // the 120-pixel rectangle.
  const char* text = "Signal &level\tS9 +20 dB over the noise";
  for (auto _ : state) {
    TRect r{0, 0, 120, 40};
    benchmark::DoNotOptimize(DrawTextA(s.dc, text, -1, &r, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS));
    benchmark::ClobberMemory();
  }
  Rate(state);
}
BENCHMARK(BM_DrawTextWrappedLabel);

void BM_CanvasTextOut(benchmark::State& state) {
  TBitmap bitmap;
  bitmap.SetSize(200, 40);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetName("Tahoma");
  canvas->Font()->SetHeight(-11);
  // A clear brush leaves the background unpainted, which makes this comparable with the
  // transparent case of BM_TextOutLabel.
  canvas->Brush()->SetStyle(bsClear);
  const std::string label = kLabels[state.range(0)];
  for (auto _ : state) {
    canvas->TextOut(4, 6, label);
    benchmark::ClobberMemory();
  }
  state.SetLabel(label);
  Rate(state);
}
BENCHMARK(BM_CanvasTextOut)->Arg(0)->Arg(1);

// Every iteration asks for a face the cache no longer holds: the cost of
// resolving a name, opening a size and measuring its repertoire (making and
// selecting the font object around it is small beside that).
void BM_MakeFace(benchmark::State& state) {
  LOGFONTA lf = KeyFont();
  TextSurface s(lf);
  int i = 0;
  for (auto _ : state) {
    // The heights cycle through twice as many sizes as the cache limit. With a limit of 4, for
    // example, i = 0 to 7 would give -8 to -15 and i = 8 would return to -8, after seven other
    // sizes had been requested.
    lf.lfHeight = -(8 + i % static_cast<int>(2 * MaxCachedFonts));
    ++i;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(s.dc, font);
    SIZE size;
    GetTextExtentPoint32A(s.dc, "x", 1, &size);
    benchmark::DoNotOptimize(size);
    // Puts the surface's own font back, so that the temporary one is no longer selected when it is
    // deleted.
    SelectObject(s.dc, previous);
    DeleteObject(font);
  }
  Rate(state);
}
BENCHMARK(BM_MakeFace);

#ifdef ZD_HAVE_CAIRO
struct CairoSurface {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 40);
  cairo_t* cr = cairo_create(surface);
  CairoSurface() {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(cr, o);
    // The context keeps its own copy of the options, so they can be released at once.
    cairo_font_options_destroy(o);
    cairo_set_source_rgb(cr, 1, 1, 1);
  }
  ~CairoSurface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void BM_CairoShowText(benchmark::State& state) {
  CairoSurface c;
  const char* label = kLabels[state.range(0)];
  for (auto _ : state) {
    // cairo_show_text() advances the current point past the text, so without this reset each pass
    // would draw further right and soon off the surface. Here y is the baseline, while TextOutA's
    // y of 6 is the top of the text by default.
    cairo_move_to(c.cr, 4, 17);
    cairo_show_text(c.cr, label);
    benchmark::ClobberMemory();
  }
  state.SetLabel(label);
  Rate(state);
}
BENCHMARK(BM_CairoShowText)->Arg(0)->Arg(1);

void BM_CairoTextExtents(benchmark::State& state) {
  CairoSurface c;
  const char* label = kLabels[state.range(0)];
  cairo_text_extents_t e;
  for (auto _ : state) {
    // Measuring does not move the current point, so this loop needs no reset.
    cairo_text_extents(c.cr, label, &e);
    benchmark::DoNotOptimize(e);
  }
  state.SetLabel(label);
  Rate(state);
}
BENCHMARK(BM_CairoTextExtents)->Arg(0)->Arg(1);
#endif

}  // namespace
