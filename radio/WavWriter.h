#pragma once
// The receiver's audio as a WAV file, written as it goes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace radio {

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

}  // namespace radio
