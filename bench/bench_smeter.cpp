// The S-meter: needle redraws a second at 225 x 180 in each anti-aliasing
// mode (goal: at least 10 000 with aaNone and 1 000 with aaQuadral), and the
// down-sampling alone in source pixels a second at M = 2, 3 and 4, next to
// its yardsticks doing the same reduction of the same 24-bit source in the
// same run: pixman's separable-convolution box filter, stb's box resize, and
// memcpy of the source bytes (goal: ahead of both libraries, within 2x of
// memcpy). Compare the items_per_second columns.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "meters/BoxFilter.h"
#include "meters/SMeter.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

#ifdef ZD_HAVE_CAIRO
#include <pixman.h>
#endif

#if __has_include(<stb/stb_image_resize.h>)
#define ZD_HAVE_STB_RESIZE 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop
#endif

using namespace smeter;

namespace {

constexpr int kWidth = 225, kHeight = 180;

// ---------------------------------------------------------------- needle redraws

// A meter on a top-level form, so that every redraw ends with the copy to
// the form's surface, as on screen.
void BM_SMeterNeedleRedraw(benchmark::State& state) {
  const auto mode = static_cast<TAntialiased>(state.range(0));
  TForm form(nullptr);
  form.SetBounds(0, 0, kWidth + 20, kHeight + 20);
  auto* meter = new TSMeter(&form);
  meter->SetParent(&form);
  meter->SetBounds(10, 10, kWidth, kHeight);
  meter->SetFAntiAliased(mode);
  float position = 0;
  for (auto _ : state) {
    position = position >= 80 ? 0 : position + 0.5f;
    meter->SetFPosition(position);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("redraws");
}
BENCHMARK(BM_SMeterNeedleRedraw)->DenseRange(aaNone, aaQuadral)->ArgName("mode");

// ---------------------------------------------------------------- down-sampling

// A 24-bit source of (M·225) x (M·180) pixels of noise, and its 225 x 180 target.
struct Pictures {
  TBitmap source, target;
  explicit Pictures(int M) {
    source.SetPixelFormat(pf24bit);
    source.SetSize(kWidth * M, kHeight * M);
    target.SetPixelFormat(pf24bit);
    target.SetSize(kWidth, kHeight);
    std::mt19937 random(1234);
    for (int y = 0; y < source.Height(); ++y) {
      auto* row = static_cast<uint8_t*>(source.ScanLine(y));
      for (int i = 0; i < source.Width() * 3; ++i) row[i] = static_cast<uint8_t>(random());
    }
  }
  uint8_t* SourceBits() { return static_cast<uint8_t*>(source.ScanLine(0)); }
  uint8_t* TargetBits() { return static_cast<uint8_t*>(target.ScanLine(0)); }
  int64_t SourcePixels() const { return int64_t{source.Width()} * source.Height(); }
  size_t SourceBytes() const { return static_cast<size_t>(source.Stride()) * static_cast<size_t>(source.Height()); }
};

void Report(benchmark::State& state, const Pictures& p) {
  state.SetItemsProcessed(state.iterations() * p.SourcePixels());
  state.SetLabel("source pixels");
}

void BM_SMeterBoxFilter(benchmark::State& state) {
  const int M = static_cast<int>(state.range(0));
  Pictures p(M);
  for (auto _ : state) {
    boxfilter::Downsample(p.source, p.target, M);
    benchmark::ClobberMemory();
  }
  Report(state, p);
}
BENCHMARK(BM_SMeterBoxFilter)->DenseRange(2, 4)->ArgName("M");

// The plain loops, which processors without AVX2 run.
void BM_SMeterBoxFilterPlainLoops(benchmark::State& state) {
  const int M = static_cast<int>(state.range(0));
  Pictures p(M);
  boxfilter::SetLoops(boxfilter::Loops::Plain);
  for (auto _ : state) {
    boxfilter::Downsample(p.source, p.target, M);
    benchmark::ClobberMemory();
  }
  boxfilter::SetLoops(boxfilter::Loops::Fastest);
  Report(state, p);
}
BENCHMARK(BM_SMeterBoxFilterPlainLoops)->DenseRange(2, 4)->ArgName("M");

void BM_MemcpySourceBytes(benchmark::State& state) {
  const int M = static_cast<int>(state.range(0));
  Pictures p(M);
  std::vector<uint8_t> copy(p.SourceBytes());
  for (auto _ : state) {
    std::memcpy(copy.data(), p.SourceBits(), copy.size());
    benchmark::ClobberMemory();
  }
  Report(state, p);
}
BENCHMARK(BM_MemcpySourceBytes)->DenseRange(2, 4)->ArgName("M");

#ifdef ZD_HAVE_CAIRO
// pixman on the same bytes (r8g8b8 is its packed 24-bit format): a scaling
// transform of M and a separable convolution whose sample kernel is a box M
// source pixels wide (an impulse reconstruction, so the box is exactly the
// M x M block).
void BM_PixmanBoxFilter(benchmark::State& state) {
  const int M = static_cast<int>(state.range(0));
  Pictures p(M);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_r8g8b8, p.source.Width(), p.source.Height(),
                                                 reinterpret_cast<uint32_t*>(p.SourceBits()), p.source.Stride());
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight,
                                                 reinterpret_cast<uint32_t*>(p.TargetBits()), p.target.Stride());
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_int_to_fixed(M), pixman_int_to_fixed(M));
  pixman_image_set_transform(src, &transform);
  int count = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_int_to_fixed(M), pixman_int_to_fixed(M), PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE,
      PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 0, 0);
  pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  free(params);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Report(state, p);
}
BENCHMARK(BM_PixmanBoxFilter)->DenseRange(2, 4)->ArgName("M");
#endif

#ifdef ZD_HAVE_STB_RESIZE
void BM_StbBoxResize(benchmark::State& state) {
  const int M = static_cast<int>(state.range(0));
  Pictures p(M);
  for (auto _ : state) {
    stbir_resize_uint8_generic(p.SourceBits(), p.source.Width(), p.source.Height(), p.source.Stride(), p.TargetBits(),
                               kWidth, kHeight, p.target.Stride(), 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                               STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
    benchmark::ClobberMemory();
  }
  Report(state, p);
}
BENCHMARK(BM_StbBoxResize)->DenseRange(2, 4)->ArgName("M");
#endif

}  // namespace
