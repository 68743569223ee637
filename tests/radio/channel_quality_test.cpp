// The channel as a listener judges it: the AGC through level steps, the
// synchronous detector's distortion and lock, measured on signals made here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestSignals.h"
#include "radio/Agc.h"
#include "radio/Channel.h"

namespace {

using radio::AgcSpeed;
using radio::ChannelReceiver;
using radio::ChannelSettings;
using radio::Mode;
using radio::Sample;
using namespace radio_test;

constexpr double kRate = 96000;
constexpr double kAudio = ChannelReceiver::kAudioRate;
constexpr size_t kBlock = 4096;

std::vector<float> Listen(ChannelReceiver& rx, const std::vector<Sample>& signal) {
  std::vector<float> audio, out(rx.MaxAudio());
  for (size_t at = 0; at < signal.size(); at += kBlock) {
    const size_t got = rx.Process(signal.data() + at, std::min(kBlock, signal.size() - at), out.data());
    audio.insert(audio.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(got));
  }
  return audio;
}

double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

// The audio's RMS in windows of `ms` milliseconds.
std::vector<double> WindowRms(const std::vector<float>& audio, double ms) {
  const auto w = static_cast<size_t>(ms * kAudio / 1000);
  std::vector<double> out;
  for (size_t at = 0; at + w <= audio.size(); at += w) {
    double sum = 0;
    for (size_t i = at; i < at + w; ++i) sum += static_cast<double>(audio[i]) * audio[i];
    out.push_back(std::sqrt(sum / static_cast<double>(w)));
  }
  return out;
}

// A station whose level steps by `stepDb` half a second in (a strong
// station keying up, or tuning onto one): the fast AGC brings the audio
// within 3 dB of its final level within 100 ms, never lets it fall more than
// 10 dB below that level after the first 20 ms, and clips nothing beyond the
// first 5 ms after the step.
TEST(ChannelAgcSteps, LevelStepsAreFollowedWithoutDropoutOrClipping) {
  for (const double stepDb : {20.0, 40.0, 60.0, -40.0}) {
    SCOPED_TRACE("step of " + std::to_string(stepDb) + " dB");
    const double before = stepDb > 0 ? 1e-3 : 0.5;  // -60 dBFS, or -6 dBFS
    const double after = before * std::pow(10, stepDb / 20);
    const size_t stepAt = static_cast<size_t>(0.5 * kRate), total = static_cast<size_t>(1.2 * kRate);
    std::vector<Sample> signal = AmTone(kRate, 0, before, 0.5, 1000, stepAt);
    const std::vector<Sample> loud = AmTone(kRate, 0, after, 0.5, 1000, total - stepAt);
    signal.insert(signal.end(), loud.begin(), loud.end());

    ChannelReceiver rx(kRate, kBlock);
    ChannelSettings s;
    s.mode = Mode::AM;
    s.bandwidthHz = 8000;
    s.agc = AgcSpeed::Fast;
    s.volume = 1.0f;
    rx.Configure(s);
    const std::vector<float> audio = Listen(rx, signal);

    const double windowMs = 5;
    const std::vector<double> rms = WindowRms(audio, windowMs);
    const size_t step = static_cast<size_t>(500 / windowMs);
    double final = 0;
    for (size_t k = rms.size() - 40; k < rms.size(); ++k) final += rms[k] / 40;
    ASSERT_GT(final, 0.05) << "the AGC brings the station to a usable level";
    for (size_t k = step; k < rms.size(); ++k) {
      const double t = (static_cast<double>(k - step) + 1) * windowMs;  // ms after the step, at the window's end
      const double db = Db(rms[k] / final);
      if (t > 20) {
        EXPECT_GT(db, -10) << "at " << t << " ms";
      }
      if (t > 100) {
        EXPECT_NEAR(db, 0, 3) << "at " << t << " ms";
      }
    }
    const size_t clipFrom = stepAt / 2 + static_cast<size_t>(0.005 * kAudio);
    size_t clipped = 0;
    for (size_t i = clipFrom; i < audio.size(); ++i) clipped += std::fabs(audio[i]) >= 0.999f;
    EXPECT_EQ(clipped, 0u);
  }
}

// One absurd sample (a float file's 1e30, say) is not heard: the audio
// around it keeps its level.
TEST(ChannelAgcSteps, OneAbsurdSampleChangesNothingAudible) {
  for (const float absurd : {1e30f, 1e6f, 1000.0f, -5e4f}) {
    SCOPED_TRACE(absurd);
    std::vector<Sample> signal = AmTone(kRate, 0, 0.1, 0.5, 1000, static_cast<size_t>(1.0 * kRate));
    signal[static_cast<size_t>(0.5 * kRate)] = Sample(absurd, -absurd);
    ChannelReceiver rx(kRate, kBlock);
    ChannelSettings s;
    s.bandwidthHz = 8000;
    s.volume = 1.0f;
    rx.Configure(s);
    const std::vector<double> rms = WindowRms(Listen(rx, signal), 5);
    const double level = rms[80];  // 400 ms, before the sample
    for (size_t k = 81; k < rms.size(); ++k) EXPECT_NEAR(Db(rms[k] / level), 0, 1) << "at " << k * 5 << " ms";
  }
}

// Total harmonic distortion of the tone at `hz` in the audio (from `skip`
// on): the 2nd to 6th harmonics' amplitude against the fundamental's.
double Thd(const std::vector<float>& audio, double hz, size_t skip) {
  const PowerSpectrum p = PowerOf(audio, skip);
  auto near = [&](double f) {
    double sum = 0;
    for (size_t k = 1; k < p.power.size(); ++k)
      if (std::abs(static_cast<double>(k) * kAudio / static_cast<double>(p.count) - f) <= 20) sum += p.power[k];
    return sum;
  };
  double harmonics = 0;
  for (int h = 2; h <= 6; ++h) harmonics += near(h * hz);
  return std::sqrt(harmonics / near(hz));
}

// The power within 20 Hz of `hz` against the power within 20 Hz of `ref`, in dB.
double RelativeDb(const std::vector<float>& audio, double hz, double ref, size_t skip) {
  const PowerSpectrum p = PowerOf(audio, skip);
  double a = 0, b = 0;
  for (size_t k = 1; k < p.power.size(); ++k) {
    const double f = static_cast<double>(k) * kAudio / static_cast<double>(p.count);
    if (std::abs(f - hz) <= 20) a += p.power[k];
    if (std::abs(f - ref) <= 20) b += p.power[k];
  }
  return 10 * std::log10(std::max(a, 1e-30) / std::max(b, 1e-30));
}

// A carrier and one side band (a transmitter's single side band with full
// carrier, or a double side band station whose other side has faded): the
// envelope is not the modulation, so an envelope detector distorts it; the
// synchronous detector, whose reference is the carrier alone, does not.
std::vector<Sample> CarrierAndUpperTone(double carrierHz, double toneHz, size_t n) {
  std::vector<Sample> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = std::polar(0.3f, static_cast<float>(kTwoPi * carrierHz * t)) +
           std::polar(0.15f, static_cast<float>(kTwoPi * (carrierHz + toneHz) * t));
  }
  return s;
}

ChannelSettings Ecss(radio::SideBand side = radio::SideBand::Both) {
  ChannelSettings s;
  s.mode = Mode::ECSS;
  s.bandwidthHz = 8000;
  s.volume = 1.0f;
  s.ecssSideBand = side;
  return s;
}

TEST(ChannelSynchronousAm, CarrierAndOneSideBandIsNotDistorted) {
  const std::vector<Sample> signal = CarrierAndUpperTone(0, 1000, static_cast<size_t>(1.0 * kRate));
  const size_t skip = static_cast<size_t>(0.3 * kAudio);
  for (const radio::SideBand side : {radio::SideBand::Both, radio::SideBand::Upper}) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Ecss(side));
    const std::vector<float> audio = Listen(rx, signal);
    EXPECT_LT(Thd(audio, 1000, skip), 0.01) << "side band " << static_cast<int>(side);
    EXPECT_GT(ToneShare(audio, kAudio, 1000, skip), 0.99);
  }
  // The envelope of the same signal is far from a sine.
  ChannelReceiver am(kRate, kBlock);
  ChannelSettings s = Ecss();
  s.mode = Mode::AM;
  am.Configure(s);
  EXPECT_GT(Thd(Listen(am, signal), 1000, skip), 0.05) << "the envelope detector distorts it";
}

// A carrier 50 Hz off the tuning is pulled in within 200 ms: from then on
// no beat is heard, only the modulation.
TEST(ChannelSynchronousAm, LocksOnACarrierFiftyHertzOffWithin200Ms) {
  for (const double offset : {50.0, -50.0}) {
    SCOPED_TRACE(offset);
    const std::vector<Sample> signal = AmTone(kRate, offset, 0.3, 0.5, 1000, static_cast<size_t>(1.2 * kRate));
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Ecss());
    const std::vector<float> audio = Listen(rx, signal);
    const size_t from = static_cast<size_t>(0.2 * kAudio);
    EXPECT_LT(RelativeDb(audio, std::abs(offset), 1000, from), -40) << "a beat with the carrier";
    EXPECT_LT(Thd(audio, 1000, from), 0.01);
  }
}

// With one side band chosen, a station on the other side is not heard.
TEST(ChannelSynchronousAm, OneSideBandLeavesTheOtherSideOut) {
  const size_t n = static_cast<size_t>(1.0 * kRate);
  std::vector<Sample> signal = CarrierAndUpperTone(0, 1000, n);
  const std::vector<Sample> below = Tone(kRate, -2500, 0.15, n);  // an interferer below the carrier
  for (size_t i = 0; i < n; ++i) signal[i] += below[i];
  const size_t skip = static_cast<size_t>(0.3 * kAudio);
  ChannelReceiver upper(kRate, kBlock), both(kRate, kBlock);
  upper.Configure(Ecss(radio::SideBand::Upper));
  both.Configure(Ecss(radio::SideBand::Both));
  EXPECT_GT(RelativeDb(Listen(both, signal), 2500, 1000, skip), -6) << "both side bands hear it";
  EXPECT_LT(RelativeDb(Listen(upper, signal), 2500, 1000, skip), -50) << "the upper side band alone does not";
}

// A tone whose phase is reduced in double precision before it becomes a
// float: a float phase that grows with time gives the tone phase noise of
// its own, spurs near -60 dBc that are no fault of the receiver.
std::vector<Sample> PureTone(double rate, double hz, double a, size_t n) {
  std::vector<Sample> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double phase = std::remainder(kTwoPi * hz * static_cast<double>(i) / rate, kTwoPi);
    s[i] = Sample(static_cast<float>(a * std::cos(phase)), static_cast<float>(a * std::sin(phase)));
  }
  return s;
}

// The strongest line of the audio's spectrum (from `skip` on), as power.
double StrongestLine(const std::vector<float>& audio, size_t skip) {
  const PowerSpectrum p = PowerOf(audio, skip);
  double most = 0;
  for (size_t k = 2; k < p.power.size(); ++k) most = std::max(most, p.power[k]);
  return most;
}

// Adjacent stations: a carrier 10 or 20 kHz either side of the tuning
// leaves no line in the audio above -90 dBc at any of the rates receivers
// deliver (the rate change's aliases and images, and the filters' leakage).
TEST(ChannelSpurs, AdjacentCarriersLeaveNoLineAboveMinus90Dbc) {
  for (const double rate : {250e3, 1.024e6, 2.048e6, 2.4e6, 3.2e6}) {
    ChannelSettings s;
    s.mode = Mode::USB;
    s.bandwidthHz = 2800;
    s.agc = AgcSpeed::Off;
    s.volume = 1.0f;
    const size_t n = static_cast<size_t>(0.3 * rate), skip = static_cast<size_t>(0.1 * kAudio);
    ChannelReceiver tuned(rate, kBlock);
    tuned.Configure(s);
    const double carrier = StrongestLine(Listen(tuned, PureTone(rate, 1000, 0.5, n)), skip);
    for (const double offset : {10e3, -10e3, 20e3, -20e3}) {
      ChannelReceiver rx(rate, kBlock);
      rx.Configure(s);
      const double spur = StrongestLine(Listen(rx, PureTone(rate, offset, 0.5, n)), skip);
      EXPECT_LT(10 * std::log10(std::max(spur, 1e-30) / carrier), -90)
          << "at " << rate << " S/s, a carrier " << offset << " Hz off";
    }
  }
}

ChannelSettings AtDefaultWidth(Mode mode) {
  ChannelSettings s;
  s.mode = mode;
  s.bandwidthHz = radio::DefaultBandwidthHz(mode);
  s.volume = 1.0f;
  return s;
}

// Narrow FM at its default width takes 5 kHz of deviation cleanly (a tone
// of 1 kHz, and speech's lower tones).
TEST(ChannelFm, NarrowFmTakesFiveKilohertzDeviationCleanly) {
  for (const double audioHz : {400.0, 1000.0}) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(AtDefaultWidth(Mode::FM));
    const std::vector<float> audio = Listen(rx, FmTone(kRate, 0, 0.3, 5000, audioHz, static_cast<size_t>(kRate)));
    const size_t skip = static_cast<size_t>(0.2 * kAudio);
    EXPECT_LT(Thd(audio, audioHz, skip), 0.01) << audioHz << " Hz";
    size_t clipped = 0;
    for (size_t i = skip; i < audio.size(); ++i) clipped += std::fabs(audio[i]) >= 0.999f;
    EXPECT_EQ(clipped, 0u) << audioHz << " Hz";
  }
}

// The audio response at the default widths: AM to 3 kHz and SSB to 2.4 kHz
// within 3 dB of its level at 1 kHz.
TEST(ChannelResponse, DefaultWidthsPassTheVoiceBand) {
  const struct {
    Mode mode;
    double lowHz, highHz;
  } cases[] = {{Mode::AM, 200, 3000}, {Mode::ECSS, 200, 3000}, {Mode::USB, 300, 2400}, {Mode::LSB, 300, 2400}};
  for (const auto& c : cases) {
    auto level = [&](double hz) {
      ChannelReceiver rx(kRate, kBlock);
      ChannelSettings s = AtDefaultWidth(c.mode);
      s.agc = AgcSpeed::Off;
      rx.Configure(s);
      const size_t n = static_cast<size_t>(0.5 * kRate);
      const double side = c.mode == Mode::LSB ? -hz : hz;
      const std::vector<Sample> signal = c.mode == Mode::AM || c.mode == Mode::ECSS ? AmTone(kRate, 0, 0.5, 0.5, hz, n)
                                                                                    : PureTone(kRate, side, 0.2, n);
      return Rms(Listen(rx, signal), static_cast<size_t>(0.2 * kAudio));
    };
    const double ref = level(1000);
    for (const double hz : {c.lowHz, c.highHz}) {
      EXPECT_NEAR(Db(level(hz) / ref), 0, 3) << radio::ModeName(c.mode) << " at " << hz << " Hz";
    }
  }
}

// Broadcast FM: a tone of `audioHz` through the transmitter's pre-emphasis
// (time constant `tauUs`), at `hz` in the band; `deviationHz` is the tone's
// deviation before the pre-emphasis raises it (its peak is that times
// sqrt(1 + (w tau)^2)).
double PreEmphasis(double audioHz, double tauUs) {
  const double wt = kTwoPi * audioHz * tauUs * 1e-6;
  return std::sqrt(1 + wt * wt);
}
std::vector<Sample> BroadcastFm(double rate, double hz, double deviationHz, double audioHz, double tauUs, size_t n) {
  // Pre-emphasis of sin(wt): sin(wt) + w tau cos(wt).
  const double w = kTwoPi * audioHz, wt = w * tauUs * 1e-6, scale = deviationHz;
  std::vector<Sample> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The phase: the carrier's, plus 2 pi times the deviation's integral.
    const double phase = kTwoPi * hz * t + kTwoPi * scale * (-std::cos(w * t) + wt * std::sin(w * t)) / w;
    const double p = std::remainder(phase, kTwoPi);
    s[i] = Sample(static_cast<float>(0.3 * std::cos(p)), static_cast<float>(0.3 * std::sin(p)));
  }
  return s;
}

// SINAD of the tone at `hz`: all the audio's power against what is not the
// tone, in the audio band (50 Hz .. 15 kHz).
double SinadDb(const std::vector<float>& audio, double hz, size_t skip) {
  const PowerSpectrum p = PowerOf(audio, skip);
  double tone = 0, rest = 0;
  for (size_t k = 1; k < p.power.size(); ++k) {
    const double f = static_cast<double>(k) * kAudio / static_cast<double>(p.count);
    if (f < 50 || f > 15000) continue;
    (std::abs(f - hz) <= 20 ? tone : rest) += p.power[k];
  }
  return 10 * std::log10((tone + rest) / std::max(rest, 1e-30));
}

ChannelSettings WideFmSettings(double deemphasisUs = 50) {
  ChannelSettings s;
  s.mode = Mode::WFM;
  s.bandwidthHz = radio::DefaultBandwidthHz(Mode::WFM);
  s.deemphasisUs = deemphasisUs;
  s.volume = 1.0f;
  return s;
}

// A broadcast station at 75 kHz deviation with 50 us pre-emphasis: clean
// mono audio, no clipped sample, at the rates receivers deliver; a station
// 400 kHz away is not heard.
TEST(ChannelWideFm, BroadcastStationIsCleanAtFullDeviation) {
  for (const double rate : {250e3, 1.024e6, 2.4e6}) {
    SCOPED_TRACE(rate);
    const size_t n = static_cast<size_t>(0.5 * rate), skip = static_cast<size_t>(0.1 * kAudio);
    // 75 kHz at the peak, after the pre-emphasis.
    std::vector<Sample> signal = BroadcastFm(rate, 0, 75000 / PreEmphasis(1000, 50), 1000, 50, n);
    if (rate > 1e6) {
      const std::vector<Sample> other = BroadcastFm(rate, 400e3, 75000 / PreEmphasis(3000, 50), 3000, 50, n);
      for (size_t i = 0; i < n; ++i) signal[i] += other[i];
    }
    ChannelReceiver rx(rate, kBlock);
    rx.Configure(WideFmSettings());
    ASSERT_EQ(rx.Settings().mode, Mode::WFM);
    const std::vector<float> audio = Listen(rx, signal);
    ASSERT_GT(audio.size(), static_cast<size_t>(0.45 * kAudio));
    EXPECT_GT(SinadDb(audio, 1000, skip), 40);
    size_t clipped = 0;
    for (size_t i = skip; i < audio.size(); ++i) clipped += std::fabs(audio[i]) >= 0.999f;
    EXPECT_EQ(clipped, 0u);
    EXPECT_GT(Rms(audio, skip), 0.3) << "full deviation is a strong audio level";
  }
}

// De-emphasis matches the transmitter's: the pre-emphasised treble comes
// out at the level of the bass (50 or 75 us); without it the treble is loud.
TEST(ChannelWideFm, DeemphasisUndoesThePreEmphasis) {
  const double rate = 1.024e6;
  const size_t n = static_cast<size_t>(0.4 * rate), skip = static_cast<size_t>(0.1 * kAudio);
  for (const double tau : {50.0, 75.0}) {
    auto level = [&](double hz, double deemphasis) {
      ChannelReceiver rx(rate, kBlock);
      rx.Configure(WideFmSettings(deemphasis));
      return Rms(Listen(rx, BroadcastFm(rate, 0, 15000, hz, tau, n)), skip);
    };
    EXPECT_NEAR(Db(level(10000, tau) / level(400, tau)), 0, 1) << tau << " us";
    EXPECT_GT(Db(level(10000, 0) / level(400, 0)), 8) << "no de-emphasis: the treble stays raised";
  }
}

TEST(ChannelWideFm, BelowItsRateWideFmIsNarrowFm) {
  ChannelReceiver rx(48000, kBlock);
  rx.Configure(WideFmSettings());
  EXPECT_EQ(rx.Settings().mode, Mode::FM);
  EXPECT_EQ(radio::ParseMode("wfm"), Mode::WFM);
}

TEST(ChannelAgcSteps, SpeedsHaveNames) {
  for (const AgcSpeed s : {AgcSpeed::Off, AgcSpeed::Fast, AgcSpeed::Medium, AgcSpeed::Slow}) {
    EXPECT_EQ(radio::ParseAgcSpeed(radio::AgcSpeedName(s)), s);
  }
  EXPECT_EQ(radio::ParseAgcSpeed("FAST"), AgcSpeed::Fast);
  EXPECT_EQ(radio::ParseAgcSpeed("quick"), std::nullopt);
}

}  // namespace
