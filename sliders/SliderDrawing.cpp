// Trench, ticks and thumb compositing of the sliders.

#include "sliders/SliderDrawing.h"

#include <string>

#include "vcl/Resources.h"

namespace sliders {

// Paints the sliders' trench and ticks and moves thumb pixels between canvas and bitmaps. A thumb
// is drawn in two steps that share one rectangle: SaveUnder keeps the pixels there, then
// CompositeThumb blends image and mask over that copy; RestoreUnder later erases the thumb with
// the same copy. Nothing is kept here between calls; the caller owns the bitmaps and the
// rectangle.
void DrawTrench(TCanvas* canvas, const Geometry& g, const Range& range, const TrenchLook& look) {
  const Trench t = TrenchFor(g, look.Thickness);
  TPen* pen = canvas->Pen();
  pen->SetStyle(psSolid);
  pen->SetColor(TopLeftColor(look.Lowered));
  canvas->MoveTo(t.Right, t.Top);
  canvas->LineTo(t.Left, t.Top);
  canvas->LineTo(t.Left, t.Bottom);
  pen->SetColor(BottomRightColor(look.Lowered));
  canvas->LineTo(t.Right, t.Bottom);
  // LineTo leaves out its end point, so stopping at Top - 1 still colours the corner at Top.
  canvas->LineTo(t.Right, t.Top - 1);
  canvas->Brush()->SetColor(look.Fill);
  pen->SetStyle(psClear);
  // With a clear pen the rectangle fills one pixel less each way: Left 5 and Right 8 give columns
  // 6 and 7, inside the outline.
  canvas->Rectangle(t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1);
  pen->SetStyle(psSolid);
  if (!look.Ticks) return;
  const int T = look.Thickness;
  ForEachTick(g, t, range, look.Frequency, [&](int64_t, int c) {
    pen->SetColor(look.TicksColor);
    if (g.Vertical) {
      canvas->MoveTo(t.Left - 3, c);
      // Four pixels a side: with Left 10 and T 2, columns 7 to 4 and 15 to 18.
      canvas->LineTo(t.Left - 7, c);
      canvas->MoveTo(t.Left + T + 3, c);
      canvas->LineTo(t.Left + T + 7, c);
    } else {
      canvas->MoveTo(c, t.Top - 3);
      canvas->LineTo(c, t.Top - 7);
      canvas->MoveTo(c, t.Top + T + 3);
      canvas->LineTo(c, t.Top + T + 7);
    }
  });
}

namespace {
void LoadInto(HINSTANCE module, const char* name, TBitmap& bitmap) {
  HBITMAP handle = LoadBitmapA(module, name);
  // Thrown before SetHandle, so the bitmap keeps its former image.
  if (handle == nullptr) throw EResNotFound(std::string("Resource ") + name + " not found");
  bitmap.SetHandle(handle);
}
}  // namespace

void LoadThumb(HINSTANCE module, int style, TBitmap& image, TBitmap& mask) {
  const ThumbInfo* info = Thumb(style);
  if (info == nullptr) return;
  LoadInto(module, info->Image, image);
  LoadInto(module, info->Mask, mask);
}

void SaveUnder(TCanvas* canvas, const TRect& rect, TBitmap& background) {
  background.SetSize(rect.Width(), rect.Height());
  background.Canvas()->SetCopyMode(cmSrcCopy);
  background.Canvas()->CopyRect(TRect(0, 0, rect.Width(), rect.Height()), canvas, rect);
}

void RestoreUnder(TCanvas* canvas, const TRect& rect, TBitmap& background) {
  // An empty bitmap means nothing was saved, as after SetPosition without a surface.
  if (background.Empty()) return;
  canvas->Draw(rect.Left, rect.Top, &background);
}

void CompositeThumb(TCanvas* canvas, const TRect& rect, TBitmap& background, TBitmap& image, TBitmap& mask) {
  const int w = rect.Width(), h = rect.Height();
  const TRect r(0, 0, w, h);
  TBitmap work;  // freed on every way out, also when a copy fails
  work.SetHeight(h);
  work.SetWidth(w);
  TCanvas* c = work.Canvas();
  c->SetCopyMode(cmSrcCopy);
  c->CopyRect(r, background.Canvas(), r);
  c->SetCopyMode(cmSrcAnd);
  // Black mask pixels clear the background for the thumb and white ones keep it; the OR below then
  // adds the image, which must be black outside the thumb. A background of 0xC0 under a black mask
  // and image 0x80 becomes 0x80.
  c->CopyRect(r, mask.Canvas(), r);
  c->SetCopyMode(cmSrcPaint);
  c->CopyRect(r, image.Canvas(), r);
  canvas->CopyRect(rect, c, r);
}

}  // namespace sliders
