#pragma once
// A ring of audio samples between one writer (the processing thread) and one
// reader (the sound device's callback), without locks: each side moves only
// its own index. Full: the writer drops what does not fit (the device has
// fallen behind; the newest audio is kept for later). Empty: the reader gets
// silence for what is missing.

#include <atomic>
#include <cstddef>
#include <memory>

namespace radio {

class AudioRing {
public:
  // Holds capacity samples, rounded up to a power of two (at least 2).
  explicit AudioRing(size_t capacity);

  // Writer: copies what fits of samples[0 .. n) and returns how many.
  size_t Write(const float* samples, size_t n);
  // Reader: fills out[0 .. n), with zeros beyond what is there; returns how
  // many real samples it gave.
  size_t Read(float* out, size_t n);

  size_t Size() const;  // samples waiting, as either side last saw it
  size_t Capacity() const { return FMask + 1; }
  double Fill() const { return static_cast<double>(Size()) / static_cast<double>(Capacity()); }

private:
  std::unique_ptr<float[]> FData;
  size_t FMask;
  std::atomic<size_t> FWrite{0}, FRead{0};  // free-running counts
};

}  // namespace radio
