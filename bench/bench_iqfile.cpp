// Reading IQ recordings: samples a second through OpenIqFile's Read, in the
// blocks the receiver asks for. The receiver plays 2.4 MS/s cu8 recordings
// and must keep 10x ahead of real time: the cu8 items_per_second must stay
// well above 24 M (the file is in the page cache after the first pass, so
// this measures the conversion and the reader's own overhead). A file of
// one sample must read as fast as a long one (the reader repeats a short
// file along its buffer), and opening a WAV must not depend on what follows
// its data (a sparse tail of zeros here).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "radio/IqFile.h"

namespace {

// A second of a 2.4 MS/s recording in `format` (written once per run).
std::string Recording(radio::IqFormat format, int wavBits) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zd_bench_iq_" + std::to_string(wavBits) + "." + radio::IqFormatName(format)))
                               .string();
  std::vector<radio::Sample> s(2400000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = {static_cast<float>(i % 200) / 200 - 0.5f, 0.25f};
  radio::IqWriteOptions w;
  w.format = format;
  w.wavBits = wavBits;
  w.rate = 2.4e6;
  radio::WriteIqFile(path, w, s.data(), s.size());
  return path;
}

void ReadRecording(benchmark::State& state, radio::IqFormat format, int wavBits) {
  const std::string path = Recording(format, wavBits);
  radio::IqFileOptions o;
  o.path = path;
  o.rate = 2.4e6;
  auto source = radio::OpenIqFile(o);
  std::vector<radio::Sample> block(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->Read(block.data(), block.size()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(path);
}

// A cu8 file of a single sample, read in the engine's 5 ms blocks at 2.4 MS/s.
void BM_IqReadOneSampleCu8(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "zd_bench_iq_one.cu8").string();
  const radio::Sample one[1] = {{0.25f, -0.25f}};
  radio::IqWriteOptions w;
  w.format = radio::IqFormat::Cu8;
  radio::WriteIqFile(path, w, one, 1);
  radio::IqFileOptions o;
  o.path = path;
  o.rate = 2.4e6;
  auto source = radio::OpenIqFile(o);
  std::vector<radio::Sample> block(12000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->Read(block.data(), block.size()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(block.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_IqReadOneSampleCu8);

// OpenIqFile on a WAV of four frames followed by range(0) MiB of zeros.
void BM_IqOpenWavWithZeroTail(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "zd_bench_iq_tail.wav").string();
  const std::vector<radio::Sample> s(4, {0.5f, -0.5f});
  radio::WriteIqFile(path, radio::IqWriteOptions{}, s.data(), s.size());
  std::filesystem::resize_file(path, std::filesystem::file_size(path) + (static_cast<uintmax_t>(state.range(0)) << 20));
  radio::IqFileOptions o;
  o.path = path;
  for (auto _ : state) benchmark::DoNotOptimize(radio::OpenIqFile(o));
  std::filesystem::remove(path);
}
BENCHMARK(BM_IqOpenWavWithZeroTail)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_IqReadCu8(benchmark::State& state) { ReadRecording(state, radio::IqFormat::Cu8, 0); }
void BM_IqReadCs16(benchmark::State& state) { ReadRecording(state, radio::IqFormat::Cs16, 0); }
void BM_IqReadCf32(benchmark::State& state) { ReadRecording(state, radio::IqFormat::Cf32, 0); }
void BM_IqReadWav24(benchmark::State& state) { ReadRecording(state, radio::IqFormat::Wav, 24); }
BENCHMARK(BM_IqReadCu8)->Arg(1024)->Arg(16384)->Arg(262144);
BENCHMARK(BM_IqReadCs16)->Arg(16384);
BENCHMARK(BM_IqReadCf32)->Arg(16384);
BENCHMARK(BM_IqReadWav24)->Arg(16384);

}  // namespace
