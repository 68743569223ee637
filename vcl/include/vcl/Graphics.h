#pragma once
// Pens, brushes, fonts, bitmaps and the canvas that draws with them.
// The conventions every control relies on are in docs/ARCHITECTURE.md
// ("Graphics conventions"): exclusive right and bottom edges, LineTo without
// its end point, counter-clockwise arcs, even-odd polygon fill, and so on.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Modules.h"
#include "rtl/Sets.h"
#include "rtl/SysUtils.h"
#include "vcl/Gdi.h"
#include "vcl/Types.h"

class TCanvas;
class TBitmap;

// Raised when a canvas has no drawing surface or a graphic cannot be read.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
  using Exception::Exception;
};
class EOutOfResources : public Exception {
  using Exception::Exception;
};
// Raised when a module has no resource of the name asked for.
class EResNotFound : public Exception {
  using Exception::Exception;
};

// Base of TPen, TBrush and TFont: calls OnChange after every change.
class TGraphicsObject {
public:
  virtual ~TGraphicsObject() = default;
  std::function<void(TGraphicsObject*)> OnChange;

protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

class TPen : public TGraphicsObject {
public:
  TPen();
  ~TPen() override;
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int Width() const { return FWidth; }
  void SetWidth(int value);  // values below 1 become 1
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);
  // The GDI pen that draws for this object, made on demand. SetHandle adopts
  // a pen (the object then owns it) and takes over its colour and width.
  HPEN Handle();
  void SetHandle(HPEN pen);
  void Assign(const TPen& source);
  int Rop2() const;  // the R2_* code of Mode

private:
  void DropHandle();
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  HPEN FHandle = nullptr;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
public:
  TBrush();
  ~TBrush() override;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);  // also makes a clear brush solid
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);  // hatched styles fill solid
  HBRUSH Handle();
  void Assign(const TBrush& source);

private:
  void DropHandle();
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  HBRUSH FHandle = nullptr;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;

class TFont : public TGraphicsObject {
public:
  TFont();  // "Tahoma", 8 points, clWindowText
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  std::string Name() const { return FName; }
  void SetName(const std::string& value);
  // Size in points; Height in pixels (negative: character height, positive: cell height).
  int Size() const;
  void SetSize(int points);
  int Height() const { return FHeight; }
  void SetHeight(int pixels);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  HFONT Handle();
  void Assign(const TFont& source);
  LOGFONTA LogFont() const;
  bool SameAs(const TFont& other) const;  // every attribute equal

private:
  void DropHandle();
  std::string FName = "Tahoma";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontPitch FPitch = fpDefault;
  TFontCharset FCharset = DEFAULT_CHARSET;
  int FPixelsPerInch = kScreenPixelsPerInch;
  HFONT FHandle = nullptr;
};

using TCopyMode = int32_t;
constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                    cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
                    cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
                    cmWhiteness = WHITENESS;

enum TFillStyle { fsSurface, fsBorder };

// A canvas draws through a device context with its own pen, brush and font,
// which it selects into the context before each operation.
class TCanvas {
public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  TFont* Font() { return &FFont; }
  void SetFont(const TFont& font) { FFont.Assign(font); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }
  TPoint PenPos();
  void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
  TRect ClipRect();  // the drawable area in logical coordinates

  // The device context, with the canvas's pen, brush and font selected (and
  // the text colour and background mode they imply) whenever they changed
  // since the last call; raises EInvalidGraphicOperation("Canvas does not
  // allow drawing") when the canvas has no surface.
  HDC Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Polygon(const TPoint* points, int count);
  void Polygon(std::initializer_list<TPoint> points) { Polygon(points.begin(), static_cast<int>(points.size())); }
  void Polyline(const TPoint* points, int count);
  void Polyline(std::initializer_list<TPoint> points) { Polyline(points.begin(), static_cast<int>(points.size())); }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void FloodFill(int x, int y, TColor color, TFillStyle style);

  void TextOut(int x, int y, const std::string& text);
  void TextRect(const TRect& r, int x, int y, const std::string& text);  // clipped to r
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  SIZE TextExtent(const std::string& text);

  TColor Pixel(int x, int y);  // -1 (clNone-like) outside the surface
  void SetPixel(int x, int y, TColor color);

  void Draw(int x, int y, TBitmap* bitmap);                                    // honours the bitmap's transparency
  void StretchDraw(const TRect& dest, TBitmap* bitmap);                        // nearest neighbour
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);  // with CopyMode

  std::function<void()> OnChange;  // after drawing (bitmaps use it to drop cached state)

protected:
  // A canvas without a handle asks for one here; the default has none.
  virtual void CreateHandle() {}
  void SetHandle(HDC dc);
  // Selects pen, brush, font and text colours into the context.
  void SelectPen();
  void SelectBrush();
  void SelectFont();
  void Changed() {
    if (OnChange) OnChange();
  }

private:
  HDC FHandle = nullptr;
  bool FObjectsDirty = true;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TCopyMode FCopyMode = cmSrcCopy;
};

// Limits on pixel memory. One bitmap (a form's surface included) holds at most
// MaxBitmapPixels pixels; all bitmaps of the process together hold at most
// MaxBitmapMemory bytes of pixels (3 or 4 bytes a pixel, rows padded to 4
// bytes). A size past either limit is refused with EOutOfResources ("Bitmap
// too large: W x H", "Out of bitmap memory: ...") and the bitmap keeps the
// size it had, so that a form asking for many big pictures fails cleanly
// rather than exhausting the machine.
constexpr int64_t MaxBitmapPixels = int64_t{1} << 28;
constexpr int64_t MaxBitmapMemory = int64_t{2} << 30;
// BitmapMemoryInUse and SetBitmapMemoryLimit: vcl/Diagnostics.h.

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

// A picture in memory. pf24bit stores 3 bytes a pixel (blue, green, red, rows
// padded to 4 bytes); every other format is stored as 4 bytes a pixel
// (blue, green, red, 0) and keeps the format it was given for saving.
// A resize keeps the old picture at the top left; new pixels are white.
class TBitmap {
public:
  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = pfDevice);
  virtual ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  void SetWidth(int value);  // negative values become 0
  void SetHeight(int value);
  void SetSize(int width, int height);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value);  // converts the pixels
  int BytesPerPixel() const;                // 3 or 4
  int Stride() const;                       // bytes from one row to the next
  // The address of the first byte of row `row`; raises EInvalidGraphicOperation
  // for a row outside 0 .. Height - 1.
  void* ScanLine(int row);
  const void* ScanLine(int row) const;
  TCanvas* Canvas();
  bool Empty() const { return Width() == 0 || Height() == 0; }

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value) { FTransparent = value; }
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value) { FTransparentMode = value; }
  // tmAuto: the colour of the bottom-left pixel (clWhite when empty); tmFixed: the colour set.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);  // also sets tmFixed

  void Assign(const TBitmap* source);  // copies picture, format and transparency; null empties
  // The bitmap object that holds the pixels. SetHandle adopts one (the bitmap then owns it).
  HBITMAP Handle() const { return FHandle; }
  void SetHandle(HBITMAP bitmap);
  HBITMAP ReleaseHandle();  // gives the pixels away; the bitmap is empty after

  // Loads the bitmap resource `name` (any case) of `module`; raises
  // EResNotFound("Resource NAME not found") when the module has none.
  void LoadFromResourceName(HINSTANCE module, const std::string& name);

  // BMP files (1, 4, 8, 24, 32 bits a pixel). Loading raises EInvalidGraphic
  // with the reason on a file that is not a BMP this platform reads.
  void LoadFromFile(const std::string& path);
  void LoadFromMemory(const uint8_t* data, size_t size);
  void SaveToFile(const std::string& path) const;  // at PixelFormat's depth
  std::vector<uint8_t> SaveToMemory() const;
  void SaveToPNG(const std::string& path) const;  // raises EInvalidGraphic on failure

  TColor GetPixelColor(int x, int y) const;  // direct colour; clNone outside
  std::function<void()> OnChange;

private:
  class BitmapCanvas;
  void EnsureHandle();
  HBITMAP FHandle = nullptr;
  std::unique_ptr<BitmapCanvas> FCanvas;
  TPixelFormat FPixelFormat = pfDevice;
  bool FTransparent = false;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clNone;
};

// Draws a 3-D frame `width` pixels wide just inside rect: the top and left
// edges in topColor, the right and bottom edges (with the top-right and
// bottom-left corners) in bottomColor. rect comes back shrunk by width.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
