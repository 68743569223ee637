#pragma once
// The objects behind GDI handles, and the device context. Internal to vcl.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/Gdi.h"

enum class GdiKind { Pen, Brush, Font, Bitmap, Palette };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
  bool stock = false;     // stock objects are never deleted
  int selectedCount = 0;  // selected into this many DCs (kept alive while > 0)
  bool deletePending = false;
};

struct GdiPen : GdiObject {
  GdiPen() : GdiObject(GdiKind::Pen) {}
  DWORD style = PS_SOLID;  // PS_* style | end cap | join | type
  int width = 1;
  COLORREF color = 0;         // low 24 bits drawn as they stand
  std::vector<DWORD> dashes;  // user style entries (unused by the rasteriser so far)
  DWORD LineStyle() const { return style & PS_STYLE_MASK; }
  DWORD EndCap() const { return style & PS_ENDCAP_MASK; }
  DWORD Join() const { return style & PS_JOIN_MASK; }
  bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
  bool Null() const { return LineStyle() == PS_NULL; }
};

struct GdiBrush : GdiObject {
  GdiBrush() : GdiObject(GdiKind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  bool Null() const { return style == BS_NULL; }
};

struct FontFace;  // resolved face, owned by the font cache (text/)

struct GdiFont : GdiObject {
  GdiFont() : GdiObject(GdiKind::Font) {}
  LOGFONTA log;
};

// Pixel memory of bitmaps, counted against the process's budget
// (MaxBitmapMemory, or SetBitmapMemoryLimit's): AllocatePixelMemory raises
// EOutOfResources when the budget or the heap cannot give `bytes`.
void* AllocatePixelMemory(size_t bytes);
void FreePixelMemory(void* memory, size_t bytes) noexcept;

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) return static_cast<T*>(AllocatePixelMemory(SIZE_MAX));
    return static_cast<T*>(AllocatePixelMemory(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { FreePixelMemory(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};
using PixelBuffer = std::vector<uint8_t, PixelAllocator<uint8_t>>;

// Pixels of a bitmap: top-down rows, 3 (B, G, R) or 4 (B, G, R, 0) bytes a
// pixel, rows padded to 4 bytes.
struct GdiBitmap : GdiObject {
  GdiBitmap() : GdiObject(GdiKind::Bitmap) {}
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;
  int stride = 0;
  PixelBuffer bits;
  // Told once, just before the next change of the pixels: every change goes
  // through a writable Row, SetPixelValue or Resize. The paint cycle puts
  // aside what a paint may draw over only when something is drawn at all.
  struct ChangeWatch {
    virtual ~ChangeWatch() = default;
    virtual void BeforeChange() = 0;
  };
  std::vector<std::shared_ptr<ChangeWatch>> watches;
  void WillChange() {
    if (!watches.empty()) TellWatches();
  }
  void TellWatches();
  uint8_t* Row(int y) {
    WillChange();
    return bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
  }
  const uint8_t* Row(int y) const { return bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride); }
  // Reallocates to w x h at bpp bytes a pixel, keeping the old picture at the
  // top left (converted when the depth changes) and filling new pixels with `fill`.
  void Resize(int w, int h, int bpp, uint32_t fill = 0x00FFFFFF);
  // Pixel as 0x00RRGGBB (the 32-bit memory value), or as COLORREF 0x00BBGGRR.
  uint32_t GetPixelValue(int x, int y) const;
  void SetPixelValue(int x, int y, uint32_t value);
};

static inline int StrideFor(int width, int bytesPerPixel) { return ((width * bytesPerPixel) + 3) & ~3; }
// COLORREF (0x00BBGGRR) <-> pixel value (0x00RRGGBB, blue in the low memory byte).
static inline uint32_t ColorRefToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
static inline COLORREF PixelToColorRef(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

struct DcState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int graphicsMode = GM_COMPATIBLE;
  XFORM world;
  POINT viewportOrg;
  POINT windowOrg;
  POINT penPos;  // logical
  bool hasClip = false;
  TRect clip;  // device coordinates, when hasClip
};

struct DeviceContext {
  GdiBitmap* surface = nullptr;          // the selected bitmap (never null for a valid DC)
  std::unique_ptr<GdiBitmap> ownBitmap;  // the 1 x 1 default bitmap of a memory DC
  bool isScreen = false;
  // The area a control may draw in, in device coordinates (set by the
  // control framework for windowless controls); the user clip narrows it.
  TRect baseClip{0, 0, 0x3FFFFFFF, 0x3FFFFFFF};
  DcState s;
  std::vector<DcState> saved;

  // Logical -> device translation, held within ±2^30 so that adding it to a
  // clipped coordinate cannot overflow (origins that far apart draw nothing).
  int Dx() const { return Translation(s.viewportOrg.X, s.windowOrg.X); }
  int Dy() const { return Translation(s.viewportOrg.Y, s.windowOrg.Y); }
  static int Translation(int viewport, int window) {
    const int64_t d = static_cast<int64_t>(viewport) - window;
    return static_cast<int>(d < -(int64_t{1} << 30)  ? -(int64_t{1} << 30)
                            : d > (int64_t{1} << 30) ? (int64_t{1} << 30)
                                                     : d);
  }
  // The device rectangle that drawing may touch: surface ∩ base clip ∩ user clip.
  TRect DeviceClip() const;
  GdiPen* Pen() const { return static_cast<GdiPen*>(s.pen); }
  GdiBrush* Brush() const { return static_cast<GdiBrush*>(s.brush); }
  GdiFont* Font() const { return static_cast<GdiFont*>(s.font); }
};

// Checks that a handle is a live DC made by us (null -> nullptr).
DeviceContext* ToDc(HDC dc);
