#include "radio/Channel.h"

#include "radio/CarrierPll.h"
#include "radio/Filters.h"
#include "radio/Mixer.h"
#include "radio/NoiseSquelch.h"
#include "radio/WideFm.h"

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
constexpr float kStopBandDb = 100;
// Above twice this rate the input is first decimated by an integer factor
// to a rate of at least this, with a polyphase low-pass (a few multiplies an
// input sample), before a resampler brings it to 48 kHz: a rational one
// (exactly P/Q, a polyphase filter bank of P branches) where the ratio
// reduces to P <= AudioRatio::kMaxPhases, as it does for every rate receivers use, else
// liquid's arbitrary-rate resampler, whose interpolation between filter
// phases leaves spurs near -80 dBc. (liquid's multi-stage msresamp would do
// both, but its half-band design leaks a little memory at every creation
// in liquid 1.5, and these stages are cheaper.)
constexpr double kFirstStageRate = 4 * kAudio;
// The resampler's anti-alias transition, centred on 24 kHz: aliases land
// only in the top 3 kHz of the audio band, beyond every passband but the
// widest.
constexpr double kResampleTransition = 6000;
// ECSS with one side band keeps this much of the other side, with a
// transition of the same width beyond it: the carrier stays in the flat
// passband for the carrier loop.
constexpr double kCarrierGuardHz = 300;
// The one-pole high-pass that takes the carrier's DC out of AM and ECSS
// audio: about 30 Hz.
const float kDcWeight = static_cast<float>(1 - std::exp(-kTwoPi * 30 / kAudio));
// Input values beyond this (20 dB over full scale; a recording's float
// samples stay within 1) are bad data, not signal: the mixer drops them.
constexpr float kInputLimit = 10.0f;
// Samples beyond this (40 dB over full scale) or not finite after the
// channel filter are bad input: they are clamped (or zeroed) so that the
// AGC, the PLL and the meters keep a usable state.
constexpr float kSampleLimit = 100.0f;
// The noise squelch listens above these: narrow FM's voice stays below 3 kHz
// (the 8th-order high-pass takes a 3 kHz tone 24 dB down, 1 kHz 76 dB);
// wide FM's multiplex ends at 60 kHz (RDS), and a low stage rate brings the
// corner down with it.
constexpr double kNarrowNoiseCornerHz = 6000;
double WideNoiseCornerHz(double stageRate) { return std::min(70000.0, 0.3 * stageRate); }

bool ValidMode(Mode mode) {
  switch (mode) {
    case Mode::AM:
    case Mode::ECSS:
    case Mode::FM:
    case Mode::LSB:
    case Mode::USB:
    case Mode::CW:
    case Mode::DRM:
    case Mode::WFM: return true;
  }
  return false;
}

double Finite(double value, double fallback) { return std::isnan(value) ? fallback : value; }

// The first stage's factor: the stage rate stays within kFirstStageRate ..
// twice that; among those factors, the one whose resampler ratio is
// simplest (the fewest filter phases, then the shortest block).
unsigned FirstDecimation(double inputRate) {
  const auto most = static_cast<unsigned>(inputRate / kFirstStageRate);
  unsigned best = most;
  AudioRatio bestRatio = AudioRatioOf(inputRate, most);
  for (unsigned d = most - 1; d >= 1 && inputRate / d < 2 * kFirstStageRate; --d) {
    const AudioRatio r = AudioRatioOf(inputRate, d);
    if (r.p > 0 && (bestRatio.p == 0 || r.p + r.q < bestRatio.p + bestRatio.q)) {
      best = d;
      bestRatio = r;
    }
  }
  return best;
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
    case Mode::WFM: return "WFM";
  }
  return "?";
}

double DefaultBandwidthHz(Mode mode) {
  switch (mode) {
    case Mode::AM:
    case Mode::ECSS: return 8000;
    case Mode::FM: return 16000;
    case Mode::LSB:
    case Mode::USB: return 2700;
    case Mode::CW: return 500;
    case Mode::DRM: return 10000;
    case Mode::WFM: return WideFm::kDefaultBandwidthHz;
  }
  return 6000;
}

std::optional<Mode> ParseMode(const std::string& name) {
  for (const Mode mode : {Mode::AM, Mode::ECSS, Mode::FM, Mode::LSB, Mode::USB, Mode::CW, Mode::DRM, Mode::WFM}) {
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
  Mixer mixer{kInputLimit};
  firdecim_crcf decimator = nullptr;
  unsigned decimation = 1;
  // From the first stage's rate to 48 kHz (none when that is 48 kHz).
  resamp_crcf resampler = nullptr;
  rresamp_crcf rational = nullptr;
  unsigned interp = 1, decim = 1;  // the rational resampler's P and Q
  double resampleRate = 1;
  std::vector<Sample> rationalIn;  // its input, with the carry of less than Q samples in front
  size_t rationalCarry = 0;
  // At 48 kHz.
  // The passband: shifted to be centred on zero, a real low-pass (half the
  // multiplies of complex taps), and shifted back (USB, LSB, ECSS with one
  // side band; the others are centred already).
  firfilt_crcf filter = nullptr;
  Mixer shiftDown, shiftUp;
  bool shifted = false;
  Agc agc{kAudio};
  CarrierPll pll{kAudio};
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
    if (rational) rresamp_crcf_destroy(rational);
    if (filter) firfilt_crcf_destroy(filter);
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
    : FChain(std::make_unique<Chain>()),
      FNarrowSquelch(std::make_unique<NoiseSquelch>(kAudio, kNarrowNoiseCornerHz)),
      FInputRate(inputRate),
      FMaxBlock(maxBlock) {
  CheckInputRate(inputRate);
  if (maxBlock == 0 || maxBlock > (size_t{1} << 24))
    throw std::invalid_argument("the channel's block size must be 1 .. 2^24 samples");
  Chain& c = *FChain;

  double stageRate = inputRate;
  if (inputRate >= 2 * kFirstStageRate) {
    c.decimation = FirstDecimation(inputRate);
    stageRate = inputRate / c.decimation;
    // Pass +-24 kHz, stop from stageRate - 24 kHz on, where aliases would
    // fall back into the audio band.
    const float df = static_cast<float>((stageRate - kAudio) / inputRate);
    unsigned n = estimate_req_filter_len(df, kStopBandDb);
    n = std::max(n, 2 * c.decimation + 1);
    std::vector<float> h = KaiserLowPass(n, 0.5 / c.decimation, kStopBandDb);
    c.decimator = firdecim_crcf_create(c.decimation, h.data(), n);
  }
  if (stageRate != kAudio) {
    c.resampleRate = kAudio / stageRate;
    // Down: cut at 24 kHz. Up: keep 90 % of the input's band. In Hz.
    const bool down = c.resampleRate < 1;
    const double cutoffHz = down ? kAudio / 2 : 0.45 * stageRate;
    const double transitionHz = down ? kResampleTransition : 0.05 * stageRate;
    const AudioRatio ratio = AudioRatioOf(inputRate, c.decimation);
    if (ratio.p > 0) {
      const unsigned p = ratio.p, q = ratio.q;
      // The prototype runs at P times the stage rate; m taps a branch on
      // each side. A Kaiser filter needs (As - 7.95) / (14.26 df) taps.
      const double protoRate = p * stageRate;
      const auto m = std::max(
          4u, static_cast<unsigned>(std::ceil((kStopBandDb - 7.95) / (14.26 * transitionHz / protoRate) / (2.0 * p))));
      std::vector<float> h = KaiserLowPass(2 * p * m, cutoffHz / protoRate, kStopBandDb);
      for (float& v : h) v *= static_cast<float>(p);  // each branch keeps unit gain
      c.rational = rresamp_crcf_create(p, q, m, h.data());
      rresamp_crcf_set_scale(c.rational, 1.0f);
      c.interp = p;
      c.decim = q;
      const size_t stageMax = c.decimator ? (maxBlock + c.decimation) / c.decimation + 1 : maxBlock;
      c.rationalIn.resize(stageMax + q);
    } else {
      // liquid's resampler takes 2 m input samples an output.
      const double df = transitionHz / stageRate;
      const auto m = static_cast<unsigned>(std::ceil((kStopBandDb - 7.95) / (14.26 * df) / 2));
      c.resampler = resamp_crcf_create(static_cast<float>(c.resampleRate), std::max(m, 4u),
                                       static_cast<float>(cutoffHz / stageRate), kStopBandDb, 256);
    }
  }
  c.mixed.resize(maxBlock + c.decimation);
  c.decimated.resize((maxBlock + c.decimation) / c.decimation + 1);
  c.channel.resize(MaxAudio());
  c.scratch.resize(c.channel.size());

  c.bfo = nco_crcf_create(LIQUID_VCO);

  // Force the first build of the filters.
  FSettings.bandwidthHz = -1;
  Configure(ChannelSettings{});
}

ChannelReceiver::~ChannelReceiver() = default;

size_t ChannelReceiver::MaxAudio() const {
  return std::max(NarrowMaxAudio(), WideFm::MaxAudioFor(FInputRate, FMaxBlock));
}

size_t ChannelReceiver::NarrowMaxAudio() const {
  const Chain& c = *FChain;
  const size_t stageMax = c.decimator ? (FMaxBlock + c.decimation) / c.decimation + 1 : FMaxBlock;
  if (c.rational) return (stageMax + c.decim) / c.decim * c.interp + c.interp;
  if (!c.resampler) return stageMax;
  // The resampler gives r outputs an input sample, give or take one for its
  // running timing: r n + r + 2 at most; room for twice that.
  return 16 + static_cast<size_t>(std::ceil(2 * c.resampleRate * static_cast<double>(stageMax + 1)));
}

void ChannelReceiver::Configure(const ChannelSettings& settings) {
  ChannelSettings s = settings;
  const ChannelSettings defaults;
  if (!ValidMode(s.mode)) s.mode = defaults.mode;
  // Wide FM needs a band of 100 kHz at least; below, it is narrow FM.
  if (s.mode == Mode::WFM && FInputRate < WideFm::kMinRate) s.mode = Mode::FM;
  s.offsetHz = std::clamp(Finite(s.offsetHz, defaults.offsetHz), -FInputRate / 2, FInputRate / 2);
  if (s.mode == Mode::WFM)
    s.bandwidthHz = Finite(s.bandwidthHz, WideFm::kDefaultBandwidthHz);  // WideFm clamps it to its stage
  else
    s.bandwidthHz = std::clamp(Finite(s.bandwidthHz, defaults.bandwidthHz), 100.0, kAudio);
  s.deemphasisUs = std::clamp(Finite(s.deemphasisUs, defaults.deemphasisUs), 0.0, 1000.0);
  s.cwPitchHz = std::clamp(Finite(s.cwPitchHz, defaults.cwPitchHz), 0.0, 5000.0);
  s.squelchDbfs = std::clamp(Finite(s.squelchDbfs, defaults.squelchDbfs), -200.0, 200.0);
  s.volume = std::isnan(s.volume) ? defaults.volume : std::clamp(s.volume, 0.0f, 1.0f);
  s.noiseSquelchDb =
      std::isnan(s.noiseSquelchDb) ? NoiseSquelch::kOffDb : std::clamp(s.noiseSquelchDb, -200.0, NoiseSquelch::kOffDb);
  if (!ParseAgcSpeed(AgcSpeedName(s.agc))) s.agc = defaults.agc;
  if (s.ecssSideBand != SideBand::Upper && s.ecssSideBand != SideBand::Lower) s.ecssSideBand = SideBand::Both;

  Chain& c = *FChain;
  const bool rebuild = s.mode != FSettings.mode || s.bandwidthHz != FSettings.bandwidthHz ||
                       (s.mode == Mode::ECSS && s.ecssSideBand != FSettings.ecssSideBand);
  if (s.mode == Mode::WFM) {
    if (!FWide) {
      FWide = std::make_unique<WideFm>(FInputRate, FMaxBlock);
      FWideSquelch = std::make_unique<NoiseSquelch>(FWide->StageRate(), WideNoiseCornerHz(FWide->StageRate()));
    }
    FWide->Configure(s.bandwidthHz, s.deemphasisUs);
  }
  // A mode turning to FM starts its noise squelch shut, as on noise alone.
  if (s.mode != FSettings.mode) {
    if (s.mode == Mode::FM) FNarrowSquelch->Reset();
    if (s.mode == Mode::WFM) FWideSquelch->Reset();
  }
  FNarrowSquelch->SetThresholdDb(s.noiseSquelchDb);
  if (FWideSquelch) FWideSquelch->SetThresholdDb(s.noiseSquelchDb);
  if (rebuild && s.mode != Mode::WFM) {
    double centre = 0, width = s.bandwidthHz;
    if (s.mode == Mode::USB) centre = s.bandwidthHz / 2;
    if (s.mode == Mode::LSB) centre = -s.bandwidthHz / 2;
    if (s.mode == Mode::ECSS && s.ecssSideBand != SideBand::Both) {
      width = s.bandwidthHz / 2 + kCarrierGuardHz;
      centre = (s.ecssSideBand == SideBand::Upper ? 1 : -1) * (s.bandwidthHz / 2 - kCarrierGuardHz) / 2;
    }
    if (s.mode == Mode::CW) width = std::min(s.bandwidthHz, 500.0);
    // A transition of a quarter of the passband, within 300 Hz .. 2 kHz:
    // 60 dB down 150 .. 1000 Hz beyond the edge, at 100 .. 640 taps.
    const double transition = std::clamp(width / 4, 300.0, 2000.0);
    unsigned n = estimate_req_filter_len(static_cast<float>(transition / kAudio), kStopBandDb);
    n = std::clamp(n, 31u, 1281u) | 1u;
    // FM's width is the channel the signal occupies: flat across it, the
    // transition beyond. The others cut at their edges.
    const double edge = s.mode == Mode::FM ? width / 2 + transition / 2 : width / 2;
    const float fc = static_cast<float>(std::min(edge / kAudio, 0.45));
    const std::vector<float> h = KaiserLowPass(n, fc, kStopBandDb);
    if (c.filter) firfilt_crcf_destroy(c.filter);
    std::vector<float> taps = h;
    c.filter = firfilt_crcf_create(taps.data(), n);
    // Down by the centre, and up again with the phase the filter's delay
    // needs: the same as complex taps centred there, a linear phase about
    // the filter's middle.
    const double step = kTwoPi * centre / kAudio, middle = (n - 1) / 2.0;
    c.shifted = centre != 0;
    c.shiftDown.SetStep(-step);
    c.shiftDown.SetPhase(0);
    c.shiftUp.SetStep(step);
    c.shiftUp.SetPhase(-step * middle);
    if (c.fm) freqdem_destroy(c.fm);
    // freqdem divides the phase step by 2 pi kf: a deviation of bw/2 reads 1.
    c.fm = freqdem_create(static_cast<float>(s.bandwidthHz / 2 / kAudio));
    if (s.mode != FSettings.mode) {
      c.dc = 0;
      c.pll.Reset();
    }
  }
  c.agc.SetSpeed(s.agc);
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

  if (FSettings.mode == Mode::WFM && FWide) {
    // Wide FM at a rate of its own; the narrow chain waits (its carry is
    // dropped: a mode change may click once).
    c.mixer.Run(input, c.mixed.data(), count);
    c.carry = 0;
    const size_t n = FWide->Process(c.mixed.data(), count, audio, &FPowerDbfs, &FPhase, FWideSquelch.get());
    return n ? SquelchAndVolume(audio, n) : 0;
  }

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
  if (c.rational) {
    // Whole blocks of Q in, P out; less than Q wait for the next call.
    std::copy(stage, stage + stageCount, c.rationalIn.begin() + static_cast<std::ptrdiff_t>(c.rationalCarry));
    const size_t total = c.rationalCarry + stageCount, blocks = total / c.decim;
    if (blocks)
      rresamp_crcf_execute_block(c.rational, c.rationalIn.data(), static_cast<unsigned>(blocks), c.channel.data());
    c.rationalCarry = total - blocks * c.decim;
    if (c.rationalCarry)
      std::memmove(c.rationalIn.data(), c.rationalIn.data() + blocks * c.decim, c.rationalCarry * sizeof(Sample));
    n = blocks * c.interp;
  } else if (c.resampler) {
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
  if (c.shifted) c.shiftDown.Run(y, y, n);
  firfilt_crcf_execute_block(c.filter, y, static_cast<unsigned>(n), y);
  if (c.shifted) c.shiftUp.Run(y, y, n);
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

  // The AGC (it sets its gain at once on the first signal it sees).
  Sample* d = y;
  if (FSettings.agc != AgcSpeed::Off && FSettings.mode != Mode::DRM) {
    c.agc.Process(y, c.scratch.data(), n);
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
        const Sample z = c.pll.Step(d[i]);
        c.dc += dcWeight * (z.real() - c.dc);
        audio[i] = z.real() - c.dc;
      }
      break;
    case Mode::FM:
      freqdem_demodulate_block(c.fm, d, static_cast<unsigned>(n), audio);
      FNarrowSquelch->Process(audio, n);
      break;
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
    case Mode::WFM: break;  // its own path, above
  }
  return SquelchAndVolume(audio, n);
}

double ChannelReceiver::NoiseDb() const {
  return (FSettings.mode == Mode::WFM && FWideSquelch ? *FWideSquelch : *FNarrowSquelch).NoiseDb();
}

size_t ChannelReceiver::SquelchAndVolume(float* audio, size_t n) {
  if (FSettings.mode == Mode::FM)
    FSquelchOpen = FNarrowSquelch->Open();
  else if (FSettings.mode == Mode::WFM && FWideSquelch)
    FSquelchOpen = FWideSquelch->Open();
  else
    FSquelchOpen = !(FPowerDbfs < FSettings.squelchDbfs);
  const float gain = FSquelchOpen ? FSettings.volume : 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const float v = audio[i] * gain;
    audio[i] = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : (v == v ? v : 0.0f));
  }
  return n;
}

}  // namespace radio
