#pragma once
// Helpers of the rasteriser tests: a memory DC on a white 32-bit bitmap,
// pen and brush selection that cleans up after itself, and pictures of
// pixels as text rows for table-driven expectations.

#include <string>
#include <vector>

#include "gdi/GdiInternal.h"
#include "gdi/GdiObjects.h"
#include "vcl/Gdi.h"

namespace rastertest {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kPen = RGB(0, 0, 0);
constexpr COLORREF kBrush = RGB(255, 0, 0);
constexpr COLORREF kOther = RGB(0, 0, 255);

class TestDc {
public:
  TestDc(int w, int h) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateBitmap32(w, h);
    SelectObject(dc_, bmp_);
  }
  ~TestDc() {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
    DeleteDC(dc_);
    DeleteObject(bmp_);
  }
  TestDc(const TestDc&) = delete;
  TestDc& operator=(const TestDc&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return w_; }
  int height() const { return h_; }

  // CreatePen(style, width, color) selected.
  void Pen(int style, int width, COLORREF color = kPen) { Select(CreatePen(style, width, color)); }
  // ExtCreatePen(style, width, solid brush) selected (style: PS_GEOMETRIC | caps | joins ...).
  void ExtPen(DWORD style, int width, COLORREF color = kPen) {
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = color;
    Select(ExtCreatePen(style, static_cast<DWORD>(width), &lb, 0, nullptr));
  }
  void NullPen() { SelectObject(dc_, GetStockObject(NULL_PEN)); }
  void Brush(COLORREF color = kBrush) {
    HBRUSH b = CreateSolidBrush(color);
    SelectObject(dc_, b);
    if (brush_) DeleteObject(brush_);
    brush_ = b;
  }
  void HollowBrush() { SelectObject(dc_, GetStockObject(NULL_BRUSH)); }

  // The pixel at device (x, y) as COLORREF, read straight from the bitmap.
  COLORREF At(int x, int y) const { return PixelToColorRef(ToBitmap(bmp_)->GetPixelValue(x, y)); }
  void Clear(COLORREF c = kWhite) {
    GdiBitmap* b = ToBitmap(bmp_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) b->SetPixelValue(x, y, ColorRefToPixel(c));
  }

  // Rows of the picture: '.' white, '#' the pen colour, 'o' the brush colour,
  // '?' anything else.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < h_; ++y) {
      std::string r;
      for (int x = 0; x < w_; ++x) {
        const COLORREF c = At(x, y);
        r += c == kWhite ? '.' : c == kPen ? '#' : c == kBrush ? 'o' : '?';
      }
      rows.push_back(r);
    }
    return rows;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) n += At(x, y) == c;
    return n;
  }

private:
  void Select(HPEN p) {
    SelectObject(dc_, p);
    if (pen_) DeleteObject(pen_);
    pen_ = p;
  }
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
};

inline std::string Join(const std::vector<std::string>& rows) {
  std::string s = "\n";
  for (const auto& r : rows) s += r + "\n";
  return s;
}

}  // namespace rastertest
