#pragma once
// The tuned channel: shifted to zero, decimated to the audio rate, filtered to
// the mode's passband, demodulated (liquid-dsp) and brought to a steady level
// by an AGC; the squelch mutes it below a level. The chain:
//
//   input (rate R) -> mix by -offset -> decimator, resampler to 48 kHz
//     -> channel filter (complex taps: the mode's passband, see below)
//     -> power meter (before the AGC: what the S-meter reads)
//     -> AGC -> demodulator -> audio (48 kHz mono, -1 .. 1) -> squelch, volume
//
// Passbands about the tuning, as the panel draws them: USB [0, bw], LSB
// [-bw, 0], AM, ECSS and FM [-bw/2, bw/2], CW [-w/2, w/2] with w = min(bw,
// 500 Hz), and the CW beat note at `cwPitchHz` above the tuning: a carrier
// at the tuning is heard as a tone of that pitch; ECSS with one side band
// passes [-150 Hz, bw/2] or [-bw/2, 150 Hz], the carrier and that side. AM
// is the envelope; ECSS locks a narrow PLL on the carrier (CarrierPll.h)
// and demodulates synchronously; FM reads the
// frequency (a deviation of bw/2 is full scale); DRM is not decoded: it
// gives silence, and its channel power is still measured. FM and WFM are
// muted by a noise squelch on the discriminator (NoiseSquelch.h), the other
// modes below a channel power.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "radio/Agc.h"
#include "radio/IqSource.h"

namespace radio {

// WFM is broadcast FM (WideFm.h): 200 kHz, de-emphasis, mono.
enum class Mode { AM, ECSS, FM, LSB, USB, CW, DRM, WFM };
// The side bands the synchronous detector (ECSS) hears: both, or one alone
// (the other one may carry an interferer).
enum class SideBand { Both, Upper, Lower };
const char* ModeName(Mode mode);
// The mode of a name as ModeName gives it (case-insensitive); nullopt for
// anything else.
std::optional<Mode> ParseMode(const std::string& name);
// The width a mode starts at, as receivers have it: AM and ECSS 8 kHz (audio
// to 4 kHz), FM 16 kHz (narrow FM of 5 kHz deviation in 25 kHz channels;
// 12.5 kHz channels of 2.5 kHz deviation take 11 kHz), LSB and USB 2.7 kHz,
// CW 500 Hz, DRM 10 kHz, WFM 200 kHz.
double DefaultBandwidthHz(Mode mode);

struct ChannelSettings {
  Mode mode = Mode::AM;
  double offsetHz = 0;  // the tuning less the band's centre
  double bandwidthHz = 6000;
  double cwPitchHz = 700;
  AgcSpeed agc = AgcSpeed::Medium;
  // Audio is muted while the channel power is below this (dBFS).
  double squelchDbfs = -200;
  float volume = 0.5f;  // 0 .. 1, applied after the AGC
  SideBand ecssSideBand = SideBand::Both;
  double deemphasisUs = 50;  // WFM: 50 or 75 us as the region has it; 0 for none
  // FM and WFM are muted by the noise squelch instead (NoiseSquelch.h): open
  // while the discriminator's noise above the audio band is below this (dB;
  // 0 or above, or NaN: always open). squelchDbfs serves the other modes.
  double noiseSquelchDb = 0;
};

// The input rates a receiver has: 1 kS/s .. 1 GS/s.
constexpr double kMinInputRate = 1e3, kMaxInputRate = 1e9;
// Throws std::invalid_argument, with a message for the user ("the sample
// rate of 100 samples a second is outside 1 kS/s .. 1 GS/s"), for a rate
// outside those (or not a number).
void CheckInputRate(double rate);

class ChannelReceiver {
public:
  static constexpr double kAudioRate = 48000;

  // inputRate within kMinInputRate .. kMaxInputRate (CheckInputRate's
  // std::invalid_argument otherwise); blocks handed to Process hold at most
  // maxBlock samples (1 .. 2^24, else std::invalid_argument too).
  ChannelReceiver(double inputRate, size_t maxBlock);
  ~ChannelReceiver();
  ChannelReceiver(const ChannelReceiver&) = delete;
  ChannelReceiver& operator=(const ChannelReceiver&) = delete;

  // Takes new settings. Filters are made again only when the mode or the
  // bandwidth changed (that allocates; Process never does). Values out of
  // range are clamped: a bandwidth to 100 Hz .. the audio rate (WFM: 50 kHz
  // .. 80 % of its stage rate), an offset
  // to the band, the CW pitch to 0 .. 5 kHz, the squelch to -200 .. 200
  // dBFS, the volume to 0 .. 1, NaNs (and an unknown mode) to the defaults.
  void Configure(const ChannelSettings& settings);
  const ChannelSettings& Settings() const { return FSettings; }

  // The most audio samples Process can write for maxBlock input samples.
  size_t MaxAudio() const;
  // Processes count <= maxBlock input samples (any beyond are ignored);
  // writes the audio to audio[0 .. MaxAudio()) and returns how many samples
  // it wrote. Input values that are not finite or beyond 10 (20 dB over full
  // scale) are dropped as they come in, and the channel's samples are held
  // within 100 after its filter, so that bad data is not heard and the chain
  // keeps a usable state.
  size_t Process(const Sample* input, size_t count, float* audio);

  // The mean power in the channel's passband over the last block, in dBFS
  // (a full-scale carrier in the passband reads 0), before the AGC; -200 at
  // the least. A block too short to give an audio sample leaves it (and the
  // phase) as it was.
  double PowerDbfs() const { return FPowerDbfs; }
  bool SquelchOpen() const { return FSquelchOpen; }
  // FM's and WFM's noise level above the audio band, as the noise squelch
  // hears it (dB; -200 .. about 0), from the last block in those modes.
  double NoiseDb() const;
  // The phase of the channel's signal at the end of the last block, in
  // degrees (-180 .. 180): it turns at the rate of the tuning error.
  double PhaseDegrees() const { return FPhase; }

private:
  size_t SquelchAndVolume(float* audio, size_t n);
  size_t NarrowMaxAudio() const;

  struct Chain;
  std::unique_ptr<Chain> FChain;
  std::unique_ptr<class WideFm> FWide;                               // made when the mode first turns to WFM
  std::unique_ptr<class NoiseSquelch> FNarrowSquelch, FWideSquelch;  // the wide one made with FWide
  ChannelSettings FSettings;
  double FInputRate;
  size_t FMaxBlock;
  double FPowerDbfs = -200;
  bool FSquelchOpen = false;
  double FPhase = 0;
};

}  // namespace radio
