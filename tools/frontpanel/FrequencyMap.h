#pragma once
// Frequencies and pixels of a display that spans a band [startHz, stopHz)
// over `width` pixels: pixel x covers the band's x-th of `width` parts and
// stands for the frequency at its centre.

class FrequencyMap {
public:
  FrequencyMap(double startHz, double stopHz, int width);

  // The frequency at x (x beyond the width counts as its edge), snapped to
  // a multiple of `snapHz` (not positive: not snapped).
  double FrequencyAt(int x, double snapHz) const;
  // The x of a frequency, fractional (may lie outside the width).
  double XOf(double hz) const;

  double StartHz() const { return FStart; }
  double StopHz() const { return FStop; }
  int Width() const { return FWidth; }

private:
  double FStart, FStop;
  int FWidth;
};
