// TSMeter: model, redraw pipeline, down-sampling, frame timing and the
// drawing of face and needle. The face geometry is in SMeterGeometry.cpp.

#include "meters/SMeter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "package/Unit.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define ZD_SMETER_X86 1
#include <immintrin.h>
#endif

#include "package/Zudadaru.h"
#include "vcl/Gdi.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace {

constexpr int kMinWidth = 60;
constexpr int kMinHeight = 50;
constexpr uint64_t kFaceOptionBits = (uint64_t{1} << (ShowCaption + 1)) - 1;  // the twelve options

// A bitmap size M times a control size, kept in int range; the bitmap
// itself refuses sizes beyond its limit with EOutOfResources.
int Multiplied(int size, int M) {
  return static_cast<int>(std::min<int64_t>(int64_t{size} * M, std::numeric_limits<int>::max()));
}

// Gives `pen` a solid geometric pen of the given width and colour with flat
// (square-cut) ends. The colour is resolved first (system colours through
// the system colour table), as the canvas does for its own pens.
void SetFlatCapPen(TPen* pen, int width, TColor color) {
  LOGBRUSH brush;
  brush.lbStyle = BS_SOLID;
  brush.lbColor = ColorToRGB(color);
  brush.lbHatch = 0;
  HPEN handle = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, static_cast<DWORD>(std::max(width, 1)), &brush,
                             0, nullptr);
  if (handle != nullptr) {
    pen->SetHandle(handle);
  } else {
    pen->SetWidth(width);
    pen->SetColor(color);
  }
}

// ---------------------------------------------------------------- box filter
//
// Each output row is made in three passes over two small buffers that stay
// in the first-level cache:
//   1. the M source rows are added byte by byte into 16-bit column sums;
//   2. for every byte position i, the column sums i, i + 3, …, i + 3(M − 1)
//      (the same channel of M neighbouring pixels) are added and divided by
//      M², giving the mean of the M x M block that starts at i: at i = 3·M·x + c
//      it is channel c of output pixel x;
//   3. those means are picked out, 3 of every 3·M bytes.
// Every pass runs over contiguous memory, so it can be done 16 or 32 lanes at
// a time. The largest sum is 16 · 255 = 4080, so 16 bits hold every sum; the
// division by 9 is a multiplication by 7282 / 2^16, exact for every sum up to
// 9 · 255 (checked in the tests). These plain loops are the reference and
// the fallback; the compiler vectorises them as far as it can.
//
// Where the processor has AVX2 a single pass makes each output row, and
// only the sums that are kept are computed. A 16-byte window of a source row
// is rearranged by a byte shuffle so that the bytes to be added sit side by
// side, and a multiply-add of adjacent bytes by 1 (pmaddubsw) turns them into
// 16-bit pair sums; those are added over the M rows, divided by M² and packed
// back to bytes in output order. Each 128-bit lane has its own window, so a
// register handles two windows.
//   M = 2: a window holds 2 output pixels (12 bytes), each channel one pair.
//   M = 3: a window holds the 16 source bytes of 4 consecutive output bytes
//          (which need not start at a pixel), each one pair and one single
//          byte, whose two 16-bit halves are added after the rows.
//   M = 4: a window holds 1 output pixel (12 bytes), each channel two pairs,
//          added after the rows.
// Every window lies inside the source bytes of the output pixels it makes,
// and the stores touch only output bytes of the row, so neither reads past
// the used part of a source row nor writes into the row padding.

template <int M>
inline unsigned DivideBySquare(unsigned sum) {
  if constexpr (M == 2)
    return sum >> 2;
  else if constexpr (M == 3)
    return (sum * 7282u) >> 16;
  else
    return sum >> 4;
}

// The scratch rows: column sums and block means of one output row. The means
// row has 16 bytes of slack so that the picking may read whole 16-byte windows.
struct FilterScratch {
  std::vector<uint16_t> sums;
  std::vector<uint8_t> means;
  void Reserve(size_t count) {
    if (sums.size() < count) sums.resize(count);
    if (means.size() < count + 16) means.resize(count + 16);
  }
};

template <int M>
void FilterRowsPlain(const uint8_t* src, ptrdiff_t srcStride, uint8_t* dst, ptrdiff_t dstStride, int outW, int outH,
                     FilterScratch& scratch) {
  const int count = outW * M * 3;
  const int meanCount = count - 3 * (M - 1);
  uint16_t* sums = scratch.sums.data();
  uint8_t* means = scratch.means.data();
  for (int y = 0; y < outH; ++y) {
    const uint8_t* r0 = src + static_cast<ptrdiff_t>(y) * M * srcStride;
    const uint8_t* r1 = r0 + srcStride;
    if constexpr (M == 2) {
      for (int i = 0; i < count; ++i) sums[i] = static_cast<uint16_t>(r0[i] + r1[i]);
      for (int i = 0; i < meanCount; ++i) means[i] = static_cast<uint8_t>(DivideBySquare<M>(sums[i] + sums[i + 3]));
    } else if constexpr (M == 3) {
      const uint8_t* r2 = r1 + srcStride;
      for (int i = 0; i < count; ++i) sums[i] = static_cast<uint16_t>(r0[i] + r1[i] + r2[i]);
      for (int i = 0; i < meanCount; ++i)
        means[i] = static_cast<uint8_t>(DivideBySquare<M>(sums[i] + sums[i + 3] + sums[i + 6]));
    } else {
      const uint8_t* r2 = r1 + srcStride;
      const uint8_t* r3 = r2 + srcStride;
      for (int i = 0; i < count; ++i) sums[i] = static_cast<uint16_t>(r0[i] + r1[i] + r2[i] + r3[i]);
      for (int i = 0; i < meanCount; ++i)
        means[i] = static_cast<uint8_t>(DivideBySquare<M>(sums[i] + sums[i + 3] + sums[i + 6] + sums[i + 9]));
    }
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstStride;
    const uint8_t* m = means;
    // Four bytes a pixel, the fourth overwritten by the next pixel; the last
    // pixel of the row byte by byte, so nothing beyond the row is touched.
    int x = 0;
    for (; x + 1 < outW; ++x, m += 3 * M, out += 3) std::memcpy(out, m, 4);
    out[0] = m[0];
    out[1] = m[1];
    out[2] = m[2];
  }
}

#ifdef ZD_SMETER_X86
template <int M>
__attribute__((target("avx2"))) inline __m256i DivideBySquareAvx2(__m256i v) {
  if constexpr (M == 2)
    return _mm256_srli_epi16(v, 2);
  else if constexpr (M == 3)
    return _mm256_mulhi_epu16(v, _mm256_set1_epi16(7282));
  else
    return _mm256_srli_epi16(v, 4);
}

// One output pixel by the definition, for the pixels left over at the end of
// a row too narrow for the vector steps.
template <int M>
inline void FilterPixel(const uint8_t* const* rows, int x, uint8_t* out) {
  for (int c = 0; c < 3; ++c) {
    unsigned t = 0;
    for (int k = 0; k < M; ++k)
      for (int j = 0; j < M; ++j) t += rows[k][(x * M + j) * 3 + c];
    out[3 * x + c] = static_cast<uint8_t>(DivideBySquare<M>(t));
  }
}

// The shuffle of one 16-byte window (one 128-bit lane), in the layout of
// the comment above; -128 gives a zero byte. `base` is the offset of the
// window's first pixel byte within the window (0, or 4 for a window pulled
// back so that it ends at the last byte it needs); for M = 3 `phase` is the
// channel of the window's first output byte.
struct LaneShuffle {
  int8_t b[16];
};

template <int M>
constexpr LaneShuffle MakeLaneShuffle(int base, int phase) {
  LaneShuffle s{};
  for (auto& v : s.b) v = -128;
  if constexpr (M == 2) {
    // Slots 0–5: channels of pixels 0 and 1, each the pair (i, i + 3).
    for (int t = 0; t < 6; ++t) {
      const int i = base + 6 * (t / 3) + t % 3;
      s.b[2 * t] = static_cast<int8_t>(i);
      s.b[2 * t + 1] = static_cast<int8_t>(i + 3);
    }
  } else if constexpr (M == 3) {
    // Slots 0–3: the pairs (i, i + 3) of the 4 output bytes; slots 4–7: their
    // third bytes i + 6. Output byte j starts at source byte 9·(j / 3) + j % 3.
    const int first = phase;
    for (int t = 0; t < 4; ++t) {
      const int j = first + t;
      const int i = 9 * (j / 3) + j % 3 - first;
      s.b[2 * t] = static_cast<int8_t>(i);
      s.b[2 * t + 1] = static_cast<int8_t>(i + 3);
      s.b[8 + 2 * t] = static_cast<int8_t>(i + 6);
    }
  } else {
    // Slots 0–2: the pairs (c, c + 3); slots 4–6: the pairs (c + 6, c + 9).
    for (int c = 0; c < 3; ++c) {
      s.b[2 * c] = static_cast<int8_t>(base + c);
      s.b[2 * c + 1] = static_cast<int8_t>(base + c + 3);
      s.b[8 + 2 * c] = static_cast<int8_t>(base + c + 6);
      s.b[9 + 2 * c] = static_cast<int8_t>(base + c + 9);
    }
  }
  return s;
}

// A register's two lane shuffles side by side.
struct RegShuffle {
  alignas(32) int8_t b[32];
};

constexpr RegShuffle Join(LaneShuffle lo, LaneShuffle hi) {
  RegShuffle r{};
  for (int i = 0; i < 16; ++i) {
    r.b[i] = lo.b[i];
    r.b[16 + i] = hi.b[i];
  }
  return r;
}

__attribute__((target("avx2"))) inline __m256i LoadShuffle(const RegShuffle& s) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(s.b));
}

// 16 bytes at offset lo of the row into the low lane, 16 at hi into the high lane.
__attribute__((target("avx2"))) inline __m256i LoadLanes(const uint8_t* row, int lo, int hi) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + lo))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + hi)), 1);
}

// The 16-bit pair sums of the two windows, added over the M rows.
template <int M>
__attribute__((target("avx2"))) inline __m256i PairSums(const uint8_t* const* rows, int lo, int hi, __m256i shuffle) {
  const __m256i ones = _mm256_set1_epi8(1);
  __m256i acc = _mm256_maddubs_epi16(_mm256_shuffle_epi8(LoadLanes(rows[0], lo, hi), shuffle), ones);
  for (int k = 1; k < M; ++k)
    acc = _mm256_add_epi16(acc, _mm256_maddubs_epi16(_mm256_shuffle_epi8(LoadLanes(rows[k], lo, hi), shuffle), ones));
  return acc;
}

// Adds the upper four 16-bit sums of each lane to the lower four, for two
// registers at once: lane n of the result is [a's lane n, b's lane n].
__attribute__((target("avx2"))) inline __m256i FoldHalves(__m256i a, __m256i b) {
  return _mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
}

// Eight output pixels (M = 2 or 4) from rows already offset to pixel x: each
// lane holds 4 pixels in its first 12 bytes (the last 4 bytes are spare).
template <int M>
__attribute__((target("avx2"))) inline __m256i EightPixels(const uint8_t* const* rows, int x) {
  if constexpr (M == 2) {
    static constexpr RegShuffle kA = Join(MakeLaneShuffle<2>(0, 0), MakeLaneShuffle<2>(0, 0));
    static constexpr RegShuffle kB = Join(MakeLaneShuffle<2>(0, 0), MakeLaneShuffle<2>(4, 0));
    // Packed bytes per lane: 6 means, 2 zeros, 6 means, 2 zeros.
    static constexpr RegShuffle kCompact =
        Join(LaneShuffle{{0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -128, -128, -128, -128}},
             LaneShuffle{{0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -128, -128, -128, -128}});
    const int o = 6 * x;
    // Pixels 0–1 and 4–5 in a, 2–3 and 6–7 in b; the window of pixels 6–7
    // starts 4 bytes early so that it ends with their last byte.
    const __m256i a = DivideBySquareAvx2<2>(PairSums<2>(rows, o, o + 24, LoadShuffle(kA)));
    const __m256i b = DivideBySquareAvx2<2>(PairSums<2>(rows, o + 12, o + 32, LoadShuffle(kB)));
    return _mm256_shuffle_epi8(_mm256_packus_epi16(a, b), LoadShuffle(kCompact));
  } else {
    static constexpr RegShuffle kA = Join(MakeLaneShuffle<4>(0, 0), MakeLaneShuffle<4>(0, 0));
    static constexpr RegShuffle kLast = Join(MakeLaneShuffle<4>(0, 0), MakeLaneShuffle<4>(4, 0));
    // Packed bytes per lane: 4 pixels of 3 means and a zero.
    static constexpr RegShuffle kCompact =
        Join(LaneShuffle{{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128}},
             LaneShuffle{{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128}});
    const int o = 12 * x;
    // Register i holds pixel i in its low lane and pixel 4 + i in its high
    // lane; the window of pixel 7 starts 4 bytes early.
    const __m256i s = LoadShuffle(kA);
    const __m256i r0 = PairSums<4>(rows, o, o + 48, s);
    const __m256i r1 = PairSums<4>(rows, o + 12, o + 60, s);
    const __m256i r2 = PairSums<4>(rows, o + 24, o + 72, s);
    const __m256i r3 = PairSums<4>(rows, o + 36, o + 80, LoadShuffle(kLast));
    const __m256i t01 = DivideBySquareAvx2<4>(FoldHalves(r0, r1));
    const __m256i t23 = DivideBySquareAvx2<4>(FoldHalves(r2, r3));
    return _mm256_shuffle_epi8(_mm256_packus_epi16(t01, t23), LoadShuffle(kCompact));
  }
}

// Stores the 24 bytes of EightPixels at out with two 16-byte stores; the
// second one's 4 spare bytes land on out[24..27], so it needs those in the row.
__attribute__((target("avx2"))) inline void StoreEightWide(uint8_t* out, __m256i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(v, 1));
}

// The same, touching out[0..23] only.
__attribute__((target("avx2"))) inline void StoreEightExact(uint8_t* out, __m256i v) {
  const __m128i lo = _mm256_castsi256_si128(v), hi = _mm256_extracti128_si256(v, 1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), lo);
  const int32_t loTail = _mm_extract_epi32(lo, 2);
  std::memcpy(out + 8, &loTail, 4);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), hi);
  const int32_t hiTail = _mm_extract_epi32(hi, 2);
  std::memcpy(out + 20, &hiTail, 4);
}

// Sixteen output pixels (M = 3), 48 bytes, stored at out.
__attribute__((target("avx2"))) inline void SixteenPixels(const uint8_t* const* rows, int x, uint8_t* out) {
  // Output bytes in chunks of 4: chunk k is out[4k..4k+3], whose window starts
  // at source byte 9·(4k / 3) + k % 3 and whose first byte is channel k % 3.
  constexpr auto start = [](int k) { return 9 * (4 * k / 3) + k % 3; };
  constexpr auto lane = [](int k) { return MakeLaneShuffle<3>(0, k % 3); };
  // Registers 0–3 hold chunks i and 4 + i; registers 4 and 5 chunks 8, 10 and 9, 11.
  static constexpr RegShuffle k0 = Join(lane(0), lane(4)), k1 = Join(lane(1), lane(5)), k2 = Join(lane(2), lane(6)),
                              k3 = Join(lane(3), lane(7)), k4 = Join(lane(8), lane(10)), k5 = Join(lane(9), lane(11));
  const int o = 9 * x;
  const __m256i r0 = PairSums<3>(rows, o + start(0), o + start(4), LoadShuffle(k0));
  const __m256i r1 = PairSums<3>(rows, o + start(1), o + start(5), LoadShuffle(k1));
  const __m256i r2 = PairSums<3>(rows, o + start(2), o + start(6), LoadShuffle(k2));
  const __m256i r3 = PairSums<3>(rows, o + start(3), o + start(7), LoadShuffle(k3));
  const __m256i r4 = PairSums<3>(rows, o + start(8), o + start(10), LoadShuffle(k4));
  const __m256i r5 = PairSums<3>(rows, o + start(9), o + start(11), LoadShuffle(k5));
  // Lane 0 of t01 is chunks 0, 1, lane 1 chunks 4, 5; so after packing with
  // t23 the lanes are chunks 0–3 and 4–7, 32 bytes in order.
  const __m256i t01 = DivideBySquareAvx2<3>(FoldHalves(r0, r1));
  const __m256i t23 = DivideBySquareAvx2<3>(FoldHalves(r2, r3));
  const __m256i t45 = DivideBySquareAvx2<3>(FoldHalves(r4, r5));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(t01, t23));
  // Chunks 8, 9 are the low half of lane 0, chunks 10, 11 of lane 1.
  const __m256i last = _mm256_permute4x64_epi64(_mm256_packus_epi16(t45, t45), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm256_castsi256_si128(last));
}

template <int M>
__attribute__((target("avx2"))) void FilterRowsAvx2(const uint8_t* src, ptrdiff_t srcStride, uint8_t* dst,
                                                    ptrdiff_t dstStride, int outW, int outH) {
  for (int y = 0; y < outH; ++y) {
    const uint8_t* rows[M];
    for (int k = 0; k < M; ++k) rows[k] = src + (static_cast<ptrdiff_t>(y) * M + k) * srcStride;
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstStride;
    int x = 0;
    if constexpr (M == 3) {
      for (; x + 16 <= outW; x += 16) SixteenPixels(rows, x, out + 3 * x);
      // The last pixels: one more step ending at the row's end, which makes
      // again the same bytes for the pixels it shares with the step before.
      if (x < outW && outW >= 16) {
        SixteenPixels(rows, outW - 16, out + 3 * (outW - 16));
        x = outW;
      }
    } else {
      for (; x + 8 <= outW; x += 8) {
        const __m256i v = EightPixels<M>(rows, x);
        if (x + 10 <= outW)
          StoreEightWide(out + 3 * x, v);
        else
          StoreEightExact(out + 3 * x, v);
      }
      if (x < outW && outW >= 8) {
        StoreEightExact(out + 3 * (outW - 8), EightPixels<M>(rows, outW - 8));
        x = outW;
      }
    }
    for (; x < outW; ++x) FilterPixel<M>(rows, x, out);
  }
}

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

std::atomic<bool> gPlainLoops{false};

template <int M>
void FilterRows(const uint8_t* src, ptrdiff_t srcStride, uint8_t* dst, ptrdiff_t dstStride, int outW, int outH) {
#ifdef ZD_SMETER_X86
  if (HaveAvx2() && !gPlainLoops.load(std::memory_order_relaxed)) {
    FilterRowsAvx2<M>(src, srcStride, dst, dstStride, outW, outH);
    return;
  }
#endif
  // Thread-local, so that a redraw does not allocate once the buffers have
  // grown to the widest picture.
  thread_local FilterScratch scratch;
  scratch.Reserve(static_cast<size_t>(outW) * M * 3);
  FilterRowsPlain<M>(src, srcStride, dst, dstStride, outW, outH, scratch);
}

// Any other multiplier: the plain definition.
void FilterRowsGeneric(const uint8_t* src, ptrdiff_t srcStride, uint8_t* dst, ptrdiff_t dstStride, int outW, int outH,
                       int M) {
  const uint32_t area = static_cast<uint32_t>(M) * static_cast<uint32_t>(M);
  for (int y = 0; y < outH; ++y) {
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstStride;
    for (int x = 0; x < outW; ++x) {
      for (int c = 0; c < 3; ++c) {
        uint64_t sum = 0;
        for (int k = 0; k < M; ++k) {
          const uint8_t* row = src + (static_cast<ptrdiff_t>(y) * M + k) * srcStride;
          for (int j = 0; j < M; ++j) sum += row[(static_cast<ptrdiff_t>(x) * M + j) * 3 + c];
        }
        out[x * 3 + c] = static_cast<uint8_t>(sum / area);
      }
    }
  }
}

}  // namespace

void SetSMeterBoxFilterLoops(TBoxFilterLoops loops) {
  gPlainLoops.store(loops == TBoxFilterLoops::Plain, std::memory_order_relaxed);
}

void SMeterBoxFilter(const TBitmap& source, TBitmap& target, int multiplier) {
  if (multiplier < 1 || source.PixelFormat() != pf24bit || target.PixelFormat() != pf24bit) return;
  const int M = multiplier;
  const int outW = std::min(target.Width(), source.Width() / M);
  const int outH = std::min(target.Height(), source.Height() / M);
  if (outW <= 0 || outH <= 0) return;
  // Rows are reached from the first scan line and the row stride, so that
  // the loops run on plain pointers.
  const auto* src = static_cast<const uint8_t*>(source.ScanLine(0));
  auto* dst = static_cast<uint8_t*>(target.ScanLine(0));
  const ptrdiff_t srcStride = source.Stride(), dstStride = target.Stride();
  switch (M) {
    case 1:
      for (int y = 0; y < outH; ++y)
        std::memcpy(dst + y * dstStride, src + y * srcStride, static_cast<size_t>(outW) * 3);
      break;
    case 2: FilterRows<2>(src, srcStride, dst, dstStride, outW, outH); break;
    case 3: FilterRows<3>(src, srcStride, dst, dstStride, outW, outH); break;
    case 4: FilterRows<4>(src, srcStride, dst, dstStride, outW, outH); break;
    default: FilterRowsGeneric(src, srcStride, dst, dstStride, outW, outH, M); break;
  }
}

// ---------------------------------------------------------------- counters

TSMeterCounters TSMeterCounters::System() {
  TSMeterCounters c;
  c.Frequency = [](int64_t* f) { return ::QueryPerformanceFrequency(f); };
  c.Counter = [](int64_t* v) { return ::QueryPerformanceCounter(v); };
  c.TickCount = [] { return ::GetTickCount(); };
  return c;
}

// ---------------------------------------------------------------- life

TSMeter::TSMeter(TComponent* owner) : TCustomControl(owner) {
  FFaceBitmap = std::make_unique<TBitmap>();
  FWorkBitmap = std::make_unique<TBitmap>();
  SetWidth(225);
  SetHeight(180);
  FFaceBitmap->SetSize(225, 180);
  FWorkBitmap->SetSize(225, 180);
  FStartCount = -1;
  FFrames = 0;
  SetCounters(TSMeterCounters::System());
  // The handlers come last: the size set above draws nothing.
  HandleMessage(WM_SIZE, &TSMeter::WMSize);
  HandleMessage(CM_FONTCHANGED, &TSMeter::CMFontChanged);
}

TSMeter::~TSMeter() = default;

void TSMeter::SetCounters(TSMeterCounters counters) {
  FCounters = std::move(counters);
  int64_t frequency = 0;
  if (FCounters.Frequency && FCounters.Frequency(&frequency) && frequency > 0) {
    FCounterFrequency = frequency;
  } else {
    FCounterFrequency = 0;
  }
}

bool TSMeter::HasDrawingSurface() const {
  const TControl* top = this;
  while (top->Parent() != nullptr) top = top->Parent();
  const auto* form = dynamic_cast<const TForm*>(top);
  return form != nullptr && form->Surface() != nullptr;
}

// ---------------------------------------------------------------- setters

template <class V>
void TSMeter::ChangeFace(V& field, const V& value) {
  if (field == value) return;
  field = value;
  RedrawScale();
}

void TSMeter::SetFMinColor(TColor value) { ChangeFace(FMinColor, value); }
void TSMeter::SetFMidColor(TColor value) { ChangeFace(FMidColor, value); }
void TSMeter::SetFMaxColor(TColor value) { ChangeFace(FMaxColor, value); }
void TSMeter::SetFFaceColor(TColor value) { ChangeFace(FFaceColor, value); }
void TSMeter::SetFTicksColor(TColor value) { ChangeFace(FTicksColor, value); }
void TSMeter::SetFValueColor(TColor value) { ChangeFace(FValueColor, value); }
void TSMeter::SetFCaptionColor(TColor value) { ChangeFace(FCaptionColor, value); }
void TSMeter::SetFMarginColor(TColor value) { ChangeFace(FMarginColor, value); }
void TSMeter::SetFCenterColor(TColor value) { ChangeFace(FCenterColor, value); }
void TSMeter::SetFCircleColor(TColor value) { ChangeFace(FCircleColor, value); }
void TSMeter::SetFCenterRadius(int32_t value) { ChangeFace(FCenterRadius, value); }
void TSMeter::SetFCircleRadius(int32_t value) { ChangeFace(FCircleRadius, value); }
void TSMeter::SetFMargin(int32_t value) { ChangeFace(FMargin, value); }
void TSMeter::SetFLengthMainTicks(int32_t value) { ChangeFace(FLengthMainTicks, value); }
void TSMeter::SetFLengthSubTicks(int32_t value) { ChangeFace(FLengthSubTicks, value); }
void TSMeter::SetFCaption(const std::string& value) { ChangeFace(FCaptionText, value); }

void TSMeter::SetFArrowColor(TColor value) {
  if (value == FArrowColor) return;
  FArrowColor = value;
  RedrawArrow();
}

void TSMeter::SetFScaleAngle(int32_t value) {
  if (value == FAngle) return;
  if (value > 10 && value <= 360) FAngle = value;
  RedrawScale();
}

void TSMeter::SetFStyle(TStyle value) {
  if (value != LeftStyle && value != RightStyle && value != CenterStyle) return;
  ChangeFace(FStyle, value);
}

void TSMeter::SetFArrowWidth(int32_t value) {
  if (value == FArrowWidth) return;
  FArrowWidth = std::clamp(value, 1, 5);
  RedrawArrow();
}

void TSMeter::SetFNumMainTicks(int32_t) { ChangeFace(FNumberMainTicks, smeter::kMainTicks); }

void TSMeter::SetFFaceOptions(TFaceOptions value) {
  ChangeFace(FFaceOptions, TFaceOptions::FromBits(value.Bits() & kFaceOptionBits));
}

void TSMeter::SetFPosition(float value) {
  if (value == FPosition) return;
  FPosition = value;
  // Compared exactly, whatever the magnitudes (an int32 threshold as a float
  // could round).
  const long double position = FPosition;
  if (static_cast<long double>(FIndMaximum) < position) Fire(OnOverMax, this);
  if (static_cast<long double>(FIndMinimum) > position) Fire(OnOverMin, this);
  RedrawArrow();
}

void TSMeter::SetFScaleValue(int32_t value) {
  if (value == FScale) return;
  if (value > 1) {
    FScale = value;
    if (FScale <= FIndMaximum) FIndMaximum = FScale - 1;
    // The bound is Scale − IndMaximum (not Scale − 1). IndMaximum ≥ 1, so
    // the difference cannot overflow.
    if (FScale - FIndMaximum < FIndMinimum) FIndMinimum = FScale - FIndMaximum;
  }
  RedrawScale();
}

void TSMeter::SetFMaximum(int32_t value) {
  if (value == FIndMaximum) return;
  if (value > 0 && value < FScale) FIndMaximum = value;
  RedrawScale();
}

void TSMeter::SetFMinimum(int32_t value) {
  if (value == FIndMinimum) return;
  if (value > 0 && value < FScale) FIndMinimum = value;
  RedrawScale();
}

void TSMeter::SetFAntiAliased(TAntialiased value) {
  if (value == FAntiAliased) return;
  if (value < aaNone || value > aaQuadral) return;
  const TAntialiased old = FAntiAliased;
  FAntiAliased = value;
  try {
    RebuildBitmaps();
  } catch (...) {
    // Bitmaps too large for the new multiplier: back to the old mode, whose
    // bitmaps fitted, and let the host see the error.
    FAntiAliased = old;
    RebuildBitmaps();
    throw;
  }
  RedrawScale();
}

void TSMeter::RebuildBitmaps() {
  if (FAntiAliased == aaNone) {
    FOutputBitmap.reset();
    FFaceBitmap.reset();
    FWorkBitmap.reset();
    FFaceBitmap = std::make_unique<TBitmap>();
    FWorkBitmap = std::make_unique<TBitmap>();
    FFaceBitmap->SetWidth(Width());
    FWorkBitmap->SetWidth(Width());
    FFaceBitmap->SetHeight(Height());
    FWorkBitmap->SetHeight(Height());
  } else {
    const int M = GetAAMultipler();
    FFaceBitmap->SetPixelFormat(pf24bit);
    FWorkBitmap->SetPixelFormat(pf24bit);
    FFaceBitmap->SetWidth(Multiplied(Width(), M));
    FWorkBitmap->SetWidth(Multiplied(Width(), M));
    FFaceBitmap->SetHeight(Multiplied(Height(), M));
    FWorkBitmap->SetHeight(Multiplied(Height(), M));
    if (!FOutputBitmap) FOutputBitmap = std::make_unique<TBitmap>();
    FOutputBitmap->SetPixelFormat(pf24bit);
    FOutputBitmap->SetSize(Width(), Height());
  }
}

int32_t TSMeter::GetAAMultipler() const {
  switch (FAntiAliased) {
    case aaBiline: return 2;
    case aaTriline: return 3;
    case aaQuadral: return 4;
    default: return 1;
  }
}

TBitmap* TSMeter::Picture() const {
  return FAntiAliased != aaNone && FOutputBitmap ? FOutputBitmap.get() : FWorkBitmap.get();
}

// ---------------------------------------------------------------- messages

void TSMeter::ResizeBitmaps() {
  if (FAntiAliased != aaNone) {
    const int M = GetAAMultipler();
    FFaceBitmap->SetWidth(Multiplied(Width(), M));
    FFaceBitmap->SetHeight(Multiplied(Height(), M));
    FWorkBitmap->SetWidth(Multiplied(Width(), M));
    FWorkBitmap->SetHeight(Multiplied(Height(), M));
    FOutputBitmap->SetWidth(Width());
    FOutputBitmap->SetHeight(Height());
  } else {
    FFaceBitmap->SetWidth(Width());
    FFaceBitmap->SetHeight(Height());
    FWorkBitmap->SetWidth(Width());
    FWorkBitmap->SetHeight(Height());
  }
}

void TSMeter::WMSize(TMessage& message) {
  // Raising a size sends a WM_SIZE of its own, which redraws at the new size.
  if (Width() < kMinWidth) SetWidth(kMinWidth);
  if (Height() < kMinHeight) SetHeight(kMinHeight);
  ResizeBitmaps();
  RedrawScale();
  Inherited(message);
}

void TSMeter::CMFontChanged(TMessage&) { RedrawScale(); }

// ---------------------------------------------------------------- redraw

void TSMeter::StartMeasurement() {
  if (FCounterFrequency == 0) {
    FStartCount = static_cast<int64_t>(static_cast<uint32_t>(FCounters.TickCount ? FCounters.TickCount() : 0));
  } else {
    int64_t now = 0;
    if (FCounters.Counter) FCounters.Counter(&now);
    FStartCount = now;
  }
}

void TSMeter::EndMeasurement() {
  int64_t end = 0;
  int64_t frequency = 0;
  if (FCounterFrequency == 0) {
    end = static_cast<int64_t>(static_cast<uint32_t>(FCounters.TickCount ? FCounters.TickCount() : 0));
    if (end < FStartCount) end += int64_t{1} << 32;  // the tick counter wrapped once
    frequency = 1000;
  } else {
    if (FCounters.Counter) FCounters.Counter(&end);
    frequency = FCounterFrequency;
  }
  // A redraw shorter than one counter step counts as one step.
  const int64_t interval = std::max<int64_t>(end - FStartCount, 1);
  const auto rate = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(frequency / interval)));
  if (rate != FFrames) {
    FFrames = rate;
    Fire(OnFrames, this);
  }
}

void TSMeter::RedrawScale() {
  StartMeasurement();
  DrawScale(FFaceBitmap.get(), GetAAMultipler());
  RedrawArrow();
}

void TSMeter::RedrawArrow() {
  if (FStartCount < 0) StartMeasurement();
  // The measurement ends here even when a step below raises.
  struct Finish {
    int64_t& start;
    ~Finish() { start = -1; }
  } finish{FStartCount};

  BitBlt(FWorkBitmap->Canvas()->Handle(), 0, 0, FFaceBitmap->Width(), FFaceBitmap->Height(),
         FFaceBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  DrawArrow(FWorkBitmap.get(), GetAAMultipler());
  if (FAntiAliased != aaNone) FastAntiAliasPicture();
  if (HasDrawingSurface()) Paint();
  EndMeasurement();
}

void TSMeter::FastAntiAliasPicture() {
  if (!FOutputBitmap) return;
  SMeterBoxFilter(*FWorkBitmap, *FOutputBitmap, GetAAMultipler());
}

void TSMeter::Paint() {
  TBitmap* picture = Picture();
  BitBlt(Canvas()->Handle(), 0, 0, picture->Width(), picture->Height(), picture->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------- drawing

void TSMeter::LowerAngleForStyle() { FAngle = smeter::EffectiveAngle(FStyle, FAngle); }

smeter::ArcGeometry TSMeter::Geometry(const TBitmap* bitmap, int M) {
  LowerAngleForStyle();
  return smeter::ComputeArc(FStyle, FAngle, bitmap->Width(), bitmap->Height(), smeter::ScaledLength(FMargin, M));
}

void TSMeter::DrawScale(TBitmap* Bitmap, int M) {
  using namespace smeter;
  TCanvas* canvas = Bitmap->Canvas();
  const int W = Bitmap->Width(), H = Bitmap->Height();
  const int m = ScaledLength(FMargin, M);

  // 1. The meter's font at M times its height.
  canvas->SetFont(*Font());
  canvas->Font()->SetHeight(ScaledLength(Font()->Height(), M));

  // 2. Background.
  canvas->Brush()->SetColor(FFaceColor);
  canvas->FillRect(TRect(0, 0, W, H));

  // 3. Frame: along the outer edges, so half of each line lies inside.
  if (Has(ShowFrame)) {
    if (Has(Show3D)) {
      canvas->Pen()->SetWidth(ScaledLength(2, M));
      canvas->Pen()->SetColor(clBtnShadow);
      canvas->MoveTo(W, 0);
      canvas->LineTo(0, 0);
      canvas->LineTo(0, H);
      canvas->Pen()->SetColor(clBtnHighlight);
      canvas->LineTo(W, H);
      canvas->LineTo(W, 0);
    } else {
      canvas->Pen()->SetWidth(M);
      canvas->Pen()->SetColor(clBtnText);
      canvas->Rectangle(0, 0, W, H);
    }
  }

  // 4. Margin.
  if (Has(ShowMargin)) {
    canvas->Pen()->SetColor(FMarginColor);
    canvas->Pen()->SetWidth(M);
    canvas->Rectangle(m, m, W - m, H - m);
  }

  // 5. Geometry.
  const ArcGeometry g = Geometry(Bitmap, M);

  // 6. Caption on the opaque face colour.
  if (Has(ShowCaption)) {
    canvas->Font()->SetColor(FCaptionColor);
    const TPoint at = CaptionOrigin(g, canvas->TextWidth(FCaptionText));
    canvas->TextOut(at.X, at.Y, FCaptionText);
  }

  // 7. Zones: bands 4M wide on the arc, with square-cut ends, drawn
  // counter-clockwise from the far end of each.
  const int bandWidth = ScaledLength(4, M);
  const int x1 = g.cx - g.R, y1 = g.cy - g.R, x2 = g.cx + g.R, y2 = g.cy + g.R;
  const long double atMax = ThresholdAngle(g, FIndMaximum, FScale);
  const long double atMin = ThresholdAngle(g, FIndMinimum, FScale);
  auto zone = [&](TColor color, long double from, long double to) {
    SetFlatCapPen(canvas->Pen(), bandWidth, color);
    const TPoint a = PointAt(g, from, g.R), b = PointAt(g, to, g.R);
    canvas->Arc(x1, y1, x2, y2, a.X, a.Y, b.X, b.Y);
  };
  if (Has(ShowIndicatorMax)) zone(FMaxColor, g.S + static_cast<long double>(g.angle), atMax);
  if (Has(ShowIndicatorMid) && FIndMinimum < FIndMaximum) zone(FMidColor, atMax, atMin);
  if (Has(ShowIndicatorMin)) zone(FMinColor, atMin, g.S);

  // 8. Ticks and labels: an ordinary solid pen replaces the flat-capped one.
  canvas->Font()->SetColor(FValueColor);
  canvas->Pen()->SetColor(FTicksColor);
  canvas->Pen()->SetWidth(M);
  const int subLength = ScaledLength(FLengthSubTicks, M);
  const int mainLength = ScaledLength(FLengthMainTicks, M);
  const int cr = ScaledLength(FCircleRadius, M);
  const long double R = g.R;

  // 9. Every step: sub-tick, main tick, dot, label, in that order.
  for (int i = 0; i <= kSteps; ++i) {
    if (Has(ShowSubTicks)) {
      const long double subAngle = SubTickAngle(g, i);
      const TPoint a = PointAt(g, subAngle, R - subLength), b = PointAt(g, subAngle, R);
      canvas->MoveTo(a.X, a.Y);
      canvas->LineTo(b.X, b.Y);
    }
    const bool isMain = IsMainStep(i);
    const long double theta = MainTickAngle(g, i);
    if (Has(ShowMainTicks) && isMain) {
      const TPoint a = PointAt(g, theta, R - mainLength), b = PointAt(g, theta, R);
      canvas->MoveTo(a.X, a.Y);
      canvas->LineTo(b.X, b.Y);
    }
    if (Has(ShowCircles)) {
      canvas->Brush()->SetColor(FCircleColor);
      const TPoint p = PointAt(g, theta, R);
      canvas->Ellipse(p.X - cr, p.Y - cr, p.X + cr, p.Y + cr);
    }
    if (Has(ShowValues) && isMain) {
      canvas->Brush()->SetColor(FFaceColor);
      const std::string label = StepLabel(i);
      const TPoint at = LabelOrigin(g, i, mainLength, canvas->TextWidth(label));
      canvas->TextOut(at.X, at.Y, label);
    }
  }
}

void TSMeter::DrawArrow(TBitmap* Bitmap, int M) {
  using namespace smeter;
  TCanvas* canvas = Bitmap->Canvas();
  const ArcGeometry g = Geometry(Bitmap, M);
  canvas->Pen()->SetWidth(ScaledLength(FArrowWidth, M));
  canvas->Pen()->SetColor(FArrowColor);
  const long double theta = ReadingAngle(g, FPosition, FScale);
  // A reading that is not a number has no direction: only the hub is drawn.
  if (std::isfinite(theta)) {
    const TPoint tip = PointAt(g, theta, g.R);
    canvas->MoveTo(g.cx, g.cy);
    canvas->LineTo(tip.X, tip.Y);
  }
  if (Has(ShowCenter)) {
    const int hr = ScaledLength(FCenterRadius, M);
    canvas->Brush()->SetColor(FCenterColor);
    canvas->Ellipse(g.cx - hr, g.cy - hr, g.cx + hr, g.cy + hr);
  }
}

// ---------------------------------------------------------------- class information

void TSMeter::Publish(ClassInfoBuilder<TSMeter>& c) {
  // None of the meter's properties has a declared default: all are written.
  c.Prop("Font", &TControl::Font, &TControl::SetFont);
  c.Color("MinColor", &TSMeter::MinColor, &TSMeter::SetFMinColor);
  c.Color("MidColor", &TSMeter::MidColor, &TSMeter::SetFMidColor);
  c.Color("MaxColor", &TSMeter::MaxColor, &TSMeter::SetFMaxColor);
  c.Color("FaceColor", &TSMeter::FaceColor, &TSMeter::SetFFaceColor);
  c.Color("TicksColor", &TSMeter::TicksColor, &TSMeter::SetFTicksColor);
  c.Color("ValueColor", &TSMeter::ValueColor, &TSMeter::SetFValueColor);
  c.Color("CaptionColor", &TSMeter::CaptionColor, &TSMeter::SetFCaptionColor);
  c.Color("ArrowColor", &TSMeter::ArrowColor, &TSMeter::SetFArrowColor);
  c.Color("MarginColor", &TSMeter::MarginColor, &TSMeter::SetFMarginColor);
  c.Color("CenterColor", &TSMeter::CenterColor, &TSMeter::SetFCenterColor);
  c.Color("CircleColor", &TSMeter::CircleColor, &TSMeter::SetFCircleColor);
  c.Prop("CenterRadius", &TSMeter::CenterRadius, &TSMeter::SetFCenterRadius);
  c.Prop("CircleRadius", &TSMeter::CircleRadius, &TSMeter::SetFCircleRadius);
  c.Prop("Angle", &TSMeter::Angle, &TSMeter::SetFScaleAngle);
  c.Prop("Margin", &TSMeter::Margin, &TSMeter::SetFMargin);
  c.Enum("Style", &TSMeter::Style, &TSMeter::SetFStyle, {"LeftStyle", "RightStyle", "CenterStyle"});
  c.Prop("ArrowWidth", &TSMeter::ArrowWidth, &TSMeter::SetFArrowWidth);
  c.Prop("NumberMainTicks", &TSMeter::NumberMainTicks, &TSMeter::SetFNumMainTicks);
  c.Prop("LengthMainTicks", &TSMeter::LengthMainTicks, &TSMeter::SetFLengthMainTicks);
  c.Prop("LengthSubTicks", &TSMeter::LengthSubTicks, &TSMeter::SetFLengthSubTicks);
  c.Set("FaceOptions", &TSMeter::FaceOptions, &TSMeter::SetFFaceOptions,
        {"ShowMargin", "ShowCircles", "ShowMainTicks", "ShowSubTicks", "ShowIndicatorMin", "ShowIndicatorMid",
         "ShowIndicatorMax", "ShowValues", "ShowCenter", "ShowFrame", "Show3D", "ShowCaption"});
  c.Prop("Position", &TSMeter::Position, &TSMeter::SetFPosition);
  c.Prop("Scale", &TSMeter::Scale, &TSMeter::SetFScaleValue);
  c.Prop("IndMaximum", &TSMeter::IndMaximum, &TSMeter::SetFMaximum);
  c.Prop("IndMinimum", &TSMeter::IndMinimum, &TSMeter::SetFMinimum);
  c.Prop("Caption", &TSMeter::Caption, &TSMeter::SetFCaption);
  c.Enum("AntiAliased", &TSMeter::AntiAliased, &TSMeter::SetFAntiAliased,
         {"aaNone", "aaBiline", "aaTriline", "aaQuadral"});
  c.Event("OnOverMax", &TSMeter::OnOverMax);
  c.Event("OnOverMin", &TSMeter::OnOverMin);
  c.Event("OnFrames", &TSMeter::OnFrames);
  c.Prop("Frames", &TSMeter::Frames, nullptr);
}

void SMeter_RegisterClasses() { zudadaru::RegisterUnitClass<TSMeter, TCustomControl>("TSMeter"); }

void SMeter_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TSMeter>()}); }
