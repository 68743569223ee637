#pragma once
// IQ recordings as receiver programs write them.
//
// Read: WAV with two channels (I left, Q right) of 8-bit unsigned, 16- or
// 24-bit signed integer or 32-bit float samples (also in the extensible
// format), and raw interleaved files: cu8 (unsigned 8-bit, as RTL-SDR
// dongles give them, 127.5 the zero), cs16 (signed 16-bit little-endian)
// and cf32 (32-bit float little-endian). A WAV states its own rate; its
// centre frequency comes from an `auxi` chunk where a recorder wrote one,
// else from the file's name ("..._7100000Hz_..." or "..._7100kHz_..."). A
// raw file needs the rate, and its centre frequency comes from its name
// alone; the format comes from `format` or else the extension (.cu8 .cs16
// .cf32 .wav; also .raw/.bin are not guessed).
//
// The reader streams through the file with one buffer made at opening and
// loops at the end, so that playing never allocates.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "radio/IqSource.h"

namespace radio {

enum class IqFormat { Wav, Cu8, Cs16, Cf32 };

// "wav", "cu8", "cs16", "cf32" (case-insensitive); nullopt for anything else.
std::optional<IqFormat> ParseIqFormat(const std::string& name);
const char* IqFormatName(IqFormat format);

struct IqFileOptions {
  std::string path;
  std::optional<IqFormat> format;  // else from the extension
  double rate = 0;                 // raw files: required (> 0); ignored for WAV
  std::optional<double> centerHz;  // given: wins over the auxi chunk and the name
};

// Opens a recording; throws SourceError with a message for the user when the
// file is missing, unreadable, of an unknown format, malformed or truncated
// (a WAV whose data chunk runs past the file's end, a raw file that stops
// inside a sample, a file with no samples at all), or when the rate is
// missing, zero, negative or not finite.
std::unique_ptr<IqSource> OpenIqFile(const IqFileOptions& options);

// Writes IQ recordings in each of the formats read above (tests, and the
// panel's recordings). WAV gets the sample width `wavBits` (8, 16, 24, or 32
// for float) and an `auxi` chunk with the centre frequency when one is given.
// Samples beyond full scale are clipped. Throws SourceError when the file
// cannot be written.
struct IqWriteOptions {
  IqFormat format = IqFormat::Wav;
  int wavBits = 16;
  double rate = 48000;
  std::optional<double> centerHz;
};
void WriteIqFile(const std::string& path, const IqWriteOptions& options, const Sample* samples, size_t count);

// A mono or stereo WAV written as it goes (16-bit PCM), its header completed
// on Close() or destruction: the receiver's --audio-out.
class WavWriter {
public:
  // Throws SourceError when the file cannot be made.
  WavWriter(const std::string& path, int sampleRate, int channels = 1);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  // Samples in -1 .. 1 (clipped beyond), interleaved for two channels.
  // Returns false once a write has failed (the disk is full, say).
  bool Write(const float* samples, size_t count);
  // Completes the header and closes the file. False when a write failed, now
  // or before (Error() says why); the header then declares only the data the
  // file holds.
  bool Close();
  // "PATH: cannot write: why" once a write has failed; empty before.
  const std::string& Error() const { return FError; }
  uint64_t FramesWritten() const { return FBytes / (2u * static_cast<unsigned>(FChannels)); }

private:
  void Failed();  // records errno's reason, once

  std::FILE* FFile = nullptr;
  std::string FPath;
  int FRate, FChannels;
  uint64_t FBytes = 0;
  bool FFailed = false;
  std::string FError;
  std::vector<int16_t> FBuffer;
};

// A WAV read whole into floats (-1 .. 1), interleaved: for tests and tools
// that check what was written. Throws SourceError like OpenIqFile.
struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;
};
WavData ReadWav(const std::string& path);

}  // namespace radio
