// libFuzzer target for the BMP reader: any input must either decode or be
// refused with EInvalidGraphic; everything else (a crash, a sanitizer
// report, another exception) is a finding. The picture limit is lowered so
// that claimed sizes cost little memory per run.

#include <cstddef>
#include <cstdint>

#include "image/Bmp.h"
#include "vcl/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    DecodedBmp d = DecodeBmp(data, size, int64_t{1} << 18);
    // Touch the result so that a bitmap that lies about its buffer shows up.
    const GdiBitmap& b = *d.bitmap;
    volatile uint32_t sum = 0;
    for (int y = 0; y < b.height; y += 7) sum = sum + b.GetPixelValue(b.width - 1, y);
    // What was read can be written again at its own depth (a paletted file
    // with indexes past its palette may hold one colour too many: refused).
    (void)EncodeBmp(b, d.bitsPerPixel);
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
