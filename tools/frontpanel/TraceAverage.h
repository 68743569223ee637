#pragma once
// The spectrum trace: each point's level averaged over the last few lines
// (each new line moves a point kWeight of the way to it), so that the noise
// settles and a fading signal still moves.

#include <cstddef>
#include <vector>

class TraceAverage {
public:
  static constexpr float kWeight = 0.35f;

  // `points` levels, all starting at `startDb`.
  TraceAverage(size_t points, float startDb);

  // A new line; its points beyond the trace's are ignored, and a shorter
  // line leaves the trace's points past its end as they are.
  void Add(const std::vector<float>& line);
  const std::vector<float>& Values() const { return FValues; }

private:
  std::vector<float> FValues;
};
