// GDI objects and device contexts: creation, selection, state, mapping and
// the few drawing calls that are plain fills.
//
// Handles are pointers to our own objects. Every handle that comes in from a
// caller is checked against the registry of live objects first, so a stale
// or foreign handle fails the call instead of touching freed memory.

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

#include "gdi/GdiInternal.h"
#include "gdi/GdiObjects.h"
#include "raster/Target.h"
#include "vcl/Graphics.h"

// ---------------------------------------------------------------- bitmaps

namespace {
// Bytes reserved for the pixel memory of all bitmaps together. AllocatePixelMemory adds to it
// before it allocates and FreePixelMemory subtracts, so the two must be given the same size for a
// block.
std::atomic<int64_t> gPixelBytes{0};
std::atomic<int64_t> gPixelLimit{MaxBitmapMemory};

// Rounds up to whole MiB for the error texts: 1 byte gives "1 MiB" and 1048577 bytes give "2 MiB",
// so a small request is not reported as zero.
std::string MiB(int64_t bytes) { return std::to_string((bytes + (int64_t{1} << 20) - 1) >> 20) + " MiB"; }
}  // namespace

// Reserves the bytes in the shared total first and allocates afterwards, so two threads cannot
// both pass the test against the same free space. Throws EOutOfResources both when the limit would
// be passed and when the system refuses the memory.
void* AllocatePixelMemory(size_t bytes) {
  const int64_t limit = gPixelLimit.load();
  const int64_t n = bytes > static_cast<size_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
  int64_t used = gPixelBytes.load();
  do {
    // Subtracting from the limit avoids the overflow that used + n could give. With a limit of 100
    // and 60 in use, a request for 50 fails because 50 > 40. When the exchange below loses a race
    // it reloads `used`, and the test runs again on the new value.
    if (n > limit - used) {
      throw EOutOfResources("Out of bitmap memory: " + MiB(n) + " asked for while " + MiB(used) + " of the " +
                            MiB(limit) + " that all bitmaps may hold are in use");
    }
  } while (!gPixelBytes.compare_exchange_weak(used, used + n));
  try {
    return ::operator new(bytes);
  } catch (const std::bad_alloc&) {
    // The reservation has to be given back here, or the failed request would count against the
    // limit for good.
    gPixelBytes -= n;
    throw EOutOfResources("Out of bitmap memory: the system cannot give " + MiB(n));
  }
}

void FreePixelMemory(void* memory, size_t bytes) noexcept {
  ::operator delete(memory);
  gPixelBytes -= static_cast<int64_t>(bytes);
}

int64_t BitmapMemoryInUse() { return gPixelBytes.load(); }

// Returns the previous limit, so that a caller can put it back. A limit below what is in use frees
// nothing; new requests fail until enough has been released. Negative values count as 0.
int64_t SetBitmapMemoryLimit(int64_t bytes) { return gPixelLimit.exchange(std::max<int64_t>(bytes, 0)); }

void GdiBitmap::TellWatches() {
  // Each watch is told once: a watch that reads or writes the pixels in
  // BeforeChange finds the list empty.
  std::vector<std::shared_ptr<ChangeWatch>> told;
  // The local list also keeps the watches alive during the calls, whatever BeforeChange lets go
  // of. A watch added meanwhile lands in the member list and is told at the next change.
  told.swap(watches);
  for (const auto& w : told) w->BeforeChange();
}

// Builds the new pixels beside the old ones and takes them over at the very end, so an allocation
// that throws leaves size and pixels as they were. The top left part common to both sizes is kept,
// converted if the depth changes; the rest gets `fill` (0x00RRGGBB). Negative sizes become 0.
void GdiBitmap::Resize(int w, int h, int bpp, uint32_t fill) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  // With size and depth unchanged the pixels stay as they are; `fill` is not applied.
  if (w == width && h == height && bpp == bytesPerPixel) return;
  // Has to come before the fields change, while the old picture is still complete.
  WillChange();
  const int newStride = StrideFor(w, bpp);
  PixelBuffer out(static_cast<size_t>(newStride) * static_cast<size_t>(h));
  // A second bitmap object carries the new layout, so that Row and SetPixelValue can write with
  // the new stride and depth while this object still reads with the old ones.
  GdiBitmap fresh;
  fresh.width = w;
  fresh.height = h;
  fresh.bytesPerPixel = bpp;
  fresh.stride = newStride;
  fresh.bits = std::move(out);
  const int keepW = std::min(w, width), keepH = std::min(h, height);
  // New pixels are copied from one row of the fill colour, so that making a
  // bitmap costs a block copy a row rather than a call a pixel. Kept pixels
  // are copied a row at a time when the depth stays (a form's surface
  // resized as its bounds are read), else one by one, converted; either way
  // the fourth byte is cleared, as SetPixelValue does.
  std::vector<uint8_t> fillRow(static_cast<size_t>(newStride));
  for (int x = 0; x < w; ++x) {
    uint8_t* p = fillRow.data() + static_cast<size_t>(x) * static_cast<size_t>(bpp);
    p[0] = static_cast<uint8_t>(fill);
    p[1] = static_cast<uint8_t>(fill >> 8);
    p[2] = static_cast<uint8_t>(fill >> 16);
  }
  for (int y = 0; y < h; ++y) {
    // Rows below the old height keep nothing, so the old bitmap's Row is not asked for a row it
    // does not have.
    const int kept = y < keepH ? std::max(keepW, 0) : 0;
    if (bpp == bytesPerPixel && kept > 0) {
      uint8_t* row = fresh.Row(y);
      std::memcpy(row, Row(y), static_cast<size_t>(kept) * static_cast<size_t>(bpp));
      if (bpp == 4)
        for (int x = 0; x < kept; ++x) row[static_cast<size_t>(x) * 4 + 3] = 0;
    } else {
      for (int x = 0; x < kept; ++x) fresh.SetPixelValue(x, y, GetPixelValue(x, y));
    }
    const size_t from = static_cast<size_t>(kept) * static_cast<size_t>(bpp);
    const size_t to = static_cast<size_t>(w) * static_cast<size_t>(bpp);
    // The fill row repeats with each pixel, so it can be copied from the same offset it goes to.
    // Growing a 24-bit row from 3 to 5 pixels gives from = 9 and to = 15: six bytes, two pixels.
    if (to > from) std::memcpy(fresh.Row(y) + from, fillRow.data() + from, to - from);
  }
  width = w;
  height = h;
  bytesPerPixel = bpp;
  stride = newStride;
  bits = std::move(fresh.bits);
}

// Coordinates are device pixels and are not checked; callers clip first, as GetPixel does. Both
// depths store blue, green, red in that order, so one expression serves them, and the fourth byte
// of a 32-bit pixel is ignored.
uint32_t GdiBitmap::GetPixelValue(int x, int y) const {
  const uint8_t* p = Row(y) + x * bytesPerPixel;
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
}

void GdiBitmap::SetPixelValue(int x, int y, uint32_t value) {
  uint8_t* p = Row(y) + x * bytesPerPixel;
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  if (bytesPerPixel == 4) p[3] = 0;
}

// ---------------------------------------------------------------- registry

namespace {
// Guards LiveObjects and LiveDcs. It is not recursive: nothing that registers, looks up or
// destroys an object may be called while it is held.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<const void*>& LiveObjects() {
  static auto* s = new std::unordered_set<const void*>();  // outlives static destructors
  return *s;
}
// Device contexts have a set of their own, so a pen or bitmap handle does not pass ToDc.
std::unordered_set<const void*>& LiveDcs() {
  static auto* s = new std::unordered_set<const void*>();
  return *s;
}

// Ownership goes from the unique_ptr to the holder of the handle, who ends it with DeleteObject.
// The insert comes before release(), so that the object is still freed if the insert throws.
template <class T>
T* Register(std::unique_ptr<T> object) {
  std::lock_guard lock(RegistryMutex());
  LiveObjects().insert(object.get());
  return object.release();
}

// Compares the address without reading through it, which is what lets a stale handle be refused.
// The sets hold the address of the derived object and are searched with a GdiObject pointer, so
// the two addresses must be equal. The lock ends with the lookup; it does not keep the object
// alive afterwards.
GdiObject* Live(HGDIOBJ h) {
  if (!h) return nullptr;
  std::lock_guard lock(RegistryMutex());
  return LiveObjects().count(h) ? h : nullptr;
}

// Unregisters before deleting. In the other order a new object could be given the freed address
// and be registered, and the erase would then remove that one.
void Destroy(GdiObject* o) {
  {
    std::lock_guard lock(RegistryMutex());
    LiveObjects().erase(o);
  }
  delete o;
}

// selectedCount is the number of DC slots and saved states that hold the object. Each Retain needs
// one matching Release.
void Retain(HGDIOBJ o) {
  if (o) ++o->selectedCount;
}
void Release(HGDIOBJ o) {
  if (!o) return;
  // The last holder completes a DeleteObject that had to wait. Without a pending delete the object
  // stays alive for its owner, and stock objects are counted but not destroyed.
  if (--o->selectedCount <= 0 && o->deletePending && !o->stock) Destroy(o);
}

template <class T>
T* MakeStock(T* o) {
  o->stock = true;
  std::lock_guard lock(RegistryMutex());
  LiveObjects().insert(o);
  return o;
}

struct StockObjects {
  GdiBrush* white = Brush(BS_SOLID, 0xFFFFFF);
  GdiBrush* black = Brush(BS_SOLID, 0x000000);
  GdiBrush* null = Brush(BS_NULL, 0);
  GdiPen* whitePen = Pen(PS_SOLID, 0xFFFFFF);
  GdiPen* blackPen = Pen(PS_SOLID, 0x000000);
  GdiPen* nullPen = Pen(PS_NULL, 0);
  // In a LOGFONT a positive height means the cell height and a negative one the character height.
  GdiFont* system = Font("System", 16, 700);
  GdiFont* gui = Font("Tahoma", -11, 400);

  static GdiBrush* Brush(UINT style, COLORREF c) {
    auto* b = new GdiBrush();
    b->style = style;
    b->color = c;
    return MakeStock(b);
  }
  static GdiPen* Pen(DWORD style, COLORREF c) {
    auto* p = new GdiPen();
    p->style = style;
    p->color = c;
    return MakeStock(p);
  }
  static GdiFont* Font(const char* face, int height, int weight) {
    auto* f = new GdiFont();
    std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
    f->log.lfHeight = height;
    f->log.lfWeight = weight;
    return MakeStock(f);
  }
};
StockObjects& Stock() {
  static auto* s = new StockObjects();  // stock objects live for the whole process
  return *s;
}

// Builds a DC that can be drawn on at once: its own 1 x 1 bitmap as surface and stock objects in
// the pen, brush and font slots. The surface is therefore set even before a bitmap is selected.
DeviceContext* NewDc(bool screen) {
  auto owned = std::make_unique<DeviceContext>();  // freed if the default bitmap cannot be had
  owned->ownBitmap = std::make_unique<GdiBitmap>();
  // Marked as stock so that DeleteObject refuses it and GdiObjectCount leaves it out; the DC owns
  // it through ownBitmap.
  owned->ownBitmap->stock = true;
  owned->ownBitmap->Resize(1, 1, 4);
  DeviceContext* dc = owned.release();
  dc->surface = dc->ownBitmap.get();
  dc->isScreen = screen;
  // Must run before the lock below is taken: the first call creates the stock objects, and
  // MakeStock locks the same mutex.
  auto& st = Stock();
  dc->s.pen = st.blackPen;
  dc->s.brush = st.white;
  dc->s.font = st.system;
  Retain(dc->s.pen);
  Retain(dc->s.brush);
  Retain(dc->s.font);
  std::lock_guard lock(RegistryMutex());
  // Registered because SelectObject hands this bitmap out as the old one, and callers pass it back
  // to deselect their own.
  LiveObjects().insert(dc->ownBitmap.get());
  LiveDcs().insert(dc);
  return dc;
}

// Emptying the slots makes a second call harmless, since Release ignores null. Must be called
// without the registry lock, because Release may destroy an object.
void ReleaseState(DcState& s) {
  Release(s.pen);
  Release(s.brush);
  Release(s.font);
  s.pen = s.brush = s.font = nullptr;
}
void RetainState(const DcState& s) {
  Retain(s.pen);
  Retain(s.brush);
  Retain(s.font);
}

WindowDcProvider& Provider() {
  static WindowDcProvider p;
  return p;
}
}  // namespace

// Counts objects that a caller still has to delete, including those whose deletion is pending. DCs
// are counted by GdiDcCount.
size_t GdiObjectCount() {
  std::lock_guard lock(RegistryMutex());
  size_t n = 0;
  for (const void* o : LiveObjects()) n += static_cast<const GdiObject*>(o)->stock ? 0 : 1;
  return n;
}

size_t GdiDcCount() {
  std::lock_guard lock(RegistryMutex());
  return LiveDcs().size();
}

DeviceContext* ToDc(HDC dc) {
  if (!dc) return nullptr;
  std::lock_guard lock(RegistryMutex());
  return LiveDcs().count(dc) ? dc : nullptr;
}

// The result is in device pixels. s.clip is stored in device pixels too, so moving an origin later
// does not move an existing clip.
TRect DeviceContext::DeviceClip() const {
  TRect r{0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
  r = r.Intersect(baseClip);
  if (s.hasClip) r = r.Intersect(s.clip);
  return r;
}

void SetWindowDcProvider(WindowDcProvider provider) { Provider() = std::move(provider); }

// A null bitmap leaves the DC on its own 1 x 1 bitmap. The caller keeps ownership of the bitmap;
// DeleteDC lets go of it without deleting it unless a delete is pending.
HDC CreateDcForBitmap(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (bitmap) SelectObject(dc, bitmap);
  return dc;
}

// ---------------------------------------------------------------- objects

HPEN CreatePen(int style, int width, COLORREF color) {
  auto p = std::make_unique<GdiPen>();
  // Drops the type, cap and join bits; an unknown line style then becomes solid instead of failing
  // the call. A PS_DASH pen of width 3 ends up solid, while one of width 0 becomes one pixel wide
  // and stays dashed.
  p->style = static_cast<DWORD>(style) & PS_STYLE_MASK;
  if (p->LineStyle() > PS_INSIDEFRAME) p->style = PS_SOLID;
  p->width = std::max(width, 1);
  // Dashed styles exist only for one-pixel cosmetic pens, as on the platform.
  if (p->width > 1 && p->LineStyle() != PS_NULL && p->LineStyle() != PS_INSIDEFRAME) p->style = PS_SOLID;
  p->color = color;
  return Register(std::move(p));
}

// Unlike CreatePen, which repairs its arguments, this refuses bad ones with null: an unknown type,
// a cosmetic pen not one wide, a brush neither solid nor hollow, or more than 16 dash entries.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styleEntries) {
  if (!brush) return nullptr;
  const DWORD type = style & PS_TYPE_MASK;
  if (type != PS_GEOMETRIC && type != PS_COSMETIC) return nullptr;
  if (type == PS_COSMETIC && width != 1) return nullptr;
  if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) return nullptr;
  if (styleCount > 16 || (styleCount > 0 && !styleEntries)) return nullptr;
  if (width > 0x7FFF) return nullptr;
  auto p = std::make_unique<GdiPen>();
  p->style = style;
  // A hollow brush makes an invisible pen: the line style is replaced and the type, cap and join
  // bits stay.
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  p->width = std::max<int>(static_cast<int>(width), 1);
  p->color = brush->lbColor;
  // The entries are copied, so the caller's array may go away after the call.
  p->dashes.assign(styleEntries, styleEntries + styleCount);
  return Register(std::move(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<GdiBrush>();
  b->color = color;
  return Register(std::move(b));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  auto f = std::make_unique<GdiFont>();
  f->log = *font;
  // A caller may have filled the whole array, so the last character is forced to be the
  // terminator.
  f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return Register(std::move(f));
}

HBITMAP CreateBitmap32(int width, int height) {
  // The product is formed in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and slip under the
  // limit. Zero sizes are accepted.
  if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > MaxBitmapPixels) return nullptr;
  auto b = std::make_unique<GdiBitmap>();
  try {
    b->Resize(width, height, 4);
  } catch (const EOutOfResources&) {
    return nullptr;  // past the budget of all bitmaps' pixels
  }
  return Register(std::move(b));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) { return CreateBitmap32(width, height); }

HBITMAP AdoptBitmap(std::unique_ptr<GdiBitmap> bitmap) { return bitmap ? Register(std::move(bitmap)) : nullptr; }

// Checks the kind before the cast, so a live pen or font handle gives null.
GdiBitmap* ToBitmap(HBITMAP h) {
  GdiObject* o = Live(h);
  return o && o->kind == GdiKind::Bitmap ? static_cast<GdiBitmap*>(o) : nullptr;
}

HGDIOBJ GetStockObject(int which) {
  auto& st = Stock();
  switch (which) {
    case WHITE_BRUSH: return st.white;
    case BLACK_BRUSH: return st.black;
    case NULL_BRUSH: return st.null;
    case WHITE_PEN: return st.whitePen;
    case BLACK_PEN: return st.blackPen;
    case NULL_PEN: return st.nullPen;
    case SYSTEM_FONT: return st.system;
    case DEFAULT_GUI_FONT: return st.gui;
    default: return nullptr;
  }
}

// Puts the object into its slot and returns the previous one, which the caller normally selects
// back later. Null means that nothing changed.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DeviceContext* dc = ToDc(hdc);
  GdiObject* o = Live(object);
  if (!dc || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case GdiKind::Pen: slot = &dc->s.pen; break;
    case GdiKind::Brush: slot = &dc->s.brush; break;
    case GdiKind::Font: slot = &dc->s.font; break;
    case GdiKind::Bitmap: {
      // A bitmap can be selected into one DC at a time.
      auto* bmp = static_cast<GdiBitmap*>(o);
      // A bitmap held by another DC is refused until that DC selects something else. The DC's own
      // bitmap passes, as it is how callers deselect theirs.
      if (bmp != dc->surface && bmp->selectedCount > 0 && bmp != dc->ownBitmap.get()) return nullptr;
      GdiBitmap* old = dc->surface;
      if (old == bmp) return old;
      // The DC's own bitmap is owned, not counted, so it takes part in neither Release nor Retain.
      if (old != dc->ownBitmap.get()) Release(old);
      dc->surface = bmp;
      if (bmp != dc->ownBitmap.get()) Retain(bmp);
      return old;
    }
    case GdiKind::Palette: return nullptr;
  }
  HGDIOBJ old = *slot;
  if (old == o) return old;
  Retain(o);
  *slot = o;
  // The caller gets the old handle back even when letting go of it freed a
  // deferred deletion; the value then only compares, it is no longer live.
  Release(old);
  return old;
}

// Reports success for a postponed deletion as well; until the last DC lets go, the handle stays
// valid. Stock objects and unknown handles give 0.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = Live(object);
  if (!o || o->stock) return 0;
  if (o->selectedCount > 0) {
    // Still selected somewhere: freed when the last DC lets go of it.
    o->deletePending = true;
    return 1;
  }
  Destroy(o);
  return 1;
}

BOOL GetObjectPen(HPEN pen, LOGPEN* out) {
  GdiObject* o = Live(pen);
  if (!o || o->kind != GdiKind::Pen || !out) return 0;
  auto* p = static_cast<GdiPen*>(o);
  out->lopnStyle = p->style;
  out->lopnWidth = {p->width, 0};
  out->lopnColor = p->color;
  return 1;
}

BOOL GetObjectFont(HFONT font, LOGFONTA* out) {
  GdiObject* o = Live(font);
  if (!o || o->kind != GdiKind::Font || !out) return 0;
  *out = static_cast<GdiFont*>(o)->log;
  return 1;
}

// ---------------------------------------------------------------- device contexts

HDC GetDC(HWND window) {
  // Window DCs come from the provider, and without one the call fails. A null window gives a new
  // screen DC with a 1 x 1 surface of its own.
  if (window) return Provider() ? Provider()(window) : nullptr;
  return NewDc(true);
}

// Destroys the DC instead of returning it to a pool, so the handle is dead afterwards.
int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

HDC CreateCompatibleDC(HDC) { return NewDc(false); }

// Gives up everything the DC holds: the saved states that were not restored, the current state,
// and a selected bitmap.
BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return 0;
  {
    // The lock covers just the unregistering. The releases below may reach Destroy, which takes
    // the same mutex.
    std::lock_guard lock(RegistryMutex());
    LiveDcs().erase(dc);
    LiveObjects().erase(dc->ownBitmap.get());
  }
  for (auto& st : dc->saved) ReleaseState(st);
  ReleaseState(dc->s);
  if (dc->surface != dc->ownBitmap.get()) Release(dc->surface);
  delete dc;
  return 1;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!ToDc(hdc)) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenPixelsPerInch;
    case HORZRES: return kScreenWidth;
    case VERTRES: return kScreenHeight;
    // Millimetres, rounded, so that 25.4 * RES / SIZE comes back to about 96.
    case HORZSIZE: return static_cast<int>(std::lround(kScreenWidth * 25.4 / kScreenPixelsPerInch));
    case VERTSIZE: return static_cast<int>(std::lround(kScreenHeight * 25.4 / kScreenPixelsPerInch));
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;  // RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT
    default: return 0;
  }
}

// The saved copy takes references of its own, so a pen deleted after being deselected still exists
// when RestoreDC brings it back. The selected bitmap is not part of the state. Returns the new
// depth, which RestoreDC accepts as a level.
int SaveDC(HDC hdc) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return 0;
  RetainState(dc->s);
  dc->saved.push_back(dc->s);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return 0;
  const int depth = static_cast<int>(dc->saved.size());
  // Negative levels count back from the latest save: at depth 3, -1 gives 3 and -2 gives 2. Level
  // 0 gives 0 and is refused below.
  const int target = level < 0 ? depth + level + 1 : level;  // the save level to return to
  if (target < 1 || target > depth) return 0;
  // Levels above the target are discarded and must drop their references; the target itself stays
  // for the restore.
  while (static_cast<int>(dc->saved.size()) > target) {
    ReleaseState(dc->saved.back());
    dc->saved.pop_back();
  }
  // The current state lets go first, since the assignment overwrites its handles. The saved copy
  // is then popped without a release because its references now belong to dc->s.
  ReleaseState(dc->s);
  dc->s = dc->saved.back();  // references move from the saved copy
  dc->saved.pop_back();
  return 1;
}

int SetGraphicsMode(HDC hdc, int mode) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  const int old = dc->s.graphicsMode;
  dc->s.graphicsMode = mode;
  return old;
}

int GetGraphicsMode(HDC hdc) {
  DeviceContext* dc = ToDc(hdc);
  return dc ? dc->s.graphicsMode : 0;
}

namespace {
// Points are row vectors, so the left factor acts first. With a scaling by 2 and b moving by 10,
// eM11 = 2 and eDx = 10, so x goes to 2x + 10; the other order would give 2x + 20.
XFORM Multiply(const XFORM& a, const XFORM& b) {  // a then b
  XFORM r;
  r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
  r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
  r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
  r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
  r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
  r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
  return r;
}
}  // namespace

BOOL SetWorldTransform(HDC hdc, const XFORM* xform) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !xform || dc->s.graphicsMode != GM_ADVANCED) return 0;
  // A zero determinant flattens the plane to a line or a point, and DPtoLP could not undo it.
  if (xform->eM11 * xform->eM22 - xform->eM12 * xform->eM21 == 0.0f) return 0;
  dc->s.world = *xform;
  return 1;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* xform, DWORD mode) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || dc->s.graphicsMode != GM_ADVANCED) return 0;
  switch (mode) {
    case MWT_IDENTITY: dc->s.world = XFORM{}; return 1;
    case MWT_LEFTMULTIPLY:
      if (!xform) return 0;
      // The new transform acts before the existing one here; with MWT_RIGHTMULTIPLY it acts after
      // it.
      dc->s.world = Multiply(*xform, dc->s.world);
      return 1;
    case MWT_RIGHTMULTIPLY:
      if (!xform) return 0;
      dc->s.world = Multiply(dc->s.world, *xform);
      return 1;
    default: return 0;
  }
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return 0;
  if (old) *old = dc->s.viewportOrg;
  dc->s.viewportOrg = {x, y};
  return 1;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return 0;
  if (old) *old = dc->s.windowOrg;
  dc->s.windowOrg = {x, y};
  return 1;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* out) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !out) return 0;
  *out = dc->s.viewportOrg;
  return 1;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* out) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !out) return 0;
  *out = dc->s.windowOrg;
  return 1;
}

// Logical -> device: the world transform (advanced mode), then the page
// translation. Drawing itself uses only the translation (world transforms
// other than the identity are kept for mapping but not for rasterising).
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || (!points && count > 0) || count < 0) return 0;
  const XFORM& w = dc->s.world;
  for (int i = 0; i < count; ++i) {
    const double x = points[i].X, y = points[i].Y;
    const double wx = x * w.eM11 + y * w.eM21 + w.eDx;
    const double wy = x * w.eM12 + y * w.eM22 + w.eDy;
    // The world result is rounded before the whole-number page translation is added. lround takes
    // halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    points[i] = {static_cast<int>(std::lround(wx)) + dc->Dx(), static_cast<int>(std::lround(wy)) + dc->Dy()};
  }
  return 1;
}

// Inverts LPtoDP step by step: removes both translations, then applies the inverse 2 x 2 matrix.
// With eM11 = eM22 = 2, eDx = 10 and no page offset, device x 30 gives 20, then 20 * 2 / 4 = 10.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || (!points && count > 0) || count < 0) return 0;
  const XFORM& w = dc->s.world;
  const double det = static_cast<double>(w.eM11) * w.eM22 - static_cast<double>(w.eM12) * w.eM21;
  // A product made by ModifyWorldTransform can be singular, so the test is needed here before the
  // division.
  if (det == 0.0) return 0;
  for (int i = 0; i < count; ++i) {
    const double x = points[i].X - dc->Dx() - w.eDx, y = points[i].Y - dc->Dy() - w.eDy;
    const double lx = (x * w.eM22 - y * w.eM21) / det;
    const double ly = (y * w.eM11 - x * w.eM12) / det;
    points[i] = {static_cast<int>(std::lround(lx)), static_cast<int>(std::lround(ly))};
  }
  return 1;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = dc->s.bkMode;
  dc->s.bkMode = mode;
  return old;
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = ToDc(hdc);
  return dc ? dc->s.bkMode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = ToDc(hdc);
  // Failure needs a value of its own, since 0 is black and a valid previous colour.
  if (!dc) return CLR_INVALID;
  const COLORREF old = dc->s.bkColor;
  dc->s.bkColor = color;
  return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF old = dc->s.textColor;
  dc->s.textColor = color;
  return old;
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = ToDc(hdc);
  return dc ? dc->s.textColor : CLR_INVALID;
}

int SetROP2(HDC hdc, int mode) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
  const int old = dc->s.rop2;
  dc->s.rop2 = mode;
  return old;
}

int SetPolyFillMode(HDC hdc, int mode) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  const int old = dc->s.polyFillMode;
  dc->s.polyFillMode = mode;
  return old;
}

// The clip can shrink but not grow; RestoreDC is the way back to a larger one. The rectangle is
// converted to device pixels with the origins in force now.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return 0;  // ERROR
  const TRect r = TRect{left, top, right, bottom}.Offset(dc->Dx(), dc->Dy());
  dc->s.clip = dc->s.hasClip ? dc->s.clip.Intersect(r) : r;
  // Gives an empty result one fixed form. hasClip is still set, so an empty clip means that
  // nothing is drawn, not that there is no clip: (0, 0, 50, 50) cut with (60, 0, 80, 20) returns 1
  // and blocks drawing.
  if (dc->s.clip.IsEmpty()) dc->s.clip = {};
  dc->s.hasClip = true;
  return dc->s.clip.IsEmpty() ? 1 : 2;  // NULLREGION : SIMPLEREGION
}

UINT RealizePalette(HDC) { return 0; }

// ---------------------------------------------------------------- plain fills

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = ToDc(hdc);
  GdiObject* o = Live(brush);
  if (!dc || !rect || !o || o->kind != GdiKind::Brush) return 0;
  auto* b = static_cast<GdiBrush*>(o);
  // A hollow brush paints nothing, but the call succeeds.
  if (b->Null()) return 1;
  PaintTarget t = PaintTarget::For(*dc, b->color);
  // Fills replace the destination whatever mode SetROP2 has chosen for the DC.
  t.rop2 = R2_COPYPEN;
  // Clip in logical space first so that huge rectangles cost only the clip.
  const TRect clipL = t.clip.Offset(-t.dx, -t.dy);
  const TRect r = TRect{rect->Left, rect->Top, rect->Right, rect->Bottom}.Intersect(clipL);
  // The loop and Span work in logical coordinates; the bottom row is excluded.
  for (int y = r.Top; y < r.Bottom; ++y) t.Span(y, r.Left, r.Right);
  return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return CLR_INVALID;
  const TRect clip = dc->DeviceClip();
  const int px = x + dc->Dx(), py = y + dc->Dy();
  // A pixel outside the clip is reported like a bad DC. The test also keeps SetPixelValue, which
  // does not check, inside the surface.
  if (!clip.Contains({px, py})) return CLR_INVALID;
  // COLORREF has red in the low byte and pixels have blue there, so red 0x0000FF is stored as
  // 0xFF0000.
  dc->surface->SetPixelValue(px, py, ColorRefToPixel(color & 0xFFFFFF));
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc) return CLR_INVALID;
  const TRect clip = dc->DeviceClip();
  const int px = x + dc->Dx(), py = y + dc->Dy();
  // The clip limits reading too: a pixel that exists in the bitmap but lies outside the clip gives
  // CLR_INVALID.
  if (!clip.Contains({px, py})) return CLR_INVALID;
  return PixelToColorRef(dc->surface->GetPixelValue(px, py));
}
