// The box filter: block means of 24-bit pictures, with AVX2 row loops where
// the processor has them.

#include "meters/BoxFilter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#define ZD_BOXFILTER_X86 1
#include <immintrin.h>
#endif

namespace boxfilter {
namespace {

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

#ifdef ZD_BOXFILTER_X86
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
#ifdef ZD_BOXFILTER_X86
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

void SetLoops(Loops loops) { gPlainLoops.store(loops == Loops::Plain, std::memory_order_relaxed); }

void Downsample(const TBitmap& source, TBitmap& target, int multiplier) {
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

}  // namespace boxfilter
