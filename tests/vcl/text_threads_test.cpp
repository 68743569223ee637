// The font cache under concurrent use: threads measuring and drawing on
// their own DCs, with more distinct fonts than the cache keeps, get the same
// results as one thread alone. Run under the tsan preset to check locking.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "text/FontCache.h"
#include "text_support.h"

namespace {

using texttest::Font;
using texttest::Surface;

constexpr int kThreads = 6;
constexpr int kRounds = 3;
const char* const kText = "14.200 MHz USB -73 dBm";

// Enough fonts that faces are dropped and made again while others draw.
std::vector<LOGFONTA> Fonts() {
  std::vector<LOGFONTA> out;
  const char* faces[] = {"Tahoma", "Arial", "MS Sans Serif", "System"};
  for (int i = 0; i < static_cast<int>(fontcache::kMaxFaces) + 8; ++i) {
    out.push_back(Font(faces[i % 4], -(8 + i % 40), (i / 4) % 2 ? 700 : 400, (i / 8) % 2 == 1));
  }
  return out;
}

struct Reference {
  int width = 0;
  uint64_t hash = 0;
};

Reference Render(Surface& s) {
  s.Clear(texttest::kPaper);
  s.Out(1, 1, kText);
  return {s.TextWidth(kText), s.Hash()};
}

TEST(TextThreads, ConcurrentUseMatchesSerialResults) {
  const std::vector<LOGFONTA> fonts = Fonts();
  // One surface per thread and font, made and given its font here: selecting
  // objects is not the business of the drawing threads.
  std::vector<std::vector<std::unique_ptr<Surface>>> surfaces(kThreads);
  for (auto& list : surfaces)
    for (const LOGFONTA& lf : fonts) list.push_back(std::make_unique<Surface>(160, 24, lf));
  std::vector<Reference> expected;
  for (auto& s : surfaces[0]) expected.push_back(Render(*s));

  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < fonts.size(); ++k) {
          const size_t i = (k * 7 + static_cast<size_t>(t) * 13 + static_cast<size_t>(round)) % fonts.size();
          const Reference got = Render(*surfaces[static_cast<size_t>(t)][i]);
          if (got.width != expected[i].width || got.hash != expected[i].hash) ++mismatches;
          TEXTMETRICA tm;
          GetTextMetricsA(surfaces[static_cast<size_t>(t)][i]->dc(), &tm);
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_LE(fontcache::Stats().faces, fontcache::kMaxFaces);
}

}  // namespace
