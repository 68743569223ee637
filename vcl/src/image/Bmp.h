#pragma once
// Reading and writing BMP files.
//
// Read: the 12-byte core header and the 40-byte info header with its longer
// successors (52, 56, 108 and 124 bytes); rows bottom-up or top-down;
// 1, 4 and 8 bits with a palette (also run-length encoded at 8 and 4 bits),
// 24 bits, and 32 bits plain or with the standard bit fields (blue, green,
// red in bytes 0, 1, 2; any alpha is dropped). Everything else is refused
// with EInvalidGraphic saying why, as are files that are cut short or whose
// header contradicts the data. A 24-bit file gives a 3-byte-a-pixel bitmap,
// every other depth a 4-byte one.
//
// Write: 1, 4 and 8 bits with a palette of the colours the picture uses (in
// the order they first occur, top row first), 24 and 32 bits direct; rows
// bottom-up after a 40-byte info header.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/GdiObjects.h"

// The largest picture read or written: 2^28 pixels (a 1 GiB 32-bit bitmap).
constexpr int64_t kMaxBmpPixels = int64_t{1} << 28;

struct DecodedBmp {
  std::unique_ptr<GdiBitmap> bitmap;
  int bitsPerPixel = 0;  // the file's depth
};

// Throws EInvalidGraphic. maxPixels lowers the size limit (the fuzz target
// uses it to keep each run small).
DecodedBmp DecodeBmp(const uint8_t* data, size_t size, int64_t maxPixels = kMaxBmpPixels);

// bitsPerPixel: 1, 4, 8, 24 or 32. Throws EInvalidGraphic for another depth,
// an empty bitmap, or more colours than a palette of that depth holds.
std::vector<uint8_t> EncodeBmp(const GdiBitmap& bmp, int bitsPerPixel);
