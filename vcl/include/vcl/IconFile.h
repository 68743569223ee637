#pragma once
// Reading and writing icon (.ICO) and cursor (.CUR) files.
//
// Both formats are a directory of images: a 6-byte header (reserved 0, type
// 1 for icons or 2 for cursors, image count) and one 16-byte entry per image
// (width, height, colour count, reserved, then two 16-bit fields that are the
// hot spot x and y in a cursor and the planes and bit count in an icon, the
// image's byte count and its offset in the file). Each image is a
// BITMAPINFOHEADER whose height counts twice the image's rows, the palette,
// the colour ("XOR") rows and the 1-bit transparency ("AND") mask rows, both
// bottom-up and padded to 4 bytes.
//
// Read: colour bits at 1, 4 and 8 bits with a palette, 24 bits, and 32 bits
// (whose alpha byte is used when any pixel has one; otherwise the AND mask
// decides), images of 1 to 256 pixels a side. The image header is trusted
// over the directory's width and height. Everything else (PNG-compressed
// images, other compressions, a palette index beyond the palette, a cursor
// hot spot outside its image, fields that point outside the file) is refused
// with EInvalidGraphic (vcl/Graphics.h) saying why.
//
// Write: each image at the depth it asks for, with a palette of the colours
// it uses (in the order they first occur, top row first, padded to the full
// palette of the depth) at 1, 4 and 8 bits.

#include <cstddef>
#include <cstdint>
#include <vector>

enum class IconFileKind : uint16_t { Icon = 1, Cursor = 2 };

struct IconImage {
  int width = 0;
  int height = 0;
  // Cursors: the hot spot from the directory. Icons have none; reading gives
  // the centre (width / 2, height / 2), as a pointer made from an icon uses.
  int hotX = 0;
  int hotY = 0;
  int bitsPerPixel = 0;  // of the colour bits: 1, 4, 8, 24 or 32
  // width x height pixels, top row first, as 0xAARRGGBB. Alpha 0xFF where the
  // AND mask is clear (the pixel is drawn), 0 where it is set (transparent);
  // a transparent pixel keeps its colour bits in RGB, so the pixels that
  // invert the screen under a cursor (mask set, colour non-zero) stay
  // recognisable. 32-bit images with an alpha channel carry that alpha.
  std::vector<uint32_t> pixels;

  uint32_t Pixel(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

struct IconFile {
  IconFileKind kind = IconFileKind::Icon;
  std::vector<IconImage> images;  // in directory order, at least one
};

// All images of a file together hold at most this many pixels, so that a
// small file whose entries all point at one large image cannot ask for
// gigabytes.
constexpr int64_t kMaxIconFilePixels = int64_t{1} << 24;

// Throws EInvalidGraphic.
IconFile DecodeIconFile(const uint8_t* data, size_t size);

// Throws EInvalidGraphic for no images, an image of a side outside 1 .. 256,
// a pixel buffer of the wrong size, a depth other than 1, 4, 8, 24 or 32,
// more colours than the palette of its depth holds, or a cursor hot spot
// outside its image. The AND mask is set where alpha is 0; below 32 bits
// a transparent pixel's colour bits are written as they stand (0 keeps the
// screen, other colours invert it), so a transparent pixel's RGB counts
// towards the palette.
std::vector<uint8_t> EncodeIconFile(IconFileKind kind, const std::vector<IconImage>& images);
