#include "radio/WavWriter.h"

#include <bit>
#include <cerrno>

#include "radio/FileAccess.h"
#include "radio/WavFormat.h"

namespace radio {

using files::Fail;
using files::Printf;

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels) : FRate(sampleRate), FChannels(channels) {
  if (sampleRate <= 0) Fail(path, Printf("cannot write a WAV at %d samples a second", sampleRate));
  if (channels != 1 && channels != 2) Fail(path, Printf("cannot write a WAV of %d channels (1 or 2)", channels));
  FFile = files::OpenForWriting(path).release();
  // Until Close the sizes say "to the end of the file", so that the audio of
  // a program that was killed still reads.
  const std::vector<uint8_t> header =
      wav::WavHeader(wav::Encoding::S16, channels, static_cast<uint32_t>(sampleRate), 0xFFFFFFFFu, 0);
  if (std::fwrite(header.data(), 1, header.size(), FFile) != header.size()) {
    const int error = errno;
    std::fclose(FFile);
    FFile = nullptr;
    Fail(path, "cannot write: " + files::Why(error, files::Access::Write));
  }
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Write(const float* samples, size_t count) {
  if (!FFile || FFailed) return false;
  if (count == 0) return true;
  if (FBuffer.size() < count) FBuffer.resize(count);
  for (size_t i = 0; i < count; ++i) {
    int16_t v = wav::ToS16(samples[i]);
    if constexpr (std::endian::native == std::endian::big)
      v = static_cast<int16_t>((static_cast<uint16_t>(v) >> 8) | (static_cast<uint16_t>(v) << 8));
    FBuffer[i] = v;
  }
  const size_t written = std::fwrite(FBuffer.data(), sizeof(int16_t), count, FFile);
  FBytes += 2u * written;
  if (written != count) FFailed = true;
  return !FFailed;
}

// Completes the header: the sizes of the RIFF and data chunks. A last frame
// left half written (an odd count of stereo samples) is completed with a
// zero so that the data holds whole frames. Data beyond 4 GiB is marked
// 0xFFFFFFFF, "to the end of the file", as readers take it.
void WavWriter::Close() {
  if (!FFile) return;
  const uint64_t frame = 2u * static_cast<unsigned>(FChannels);
  if (!FFailed && FBytes % frame != 0) {
    const int16_t zero = 0;
    if (std::fwrite(&zero, sizeof zero, 1, FFile) == 1)
      FBytes += 2;
    else
      FFailed = true;
  }
  const std::vector<uint8_t> header =
      wav::WavHeader(wav::Encoding::S16, FChannels, static_cast<uint32_t>(FRate), FBytes - FBytes % frame, 0);
  if (!files::SeekTo(FFile, 0) || std::fwrite(header.data(), 1, header.size(), FFile) != header.size()) FFailed = true;
  if (std::fclose(FFile) != 0) FFailed = true;
  FFile = nullptr;
}

}  // namespace radio
