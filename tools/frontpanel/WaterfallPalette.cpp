/*
 * Turns levels into waterfall colours through a 256-entry table built once; the range only sets
 * the offset and scale into it, so moving it rebuilds nothing.
 */
#include "WaterfallPalette.h"

#include <algorithm>
#include <cmath>
#include <iterator>

WaterfallPalette::WaterfallPalette(double lowDb, double highDb)
    : FLow(lowDb), FScale(255.0 / std::max(1.0, highDb - lowDb)) {
  struct Stop {
    double at;
    int r, g, b;
  };
  static constexpr Stop kStops[] = {{0.00, 0, 0, 0},     {0.20, 0, 0, 96},   {0.40, 0, 64, 220},   {0.60, 0, 200, 220},
                                    {0.75, 240, 230, 0}, {0.90, 240, 40, 0}, {1.00, 255, 255, 255}};
  for (int i = 0; i < 256; ++i) {
    const double t = i / 255.0;
    // Ends at the last pair, so k + 1 stays a valid stop; i = 128 (t about 0.50) gives k = 2.
    size_t k = 0;
    while (k + 2 < std::size(kStops) && t > kStops[k + 1].at) ++k;
    const Stop& a = kStops[k];
    const Stop& b = kStops[k + 1];
    const double u = std::clamp((t - a.at) / (b.at - a.at), 0.0, 1.0);
    auto mix = [u](int x, int y) { return static_cast<uint32_t>(std::lround(x + (y - x) * u)); };
    FTable[i] = (mix(a.r, b.r) << 16) | (mix(a.g, b.g) << 8) | mix(a.b, b.b);
  }
}

void WaterfallPalette::SetRange(double lowDb, double highDb) {
  if (!std::isfinite(lowDb) || !std::isfinite(highDb)) return;
  FLow = lowDb;
  FScale = 255.0 / std::max(1.0, highDb - lowDb);
}

uint32_t WaterfallPalette::Pixel(float db) const {
  const double v = (db - FLow) * FScale;
  // Clamping before the cast keeps infinities inside the table; NaN would pass through the clamp,
  // so it takes entry 0, black.
  const int i = std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, 0.0, 255.0));
  return FTable[i];
}
