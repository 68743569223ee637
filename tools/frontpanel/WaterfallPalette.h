#pragma once

#include <cstdint>

// Maps a level in dB to a colour of the waterfall (0x00RRGGBB pixel value):
// black, navy, blue, cyan, yellow, red, white from low to high.
class WaterfallPalette {
public:
  WaterfallPalette(double lowDb, double highDb);
  uint32_t Pixel(float db) const;
  // Moves the levels the colours span (high at least 1 dB above low; values
  // that are not finite are ignored).
  void SetRange(double lowDb, double highDb);

private:
  double FLow, FScale;
  uint32_t FTable[256];
};
