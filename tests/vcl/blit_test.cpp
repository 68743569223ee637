// Block transfers: every raster operation on known pixel values at both
// depths, clipping, overlap within one surface, scaling and keyed copies.
// Expected results come from the operations' written definitions and from a
// per-pixel reference model that is slow but obviously right.

#include "gdi/Blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gdi/GdiInternal.h"
#include "gdi/GdiObjects.h"
#include "vcl/Graphics.h"

namespace {

// A memory DC with its own bitmap of the given depth (3 or 4 bytes a pixel).
struct Surface {
  HDC dc = nullptr;
  HBITMAP handle = nullptr;
  // Points at the object behind `handle` and is not freed separately; it is of use only while that
  // handle exists.
  GdiBitmap* bmp = nullptr;
  Surface(int w, int h, int bytesPerPixel, uint32_t fill = 0x000000) {
    handle = CreateBitmap32(w, h);
    bmp = ToBitmap(handle);
    // The bitmap is created at 32 bits and then given the depth asked for, here before it is
    // selected, so that the DC is set up on the final row layout. The fill afterwards gives each
    // pixel a known starting value.
    bmp->Resize(w, h, bytesPerPixel);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, handle);
    Fill(fill);
  }
  ~Surface() {
    // The DC goes first because GDI does not allow a bitmap to be deleted while it is selected
    // into a DC.
    DeleteDC(dc);
    DeleteObject(handle);
  }
  // A copy would hold the same two handles, and its destructor would delete them a second time.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  void Fill(uint32_t v) {
    for (int y = 0; y < bmp->height; ++y)
      for (int x = 0; x < bmp->width; ++x) bmp->SetPixelValue(x, y, v);
  }
  // A different value at every pixel, varying in all three channels.
  void Pattern(uint32_t seed) {
    for (int y = 0; y < bmp->height; ++y)
      for (int x = 0; x < bmp->width; ++x) bmp->SetPixelValue(x, y, Mix(seed, x, y));
  }
  // Scrambles seed and position with unsigned arithmetic, where wrapping is well defined, and cuts
  // the result to 24 bits. It depends on nothing else, so two surfaces of one size filled with the
  // same seed hold the same picture; the overlap tests use this to get an untouched copy.
  static uint32_t Mix(uint32_t seed, int x, int y) {
    uint32_t v = seed * 2654435761u + static_cast<uint32_t>(x) * 40503u + static_cast<uint32_t>(y) * 9973u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return v & 0xFFFFFF;
  }
  uint32_t At(int x, int y) const { return bmp->GetPixelValue(x, y); }
  // Valid only on a surface of 4 bytes a pixel. At 3 bytes a pixel the same offset would land in
  // another pixel or past the row.
  uint8_t FourthByte(int x, int y) const { return bmp->Row(y)[x * 4 + 3]; }
  // Row by row from the top, so pixel (x, y) sits at index y * W() + x. The reference models index
  // the result that way.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> v;
    for (int y = 0; y < bmp->height; ++y)
      for (int x = 0; x < bmp->width; ++x) v.push_back(At(x, y));
    return v;
  }
  int W() const { return bmp->width; }
  int H() const { return bmp->height; }
};

// Selects a solid brush of `color` (COLORREF) for the pattern operations.
struct Brush {
  // The order of these members matters: they are initialised as declared, and `old` is set by
  // selecting `brush`, which must exist by then. A Brush is declared after the Surface whose DC it
  // uses, so it is destroyed first, while the DC is still there.
  HDC dc;
  HBRUSH brush;
  HGDIOBJ old;
  Brush(HDC d, COLORREF color) : dc(d), brush(CreateSolidBrush(color)), old(SelectObject(d, brush)) {}
  ~Brush() {
    // Puts the former brush back first, so that the one being deleted is no longer selected.
    SelectObject(dc, old);
    DeleteObject(brush);
  }
};

// The colour bits of a pixel value. Formulas with a complement also set the top eight bits, as in
// ~0x00FF00 = 0xFFFF00FF, so results are masked with this before they are compared.
constexpr uint32_t kRgb = 0xFFFFFF;

struct RopCase {
  const char* name;
  DWORD rop;
  // Works on whole pixel values and may leave bits set above the 24 colour bits; callers mask the
  // result with kRgb.
  std::function<uint32_t(uint32_t d, uint32_t s, uint32_t p)> expect;
};

// The operations as the GDI documentation defines them (D destination,
// S source, P the brush), plus a few unnamed ones from the ternary table in
// their reverse-Polish names, which go through the generic evaluator.
const std::vector<RopCase>& RopCases() {
  // Bits 16 to 23 of each code are its truth table. With P, S and D as bits 2, 1 and 0 of the row
  // number, P alone is 0xF0, S is 0xCC and D is 0xAA. So "DPa" has 0xF0 & 0xAA = 0xA0, and "Pn"
  // has ~0xF0 = 0x0F. The last entry has the index 0x55 of DSTINVERT but a different low word,
  // which must not change the result.
  static const std::vector<RopCase> cases = {
      {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
      {"SRCAND", SRCAND, [](uint32_t d, uint32_t s, uint32_t) { return d & s; }},
      {"SRCPAINT", SRCPAINT, [](uint32_t d, uint32_t s, uint32_t) { return d | s; }},
      {"SRCINVERT", SRCINVERT, [](uint32_t d, uint32_t s, uint32_t) { return d ^ s; }},
      {"SRCERASE", SRCERASE, [](uint32_t d, uint32_t s, uint32_t) { return s & ~d; }},
      {"NOTSRCERASE", NOTSRCERASE, [](uint32_t d, uint32_t s, uint32_t) { return ~(d | s); }},
      {"MERGECOPY", MERGECOPY, [](uint32_t, uint32_t s, uint32_t p) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](uint32_t d, uint32_t s, uint32_t) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](uint32_t, uint32_t, uint32_t p) { return p; }},
      {"PATPAINT", PATPAINT, [](uint32_t d, uint32_t s, uint32_t p) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](uint32_t d, uint32_t, uint32_t p) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](uint32_t d, uint32_t, uint32_t) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
      {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
      {"DPa", 0x00A000C9, [](uint32_t d, uint32_t, uint32_t p) { return d & p; }},
      {"Pn", 0x000F0001, [](uint32_t, uint32_t, uint32_t p) { return ~p; }},
      {"PDna", 0x00500325, [](uint32_t d, uint32_t, uint32_t p) { return p & ~d; }},
      {"PSDPxax", 0x00B8074A, [](uint32_t d, uint32_t s, uint32_t p) { return ((d ^ p) & s) ^ p; }},
      {"DSPDxax", 0x00E20746, [](uint32_t d, uint32_t s, uint32_t p) { return ((p ^ d) & s) ^ d; }},
      {"PSDxon", 0x00090A09, [](uint32_t d, uint32_t s, uint32_t p) { return ~(p | (s ^ d)); }},
      {"DSTINVERT's index with other low bits", 0x00550000, [](uint32_t d, uint32_t, uint32_t) { return ~d; }},
  };
  return cases;
}

// Destination and source pixels chosen so that every bit combination of
// destination, source and pattern occurs in every channel.
constexpr uint32_t kDst[] = {0x000000, 0xFFFFFF, 0x12A5F0, 0x5A3C96, 0xF0F0F0, 0x0F0F0F, 0xAA55AA, 0x010203};
constexpr uint32_t kSrc[] = {0xFFFFFF, 0x00FF00, 0x0F0F0F, 0xC3C3C3, 0x33CC33, 0xF0F0F0, 0x55AA55, 0x80FF01};
// A COLORREF keeps red in its lowest byte, so this is the number 0xC3A53C while the pixel value is
// 0x3CA5C3. The three channels differ, so a swap of red and blue shows up.
constexpr COLORREF kBrush = RGB(0x3C, 0xA5, 0xC3);  // pixel value 0x3CA5C3

struct Depths {
  // Bytes per pixel, not bits.
  int dst, src;
};
constexpr Depths kDepthPairs[] = {{4, 4}, {3, 3}, {4, 3}, {3, 4}};

TEST(BlitRasterOps, EveryOperationOnKnownValuesAtEveryDepthPair) {
  const uint32_t pattern = ColorRefToPixel(kBrush);
  // The expected values below are computed from `pattern`, so the conversion from COLORREF is
  // pinned first; otherwise a wrong channel order would show up as a failure of each pattern
  // operation.
  ASSERT_EQ(pattern, 0x3CA5C3u);
  for (const Depths& dp : kDepthPairs) {
    for (const RopCase& c : RopCases()) {
      // New surfaces for each operation, since the blit overwrites the destination that the next
      // formula takes as its input.
      Surface dst(8, 2, dp.dst), src(8, 2, dp.src);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
          dst.bmp->SetPixelValue(x, y, kDst[x]);
          // Row 1 is shifted by one source value, so each destination value meets two different
          // sources: kDst[0] is combined with 0xFFFFFF in row 0 and with 0x00FF00 in row 1.
          src.bmp->SetPixelValue(x, y, kSrc[(x + y) % 8]);
        }
      }
      Brush b(dst.dc, kBrush);
      ASSERT_EQ(BitBlt(dst.dc, 0, 0, 8, 2, src.dc, 0, 0, c.rop), TRUE) << c.name;
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
          const uint32_t want = c.expect(kDst[x], kSrc[(x + y) % 8], pattern) & kRgb;
          EXPECT_EQ(dst.At(x, y), want) << c.name << " dst " << dp.dst << " src " << dp.src << " at " << x << "," << y;
          // Only a 32-bit destination has this byte. The operations that complement would turn it
          // to 0xFF if they were applied to all 32 bits and stored unmasked.
          if (dp.dst == 4) {
            EXPECT_EQ(dst.FourthByte(x, y), 0) << c.name << " keeps the fourth byte zero";
          }
        }
      }
    }
  }
}

TEST(BlitRasterOps, TernaryIndexEvaluatorMatchesTheNamedOperations) {
  // Bit i of a ROP index is the result for P,S,D = bits 2,1,0 of i; the
  // named codes are exactly the truth tables of their formulas.
  for (const RopCase& c : RopCases()) {
    for (int i = 0; i < 8; ++i) {
      // Row i spreads its three bits over whole pixels. For i = 6, P and S are all ones and D is
      // zero; SRCCOPY has index 0xCC, binary 11001100, whose bit 6 is set, so the result must be
      // all ones, which is S.
      const uint32_t p = (i & 4) ? kRgb : 0, s = (i & 2) ? kRgb : 0, d = (i & 1) ? kRgb : 0;
      const bool bit = (Rop3Index(c.rop) >> i) & 1;
      // The evaluator and the hand-written formula are each held against the same index bit, so a
      // failure tells which of the two is wrong.
      EXPECT_EQ(Rop3(Rop3Index(c.rop), d, s, p) & kRgb, bit ? kRgb : 0u) << c.name << " row " << i;
      EXPECT_EQ(c.expect(d, s, p) & kRgb, bit ? kRgb : 0u) << c.name << " formula row " << i;
    }
  }
  // Checked while compiling, so these predicates must stay usable in constant expressions. An
  // operand counts as used when changing it can change the result: PATINVERT is P ^ D and needs no
  // source, BLACKNESS needs none of the three.
  static_assert(RopUsesSource(SRCCOPY) && !RopUsesPattern(SRCCOPY) && !RopUsesDest(SRCCOPY));
  static_assert(!RopUsesSource(PATINVERT) && RopUsesPattern(PATINVERT) && RopUsesDest(PATINVERT));
  static_assert(!RopUsesSource(BLACKNESS) && !RopUsesPattern(BLACKNESS) && !RopUsesDest(BLACKNESS));
  static_assert(RopUsesSource(SRCAND) && RopUsesDest(SRCAND) && !RopUsesPattern(SRCAND));
}

TEST(BlitRasterOps, SourcelessOperationsNeedNoSourceDc) {
  Surface dst(4, 4, 4, 0x123456);
  Brush b(dst.dc, RGB(0x10, 0x20, 0x30));
  // The block covers columns and rows 1 to 2, so (1, 1) takes the brush colour while (0, 0) has to
  // keep the fill.
  EXPECT_EQ(BitBlt(dst.dc, 1, 1, 2, 2, nullptr, 0, 0, PATCOPY), TRUE);
  EXPECT_EQ(dst.At(1, 1), 0x102030u);
  EXPECT_EQ(dst.At(0, 0), 0x123456u);
  EXPECT_EQ(BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT), TRUE);
  // 0x123456 inverted within 24 bits is 0xEDCBA9. The refused SRCCOPY that follows must leave this
  // value in place.
  EXPECT_EQ(dst.At(0, 0), 0xEDCBA9u);
  EXPECT_EQ(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY), FALSE) << "SRCCOPY needs a source";
  EXPECT_EQ(dst.At(0, 0), 0xEDCBA9u);
}

TEST(BlitRasterOps, PatBltPaintsWithTheBrushAndRefusesSourceOperations) {
  for (int depth : {4, 3}) {
    Surface dst(6, 3, depth, 0x00FF00);
    Brush b(dst.dc, RGB(0xFF, 0, 0));  // pixel 0xFF0000
    // The two blocks overlap on purpose: this one covers columns 1 to 3 of rows 0 and 1, the next
    // covers columns 2 to 4 of rows 1 and 2. They share (2, 1) and (3, 1), where red xor red gives
    // black; elsewhere the second block meets green and gives 0xFF0000 ^ 0x00FF00 = 0xFFFF00.
    EXPECT_EQ(PatBlt(dst.dc, 1, 0, 3, 2, PATCOPY), TRUE);
    EXPECT_EQ(PatBlt(dst.dc, 2, 1, 3, 2, PATINVERT), TRUE);
    // R red, K red xor red (black), + red xor green, . green as before.
    const char* want[] = {".RRR..", ".RKK+.", "..+++."};
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 6; ++x) {
        uint32_t v = 0x00FF00;
        switch (want[y][x]) {
          case 'R': v = 0xFF0000; break;
          case 'K': v = 0x000000; break;
          case '+': v = 0xFFFF00; break;
          default: break;
        }
        EXPECT_EQ(dst.At(x, y), v) << "depth " << depth << " at " << x << "," << y;
      }
    }
    // PatBlt has no source to read, so an operation that needs one must answer FALSE and draw
    // nothing; (0, 0) is still green afterwards.
    EXPECT_EQ(PatBlt(dst.dc, 0, 0, 6, 3, SRCCOPY), FALSE);
    EXPECT_EQ(PatBlt(dst.dc, 0, 0, 6, 3, SRCAND), FALSE);
    EXPECT_EQ(dst.At(0, 0), 0x00FF00u);
    EXPECT_EQ(PatBlt(dst.dc, 0, 0, 6, 3, WHITENESS), TRUE);
    // The last column and row, which shows that the block reaches its far corner.
    EXPECT_EQ(dst.At(5, 2), 0xFFFFFFu);
    EXPECT_EQ(PatBlt(dst.dc, 0, 0, 6, 3, BLACKNESS), TRUE);
    EXPECT_EQ(dst.At(5, 2), 0u);
  }
}

TEST(BlitRasterOps, HollowBrushPaintsNothingWithPatternOperations) {
  Surface dst(2, 2, 4, 0x445566), src(2, 2, 4, 0x111111);
  HGDIOBJ old = SelectObject(dst.dc, GetStockObject(NULL_BRUSH));
  // With a hollow brush an operation that uses the pattern succeeds but leaves the destination
  // alone, even MERGECOPY, which has a proper source. SRCCOPY does not use the pattern and copies
  // as usual.
  EXPECT_EQ(PatBlt(dst.dc, 0, 0, 2, 2, PATCOPY), TRUE);
  EXPECT_EQ(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, MERGECOPY), TRUE);
  EXPECT_EQ(dst.At(1, 1), 0x445566u);
  EXPECT_EQ(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY), TRUE) << "the brush does not matter here";
  EXPECT_EQ(dst.At(1, 1), 0x111111u);
  SelectObject(dst.dc, old);
}

TEST(BlitRasterOps, ConversionBetweenDepthsKeepsTheFourthByteZero) {
  Surface s24(3, 1, 3), d32(3, 1, 4, 0xFFFFFF);
  s24.bmp->SetPixelValue(0, 0, 0x010203);
  s24.bmp->SetPixelValue(1, 0, 0xFFFFFF);
  s24.bmp->SetPixelValue(2, 0, 0x800000);
  std::memset(d32.bmp->bits.data(), 0xFF, d32.bmp->bits.size());  // fourth bytes dirty too
  ASSERT_EQ(BitBlt(d32.dc, 0, 0, 3, 1, s24.dc, 0, 0, SRCCOPY), TRUE);
  // The bytes as they lie in memory: blue, green, red, then zero. 0x010203 is stored as 3, 2, 1, 0
  // and 0x800000 as 0, 0, 0x80, 0.
  const uint8_t want[] = {3, 2, 1, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0};
  EXPECT_EQ(std::memcmp(d32.bmp->Row(0), want, sizeof want), 0);

  // A 32-bit source whose fourth bytes are not zero: the value is still the
  // 24-bit colour, and inverted results do not gain a fourth byte.
  Surface s32(2, 1, 4), d24(2, 1, 3), e32(2, 1, 4);
  // The two blits form a chain. All bytes 0xFF read as the colour 0xFFFFFF, which inverts to 0 in
  // `d24`; inverting that into `e32` must give 0xFFFFFF with a fourth byte of zero, not 0xFF.
  std::memset(s32.bmp->bits.data(), 0xFF, s32.bmp->bits.size());
  ASSERT_EQ(BitBlt(d24.dc, 0, 0, 2, 1, s32.dc, 0, 0, NOTSRCCOPY), TRUE);
  EXPECT_EQ(d24.At(0, 0), 0u);
  ASSERT_EQ(BitBlt(e32.dc, 0, 0, 2, 1, d24.dc, 0, 0, NOTSRCCOPY), TRUE);
  EXPECT_EQ(e32.At(1, 0), 0xFFFFFFu);
  EXPECT_EQ(e32.FourthByte(1, 0), 0);
}

TEST(BlitArguments, ZeroAndNegativeSizesDrawNothing) {
  struct Case {
    int w, h;
    BOOL result;
  };
  // Zero in either direction is a success that draws nothing; a negative size is a failure.
  // INT_MIN is listed because it cannot be negated in an int, so it has to be refused without
  // first taking its absolute value.
  const Case cases[] = {{0, 4, TRUE}, {4, 0, TRUE}, {0, 0, TRUE}, {-1, 4, FALSE}, {4, -3, FALSE}, {INT_MIN, 1, FALSE}};
  for (const Case& c : cases) {
    // The black source differs from the destination and from the white key of the transparent
    // copy, so a pixel drawn by one of the three calls would show in the check below.
    Surface dst(4, 4, 4, 0xABCDEF), src(4, 4, 4, 0x000000);
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, c.w, c.h, src.dc, 0, 0, SRCCOPY), c.result) << c.w << " x " << c.h;
    EXPECT_EQ(PatBlt(dst.dc, 0, 0, c.w, c.h, BLACKNESS), c.result) << c.w << " x " << c.h;
    EXPECT_EQ(TransparentCopy(dst.dc, 0, 0, c.w, c.h, src.dc, 0, 0, 0xFFFFFF), c.result) << c.w << " x " << c.h;
    for (uint32_t v : dst.Pixels()) ASSERT_EQ(v, 0xABCDEFu) << c.w << " x " << c.h;
  }
}

TEST(BlitArguments, InvalidDcsFail) {
  Surface s(2, 2, 4);
  // A handle that was valid once. Null alone would not show that a deleted DC is refused too, as
  // destination and as source.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  EXPECT_EQ(BitBlt(nullptr, 0, 0, 1, 1, s.dc, 0, 0, SRCCOPY), FALSE);
  EXPECT_EQ(BitBlt(gone, 0, 0, 1, 1, s.dc, 0, 0, SRCCOPY), FALSE);
  EXPECT_EQ(BitBlt(s.dc, 0, 0, 1, 1, gone, 0, 0, SRCCOPY), FALSE);
  EXPECT_EQ(StretchBlt(s.dc, 0, 0, 2, 2, nullptr, 0, 0, 1, 1, SRCCOPY), FALSE);
  EXPECT_EQ(PatBlt(gone, 0, 0, 1, 1, BLACKNESS), FALSE);
  EXPECT_EQ(TransparentCopy(s.dc, 0, 0, 1, 1, nullptr, 0, 0, 0), FALSE);
}

// The reference model of a same-size transfer: each destination pixel of
// the block inside the destination's clip takes its source pixel, when that
// lies inside the source bitmap; all else stays. `op` combines (d, s).
std::vector<uint32_t> Reference(const Surface& dst, TRect clip, int dx, int dy, const Surface& src, int sdx, int sdy,
                                int x, int y, int w, int h, int sx, int sy,
                                const std::function<uint32_t(uint32_t, uint32_t)>& op) {
  // Both pictures are read here, before anything is combined, so the model must be called before
  // the blit it is to predict.
  std::vector<uint32_t> out = dst.Pixels();
  const std::vector<uint32_t> in = src.Pixels();
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // dx, dy and sdx, sdy move logical coordinates to device pixels, separately for destination
      // and source: a block at x = 2 with dx = 3 starts in column 5.
      const int px = x + i + dx, py = y + j + dy;
      const int qx = sx + i + sdx, qy = sy + j + sdy;
      // This is the only bounds check on the destination, so `clip` must be in device pixels and
      // lie within the surface; otherwise the index into `out` would run past its end. Callers
      // pass the whole surface or an intersection with it.
      if (!clip.Contains({px, py})) continue;
      if (qx < 0 || qy < 0 || qx >= src.W() || qy >= src.H()) continue;
      uint32_t& d = out[static_cast<size_t>(py * dst.W() + px)];
      d = op(d, in[static_cast<size_t>(qy * src.W() + qx)]) & kRgb;
    }
  }
  return out;
}

struct ClipCase {
  const char* what;
  // Destination corner and size, then the source corner. No origins are set in this test, so
  // logical and device coordinates are the same.
  int x, y, w, h, sx, sy;
};

TEST(BlitClipping, EveryEdgeOfDestinationAndSource) {
  // The destination is 10 x 10 and the source 8 x 6. In "source left of its bitmap" the block
  // starts at column 2 and reads from column -2, so columns 2 and 3 have no source and stay, and
  // columns 4 to 6 take source columns 0 to 2. In "past the left edge" columns 0 to 2 take source
  // columns 3 to 5: clipping one side has to move the other with it.
  const ClipCase cases[] = {
      {"inside", 2, 3, 4, 4, 1, 1},
      {"past the left edge", -3, 2, 6, 3, 0, 0},
      {"past the top edge", 2, -2, 3, 5, 0, 0},
      {"past the right edge", 7, 1, 6, 3, 0, 0},
      {"past the bottom edge", 1, 8, 3, 6, 0, 0},
      {"covering everything", -5, -5, 30, 30, -5, -5},
      {"source left of its bitmap", 2, 2, 5, 3, -2, 0},
      {"source above its bitmap", 2, 2, 3, 5, 0, -3},
      {"source right of its bitmap", 0, 0, 6, 3, 5, 0},
      {"source below its bitmap", 0, 0, 3, 6, 0, 4},
      {"entirely outside", 20, 20, 4, 4, 0, 0},
      {"source entirely outside", 0, 0, 4, 4, 40, 0},
  };
  for (const Depths& dp : kDepthPairs) {
    for (const ClipCase& c : cases) {
      Surface dst(10, 10, dp.dst), src(8, 6, dp.src);
      dst.Pattern(1);
      src.Pattern(2);
      const auto want = Reference(dst, {0, 0, 10, 10}, 0, 0, src, 0, 0, c.x, c.y, c.w, c.h, c.sx, c.sy,
                                  [](uint32_t, uint32_t s) { return s; });
      ASSERT_EQ(BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, SRCCOPY), TRUE) << c.what;
      EXPECT_EQ(dst.Pixels(), want) << c.what << " depths " << dp.dst << "/" << dp.src;
    }
  }
}

// Random blocks, translations, clip rectangles and operations against the
// reference model. A failure prints the seed and case number.
TEST(BlitClipping, RandomBlocksAgainstTheReferenceModel) {
  // Fixed, so that a failure can be repeated. The standard does not prescribe the algorithm of
  // uniform_int_distribution, so another standard library may draw other cases from the same seed.
  const uint32_t seed = 20240611;
  std::mt19937 rng(seed);
  // Both ends are included. The picks that index a table, (0, 3) for kDepthPairs and (0, 4) for
  // `ops`, must follow when an entry is added or removed.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Op {
    DWORD rop;
    std::function<uint32_t(uint32_t, uint32_t)> f;
  };
  const Op ops[] = {{SRCCOPY, [](uint32_t, uint32_t s) { return s; }},
                    {NOTSRCCOPY, [](uint32_t, uint32_t s) { return ~s; }},
                    {SRCAND, [](uint32_t d, uint32_t s) { return d & s; }},
                    {SRCPAINT, [](uint32_t d, uint32_t s) { return d | s; }},
                    {SRCINVERT, [](uint32_t d, uint32_t s) { return d ^ s; }}};
  for (int n = 0; n < 400; ++n) {
    const Depths dp = kDepthPairs[pick(0, 3)];
    Surface dst(pick(1, 13), pick(1, 13), dp.dst), src(pick(1, 13), pick(1, 13), dp.src);
    dst.Pattern(static_cast<uint32_t>(n));
    src.Pattern(static_cast<uint32_t>(n + 1000));
    const int dvx = pick(-4, 4), dvy = pick(-4, 4), dwx = pick(-4, 4), dwy = pick(-4, 4);
    const int svx = pick(-4, 4), svy = pick(-4, 4);
    // The origins are set before the clip rectangle, because GDI converts that rectangle to device
    // units with the origins in force at the time of the call.
    SetViewportOrgEx(dst.dc, dvx, dvy, nullptr);
    SetWindowOrgEx(dst.dc, dwx, dwy, nullptr);
    SetViewportOrgEx(src.dc, svx, svy, nullptr);
    TRect clip{0, 0, dst.W(), dst.H()};
    if (pick(0, 1)) {
      // The edges are drawn independently, so the rectangle may be empty or have its right edge
      // left of its left one.
      const TRect logical{pick(-6, 10), pick(-6, 10), pick(-6, 16), pick(-6, 16)};
      IntersectClipRect(dst.dc, logical.Left, logical.Top, logical.Right, logical.Bottom);
      // Logical to device is plus viewport origin minus window origin: with a viewport of 3 and a
      // window of -1, a logical left edge of 2 is device column 6. The source DC has no window
      // origin set, so only svx and svy are passed for it below.
      clip = clip.Intersect(logical.Offset(dvx - dwx, dvy - dwy));
    }
    const int x = pick(-8, 14), y = pick(-8, 14), w = pick(0, 16), h = pick(0, 16);
    const int sx = pick(-8, 14), sy = pick(-8, 14);
    const Op& op = ops[pick(0, 4)];
    const auto want = Reference(dst, clip, dvx - dwx, dvy - dwy, src, svx, svy, x, y, w, h, sx, sy, op.f);
    ASSERT_EQ(BitBlt(dst.dc, x, y, w, h, src.dc, sx, sy, op.rop), TRUE);
    // Stops at the first mismatch, so that the case number printed is the first one that fails.
    ASSERT_EQ(dst.Pixels(), want) << "seed " << seed << " case " << n;
  }
}

TEST(BlitClipping, CoordinatesNearTheIntegerLimitsClipInsteadOfOverflowing) {
  struct Case {
    int x, y, w, h, sx, sy;
  };
  // Each case makes a plain int sum of corner and size or of corner and origin leave the range,
  // such as INT_MAX - 1 + INT_MAX. The sizes go up to INT_MAX but not to INT_MIN, because the
  // calls below negate them and -INT_MIN does not fit in an int.
  const Case cases[] = {{INT_MAX - 1, 0, INT_MAX, 2, 0, 0},
                        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
                        {0, 0, INT_MAX, INT_MAX, INT_MIN, 0},
                        {-2, -2, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                        {0, 0, 4, 4, INT_MAX - 2, INT_MIN + 1}};
  for (const Case& c : cases) {
    Surface dst(4, 4, 4, 0x777777), src(4, 4, 4, 0x111111);
    SetViewportOrgEx(dst.dc, INT_MAX, INT_MIN, nullptr);
    SetWindowOrgEx(dst.dc, INT_MAX, INT_MIN, nullptr);  // translation 0, but the sum would overflow
    EXPECT_EQ(BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, SRCCOPY), TRUE);
    EXPECT_EQ(StretchBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, c.w, -c.h, SRCCOPY), TRUE);
    EXPECT_EQ(StretchBlt(dst.dc, c.x, c.y, -c.w, c.h, src.dc, c.sx, c.sy, 3, 5, SRCCOPY), TRUE);
  }
  // A large block whose visible part is in the middle is still drawn there.
  Surface dst(4, 4, 4, 0x777777), src(4, 4, 4, 0x111111);
  // Destination and source start at the same far corner, so the offsets cancel: destination (3, 3)
  // is 1000003 pixels into the block and so is source (3, 3).
  EXPECT_EQ(BitBlt(dst.dc, -1000000, -1000000, INT_MAX, INT_MAX, src.dc, -1000000, -1000000, SRCCOPY), TRUE);
  EXPECT_EQ(dst.At(3, 3), 0x111111u);
}

// Copies within one surface behave as if the source went through a
// temporary, for every direction of movement.
TEST(BlitOverlap, SameSurfaceBehavesLikeACopyThroughATemporary) {
  struct Op {
    const char* name;
    DWORD rop;
    std::function<uint32_t(uint32_t, uint32_t)> f;
  };
  const Op ops[] = {{"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s) { return s; }},
                    {"SRCINVERT", SRCINVERT, [](uint32_t d, uint32_t s) { return d ^ s; }},
                    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s) { return ~s; }}};
  for (int depth : {4, 3}) {
    for (const Op& op : ops) {
      // Covers all directions and the move by 0, 0, where the block is combined with itself and
      // SRCINVERT must give black.
      for (int ddy = -2; ddy <= 2; ++ddy) {
        for (int ddx = -3; ddx <= 3; ++ddx) {
          Surface s(12, 10, depth);
          s.Pattern(7);
          Surface copy(12, 10, depth);
          copy.Pattern(7);  // the same picture, as the temporary
          // The 7 x 6 block at (2, 2) lands between column -1 and column 5, so a move by -3 also
          // clips one column on the left; the other moves stay inside the 12 x 10 surface.
          const auto want = Reference(s, {0, 0, 12, 10}, 0, 0, copy, 0, 0, 2 + ddx, 2 + ddy, 7, 6, 2, 2, op.f);
          ASSERT_EQ(BitBlt(s.dc, 2 + ddx, 2 + ddy, 7, 6, s.dc, 2, 2, op.rop), TRUE);
          EXPECT_EQ(s.Pixels(), want) << op.name << " depth " << depth << " moved by " << ddx << "," << ddy;
        }
      }
    }
  }
}

TEST(BlitOverlap, KeyedCopyWithinOneSurface) {
  for (int ddx : {-2, -1, 1, 2}) {
    Surface s(10, 3, 4);
    for (int x = 0; x < 10; ++x) {
      // Columns 0, 3, 6 and 9 hold the key. The others are pure green steps, such as 0x000200 in
      // column 1, which cannot equal it.
      const uint32_t v = x % 3 == 0 ? 0xFF00FF : 0x000100u * static_cast<uint32_t>(x + 1);
      for (int y = 0; y < 3; ++y) s.bmp->SetPixelValue(x, y, v);
    }
    Surface copy(10, 3, 4);
    // Equal size and depth make the two buffers interchangeable, so copying the bytes copies the
    // picture.
    copy.bmp->bits = s.bmp->bits;
    // Moved by 1, source columns 3 and 6 are skipped and destination columns 4 and 7 keep their
    // pixels. A plain left-to-right walk would already have overwritten the key in column 3 with
    // the value from column 2 and would then copy it, so the source has to be read as it was
    // before.
    const auto want = Reference(s, {0, 0, 10, 3}, 0, 0, copy, 0, 0, 2 + ddx, 0, 6, 3, 2, 0,
                                [](uint32_t d, uint32_t v) { return v == 0xFF00FF ? d : v; });
    ASSERT_EQ(TransparentCopy(s.dc, 2 + ddx, 0, 6, 3, s.dc, 2, 0, RGB(0xFF, 0, 0xFF)), TRUE);
    EXPECT_EQ(s.Pixels(), want) << "moved by " << ddx;
  }
}

TEST(BlitTransparent, KeysExactlyOnTheColour) {
  const COLORREF key = RGB(0x10, 0x80, 0xF0);  // pixel value 0x1080F0
  // The first value is the key itself. The next four miss it by one in a single channel, so a
  // comparison with a tolerance or on fewer bits would skip them wrongly.
  const uint32_t values[] = {0x1080F0, 0x1080F1, 0x1081F0, 0x1180F0, 0x0F80F0, 0x000000, 0xFFFFFF};
  for (const Depths& dp : kDepthPairs) {
    Surface src(7, 1, dp.src), dst(7, 1, dp.dst, 0x555555);
    for (int x = 0; x < 7; ++x) src.bmp->SetPixelValue(x, 0, values[x]);
    if (dp.src == 4) src.bmp->Row(0)[3] = 0x7F;  // a stray fourth byte does not hide the key
    // The top byte of the key is set on purpose: only its 24 colour bits may take part in the
    // comparison.
    ASSERT_EQ(TransparentCopy(dst.dc, 0, 0, 7, 1, src.dc, 0, 0, key | 0xFF000000u), TRUE);
    EXPECT_EQ(dst.At(0, 0), 0x555555u) << "the key colour is skipped";
    for (int x = 1; x < 7; ++x) {
      EXPECT_EQ(dst.At(x, 0), values[x]) << "depths " << dp.dst << "/" << dp.src << " x " << x;
    }
  }
}

TEST(BlitTransparent, ClipsLikeBitBlt) {
  Surface dst(6, 6, 4), src(4, 4, 4);
  dst.Pattern(3);
  src.Pattern(4);
  src.bmp->SetPixelValue(1, 1, 0x00FF00);
  // The block starts at column 4 and row -1 and reads from source column -1. Destination column 4
  // therefore has no source, column 5 takes source column 0, and the rest lies past the right
  // edge; rows 0 to 2 take source rows 1 to 3.
  const auto want = Reference(dst, {0, 0, 6, 6}, 0, 0, src, 0, 0, 4, -1, 4, 4, -1, 0,
                              [](uint32_t d, uint32_t s) { return s == 0x00FF00 ? d : s; });
  ASSERT_EQ(TransparentCopy(dst.dc, 4, -1, 4, 4, src.dc, -1, 0, RGB(0, 0xFF, 0)), TRUE);
  EXPECT_EQ(dst.Pixels(), want);
}

TEST(BlitTransparent, CanvasDrawSkipsTheBottomLeftColourOfATransparentBitmap) {
  TBitmap target(4, 4);
  target.Canvas()->Brush()->SetColor(clBlue);
  target.Canvas()->FillRect(Rect(0, 0, 4, 4));
  TBitmap sprite(2, 2);
  sprite.Canvas()->SetPixel(0, 0, clRed);
  sprite.Canvas()->SetPixel(1, 0, clLime);
  sprite.Canvas()->SetPixel(0, 1, clYellow);  // bottom left: the transparent colour (tmAuto)
  sprite.Canvas()->SetPixel(1, 1, clYellow);
  sprite.SetTransparent(true);
  target.Canvas()->Draw(1, 1, &sprite);
  // Drawn at (1, 1), sprite pixel (x, y) lands on target pixel (x + 1, y + 1). The lower sprite
  // row is yellow, so target (1, 2) and (2, 2) stay blue until transparency is switched off.
  EXPECT_EQ(target.GetPixelColor(1, 1), clRed);
  EXPECT_EQ(target.GetPixelColor(2, 1), clLime);
  EXPECT_EQ(target.GetPixelColor(1, 2), clBlue);
  EXPECT_EQ(target.GetPixelColor(2, 2), clBlue);
  EXPECT_EQ(target.GetPixelColor(0, 0), clBlue);
  sprite.SetTransparent(false);
  target.Canvas()->Draw(1, 1, &sprite);
  EXPECT_EQ(target.GetPixelColor(2, 2), clYellow);
}

// Nearest-neighbour reference for one axis: destination pixel i of n (from
// the block's left or top) samples source pixel floor((i + 1/2) * m / n),
// counted from the other end when mirrored.
int Sample(int i, int n, int m, bool mirror) {
  // For n = 2 and m = 4, pixel 0 samples floor(0.5 * 4 / 2) = 1 and pixel 1 samples 3; mirrored,
  // pixel 0 samples 3. Since t + 0.5 is below n, the result stays below m. Both sizes must be
  // positive, so callers pass absolute values and give the direction in `mirror`.
  const int t = mirror ? n - 1 - i : i;
  return static_cast<int>(std::floor((t + 0.5) * m / n));
}

TEST(BlitStretch, WorkedExamples) {
  Surface src(4, 2, 4);
  for (int x = 0; x < 4; ++x) {
    // The channel tells the row and the size of the value tells the column: red steps in row 0,
    // blue steps in row 1. A wrong sample can thus be traced to where it came from.
    src.bmp->SetPixelValue(x, 0, 0x100000u * static_cast<uint32_t>(x + 1));
    src.bmp->SetPixelValue(x, 1, 0x000010u * static_cast<uint32_t>(x + 1));
  }
  {
    // Doubling: every pixel twice.
    Surface dst(8, 4, 4);
    ASSERT_EQ(StretchBlt(dst.dc, 0, 0, 8, 4, src.dc, 0, 0, 4, 2, SRCCOPY), TRUE);
    EXPECT_EQ(dst.At(0, 0), 0x100000u);
    EXPECT_EQ(dst.At(1, 1), 0x100000u);
    EXPECT_EQ(dst.At(2, 0), 0x200000u);
    // Column 7 samples floor(7.5 * 4 / 8) = 3 and row 3 samples floor(3.5 * 2 / 4) = 1, which is
    // the last pixel of the source.
    EXPECT_EQ(dst.At(7, 3), 0x000040u);
    EXPECT_EQ(dst.At(6, 2), 0x000040u);
  }
  {
    // Halving samples the pixel centres: columns 1 and 3.
    Surface dst(2, 1, 4);
    ASSERT_EQ(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY), TRUE);
    EXPECT_EQ(dst.At(0, 0), 0x000020u);  // row 1 (centre of 2 rows), column 1
    EXPECT_EQ(dst.At(1, 0), 0x000040u);
  }
  {
    // A negative destination width mirrors: the block is x + w .. x.
    Surface dst(4, 2, 4, 0xEEEEEE);
    ASSERT_EQ(StretchBlt(dst.dc, 4, 0, -4, 2, src.dc, 0, 0, 4, 2, SRCCOPY), TRUE);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), 0x100000u * static_cast<uint32_t>(4 - x));
    // Both negative: no mirror.
    ASSERT_EQ(StretchBlt(dst.dc, 4, 2, -4, -2, src.dc, 4, 2, -4, -2, SRCCOPY), TRUE);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 1), 0x000010u * static_cast<uint32_t>(x + 1));
    // A negative source height mirrors vertically.
    ASSERT_EQ(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 2, 4, -2, SRCCOPY), TRUE);
    // The source block runs from row 2 up to row 0, so its rows are 0 and 1 in reverse order: the
    // upper destination row gets the blue one.
    EXPECT_EQ(dst.At(0, 0), 0x000010u);
    EXPECT_EQ(dst.At(0, 1), 0x100000u);
  }
}

TEST(BlitStretch, RandomBlocksAgainstTheReferenceModel) {
  const uint32_t seed = 77;
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 400; ++n) {
    const Depths dp = kDepthPairs[pick(0, 3)];
    Surface dst(pick(1, 12), pick(1, 12), dp.dst), src(pick(1, 9), pick(1, 9), dp.src);
    dst.Pattern(static_cast<uint32_t>(n));
    src.Pattern(static_cast<uint32_t>(n + 5000));
    const int x = pick(-4, 12), y = pick(-4, 12), sx = pick(-3, 9), sy = pick(-3, 9);
    // Sizes start at 1, since a source extent of zero is refused and is tested separately. The
    // signs are drawn afterwards, each on its own, so all combinations of mirroring can occur.
    int w = pick(1, 16), h = pick(1, 16), sw = pick(1, 10), sh = pick(1, 10);
    if (pick(0, 1)) w = -w;
    if (pick(0, 1)) h = -h;
    if (pick(0, 1)) sw = -sw;
    if (pick(0, 1)) sh = -sh;
    const bool keyed = pick(0, 3) == 0;
    // Taken from the source itself, so that the key matches at least one pixel of it.
    const uint32_t key = src.At(0, 0);
    std::vector<uint32_t> want = dst.Pixels();
    const std::vector<uint32_t> in = src.Pixels();
    // A negative extent reaches left or up from the given corner: x = 5 with w = -3 covers columns
    // 2 to 4, so the left edge is the smaller of 5 and 2.
    const int dl = std::min(x, x + w), dt = std::min(y, y + h), sl = std::min(sx, sx + sw), st = std::min(sy, sy + sh);
    for (int j = 0; j < std::abs(h); ++j) {
      for (int i = 0; i < std::abs(w); ++i) {
        const int px = dl + i, py = dt + j;
        // Mirrored only when the two extents differ in sign; two negative ones cancel out. The
        // position is counted from the left edge of the block even where that lies outside the
        // surface, so clipping must not shift which source pixel is sampled.
        const int qx = sl + Sample(i, std::abs(w), std::abs(sw), (w < 0) != (sw < 0));
        const int qy = st + Sample(j, std::abs(h), std::abs(sh), (h < 0) != (sh < 0));
        if (px < 0 || py < 0 || px >= dst.W() || py >= dst.H()) continue;
        if (qx < 0 || qy < 0 || qx >= src.W() || qy >= src.H()) continue;
        const uint32_t v = in[static_cast<size_t>(qy * src.W() + qx)];
        if (keyed && v == key) continue;
        want[static_cast<size_t>(py * dst.W() + px)] = v;
      }
    }
    if (keyed) {
      // `key` is a pixel value while the call takes a COLORREF, which has red and blue the other
      // way round.
      ASSERT_EQ(TransparentStretch(dst.dc, x, y, w, h, src.dc, sx, sy, sw, sh, PixelToColorRef(key)), TRUE);
    } else {
      ASSERT_EQ(StretchBlt(dst.dc, x, y, w, h, src.dc, sx, sy, sw, sh, SRCCOPY), TRUE);
    }
    ASSERT_EQ(dst.Pixels(), want) << "seed " << seed << " case " << n << ": " << x << "," << y << " " << w << "x" << h
                                  << " from " << sx << "," << sy << " " << sw << "x" << sh;
  }
}

TEST(BlitStretch, WithinOneSurfaceReadsThePictureAsItWasBefore) {
  Surface s(8, 8, 4);
  s.Pattern(9);
  Surface before(8, 8, 4);
  before.Pattern(9);
  // The source is the upper left quarter of the destination. Pixel (1, 0) is overwritten with (0,
  // 0), yet (2, 0) still has to show what (1, 0) held before, so reading and writing the surface
  // pixel by pixel would fail.
  ASSERT_EQ(StretchBlt(s.dc, 0, 0, 8, 8, s.dc, 0, 0, 4, 4, SRCCOPY), TRUE);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(s.At(x, y), before.At(x / 2, y / 2)) << x << "," << y;
}

TEST(BlitStretch, RasterOperationsAndDegenerateSources) {
  Surface src(2, 2, 4, 0x0F0F0F), dst(4, 4, 4, 0xFF00FF);
  ASSERT_EQ(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCAND), TRUE);
  // 0xFF00FF & 0x0F0F0F.
  EXPECT_EQ(dst.At(3, 3), 0x0F000Fu);
  EXPECT_EQ(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 0, 2, SRCCOPY), FALSE) << "no source pixels to sample";
  // An empty destination is a success that draws nothing, unlike the empty source above.
  EXPECT_EQ(StretchBlt(dst.dc, 0, 0, 0, 4, src.dc, 0, 0, 2, 2, SRCCOPY), TRUE);
  EXPECT_EQ(dst.At(3, 3), 0x0F000Fu);
  // An operation without source ignores the source extents.
  ASSERT_EQ(StretchBlt(dst.dc, 4, 4, -2, -2, nullptr, 0, 0, 0, 0, WHITENESS), TRUE);
  // Two pixels left and up from (4, 4) is the block of columns and rows 2 to 3, so (1, 1) keeps
  // the result of the earlier SRCAND.
  EXPECT_EQ(dst.At(2, 2), 0xFFFFFFu);
  EXPECT_EQ(dst.At(3, 3), 0xFFFFFFu);
  EXPECT_EQ(dst.At(1, 1), 0x0F000Fu);
}

}  // namespace
