#pragma once
// Helpers of the text tests: a memory DC on a 32-bit bitmap with a font
// selected, and ways to look at what was drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/GdiInternal.h"
#include "gdi/GdiObjects.h"

namespace texttest {

inline LOGFONTA Font(const char* face, int height, int weight = 400, bool italic = false, bool underline = false,
                     bool strikeOut = false, int width = 0) {
  LOGFONTA lf;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  return lf;
}

constexpr COLORREF kPaper = 0xFFFFFF;

// A w x h memory DC, painted kPaper, black text, transparent background.
class Surface {
public:
  Surface(int w, int h) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateBitmap32(w, h);
    SelectObject(dc_, bmp_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, 0x000000);
    Clear(kPaper);
  }
  Surface(int w, int h, const LOGFONTA& lf) : Surface(w, h) { Select(lf); }
  ~Surface() {
    DeleteDC(dc_);
    DeleteObject(bmp_);
    if (font_) DeleteObject(font_);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return w_; }
  int height() const { return h_; }

  void Select(const LOGFONTA& lf) {
    HFONT f = CreateFontIndirectA(&lf);
    SelectObject(dc_, f);
    if (font_) DeleteObject(font_);
    font_ = f;
  }

  void Clear(COLORREF c) {
    GdiBitmap* b = ToBitmap(bmp_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) b->SetPixelValue(x, y, ColorRefToPixel(c));
  }

  // The COLORREF at (x, y) in device pixels.
  COLORREF At(int x, int y) const { return PixelToColorRef(ToBitmap(bmp_)->GetPixelValue(x, y)); }

  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    out.reserve(static_cast<size_t>(w_) * h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.push_back(At(x, y));
    return out;
  }

  // The smallest rectangle holding every pixel that is not `paper`; empty when none.
  TRect InkBox(COLORREF paper = kPaper) const {
    TRect r{w_, h_, 0, 0};
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (At(x, y) != paper) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r.IsEmpty() ? TRect{} : r;
  }

  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) n += At(x, y) == c;
    return n;
  }

  // FNV-1a over the pixels, row by row.
  uint64_t Hash() const {
    uint64_t h = 1469598103934665603ull;
    for (COLORREF c : Pixels()) {
      for (int i = 0; i < 3; ++i) {
        h ^= (c >> (8 * i)) & 0xFF;
        h *= 1099511628211ull;
      }
    }
    return h;
  }

  // The picture as text, '#' for `ink` and '.' for anything else: failure messages.
  std::string Art(COLORREF ink = 0x000000) const {
    std::string s;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) s += At(x, y) == ink ? '#' : '.';
      s += '\n';
    }
    return s;
  }

  TEXTMETRICA Metrics() const {
    TEXTMETRICA tm;
    EXPECT_EQ(GetTextMetricsA(dc_, &tm), 1);
    return tm;
  }
  int TextWidth(const std::string& s) const {
    SIZE sz;
    EXPECT_EQ(GetTextExtentPoint32A(dc_, s.data(), static_cast<int>(s.size()), &sz), 1);
    return sz.cx;
  }
  void Out(int x, int y, const std::string& s) const {
    EXPECT_EQ(TextOutA(dc_, x, y, s.data(), static_cast<int>(s.size())), 1);
  }

private:
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HFONT font_ = nullptr;
};

inline std::string Basename(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace texttest
