/*
 * Keeps an exponential moving average per spectrum point: -100 dB meeting -80 dB becomes -93 dB.
 */
#include "TraceAverage.h"

#include <algorithm>

TraceAverage::TraceAverage(size_t points, float startDb) : FValues(points, startDb) {}

void TraceAverage::Add(const std::vector<float>& line) {
  const size_t n = std::min(FValues.size(), line.size());
  for (size_t i = 0; i < n; ++i) FValues[i] += (line[i] - FValues[i]) * kWeight;
}
