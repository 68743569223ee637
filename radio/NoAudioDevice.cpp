// Without SDL2 there is no sound device: the receiver plays to its file alone.
#ifndef ZD_HAVE_SDL_AUDIO
#include "radio/AudioDevice.h"

namespace radio {
std::unique_ptr<AudioDevice> AudioDevice::Open(int, double, std::string* why) {
  *why = "built without SDL2: no sound device";
  return nullptr;
}
}  // namespace radio
#endif
