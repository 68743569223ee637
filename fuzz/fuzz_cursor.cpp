// libFuzzer target for the icon and cursor reader: any input must either
// decode or be refused with EInvalidGraphic; everything else (a crash, a
// sanitizer report, another exception) is a finding. What was read must
// write again and read back to the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vcl/Graphics.h"
#include "vcl/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IconFile f;
  try {
    f = DecodeIconFile(data, size);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  for (const IconImage& img : f.images) {
    if (img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height)) std::abort();
  }
  // A palette file whose rows use fewer colours than its palette holds
  // always fits its depth again, so writing it must succeed.
  const std::vector<uint8_t> again = EncodeIconFile(f.kind, f.images);
  const IconFile back = DecodeIconFile(again.data(), again.size());
  if (back.images.size() != f.images.size()) std::abort();
  for (size_t i = 0; i < f.images.size(); ++i) {
    if (back.images[i].pixels != f.images[i].pixels) std::abort();
  }
  return 0;
}
