#pragma once
// A band's noise floor: the 20th percentile of each line (signals occupy
// less than that of a band), followed slowly (kFollow of the way a line) so
// that a passing signal does not move it much. The first line sets it.
// Points that are not finite (NaN, infinities) are left out of the
// percentile; a line with no finite point leaves the floor as it is.

#include <vector>

class NoiseFloor {
public:
  static constexpr double kFollow = 0.05;

  // False when the line left the floor as it was.
  bool Follow(const std::vector<float>& line);
  bool Known() const { return FKnown; }
  double Floor() const { return FFloor; }

private:
  std::vector<float> FWork;  // the line's copy, sorted in part; kept to spare allocations
  double FFloor = 0;
  bool FKnown = false;
};
