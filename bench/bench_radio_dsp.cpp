// The receiver's signal processing on a 2.4 MS/s band (an 8-bit dongle's
// usual rate), in input samples a second and as a factor of real time
// (goal: the channel alone at 40 MS/s or more in every mode, the spectrum at
// 50 MS/s or more with 4096-point frames, so that the whole receiver runs at
// ten times real time or better on one core). Compare the items_per_second
// columns; the `realtime` counter is seconds of band processed a second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "radio/Channel.h"
#include "radio/Spectrum.h"

namespace {

constexpr double kRate = 2.4e6;
constexpr size_t kBlock = 16384;

// A band of noise with a few AM carriers in it, one second long.
const std::vector<radio::Sample>& Band() {
  static const std::vector<radio::Sample> band = [] {
    std::vector<radio::Sample> s(static_cast<size_t>(kRate));
    std::mt19937 random(1);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    const double carriers[] = {-600e3, -125e3, 0, 48e3, 310e3, 900e3};
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      std::complex<double> x(noise(random), noise(random));
      for (double f : carriers)
        x +=
            0.1 * (1 + 0.5 * std::sin(2 * std::numbers::pi * 1000 * t)) * std::polar(1.0, 2 * std::numbers::pi * f * t);
      s[i] = radio::Sample(static_cast<float>(x.real()), static_cast<float>(x.imag()));
    }
    return s;
  }();
  return band;
}

void Report(benchmark::State& state, size_t samples) {
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(samples) / kRate, benchmark::Counter::kIsRate);
}

void BM_Channel(benchmark::State& state) {
  const auto mode = static_cast<radio::Mode>(state.range(0));
  const std::vector<radio::Sample>& band = Band();
  radio::ChannelReceiver rx(kRate, kBlock);
  radio::ChannelSettings settings;
  settings.mode = mode;
  settings.bandwidthHz = mode == radio::Mode::USB || mode == radio::Mode::LSB ? 2700
                         : mode == radio::Mode::CW                            ? 500
                                                                              : 6000;
  settings.offsetHz = 48e3;
  rx.Configure(settings);
  std::vector<float> audio(rx.MaxAudio());
  size_t at = 0, samples = 0;
  for (auto _ : state) {
    if (at + kBlock > band.size()) at = 0;
    benchmark::DoNotOptimize(rx.Process(band.data() + at, kBlock, audio.data()));
    at += kBlock;
    samples += kBlock;
  }
  state.SetLabel(radio::ModeName(mode));
  Report(state, samples);
}
BENCHMARK(BM_Channel)
    ->Arg(static_cast<int>(radio::Mode::AM))
    ->Arg(static_cast<int>(radio::Mode::ECSS))
    ->Arg(static_cast<int>(radio::Mode::FM))
    ->Arg(static_cast<int>(radio::Mode::USB))
    ->Arg(static_cast<int>(radio::Mode::CW))
    ->Arg(static_cast<int>(radio::Mode::DRM));

void BM_Spectrum(benchmark::State& state) {
  radio::SpectrumOptions options;
  options.fftSize = static_cast<int>(state.range(0));
  options.points = 640;
  options.window = radio::Window::BlackmanHarris;
  const std::vector<radio::Sample>& band = Band();
  radio::SpectrumAnalyzer analyzer(options);
  std::vector<float> line(static_cast<size_t>(options.points));
  size_t at = 0, samples = 0, sinceLine = 0;
  for (auto _ : state) {
    if (at + kBlock > band.size()) at = 0;
    analyzer.Push(band.data() + at, kBlock);
    at += kBlock;
    samples += kBlock;
    // A line every 1/25 s of band, as a display takes them.
    sinceLine += kBlock;
    if (sinceLine >= static_cast<size_t>(kRate / 25)) {
      analyzer.TakeLine(line.data());
      sinceLine = 0;
    }
  }
  benchmark::DoNotOptimize(line.data());
  Report(state, samples);
}
BENCHMARK(BM_Spectrum)->Arg(1024)->Arg(4096)->Arg(16384);

// The receiver's DSP as the panel runs it: one channel and the spectrum on
// every block.
void BM_ChannelAndSpectrum(benchmark::State& state) {
  const std::vector<radio::Sample>& band = Band();
  radio::ChannelReceiver rx(kRate, kBlock);
  radio::SpectrumAnalyzer analyzer(radio::SpectrumOptions{});
  std::vector<float> audio(rx.MaxAudio()), line(static_cast<size_t>(analyzer.Options().points));
  size_t at = 0, samples = 0, sinceLine = 0;
  for (auto _ : state) {
    if (at + kBlock > band.size()) at = 0;
    benchmark::DoNotOptimize(rx.Process(band.data() + at, kBlock, audio.data()));
    analyzer.Push(band.data() + at, kBlock);
    at += kBlock;
    samples += kBlock;
    sinceLine += kBlock;
    if (sinceLine >= static_cast<size_t>(kRate / 25)) {
      analyzer.TakeLine(line.data());
      sinceLine = 0;
    }
  }
  Report(state, samples);
}
BENCHMARK(BM_ChannelAndSpectrum);

// Making a receiver: what a change of the input rate costs.
void BM_ChannelCreate(benchmark::State& state) {
  for (auto _ : state) {
    radio::ChannelReceiver rx(kRate, kBlock);
    benchmark::DoNotOptimize(rx.MaxAudio());
  }
}
BENCHMARK(BM_ChannelCreate)->Unit(benchmark::kMillisecond);

}  // namespace
