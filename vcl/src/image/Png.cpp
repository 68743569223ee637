// PNG files through libpng's simplified interface, which reports errors by
// return value (no setjmp/longjmp across our frames).

#include "image/Png.h"

#include <png.h>

#include <cstring>

#include "image/Bmp.h"
#include "vcl/Graphics.h"

namespace {

// The bitmap's rows as packed B, G, R bytes, ready for libpng. A 24-bit
// bitmap is already in that layout and is used in place.
struct BgrRows {
  // Points into the caller's bitmap for 24-bit input, otherwise into converted. Moving the struct
  // keeps the pointer good, since a moved vector keeps its buffer; a copy would still point at the
  // source's buffer.
  const uint8_t* data = nullptr;
  png_int_32 stride = 0;  // bytes from one row to the next
  std::vector<uint8_t> converted;
};

// Checks the bitmap, resets image for a write and hands back its rows. A throw happens before
// image is filled in, so callers have nothing of libpng's to free on that path. The result may
// borrow from bmp, which must outlive it.
BgrRows PrepareRows(const GdiBitmap& bmp, png_image& image) {
  const int w = bmp.width, h = bmp.height;
  if (w <= 0 || h <= 0) throw EInvalidGraphic("Cannot write an empty bitmap as PNG");
  if (int64_t{w} * h > kMaxBmpPixels) throw EInvalidGraphic("Bitmap too large to write as PNG");
  const int sb = bmp.bytesPerPixel;
  // With a stride of at least w * sb and a buffer of stride * h bytes, the row reads stay inside
  // the pixels. Padding after a row is allowed: three 24-bit pixels take 9 bytes and may have a
  // stride of 12.
  if ((sb != 3 && sb != 4) || bmp.stride < w * sb ||
      bmp.bits.size() < static_cast<size_t>(bmp.stride) * static_cast<size_t>(h)) {
    throw EInvalidGraphic("Cannot write a bitmap whose pixel buffer is inconsistent");
  }
  // libpng expects a zeroed structure carrying its version before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_BGR;
  BgrRows rows;
  if (sb == 3) {
    rows.data = bmp.bits.data();
    rows.stride = bmp.stride;
    return rows;
  }
  const size_t packed = static_cast<size_t>(w) * 3;
  rows.converted.resize(packed * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = bmp.Row(y);
    uint8_t* d = rows.converted.data() + packed * static_cast<size_t>(y);
    for (int x = 0; x < w; ++x, s += 4, d += 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  rows.data = rows.converted.data();
  rows.stride = static_cast<png_int_32>(packed);
  return rows;
}

std::string Reason(const png_image& image) { return image.message[0] ? image.message : "unknown error"; }

}  // namespace

void WritePng(const GdiBitmap& bmp, const std::string& path) {
  png_image image;
  const BgrRows rows = PrepareRows(bmp, image);
  if (!png_image_write_to_file(&image, path.c_str(), 0, rows.data, rows.stride, nullptr)) {
    const std::string why = Reason(image);
    png_image_free(&image);
    throw EInvalidGraphic("Cannot write PNG " + path + ": " + why);
  }
}

std::vector<uint8_t> EncodePng(const GdiBitmap& bmp) {
  png_image image;
  const BgrRows rows = PrepareRows(bmp, image);
  png_alloc_size_t size = 0;
  // First pass measures, second pass writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data, rows.stride, nullptr)) {
    const std::string why = Reason(image);
    png_image_free(&image);
    throw EInvalidGraphic("Cannot encode PNG: " + why);
  }
  // size now holds what the first pass measured; the second pass stores the count it really wrote,
  // and the resize below trims to it.
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data, rows.stride, nullptr)) {
    const std::string why = Reason(image);
    png_image_free(&image);
    throw EInvalidGraphic("Cannot encode PNG: " + why);
  }
  out.resize(size);
  return out;
}

std::unique_ptr<GdiBitmap> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    const std::string why = Reason(image);
    png_image_free(&image);
    throw EInvalidGraphic("Cannot read PNG " + path + ": " + why);
  }
  // The pixels have not been decoded yet, so an oversized picture is refused before its buffer is
  // allocated. The 64-bit product cannot wrap for two 32-bit sides.
  if (image.width == 0 || image.height == 0 ||
      static_cast<uint64_t>(image.width) * image.height > static_cast<uint64_t>(kMaxBmpPixels)) {
    png_image_free(&image);
    throw EInvalidGraphic("Cannot read PNG " + path + ": picture too large");
  }
  // Asking for alpha output is what lets the final read run with a null background: libpng needs
  // none when it does not have to composite.
  image.format = PNG_FORMAT_BGRA;
  auto bmp = std::make_unique<GdiBitmap>();
  bmp->width = static_cast<int>(image.width);
  bmp->height = static_cast<int>(image.height);
  bmp->bytesPerPixel = 4;
  bmp->stride = StrideFor(bmp->width, 4);
  bmp->bits.assign(static_cast<size_t>(bmp->stride) * static_cast<size_t>(bmp->height), 0);
  if (!png_image_finish_read(&image, nullptr, bmp->bits.data(), bmp->stride, nullptr)) {
    const std::string why = Reason(image);
    png_image_free(&image);
    throw EInvalidGraphic("Cannot read PNG " + path + ": " + why);
  }
  for (size_t i = 3; i < bmp->bits.size(); i += 4) bmp->bits[i] = 0;
  return bmp;
}
