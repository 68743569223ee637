// The whole receiver on a 2.4 MS/s cu8 recording, as fast as it goes on the
// calling thread: reading and converting the file, the spectrum (4096-point
// frames, 60 lines a second), the channel (AM, 9 kHz) and the audio to a
// WAV file. The counter x_real_time is how many times faster than real time
// that is (the processing thread needs 1 / x of a core to keep up).

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "radio/Engine.h"
#include "radio/IqFile.h"

namespace {

constexpr double kRate = 2400000;

// One second of a band: a few AM stations and a carrier over noise.
const std::string& Recording() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "zd_bench_band.cu8").string();
    std::vector<radio::Sample> s(static_cast<size_t>(kRate));
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    const double twoPi = 2 * std::numbers::pi;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      std::complex<double> x(noise(random), noise(random));
      x += std::polar(0.2 * (1 + 0.6 * std::sin(twoPi * 1000 * t)), twoPi * 100e3 * t);
      x += std::polar(0.1 * (1 + 0.5 * std::sin(twoPi * 400 * t)), twoPi * -450e3 * t);
      x += std::polar(0.05, twoPi * 700e3 * t);
      s[i] = {static_cast<float>(x.real()), static_cast<float>(x.imag())};
    }
    radio::IqWriteOptions o;
    o.format = radio::IqFormat::Cu8;
    o.rate = kRate;
    radio::WriteIqFile(p, o, s.data(), s.size());
    return p;
  }();
  return path;
}

// The whole receiver on the recording, as fast as it goes, in `mode` at
// `bandwidthHz`: a tenth of a second a step, after one step that makes the
// filters and sizes the buffers.
void RunReceiver(benchmark::State& state, radio::Mode mode, double bandwidthHz) {
  radio::IqFileOptions file;
  file.path = Recording();
  file.rate = kRate;
  file.centerHz = 7200000;
  radio::EngineOptions o;
  o.realTime = false;
  o.soundDevice = false;
  o.linesPerSecond = 60;
  o.audioOutPath = (std::filesystem::temp_directory_path() / "zd_bench_audio.wav").string();
  radio::Engine engine(radio::OpenIqFile(file), o);
  engine.SetMode(mode);
  engine.SetBandwidthHz(bandwidthHz);
  engine.SetTuningHz(7300000);
  const uint64_t block = static_cast<uint64_t>(kRate / 10);
  engine.Process(block);
  for (auto _ : state) engine.Process(block);
  const double samples = static_cast<double>(state.iterations()) * static_cast<double>(block);
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["x_real_time"] = benchmark::Counter(samples / kRate, benchmark::Counter::kIsRate);
}

void BM_ReceiverCu8(benchmark::State& state) { RunReceiver(state, radio::Mode::AM, 9000); }
BENCHMARK(BM_ReceiverCu8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in each mode (the argument is radio::Mode's value), at the
// mode's customary bandwidth; the label names the mode.
void BM_ReceiverCu8Mode(benchmark::State& state) {
  const auto mode = static_cast<radio::Mode>(state.range(0));
  state.SetLabel(radio::ModeName(mode));
  RunReceiver(state, mode, radio::DefaultBandwidthHz(mode));
}
BENCHMARK(BM_ReceiverCu8Mode)
    ->DenseRange(0, static_cast<int>(radio::Mode::WFM))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
