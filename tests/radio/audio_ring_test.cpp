// The audio ring between the processing thread and the sound device's thread.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "radio/AudioRing.h"

namespace {

using radio::AudioRing;

TEST(AudioRingTest, KeepsOrderAcrossTheWrapDropsWhenFullAndGivesSilenceWhenEmpty) {
  AudioRing ring(6);  // rounded up to 8
  EXPECT_EQ(ring.Capacity(), 8u);
  std::vector<float> in = {1, 2, 3, 4, 5}, out(5, -1);
  EXPECT_EQ(ring.Write(in.data(), 5), 5u);
  EXPECT_EQ(ring.Read(out.data(), 3), 3u);
  EXPECT_EQ(out, (std::vector<float>{1, 2, 3, -1, -1}));
  // Across the end of the storage, and more than fits: the rest is dropped.
  std::vector<float> more = {6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(ring.Write(more.data(), more.size()), 6u);
  EXPECT_DOUBLE_EQ(ring.Fill(), 1.0);
  std::vector<float> all(10, -1);
  EXPECT_EQ(ring.Read(all.data(), all.size()), 8u);
  EXPECT_EQ(all, (std::vector<float>{4, 5, 6, 7, 8, 9, 10, 11, 0, 0}));
  EXPECT_EQ(ring.Size(), 0u);
  EXPECT_EQ(AudioRing(0).Capacity(), 2u);
}

// One thread writes a count, another reads: every sample arrives once and in
// order (the writer offers again what did not fit).
TEST(AudioRingTest, OneWriterOneReaderAcrossThreads) {
  AudioRing ring(256);
  constexpr int kTotal = 200000;
  std::thread writer([&] {
    float block[37];
    int next = 1;
    while (next <= kTotal) {
      int n = 0;
      for (; n < 37 && next + n <= kTotal; ++n) block[n] = static_cast<float>(next + n);
      next += static_cast<int>(ring.Write(block, static_cast<size_t>(n)));
    }
  });
  float last = 0;
  float block[53];
  while (last < kTotal) {
    const size_t got = ring.Read(block, 53);
    for (size_t i = 0; i < got; ++i) {
      ASSERT_EQ(block[i], last + 1);
      last = block[i];
    }
  }
  writer.join();
}

}  // namespace
