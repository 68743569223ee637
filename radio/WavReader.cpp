/*
 * Decodes a WAV into floats: ParseWav finds the encoding and where the data lies, then the samples
 * are read and converted a chunk at a time.
 */
#include "radio/WavReader.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "radio/FileAccess.h"
#include "radio/WavFormat.h"

namespace radio {

WavData ReadWav(const std::string& path) {
  uint64_t size = 0;
  files::FilePtr file = files::OpenForReading(path, size);
  const wav::WavInfo info = wav::ParseWav(path, file.get(), size, 8);
  const size_t width = static_cast<size_t>(wav::BytesOf(info.encoding));
  // Counts values over all channels, not frames: 1200 bytes of 24-bit stereo give 1200 / 3 = 400,
  // or 200 frames.
  const uint64_t count = info.dataBytes / width;
  // Must come before the resize below, which takes memory for the whole count.
  if (count > kReadWavMaxSamples)
    files::Fail(path,
                files::Printf("holds %llu samples; ReadWav reads at most %llu", static_cast<unsigned long long>(count),
                              static_cast<unsigned long long>(kReadWavMaxSamples)));
  WavData data;
  data.sampleRate = static_cast<int>(std::min<uint32_t>(info.rate, std::numeric_limits<int>::max()));
  data.channels = info.channels;
  if (!info.warning.empty()) data.warning = path + ": " + info.warning;
  data.samples.resize(static_cast<size_t>(count));
  // Holds 65536 whole values, so none is split between reads: 100000 samples take 65536, then
  // 34464.
  std::vector<uint8_t> chunk(64 * 1024 * width);
  // ParseWav's walk over the chunks moves the file position, so the data's start is sought again.
  if (!files::SeekTo(file.get(), info.dataOffset))
    files::Fail(path, "cannot read: " + files::Why(errno, files::Access::Read));
  for (size_t done = 0; done < data.samples.size();) {
    const size_t k = std::min(data.samples.size() - done, chunk.size() / width);
    if (std::fread(chunk.data(), width, k, file.get()) != k)
      files::Fail(path, "cannot read: " + (std::ferror(file.get()) ? files::Why(errno, files::Access::Read)
                                                                   : std::string("the file shrank")));
    wav::Convert(info.encoding, chunk.data(), data.samples.data() + done, k);
    done += k;
  }
  return data;
}

}  // namespace radio
