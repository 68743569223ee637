// TBitmap: a GDI bitmap object with a canvas, a pixel format and
// transparency, read from and written to BMP files, written to PNG.

#include "gdi/GdiInternal.h"
#include "image/Bmp.h"
#include "image/Png.h"
#include "rtl/Files.h"
#include "vcl/Graphics.h"

// The canvas of a bitmap: a memory DC that always has the bitmap's current
// pixels selected.
class TBitmap::BitmapCanvas : public TCanvas {
public:
  explicit BitmapCanvas(TBitmap* owner) : FOwner(owner) {}
  ~BitmapCanvas() override {
    if (FDc) DeleteDC(FDc);
  }
  // Called whenever the bitmap's handle changes.
  void Reselect() {
    // Without a DC there is nothing to update: CreateHandle selects whatever handle the bitmap has
    // when it runs.
    if (!FDc) return;
    // With no handle the default bitmap goes back in, so the DC never keeps pointing at a bitmap
    // that SetHandle is about to delete.
    SelectObject(FDc, FOwner->FHandle ? FOwner->FHandle : FDefault);
  }
  // Lets go of the bitmap's pixels (before the handle is given away).
  void Deselect() {
    if (FDc && FDefault) SelectObject(FDc, FDefault);
  }

protected:
  void CreateHandle() override {
    // The bitmap needs a handle before it can be selected. SelectObject then returns the DC's own
    // default bitmap, which is kept so that Reselect and Deselect can put it back.
    FOwner->EnsureHandle();
    FDc = CreateCompatibleDC(nullptr);
    FDefault = SelectObject(FDc, FOwner->FHandle);
    SetHandle(FDc);
  }

private:
  TBitmap* FOwner;
  HDC FDc = nullptr;
  HBITMAP FDefault = nullptr;
};

namespace {
// Only pf24bit is stored at 3 bytes a pixel. A pf8bit bitmap takes 4 bytes in memory like pf32bit,
// and its format counts again when DepthForFormat picks the depth to save at.
int BytesFor(TPixelFormat f) { return f == pf24bit ? 3 : 4; }

TPixelFormat FormatForDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfDevice;
  }
}

// Not a full inverse of FormatForDepth: a depth of 16 loads as pfDevice, which is saved at 24.
int DepthForFormat(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf32bit: return 32;
    default: return 24;
  }
}
}  // namespace

TBitmap::TBitmap() : FCanvas(std::make_unique<BitmapCanvas>(this)) {
  // The lambda reads OnChange at each call, so a handler set later is still reached. It holds
  // `this`, so the object must stay at its address.
  FCanvas->OnChange = [this] {
    if (OnChange) OnChange();
  };
}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : TBitmap() {
  // Set before SetSize, which takes the bytes per pixel from it.
  FPixelFormat = format;
  SetSize(width, height);
}

TBitmap::~TBitmap() {
  FCanvas.reset();  // deletes the DC, which lets go of the pixels
  if (FHandle) DeleteObject(FHandle);
}

void TBitmap::EnsureHandle() {
  if (FHandle) return;
  FHandle = CreateBitmap32(0, 0);
  // Gives the empty bitmap the depth of the current format, so that a later Resize starts from the
  // right layout.
  ToBitmap(FHandle)->Resize(0, 0, BytesFor(FPixelFormat));
}

int TBitmap::Width() const {
  const GdiBitmap* b = ToBitmap(FHandle);
  return b ? b->width : 0;
}

int TBitmap::Height() const {
  const GdiBitmap* b = ToBitmap(FHandle);
  return b ? b->height : 0;
}

void TBitmap::SetWidth(int value) { SetSize(value, Height()); }
void TBitmap::SetHeight(int value) { SetSize(Width(), value); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Multiplied in 64 bits: 70000 x 70000 is 4,900,000,000, which would overflow an int. The check
  // comes before any change, so a refused size leaves the bitmap as it was.
  if (static_cast<int64_t>(width) * height > MaxBitmapPixels) {
    throw EOutOfResources("Bitmap too large: " + std::to_string(width) + " x " + std::to_string(height));
  }
  EnsureHandle();
  GdiBitmap* b = ToBitmap(FHandle);
  if (b->width == width && b->height == height) return;
  b->Resize(width, height, BytesFor(FPixelFormat));
  if (OnChange) OnChange();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == FPixelFormat) return;
  FPixelFormat = value;
  EnsureHandle();
  GdiBitmap* b = ToBitmap(FHandle);
  // The size stays and only the bytes per pixel may change. Going from pf32bit to pf8bit asks for
  // 4 bytes both times, so no colours are reduced here.
  b->Resize(b->width, b->height, BytesFor(value));
  if (OnChange) OnChange();
}

int TBitmap::BytesPerPixel() const { return BytesFor(FPixelFormat); }

int TBitmap::Stride() const {
  const GdiBitmap* b = ToBitmap(FHandle);
  return b ? b->stride : 0;
}

// Row tells the change watches when the pointer is handed out, not when it is written through.
// Fetch the row again for each round of drawing, and after anything that resizes or replaces the
// bitmap.
void* TBitmap::ScanLine(int row) {
  GdiBitmap* b = ToBitmap(FHandle);
  if (!b || row < 0 || row >= b->height || b->width == 0) {
    throw EInvalidGraphicOperation("Scan line index out of range");
  }
  return b->Row(row);
}

const void* TBitmap::ScanLine(int row) const {
  // Reading changes nothing: the bitmap's change watches are not told.
  const GdiBitmap* b = ToBitmap(FHandle);
  if (!b || row < 0 || row >= b->height || b->width == 0) {
    throw EInvalidGraphicOperation("Scan line index out of range");
  }
  return b->Row(row);
}

TCanvas* TBitmap::Canvas() { return FCanvas.get(); }

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clWhite;
  // In automatic mode the bottom left pixel decides: (0, 15) in a 16 x 16 bitmap.
  return GetPixelColor(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  FTransparentColor = value;
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
}

TColor TBitmap::GetPixelColor(int x, int y) const {
  const GdiBitmap* b = ToBitmap(FHandle);
  if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return clNone;
  return static_cast<TColor>(PixelToColorRef(b->GetPixelValue(x, y)));
}

void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  auto copy = std::make_unique<GdiBitmap>();
  if (const GdiBitmap* s = source ? ToBitmap(source->FHandle) : nullptr) {
    copy->width = s->width;
    copy->height = s->height;
    copy->bytesPerPixel = s->bytesPerPixel;
    copy->stride = s->stride;
    // Members are copied one by one so that the selection count, stock flag and watches of the
    // source stay behind. The copy is complete before SetHandle runs, so running out of memory
    // here leaves this bitmap intact.
    copy->bits = s->bits;
  } else {
    copy->Resize(0, 0, BytesFor(source ? source->FPixelFormat : FPixelFormat));
  }
  const TPixelFormat format = source ? source->FPixelFormat : FPixelFormat;
  SetHandle(AdoptBitmap(std::move(copy)));
  // SetHandle derives a format from the byte count alone and cannot tell pf8bit from pf32bit, so
  // the source's format is written over it.
  FPixelFormat = format;
  if (source) {
    FTransparent = source->FTransparent;
    FTransparentMode = source->FTransparentMode;
    FTransparentColor = source->FTransparentColor;
  }
}

// Takes ownership of the handle. An invalid one throws before anything changes, and passing the
// current one does nothing, as deleting the old handle would destroy the bitmap just set.
void TBitmap::SetHandle(HBITMAP bitmap) {
  GdiBitmap* b = ToBitmap(bitmap);
  if (bitmap && !b) throw EInvalidGraphic("Invalid bitmap handle");
  if (bitmap == FHandle) return;
  HBITMAP old = FHandle;
  FHandle = bitmap;
  // Must come before DeleteObject, so that the canvas DC no longer has the old bitmap selected.
  FCanvas->Reselect();
  if (old) DeleteObject(old);
  // 3 bytes a pixel means pf24bit. With 4 bytes, pf24bit can't be right and becomes pfDevice,
  // while pf8bit, for example, is kept.
  if (b) FPixelFormat = b->bytesPerPixel == 3 ? pf24bit : (FPixelFormat == pf24bit ? pfDevice : FPixelFormat);
  if (OnChange) OnChange();
}

// The caller owns the returned handle, which may be null. The bitmap then reports size 0 x 0 but
// keeps its pixel format, and OnChange is not called.
HBITMAP TBitmap::ReleaseHandle() {
  FCanvas->Deselect();
  HBITMAP h = FHandle;
  FHandle = nullptr;
  return h;
}

void TBitmap::LoadFromMemory(const uint8_t* data, size_t size) {
  // Decoding comes first, so data that makes it throw leaves the present picture in place.
  DecodedBmp decoded = DecodeBmp(data, size);
  SetHandle(AdoptBitmap(std::move(decoded.bitmap)));
  FPixelFormat = FormatForDepth(decoded.bitsPerPixel);
}

void TBitmap::LoadFromFile(const std::string& path) {
  std::string bytes;
  try {
    // The signature first: a large file that is no BMP is refused unread.
    bytes = ReadFileHead(path, 2);
    // With any other signature, just the bytes read so far go on to LoadFromMemory, and the
    // decoder's error gets the path added below.
    if (bytes == "BM") bytes = ReadWholeFile(path);
  } catch (const EFileError& e) {
    // File errors are rethrown as EInvalidGraphic, so callers can handle unreadable and malformed
    // files alike.
    throw EInvalidGraphic(e.what());
  }
  try {
    LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(path + ": " + e.what());
  }
}

std::vector<uint8_t> TBitmap::SaveToMemory() const {
  const GdiBitmap* b = ToBitmap(FHandle);
  GdiBitmap empty;
  // A bitmap without a handle is encoded as a 0 x 0 one, whereas SaveToPNG throws for it.
  return EncodeBmp(b ? *b : empty, DepthForFormat(FPixelFormat));
}

void TBitmap::SaveToFile(const std::string& path) const {
  const std::vector<uint8_t> bytes = SaveToMemory();
  try {
    WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const EFileError& e) {
    throw EInvalidGraphic(e.what());
  }
}

void TBitmap::SaveToPNG(const std::string& path) const {
  const GdiBitmap* b = ToBitmap(FHandle);
  if (!b || b->width == 0 || b->height == 0) throw EInvalidGraphic("Cannot write an empty bitmap as PNG");
  WritePng(*b, path);
}
