// Block transfers and fills of a 1024 x 1024 surface, reported in bytes a
// second, next to their yardsticks: memcpy of the same bytes for BitBlt
// SRCCOPY, pixman_fill for FillRect. The goal is at least 0.8 of the
// yardstick (FillRect/32 against BM_PixmanFill32: at least 0.9; the 24 ->
// 32-bit conversion, counted in destination bytes, against
// BM_MemcpySameBytes/32: at least 0.5); compare the bytes_per_second columns
// of the pairs.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "vcl/Gdi.h"
#include "vcl/Graphics.h"

#ifdef ZD_HAVE_CAIRO
#include <pixman.h>
#endif

namespace {

constexpr int kSide = 1024;

// A kSide x kSide bitmap of `bytesPerPixel` bytes a pixel and its canvas's DC.
struct Surface {
  TBitmap bitmap;
  HDC dc;
  explicit Surface(int bytesPerPixel)
      : bitmap(kSide, kSide, bytesPerPixel == 3 ? pf24bit : pf32bit), dc(bitmap.Canvas()->Handle()) {}
  // Rows of 1024 pixels need no padding at either depth.
  int64_t Bytes() const { return int64_t{kSide} * kSide * (bitmap.PixelFormat() == pf24bit ? 3 : 4); }
};

void BM_BitBltSrcCopy(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0)) / 8;
  Surface src(bpp), dst(bpp);
  for (auto _ : state) {
    BitBlt(dst.dc, 0, 0, kSide, kSide, src.dc, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * dst.Bytes());
}
BENCHMARK(BM_BitBltSrcCopy)->Arg(32)->Arg(24);

void BM_MemcpySameBytes(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(kSide) * kSide * static_cast<size_t>(state.range(0) / 8);
  std::vector<uint8_t> src(bytes, 1), dst(bytes, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpySameBytes)->Arg(32)->Arg(24);

// The other operations the controls use, for reference (no yardstick).
void BM_BitBltRop32(benchmark::State& state) {
  const DWORD rop = static_cast<DWORD>(state.range(0));
  Surface src(4), dst(4);
  for (auto _ : state) {
    BitBlt(dst.dc, 0, 0, kSide, kSide, src.dc, 0, 0, rop);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * dst.Bytes());
}
BENCHMARK(BM_BitBltRop32)->Arg(NOTSRCCOPY)->Arg(SRCAND)->Arg(SRCPAINT);

void BM_BitBltConvert24To32(benchmark::State& state) {
  Surface src(3), dst(4);
  for (auto _ : state) {
    BitBlt(dst.dc, 0, 0, kSide, kSide, src.dc, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * dst.Bytes());
}
BENCHMARK(BM_BitBltConvert24To32);

void BM_StretchBltDouble32(benchmark::State& state) {
  Surface src(4), dst(4);
  for (auto _ : state) {
    StretchBlt(dst.dc, 0, 0, kSide, kSide, src.dc, 0, 0, kSide / 2, kSide / 2, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * dst.Bytes());
}
BENCHMARK(BM_StretchBltDouble32);

void BM_FillRect(benchmark::State& state) {
  Surface dst(static_cast<int>(state.range(0)) / 8);
  HBRUSH brush = CreateSolidBrush(0x336699);
  const RECT r{0, 0, kSide, kSide};
  for (auto _ : state) {
    FillRect(dst.dc, &r, brush);
    benchmark::ClobberMemory();
  }
  DeleteObject(brush);
  state.SetBytesProcessed(state.iterations() * dst.Bytes());
}
BENCHMARK(BM_FillRect)->Arg(32)->Arg(24);

#ifdef ZD_HAVE_CAIRO
void BM_PixmanFill32(benchmark::State& state) {
  std::vector<uint32_t> bits(static_cast<size_t>(kSide) * kSide, 0);
  for (auto _ : state) {
    pixman_fill(bits.data(), kSide, 32, 0, 0, kSide, kSide, 0x00996633);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bits.size() * 4));
}
BENCHMARK(BM_PixmanFill32);
#endif

}  // namespace
