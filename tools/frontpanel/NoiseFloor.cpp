#include "NoiseFloor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

bool NoiseFloor::Follow(const std::vector<float>& line) {
  // Points that are not finite are left out: they have no place in an order
  // (a NaN would break nth_element's ordering).
  FWork.clear();
  std::copy_if(line.begin(), line.end(), std::back_inserter(FWork), [](float v) { return std::isfinite(v); });
  if (FWork.empty()) return false;
  const auto nth = FWork.begin() + static_cast<std::ptrdiff_t>(FWork.size() / 5);
  std::nth_element(FWork.begin(), nth, FWork.end());
  const double floor = *nth;
  FFloor = FKnown ? FFloor + (floor - FFloor) * kFollow : floor;
  FKnown = true;
  return true;
}
