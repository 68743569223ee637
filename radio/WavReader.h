#pragma once
// A WAV read whole into memory: for tests and tools that check what was
// written (the receiver's audio, a recording).

#include <cstddef>
#include <string>
#include <vector>

namespace radio {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // -1 .. 1, interleaved
  std::string warning;         // "<path>: ..." when the file was read although not as it should be; else empty
};

// The most samples (all channels together) ReadWav takes: 2^26, 256 MiB of
// floats (23 minutes of 48 kHz stereo). A longer file is refused.
constexpr size_t kReadWavMaxSamples = size_t{1} << 26;

// Reads a WAV of 1 to 8 channels of any sample width the IQ reader takes.
// Throws SourceError, with a message for the user, when the file is not a
// regular one, is malformed or truncated as OpenIqFile says, or holds more
// than kReadWavMaxSamples samples.
WavData ReadWav(const std::string& path);

}  // namespace radio
