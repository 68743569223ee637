// OpenIqFile and the looping reader of IQ recordings.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "radio/FileAccess.h"
#include "radio/IqFile.h"
#include "radio/WavFormat.h"

namespace radio {

namespace {

using files::Fail;
using files::FileName;
using files::FilePtr;
using files::Printf;
using wav::Encoding;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The centre frequency a recorder put into the file's name: the last
// "<digits>Hz" or "<digits>kHz" right after '_' or '-' ("..._7100000Hz_...",
// "...-7100kHz.wav"); 0 when there is none. More than 12 digits (a terahertz)
// is not a frequency: skipped.
double CenterFromName(const std::string& path) {
  const std::string name = Lower(FileName(path));
  double found = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '_' && name[i] != '-') continue;
    size_t j = i + 1;
    double value = 0;
    while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) value = value * 10 + (name[j++] - '0');
    const size_t digits = j - i - 1;
    if (digits == 0 || digits > 12) continue;
    if (name.compare(j, 2, "hz") == 0)
      found = value;
    else if (name.compare(j, 3, "khz") == 0)
      found = value * 1e3;
  }
  return found;
}

std::string FormatRate(double rate) {
  if (rate >= 1e6) return Printf("%.3f MS/s", rate / 1e6);
  if (rate >= 1e3) return Printf("%.3f kS/s", rate / 1e3);
  return Printf("%.0f S/s", rate);
}

std::string FormatHz(double hz) {
  const double a = std::fabs(hz);
  if (a >= 1e6) return Printf("%.3f MHz", hz / 1e6);
  if (a >= 1e3) return Printf("%.3f kHz", hz / 1e3);
  return Printf("%.0f Hz", hz);
}

std::optional<IqFormat> FormatFromExtension(const std::string& path) {
  const std::string name = FileName(path);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return std::nullopt;
  return ParseIqFormat(name.substr(dot + 1));
}

Encoding RawEncoding(IqFormat format) {
  return format == IqFormat::Cu8 ? Encoding::U8 : format == IqFormat::Cs16 ? Encoding::S16 : Encoding::F32;
}

// Plays the data of a file in a loop. It reads a buffer of kBufferFrames at
// a time; data shorter than that is read whole and copied along the buffer,
// so that a short file costs one read a buffer as a long one does, not one
// a pass (a file of one sample would otherwise take two system calls a
// sample and fall behind its rate).
class FileSource final : public IqSource {
public:
  static constexpr size_t kBufferFrames = 64 * 1024;

  FileSource(FilePtr file, std::string path, std::string formatName, Encoding encoding, uint64_t dataOffset,
             uint64_t dataBytes, double rate, double centerHz, std::string warning)
      : FFile(std::move(file)),
        FPath(std::move(path)),
        FFormatName(std::move(formatName)),
        FWarning(std::move(warning)),
        FEncoding(encoding),
        FFrameBytes(2 * static_cast<size_t>(wav::BytesOf(encoding))),
        FDataOffset(dataOffset),
        FDataBytes(dataBytes),
        FRate(rate),
        FCenterHz(centerHz),
        FBuffer(kBufferFrames * FFrameBytes) {
    FPos = FDataBytes;  // the first Read seeks to the data
  }

  double SampleRate() const override { return FRate; }
  double CenterHz() const override { return FCenterHz; }
  std::string Error() const override { return FError; }
  std::string Warning() const override { return FWarning; }

  // Fills all n, looping at the end of the data. Only when the file cannot
  // be read any more (it shrank or the disk failed under us) does it return
  // fewer, and Error() says why; after that it returns 0.
  size_t Read(Sample* out, size_t n) override {
    float* values = reinterpret_cast<float*>(out);
    size_t done = 0;
    while (done < n) {
      if (FBufIndex == FBufFrames && !Refill()) break;
      const size_t k = std::min(n - done, FBufFrames - FBufIndex);
      wav::Convert(FEncoding, FBuffer.data() + FBufIndex * FFrameBytes, values + 2 * done, 2 * k);
      FBufIndex += k;
      done += k;
    }
    return done;
  }

  std::string Describe() const override {
    std::string s = FileName(FPath) + ": " + FFormatName + ", " + FormatRate(FRate);
    if (FCenterHz != 0) s += ", centre " + FormatHz(FCenterHz);
    return s;
  }

private:
  // Takes the next part of the data into the buffer, going back to the
  // start at the end. False when nothing more can be read.
  bool Refill() {
    if (!FError.empty()) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (FPos >= FDataBytes) {
        if (!files::SeekTo(FFile.get(), FDataOffset)) break;
        FPos = 0;
      }
      const bool fromStart = FPos == 0;
      const size_t want = static_cast<size_t>(std::min<uint64_t>(FBuffer.size(), FDataBytes - FPos));
      const size_t got = std::fread(FBuffer.data(), 1, want, FFile.get());
      size_t frames = got / FFrameBytes;
      // A file shorter than it was loops over what is left of it.
      FPos = got < want ? FDataBytes : FPos + got;
      if (frames > 0) {
        if (fromStart && FPos >= FDataBytes) frames = RepeatAlongTheBuffer(frames);
        FBufFrames = frames;
        FBufIndex = 0;
        return true;
      }
    }
    FError = FPath + ": cannot read the samples any more";
    if (std::ferror(FFile.get())) FError += " (" + files::Why(errno, files::Access::Read) + ")";
    FBufFrames = FBufIndex = 0;
    return false;
  }

  // The whole data, `frames` of it at the buffer's start, copied after
  // itself as many whole times as the buffer holds; gives the frames now in it.
  size_t RepeatAlongTheBuffer(size_t frames) {
    const size_t bytes = frames * FFrameBytes;
    const size_t copies = FBuffer.size() / bytes;
    // Doubling what is there: a few copies even for a file of one sample.
    for (size_t filled = bytes; filled < copies * bytes;) {
      const size_t n = std::min(filled, copies * bytes - filled);
      std::memcpy(FBuffer.data() + filled, FBuffer.data(), n);
      filled += n;
    }
    return frames * copies;
  }

  FilePtr FFile;
  std::string FPath, FFormatName, FWarning, FError;
  Encoding FEncoding;
  size_t FFrameBytes;
  uint64_t FDataOffset, FDataBytes, FPos = 0;
  double FRate, FCenterHz;
  std::vector<uint8_t> FBuffer;
  size_t FBufFrames = 0, FBufIndex = 0;
};

const char* Plural(uint64_t n) { return n == 1 ? "" : "s"; }

}  // namespace

std::optional<IqFormat> ParseIqFormat(const std::string& name) {
  const std::string s = Lower(name);
  if (s == "wav") return IqFormat::Wav;
  if (s == "cu8") return IqFormat::Cu8;
  if (s == "cs16") return IqFormat::Cs16;
  if (s == "cf32") return IqFormat::Cf32;
  return std::nullopt;
}

const char* IqFormatName(IqFormat format) {
  switch (format) {
    case IqFormat::Wav: return "wav";
    case IqFormat::Cu8: return "cu8";
    case IqFormat::Cs16: return "cs16";
    case IqFormat::Cf32: return "cf32";
  }
  return "?";
}

std::unique_ptr<IqSource> OpenIqFile(const IqFileOptions& options) {
  const std::string& path = options.path;
  if (path.empty()) throw SourceError("no IQ file given");
  uint64_t size = 0;
  FilePtr file = files::OpenForReading(path, size);
  const std::optional<IqFormat> format = options.format ? options.format : FormatFromExtension(path);
  if (!format) {
    const std::string name = FileName(path);
    const size_t dot = name.find_last_of('.');
    const std::string ext = dot == std::string::npos ? "no extension" : "extension '" + name.substr(dot) + "'";
    Fail(path, "unknown format (" + ext + "); give --format cu8|cs16|cf32|wav");
  }
  if (options.centerHz && !std::isfinite(*options.centerHz)) Fail(path, "the centre frequency given is not a number");

  if (*format == IqFormat::Wav) {
    const wav::WavInfo info = wav::ParseWav(path, file.get(), size, 2);
    if (info.dataBytes == 0) {
      const unsigned long long present = info.dataPresent;
      if (info.dataToEnd)
        Fail(path, Printf("no samples: the data chunk runs to the end of the file, where %llu byte%s less than "
                          "one %d-byte frame",
                          present, present == 1 ? " is" : "s are", 2 * wav::BytesOf(info.encoding)));
      Fail(path, present ? Printf("no samples: the data chunk declares 0 bytes (%llu byte%s follow it)", present,
                                  Plural(present))
                         : std::string("no samples: the data chunk is empty"));
    }
    double center = options.centerHz ? *options.centerHz : info.auxiCenterHz;
    if (!options.centerHz && center == 0) center = CenterFromName(path);
    return std::make_unique<FileSource>(std::move(file), path, std::string("wav ") + wav::EncodingName(info.encoding),
                                        info.encoding, info.dataOffset, info.dataBytes, info.rate, center,
                                        info.warning.empty() ? std::string() : path + ": " + info.warning);
  }

  const char* name = IqFormatName(*format);
  const double rate = options.rate;
  if (rate == 0) Fail(path, Printf("a raw %s file needs --rate (samples a second)", name));
  if (!(rate > 0) || !std::isfinite(rate))
    Fail(path, Printf("the rate %g is not valid: needs --rate with a number of samples a second above 0", rate));
  const Encoding encoding = RawEncoding(*format);
  const uint64_t frame = 2u * static_cast<unsigned>(wav::BytesOf(encoding));
  if (size == 0) Fail(path, "no samples: the file is empty");
  if (size % frame != 0)
    Fail(path, Printf("truncated: %llu bytes are not a whole number of %llu-byte %s samples",
                      static_cast<unsigned long long>(size), static_cast<unsigned long long>(frame), name));
  const double center = options.centerHz ? *options.centerHz : CenterFromName(path);
  return std::make_unique<FileSource>(std::move(file), path, name, encoding, 0, size, rate, center, std::string());
}

}  // namespace radio
