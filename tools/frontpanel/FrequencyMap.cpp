/*
 * Converts between a display's pixels and its band's frequencies by linear interpolation.
 */
#include "FrequencyMap.h"

#include <algorithm>
#include <cmath>

FrequencyMap::FrequencyMap(double startHz, double stopHz, int width)
    : FStart(startHz), FStop(stopHz), FWidth(std::max(width, 1)) {}

double FrequencyMap::FrequencyAt(int x, double snapHz) const {
  const int clamped = std::clamp(x, 0, FWidth - 1);
  // Adding 0.5 picks the pixel's centre: 0 to 1000 Hz over 10 pixels gives 50 Hz at x = 0.
  const double hz = FStart + (clamped + 0.5) * (FStop - FStart) / FWidth;
  return snapHz > 0 ? std::round(hz / snapHz) * snapHz : hz;
}

double FrequencyMap::XOf(double hz) const { return (hz - FStart) / (FStop - FStart) * FWidth; }
