#pragma once
// The box filter by its definition, for tests that check a filtered picture,
// and 24-bit bitmaps to filter.

#include <cstdint>
#include <memory>

#include "vcl/Graphics.h"

namespace zd_test {

// The definition: floor of the mean of each byte over the M x M block.
inline void ReferenceFilter(const TBitmap& src, TBitmap& dst, int M) {
  for (int y = 0; y < dst.Height(); ++y) {
    auto* out = static_cast<uint8_t*>(dst.ScanLine(y));
    for (int x = 0; x < dst.Width(); ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = 0; k < M; ++k) {
          const auto* row = static_cast<const uint8_t*>(src.ScanLine(y * M + k));
          for (int j = 0; j < M; ++j) sum += row[(x * M + j) * 3 + c];
        }
        out[x * 3 + c] = static_cast<uint8_t>(sum / (M * M));
      }
  }
}

inline std::unique_ptr<TBitmap> Bitmap24(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  return b;
}

}  // namespace zd_test
