#include "NoiseFloor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

bool NoiseFloor::Follow(const std::vector<float>& line) {
  if (line.empty()) return false;
  FWork.assign(line.begin(), line.end());
  const auto nth = FWork.begin() + static_cast<std::ptrdiff_t>(FWork.size() / 5);
  std::nth_element(FWork.begin(), nth, FWork.end());
  const double floor = *nth;
  if (!std::isfinite(floor)) return false;
  FFloor = FKnown ? FFloor + (floor - FFloor) * kFollow : floor;
  FKnown = true;
  return true;
}
