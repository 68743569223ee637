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
#include <optional>
#include <string>
#include <vector>

#include "IqSource.h"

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
  // the line being gathered. Never allocates.
  void Push(const Sample* samples, size_t count);
  // Finishes the line: the frames since the last call averaged, folded into
  // the running average, written to out[0 .. points) in dBFS. Returns false
  // (and leaves out alone) when no frame has completed since the last line.
  bool TakeLine(float* out);
  // Clears the running average (after a retune, say).
  void Reset();

  const SpectrumOptions& Options() const { return FOptions; }
  // The point a frequency offset from the centre falls on (may lie outside
  // 0 .. points), for a band of `rate` samples a second.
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
