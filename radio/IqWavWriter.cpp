/*
 * Streams IQ samples into a 16-bit WAV whose length is not known at the start. The constructor
 * writes a provisional header, Write appends frames and counts them in FBytes, and Close writes
 * the header again over the first, so both must have the same length. A failure sticks: later
 * writes are refused, but Close still completes the header.
 */
#include "radio/IqWavWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "radio/FileAccess.h"

namespace radio {

using files::Fail;
using files::Printf;

// The buffer holds at least one 4-byte frame even for a maxBlock of 0; otherwise Write would take
// 0 samples a pass and never end.
IqWavWriter::IqWavWriter(const std::string& path, double rate, double centerHz, const wav::AuxiTime& start,
                         size_t maxBlock)
    : FPath(path), FRate(0), FCenterHz(0), FStart(start), FBuffer(4 * std::max<size_t>(maxBlock, 1)) {
  if (!(rate >= 0.5 && rate < 4294967295.0)) Fail(path, Printf("the rate %g cannot be written to a WAV", rate));
  FRate = static_cast<uint32_t>(std::lround(rate));
  if (centerHz >= 0.5 && centerHz < 4294967295.0) FCenterHz = static_cast<uint32_t>(std::lround(centerHz));
  FFile = files::OpenForWriting(path).release();
  const std::vector<uint8_t> header = Header(0xFFFFFFFFu);
  if (std::fwrite(header.data(), 1, header.size(), FFile) != header.size()) {
    const int error = errno;
    // The destructor does not run when a constructor throws, so the file is closed by hand.
    std::fclose(FFile);
    FFile = nullptr;
    Fail(path, "cannot write: " + files::Why(error, files::Access::Write));
  }
}

IqWavWriter::~IqWavWriter() { Close(); }

std::vector<uint8_t> IqWavWriter::Header(uint64_t dataBytes) const {
  return wav::WavHeader(wav::Encoding::S16, 2, FRate, dataBytes, FCenterHz, FStart);
}

bool IqWavWriter::Write(const Sample* samples, size_t count) {
  if (!FFile || FFailed) return false;
  while (count > 0) {
    const size_t k = std::min(count, FBuffer.size() / 4);
    uint8_t* p = FBuffer.data();
    for (size_t i = 0; i < k; ++i) {
      p += wav::Encode(wav::Encoding::S16, samples[i].real(), p);
      p += wav::Encode(wav::Encoding::S16, samples[i].imag(), p);
    }
    const size_t written = std::fwrite(FBuffer.data(), 1, 4 * k, FFile);
    // Counts whole frames only: 10 bytes written add 8.
    FBytes += written - written % 4;
    if (written != 4 * k) {
      Failed();
      return false;
    }
    samples += k;
    count -= k;
  }
  return true;
}

void IqWavWriter::Failed() {
  // Keeps the first reason; later failures do not replace it.
  if (!FFailed) FError = FPath + ": cannot write: " + files::Why(errno, files::Access::Write);
  FFailed = true;
}

// The header's sizes as the file holds them (after a failed write, what
// reached the file); beyond 4 GiB they stay "to the end of the file".
bool IqWavWriter::Close() {
  if (!FFile) return !FFailed;
  // Flushed first, so that fstat below sees the buffered bytes too.
  if (std::fflush(FFile) != 0) Failed();
  uint64_t data = FBytes;
  if (FFailed) {
    struct stat st {};
    const uint64_t headerBytes = Header(0).size();
    const uint64_t held = ::fstat(fileno(FFile), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // If 1002 bytes follow the header and FBytes is 4000, data becomes 1002 and the header
    // declares 1000.
    data = std::min(data, held > headerBytes ? held - headerBytes : 0);
  }
  const std::vector<uint8_t> header = Header(data - data % 4);
  if (!files::SeekTo(FFile, 0) || std::fwrite(header.data(), 1, header.size(), FFile) != header.size()) Failed();
  if (std::fclose(FFile) != 0) Failed();
  FFile = nullptr;
  return !FFailed;
}

}  // namespace radio
