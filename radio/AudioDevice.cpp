/*
 * Plays mono float samples through SDL2: Play writes to a ring, which SDL empties by calling Pull.
 * Open builds the object, then Start opens and unpauses the device; if Start fails, the destructor
 * releases what was set up.
 */
#include "radio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace radio {
namespace {

class SdlAudioDevice final : public AudioDevice {
public:
  SdlAudioDevice(size_t ringSamples) : FRing(ringSamples) {}
  ~SdlAudioDevice() override {
    // Closed first, so that no callback still reads FRing when the members are destroyed.
    if (FDevice) SDL_CloseAudioDevice(FDevice);
    if (FInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Start(int rate, std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *why = std::string("no sound: ") + SDL_GetError();
      return false;
    }
    FInitialised = true;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = this;
    // The final 0 allows no format changes: SDL converts as needed, and Pull can count on mono
    // floats.
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!FDevice) {
      *why = std::string("no sound device: ") + SDL_GetError();
      return false;
    }
    FName = std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    // SDL opens devices paused; Pull runs only after this.
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
  }

  void Play(const float* samples, size_t n) override { FRing.Write(samples, n); }
  double Fill() const override { return FRing.Fill(); }
  std::string Name() const override { return FName; }

private:
  static void Pull(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->FRing.Read(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
  }

  AudioRing FRing;
  SDL_AudioDeviceID FDevice = 0;
  bool FInitialised = false;
  std::string FName;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int rate, double ringSeconds, std::string* why) {
  // std::clamp would let NaN through, hence the check. At 48000 and 0.5 s, 24000 samples are
  // requested and AudioRing rounds them to 32768.
  const double seconds = std::isfinite(ringSeconds) ? std::clamp(ringSeconds, 0.05, 10.0) : 0.5;
  auto device = std::make_unique<SdlAudioDevice>(static_cast<size_t>(rate * seconds));
  if (!device->Start(rate, why)) return nullptr;
  return device;
}

}  // namespace radio
