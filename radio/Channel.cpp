#include "radio/Channel.h"

#include "radio/Mixer.h"

// liquid-dsp takes std::complex<float> as its complex type when <complex>
// comes first.
#include <complex>
//
#include <liquid/liquid.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace radio {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kAudio = ChannelReceiver::kAudioRate;
constexpr float kStopBandDb = 60;
// Above twice this rate the input is first decimated by an integer factor
// to a rate of at least this, with a polyphase low-pass (a few multiplies an
// input sample), before liquid's arbitrary-rate resampler brings it to 48
// kHz. (liquid's multi-stage msresamp would do both, but its half-band
// design leaks a little memory at every creation in liquid 1.5, and these
// two stages are cheaper.)
constexpr double kFirstStageRate = 4 * kAudio;
// The resampler's anti-alias transition, centred on 24 kHz: aliases land
// only in the top 2 kHz of the audio band, beyond every passband but the
// widest.
constexpr double kResampleTransition = 4000;
// The RMS level the AGC brings the channel to: a fully modulated AM signal
// then peaks at about 0.35, a single tone at 0.57, far from clipping.
constexpr float kAgcLevel = 0.4f;
// The AGC's loop bandwidth (per audio sample): a time constant of about 40
// ms, slow enough not to follow speech or a modulating tone.
constexpr float kAgcBandwidth = 5e-4f;
// The PLL of ECSS: narrow enough to ignore the side bands, wide enough to
// pull in a carrier a few hertz off.
constexpr float kPllBandwidth = 2e-3f;
// The one-pole high-pass that takes the carrier's DC out of AM and ECSS
// audio: about 30 Hz.
const float kDcWeight = static_cast<float>(1 - std::exp(-kTwoPi * 30 / kAudio));
// Samples beyond this (40 dB over full scale) or not finite after the
// channel filter are bad input: they are clamped (or zeroed) so that the
// AGC, the PLL and the meters keep a usable state.
constexpr float kSampleLimit = 100.0f;

bool ValidMode(Mode mode) {
  switch (mode) {
    case Mode::AM:
    case Mode::ECSS:
    case Mode::FM:
    case Mode::LSB:
    case Mode::USB:
    case Mode::CW:
    case Mode::DRM: return true;
  }
  return false;
}

double Finite(double value, double fallback) { return std::isnan(value) ? fallback : value; }

// A Kaiser low-pass of `n` taps, cutoff fc (normalised), DC gain 1.
std::vector<float> LowPass(unsigned n, float fc) {
  std::vector<float> h(n);
  liquid_firdes_kaiser(n, fc, kStopBandDb, 0.0f, h.data());
  double sum = 0;
  for (float v : h) sum += v;
  if (sum != 0)
    for (float& v : h) v = static_cast<float>(v / sum);
  return h;
}

}  // namespace

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::AM: return "AM";
    case Mode::ECSS: return "ECSS";
    case Mode::FM: return "FM";
    case Mode::LSB: return "LSB";
    case Mode::USB: return "USB";
    case Mode::CW: return "CW";
    case Mode::DRM: return "DRM";
  }
  return "?";
}

std::optional<Mode> ParseMode(const std::string& name) {
  for (const Mode mode : {Mode::AM, Mode::ECSS, Mode::FM, Mode::LSB, Mode::USB, Mode::CW, Mode::DRM}) {
    const std::string text = ModeName(mode);
    if (text.size() == name.size() && std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
          return a == std::toupper(static_cast<unsigned char>(b));
        }))
      return mode;
  }
  return std::nullopt;
}

struct ChannelReceiver::Chain {
  // At the input rate.
  Mixer mixer;
  firdecim_crcf decimator = nullptr;
  unsigned decimation = 1;
  // From the first stage's rate to 48 kHz (none when that is 48 kHz).
  resamp_crcf resampler = nullptr;
  double resampleRate = 1;
  // At 48 kHz.
  firfilt_cccf filter = nullptr;
  agc_crcf agc = nullptr;
  bool agcPrimed = false;
  nco_crcf pll = nullptr;
  nco_crcf bfo = nullptr;
  freqdem fm = nullptr;
  float dc = 0;

  std::vector<Sample> mixed;      // the mixer's output with the decimator's carry in front
  size_t carry = 0;               // input samples waiting for a whole decimation step
  std::vector<Sample> decimated;  // the first stage's output
  std::vector<Sample> channel;    // at 48 kHz, filtered in place
  std::vector<Sample> scratch;    // the AGC's or the BFO's output

  ~Chain() {
    if (decimator) firdecim_crcf_destroy(decimator);
    if (resampler) resamp_crcf_destroy(resampler);
    if (filter) firfilt_cccf_destroy(filter);
    if (agc) agc_crcf_destroy(agc);
    if (pll) nco_crcf_destroy(pll);
    if (bfo) nco_crcf_destroy(bfo);
    if (fm) freqdem_destroy(fm);
  }
};

void CheckInputRate(double rate) {
  if (rate >= kMinInputRate && rate <= kMaxInputRate) return;
  char text[160];
  if (std::isfinite(rate))
    std::snprintf(text, sizeof text, "the sample rate of %.0f samples a second is outside 1 kS/s .. 1 GS/s", rate);
  else
    std::snprintf(text, sizeof text, "the sample rate is not a number (1 kS/s .. 1 GS/s are received)");
  throw std::invalid_argument(text);
}

ChannelReceiver::ChannelReceiver(double inputRate, size_t maxBlock)
    : FChain(std::make_unique<Chain>()), FInputRate(inputRate), FMaxBlock(maxBlock) {
  CheckInputRate(inputRate);
  if (maxBlock == 0 || maxBlock > (size_t{1} << 24))
    throw std::invalid_argument("the channel's block size must be 1 .. 2^24 samples");
  Chain& c = *FChain;

  double stageRate = inputRate;
  if (inputRate >= 2 * kFirstStageRate) {
    c.decimation = static_cast<unsigned>(inputRate / kFirstStageRate);
    stageRate = inputRate / c.decimation;
    // Pass +-24 kHz, stop from stageRate - 24 kHz on, where aliases would
    // fall back into the audio band.
    const float df = static_cast<float>((stageRate - kAudio) / inputRate);
    unsigned n = estimate_req_filter_len(df, kStopBandDb);
    n = std::max(n, 2 * c.decimation + 1);
    std::vector<float> h = LowPass(n, static_cast<float>(0.5 / c.decimation));
    c.decimator = firdecim_crcf_create(c.decimation, h.data(), n);
  }
  if (stageRate != kAudio) {
    c.resampleRate = kAudio / stageRate;
    // Down: cut at 24 kHz. Up: keep 90 % of the input's band.
    const double cutoff = c.resampleRate < 1 ? kAudio / 2 / stageRate : 0.45;
    const double df = c.resampleRate < 1 ? kResampleTransition / stageRate : 0.05;
    // liquid's resampler takes 2 m input samples an output; a Kaiser filter
    // needs (As - 7.95) / (14.26 df) taps for the transition df. 32 filter
    // phases: more change nothing measurable and make creation slow.
    const auto m = static_cast<unsigned>(std::ceil((kStopBandDb - 7.95) / (14.26 * df) / 2));
    c.resampler = resamp_crcf_create(static_cast<float>(c.resampleRate), std::max(m, 4u), static_cast<float>(cutoff),
                                     kStopBandDb, 32);
  }
  c.mixed.resize(maxBlock + c.decimation);
  c.decimated.resize((maxBlock + c.decimation) / c.decimation + 1);
  c.channel.resize(MaxAudio());
  c.scratch.resize(c.channel.size());

  c.agc = agc_crcf_create();
  agc_crcf_set_bandwidth(c.agc, kAgcBandwidth);
  agc_crcf_set_scale(c.agc, kAgcLevel);
  c.pll = nco_crcf_create(LIQUID_VCO);
  nco_crcf_pll_set_bandwidth(c.pll, kPllBandwidth);
  c.bfo = nco_crcf_create(LIQUID_VCO);

  // Force the first build of the filters.
  FSettings.bandwidthHz = -1;
  Configure(ChannelSettings{});
}

ChannelReceiver::~ChannelReceiver() = default;

size_t ChannelReceiver::MaxAudio() const {
  const Chain& c = *FChain;
  const size_t stageMax = c.decimator ? (FMaxBlock + c.decimation) / c.decimation + 1 : FMaxBlock;
  if (!c.resampler) return stageMax;
  // The resampler gives r outputs an input sample, give or take one for its
  // running timing: r n + r + 2 at most; room for twice that.
  return 16 + static_cast<size_t>(std::ceil(2 * c.resampleRate * static_cast<double>(stageMax + 1)));
}

void ChannelReceiver::Configure(const ChannelSettings& settings) {
  ChannelSettings s = settings;
  const ChannelSettings defaults;
  if (!ValidMode(s.mode)) s.mode = defaults.mode;
  s.offsetHz = std::clamp(Finite(s.offsetHz, defaults.offsetHz), -FInputRate / 2, FInputRate / 2);
  s.bandwidthHz = std::clamp(Finite(s.bandwidthHz, defaults.bandwidthHz), 100.0, kAudio);
  s.cwPitchHz = std::clamp(Finite(s.cwPitchHz, defaults.cwPitchHz), 0.0, 5000.0);
  s.squelchDbfs = std::clamp(Finite(s.squelchDbfs, defaults.squelchDbfs), -200.0, 200.0);
  s.volume = std::isnan(s.volume) ? defaults.volume : std::clamp(s.volume, 0.0f, 1.0f);

  Chain& c = *FChain;
  const bool rebuild = s.mode != FSettings.mode || s.bandwidthHz != FSettings.bandwidthHz;
  if (rebuild) {
    double centre = 0, width = s.bandwidthHz;
    if (s.mode == Mode::USB) centre = s.bandwidthHz / 2;
    if (s.mode == Mode::LSB) centre = -s.bandwidthHz / 2;
    if (s.mode == Mode::CW) width = std::min(s.bandwidthHz, 500.0);
    // A transition of a quarter of the passband, within 300 Hz .. 2 kHz:
    // 60 dB down 150 .. 1000 Hz beyond the edge, at 100 .. 640 taps.
    const double transition = std::clamp(width / 4, 300.0, 2000.0);
    unsigned n = estimate_req_filter_len(static_cast<float>(transition / kAudio), kStopBandDb);
    n = std::clamp(n, 31u, 641u) | 1u;
    const float fc = static_cast<float>(std::min(width / 2 / kAudio, 0.45));
    const std::vector<float> h = LowPass(n, fc);
    std::vector<Sample> taps(n);
    const double middle = (n - 1) / 2.0;
    for (unsigned k = 0; k < n; ++k)
      taps[k] = h[k] * std::polar(1.0f, static_cast<float>(kTwoPi * centre / kAudio * (k - middle)));
    if (c.filter) firfilt_cccf_destroy(c.filter);
    c.filter = firfilt_cccf_create(taps.data(), n);
    if (c.fm) freqdem_destroy(c.fm);
    // freqdem divides the phase step by 2 pi kf: a deviation of bw/2 reads 1.
    c.fm = freqdem_create(static_cast<float>(s.bandwidthHz / 2 / kAudio));
    if (s.mode != FSettings.mode) {
      c.dc = 0;
      nco_crcf_reset(c.pll);
      nco_crcf_pll_set_bandwidth(c.pll, kPllBandwidth);
    }
  }
  // The mixer's phase runs on: a retune only changes its step.
  c.mixer.SetStep(-kTwoPi * s.offsetHz / FInputRate);
  nco_crcf_set_frequency(c.bfo, static_cast<float>(kTwoPi * s.cwPitchHz / kAudio));
  FSettings = s;
}

size_t ChannelReceiver::Process(const Sample* input, size_t count, float* audio) {
  if (!input || !audio) return 0;
  // Blocks longer than promised are cut to maxBlock: the buffers are sized
  // for it and Process never allocates.
  count = std::min(count, FMaxBlock);
  Chain& c = *FChain;

  // Mix the channel to zero; decimate by an integer factor.
  Sample* stage = nullptr;
  size_t stageCount = 0;
  if (c.decimator) {
    c.mixer.Run(input, c.mixed.data() + c.carry, count);
    const size_t total = c.carry + count;
    stageCount = total / c.decimation;
    if (stageCount)
      firdecim_crcf_execute_block(c.decimator, c.mixed.data(), static_cast<unsigned>(stageCount), c.decimated.data());
    c.carry = total - stageCount * c.decimation;
    if (c.carry) std::memmove(c.mixed.data(), c.mixed.data() + stageCount * c.decimation, c.carry * sizeof(Sample));
    stage = c.decimated.data();
  } else {
    c.mixer.Run(input, c.mixed.data(), count);
    stage = c.mixed.data();
    stageCount = count;
  }

  // To 48 kHz.
  size_t n = 0;
  if (c.resampler) {
    unsigned written = 0;
    if (stageCount)
      resamp_crcf_execute_block(c.resampler, stage, static_cast<unsigned>(stageCount), c.channel.data(), &written);
    n = written;
  } else {
    std::copy(stage, stage + stageCount, c.channel.begin());
    n = stageCount;
  }
  if (n == 0) return 0;  // too short a block for one audio sample: meters unchanged

  // The channel filter, then the meter.
  Sample* y = c.channel.data();
  firfilt_cccf_execute_block(c.filter, y, static_cast<unsigned>(n), y);
  double power = 0;
  for (size_t i = 0; i < n; ++i) {
    float re = y[i].real(), im = y[i].imag();
    if (!(std::fabs(re) <= kSampleLimit)) re = std::isnan(re) ? 0.0f : std::copysign(kSampleLimit, re);
    if (!(std::fabs(im) <= kSampleLimit)) im = std::isnan(im) ? 0.0f : std::copysign(kSampleLimit, im);
    y[i] = Sample(re, im);
    power += static_cast<double>(re) * re + static_cast<double>(im) * im;
  }
  power /= static_cast<double>(n);
  FPowerDbfs = 10 * std::log10(std::max(power, 1e-20));
  FPhase = std::arg(y[n - 1]) * (180 / std::numbers::pi);

  // The AGC: started at the gain that suits the first signal it sees, then
  // left to follow.
  Sample* d = y;
  if (FSettings.agc && FSettings.mode != Mode::DRM) {
    if (!c.agcPrimed && power > 1e-12) {
      agc_crcf_set_gain(c.agc, static_cast<float>(1 / std::sqrt(power)));
      c.agcPrimed = true;
    }
    agc_crcf_execute_block(c.agc, y, static_cast<unsigned>(n), c.scratch.data());
    d = c.scratch.data();
  }

  const float dcWeight = kDcWeight;
  switch (FSettings.mode) {
    case Mode::AM:
      for (size_t i = 0; i < n; ++i) {
        const float e = std::abs(d[i]);
        c.dc += dcWeight * (e - c.dc);
        audio[i] = e - c.dc;
      }
      break;
    case Mode::ECSS:
      for (size_t i = 0; i < n; ++i) {
        Sample lo;
        nco_crcf_cexpf(c.pll, &lo);
        const Sample z = d[i] * std::conj(lo);
        nco_crcf_pll_step(c.pll, std::arg(z));
        nco_crcf_step(c.pll);
        c.dc += dcWeight * (z.real() - c.dc);
        audio[i] = z.real() - c.dc;
      }
      break;
    case Mode::FM: freqdem_demodulate_block(c.fm, d, static_cast<unsigned>(n), audio); break;
    case Mode::LSB:
    case Mode::USB:
      for (size_t i = 0; i < n; ++i) audio[i] = d[i].real();
      break;
    case Mode::CW:
      // d may be the scratch buffer: mixing in place is allowed.
      nco_crcf_mix_block_up(c.bfo, d, c.scratch.data(), static_cast<unsigned>(n));
      for (size_t i = 0; i < n; ++i) audio[i] = c.scratch[i].real();
      break;
    case Mode::DRM: std::fill(audio, audio + n, 0.0f); break;
  }

  FSquelchOpen = !(FPowerDbfs < FSettings.squelchDbfs);
  const float gain = FSquelchOpen ? FSettings.volume : 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const float v = audio[i] * gain;
    audio[i] = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : (v == v ? v : 0.0f));
  }
  return n;
}

}  // namespace radio
