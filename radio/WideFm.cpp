#include "radio/WideFm.h"

#include "radio/Filters.h"
#include "radio/NoiseSquelch.h"

// liquid-dsp takes std::complex<float> as its complex type when <complex>
// comes first.
#include <complex>
//
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace radio {

namespace {

constexpr double kAudio = 48000;
constexpr float kStopBandDb = 100;
// The stage rate: at least this, so that +-100 kHz pass and what folds back
// lands outside them.
constexpr double kStageRate = 300000;
// The audio band's low-pass: flat to 15 kHz, 100 dB down from 18.5 kHz
// (below the pilot).
constexpr double kAudioPassHz = 15000, kAudioStopHz = 18500;

// The first stage's factor: the stage rate stays at kStageRate or above.
unsigned StageDecimation(double inputRate) { return std::max(1u, static_cast<unsigned>(inputRate / kStageRate)); }

}  // namespace

size_t WideFm::MaxAudioFor(double inputRate, size_t maxBlock) {
  if (!(inputRate >= kMinRate)) return 0;
  const double decimation = StageDecimation(inputRate);
  const double stageMax = std::floor(static_cast<double>(maxBlock) / decimation) + 3;
  // Either resampler: at most twice the ratio's share, and a rational one's
  // whole block of P beyond.
  return 16 + 2 * AudioRatio::kMaxPhases +
         static_cast<size_t>(std::ceil(2 * kAudio * stageMax * decimation / inputRate));
}

struct WideFm::Stages {
  firdecim_crcf decimator = nullptr;
  unsigned decimation = 1;
  std::vector<Sample> in;  // the decimator's input: its carry, then the block
  size_t carry = 0;
  std::vector<Sample> stage;
  freqdem demod = nullptr;
  std::vector<float> baseband;  // the discriminator's output, with the resampler's carry in front
  size_t audioCarry = 0;
  float deemphasis = 1, held = 0;  // the one-pole's weight and state
  rresamp_rrrf rational = nullptr;
  resamp_rrrf arbitrary = nullptr;
  unsigned interp = 1, decim = 1;
  double ratio = 1;

  ~Stages() {
    if (decimator) firdecim_crcf_destroy(decimator);
    if (demod) freqdem_destroy(demod);
    if (rational) rresamp_rrrf_destroy(rational);
    if (arbitrary) resamp_rrrf_destroy(arbitrary);
  }
};

WideFm::WideFm(double inputRate, size_t maxBlock)
    : FStages(std::make_unique<Stages>()), FInputRate(inputRate), FStageRate(inputRate), FMaxBlock(maxBlock) {
  if (!(inputRate >= kMinRate)) throw std::invalid_argument("wide FM needs a sample rate of at least 100 kS/s");
  Stages& s = *FStages;
  s.decimation = StageDecimation(inputRate);
  FStageRate = inputRate / s.decimation;
  s.in.resize(maxBlock + s.decimation);
  s.stage.resize(maxBlock / s.decimation + 2);
  s.demod = freqdem_create(static_cast<float>(kDeviationHz / FStageRate));

  // The audio: a low-pass at the stage rate and the change to 48 kHz in one
  // filter bank, rational where the ratio is simple.
  s.ratio = kAudio / FStageRate;
  const AudioRatio ratio = AudioRatioOf(inputRate, s.decimation);
  const unsigned p = ratio.p, q = ratio.q;
  const double cutoff = (kAudioPassHz + kAudioStopHz) / 2, transition = kAudioStopHz - kAudioPassHz;
  if (p > 0) {
    const double protoRate = p * FStageRate;
    const auto m = std::max(
        4u, static_cast<unsigned>(std::ceil((kStopBandDb - 7.95) / (14.26 * transition / protoRate) / (2.0 * p))));
    std::vector<float> h = KaiserLowPass(2 * p * m, cutoff / protoRate, kStopBandDb);
    for (float& v : h) v *= static_cast<float>(p);
    s.rational = rresamp_rrrf_create(p, q, m, h.data());
    rresamp_rrrf_set_scale(s.rational, 1.0f);
    s.interp = p;
    s.decim = q;
  } else {
    const auto m = static_cast<unsigned>(std::ceil((kStopBandDb - 7.95) / (14.26 * transition / FStageRate) / 2));
    s.arbitrary = resamp_rrrf_create(static_cast<float>(s.ratio), std::max(m, 4u),
                                     static_cast<float>(cutoff / FStageRate), kStopBandDb, 256);
  }
  s.baseband.resize(s.stage.size() + s.decim);
  Configure(kDefaultBandwidthHz, 50);
}

WideFm::~WideFm() = default;

void WideFm::Configure(double bandwidthHz, double deemphasisUs) {
  Stages& s = *FStages;
  // At most 80 % of the stage rate: what folds back then lands outside.
  const double bw = std::isnan(bandwidthHz) ? std::min(kDefaultBandwidthHz, 0.8 * FStageRate)
                                            : std::clamp(bandwidthHz, 50000.0, std::max(50000.0, 0.8 * FStageRate));
  if (bw != FBandwidth && s.decimation > 1) {
    // Pass +-bw/2; stop from the stage rate less bw/2 on, where what folds
    // back would land in the channel.
    const double df = std::max((FStageRate - bw) / FInputRate, 0.01);
    unsigned n = estimate_req_filter_len(static_cast<float>(df), kStopBandDb);
    n = std::max(n, 2 * s.decimation + 1);
    std::vector<float> h = KaiserLowPass(n, 0.5 / s.decimation, kStopBandDb);
    if (s.decimator) firdecim_crcf_destroy(s.decimator);
    s.decimator = firdecim_crcf_create(s.decimation, h.data(), n);
    s.carry = 0;
  }
  FBandwidth = bw;
  const double tau = std::isnan(deemphasisUs) ? 50e-6 : std::clamp(deemphasisUs, 0.0, 1000.0) * 1e-6;
  s.deemphasis = tau > 0 ? static_cast<float>(1 - std::exp(-1 / (tau * FStageRate))) : 1.0f;
}

size_t WideFm::MaxAudio() const {
  const Stages& s = *FStages;
  const size_t stageMax = s.stage.size();
  if (s.rational) return (stageMax + s.decim) / s.decim * s.interp + s.interp;
  return 16 + static_cast<size_t>(std::ceil(2 * s.ratio * static_cast<double>(stageMax + 1)));
}

size_t WideFm::Process(const Sample* mixed, size_t count, float* audio, double* powerDbfs, double* phaseDegrees,
                       NoiseSquelch* squelch) {
  Stages& s = *FStages;
  count = std::min(count, FMaxBlock);
  const Sample* stage = mixed;
  size_t n = count;
  if (s.decimator) {
    std::copy(mixed, mixed + count, s.in.begin() + static_cast<std::ptrdiff_t>(s.carry));
    const size_t total = s.carry + count;
    n = total / s.decimation;
    if (n) firdecim_crcf_execute_block(s.decimator, s.in.data(), static_cast<unsigned>(n), s.stage.data());
    s.carry = total - n * s.decimation;
    if (s.carry) std::memmove(s.in.data(), s.in.data() + n * s.decimation, s.carry * sizeof(Sample));
    stage = s.stage.data();
  }
  if (n == 0) return 0;

  double power = 0;
  for (size_t i = 0; i < n; ++i) power += std::norm(stage[i]);
  *powerDbfs = 10 * std::log10(std::max(power / static_cast<double>(n), 1e-20));
  *phaseDegrees = std::arg(stage[n - 1]) * (180 / std::numbers::pi);

  float* base = s.baseband.data() + s.audioCarry;
  freqdem_demodulate_block(s.demod, const_cast<Sample*>(stage), static_cast<unsigned>(n), base);
  if (squelch) squelch->Process(base, n);
  const float w = s.deemphasis;
  for (size_t i = 0; i < n; ++i) {
    s.held += w * (base[i] - s.held);
    base[i] = s.held;
  }

  if (s.rational) {
    const size_t total = s.audioCarry + n, blocks = total / s.decim;
    if (blocks) rresamp_rrrf_execute_block(s.rational, s.baseband.data(), static_cast<unsigned>(blocks), audio);
    s.audioCarry = total - blocks * s.decim;
    if (s.audioCarry)
      std::memmove(s.baseband.data(), s.baseband.data() + blocks * s.decim, s.audioCarry * sizeof(float));
    return blocks * s.interp;
  }
  unsigned written = 0;
  resamp_rrrf_execute_block(s.arbitrary, base, static_cast<unsigned>(n), audio, &written);
  return written;
}

}  // namespace radio
