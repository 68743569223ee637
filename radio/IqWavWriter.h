#pragma once
// The band as an IQ recording, written as it comes: a 16-bit two-channel WAV
// (I left, Q right) in WriteIqFile's format, with an `auxi` chunk that
// carries the centre frequency and the start time, so that OpenIqFile finds
// the band's centre in it. Until Close the sizes say "to the end of the
// file", so that a recording whose program was killed still reads.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "radio/IqSource.h"
#include "radio/WavFormat.h"

namespace radio {

class IqWavWriter {
public:
  // Throws SourceError when the file cannot be made, or the rate or the
  // centre cannot be written to a WAV (a rate of 1 .. 2^32 - 1 samples a
  // second; a centre beyond the auxi field's 1 .. 4294967295 Hz is left out).
  // `maxBlock` sizes the buffer once, so that writing blocks up to it never
  // allocates.
  IqWavWriter(const std::string& path, double rate, double centerHz, const wav::AuxiTime& start, size_t maxBlock);
  ~IqWavWriter();
  IqWavWriter(const IqWavWriter&) = delete;
  IqWavWriter& operator=(const IqWavWriter&) = delete;
  // Samples in -1 .. 1 (clipped beyond). False once a write has failed.
  bool Write(const Sample* samples, size_t count);
  // Completes the header and closes the file; false when a write failed, now
  // or before (Error() says why).
  bool Close();
  const std::string& Error() const { return FError; }
  uint64_t SamplesWritten() const { return FBytes / 4; }
  const std::string& Path() const { return FPath; }

private:
  std::vector<uint8_t> Header(uint64_t dataBytes) const;
  void Failed();

  std::FILE* FFile = nullptr;
  std::string FPath;
  uint32_t FRate, FCenterHz;
  wav::AuxiTime FStart;
  uint64_t FBytes = 0;
  bool FFailed = false;
  std::string FError;
  std::vector<uint8_t> FBuffer;
};

}  // namespace radio
