/*
 * Converts audio samples between little-endian bytes and floats, and reads and writes the chunk
 * headers of a WAV file. ParseWav walks the chunks from byte 12, hands the 'fmt ' body to
 * ParseFmt, which settles the encoding and channel count, and then uses these to measure the data
 * chunk, so 'fmt ' has to come first. The WavInfo it returns says where the samples lie and which
 * Encoding to pass to Convert. In the other direction, WavHeader lays out the bytes that precede
 * the samples and Encode turns each float into its stored form. No state is kept between calls,
 * and multi-byte numbers go through the Le and PutLe helpers, so the host's byte order does not
 * matter.
 */
#include "radio/WavFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "radio/FileAccess.h"

namespace radio::wav {

using files::Fail;
using files::Printf;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift: as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
// Stores the low 16 bits of v and drops the rest, so a negative number cast to unsigned comes out
// as its two's complement: -2 gives FE FF.
void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The size of one value of one channel; multiplied by the channel count it gives the frame size in
// ParseWav and the block align in WavHeader.
int BytesOf(Encoding e) {
  switch (e) {
    case Encoding::U8: return 1;
    case Encoding::S16: return 2;
    case Encoding::S24: return 3;
    case Encoding::F32: return 4;
  }
  // Reached only by a value outside the enumeration; 1 rather than 0 keeps a frame size computed
  // from it usable as a divisor.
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

// ---------------------------------------------------------------------------
// Sample conversion.

namespace {

// Unsigned 8-bit values to floats, 127.5 the zero: 0 -> -1, 255 -> +1.
constexpr std::array<float, 256> kU8Values = [] {
  // Filled at compile time. Zero falls between two codes: 127 gives about -0.0039 and 128 about
  // +0.0039, so no byte decodes to exactly 0.
  std::array<float, 256> value{};
  for (int i = 0; i < 256; ++i) value[static_cast<size_t>(i)] = static_cast<float>((i - 127.5) / 127.5);
  return value;
}();

// Clipped to full scale; a NaN becomes 0.
float Clip(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// Scales, rounds to the nearest integer, then clamps again, because the positive end has one step
// less than the negative: with scale 32768, -1 gives -32768, but +1 gives 32768 and is held at
// 32767. Clipping first also keeps the product well within a long.
int32_t ToInt(float v, float scale, int32_t lo, int32_t hi) {
  const long r = std::lrint(static_cast<double>(Clip(v)) * scale);
  return static_cast<int32_t>(std::clamp<long>(r, lo, hi));
}

}  // namespace

// `count` is in single values, not frames: a stereo block of 100 frames needs 200. `in` must hold
// count * BytesOf(e) bytes.
void Convert(Encoding e, const uint8_t* in, float* out, size_t count) {
  switch (e) {
    case Encoding::U8: {
      const float* t = kU8Values.data();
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
        // Division by 2^23 loses nothing, as a float holds any 24-bit integer exactly. Bytes 00 00
        // 80 become -8388608 and so -1.0.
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

int16_t ToS16(float v) { return static_cast<int16_t>(ToInt(v, 32768.0f, -32768, 32767)); }

// Writes one value at p and returns the bytes used, by which the caller can advance; p needs room
// for up to 4.
size_t Encode(Encoding e, float v, uint8_t* p) {
  switch (e) {
    case Encoding::U8:
      // Silence lands halfway, at 127.5, and the default rounding to even makes it 128.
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
    // Floats are clipped to full scale here too, whereas Convert lets finite values beyond it
    // through.
    case Encoding::F32: PutLe32(p, std::bit_cast<uint32_t>(Clip(v))); return 4;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Headers.

namespace {

constexpr uint16_t kTagPcm = 1, kTagFloat = 3, kTagExtensible = 0xFFFE;

// An extensible format's sub-format GUID is the plain format tag followed
// by these 14 bytes (KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT share them).
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// A GUID as it is written: {00000003-0000-0010-8000-00AA00389B71}.
std::string GuidText(const uint8_t* g) {
  // The first three fields of a GUID are stored as little-endian numbers, the last eight bytes in
  // reading order.
  return Printf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Le32(g), Le16(g + 4), Le16(g + 6), g[8], g[9],
                g[10], g[11], g[12], g[13], g[14], g[15]);
}

// A chunk id for a message, with anything unprintable as '?'.
std::string ChunkName(const uint8_t* id) {
  std::string s(reinterpret_cast<const char*>(id), 4);
  for (char& c : s)
    if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
  return "'" + s + "'";
}

// Letters, digits and trailing spaces, as chunk ids are ("fmt ", "LIST").
bool IsChunkId(const uint8_t* id) {
  if (!std::isalnum(id[0])) return false;
  return std::all_of(id + 1, id + 4, [](uint8_t c) { return std::isalnum(c) || c == ' '; });
}

// A chunk header at `offset` that looks like one: its id, and a body that
// fits in the file (a data chunk's may not: a truncated recording).
bool LooksLikeAChunk(const uint8_t* header, uint64_t offset, uint64_t fileSize) {
  if (!IsChunkId(header)) return false;
  // The subtraction is unsigned, so the caller must make sure that offset + 8 does not pass the
  // end of the file; otherwise it would wrap to a huge room.
  return std::memcmp(header, "data", 4) == 0 || Le32(header + 4) <= fileSize - (offset + 8);
}

// `size` is the size the chunk declares, while `f` must point to 40 readable bytes whatever it
// says, since the fields are read from fixed places. A format that passes leaves channels >= 1 and
// a block align equal to channels * BytesOf(encoding), which ParseWav relies on when it divides by
// the frame size.
void ParseFmt(const std::string& path, const uint8_t* f, uint32_t size, int maxChannels, WavInfo& info) {
  if (size < 16) Fail(path, Printf("malformed: the 'fmt ' chunk has %u bytes, needs at least 16", size));
  uint16_t tag = Le16(f);
  const int channels = Le16(f + 2);
  const uint32_t rate = Le32(f + 4);
  const int blockAlign = Le16(f + 12);
  const int bits = Le16(f + 14);
  if (tag == kTagExtensible) {
    if (size < 40) Fail(path, Printf("malformed: the extensible 'fmt ' chunk has %u bytes, needs 40", size));
    // The sub-format GUID: a plain format tag and the common tail.
    if (std::memcmp(f + 26, kSubFormatTail, sizeof kSubFormatTail) != 0)
      Fail(path, "unsupported WAV sub-format " + GuidText(f + 24) + " (PCM and IEEE float are read)");
    // From here on the extensible form is handled like the plain one, with the tag taken from the
    // GUID's first two bytes.
    tag = Le16(f + 24);
  }
  if (tag != kTagPcm && tag != kTagFloat)
    Fail(path, Printf("unsupported WAV format 0x%04X (PCM and IEEE float are read)", tag));
  // A limit of exactly 2 means that the caller wants an IQ recording, so mono is refused as well;
  // other limits accept 1 up to the limit.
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

[[noreturn]] void FailToRead(const std::string& path) {
  // A read can fall short without setting errno; EIO then stands in, so that the message still
  // gives a reason.
  Fail(path, "cannot read: " + files::Why(errno ? errno : EIO, files::Access::Read));
}

}  // namespace

WavInfo ParseWav(const std::string& path, std::FILE* file, uint64_t fileSize, int maxChannels) {
  uint8_t head[12];
  // Tested before the general check, which would otherwise report such a file as not being a WAV
  // at all.
  if (fileSize >= 12 && files::ReadAt(file, 0, head, 12) && std::memcmp(head, "RF64", 4) == 0)
    Fail(path, "an RF64 file (a WAV beyond 4 GiB) is not read");
  if (fileSize < 12 || !files::ReadAt(file, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    Fail(path, "not a WAV file (no RIFF/WAVE header)");
  WavInfo info;
  bool haveFmt = false, haveData = false;
  uint64_t offset = 12;
  // The chunk before, when its size was odd: its pad byte may be missing.
  std::string oddChunk;
  uint32_t oddSize = 0;
  int chunks = 0, chunksAfterData = 0;
  // After an odd-sized chunk, `offset` already counts a pad byte. If that byte was left out, the
  // next header starts one earlier and needs only 7 bytes from here: with offset 1002 and a file
  // of 1009 bytes, a header at 1001 still fits.
  while (offset + 8 <= fileSize || (!oddChunk.empty() && offset + 7 <= fileSize)) {
    uint8_t chunk[8];
    const bool whole = offset + 8 <= fileSize;
    if (whole && !files::ReadAt(file, offset, chunk, 8)) FailToRead(path);
    // The padded position is tried first, and the earlier one only if nothing there resembles a
    // chunk. If neither does, the header at the padded position is used as it is.
    if (!oddChunk.empty() && (!whole || !LooksLikeAChunk(chunk, offset, fileSize))) {
      // A writer that left out the pad byte: the next id is one byte earlier.
      uint8_t early[8];
      if (!files::ReadAt(file, offset - 1, early, 8)) FailToRead(path);
      if (LooksLikeAChunk(early, offset - 1, fileSize)) {
        std::memcpy(chunk, early, 8);
        offset -= 1;
        if (info.warning.empty())
          info.warning = Printf("the %s chunk of %u byte%s has no pad byte after it: read as written", oddChunk.c_str(),
                                oddSize, oddSize == 1 ? "" : "s");
      } else if (!whole) {
        // Fewer than 8 bytes remain and they start no chunk: `chunk` was never filled, so the walk
        // must end here.
        break;
      }
    }
    // Once the samples are found, stray bytes or too many chunks merely end the search; before
    // that, running out of chunks is an error. Both limits bound the work on a malformed file.
    if (haveData && (!IsChunkId(chunk) || ++chunksAfterData > kMaxChunksAfterData)) break;
    if (!haveData && ++chunks > kMaxChunksBeforeData)
      Fail(path, Printf("malformed: no data chunk among the first %d chunks", kMaxChunksBeforeData));
    const uint32_t size = Le32(chunk + 4);
    const uint64_t body = offset + 8;
    // Cannot wrap: the 8 header bytes were read in full, so body is at most fileSize.
    const uint64_t present = fileSize - body;
    // Chunks start on even distances, so an odd size skips one more byte: a body at 100 with size
    // 5 leads to 106. The sum is in 64 bits, since a size near 4 GiB would overflow 32.
    const uint64_t next = body + size + (size & 1u);
    if (size & 1u) {
      oddChunk = ChunkName(chunk);
      oddSize = size;
    } else {
      oddChunk.clear();
    }
    if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      if (!haveFmt) Fail(path, "malformed: the data chunk comes before the 'fmt ' chunk");
      const uint64_t frame = static_cast<uint64_t>(info.channels) * static_cast<uint64_t>(BytesOf(info.encoding));
      uint64_t bytes = size;
      // This size marks a length that was not recorded: the data runs to the end of the file, cut
      // to whole frames. With 1003 bytes present and frames of 4, dataBytes is 1000 while
      // dataPresent stays 1003. It must be tested before the truncation check, which would refuse
      // it.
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
      info.dataToEnd = size == 0xFFFFFFFFu;
      haveData = true;
      // The samples take up the rest of the file, so no chunk can follow.
      if (info.dataToEnd) break;
      offset = next;
      continue;
    }
    if (size > present) {
      // A damaged chunk behind the samples costs only its own content, so what was found is kept.
      if (haveData) break;
      Fail(path, Printf("truncated: the %s chunk declares %u bytes, the file holds %llu", ChunkName(chunk).c_str(),
                        size, static_cast<unsigned long long>(present)));
    }
    // Only the first 'fmt ' counts; a later one is skipped like an unknown chunk.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFmt && !haveData) {
      uint8_t fmt[40] = {};
      // Reads no more than the 40 bytes that ParseFmt looks at; a shorter chunk leaves zeros
      // behind it, and ParseFmt judges by the declared size.
      if (!files::ReadAt(file, body, fmt, std::min<size_t>(size, sizeof fmt))) FailToRead(path);
      ParseFmt(path, fmt, size, maxChannels, info);
      haveFmt = true;
    } else if (std::memcmp(chunk, "auxi", 4) == 0 && size >= 36 && info.auxiCenterHz == 0) {
      // Two SYSTEMTIMEs (start and stop of the recording), then the centre
      // frequency in Hz.
      uint8_t auxi[36];
      // The chunk is optional, so a failed read is passed over and the centre stays 0, which also
      // means "not found".
      if (files::ReadAt(file, body, auxi, sizeof auxi)) {
        info.auxiCenterHz = Le32(auxi + 32);
        AuxiTime& t = info.auxiStart;
        uint16_t* fields[] = {&t.year, &t.month, &t.dayOfWeek, &t.day, &t.hour, &t.minute, &t.second, &t.milliseconds};
        // Eight 16-bit fields fill bytes 0 to 15; the stop time in 16 to 31 is skipped, and the
        // frequency follows at 32.
        for (int i = 0; i < 8; ++i) *fields[i] = Le16(auxi + 2 * i);
      }
    }
    if (haveData && info.auxiCenterHz != 0) break;  // nothing more to look for
    offset = next;
  }
  if (!haveFmt) Fail(path, "malformed: no 'fmt ' chunk");
  if (!haveData) Fail(path, "malformed: no data chunk");
  return info;
}

// Builds everything up to the first sample: 44 bytes for PCM without an auxi chunk, 90 for float
// with one. An auxiHz of 0 leaves the auxi chunk out, and `start` is then unused.
std::vector<uint8_t> WavHeader(Encoding e, int channels, uint32_t rate, uint64_t dataBytes, uint32_t auxiHz,
                               const AuxiTime& start) {
  const bool isFloat = e == Encoding::F32;
  // The float form carries two more bytes, the length of a format extension, written below as 0.
  const uint32_t fmtSize = isFloat ? 18 : 16;
  const uint32_t auxiSize = 36;
  uint8_t h[96] = {};  // at most 12 + 26 + 44 + 8 bytes
  // The write position, moved on by each put; at the end it is the header's length, so the order
  // of the calls is the layout of the file.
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
  // The RIFF size leaves out the first 8 bytes of the file: 1000 bytes of PCM without auxi give
  // 1036, which is 44 + 1000 - 8.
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
    for (uint16_t field : {start.year, start.month, start.dayOfWeek, start.day, start.hour, start.minute, start.second,
                           start.milliseconds})
      put16(field);
    // Skipping is enough, because h starts out zeroed.
    n += 16;  // the stop time: not known while writing (zeros)
    put32(auxiHz);
  }
  put("data");
  // A length too large for the field becomes 0xFFFFFFFF, which ParseWav takes as data running to
  // the end of the file.
  put32(dataBytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(dataBytes));
  return std::vector<uint8_t>(h, h + n);
}

}  // namespace radio::wav
