#include "radio/WavWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>

#include "radio/FileAccess.h"
#include "radio/WavFormat.h"

namespace radio {

using files::Fail;
using files::Printf;

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : FPath(path), FRate(sampleRate), FChannels(channels) {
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
  if (written != count) Failed();
  return !FFailed;
}

void WavWriter::Failed() {
  if (!FFailed) FError = FPath + ": cannot write: " + files::Why(errno, files::Access::Write);
  FFailed = true;
}

// Completes the header: the sizes of the RIFF and data chunks. A last frame
// left half written (an odd count of stereo samples) is completed with a
// zero so that the data holds whole frames. Data beyond 4 GiB is marked
// 0xFFFFFFFF, "to the end of the file", as readers take it. After a failed
// write the counted bytes may include some that never reached the file (the
// stream's buffer is dropped when its write fails): the header then declares
// what the file holds.
bool WavWriter::Close() {
  if (!FFile) return !FFailed;
  const uint64_t frame = 2u * static_cast<unsigned>(FChannels);
  if (!FFailed && FBytes % frame != 0) {
    const int16_t zero = 0;
    if (std::fwrite(&zero, sizeof zero, 1, FFile) == 1)
      FBytes += 2;
    else
      Failed();
  }
  const uint64_t headerBytes = wav::WavHeader(wav::Encoding::S16, FChannels, static_cast<uint32_t>(FRate), 0, 0).size();
  if (std::fflush(FFile) != 0) Failed();
  uint64_t data = FBytes;
  if (FFailed) {
    struct stat st {};
    const uint64_t held = ::fstat(fileno(FFile), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    data = std::min(data, held > headerBytes ? held - headerBytes : 0);
  }
  const std::vector<uint8_t> header =
      wav::WavHeader(wav::Encoding::S16, FChannels, static_cast<uint32_t>(FRate), data - data % frame, 0);
  if (!files::SeekTo(FFile, 0) || std::fwrite(header.data(), 1, header.size(), FFile) != header.size()) Failed();
  if (std::fclose(FFile) != 0) Failed();
  FFile = nullptr;
  return !FFailed;
}

}  // namespace radio
