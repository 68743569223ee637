#pragma once
// Exact integer helpers of the rasteriser: 128-bit products, floor and ceiling
// division, integer square roots. Every coverage decision is taken with these,
// so that the scan-line code and a per-pixel evaluation of the same rule agree
// to the pixel.

#include <cmath>
#include <cstdint>

namespace raster {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

inline bool Fits64(i128 v) { return v >= INT64_MIN && v <= INT64_MAX; }

// Both take the 64-bit division when the operands fit (the usual case),
// which is several times faster than the 128-bit one.
inline i128 FloorDiv(i128 a, i128 b) {
  if (Fits64(a) && Fits64(b) && !(a == INT64_MIN && b == -1)) {
    const int64_t x = static_cast<int64_t>(a), y = static_cast<int64_t>(b);
    int64_t q = x / y;
    if ((x % y != 0) && ((x < 0) != (y < 0))) --q;
    return q;
  }
  i128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

inline i128 CeilDiv(i128 a, i128 b) {
  if (Fits64(a) && Fits64(b) && !(a == INT64_MIN && b == -1)) {
    const int64_t x = static_cast<int64_t>(a), y = static_cast<int64_t>(b);
    int64_t q = x / y;
    if ((x % y != 0) && ((x < 0) == (y < 0))) ++q;
    return q;
  }
  i128 q = a / b;
  if ((a % b != 0) && ((a < 0) == (b < 0))) ++q;
  return q;
}

// floor(sqrt(n)) for n < 2^127: a floating-point estimate corrected to the
// exact integer root.
inline u128 ISqrt(u128 n) {
  if (n == 0) return 0;
  if (n < (u128{1} << 52)) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(static_cast<uint64_t>(n))));
    const uint64_t m = static_cast<uint64_t>(n);
    while (r > 0 && r * r > m) --r;
    while ((r + 1) * (r + 1) <= m) ++r;
    return r;
  }
  u128 r = static_cast<u128>(std::sqrt(static_cast<long double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

inline i128 ISqrtS(i128 n) { return n <= 0 ? 0 : static_cast<i128>(ISqrt(static_cast<u128>(n))); }

// Smallest c with c * c >= n.
inline i128 CeilSqrt(i128 n) {
  const i128 s = ISqrtS(n);
  return s * s == n ? s : s + 1;
}

inline i128 Abs128(i128 v) { return v < 0 ? -v : v; }

inline i64 Clamp64(i128 v, i64 lo, i64 hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return static_cast<i64>(v);
}

}  // namespace raster
