// TCanvas: selects its pen, brush and font into its device context and calls
// the GDI functions. Colours are resolved (system colours through
// GetSysColor) when the objects are made, so the GDI layer sees direct
// colours only.

#include <algorithm>

#include "gdi/Blit.h"
#include "gdi/GdiObjects.h"
#include "vcl/Graphics.h"

TCanvas::TCanvas() {
  // Changing a pen, brush or font touches no DC; it sets a flag, and the next Handle call does the
  // selecting. Several changes in a row thus cost one update.
  auto dirty = [this](TGraphicsObject*) { FObjectsDirty = true; };
  FPen.OnChange = dirty;
  FBrush.OnChange = dirty;
  FFont.OnChange = dirty;
}

TCanvas::~TCanvas() = default;

// A new DC knows nothing of the canvas's objects, hence the flag. The previous DC is not deleted
// here; that is left to whoever made it.
void TCanvas::SetHandle(HDC dc) {
  FHandle = dc;
  FObjectsDirty = true;
}

HDC TCanvas::Handle() {
  // CreateHandle is expected to call SetHandle. A canvas that still has no DC after it cannot be
  // drawn on, and the call throws.
  if (!FHandle) CreateHandle();
  if (!FHandle) throw EInvalidGraphicOperation("Canvas does not allow drawing");
  if (FObjectsDirty) {
    // Whoever takes the handle draws in the canvas's pen, brush and font, with
    // text backgrounds as the brush says. What code selects into the handle
    // itself stays until the canvas's own objects change.
    FObjectsDirty = false;
    SelectObject(FHandle, FPen.Handle());
    SetROP2(FHandle, FPen.Rop2());
    SelectObject(FHandle, FBrush.Handle());
    SelectObject(FHandle, FFont.Handle());
    SetTextColor(FHandle, ColorToRGB(FFont.Color()));
    // A clear brush leaves the DC's background colour alone, since transparent mode does not use
    // it.
    if (FBrush.Style() == bsClear) {
      SetBkMode(FHandle, TRANSPARENT);
    } else {
      SetBkMode(FHandle, OPAQUE);
      SetBkColor(FHandle, ColorToRGB(FBrush.Color()));
    }
  }
  return FHandle;
}

// Selects again even when nothing is dirty, because code holding the handle may have selected a
// pen of its own since. The ROP2 mode is part of the DC but comes from the pen, so the two are set
// together.
void TCanvas::SelectPen() {
  HDC dc = Handle();
  SelectObject(dc, FPen.Handle());
  SetROP2(dc, FPen.Rop2());
}

void TCanvas::SelectBrush() { SelectObject(Handle(), FBrush.Handle()); }

// Leaves the background mode alone; TextOut and TextRect set the one they need.
void TCanvas::SelectFont() {
  HDC dc = Handle();
  SelectObject(dc, FFont.Handle());
  SetTextColor(dc, ColorToRGB(FFont.Color()));
}

// The position lives in the DC, in logical units, so moves made directly through the handle show
// up here as well.
TPoint TCanvas::PenPos() {
  DeviceContext* dc = ToDc(Handle());
  return dc ? dc->s.penPos : TPoint{};
}

TRect TCanvas::ClipRect() {
  DeviceContext* dc = ToDc(Handle());
  if (!dc) return {};
  // Converts from device to logical by the opposite offset: with Dx 10, a device clip from 10 to
  // 110 is reported as 0 to 100.
  return dc->DeviceClip().Offset(-dc->Dx(), -dc->Dy());
}

// The brush goes along as an argument, so it does not have to be selected first.
void TCanvas::FillRect(const TRect& r) {
  HDC dc = Handle();
  ::FillRect(dc, &r, FBrush.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  HDC dc = Handle();
  ::FrameRect(dc, &r, FBrush.Handle());
  Changed();
}

// The other shape methods follow the same steps: reselect what the shape uses, draw, then call
// Changed so that listeners learn of it. The GDI result is not looked at.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  SelectPen();
  SelectBrush();
  ::Rectangle(Handle(), x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  SelectPen();
  SelectBrush();
  ::RoundRect(Handle(), x1, y1, x2, y2, w, h);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  SelectPen();
  SelectBrush();
  ::Ellipse(Handle(), x1, y1, x2, y2);
  Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  // No brush is selected because an arc is not filled.
  SelectPen();
  ::Arc(Handle(), x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  SelectPen();
  SelectBrush();
  ::Pie(Handle(), x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  SelectPen();
  SelectBrush();
  ::Chord(Handle(), x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Polygon(const TPoint* points, int count) {
  // A null or empty list returns before anything is selected and without calling Changed.
  if (!points || count <= 0) return;
  SelectPen();
  SelectBrush();
  ::Polygon(Handle(), points, count);
  Changed();
}

void TCanvas::Polyline(const TPoint* points, int count) {
  if (!points || count <= 0) return;
  // Gaps of a styled pen follow the DC's background mode and colour, which Handle takes from the
  // brush.
  SelectPen();
  ::Polyline(Handle(), points, count);
  Changed();
}

// Does not call Changed, as no pixel is altered.
void TCanvas::MoveTo(int x, int y) { MoveToEx(Handle(), x, y, nullptr); }

// Draws from the DC's current position and leaves it at (x, y), so calls can be chained.
void TCanvas::LineTo(int x, int y) {
  SelectPen();
  ::LineTo(Handle(), x, y);
  Changed();
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  SelectBrush();
  // With fsSurface, color is the colour of the area to fill; otherwise it is the border that stops
  // the fill.
  ExtFloodFill(Handle(), x, y, ColorToRGB(color), style == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  HDC dc = Handle();
  SelectFont();
  // Set again on each call, since code using the handle may have changed the mode after Handle
  // last applied it.
  if (FBrush.Style() == bsClear) {
    SetBkMode(dc, TRANSPARENT);
  } else {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, ColorToRGB(FBrush.Color()));
  }
  TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
  // Moves the pen position to the end of the text: drawing at x 10 with a width of 35 leaves it at
  // 45, on the same y.
  MoveToEx(dc, x + TextWidth(text), y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  HDC dc = Handle();
  // The clip, font, text colour and background mode set below are undone together by RestoreDC,
  // where -1 names the latest saved state. Nothing between the two may save without restoring.
  SaveDC(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  // Fills the whole rectangle first, not just the text's cells. The text then has to be drawn in
  // transparent mode over it.
  if (FBrush.Style() != bsClear) ::FillRect(dc, &r, FBrush.Handle());
  SelectFont();
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
  RestoreDC(dc, -1);
  Changed();
}

SIZE TCanvas::TextExtent(const std::string& text) {
  HDC dc = Handle();
  // Extents depend on the selected font, so it is selected before measuring. Nothing is drawn and
  // Changed is not called.
  SelectFont();
  SIZE size;
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).cx; }
// The height is the font's line height, so it is the same for an empty string.
int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).cy; }

TColor TCanvas::Pixel(int x, int y) { return static_cast<TColor>(GetPixel(Handle(), x, y)); }

void TCanvas::SetPixel(int x, int y, TColor color) {
  ::SetPixel(Handle(), x, y, ColorToRGB(color));
  Changed();
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty()) return;
  HDC dc = Handle();
  // Goes through the bitmap's own canvas, which creates its memory DC on first use.
  HDC src = bitmap->Canvas()->Handle();
  const int w = bitmap->Width(), h = bitmap->Height();
  // A transparent bitmap is copied without regard to the copy mode: pixels in its transparent
  // colour are left out.
  if (bitmap->Transparent()) {
    TransparentCopy(dc, x, y, w, h, src, 0, 0, ColorToRGB(bitmap->TransparentColor()));
  } else {
    BitBlt(dc, x, y, w, h, src, 0, 0, static_cast<DWORD>(FCopyMode));
  }
  Changed();
}

void TCanvas::StretchDraw(const TRect& dest, TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty() || dest.Width() == 0 || dest.Height() == 0) return;
  HDC dc = Handle();
  HDC src = bitmap->Canvas()->Handle();
  if (dest.Width() == bitmap->Width() && dest.Height() == bitmap->Height()) {
    // Same size needs no scaling. Draw calls Changed itself, so returning here avoids a second
    // notification.
    Draw(dest.Left, dest.Top, bitmap);
    return;
  }
  if (bitmap->Transparent()) {
    TransparentStretch(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), src, 0, 0, bitmap->Width(),
                       bitmap->Height(), ColorToRGB(bitmap->TransparentColor()));
  } else {
    StretchBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), src, 0, 0, bitmap->Width(), bitmap->Height(),
               static_cast<DWORD>(FCopyMode));
  }
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  if (!source) return;
  // Copies between canvases by the copy mode alone; a bitmap's Transparent setting plays no part.
  StretchBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), source->Handle(), sourceRect.Left,
             sourceRect.Top, sourceRect.Width(), sourceRect.Height(), static_cast<DWORD>(FCopyMode));
  Changed();
}

// Draws nested one-pixel rings and shrinks the caller's rectangle past them: (0, 0, 10, 10) with
// width 2 comes back as (2, 2, 8, 8), ready for drawing the inside.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  if (!canvas) return;
  HDC dc = canvas->Handle();
  HBRUSH top = CreateSolidBrush(ColorToRGB(topColor));
  HBRUSH bottom = CreateSolidBrush(ColorToRGB(bottomColor));
  // Stops early once the rectangle is used up. A 3 x 3 one takes two rings at most and comes back
  // as (2, 2, 1, 1), with right below left.
  for (int i = 0; i < width && rect.Right - rect.Left >= 1 && rect.Bottom - rect.Top >= 1; ++i) {
    const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
    // The top and left edges stop one pixel short, so the top right and bottom left corners get
    // the bottom colour. For (0, 0, 10, 10) those are the pixels (9, 0) and (0, 9).
    const TRect topEdge{l, t, r, t + 1}, leftEdge{l, t, l + 1, b};
    const TRect rightEdge{r, t, r + 1, b + 1}, bottomEdge{l, b, r + 1, b + 1};
    ::FillRect(dc, &topEdge, top);
    ::FillRect(dc, &leftEdge, top);
    ::FillRect(dc, &rightEdge, bottom);
    ::FillRect(dc, &bottomEdge, bottom);
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  // Both brushes belong to this function and were passed to FillRect as arguments, so they can be
  // deleted here.
  DeleteObject(top);
  DeleteObject(bottom);
}
