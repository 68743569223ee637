#pragma once
// Engine options for tests: no sound device, as fast as it goes, a small
// spectrum, the audio to `audioOut` when one is given.

#include <string>

#include "radio/Engine.h"

namespace radio_test {

inline radio::EngineOptions QuietEngineOptions(const std::string& audioOut = {}) {
  radio::EngineOptions o;
  o.soundDevice = false;
  o.realTime = false;
  o.linesPerSecond = 20;
  o.spectrum.points = 640;
  o.spectrum.fftSize = 1024;
  o.audioOutPath = audioOut;
  return o;
}

}  // namespace radio_test
