// The channel receiver on signals it makes itself: what each demodulator
// gives, the side bands, the power meter, the squelch, tuning by offset,
// settings out of range and the input rates.

#include "radio/Channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "radio/TestSignals.h"

using radio::AgcSpeed;
using radio::ChannelReceiver;
using radio::ChannelSettings;
using radio::Mode;
using radio::Sample;
using radio_test::AmTone;
using radio_test::DominantFrequency;
using radio_test::FmTone;
using radio_test::Rms;
using radio_test::Tone;

namespace {

// Offsets reach plus or minus 48000 Hz at this rate, half of it, which the clamping cases below
// rely on.
constexpr double kRate = 96000;
constexpr double kAudio = ChannelReceiver::kAudioRate;
// The block size most receivers here are built with. It also sets how much audio one call can
// give, so Receive must not be handed a larger block than its receiver was built for.
constexpr size_t kBlock = 4096;
// The AGC and the filters settle within this much audio.
constexpr size_t kSettle = static_cast<size_t>(0.2 * kAudio);

// Volume is 1 so that measured levels compare directly with computed ones, without a factor. Pass
// agc = false where a test measures level or rejection, because the AGC would lift a weak result
// back up and hide the loss.
ChannelSettings Settings(Mode mode, double bandwidth = 6000, bool agc = true) {
  ChannelSettings s;
  s.mode = mode;
  s.bandwidthHz = bandwidth;
  s.agc = agc ? AgcSpeed::Medium : AgcSpeed::Off;
  s.volume = 1.0f;
  return s;
}

// Runs the whole signal through in blocks; checks each block's audio fits
// MaxAudio and is within -1 .. 1.
std::vector<float> Receive(ChannelReceiver& rx, const std::vector<Sample>& signal, size_t block = kBlock) {
  std::vector<float> audio;
  // Allocated once and overwritten by each call, so the audio is copied out before the next block
  // is processed.
  std::vector<float> out(rx.MaxAudio());
  for (size_t at = 0; at < signal.size(); at += block) {
    // The last block may be short: 0.3 s at 96 kHz is 28800 samples, seven blocks of 4096 and one
    // of 128.
    const size_t n = std::min(block, signal.size() - at);
    // The count returned can be 0 when a block is too small to complete an audio sample, so just
    // the first `got` values of `out` are new.
    const size_t got = rx.Process(signal.data() + at, n, out.data());
    EXPECT_LE(got, rx.MaxAudio());
    audio.insert(audio.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(got));
  }
  for (float v : audio) {
    // Both comparisons are false for a NaN, so this form catches NaN as well as values beyond the
    // range. The loop stops at the first bad sample to keep one fault from filling the log.
    EXPECT_TRUE(v >= -1.0f && v <= 1.0f) << v;
    if (!(v >= -1.0f && v <= 1.0f)) break;
  }
  return audio;
}

// For amplitude ratios, not powers. The lower bound turns a ratio of 0 into -240 dB where the
// logarithm would give minus infinity.
double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

// The power of AmTone(a, m) with both side bands in the channel, in dBFS.
double AmPowerDb(double a, double m) { return 20 * std::log10(a / (1 + m)) + 10 * std::log10(1 + m * m / 2); }

}  // namespace

TEST(ChannelModes, NamesAreTheModesOwn) {
  const struct {
    Mode mode;
    const char* name;
  } names[] = {{Mode::AM, "AM"},   {Mode::ECSS, "ECSS"}, {Mode::FM, "FM"},  {Mode::LSB, "LSB"},
               {Mode::USB, "USB"}, {Mode::CW, "CW"},     {Mode::DRM, "DRM"}};
  for (const auto& n : names) {
    EXPECT_STREQ(radio::ModeName(n.mode), n.name);
    // Read back from the name, in any case.
    EXPECT_EQ(radio::ParseMode(n.name), n.mode) << n.name;
    std::string lower = n.name;
    // std::tolower is undefined for negative values other than EOF, hence the step through
    // unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(radio::ParseMode(lower), n.mode) << lower;
  }
  // The whole text has to match: a prefix, an extra letter or a trailing space is refused, and so
  // is empty text.
  for (const char* bad : {"", "SAM", "A", "AMM", "usb "}) EXPECT_FALSE(radio::ParseMode(bad).has_value()) << bad;
}

TEST(ChannelDemodulators, EachModeGivesTheToneItCarries) {
  // 0.6 s gives about 28800 audio samples. Skipping kSettle, 9600 of them, leaves 0.4 s to measure
  // the frequency on.
  const size_t n = static_cast<size_t>(0.6 * kRate);
  const struct {
    const char* what;
    Mode mode;
    double bandwidth;
    std::vector<Sample> signal;
    // The tone in the audio, not in the input. AM, ECSS and FM give the modulation wherever the
    // carrier sits, a side band gives the distance from the tuning, and CW adds its pitch of 700
    // Hz, so a carrier 100 Hz up is heard at 800 Hz.
    double expectedHz;
  } cases[] = {
      {"AM, 1 kHz at 80 %", Mode::AM, 6000, AmTone(kRate, 0, 0.5, 0.8, 1000, n), 1000},
      {"AM, 400 Hz at 30 %, weak", Mode::AM, 6000, AmTone(kRate, 0, 0.01, 0.3, 400, n), 400},
      {"ECSS on AM", Mode::ECSS, 6000, AmTone(kRate, 0, 0.5, 0.8, 1000, n), 1000},
      {"ECSS on AM 8 Hz off", Mode::ECSS, 6000, AmTone(kRate, 8, 0.5, 0.8, 1000, n), 1000},
      {"ECSS on AM 30 Hz below", Mode::ECSS, 6000, AmTone(kRate, -30, 0.2, 0.5, 700, n), 700},
      {"FM, 2 kHz deviation", Mode::FM, 6000, FmTone(kRate, 0, 0.5, 2000, 1000, n), 1000},
      {"FM, 5 kHz deviation, 1.5 kHz", Mode::FM, 12000, FmTone(kRate, 0, 0.3, 5000, 1500, n), 1500},
      {"USB, tone 1 kHz up", Mode::USB, 2700, Tone(kRate, 1000, 0.5, n), 1000},
      {"LSB, tone 1 kHz down", Mode::LSB, 2700, Tone(kRate, -1000, 0.5, n), 1000},
      {"USB, tone 2 kHz up", Mode::USB, 2700, Tone(kRate, 2000, 0.1, n), 2000},
      {"CW, carrier on the tuning", Mode::CW, 500, Tone(kRate, 0, 0.5, n), 700},
      {"CW, carrier 100 Hz up", Mode::CW, 500, Tone(kRate, 100, 0.5, n), 800},
  };
  for (const auto& c : cases) {
    // A new receiver for each case, so no AGC gain or detector lock carries over from the one
    // before.
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Settings(c.mode, c.bandwidth));
    const std::vector<float> audio = Receive(rx, c.signal);
    EXPECT_NEAR(DominantFrequency(audio, kAudio, kSettle), c.expectedHz, 5) << c.what;
    // The same limits serve inputs from 0.01 to 0.5 because the AGC evens them out. FM's level
    // comes from its deviation: 5 kHz in a 12 kHz channel peaks at 5/6, an RMS of 0.59, still
    // below the upper limit.
    EXPECT_GT(Rms(audio, kSettle), 0.05) << c.what;
    EXPECT_LT(Rms(audio, kSettle), 0.8) << c.what;
  }
}

TEST(ChannelDemodulators, EcssLocksOnACarrierOffTheTuning) {
  // Locked, the synchronous detector gives the same audio as on the tuning;
  // a detector that did not follow would beat at the offset and lose level
  // (3 dB on the average) or fade out.
  const size_t n = static_cast<size_t>(0.6 * kRate);
  // Longer than kSettle, to give the detector time to lock as well.
  const size_t skip = static_cast<size_t>(0.3 * kAudio);
  auto level = [&](double carrierHz) {
    ChannelReceiver rx(kRate, kBlock);
    // The AGC is off because it would make up for the very loss of level this test looks for.
    ChannelSettings s = Settings(Mode::ECSS, 6000, false);
    rx.Configure(s);
    return Rms(Receive(rx, AmTone(kRate, carrierHz, 0.5, 0.8, 1000, n)), skip);
  };
  const double reference = level(0);
  for (double hz : {3.0, -8.0, 20.0}) EXPECT_NEAR(Db(level(hz) / reference), 0, 0.3) << hz;
}

TEST(ChannelDemodulators, FmReadsTheDeviationAgainstHalfTheBandwidth) {
  // 2 kHz deviation in a 6 kHz channel: the audio peaks at 2/3 (times the
  // volume, 1 here), whatever the level.
  const size_t n = static_cast<size_t>(0.4 * kRate);
  // The two amplitudes are 25 dB apart, yet one expected level has to fit both.
  for (double amplitude : {0.9, 0.05}) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Settings(Mode::FM, 6000));
    const std::vector<float> audio = Receive(rx, FmTone(kRate, 0, amplitude, 2000, 1000, n));
    // 2000 / 3000 is a peak of 0.667, and a sine's RMS is its peak over the square root of 2, so
    // 0.471.
    EXPECT_NEAR(Rms(audio, kSettle), 2.0 / 3 / std::sqrt(2.0), 0.02) << amplitude;
  }
}

TEST(ChannelDemodulators, DrmIsSilentButMeasured) {
  ChannelReceiver rx(kRate, kBlock);
  rx.Configure(Settings(Mode::DRM, 10000));
  const std::vector<float> audio = Receive(rx, AmTone(kRate, 0, 0.5, 0.8, 1000, static_cast<size_t>(0.2 * kRate)));
  // Silence still comes as samples of value 0. Without this check the loop below would also pass
  // on no audio at all.
  ASSERT_FALSE(audio.empty());
  for (float v : audio) ASSERT_EQ(v, 0.0f);
  // The signal's average power is -9.92 dBFS by AmPowerDb, so the limit sits just under it.
  EXPECT_GT(rx.PowerDbfs(), -10);
}

TEST(ChannelSideBands, EachSideBandHearsItsOwnSideOnly) {
  // Without the AGC, which would lift what is left of the other side.
  const size_t n = static_cast<size_t>(0.3 * kRate);
  // With the AGC off there are just the filters to wait for, so 0.05 s is enough.
  const size_t skip = static_cast<size_t>(0.05 * kAudio);
  for (double hz : {1000.0, -1000.0, 2200.0, -600.0}) {
    double rms[2] = {};
    const Mode modes[2] = {Mode::USB, Mode::LSB};
    for (int m = 0; m < 2; ++m) {
      ChannelReceiver rx(kRate, kBlock);
      rx.Configure(Settings(modes[m], 2700, false));
      const std::vector<float> audio = Receive(rx, Tone(kRate, hz, 0.5, n));
      rms[m] = Rms(audio, skip);
      // True when the mode's side is the tone's side, index 0 being USB. For -600 Hz and LSB both
      // comparisons are false, which makes them equal, and the level is checked.
      if ((hz > 0) == (m == 0)) {
        EXPECT_NEAR(DominantFrequency(audio, kAudio, skip), std::fabs(hz), 5) << hz;
        // A complex tone of 0.5 gives a real one of 0.5 peak.
        EXPECT_NEAR(rms[m], 0.5 / std::sqrt(2.0), 0.01) << hz;
      }
    }
    const double heard = hz > 0 ? rms[0] : rms[1], rejected = hz > 0 ? rms[1] : rms[0];
    // 30 dB is an amplitude ratio of about 32. If the rejected side were exactly 0 the ratio would
    // be infinite, which passes too.
    EXPECT_GT(Db(heard / rejected), 30) << hz;
  }
}

TEST(ChannelPower, ReadsTheCarrierLevel) {
  const size_t n = static_cast<size_t>(0.1 * kRate);
  const struct {
    Mode mode;
    double hz;
  } where[] = {{Mode::AM, 0},      {Mode::AM, 1500}, {Mode::USB, 1200},
               {Mode::LSB, -2000}, {Mode::CW, 0},    {Mode::FM, -2000}};
  for (const auto& w : where)
    for (double amplitude : {1.0, 0.5, 0.1, 0.01, 0.001}) {
      ChannelReceiver rx(kRate, kBlock);
      rx.Configure(Settings(w.mode, 6000));
      // The audio is thrown away; what counts is the meter as the last block left it.
      Receive(rx, Tone(kRate, w.hz, amplitude, n));
      // A complex tone has a constant magnitude, so its power is the amplitude squared at any
      // moment: 1.0 reads 0 dBFS, 0.5 reads -6.02 and 0.001 reads -60.
      EXPECT_NEAR(rx.PowerDbfs(), Db(amplitude), 0.1) << radio::ModeName(w.mode) << " " << w.hz << " " << amplitude;
    }
}

TEST(ChannelPower, DoublingTheAmplitudeAddsSixDecibels) {
  const size_t n = static_cast<size_t>(0.1 * kRate);
  double power[2];
  for (int i = 0; i < 2; ++i) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Settings(Mode::AM, 6000));
    // Both runs have the same length and modulation phase, so the meter's last block covers the
    // same part of the tone and its ripple drops out of the difference.
    std::vector<Sample> signal = AmTone(kRate, 0, i ? 0.5 : 0.25, 0.5, 700, n);
    radio_test::AddNoise(signal, 1e-6, 5);
    Receive(rx, signal);
    power[i] = rx.PowerDbfs();
  }
  EXPECT_NEAR(power[1] - power[0], 6.02, 0.05);
}

TEST(ChannelPower, SilenceReadsTheFloorAndPhaseFollowsTheCarrier) {
  ChannelReceiver rx(kRate, kBlock);
  // Not configured first, so this runs on the default settings. Value-initialised samples are
  // exact zeros, and the meter must answer with its finite floor of -200, not minus infinity.
  Receive(rx, std::vector<Sample>(kBlock * 2));
  EXPECT_EQ(rx.PowerDbfs(), -200);
  // A carrier on the tuning with a fixed phase: the phase is that phase.
  for (double degrees : {0.0, 45.0, 90.0, -135.0, 170.0}) {
    ChannelReceiver r(kRate, kBlock);
    const float phi = static_cast<float>(degrees * std::numbers::pi / 180);
    // The same sample repeated is a carrier at 0 Hz, so its angle is the phase to be read. The
    // angles stay clear of 180 degrees, where a small error could flip the sign and spoil the
    // plain comparison.
    Receive(r, std::vector<Sample>(kBlock * 4, std::polar(0.5f, phi)));
    EXPECT_NEAR(r.PhaseDegrees(), degrees, 0.5);
  }
}

TEST(ChannelSquelch, ClosedBelowTheThresholdOpenAbove) {
  const size_t n = static_cast<size_t>(0.3 * kRate);
  // 0.018 is the envelope's peak: over 1 + 0.8 it leaves a carrier of 0.01. The side bands add 1.2
  // dB to that, hence the reading given below.
  const std::vector<Sample> signal = AmTone(kRate, 0, 0.018, 0.8, 1000, n);  // a -40 dBFS carrier
  const struct {
    double squelch;
    bool open;
  } cases[] = {{-30, false}, {-37, false}, {-41, true}, {-200, true}};  // it reads -38.8
  for (const auto& c : cases) {
    ChannelReceiver rx(kRate, kBlock);
    ChannelSettings s = Settings(Mode::AM);
    s.squelchDbfs = c.squelch;
    rx.Configure(s);
    const std::vector<float> audio = Receive(rx, signal);
    // Thresholds of -37 and -41 lie about 2 dB either side of the reading, so a meter or a squelch
    // wrong by more than that fails here.
    EXPECT_EQ(rx.SquelchOpen(), c.open) << c.squelch;
    // A closed squelch must give exact zeros, not merely quiet audio, so that side is compared for
    // equality.
    if (c.open)
      EXPECT_GT(Rms(audio, kSettle), 0.05) << c.squelch;
    else
      EXPECT_EQ(Rms(audio, kSettle), 0.0) << c.squelch;
  }
}

TEST(ChannelTuning, OffsetBringsTheChannelToTheTuning) {
  // A full-scale carrier 20 kHz above the centre.
  const size_t n = static_cast<size_t>(0.1 * kRate);
  const std::vector<Sample> carrier = Tone(kRate, 20000, 1.0, n);
  // Offsets of 19500 and 20500 leave the carrier 500 Hz from the tuning, inside the channel. The
  // offset of -20000 catches a mixer turning the wrong way, and 10000 leaves the carrier 10 kHz
  // out, beyond even the wider channel.
  const struct {
    double offset;
    double bandwidth;
    bool heard;
  } cases[] = {{20000, 3000, true}, {0, 3000, false},      {19500, 3000, true},
               {20500, 3000, true}, {-20000, 3000, false}, {10000, 6000, false}};
  for (const auto& c : cases) {
    ChannelReceiver rx(kRate, kBlock);
    ChannelSettings s = Settings(Mode::AM, c.bandwidth);
    s.offsetHz = c.offset;
    rx.Configure(s);
    Receive(rx, carrier);
    if (c.heard)
      EXPECT_NEAR(rx.PowerDbfs(), 0, 0.1) << c.offset;
    else
      EXPECT_LT(rx.PowerDbfs(), -40) << c.offset;
  }
  // And what it carries is heard.
  ChannelReceiver rx(kRate, kBlock);
  // The side bands lie 1 kHz either side of the carrier, so they fit the 3 kHz channel once the
  // offset has centred it.
  ChannelSettings s = Settings(Mode::AM, 3000);
  s.offsetHz = 20000;
  rx.Configure(s);
  const std::vector<float> audio = Receive(rx, AmTone(kRate, 20000, 1.0, 0.5, 1000, static_cast<size_t>(0.3 * kRate)));
  EXPECT_NEAR(DominantFrequency(audio, kAudio, static_cast<size_t>(0.1 * kAudio)), 1000, 5);
}

TEST(ChannelTuning, RetuningKeepsTheMixerPhase) {
  // Offsets that change block by block leave no steps in the mixer's
  // phase: half a hertz up and down in turn, over an even number of
  // blocks, ends at the phase of a receiver that stayed.
  const size_t n = kBlock * 8;
  const std::vector<Sample> signal = Tone(kRate, 5000, 0.5, n);
  ChannelReceiver steady(kRate, kBlock), moving(kRate, kBlock);
  ChannelSettings s = Settings(Mode::AM);
  s.offsetHz = 5000;
  steady.Configure(s);
  moving.Configure(s);
  std::vector<float> out(steady.MaxAudio());
  for (size_t at = 0, i = 0; at < n; at += kBlock, ++i) {
    // Both receivers write to the same buffer because the audio is not looked at here, just the
    // power and phase afterwards.
    steady.Process(signal.data() + at, kBlock, out.data());
    // A block lasts 42.7 ms, so half a hertz turns the phase by about 7.7 degrees. Even blocks
    // turn it one way and odd blocks turn it back, four of each.
    s.offsetHz = i % 2 ? 4999.5 : 5000.5;
    moving.Configure(s);
    moving.Process(signal.data() + at, kBlock, out.data());
  }
  EXPECT_NEAR(moving.PowerDbfs(), steady.PowerDbfs(), 0.1);
  // The remainder folds the difference into -180 .. 180: phases of 179.5 and -179.5 differ by 359
  // on paper but by 1 degree in fact.
  EXPECT_LT(std::fabs(std::remainder(moving.PhaseDegrees() - steady.PhaseDegrees(), 360.0)), 2);
}

TEST(ChannelSettingsCheck, ValuesOutOfRangeAreClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ChannelSettings defaults;
  // The rule behind the rows: a NaN becomes that field's default, while a number beyond the range,
  // infinities included, becomes the nearest limit. The values are positional: mode, offset,
  // bandwidth, CW pitch, AGC speed, squelch, volume; fields after these keep their defaults.
  const struct {
    const char* what;
    ChannelSettings in;
    ChannelSettings out;
  } cases[] = {
      {"NaN bandwidth",
       {Mode::USB, 0, nan, 700, AgcSpeed::Medium, -200, 0.5f},
       {Mode::USB, 0, 6000, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"negative bandwidth",
       {Mode::AM, 0, -5000, 700, AgcSpeed::Medium, -200, 0.5f},
       {Mode::AM, 0, 100, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"huge bandwidth",
       {Mode::AM, 0, 1e12, 700, AgcSpeed::Medium, -200, 0.5f},
       {Mode::AM, 0, 48000, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"infinite bandwidth",
       {Mode::FM, 0, inf, 700, AgcSpeed::Medium, -200, 0.5f},
       {Mode::FM, 0, 48000, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"huge offset",
       {Mode::AM, 1e9, 6000, 700, AgcSpeed::Medium, -200, 0.5f},
       {Mode::AM, 48000, 6000, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"huge negative offset",
       {Mode::AM, -inf, 6000, 700, AgcSpeed::Medium, -200, 0.5f},
       {Mode::AM, -48000, 6000, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"NaN offset",
       {Mode::AM, nan, 6000, 700, AgcSpeed::Medium, -200, 0.5f},
       {Mode::AM, 0, 6000, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"NaN pitch and squelch",
       {Mode::CW, 0, 500, nan, AgcSpeed::Medium, nan, 0.5f},
       {Mode::CW, 0, 500, 700, AgcSpeed::Medium, -200, 0.5f}},
      {"pitch and squelch beyond",
       {Mode::CW, 0, 500, -9, AgcSpeed::Medium, inf, 0.5f},
       {Mode::CW, 0, 500, 0, AgcSpeed::Medium, 200, 0.5f}},
      {"volume beyond",
       {Mode::AM, 0, 6000, 700, AgcSpeed::Medium, -1e9, 7.0f},
       {Mode::AM, 0, 6000, 700, AgcSpeed::Medium, -200, 1.0f}},
      {"NaN volume",
       {Mode::AM, 0, 6000, 700, AgcSpeed::Off, -200, std::numeric_limits<float>::quiet_NaN()},
       {Mode::AM, 0, 6000, 700, AgcSpeed::Off, -200, 0.5f}},
      {"unknown mode", {static_cast<Mode>(42), 0, 6000, 700, AgcSpeed::Medium, -200, 0.5f}, defaults},
      {"unknown AGC speed",
       {Mode::AM, 0, 6000, 700, static_cast<AgcSpeed>(9), -200, 0.5f},
       {Mode::AM, 0, 6000, 700, AgcSpeed::Medium, -200, 0.5f}},
  };
  const std::vector<Sample> signal = AmTone(kRate, 0, 0.5, 0.8, 1000, kBlock * 3);
  for (const auto& c : cases) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(c.in);
    // These are the settings in effect after clamping, not the ones passed in. Exact comparison
    // works because the results are limits or defaults, not computed values.
    const ChannelSettings& s = rx.Settings();
    EXPECT_EQ(s.mode, c.out.mode) << c.what;
    EXPECT_EQ(s.offsetHz, c.out.offsetHz) << c.what;
    EXPECT_EQ(s.bandwidthHz, c.out.bandwidthHz) << c.what;
    EXPECT_EQ(s.cwPitchHz, c.out.cwPitchHz) << c.what;
    EXPECT_EQ(s.agc, c.out.agc) << c.what;
    EXPECT_EQ(s.squelchDbfs, c.out.squelchDbfs) << c.what;
    EXPECT_EQ(s.volume, c.out.volume) << c.what;
    // And the receiver still works with them.
    const std::vector<float> audio = Receive(rx, signal);
    EXPECT_FALSE(audio.empty()) << c.what;
    // A NaN that slipped through into the filters or the mixer would show up here, or in Receive's
    // range check.
    EXPECT_TRUE(std::isfinite(rx.PowerDbfs())) << c.what;
  }
}

TEST(ChannelSettingsCheck, BadConstructionThrows) {
  // 999 is just under the lowest rate. NaN and infinity are in the list because a plain range
  // comparison is easily passed by one of them.
  for (double rate : {0.0, -48000.0, 999.0, 2e10, std::nan(""), HUGE_VAL})
    EXPECT_THROW(ChannelReceiver(rate, kBlock), std::invalid_argument) << rate;
  EXPECT_THROW(ChannelReceiver(kRate, 0), std::invalid_argument);
  // A block may not exceed 2^24 samples, and this is one more. Using size_t{1} makes the shift and
  // the sum in size_t.
  EXPECT_THROW(ChannelReceiver(kRate, (size_t{1} << 24) + 1), std::invalid_argument);
}

// A rate no receiver has is refused in the user's terms, with the limits
// the engine and the program document; the limits themselves are taken.
TEST(ChannelSettingsCheck, RateRefusalSaysWhatIsReceived) {
  struct Case {
    double rate;
    const char* message;
  };
  // Large rates are written out in full, without an exponent, and NaN has a message of its own
  // because there is no number to quote.
  for (const Case& c : {Case{999, "the sample rate of 999 samples a second is outside 1 kS/s .. 1 GS/s"},
                        Case{2e9, "the sample rate of 2000000000 samples a second is outside 1 kS/s .. 1 GS/s"},
                        Case{-1, "the sample rate of -1 samples a second is outside 1 kS/s .. 1 GS/s"},
                        Case{std::nan(""), "the sample rate is not a number (1 kS/s .. 1 GS/s are received)"}}) {
    // Caught by hand, not with EXPECT_THROW, because the text of the message is what is tested.
    // ADD_FAILURE records a rate that was taken and lets the other cases run.
    try {
      ChannelReceiver rx(c.rate, kBlock);
      ADD_FAILURE() << "took " << c.rate;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_NO_THROW(radio::CheckInputRate(radio::kMinInputRate));
  EXPECT_NO_THROW(radio::CheckInputRate(radio::kMaxInputRate));
  // The lowest rate is also tried on a real receiver; the highest is put to the check alone.
  EXPECT_NO_THROW(ChannelReceiver(radio::kMinInputRate, kBlock));
}

TEST(ChannelInput, BadSamplesAreSurvived) {
  ChannelReceiver rx(kRate, kBlock);
  rx.Configure(Settings(Mode::AM));
  std::vector<Sample> signal = AmTone(kRate, 0, 0.5, 0.8, 1000, static_cast<size_t>(0.8 * kRate));
  // All three bad samples fall in the first block, within 32 ms, which leaves over 0.7 s of good
  // signal to recover in. Receive also checks that no NaN reaches the audio meanwhile.
  signal[1000] = Sample(std::numeric_limits<float>::quiet_NaN(), 0);
  signal[2000] = Sample(0, std::numeric_limits<float>::infinity());
  signal[3000] = Sample(1e30f, -1e30f);
  const std::vector<float> audio = Receive(rx, signal);
  // Back to the signal once the bad samples have left the filters and the
  // AGC has come back from the huge one.
  EXPECT_NEAR(rx.PowerDbfs(), AmPowerDb(0.5, 0.8), 0.2);
  // The skip is counted back from the end, so just the last 0.2 s is examined.
  EXPECT_NEAR(DominantFrequency(audio, kAudio, audio.size() - static_cast<size_t>(0.2 * kAudio)), 1000, 10);
  EXPECT_GT(Rms(audio, audio.size() - static_cast<size_t>(0.1 * kAudio)), 0.05);
  // Null buffers and empty or oversized blocks.
  std::vector<float> out(rx.MaxAudio());
  // Each of these returns 0 without touching a buffer it was not given.
  EXPECT_EQ(rx.Process(nullptr, 10, out.data()), 0u);
  EXPECT_EQ(rx.Process(signal.data(), 10, nullptr), 0u);
  EXPECT_EQ(rx.Process(signal.data(), 0, out.data()), 0u);
  // Twice the agreed block size must still not write more than MaxAudio, since callers size their
  // buffer by it. The signal is long enough for all the samples offered.
  EXPECT_LE(rx.Process(signal.data(), 2 * kBlock, out.data()), rx.MaxAudio());
}

TEST(ChannelAgc, BringsStrongAndWeakSignalsToOneLevel) {
  const size_t n = static_cast<size_t>(0.5 * kRate);
  double rms[2];
  // A ratio of 300, or 49.5 dB. The AGC has to bring that within 1 dB, and with it off the full
  // 49.5 dB must show in the audio.
  const double amplitudes[2] = {0.9, 0.003};
  for (int i = 0; i < 2; ++i) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Settings(Mode::USB, 2700));
    rms[i] = Rms(Receive(rx, Tone(kRate, 1000, amplitudes[i], n)), kSettle);
  }
  EXPECT_NEAR(Db(rms[0] / rms[1]), 0, 1);
  // Without it the audio follows the signal.
  for (int i = 0; i < 2; ++i) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Settings(Mode::USB, 2700, false));
    rms[i] = Rms(Receive(rx, Tone(kRate, 1000, amplitudes[i], n)), kSettle);
  }
  EXPECT_NEAR(Db(rms[0] / rms[1]), Db(0.9 / 0.003), 0.2);
}

TEST(ChannelAgc, FullModulationStaysWellBelowClipping) {
  // At full volume, on a full-scale signal, after the AGC has settled.
  const size_t n = static_cast<size_t>(0.5 * kRate);
  const struct {
    const char* what;
    Mode mode;
    double bandwidth;
    std::vector<Sample> signal;
  } cases[] = {
      {"AM at 100 %", Mode::AM, 6000, AmTone(kRate, 0, 1.0, 1.0, 1000, n)},
      {"ECSS at 100 %", Mode::ECSS, 6000, AmTone(kRate, 0, 1.0, 1.0, 1000, n)},
      {"USB tone", Mode::USB, 2700, Tone(kRate, 1500, 1.0, n)},
      {"CW carrier", Mode::CW, 500, Tone(kRate, 0, 1.0, n)},
  };
  for (const auto& c : cases) {
    ChannelReceiver rx(kRate, kBlock);
    rx.Configure(Settings(c.mode, c.bandwidth));
    const std::vector<float> audio = Receive(rx, c.signal);
    float peak = 0;
    // The start is left out because the gain is still settling there.
    for (size_t i = kSettle; i < audio.size(); ++i) peak = std::max(peak, std::fabs(audio[i]));
    // 0.7 leaves about 3 dB below full scale. The lower limit catches an AGC that avoids clipping
    // by turning the audio down too far.
    EXPECT_LT(peak, 0.7f) << c.what;
    EXPECT_GT(peak, 0.2f) << c.what;
  }
}

TEST(ChannelAgc, VolumeScalesTheAudio) {
  const size_t n = static_cast<size_t>(0.4 * kRate);
  const std::vector<Sample> signal = AmTone(kRate, 0, 0.3, 0.8, 1000, n);
  double rms[3];
  const float volumes[3] = {1.0f, 0.5f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    ChannelReceiver rx(kRate, kBlock);
    ChannelSettings s = Settings(Mode::AM);
    s.volume = volumes[i];
    rx.Configure(s);
    rms[i] = Rms(Receive(rx, signal), kSettle);
  }
  // The AGC is on, so this also shows that volume acts after it: a change made ahead of the AGC
  // would be levelled out again.
  EXPECT_NEAR(rms[1] / rms[0], 0.5, 0.01);
  EXPECT_EQ(rms[2], 0.0);
}

TEST(ChannelRates, EveryInputRateGivesAudioAt48kHz) {
  // The rates lie below, at and above the audio rate, so both directions of rate change are
  // covered. Blocks such as 777 and 333 do not divide evenly, which shows up any sample lost or
  // repeated between calls.
  const struct {
    double rate;
    double seconds;
    size_t block;
  } cases[] = {{48000, 0.3, 1000}, {96000, 0.3, 4096}, {240000, 0.3, 777}, {2.4e6, 0.06, 16384},  {32000, 0.3, 333},
               {1e6, 0.1, 5000},   {2.4e6, 0.06, 1},   {8000, 0.3, 100},   {2.048e6, 0.05, 8192}, {10e6, 0.05, 65536}};
  for (const auto& c : cases) {
    if (c.block == 1 && c.rate > 1e6) {
      // One sample a call at a high rate: most calls give no audio at all.
      ChannelReceiver rx(c.rate, c.block);
      // Shortened to 0.01 s, since it takes one call a sample: 24000 calls here. Fifty input
      // samples make one of audio, so about 480 are expected.
      const size_t n = static_cast<size_t>(0.01 * c.rate);
      const std::vector<Sample> signal = Tone(c.rate, 0, 0.5, n);
      const std::vector<float> audio = Receive(rx, signal, c.block);
      EXPECT_NEAR(static_cast<double>(audio.size()), n * kAudio / c.rate, 4) << c.rate;
      continue;
    }
    ChannelReceiver rx(c.rate, c.block);
    rx.Configure(Settings(Mode::AM));
    const size_t n = static_cast<size_t>(c.seconds * c.rate);
    const std::vector<float> audio = Receive(rx, AmTone(c.rate, 0, 0.5, 0.8, 1000, n), c.block);
    EXPECT_NEAR(static_cast<double>(audio.size()), c.seconds * kAudio, 4) << c.rate;
    // The shortest case has about 2400 audio samples, so the skip is kept to 1440. The 20 ms then
    // left is the reason for the wider tolerance of 20 Hz below.
    const size_t skip = static_cast<size_t>(0.03 * kAudio);
    EXPECT_NEAR(DominantFrequency(audio, kAudio, skip), 1000, 20) << c.rate;
    // The meter, on a carrier (an AM signal's power varies from block to
    // block with the modulation's phase).
    Receive(rx, Tone(c.rate, 0, 0.5, static_cast<size_t>(0.05 * c.rate)), c.block);
    EXPECT_NEAR(rx.PowerDbfs(), Db(0.5), 0.1) << c.rate;
  }
}

TEST(ChannelReconfigure, ModeAndBandwidthChangesMidStreamWork) {
  const size_t n = static_cast<size_t>(0.3 * kRate);
  const std::vector<Sample> signal = Tone(kRate, 1000, 0.5, n);
  ChannelReceiver rx(kRate, kBlock);
  // One receiver goes through all of these, and just the audio of the last is checked. It ends on
  // USB because the tone is 1 kHz above the tuning; LSB and DRM before it are there to leave
  // different state behind.
  const Mode modes[] = {Mode::AM, Mode::USB, Mode::LSB, Mode::CW, Mode::FM, Mode::ECSS, Mode::DRM, Mode::USB};
  std::vector<float> audio;
  for (Mode m : modes) {
    rx.Configure(Settings(m, 2700, false));
    audio = Receive(rx, signal);
  }
  EXPECT_NEAR(DominantFrequency(audio, kAudio, 2400), 1000, 5);
  // With the AGC off, a tone of 0.5 must give 0.354 again, so a gain or filter left over from an
  // earlier mode would show.
  EXPECT_NEAR(Rms(audio, 2400), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(ChannelReconfigure, SettingsThatKeepModeAndBandwidthKeepTheFilters) {
  // Configured again before every block with the same mode and bandwidth
  // (and a squelch that stays open, an unchanged offset), a receiver gives
  // exactly the audio of one configured once: nothing was made again, no
  // filter started over.
  for (Mode mode : {Mode::AM, Mode::ECSS, Mode::FM, Mode::USB, Mode::CW}) {
    const std::vector<Sample> signal = AmTone(kRate, 300, 0.4, 0.5, 900, kBlock * 6);
    ChannelReceiver once(kRate, kBlock), again(kRate, kBlock);
    ChannelSettings s = Settings(mode, 5000);
    once.Configure(s);
    again.Configure(s);
    std::vector<float> a(once.MaxAudio()), b(again.MaxAudio());
    for (size_t at = 0, i = 0; at < signal.size(); at += kBlock, ++i) {
      // Both thresholds are far below the signal. Alternating them makes the settings really
      // differ from the second block on, so Configure has a change to take in.
      s.squelchDbfs = i % 2 ? -150 : -200;
      again.Configure(s);
      const size_t na = once.Process(signal.data() + at, kBlock, a.data());
      const size_t nb = again.Process(signal.data() + at, kBlock, b.data());
      // Equal counts are required before the loop, which uses one count to index both buffers.
      ASSERT_EQ(na, nb);
      // Exact equality on purpose: a filter, mixer or AGC started over would change the samples,
      // if only slightly.
      for (size_t k = 0; k < na; ++k) ASSERT_EQ(a[k], b[k]) << radio::ModeName(mode) << " block " << i << " at " << k;
    }
  }
}
