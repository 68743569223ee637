#pragma once
// Sample encodings and the WAV file's layout, shared by the IQ reader and
// writer, the audio writer and ReadWav. Internal to the library.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace radio::wav {

uint16_t Le16(const uint8_t* p);
uint32_t Le32(const uint8_t* p);
void PutLe16(uint8_t* p, uint32_t v);
void PutLe32(uint8_t* p, uint32_t v);

// How one value (an I, a Q or an audio sample) is stored.
enum class Encoding { U8, S16, S24, F32 };
int BytesOf(Encoding e);
const char* EncodingName(Encoding e);  // "8-bit", "16-bit", "24-bit", "float"

// Converts `count` values of `e` at `in` to floats: full scale is 1 (an
// unsigned byte's 127.5 the zero); a float that is not finite reads as 0.
void Convert(Encoding e, const uint8_t* in, float* out, size_t count);
// Encodes one value at `p`, clipped to full scale (a NaN as 0); returns the
// bytes it took.
size_t Encode(Encoding e, float v, uint8_t* p);
// A value clipped and rounded to a 16-bit sample.
int16_t ToS16(float v);

// A moment as the `auxi` chunk holds it (the Windows SYSTEMTIME layout:
// eight little-endian 16-bit fields). All zeros: not known.
struct AuxiTime {
  uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
  bool Known() const { return year != 0; }
  bool operator==(const AuxiTime&) const = default;
};

// What ParseWav found.
struct WavInfo {
  Encoding encoding = Encoding::S16;
  int channels = 0;
  uint32_t rate = 0;
  uint64_t dataOffset = 0;
  uint64_t dataBytes = 0;    // whole frames only
  uint64_t dataPresent = 0;  // the bytes from the data chunk's start to the file's end
  bool dataToEnd = false;    // the data size was left open (0xFFFFFFFF)
  double auxiCenterHz = 0;
  AuxiTime auxiStart;   // the recording's start, where the recorder wrote it
  std::string warning;  // what was read although it is not as it should be; empty when all was
};

// The most chunks looked at before the data (a real file has a handful),
// and after it, where only an `auxi` chunk is of use: a file of junk cannot
// keep the walk going.
constexpr int kMaxChunksBeforeData = 256;
constexpr int kMaxChunksAfterData = 8;

// Reads a WAV's header from `file` (of `fileSize` bytes) and walks its
// chunks: 'fmt ' must come before 'data', and every chunk before the data
// must fit in the file; 1 .. maxChannels channels are taken. After a data
// chunk of known size the walk looks for an `auxi` chunk among the next few
// and gives up quietly at anything odd (trailing bytes must not cost the
// recording). A data size of 0xFFFFFFFF (a recorder that never finished its
// header) runs to the end of the file; a partial frame at that end is
// dropped. An odd-sized chunk written without its pad byte is read as
// written, and `warning` says so. Throws SourceError "<path>: ..." for
// anything else that is wrong.
WavInfo ParseWav(const std::string& path, std::FILE* file, uint64_t fileSize, int maxChannels);

// A canonical 44-byte header (PCM) or 46 (float, with its empty extension
// size), with an `auxi` chunk between 'fmt ' and 'data' when `auxiHz` > 0
// (its start time `start`, its stop time left unknown). Sizes beyond 4 GiB
// are written as 0xFFFFFFFF, "to the end of the file".
std::vector<uint8_t> WavHeader(Encoding e, int channels, uint32_t rate, uint64_t dataBytes, uint32_t auxiHz,
                               const AuxiTime& start = {});

}  // namespace radio::wav
