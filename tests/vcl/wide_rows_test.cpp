// The wide-row kernels (FillRect on 32-bit surfaces in 64-byte blocks, the
// 24 -> 32-bit SRCCOPY in 16-pixel blocks) against the pixel rules, at
// widths and offsets around their block sizes and alignment heads, with the
// block touching the end of its bitmap (a kernel that reads or writes past
// its row shows up under the address sanitizer).

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi/GdiInternal.h"
#include "gdi/GdiObjects.h"
#include "vcl/Gdi.h"

namespace {

struct Surface {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP handle;
  GdiBitmap* bmp;
  Surface(int w, int h, int bytesPerPixel) : handle(CreateBitmap32(w, h)), bmp(ToBitmap(handle)) {
    bmp->Resize(w, h, bytesPerPixel);
    SelectObject(dc, handle);
  }
  ~Surface() {
    DeleteDC(dc);
    DeleteObject(handle);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

uint32_t Value(int x, int y) {
  return (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u) & 0xFFFFFF;
}

const int kWidths[] = {1, 2, 15, 16, 17, 18, 19, 31, 32, 33, 34, 47, 48, 63, 64, 65, 100, 257};

TEST(WideRows, Convert24To32CopiesEveryPixelAndNothingElse) {
  for (int w : kWidths) {
    for (int sx : {0, 1, 2, 3}) {
      for (int dx : {0, 1, 3}) {
        SCOPED_TRACE("w " + std::to_string(w) + " sx " + std::to_string(sx) + " dx " + std::to_string(dx));
        const int h = 3;
        Surface src(sx + w, h, 3);  // the block ends where the bitmap's rows end
        Surface dst(dx + w + 2, h, 4);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < sx + w; ++x) src.bmp->SetPixelValue(x, y, Value(x, y));
        std::memset(dst.bmp->bits.data(), 0xAB, dst.bmp->bits.size());
        ASSERT_EQ(BitBlt(dst.dc, dx, 0, w, h, src.dc, sx, 0, SRCCOPY), TRUE);
        for (int y = 0; y < h; ++y) {
          const uint8_t* row = dst.bmp->Row(y);
          for (int x = 0; x < dst.bmp->width; ++x) {
            const uint8_t* p = row + x * 4;
            if (x >= dx && x < dx + w) {
              const uint32_t v = Value(x - dx + sx, y);
              ASSERT_EQ(p[0], v & 0xFF) << x << "," << y;
              ASSERT_EQ(p[1], (v >> 8) & 0xFF) << x << "," << y;
              ASSERT_EQ(p[2], v >> 16) << x << "," << y;
              ASSERT_EQ(p[3], 0) << "the fourth byte is zero at " << x << "," << y;
            } else {
              for (int k = 0; k < 4; ++k) ASSERT_EQ(p[k], 0xAB) << "untouched at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

TEST(WideRows, FillRectOn32BitsFillsExactlyItsRectangle) {
  const COLORREF color = RGB(0x12, 0x34, 0x56);
  HBRUSH brush = CreateSolidBrush(color);
  for (int w : kWidths) {
    for (int left : {0, 1, 2, 3, 5}) {
      SCOPED_TRACE("w " + std::to_string(w) + " left " + std::to_string(left));
      Surface dst(left + w + 1, 4, 4);
      std::memset(dst.bmp->bits.data(), 0xAB, dst.bmp->bits.size());
      const RECT r{left, 1, left + w, 3};
      ASSERT_NE(FillRect(dst.dc, &r, brush), 0);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < dst.bmp->width; ++x) {
          uint32_t v;
          std::memcpy(&v, dst.bmp->Row(y) + x * 4, 4);
          const bool inside = x >= left && x < left + w && y >= 1 && y < 3;
          ASSERT_EQ(v, inside ? 0x00123456u : 0xABABABABu) << x << "," << y;
        }
      }
    }
  }
  // The fill reaching the very end of the bitmap.
  Surface edge(70, 2, 4);
  const RECT all{0, 0, 70, 2};
  ASSERT_NE(FillRect(edge.dc, &all, brush), 0);
  for (int x = 0; x < 70; ++x) ASSERT_EQ(edge.bmp->GetPixelValue(x, 1), 0x123456u);
  DeleteObject(brush);
}

}  // namespace
