// Bitmap resources of modules: decoded from the BMP bytes compiled into the
// module each time they are loaded, so every caller owns its own copy.

#include "vcl/Resources.h"

#include "gdi/GdiInternal.h"
#include "image/Bmp.h"
#include "vcl/Cursors.h"
#include "vcl/Graphics.h"
#include "vcl/IconFile.h"

namespace {
// Decodes a bitmap resource; null when there is none. Throws EInvalidGraphic
// for a resource that is not a readable BMP.
std::unique_ptr<GdiBitmap> DecodeResource(HINSTANCE module, const char* name, int* bitsPerPixel) {
  if (!name) return nullptr;
  const ResourceEntry* r = FindResourceEntry(module, name, ResourceKind::Bitmap);
  if (!r) return nullptr;
  DecodedBmp d = DecodeBmp(r->data, r->size);
  if (bitsPerPixel) *bitsPerPixel = d.bitsPerPixel;
  return std::move(d.bitmap);
}
}  // namespace

HBITMAP LoadBitmapA(HINSTANCE module, const char* name) {
  try {
    return AdoptBitmap(DecodeResource(module, name, nullptr));
  } catch (const EInvalidGraphic&) {
    return nullptr;
  }
}

void* LoadImageA(HINSTANCE module, const char* name, UINT type, int cx, int cy, UINT) {
  if (type != IMAGE_BITMAP || cx < 0 || cy < 0) return nullptr;
  HBITMAP b = LoadBitmapA(module, name);
  if (!b || (cx == 0 && cy == 0)) return b;
  GdiBitmap* src = ToBitmap(b);
  const int w = cx ? cx : src->width, h = cy ? cy : src->height;
  HBITMAP scaled = CreateBitmap32(w, h);
  HDC from = CreateDcForBitmap(b), to = CreateDcForBitmap(scaled);
  StretchBlt(to, 0, 0, w, h, from, 0, 0, src->width, src->height, SRCCOPY);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(b);
  return scaled;
}

void TBitmap::LoadFromResourceName(HINSTANCE module, const std::string& name) {
  int depth = 0;
  std::unique_ptr<GdiBitmap> bmp = DecodeResource(module, name.c_str(), &depth);
  if (!bmp) throw EResNotFound("Resource " + name + " not found");
  const TPixelFormat format = depth == 24   ? pf24bit
                              : depth == 32 ? pf32bit
                              : depth == 8  ? pf8bit
                              : depth == 4  ? pf4bit
                              : depth == 1  ? pf1bit
                                            : pfDevice;
  SetHandle(AdoptBitmap(std::move(bmp)));
  SetPixelFormat(format);
}

// Cursors from modules: the cursor resource's first image becomes the shape
// the hosts show. Installed once for the whole library at load.
namespace {
bool LoadModuleCursor(HINSTANCE module, const std::string& name, TCursorShape& shape) {
  const ResourceEntry* r = FindResourceEntry(module, name, ResourceKind::Cursor);
  if (!r) return false;
  try {
    const IconFile file = DecodeIconFile(r->data, r->size);
    const IconImage& image = file.images.front();
    shape.Name = name;
    shape.Width = image.width;
    shape.Height = image.height;
    shape.HotX = image.hotX;
    shape.HotY = image.hotY;
    shape.Pixels = image.pixels;
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

const bool kCursorLoaderInstalled = [] {
  SetModuleCursorLoader(LoadModuleCursor);
  return true;
}();
}  // namespace
