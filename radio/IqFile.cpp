#include "radio/IqFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace radio {

namespace {

// ---------------------------------------------------------------------------
// Small helpers: messages, little-endian fields, the file's name.

[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw SourceError(path + ": " + what); }

std::string Printf(const char* format, auto... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The part of the path after the last '/' (or '\\', for names made elsewhere).
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A chunk id for a message, with anything unprintable as '?'.
std::string ChunkName(const uint8_t* id) {
  std::string s(reinterpret_cast<const char*>(id), 4);
  for (char& c : s)
    if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
  return "'" + s + "'";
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

// ---------------------------------------------------------------------------
// Files.

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading; a missing file, a directory or one that cannot
// be read are refused with the system's reason. Gives the file's size.
FilePtr OpenForReading(const std::string& path, uint64_t& size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) Fail(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Fail(path, std::strerror(EISDIR));
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) Fail(path, std::strerror(errno));
  // The readers take whole chunks into buffers of their own: stdio's would
  // only copy them twice. (Before any other operation on the stream.)
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  if (::fstat(fileno(file.get()), &st) != 0) Fail(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Fail(path, "not a regular file");
  size = static_cast<uint64_t>(st.st_size);
  return file;
}

bool SeekTo(std::FILE* file, uint64_t offset) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// Reads exactly `n` bytes at `offset`.
bool ReadAt(std::FILE* file, uint64_t offset, uint8_t* out, size_t n) {
  return SeekTo(file, offset) && std::fread(out, 1, n, file) == n;
}

// ---------------------------------------------------------------------------
// Sample encodings and their conversion to floats.

enum class Encoding { U8, S16, S24, F32 };

int BytesOf(Encoding e) {
  switch (e) {
    case Encoding::U8: return 1;
    case Encoding::S16: return 2;
    case Encoding::S24: return 3;
    case Encoding::F32: return 4;
  }
  return 1;
}

const char* EncodingName(Encoding e) {
  switch (e) {
    case Encoding::U8: return "8-bit";
    case Encoding::S16: return "16-bit";
    case Encoding::S24: return "24-bit";
    case Encoding::F32: return "float";
  }
  return "";
}

// Unsigned 8-bit values to floats, 127.5 the zero: 0 -> -1, 255 -> +1.
struct U8Table {
  std::array<float, 256> value;
  U8Table() {
    for (int i = 0; i < 256; ++i) value[static_cast<size_t>(i)] = static_cast<float>((i - 127.5) / 127.5);
  }
};
const U8Table& TheU8Table() {
  static const U8Table table;
  return table;
}

// Converts `count` values (not complex samples) of `e` at `in` to floats.
void Convert(Encoding e, const uint8_t* in, float* out, size_t count) {
  switch (e) {
    case Encoding::U8: {
      const float* t = TheU8Table().value.data();
      for (size_t i = 0; i < count; ++i) out[i] = t[in[i]];
      break;
    }
    case Encoding::S16:
      for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(static_cast<int16_t>(Le16(in + 2 * i))) * (1.0f / 32768.0f);
      break;
    case Encoding::S24:
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = in + 3 * i;
        // The three bytes into the top of an int32, then an arithmetic shift.
        const int32_t v =
            static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                 (static_cast<uint32_t>(p[2]) << 24)) >>
            8;
        out[i] = static_cast<float>(v) * (1.0f / 8388608.0f);
      }
      break;
    case Encoding::F32:
      for (size_t i = 0; i < count; ++i) {
        const float v = std::bit_cast<float>(Le32(in + 4 * i));
        // A NaN or an infinity would poison every filter downstream.
        out[i] = std::isfinite(v) ? v : 0.0f;
      }
      break;
  }
}

// ---------------------------------------------------------------------------
// WAV headers.

struct WavInfo {
  Encoding encoding = Encoding::S16;
  int channels = 0;
  uint32_t rate = 0;
  uint64_t dataOffset = 0;
  uint64_t dataBytes = 0;    // whole frames only
  uint64_t dataPresent = 0;  // the bytes from the data chunk's start to the file's end
  double auxiCenterHz = 0;
};

constexpr uint16_t kTagPcm = 1, kTagFloat = 3, kTagExtensible = 0xFFFE;

void ParseFmt(const std::string& path, const uint8_t* f, uint32_t size, int maxChannels, WavInfo& info) {
  if (size < 16) Fail(path, Printf("malformed: the 'fmt ' chunk has %u bytes, needs at least 16", size));
  uint16_t tag = Le16(f);
  const int channels = Le16(f + 2);
  const uint32_t rate = Le32(f + 4);
  const int blockAlign = Le16(f + 12);
  const int bits = Le16(f + 14);
  if (tag == kTagExtensible) {
    if (size < 40) Fail(path, Printf("malformed: the extensible 'fmt ' chunk has %u bytes, needs 40", size));
    // The sub-format GUID's first two bytes hold the plain format tag.
    tag = Le16(f + 24);
  }
  if (tag != kTagPcm && tag != kTagFloat)
    Fail(path, Printf("unsupported WAV format 0x%04X (PCM and IEEE float are read)", tag));
  if (maxChannels == 2 && channels != 2)
    Fail(path, Printf("has %d channel%s; an IQ recording has 2 (I and Q)", channels, channels == 1 ? "" : "s"));
  if (channels < 1 || channels > maxChannels)
    Fail(path, Printf("has %d channels; 1 to %d are read", channels, maxChannels));
  if (tag == kTagPcm) {
    if (bits == 8)
      info.encoding = Encoding::U8;
    else if (bits == 16)
      info.encoding = Encoding::S16;
    else if (bits == 24)
      info.encoding = Encoding::S24;
    else
      Fail(path, Printf("%d-bit PCM samples are not read (8, 16 or 24)", bits));
  } else {
    if (bits != 32) Fail(path, Printf("%d-bit float samples are not read (32)", bits));
    info.encoding = Encoding::F32;
  }
  if (blockAlign != channels * bits / 8)
    Fail(path, Printf("malformed: block align %d, but %d channels of %d bits take %d bytes", blockAlign, channels, bits,
                      channels * bits / 8));
  if (rate == 0) Fail(path, "malformed: the sample rate is 0");
  info.channels = channels;
  info.rate = rate;
}

// Walks the RIFF chunks: 'fmt ' must come before 'data'; every chunk before
// the data must fit in the file. After a data chunk of known size the walk
// goes on only to find an `auxi` chunk, and gives up quietly at anything odd
// (trailing bytes must not cost the recording). A data size of 0xFFFFFFFF
// (a recorder that never finished its header) runs to the end of the file;
// a partial frame at that end is dropped.
WavInfo ParseWav(const std::string& path, std::FILE* file, uint64_t fileSize, int maxChannels) {
  uint8_t head[12];
  if (fileSize >= 12 && ReadAt(file, 0, head, 12) && std::memcmp(head, "RF64", 4) == 0)
    Fail(path, "an RF64 file (a WAV beyond 4 GiB) is not read");
  if (fileSize < 12 || !ReadAt(file, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    Fail(path, "not a WAV file (no RIFF/WAVE header)");
  WavInfo info;
  bool haveFmt = false, haveData = false;
  uint64_t offset = 12;
  while (offset + 8 <= fileSize) {
    uint8_t chunk[8];
    if (!ReadAt(file, offset, chunk, 8)) Fail(path, std::strerror(errno ? errno : EIO));
    const uint32_t size = Le32(chunk + 4);
    const uint64_t body = offset + 8;
    const uint64_t present = fileSize - body;
    const uint64_t next = body + size + (size & 1u);
    if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      if (!haveFmt) Fail(path, "malformed: the data chunk comes before the 'fmt ' chunk");
      const uint64_t frame = static_cast<uint64_t>(info.channels) * static_cast<uint64_t>(BytesOf(info.encoding));
      uint64_t bytes = size;
      if (size == 0xFFFFFFFFu) {
        bytes = present - present % frame;
      } else if (size > present) {
        Fail(path, Printf("truncated: the data chunk declares %u bytes, the file holds %llu", size,
                          static_cast<unsigned long long>(present)));
      } else if (size % frame != 0) {
        Fail(path, Printf("malformed: the data chunk's %u bytes are not a whole number of %llu-byte frames", size,
                          static_cast<unsigned long long>(frame)));
      }
      info.dataOffset = body;
      info.dataBytes = bytes;
      info.dataPresent = present;
      haveData = true;
      if (size == 0xFFFFFFFFu) break;
      offset = next;
      continue;
    }
    if (size > present) {
      if (haveData) break;
      Fail(path, Printf("truncated: the %s chunk declares %u bytes, the file holds %llu", ChunkName(chunk).c_str(),
                        size, static_cast<unsigned long long>(present)));
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFmt && !haveData) {
      uint8_t fmt[40] = {};
      if (!ReadAt(file, body, fmt, std::min<size_t>(size, sizeof fmt))) Fail(path, std::strerror(errno ? errno : EIO));
      ParseFmt(path, fmt, size, maxChannels, info);
      haveFmt = true;
    } else if (std::memcmp(chunk, "auxi", 4) == 0 && size >= 36 && info.auxiCenterHz == 0) {
      // Two SYSTEMTIMEs (start and stop of the recording), then the centre
      // frequency in Hz.
      uint8_t hz[4];
      if (ReadAt(file, body + 32, hz, 4)) info.auxiCenterHz = Le32(hz);
    }
    offset = next;
  }
  if (!haveFmt) Fail(path, "malformed: no 'fmt ' chunk");
  if (!haveData) Fail(path, "malformed: no data chunk");
  return info;
}

// ---------------------------------------------------------------------------
// The looping reader.

class FileSource final : public IqSource {
public:
  static constexpr size_t kChunkFrames = 64 * 1024;

  FileSource(FilePtr file, std::string path, std::string formatName, Encoding encoding, uint64_t dataOffset,
             uint64_t dataBytes, double rate, double centerHz)
      : FFile(std::move(file)),
        FPath(std::move(path)),
        FFormatName(std::move(formatName)),
        FEncoding(encoding),
        FFrameBytes(2 * static_cast<size_t>(BytesOf(encoding))),
        FDataOffset(dataOffset),
        FDataBytes(dataBytes),
        FRate(rate),
        FCenterHz(centerHz),
        FBuffer(static_cast<size_t>(std::min<uint64_t>(kChunkFrames * FFrameBytes, dataBytes))) {
    (void)TheU8Table();
    FPos = FDataBytes;  // the first Read seeks to the data
  }

  double SampleRate() const override { return FRate; }
  double CenterHz() const override { return FCenterHz; }
  std::string Error() const override { return FError; }

  // Fills all n, looping at the end of the data. Only when the file cannot
  // be read any more (it shrank or the disk failed under us) does it return
  // fewer, and Error() says why; after that it returns 0.
  size_t Read(Sample* out, size_t n) override {
    float* values = reinterpret_cast<float*>(out);
    size_t done = 0;
    while (done < n) {
      if (FBufIndex == FBufFrames && !Refill()) break;
      const size_t k = std::min(n - done, FBufFrames - FBufIndex);
      Convert(FEncoding, FBuffer.data() + FBufIndex * FFrameBytes, values + 2 * done, 2 * k);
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
  // Takes the next chunk of the data into the buffer, going back to the
  // start at the end. False when nothing more can be read.
  bool Refill() {
    if (!FError.empty()) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (FPos >= FDataBytes) {
        if (!SeekTo(FFile.get(), FDataOffset)) break;
        FPos = 0;
      }
      const size_t want = static_cast<size_t>(std::min<uint64_t>(FBuffer.size(), FDataBytes - FPos));
      const size_t got = std::fread(FBuffer.data(), 1, want, FFile.get());
      const size_t frames = got / FFrameBytes;
      if (got < want) {
        // The file is shorter than it was: loop over what is left of it.
        FPos = FDataBytes;
      } else {
        FPos += got;
      }
      if (frames > 0) {
        FBufFrames = frames;
        FBufIndex = 0;
        return true;
      }
    }
    FError = FPath + ": cannot read the samples any more";
    if (std::ferror(FFile.get())) FError += std::string(" (") + std::strerror(errno) + ")";
    FBufFrames = FBufIndex = 0;
    return false;
  }

  FilePtr FFile;
  std::string FPath, FFormatName, FError;
  Encoding FEncoding;
  size_t FFrameBytes;
  uint64_t FDataOffset, FDataBytes, FPos = 0;
  double FRate, FCenterHz;
  std::vector<uint8_t> FBuffer;
  size_t FBufFrames = 0, FBufIndex = 0;
};

std::optional<IqFormat> FormatFromExtension(const std::string& path) {
  const std::string name = FileName(path);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return std::nullopt;
  return ParseIqFormat(name.substr(dot + 1));
}

// ---------------------------------------------------------------------------
// Writing.

// Clipped to full scale; a NaN becomes 0.
float Clip(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

int32_t ToInt(float v, float scale, int32_t lo, int32_t hi) {
  const long r = std::lrint(static_cast<double>(Clip(v)) * scale);
  return static_cast<int32_t>(std::clamp<long>(r, lo, hi));
}

// One value (I or Q) encoded at `p`; returns the bytes it took.
size_t Encode(Encoding e, float v, uint8_t* p) {
  switch (e) {
    case Encoding::U8:
      p[0] = static_cast<uint8_t>(std::clamp<long>(std::lrint(static_cast<double>(Clip(v)) * 127.5 + 127.5), 0, 255));
      return 1;
    case Encoding::S16: PutLe16(p, static_cast<uint32_t>(ToInt(v, 32768.0f, -32768, 32767))); return 2;
    case Encoding::S24: {
      const uint32_t x = static_cast<uint32_t>(ToInt(v, 8388608.0f, -8388608, 8388607));
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(x >> 8);
      p[2] = static_cast<uint8_t>(x >> 16);
      return 3;
    }
    case Encoding::F32: PutLe32(p, std::bit_cast<uint32_t>(Clip(v))); return 4;
  }
  return 0;
}

// A canonical 44-byte header (PCM) or 46 (float, with its empty extension
// size), with an `auxi` chunk between 'fmt ' and 'data' when `auxiHz` > 0.
std::vector<uint8_t> WavHeader(Encoding e, int channels, uint32_t rate, uint64_t dataBytes, uint32_t auxiHz) {
  const bool isFloat = e == Encoding::F32;
  const uint32_t fmtSize = isFloat ? 18 : 16;
  const uint32_t auxiSize = 36;
  uint8_t h[96] = {};  // at most 12 + 26 + 44 + 8 bytes
  size_t n = 0;
  auto put = [&](const char* id) {
    std::memcpy(h + n, id, 4);
    n += 4;
  };
  auto put32 = [&](uint32_t v) {
    PutLe32(h + n, v);
    n += 4;
  };
  auto put16 = [&](uint32_t v) {
    PutLe16(h + n, v);
    n += 2;
  };
  const int bits = 8 * BytesOf(e);
  const uint32_t blockAlign = static_cast<uint32_t>(channels * BytesOf(e));
  const uint64_t riff = 4 + (8 + fmtSize) + (auxiHz ? 8 + auxiSize : 0) + 8 + dataBytes;
  put("RIFF");
  put32(riff > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(riff));
  put("WAVE");
  put("fmt ");
  put32(fmtSize);
  put16(isFloat ? kTagFloat : kTagPcm);
  put16(static_cast<uint32_t>(channels));
  put32(rate);
  put32(rate * blockAlign);
  put16(blockAlign);
  put16(static_cast<uint32_t>(bits));
  if (isFloat) put16(0);
  if (auxiHz) {
    put("auxi");
    put32(auxiSize);
    n += 32;  // start and stop time: not known here (zeros)
    put32(auxiHz);
  }
  put("data");
  put32(dataBytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(dataBytes));
  return std::vector<uint8_t>(h, h + n);
}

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
  FilePtr file = OpenForReading(path, size);
  const std::optional<IqFormat> format = options.format ? options.format : FormatFromExtension(path);
  if (!format) {
    const std::string name = FileName(path);
    const size_t dot = name.find_last_of('.');
    const std::string ext = dot == std::string::npos ? "no extension" : "extension '" + name.substr(dot) + "'";
    Fail(path, "unknown format (" + ext + "); give --format cu8|cs16|cf32|wav");
  }
  if (options.centerHz && !std::isfinite(*options.centerHz)) Fail(path, "the centre frequency given is not a number");

  if (*format == IqFormat::Wav) {
    const WavInfo info = ParseWav(path, file.get(), size, 2);
    if (info.dataBytes == 0)
      Fail(path, info.dataPresent ? Printf("no samples: the data chunk declares 0 bytes (%llu bytes follow it)",
                                           static_cast<unsigned long long>(info.dataPresent))
                                  : std::string("no samples: the data chunk is empty"));
    double center = options.centerHz ? *options.centerHz : info.auxiCenterHz;
    if (!options.centerHz && center == 0) center = CenterFromName(path);
    return std::make_unique<FileSource>(std::move(file), path, std::string("wav ") + EncodingName(info.encoding),
                                        info.encoding, info.dataOffset, info.dataBytes, info.rate, center);
  }

  const char* name = IqFormatName(*format);
  const double rate = options.rate;
  if (rate == 0) Fail(path, Printf("a raw %s file needs --rate (samples a second)", name));
  if (!(rate > 0) || !std::isfinite(rate))
    Fail(path, Printf("the rate %g is not valid: needs --rate with a number of samples a second above 0", rate));
  const Encoding encoding = *format == IqFormat::Cu8    ? Encoding::U8
                            : *format == IqFormat::Cs16 ? Encoding::S16
                                                        : Encoding::F32;
  const uint64_t frame = 2u * static_cast<unsigned>(BytesOf(encoding));
  if (size == 0) Fail(path, "no samples: the file is empty");
  if (size % frame != 0)
    Fail(path, Printf("truncated: %llu bytes are not a whole number of %llu-byte %s samples",
                      static_cast<unsigned long long>(size), static_cast<unsigned long long>(frame), name));
  const double center = options.centerHz ? *options.centerHz : CenterFromName(path);
  return std::make_unique<FileSource>(std::move(file), path, name, encoding, 0, size, rate, center);
}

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
    encoding = options.format == IqFormat::Cu8    ? Encoding::U8
               : options.format == IqFormat::Cs16 ? Encoding::S16
                                                  : Encoding::F32;
  }
  const size_t frame = 2 * static_cast<size_t>(BytesOf(encoding));
  const uint64_t dataBytes = static_cast<uint64_t>(count) * frame;
  if (options.format == IqFormat::Wav && dataBytes > 0xFFFFFFFFu - 100)
    Fail(path, "too many samples for a WAV (4 GiB)");

  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) Fail(path, std::string("cannot write: ") + std::strerror(errno));
  bool ok = true;
  if (options.format == IqFormat::Wav) {
    // The centre frequency goes in when the auxi field can hold it (whole Hz,
    // 1 .. 4294967295); else it is left out, not written wrong.
    uint32_t auxiHz = 0;
    if (options.centerHz && *options.centerHz >= 0.5 && *options.centerHz < 4294967295.0)
      auxiHz = static_cast<uint32_t>(std::lround(*options.centerHz));
    const std::vector<uint8_t> header = WavHeader(encoding, 2, rate, dataBytes, auxiHz);
    ok = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();
  }
  std::vector<uint8_t> buffer(4096 * frame);
  for (size_t i = 0; ok && i < count;) {
    const size_t k = std::min<size_t>(4096, count - i);
    uint8_t* p = buffer.data();
    for (size_t j = 0; j < k; ++j) {
      p += Encode(encoding, samples[i + j].real(), p);
      p += Encode(encoding, samples[i + j].imag(), p);
    }
    ok = std::fwrite(buffer.data(), 1, k * frame, file.get()) == k * frame;
    i += k;
  }
  const int error = errno;
  if (std::fclose(file.release()) != 0 && ok) {
    Fail(path, std::string("cannot write: ") + std::strerror(errno));
  }
  if (!ok) Fail(path, std::string("cannot write: ") + std::strerror(error));
}

// ---------------------------------------------------------------------------
// WavWriter.

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : FPath(path), FRate(sampleRate), FChannels(channels) {
  if (sampleRate <= 0) Fail(path, Printf("cannot write a WAV at %d samples a second", sampleRate));
  if (channels != 1 && channels != 2) Fail(path, Printf("cannot write a WAV of %d channels (1 or 2)", channels));
  FFile = std::fopen(path.c_str(), "wb");
  if (!FFile) Fail(path, std::string("cannot write: ") + std::strerror(errno));
  // Until Close the sizes say "to the end of the file", so that the audio of
  // a program that was killed still reads.
  const std::vector<uint8_t> header =
      WavHeader(Encoding::S16, channels, static_cast<uint32_t>(sampleRate), 0xFFFFFFFFu, 0);
  if (std::fwrite(header.data(), 1, header.size(), FFile) != header.size()) {
    const int error = errno;
    std::fclose(FFile);
    FFile = nullptr;
    Fail(path, std::string("cannot write: ") + std::strerror(error));
  }
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Write(const float* samples, size_t count) {
  if (!FFile || FFailed) return false;
  if (count == 0) return true;
  if (FBuffer.size() < count) FBuffer.resize(count);
  for (size_t i = 0; i < count; ++i) {
    int16_t v = static_cast<int16_t>(ToInt(samples[i], 32768.0f, -32768, 32767));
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
  if (!FFailed) FError = FPath + ": cannot write: " + std::strerror(errno);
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
  const uint64_t headerBytes = WavHeader(Encoding::S16, FChannels, static_cast<uint32_t>(FRate), 0, 0).size();
  if (std::fflush(FFile) != 0) Failed();
  uint64_t data = FBytes;
  if (FFailed) {
    struct stat st {};
    const uint64_t held = ::fstat(fileno(FFile), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    data = std::min(data, held > headerBytes ? held - headerBytes : 0);
  }
  const std::vector<uint8_t> header =
      WavHeader(Encoding::S16, FChannels, static_cast<uint32_t>(FRate), data - data % frame, 0);
  if (!SeekTo(FFile, 0) || std::fwrite(header.data(), 1, header.size(), FFile) != header.size()) Failed();
  if (std::fclose(FFile) != 0) Failed();
  FFile = nullptr;
  return !FFailed;
}

WavData ReadWav(const std::string& path) {
  uint64_t size = 0;
  FilePtr file = OpenForReading(path, size);
  const WavInfo info = ParseWav(path, file.get(), size, 8);
  WavData data;
  data.sampleRate = static_cast<int>(std::min<uint32_t>(info.rate, std::numeric_limits<int>::max()));
  data.channels = info.channels;
  const size_t bytes = static_cast<size_t>(info.dataBytes);
  const size_t width = static_cast<size_t>(BytesOf(info.encoding));
  data.samples.resize(bytes / width);
  std::vector<uint8_t> chunk(64 * 1024 * width);
  if (!SeekTo(file.get(), info.dataOffset)) Fail(path, std::strerror(errno));
  for (size_t done = 0; done < data.samples.size();) {
    const size_t k = std::min(data.samples.size() - done, chunk.size() / width);
    if (std::fread(chunk.data(), width, k, file.get()) != k)
      Fail(path, std::string("cannot read: ") + (std::ferror(file.get()) ? std::strerror(errno) : "the file shrank"));
    Convert(info.encoding, chunk.data(), data.samples.data() + done, k);
    done += k;
  }
  return data;
}

}  // namespace radio
