// WriteIqFile: recordings in each of the formats the reader takes.

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "radio/FileAccess.h"
#include "radio/IqFile.h"
#include "radio/WavFormat.h"

namespace radio {

using files::Fail;
using files::Printf;
using wav::Encoding;

namespace {

[[noreturn]] void FailToWrite(const std::string& path, int error) {
  Fail(path, "cannot write: " + files::Why(error, files::Access::Write));
}

}  // namespace

void WriteIqFile(const std::string& path, const IqWriteOptions& options, const Sample* samples, size_t count) {
  Encoding encoding = Encoding::S16;
  uint32_t rate = 0;
  if (options.format == IqFormat::Wav) {
    switch (options.wavBits) {
      case 8: encoding = Encoding::U8; break;
      case 16: encoding = Encoding::S16; break;
      case 24: encoding = Encoding::S24; break;
      case 32: encoding = Encoding::F32; break;
      default: Fail(path, Printf("a WAV has 8, 16, 24 or 32-bit samples, not %d", options.wavBits));
    }
    // A WAV holds whole samples a second: the rate is rounded.
    if (!(options.rate >= 0.5 && options.rate < 4294967295.0))
      Fail(path, Printf("the rate %g cannot be written to a WAV", options.rate));
    rate = static_cast<uint32_t>(std::lround(options.rate));
  } else {
    // Raw files carry no header, so the rate, wavBits and centre are not stored; whoever opens the
    // file must supply the rate.
    encoding = options.format == IqFormat::Cu8    ? Encoding::U8
               : options.format == IqFormat::Cs16 ? Encoding::S16
                                                  : Encoding::F32;
  }
  const size_t frame = 2 * static_cast<size_t>(wav::BytesOf(encoding));
  const uint64_t dataBytes = static_cast<uint64_t>(count) * frame;
  // With 4-byte frames, 1073741798 samples (4294967192 bytes) still pass and one more is refused.
  // The check comes before the file is opened, so a refused call leaves whatever is at the path
  // alone.
  if (options.format == IqFormat::Wav && dataBytes > 0xFFFFFFFFu - 100)
    Fail(path, "too many samples for a WAV (4 GiB)");

  files::FilePtr file = files::OpenForWriting(path);
  bool ok = true;
  if (options.format == IqFormat::Wav) {
    // The centre frequency goes in when the auxi field can hold it (whole Hz,
    // 1 .. 4294967295); else it is left out, not written wrong.
    uint32_t auxiHz = 0;
    // NaN fails the comparisons and is left out too. 0.5 rounds up to 1, so a centre that passes
    // never turns into 0.
    if (options.centerHz && *options.centerHz >= 0.5 && *options.centerHz < 4294967295.0)
      auxiHz = static_cast<uint32_t>(std::lround(*options.centerHz));
    const std::vector<uint8_t> header = wav::WavHeader(encoding, 2, rate, dataBytes, auxiHz);
    ok = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();
  }
  std::vector<uint8_t> buffer(4096 * frame);
  for (size_t i = 0; ok && i < count;) {
    // A count of 5000 goes out as blocks of 4096 and 904, so the buffer does not grow with the
    // recording.
    const size_t k = std::min<size_t>(4096, count - i);
    uint8_t* p = buffer.data();
    for (size_t j = 0; j < k; ++j) {
      p += wav::Encode(encoding, samples[i + j].real(), p);
      p += wav::Encode(encoding, samples[i + j].imag(), p);
    }
    ok = std::fwrite(buffer.data(), 1, k * frame, file.get()) == k * frame;
    i += k;
  }
  // Saved before fclose, which can change errno, so that a failed fwrite is reported with its own
  // reason.
  const int error = errno;
  // release() gives up ownership, so that FilePtr does not close the file a second time. fclose
  // flushes what stdio still buffers, so a full disk may show only here, after the fwrite calls
  // succeeded.
  if (std::fclose(file.release()) != 0 && ok) FailToWrite(path, errno);
  if (!ok) FailToWrite(path, error);
}

}  // namespace radio
