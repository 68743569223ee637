#pragma once
// The band's spectrum, as a receiver's display shows it: the samples cut in
// frames of FftSize, each windowed and transformed (FFTW3, single precision),
// their powers averaged over a line and across lines, and the FFT bins
// gathered into the display's points (the strongest bin of each point, so that
// a narrow carrier stays visible when a point covers many bins). Levels are in
// dBFS: a full-scale complex tone (magnitude 1) centred on a bin reads 0 dB
// whatever the window (its coherent gain is taken out). Point 0 is the band's
// low edge (centre - rate/2), the middle point the centre.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "radio/IqSource.h"

namespace radio {

enum class Window { Rectangular, Hann, Hamming, Blackman, BlackmanHarris, FlatTop };
// "rect", "hann", "hamming", "blackman", "blackman-harris", "flattop".
std::optional<Window> ParseWindow(const std::string& name);
const char* WindowName(Window window);

struct SpectrumOptions {
  int fftSize = 4096;  // a power of two, 64 .. 65536
  Window window = Window::BlackmanHarris;
  int points = 640;  // points of a line (1 .. 65536)
  // The weight of a new line in the running average, 0 < a <= 1 (1: none).
  float averaging = 0.5f;
};

class SpectrumAnalyzer {
public:
  // Throws std::invalid_argument for options outside the ranges above. Plans
  // the transform (under a lock: FFTW's planner is not thread-safe).
  explicit SpectrumAnalyzer(const SpectrumOptions& options);
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  // Adds samples; every completed frame is transformed and its power added to
  // the line being gathered. A frame holding a sample that is not finite is
  // dropped. Never allocates.
  void Push(const Sample* samples, size_t count);
  // Finishes the line: the frames since the last call averaged, folded into
  // the running average, written to out[0 .. points) in dBFS. Returns false
  // (and leaves out alone) when no frame has completed since the last line.
  bool TakeLine(float* out);
  // Clears the running average, and the frames gathered for the next line
  // (after a retune, say).
  void Reset();

  const SpectrumOptions& Options() const { return FOptions; }
  // The point a frequency offset from the centre falls on (may lie outside
  // 0 .. points), for a band of `rate` samples a second, on a continuous
  // scale: (offset / rate + 0.5) * points, so that point i spans [i, i + 1)
  // and its centre is i + 0.5; -rate/2 is 0, the centre points/2. A tone at
  // offset f peaks at point floor(PointOf(f, rate)) when it lies on a bin's
  // centre, or further than half a bin from the edge of a point (nearer, its
  // nearest bin may belong to the neighbour). Each point shows the strongest
  // of the bins whose centres it spans; with more points than bins, a point
  // spanning no centre shows the last bin centred before its end. A rate that
  // is not positive and finite, or a NaN offset, gives the centre.
  double PointOf(double offsetHz, double rate) const;

private:
  struct Plan;
  SpectrumOptions FOptions;
  std::unique_ptr<Plan> FPlan;
  std::vector<float> FWindow;
  std::vector<float> FFramePower;  // power per bin summed over this line's frames
  std::vector<float> FAverage;     // power per point, running average
  size_t FFill = 0;                // samples in the frame being filled
  int FFrames = 0;
  bool FHaveAverage = false;
  float FScale = 1;  // 1 / (sum of window)^2: a full-scale tone to 1
};

}  // namespace radio
