#pragma once
// The sound device, through SDL2: mono float audio at the receiver's rate,
// pulled by SDL's own thread from a ring the processing thread fills. Built
// in when SDL2 is found (ZD_HAVE_SDL_AUDIO); without it, or without a sound
// device, Open says why and the receiver plays to its file alone.

#include <memory>
#include <string>

#include "radio/AudioRing.h"

namespace radio {

class AudioDevice {
public:
  // Opens the default output device at `rate` with a ring of `ringSeconds`;
  // null (and *why set) when there is none or SDL2 was not built in.
  static std::unique_ptr<AudioDevice> Open(int rate, double ringSeconds, std::string* why);
  virtual ~AudioDevice() = default;
  // Hands samples to the device (drops what does not fit: see AudioRing).
  virtual void Play(const float* samples, size_t n) = 0;
  // The ring's fill, 0 .. 1.
  virtual double Fill() const = 0;
  virtual std::string Name() const = 0;
};

}  // namespace radio
