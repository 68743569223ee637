// The box filter: the floor of the mean on hand-made blocks and on noise,
// every sum of a nine-block, both row loops byte for byte, the row padding
// left alone, and bitmaps it does not take.

#include "meters/BoxFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/BoxReference.h"
#include "vcl/Graphics.h"

namespace {

using zd_test::Bitmap24;
using zd_test::ReferenceFilter;

// Fills the M x M block of output pixel (0, 0), channel c, with the samples.
void FillBlock(TBitmap& src, int M, int c, const std::vector<uint8_t>& samples) {
  for (int k = 0; k < M; ++k) {
    auto* row = static_cast<uint8_t*>(src.ScanLine(k));
    for (int j = 0; j < M; ++j) row[j * 3 + c] = samples[static_cast<size_t>(k * M + j)];
  }
}

TEST(BoxFilter, FloorOfTheMeanOnHandMadeBlocks) {
  const struct {
    int M;
    std::vector<uint8_t> samples;
    int expected;
  } table[] = {
      {4, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}, 239},  // 3825/16
      {2, {1, 1, 1, 0}, 0},                                                                      // 3/4
      {2, {255, 255, 255, 254}, 254},
      {2, {2, 2, 2, 2}, 2},
      {3, {9, 9, 9, 9, 9, 9, 9, 9, 8}, 8},  // 80/9
      {3, {255, 255, 255, 255, 255, 255, 255, 255, 255}, 255},
      {3, {0, 0, 0, 0, 0, 0, 0, 0, 8}, 0},
      {4, {16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {4, {15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const auto& row : table) {
    for (int c = 0; c < 3; ++c) {
      auto src = Bitmap24(row.M, row.M);
      auto dst = Bitmap24(1, 1);
      FillBlock(*src, row.M, c, row.samples);
      boxfilter::Downsample(*src, *dst, row.M);
      const auto* out = static_cast<const uint8_t*>(dst->ScanLine(0));
      EXPECT_EQ(out[c], row.expected) << "M " << row.M << " channel " << c;
      // The other channels saw the white of the new bitmap only.
      EXPECT_EQ(out[(c + 1) % 3], 255);
    }
  }
}

TEST(BoxFilter, EverySumOfANineBlock) {
  // One output pixel for each sum 0 … 2295 of a 3 x 3 block: checks the
  // division by 9 for every value it can meet.
  const int sums = 9 * 255 + 1;
  auto src = Bitmap24(sums * 3, 3);
  auto dst = Bitmap24(sums, 1);
  for (int s = 0; s < sums; ++s) {
    int left = s;
    for (int k = 0; k < 9; ++k) {
      const int v = std::min(left, 255);
      left -= v;
      auto* row = static_cast<uint8_t*>(src->ScanLine(k / 3));
      for (int c = 0; c < 3; ++c) row[(s * 3 + k % 3) * 3 + c] = static_cast<uint8_t>(v);
    }
  }
  boxfilter::Downsample(*src, *dst, 3);
  const auto* out = static_cast<const uint8_t*>(dst->ScanLine(0));
  for (int s = 0; s < sums; ++s) ASSERT_EQ(out[s * 3], s / 9) << s;
}

class BoxFilterLoops : public ::testing::TestWithParam<boxfilter::Loops> {
protected:
  void SetUp() override { boxfilter::SetLoops(GetParam()); }
  void TearDown() override { boxfilter::SetLoops(boxfilter::Loops::Fastest); }
};

// Fills every pixel byte of the bitmap (not the row padding) from the generator.
// The generator is taken by reference, so that each call draws new values.
template <class Next>
void FillPixels(TBitmap& b, Next&& next) {
  for (int y = 0; y < b.Height(); ++y) {
    auto* row = static_cast<uint8_t*>(b.ScanLine(y));
    for (int i = 0; i < b.Width() * 3; ++i) row[i] = static_cast<uint8_t>(next());
  }
}

// Sets the row padding of the bitmap to 0x5A.
void MarkPadding(TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y) {
    auto* row = static_cast<uint8_t*>(b.ScanLine(y));
    for (int i = 3 * b.Width(); i < b.Stride(); ++i) row[i] = 0x5A;
  }
}

// Downsamples `src` into a w x h target with the filter and with the
// definition: every row the same, and the target's row padding untouched.
void ExpectFilterMatchesDefinition(const TBitmap& src, int w, int h, int M, const std::string& what) {
  auto fast = Bitmap24(w, h), slow = Bitmap24(w, h);
  MarkPadding(*fast);
  boxfilter::Downsample(src, *fast, M);
  ReferenceFilter(src, *slow, M);
  for (int y = 0; y < h; ++y) {
    ASSERT_EQ(std::memcmp(fast->ScanLine(y), slow->ScanLine(y), static_cast<size_t>(w) * 3), 0) << what << " row " << y;
    const auto* row = static_cast<const uint8_t*>(fast->ScanLine(y));
    for (int i = 3 * w; i < fast->Stride(); ++i) ASSERT_EQ(row[i], 0x5A) << what << " row " << y;
  }
}

TEST_P(BoxFilterLoops, MatchesTheDefinitionOnNoise) {
  std::mt19937 random(20240611);
  for (int M : {1, 2, 3, 4, 5}) {
    for (int w : {1, 3, 61, 225}) {
      const int h = 7;
      auto src = Bitmap24(w * M, h * M);
      FillPixels(*src, random);
      ASSERT_NO_FATAL_FAILURE(
          ExpectFilterMatchesDefinition(*src, w, h, M, "M " + std::to_string(M) + " width " + std::to_string(w)));
    }
  }
}

TEST_P(BoxFilterLoops, RowPaddingIsLeftAlone) {
  // Rows of 3·w bytes padded to a multiple of 4; the padding is not pixels.
  for (int M : {2, 3, 4}) {
    for (int w : {1, 5, 6, 9, 17, 225}) {
      auto src = Bitmap24(w * M, 2 * M);
      auto dst = Bitmap24(w, 2);
      MarkPadding(*dst);
      boxfilter::Downsample(*src, *dst, M);
      for (int y = 0; y < 2; ++y) {
        const auto* row = static_cast<const uint8_t*>(dst->ScanLine(y));
        for (int i = 3 * w; i < dst->Stride(); ++i) EXPECT_EQ(row[i], 0x5A) << "M " << M << " w " << w;
      }
    }
  }
}

TEST_P(BoxFilterLoops, EveryNarrowWidthMatchesTheDefinition) {
  // Widths 1 … 50 meet every remainder of the 8- and 16-pixel steps, rows
  // too narrow for any step, and every row padding of 0 … 3 bytes.
  std::mt19937 random(77);
  for (int M : {2, 3, 4}) {
    for (int w = 1; w <= 50; ++w) {
      const int h = 3;
      auto src = Bitmap24(w * M, h * M);
      FillPixels(*src, random);
      ASSERT_NO_FATAL_FAILURE(
          ExpectFilterMatchesDefinition(*src, w, h, M, "M " + std::to_string(M) + " width " + std::to_string(w)));
    }
  }
}

TEST_P(BoxFilterLoops, SourceLargerThanTheBlocks) {
  // Source columns and rows beyond the last whole block, and a target
  // narrower than the source allows: only the blocks of the target's pixels count.
  std::mt19937 random(4242);
  for (int M : {2, 3, 4}) {
    for (int w : {1, 2, 7, 8, 9, 15, 16, 17, 33, 100}) {
      for (int extra : {1, M - 1, 5 * M + 2}) {
        if (extra < 1) continue;
        const int h = 4;
        auto src = Bitmap24(w * M + extra, h * M + extra);
        FillPixels(*src, random);
        ASSERT_NO_FATAL_FAILURE(ExpectFilterMatchesDefinition(
            *src, w, h, M,
            "M " + std::to_string(M) + " width " + std::to_string(w) + " extra " + std::to_string(extra)));
      }
    }
  }
}

TEST_P(BoxFilterLoops, WhiteAndBlackAndStripes) {
  // The largest sums (all 255), the smallest, and columns alternating 255
  // and 0 byte by byte, which give every channel a different sum.
  for (int M : {2, 3, 4}) {
    for (int w : {5, 16, 29, 64}) {
      for (int pattern = 0; pattern < 3; ++pattern) {
        int i = 0;
        auto src = Bitmap24(w * M, 2 * M);
        FillPixels(*src, [&] { return pattern == 0 ? 255 : pattern == 1 ? 0 : (i++ % 2) * 255; });
        auto fast = Bitmap24(w, 2), slow = Bitmap24(w, 2);
        boxfilter::Downsample(*src, *fast, M);
        ReferenceFilter(*src, *slow, M);
        for (int y = 0; y < 2; ++y)
          ASSERT_EQ(std::memcmp(fast->ScanLine(y), slow->ScanLine(y), static_cast<size_t>(w) * 3), 0)
              << "M " << M << " width " << w << " pattern " << pattern << " row " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, BoxFilterLoops, ::testing::Values(boxfilter::Loops::Fastest, boxfilter::Loops::Plain),
                         [](const ::testing::TestParamInfo<boxfilter::Loops>& p) {
                           return std::string(p.param == boxfilter::Loops::Plain ? "Plain" : "Fastest");
                         });

TEST(BoxFilter, FastestAndPlainLoopsAgreeByteForByte) {
  // Whole rows, padding included, from both kinds of loops on the same noise.
  std::mt19937 random(99);
  for (int M : {2, 3, 4}) {
    for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 23, 24, 25, 31, 32, 47, 63, 64, 65, 225, 301}) {
      const int h = 5;
      auto src = Bitmap24(w * M, h * M);
      FillPixels(*src, random);
      auto fast = Bitmap24(w, h), plain = Bitmap24(w, h);
      MarkPadding(*fast);
      MarkPadding(*plain);
      boxfilter::Downsample(*src, *fast, M);
      boxfilter::SetLoops(boxfilter::Loops::Plain);
      boxfilter::Downsample(*src, *plain, M);
      boxfilter::SetLoops(boxfilter::Loops::Fastest);
      for (int y = 0; y < h; ++y)
        ASSERT_EQ(std::memcmp(fast->ScanLine(y), plain->ScanLine(y), static_cast<size_t>(fast->Stride())), 0)
            << "M " << M << " width " << w << " row " << y;
    }
  }
}

TEST(BoxFilter, MismatchedAndUnsupportedBitmaps) {
  auto small = Bitmap24(5, 5);  // covers only 2 x 2 output pixels at M = 2
  auto dst = Bitmap24(4, 4);
  boxfilter::Downsample(*small, *dst, 2);
  EXPECT_EQ(dst->GetPixelColor(3, 3), clWhite);
  TBitmap device;  // 32-bit: not filtered
  device.SetSize(8, 8);
  boxfilter::Downsample(device, *dst, 2);
  boxfilter::Downsample(*small, *dst, 0);
  boxfilter::Downsample(*small, *dst, -4);
  TBitmap empty;
  empty.SetPixelFormat(pf24bit);
  boxfilter::Downsample(empty, *dst, 2);
  boxfilter::Downsample(*small, empty, 2);
}
}  // namespace
