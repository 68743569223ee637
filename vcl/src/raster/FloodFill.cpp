// Flood fill: scan-line spans with an explicit stack (no recursion), a
// visited mask over the clip so that a brush of the region's own colour
// cannot loop, 4-connected.

#include <vector>

#include "raster/Raster.h"

namespace raster {

// Works through a stack of seed pixels. A popped seed that is still open is widened left and right
// until the clip or a closed pixel stops it; that run is marked and painted, and the rows above
// and below are searched for new seeds. With surface true the region is the pixels equal to pixel,
// otherwise those that differ from it. Returns false, with nothing painted, if the clip is empty
// or the seed lies outside the clip or the region.
bool FloodFill(GdiBitmap& bitmap, const TRect& clip, Pt seed, uint32_t pixel, bool surface, const PaintTarget& brush) {
  if (clip.IsEmpty()) return false;
  if (seed.x < clip.Left || seed.x >= clip.Right || seed.y < clip.Top || seed.y >= clip.Bottom) return false;
  const int w = clip.Width(), h = clip.Height();
  // One bit per clip pixel, rounded up to whole words: a 10 x 7 clip needs 70 bits, (70 + 63) / 64
  // = 2 words.
  std::vector<uint64_t> seen((static_cast<size_t>(w) * static_cast<size_t>(h) + 63) / 64, 0);
  auto index = [&](int x, int y) {
    return static_cast<size_t>(y - clip.Top) * static_cast<size_t>(w) + static_cast<size_t>(x - clip.Left);
  };
  auto visited = [&](int x, int y) {
    const size_t i = index(x, y);
    return (seen[i >> 6] >> (i & 63)) & 1;
  };
  auto mark = [&](int x, int y) {
    const size_t i = index(x, y);
    seen[i >> 6] |= uint64_t{1} << (i & 63);
  };
  auto inRegion = [&](int x, int y) {
    const bool same = bitmap.GetPixelValue(x, y) == pixel;
    return surface ? same : !same;
  };
  auto open = [&](int x, int y) { return !visited(x, y) && inRegion(x, y); };

  const int sx = static_cast<int>(seed.x), sy = static_cast<int>(seed.y);
  if (!inRegion(sx, sy)) return false;
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack;
  stack.push_back({sx, sy});
  PaintTarget t = brush;
  t.dx = t.dy = 0;
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    // The same pixel can be pushed from the row above and from the row below, so it is tested
    // again when popped.
    if (!open(s.x, s.y)) continue;
    int x0 = s.x, x1 = s.x;
    while (x0 - 1 >= clip.Left && open(x0 - 1, s.y)) --x0;
    while (x1 + 1 < clip.Right && open(x1 + 1, s.y)) ++x1;
    for (int x = x0; x <= x1; ++x) mark(x, s.y);
    t.Span(s.y, x0, x1 + 1);
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < clip.Top || ny >= clip.Bottom) continue;
      bool inRun = false;
      for (int x = x0; x <= x1; ++x) {
        const bool o = open(x, ny);
        // One seed per run is enough, as widening finds the rest: open, open, closed, open pushes
        // the first and the fourth pixel.
        if (o && !inRun) stack.push_back({x, ny});
        inRun = o;
      }
    }
  }
  return true;
}

}  // namespace raster
