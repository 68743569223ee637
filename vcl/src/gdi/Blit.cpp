// Block transfers: BitBlt, StretchBlt, PatBlt and the keyed copies behind
// transparent bitmaps.
//
// Every transfer is planned the same way: the destination block is mapped to
// device pixels and clipped to the destination's DeviceClip(); the part whose
// source pixels lie outside the source bitmap is cut away as well (those
// destination pixels are not touched). What is left is processed one row at
// a time by a row kernel chosen once per call for the raster operation and the
// two depths, so the inner loops carry no per-pixel branching. The four
// operations the controls use run as plain word loops (SRCCOPY between equal
// depths is a memcpy per row); any other of the 256 ternary operations falls
// back to the generic evaluator Rop3.
//
// Pixel values are 0x00RRGGBB; results written to 32-bit surfaces keep a zero
// fourth byte. All extent arithmetic is done in 64 bits, so coordinates near
// the int limits clip instead of overflowing.

#include "gdi/Blit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t kRgb = 0x00FFFFFF;

template <int B>
inline uint32_t Load(const uint8_t* p) {
  if constexpr (B == 4) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v & kRgb;
  } else {
    return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
  }
}

template <int B>
inline void Store(uint8_t* p, uint32_t v) {
  if constexpr (B == 4) {
    v &= kRgb;
    std::memcpy(p, &v, 4);
  } else {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
  }
}

// A row kernel: n destination pixels at d, n source pixels at s (null when
// the operation reads no source), the pattern pixel, and one extra argument
// (the ROP index for the generic kernel, the key colour for keyed copies).
using RowFn = void (*)(uint8_t* d, const uint8_t* s, int n, uint32_t pattern, uint32_t aux);

// SB == 0: no source.
template <int DB, int SB, class Op>
void RopRow(uint8_t* d, const uint8_t* s, int n, uint32_t p, uint32_t aux) {
  for (int i = 0; i < n; ++i) {
    uint32_t sv = 0;
    if constexpr (SB != 0) sv = Load<SB>(s + static_cast<size_t>(i) * SB);
    uint8_t* dp = d + static_cast<size_t>(i) * DB;
    Store<DB>(dp, Op::F(Load<DB>(dp), sv, p, aux));
  }
}

// Copies in 64-byte blocks that the compiler turns into vector moves.
// Plain memcpy of rows a few kilobytes long takes glibc's "rep movsb" path,
// which on some processors runs ten times slower when source and
// destination sit at the same offset within their pages, as the rows of two
// equally sized bitmaps do.
inline void CopyBytes(uint8_t* d, const uint8_t* s, size_t n) {
  for (; n >= 64; n -= 64, d += 64, s += 64) std::memcpy(d, s, 64);
  if (n) std::memcpy(d, s, n);
}

template <int B>
void CopyRow(uint8_t* d, const uint8_t* s, int n, uint32_t, uint32_t) {
  CopyBytes(d, s, static_cast<size_t>(n) * B);
}

template <int B>
void MoveRow(uint8_t* d, const uint8_t* s, int n, uint32_t, uint32_t) {
  std::memmove(d, s, static_cast<size_t>(n) * B);
}

// SRCCOPY from 24 to 32 bits a pixel: B, G, R gain a zero fourth byte. With
// SSSE3 one byte shuffle turns the 12 bytes of four source pixels into four
// destination pixels (the shuffle zeroes the fourth bytes), 16 pixels an
// iteration; the rest of the row, and processors without SSSE3, go a pixel
// at a time.
void Copy24To32Scalar(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) Store<4>(d + static_cast<size_t>(i) * 4, Load<3>(s + static_cast<size_t>(i) * 3));
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) void Copy24To32Ssse3(uint8_t* d, const uint8_t* s, int n) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  int i = 0;
  // Each 16-byte load reads four bytes beyond the 12 it uses: the last one
  // of an iteration ends at source byte 3 * i + 52, inside the row while
  // i + 18 <= n.
  for (; i + 18 <= n; i += 16) {
    const uint8_t* p = s + static_cast<size_t>(i) * 3;
    uint8_t* q = d + static_cast<size_t>(i) * 4;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 36));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_shuffle_epi8(a, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 16), _mm_shuffle_epi8(b, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 32), _mm_shuffle_epi8(c, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 48), _mm_shuffle_epi8(e, spread));
  }
  Copy24To32Scalar(d + static_cast<size_t>(i) * 4, s + static_cast<size_t>(i) * 3, n - i);
}
#endif

void Copy24To32Row(uint8_t* d, const uint8_t* s, int n, uint32_t, uint32_t) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool kSsse3 = __builtin_cpu_supports("ssse3");
  if (kSsse3) {
    Copy24To32Ssse3(d, s, n);
    return;
  }
#endif
  Copy24To32Scalar(d, s, n);
}

template <int DB, int SB>
void KeyRow(uint8_t* d, const uint8_t* s, int n, uint32_t, uint32_t key) {
  for (int i = 0; i < n; ++i) {
    const uint32_t v = Load<SB>(s + static_cast<size_t>(i) * SB);
    if (v != key) Store<DB>(d + static_cast<size_t>(i) * DB, v);
  }
}

// The named operations, written out so that the compiler sees plain
// bitwise loops; Generic evaluates any index.
#define ZD_ROP(name, expr)                                                \
  struct name {                                                           \
    static uint32_t F(uint32_t d, uint32_t s, uint32_t p, uint32_t aux) { \
      (void)d, (void)s, (void)p, (void)aux;                               \
      return (expr);                                                      \
    }                                                                     \
  }
ZD_ROP(OpBlackness, 0u);
ZD_ROP(OpWhiteness, kRgb);
ZD_ROP(OpDstInvert, ~d);
ZD_ROP(OpPatCopy, p);
ZD_ROP(OpPatInvert, p ^ d);
ZD_ROP(OpSrcCopy, s);
ZD_ROP(OpNotSrcCopy, ~s);
ZD_ROP(OpSrcAnd, d& s);
ZD_ROP(OpSrcPaint, d | s);
ZD_ROP(OpSrcInvert, d ^ s);
ZD_ROP(OpSrcErase, s & ~d);
ZD_ROP(OpNotSrcErase, ~(d | s));
ZD_ROP(OpMergeCopy, p& s);
ZD_ROP(OpMergePaint, ~s | d);
ZD_ROP(OpPatPaint, p | ~s | d);
ZD_ROP(OpGeneric, Rop3(static_cast<uint8_t>(aux), d, s, p));
#undef ZD_ROP

template <class Op>
RowFn PickDepths(int db, int sb) {
  if (db == 4) {
    if (sb == 4) return &RopRow<4, 4, Op>;
    if (sb == 3) return &RopRow<4, 3, Op>;
    return &RopRow<4, 0, Op>;
  }
  if (sb == 4) return &RopRow<3, 4, Op>;
  if (sb == 3) return &RopRow<3, 3, Op>;
  return &RopRow<3, 0, Op>;
}

// The kernel for raster operation index `rop3` from a source of sb bytes a
// pixel (0: none) to a destination of db bytes a pixel. `overlapInRow`: the
// source row may overlap the destination row in memory.
RowFn PickRop(uint8_t rop3, int db, int sb, bool overlapInRow) {
  switch (rop3) {
    case Rop3Index(SRCCOPY):
      if (db == sb) {
        if (overlapInRow) return db == 4 ? &MoveRow<4> : &MoveRow<3>;
        return db == 4 ? &CopyRow<4> : &CopyRow<3>;
      }
      if (db == 4 && sb == 3) return &Copy24To32Row;
      return PickDepths<OpSrcCopy>(db, sb);
    case Rop3Index(BLACKNESS): return PickDepths<OpBlackness>(db, 0);
    case Rop3Index(WHITENESS): return PickDepths<OpWhiteness>(db, 0);
    case Rop3Index(DSTINVERT): return PickDepths<OpDstInvert>(db, 0);
    case Rop3Index(PATCOPY): return PickDepths<OpPatCopy>(db, 0);
    case Rop3Index(PATINVERT): return PickDepths<OpPatInvert>(db, 0);
    case Rop3Index(NOTSRCCOPY): return PickDepths<OpNotSrcCopy>(db, sb);
    case Rop3Index(SRCAND): return PickDepths<OpSrcAnd>(db, sb);
    case Rop3Index(SRCPAINT): return PickDepths<OpSrcPaint>(db, sb);
    case Rop3Index(SRCINVERT): return PickDepths<OpSrcInvert>(db, sb);
    case Rop3Index(SRCERASE): return PickDepths<OpSrcErase>(db, sb);
    case Rop3Index(NOTSRCERASE): return PickDepths<OpNotSrcErase>(db, sb);
    case Rop3Index(MERGECOPY): return PickDepths<OpMergeCopy>(db, sb);
    case Rop3Index(MERGEPAINT): return PickDepths<OpMergePaint>(db, sb);
    case Rop3Index(PATPAINT): return PickDepths<OpPatPaint>(db, sb);
    default: return PickDepths<OpGeneric>(db, sb);
  }
}

RowFn PickKey(int db, int sb) {
  if (db == 4) return sb == 4 ? &KeyRow<4, 4> : &KeyRow<4, 3>;
  return sb == 4 ? &KeyRow<3, 4> : &KeyRow<3, 3>;
}

// What to do with each row, once planned.
struct Operation {
  bool keyed = false;  // keyed copy instead of a raster operation
  uint8_t rop3 = 0;
  uint32_t pattern = 0;  // 0x00RRGGBB
  uint32_t key = 0;      // 0x00RRGGBB
  bool needsSource = true;
};

// Works out the raster operation. `skip` is set when the call succeeds
// without touching a pixel.
void PrepareRop(const DeviceContext& dst, DWORD rop, Operation& op, bool& skip) {
  op.keyed = false;
  op.rop3 = Rop3Index(rop);
  op.needsSource = RopUsesSource(rop);
  skip = op.rop3 == 0xAA;  // D: the destination stays as it is
  if (RopUsesPattern(rop)) {
    // The pattern is the selected brush's colour; a hollow brush has none,
    // and an operation that needs it paints nothing.
    const GdiBrush* brush = dst.Brush();
    if (!brush || brush->Null()) {
      skip = true;
    } else {
      op.pattern = ColorRefToPixel(brush->color & 0xFFFFFF);
    }
  }
}

// A half-open interval on one axis, in 64 bits so that nothing overflows
// before clipping brings it down to the surface.
struct Span64 {
  int64_t lo, hi;
  bool Empty() const { return hi <= lo; }
  Span64 Clip(int64_t l, int64_t h) const { return {std::max(lo, l), std::min(hi, h)}; }
};

RowFn KernelFor(const Operation& op, int db, int sb, bool overlapInRow) {
  if (op.keyed) return PickKey(db, sb);
  return PickRop(op.rop3, db, op.needsSource ? sb : 0, overlapInRow);
}

// Same-size transfer of the device block (x0, y0) .. (x1, y1) of dst, whose
// source pixel is at (+ox, +oy) in src (null when the operation reads none).
// The block is already clipped to both bitmaps.
void RunDirect(GdiBitmap& dst, int x0, int y0, int x1, int y1, const GdiBitmap* src, int ox, int oy,
               const Operation& op) {
  const int n = x1 - x0;
  const int db = dst.bytesPerPixel;
  const int sb = src ? src->bytesPerPixel : 0;
  const bool same = src == &dst;
  // Within one surface: when the source lies above the destination, go from
  // the bottom up so that no source row is overwritten before it is read;
  // when both share rows, the row kernel must cope with overlap.
  const bool bottomUp = same && oy < 0;
  const bool sharedRows = same && oy == 0 && ox != 0;
  RowFn fn = KernelFor(op, db, sb, sharedRows);
  // Kernels other than memmove read and write left to right, so a shared
  // row is copied aside first.
  const bool viaTemp = sharedRows && !(op.rop3 == Rop3Index(SRCCOPY) && !op.keyed);
  std::vector<uint8_t> temp(viaTemp ? static_cast<size_t>(n) * static_cast<size_t>(sb) : 0);
  for (int i = 0; i < y1 - y0; ++i) {
    const int y = bottomUp ? y1 - 1 - i : y0 + i;
    uint8_t* d = dst.Row(y) + static_cast<size_t>(x0) * db;
    const uint8_t* s = nullptr;
    if (src) {
      s = src->Row(y + oy) + static_cast<size_t>(x0 + ox) * sb;
      if (viaTemp) {
        std::memcpy(temp.data(), s, temp.size());
        s = temp.data();
      }
    }
    fn(d, s, n, op.pattern, op.keyed ? op.key : op.rop3);
  }
}

// Plans and runs a same-size transfer in logical coordinates.
BOOL Direct(DeviceContext& dst, int64_t x, int64_t y, int64_t w, int64_t h, DeviceContext* src, int64_t sx, int64_t sy,
            const Operation& op) {
  const TRect clip = dst.DeviceClip();
  const int64_t dx0 = x + dst.Dx(), dy0 = y + dst.Dy();
  Span64 xs{dx0, dx0 + w}, ys{dy0, dy0 + h};
  xs = xs.Clip(clip.Left, clip.Right);
  ys = ys.Clip(clip.Top, clip.Bottom);
  int64_t ox = 0, oy = 0;
  const GdiBitmap* sbmp = nullptr;
  if (src) {
    sbmp = src->surface;
    ox = sx + src->Dx() - dx0;
    oy = sy + src->Dy() - dy0;
    xs = xs.Clip(-ox, sbmp->width - ox);
    ys = ys.Clip(-oy, sbmp->height - oy);
  }
  if (xs.Empty() || ys.Empty()) return TRUE;
  // Both spans now lie inside the surfaces, so everything fits in int.
  RunDirect(*dst.surface, static_cast<int>(xs.lo), static_cast<int>(ys.lo), static_cast<int>(xs.hi),
            static_cast<int>(ys.hi), sbmp, static_cast<int>(ox), static_cast<int>(oy), op);
  return TRUE;
}

// Nearest-neighbour map of one axis: destination block [lo, lo + len) in
// device pixels onto the source block [slo, slo + slen), mirrored or not,
// sampling each destination pixel's centre. Fills `map` for the destination
// pixels within [clipLo, clipHi) and trims the ends whose source lies outside
// [0, srcSize) (the map is monotonic, so the valid pixels are contiguous).
// Returns the destination span that is left.
Span64 MapAxis(int64_t lo, int64_t len, int64_t slo, int64_t slen, bool mirror, int64_t clipLo, int64_t clipHi,
               int srcSize, std::vector<int>& map) {
  Span64 span = Span64{lo, lo + len}.Clip(clipLo, clipHi);
  map.clear();
  if (span.Empty()) return span;
  auto source = [&](int64_t d) {
    int64_t t = d - lo;
    if (mirror) t = len - 1 - t;
    // (t + 1/2) * slen / len, in integers: len and slen are below 2^32, so
    // the product stays below 2^63.
    return slo + (2 * t + 1) * slen / (2 * len);
  };
  while (!span.Empty()) {
    const int64_t s = source(span.lo);
    if (s >= 0 && s < srcSize) break;
    ++span.lo;
  }
  while (!span.Empty()) {
    const int64_t s = source(span.hi - 1);
    if (s >= 0 && s < srcSize) break;
    --span.hi;
  }
  if (span.Empty()) return span;
  map.resize(static_cast<size_t>(span.hi - span.lo));
  for (int64_t d = span.lo; d < span.hi; ++d) map[static_cast<size_t>(d - span.lo)] = static_cast<int>(source(d));
  return span;
}

// Plans and runs a scaled transfer. Extents may be negative: each block is
// the rectangle between its corner and corner + extent, and the picture is
// mirrored along an axis where the signs of the two extents differ.
BOOL Stretch(DeviceContext& dst, int x, int y, int w, int h, DeviceContext* src, int sx, int sy, int sw, int sh,
             const Operation& op) {
  if (w == 0 || h == 0) return TRUE;
  // The blocks as normalised rectangles, in logical coordinates.
  const int64_t xl = std::min<int64_t>(x, int64_t{x} + w), yt = std::min<int64_t>(y, int64_t{y} + h);
  const int64_t dw = std::abs(int64_t{w}), dh = std::abs(int64_t{h});
  // Nothing is read: only the destination block matters.
  if (!src) return Direct(dst, xl, yt, dw, dh, nullptr, 0, 0, op);
  if (sw == 0 || sh == 0) return FALSE;
  const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
  const int64_t sxl = std::min<int64_t>(sx, int64_t{sx} + sw), syt = std::min<int64_t>(sy, int64_t{sy} + sh);
  const int64_t swa = std::abs(int64_t{sw}), sha = std::abs(int64_t{sh});
  // No scaling: the plain copy is much faster.
  if (!mirrorX && !mirrorY && dw == swa && dh == sha) return Direct(dst, xl, yt, dw, dh, src, sxl, syt, op);
  const int64_t dl = xl + dst.Dx(), dt = yt + dst.Dy(), sl = sxl + src->Dx(), st = syt + src->Dy();
  const TRect clip = dst.DeviceClip();
  std::vector<int> cols, rows;
  const Span64 xs = MapAxis(dl, dw, sl, swa, mirrorX, clip.Left, clip.Right, src->surface->width, cols);
  const Span64 ys = MapAxis(dt, dh, st, sha, mirrorY, clip.Top, clip.Bottom, src->surface->height, rows);
  if (xs.Empty() || ys.Empty()) return TRUE;

  GdiBitmap& out = *dst.surface;
  // Within one surface, sample from a snapshot: a scaled block can read any
  // row after rows it has already written.
  GdiBitmap snapshot;
  const GdiBitmap* in = src->surface;
  if (in == &out) {
    snapshot.width = in->width;
    snapshot.height = in->height;
    snapshot.bytesPerPixel = in->bytesPerPixel;
    snapshot.stride = in->stride;
    snapshot.bits = in->bits;
    in = &snapshot;
  }
  const int sb = in->bytesPerPixel, db = out.bytesPerPixel;
  const int n = static_cast<int>(xs.hi - xs.lo);
  RowFn fn = KernelFor(op, db, sb, false);
  std::vector<uint8_t> sampled(static_cast<size_t>(n) * static_cast<size_t>(sb));
  int lastRow = -1;
  for (int64_t yy = ys.lo; yy < ys.hi; ++yy) {
    const int srow = rows[static_cast<size_t>(yy - ys.lo)];
    if (srow != lastRow) {  // rows repeated by upscaling reuse the sample
      const uint8_t* line = in->Row(srow);
      uint8_t* o = sampled.data();
      // Constant sizes, so that each copy is one move.
      if (sb == 4) {
        for (int i = 0; i < n; ++i, o += 4) std::memcpy(o, line + static_cast<size_t>(cols[i]) * 4, 4);
      } else {
        for (int i = 0; i < n; ++i, o += 3) std::memcpy(o, line + static_cast<size_t>(cols[i]) * 3, 3);
      }
      lastRow = srow;
    }
    uint8_t* d = out.Row(static_cast<int>(yy)) + static_cast<size_t>(xs.lo) * db;
    fn(d, sampled.data(), n, op.pattern, op.keyed ? op.key : op.rop3);
  }
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop) {
  DeviceContext* dst = ToDc(hdst);
  if (!dst || w < 0 || h < 0) return FALSE;
  Operation op;
  bool skip = false;
  PrepareRop(*dst, rop, op, skip);
  DeviceContext* src = nullptr;
  if (op.needsSource) {
    src = ToDc(hsrc);
    if (!src) return FALSE;
  }
  if (skip || w == 0 || h == 0) return TRUE;
  return Direct(*dst, x, y, w, h, src, sx, sy, op);
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop) {
  DeviceContext* dst = ToDc(hdst);
  if (!dst) return FALSE;
  Operation op;
  bool skip = false;
  PrepareRop(*dst, rop, op, skip);
  DeviceContext* src = nullptr;
  if (op.needsSource) {
    src = ToDc(hsrc);
    if (!src) return FALSE;
    if (sw == 0 || sh == 0) return w == 0 || h == 0 ? TRUE : FALSE;
  }
  if (skip) return TRUE;
  return Stretch(*dst, x, y, w, h, src, sx, sy, sw, sh, op);
}

BOOL PatBlt(HDC hdst, int x, int y, int w, int h, DWORD rop) {
  DeviceContext* dst = ToDc(hdst);
  if (!dst || w < 0 || h < 0 || RopUsesSource(rop)) return FALSE;
  Operation op;
  bool skip = false;
  PrepareRop(*dst, rop, op, skip);
  if (skip || w == 0 || h == 0) return TRUE;
  return Direct(*dst, x, y, w, h, nullptr, 0, 0, op);
}

BOOL TransparentCopy(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, COLORREF key) {
  DeviceContext* dst = ToDc(hdst);
  DeviceContext* src = ToDc(hsrc);
  if (!dst || !src || w < 0 || h < 0) return FALSE;
  if (w == 0 || h == 0) return TRUE;
  Operation op;
  op.keyed = true;
  op.key = ColorRefToPixel(key & 0xFFFFFF);
  return Direct(*dst, x, y, w, h, src, sx, sy, op);
}

BOOL TransparentStretch(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, COLORREF key) {
  DeviceContext* dst = ToDc(hdst);
  DeviceContext* src = ToDc(hsrc);
  if (!dst || !src) return FALSE;
  if (w == 0 || h == 0) return TRUE;
  if (sw == 0 || sh == 0) return FALSE;
  Operation op;
  op.keyed = true;
  op.key = ColorRefToPixel(key & 0xFFFFFF);
  return Stretch(*dst, x, y, w, h, src, sx, sy, sw, sh, op);
}
