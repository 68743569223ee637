// The spectrum analyser on tones and noise it makes itself: where a tone
// shows, what level it reads with each window, the noise floor, the
// averaging, and the options it refuses.

#include "radio/Spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "radio/TestSignals.h"

using radio::Sample;
using radio::SpectrumAnalyzer;
using radio::SpectrumOptions;
using radio::Window;
using radio_test::AddNoise;
using radio_test::Tone;

namespace {

constexpr double kRate = 96000;
constexpr Window kWindows[] = {Window::Rectangular, Window::Hann,           Window::Hamming,
                               Window::Blackman,    Window::BlackmanHarris, Window::FlatTop};

SpectrumOptions Options(int fftSize, int points, Window window, float averaging = 1.0f) {
  SpectrumOptions o;
  o.fftSize = fftSize;
  o.points = points;
  o.window = window;
  o.averaging = averaging;
  return o;
}

// One line of `frames` frames of the signal (which must be long enough).
std::vector<float> Line(SpectrumAnalyzer& analyzer, const std::vector<Sample>& signal) {
  analyzer.Push(signal.data(), signal.size());
  std::vector<float> line(static_cast<size_t>(analyzer.Options().points), 999.0f);
  EXPECT_TRUE(analyzer.TakeLine(line.data()));
  return line;
}

size_t Peak(const std::vector<float>& line) {
  return static_cast<size_t>(std::max_element(line.begin(), line.end()) - line.begin());
}

}  // namespace

TEST(SpectrumWindows, NamesRoundTripAndUnknownNamesAreRefused) {
  for (Window w : kWindows) {
    const auto parsed = radio::ParseWindow(radio::WindowName(w));
    ASSERT_TRUE(parsed.has_value()) << radio::WindowName(w);
    EXPECT_EQ(*parsed, w);
  }
  EXPECT_STREQ(radio::WindowName(Window::BlackmanHarris), "blackman-harris");
  EXPECT_STREQ(radio::WindowName(Window::FlatTop), "flattop");
  for (const char* bad : {"", "Hann", "kaiser", "rect ", "flat-top"})
    EXPECT_FALSE(radio::ParseWindow(bad).has_value()) << bad;
}

TEST(SpectrumOptionsCheck, OutOfRangeOptionsThrow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    int fftSize, points;
    float averaging;
    Window window;
  } bad[] = {
      {0, 64, 1, Window::Hann},
      {32, 64, 1, Window::Hann},
      {100, 64, 1, Window::Hann},
      {131072, 64, 1, Window::Hann},
      {-64, 64, 1, Window::Hann},
      {1024, 0, 1, Window::Hann},
      {1024, 65537, 1, Window::Hann},
      {1024, -5, 1, Window::Hann},
      {1024, 64, 0, Window::Hann},
      {1024, 64, -0.5f, Window::Hann},
      {1024, 64, 1.5f, Window::Hann},
      {1024, 64, nan, Window::Hann},
      {1024, 64, 1, static_cast<Window>(99)},
  };
  for (const auto& b : bad)
    EXPECT_THROW(SpectrumAnalyzer(Options(b.fftSize, b.points, b.window, b.averaging)), std::invalid_argument)
        << b.fftSize << " " << b.points << " " << b.averaging;
  // The edges of the ranges are accepted.
  EXPECT_NO_THROW(SpectrumAnalyzer(Options(64, 1, Window::Hann, 1.0f)));
  EXPECT_NO_THROW(SpectrumAnalyzer(Options(65536, 65536, Window::FlatTop, 1e-6f)));
}

TEST(SpectrumPointOf, MapsTheBandOntoThePoints) {
  SpectrumAnalyzer a(Options(1024, 640, Window::Hann));
  EXPECT_DOUBLE_EQ(a.PointOf(-kRate / 2, kRate), 0.0);
  EXPECT_DOUBLE_EQ(a.PointOf(0, kRate), 320.0);
  EXPECT_DOUBLE_EQ(a.PointOf(kRate / 4, kRate), 480.0);
  EXPECT_DOUBLE_EQ(a.PointOf(kRate, kRate), 960.0);  // outside the band: outside the points
  // Rates that make no sense give the centre rather than NaN or infinity.
  for (double rate : {0.0, -1.0, std::nan(""), HUGE_VAL}) EXPECT_DOUBLE_EQ(a.PointOf(1000, rate), 320.0) << rate;
  EXPECT_DOUBLE_EQ(a.PointOf(std::nan(""), kRate), 320.0);
}

TEST(SpectrumPeak, ToneShowsAtFloorOfPointOf) {
  // Tones at bin centres (in bins from the centre), so that the point they
  // fall on is exactly the one PointOf names, for fewer, as many, and more
  // points than bins.
  const struct {
    int fftSize, points;
    double bins;
  } cases[] = {
      {1024, 256, 0},   {1024, 256, 37},  {1024, 256, -200}, {1024, 256, 511},  {1024, 256, -512},
      {1024, 640, 101}, {1024, 640, -33}, {512, 512, 17},    {512, 512, -255},  {256, 640, 5},
      {256, 640, -77},  {256, 1000, 100}, {4096, 640, 1234}, {4096, 640, -999}, {4096, 7, 1000},
  };
  for (Window w : kWindows)
    for (const auto& c : cases) {
      SpectrumAnalyzer a(Options(c.fftSize, c.points, w));
      const double hz = c.bins * kRate / c.fftSize;
      const std::vector<float> line = Line(a, Tone(kRate, hz, 1.0, static_cast<size_t>(c.fftSize) * 2));
      const auto expected = static_cast<size_t>(std::floor(a.PointOf(hz, kRate)));
      EXPECT_EQ(Peak(line), expected) << radio::WindowName(w) << " N=" << c.fftSize << " points=" << c.points
                                      << " bins=" << c.bins;
    }
}

TEST(SpectrumPeak, ToneBetweenBinsShowsAtFloorOfPointOfAwayFromPointEdges) {
  // Offsets anywhere but within half a bin of a point's edge.
  for (Window w : kWindows)
    for (double hz : {1234.5, -7777.7, 20011.0, -31000.3, 47000.0}) {
      SpectrumAnalyzer a(Options(2048, 128, w));  // 16 bins a point
      const double point = a.PointOf(hz, kRate);
      const double intoPoint = point - std::floor(point);
      ASSERT_GT(intoPoint, 1.0 / 16) << hz;
      ASSERT_LT(intoPoint, 1 - 1.0 / 16) << hz;
      const std::vector<float> line = Line(a, Tone(kRate, hz, 1.0, 4096));
      EXPECT_EQ(Peak(line), static_cast<size_t>(std::floor(point))) << radio::WindowName(w) << " " << hz;
    }
}

TEST(SpectrumLevel, ToneAtABinCentreReadsItsLevelWithEveryWindow) {
  for (Window w : kWindows)
    for (double amplitude : {1.0, 0.01}) {
      SpectrumAnalyzer a(Options(1024, 256, w));
      const double hz = 100 * kRate / 1024;
      const std::vector<float> line = Line(a, Tone(kRate, hz, amplitude, 4096));
      const double expected = 20 * std::log10(amplitude);
      EXPECT_NEAR(line[Peak(line)], expected, 0.2) << radio::WindowName(w) << " " << amplitude;
      EXPECT_EQ(Peak(line), static_cast<size_t>(a.PointOf(hz, kRate)));
    }
}

TEST(SpectrumLevel, FlatTopReadsTheLevelBetweenBinsToo) {
  for (double fraction : {0.0, 0.13, 0.25, 0.37, 0.5, 0.71, 0.9})
    for (double amplitude : {1.0, 0.01}) {
      SpectrumAnalyzer a(Options(1024, 1024, Window::FlatTop));
      const double hz = (200 + fraction) * kRate / 1024;
      const std::vector<float> line = Line(a, Tone(kRate, hz, amplitude, 3072));
      EXPECT_NEAR(line[Peak(line)], 20 * std::log10(amplitude), 0.1) << fraction << " " << amplitude;
    }
}

TEST(SpectrumLevel, RectangularWindowLosesLevelBetweenBins) {
  // The check above means something: without a flat top, half a bin off
  // reads about 3.9 dB low.
  SpectrumAnalyzer a(Options(1024, 1024, Window::Rectangular));
  const std::vector<float> line = Line(a, Tone(kRate, 200.5 * kRate / 1024, 1.0, 2048));
  EXPECT_NEAR(line[Peak(line)], -3.92, 0.1);
}

TEST(SpectrumNoise, FloorIsTheNoisePowerPerBin) {
  // White noise of power P spreads P * (sum w^2) / (sum w)^2 over each bin:
  // P / N with the rectangular window, 1.5 P / N with Hann, 2.0 P / N with
  // Blackman-Harris, about 3.77 P / N with the flat top.
  const struct {
    Window window;
    double noiseBandwidth;
  } cases[] = {
      {Window::Rectangular, 1.0}, {Window::Hann, 1.5}, {Window::BlackmanHarris, 2.0044}, {Window::FlatTop, 3.7702}};
  const int n = 512;
  const double power = 1e-3;
  for (const auto& c : cases) {
    SpectrumAnalyzer a(Options(n, n, c.window));
    std::vector<Sample> noise(static_cast<size_t>(n) * 64);
    AddNoise(noise, power, 7);
    const std::vector<float> line = Line(a, noise);
    double mean = 0;
    for (float db : line) mean += std::pow(10.0, db / 10);
    mean /= n;
    const double expected = 10 * std::log10(power * c.noiseBandwidth / n);
    EXPECT_NEAR(10 * std::log10(mean), expected, 0.3) << radio::WindowName(c.window);
    // No bin of plain noise stands far out of it.
    EXPECT_LT(*std::max_element(line.begin(), line.end()), expected + 10) << radio::WindowName(c.window);
  }
}

TEST(SpectrumNoise, SilenceReadsTheFloor) {
  SpectrumAnalyzer a(Options(256, 64, Window::Hann));
  const std::vector<float> line = Line(a, std::vector<Sample>(256));
  for (float db : line) EXPECT_FLOAT_EQ(db, -200.0f);
}

TEST(SpectrumAverage, WeightOneTakesTheNewLineAndHalfMixesThem) {
  const int n = 256;
  const double hz = 10 * kRate / n;
  const std::vector<Sample> tone = Tone(kRate, hz, 1.0, n);
  const std::vector<Sample> silence(n);
  const struct {
    float averaging;
    double second;  // the tone's point in the second line (silence)
    double third;   // and in the third (the tone again)
  } cases[] = {
      {1.0f, -200.0, 0.0},
      {0.5f, 10 * std::log10(0.5), 10 * std::log10(0.75)},
      {0.25f, 10 * std::log10(0.75), 10 * std::log10(0.25 + 0.75 * 0.75)},
  };
  for (const auto& c : cases) {
    SpectrumAnalyzer a(Options(n, n, Window::Hann, c.averaging));
    const auto point = static_cast<size_t>(a.PointOf(hz, kRate));
    EXPECT_NEAR(Line(a, tone)[point], 0.0, 0.01) << c.averaging;  // the first line sets the average
    EXPECT_NEAR(Line(a, silence)[point], c.second, 0.01) << c.averaging;
    EXPECT_NEAR(Line(a, tone)[point], c.third, 0.01) << c.averaging;
  }
}

TEST(SpectrumAverage, FramesOfALineAreAveraged) {
  const int n = 256;
  const double hz = -20 * kRate / n;
  std::vector<Sample> signal = Tone(kRate, hz, 1.0, n);
  signal.resize(4 * n);  // one frame of the tone, three of silence
  SpectrumAnalyzer a(Options(n, n, Window::Hann));
  const std::vector<float> line = Line(a, signal);
  EXPECT_NEAR(line[static_cast<size_t>(a.PointOf(hz, kRate))], 10 * std::log10(0.25), 0.01);
}

TEST(SpectrumAverage, ResetForgetsTheAverage) {
  const int n = 256;
  const double hz = 30 * kRate / n;
  SpectrumAnalyzer a(Options(n, n, Window::Hann, 0.5f));
  const auto point = static_cast<size_t>(a.PointOf(hz, kRate));
  Line(a, Tone(kRate, hz, 1.0, n));
  a.Reset();
  EXPECT_FLOAT_EQ(Line(a, std::vector<Sample>(n))[point], -200.0f);
  // A partial frame before the reset is dropped too: half a frame of tone,
  // a reset, then one frame of silence reads silence.
  const std::vector<Sample> tone = Tone(kRate, hz, 1.0, n / 2);
  a.Push(tone.data(), tone.size());
  a.Reset();
  EXPECT_FLOAT_EQ(Line(a, std::vector<Sample>(n))[point], -200.0f);
}

TEST(SpectrumLines, TakeLineNeedsACompletedFrame) {
  const int n = 128;
  SpectrumAnalyzer a(Options(n, 32, Window::Blackman));
  std::vector<float> out(32, 123.0f);
  EXPECT_FALSE(a.TakeLine(out.data()));
  const std::vector<Sample> signal = Tone(kRate, 1000, 0.5, n);
  a.Push(signal.data(), n - 1);
  EXPECT_FALSE(a.TakeLine(out.data()));
  for (float v : out) EXPECT_EQ(v, 123.0f);  // left alone
  a.Push(signal.data() + n - 1, 1);
  EXPECT_TRUE(a.TakeLine(out.data()));
  EXPECT_FALSE(a.TakeLine(out.data()));  // nothing new since
  EXPECT_FALSE(a.TakeLine(nullptr));
  a.Push(nullptr, 10);  // ignored
  a.Push(signal.data(), 0);
  EXPECT_FALSE(a.TakeLine(out.data()));
}

TEST(SpectrumLines, ChunkingDoesNotChangeTheLine) {
  const int n = 512;
  std::vector<Sample> signal = Tone(kRate, 3333, 0.3, static_cast<size_t>(n) * 5);
  AddNoise(signal, 1e-4, 3);
  SpectrumAnalyzer whole(Options(n, 100, Window::BlackmanHarris));
  SpectrumAnalyzer pieces(Options(n, 100, Window::BlackmanHarris));
  whole.Push(signal.data(), signal.size());
  for (size_t at = 0, step = 1; at < signal.size(); at += step, step = step * 3 % 1001 + 1)
    pieces.Push(signal.data() + at, std::min(step, signal.size() - at));
  std::vector<float> a(100), b(100);
  ASSERT_TRUE(whole.TakeLine(a.data()));
  ASSERT_TRUE(pieces.TakeLine(b.data()));
  EXPECT_EQ(a, b);
}

TEST(SpectrumLines, SamplesThatAreNotFiniteDoNotPoisonTheAverage) {
  const int n = 128;
  SpectrumAnalyzer a(Options(n, 16, Window::Hann, 0.5f));
  std::vector<Sample> bad(n, Sample(0.1f, 0));
  bad[5] = Sample(std::numeric_limits<float>::quiet_NaN(), 0);
  bad[9] = Sample(std::numeric_limits<float>::infinity(), 0);
  // The bad frame alone is no line; with a good one, the line is the good one.
  a.Push(bad.data(), bad.size());
  std::vector<float> line(16);
  EXPECT_FALSE(a.TakeLine(line.data()));
  bad.resize(2 * n, Sample(0.1f, 0));
  line = Line(a, bad);
  for (float db : line) EXPECT_TRUE(std::isfinite(db));
  EXPECT_NEAR(line[8], -20.0, 0.01);  // DC at 0.1 on the centre point
  line = Line(a, std::vector<Sample>(n, Sample(0.1f, 0)));
  EXPECT_NEAR(line[8], -20.0, 0.01);
}

TEST(SpectrumThreads, AnalyzersMadeOnSeveralThreadsAtOnceAgree) {
  // FFTW's planner is not thread-safe: analyzers are made and destroyed on
  // four threads at once, and each reads what one thread alone reads.
  const int n = 512;
  const std::vector<Sample> signal = Tone(kRate, 40 * kRate / n, 0.5, static_cast<size_t>(n) * 2);
  SpectrumAnalyzer reference(Options(n, 64, Window::Hann));
  const std::vector<float> expected = Line(reference, signal);
  std::vector<std::vector<float>> got(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < got.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        SpectrumAnalyzer a(Options(n << (round % 3), 64, Window::Hann));
        if (a.Options().fftSize != n) continue;
        a.Push(signal.data(), signal.size());
        std::vector<float> line(64);
        if (a.TakeLine(line.data())) got[t] = line;
      }
    });
  for (std::thread& t : threads) t.join();
  for (const auto& line : got) EXPECT_EQ(line, expected);
}
