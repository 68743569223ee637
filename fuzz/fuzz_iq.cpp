// libFuzzer target for the IQ file reader: the input, written to a file, is
// opened as a WAV and as each raw format and a few thousand samples read
// (more than a small file holds, so the loop runs too), and read whole with
// ReadWav. Each must either work, giving finite samples, or be refused with
// SourceError; anything else (a crash, a sanitizer report, another
// exception, a NaN let through, a short read) is a finding.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "radio/IqFile.h"
#include "radio/WavReader.h"

namespace {

// One file a process, removed after each input.
const std::string& InputPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("zd_fuzz_iq_" + std::to_string(::getpid()) + ".bin")).string();
  return path;
}

void Check(const radio::IqFileOptions& options) {
  try {
    auto source = radio::OpenIqFile(options);
    static std::vector<radio::Sample> out(3000);
    if (source->Read(out.data(), out.size()) != out.size()) std::abort();
    for (const radio::Sample& s : out)
      if (!std::isfinite(s.real()) || !std::isfinite(s.imag())) std::abort();
    if (!(source->SampleRate() > 0) || source->Describe().empty()) std::abort();
  } catch (const radio::SourceError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  const bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;

  radio::IqFileOptions options;
  options.path = path;
  options.rate = 1e6;
  for (radio::IqFormat format :
       {radio::IqFormat::Wav, radio::IqFormat::Cu8, radio::IqFormat::Cs16, radio::IqFormat::Cf32}) {
    options.format = format;
    Check(options);
  }
  try {
    const radio::WavData wav = radio::ReadWav(path);
    if (wav.channels < 1 || wav.channels > 8 || wav.sampleRate <= 0) std::abort();
    if (wav.samples.size() % static_cast<size_t>(wav.channels) != 0) std::abort();
    for (float v : wav.samples)
      if (!std::isfinite(v)) std::abort();
  } catch (const radio::SourceError&) {
  }
  std::remove(path.c_str());
  return 0;
}
