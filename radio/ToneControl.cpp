#include "radio/ToneControl.h"

#include <algorithm>
#include <cmath>

namespace radio {

ToneControl::ToneControl(double sampleRate)
    : FK(std::tan(3.14159265358979323846 * kTurnoverHz / std::max(sampleRate, 2 * kTurnoverHz + 1))) {
  Design(1);
}

void ToneControl::SetToneDb(double db) {
  FToneDb = std::isfinite(db) ? std::clamp(db, -kMaxDb, kMaxDb) : 0;
  FWanted = std::pow(10.0, FToneDb / 20);
}

// H(s) = g (s + 1/g) / (s + g), s in units of the turnover: 1/g at DC, g at
// the top, |H| = 1 at the turnover. The bilinear transform, prewarped there.
void ToneControl::Design(double g) {
  const double norm = 1 + FK * g;
  FB0 = static_cast<float>((g + FK) / norm);
  FB1 = static_cast<float>((FK - g) / norm);
  FA1 = static_cast<float>((FK * g - 1) / norm);
}

void ToneControl::Process(float* audio, size_t count) {
  if (count == 0) return;
  // A new setting glides geometrically (evenly in dB) over the block.
  const bool glide = FGain != FWanted;
  const double step = glide ? std::pow(FWanted / FGain, 1.0 / static_cast<double>(count)) : 1;
  float lastIn = FLastIn, lastOut = FLastOut;
  for (size_t i = 0; i < count; ++i) {
    if (glide) Design(FGain *= step);
    const float x = audio[i];
    const float y = FB0 * x + FB1 * lastIn - FA1 * lastOut;
    lastIn = x;
    lastOut = y;
    audio[i] = y;
  }
  FLastIn = lastIn;
  FLastOut = lastOut;
  if (glide) {
    FGain = FWanted;
    Design(FGain);
  }
}

}  // namespace radio
