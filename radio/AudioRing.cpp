/*
 * Two growing counts track what was written and read; their difference is the fill, and masking a
 * count gives its slot.
 */
#include "radio/AudioRing.h"

#include <algorithm>
#include <bit>

namespace radio {

AudioRing::AudioRing(size_t capacity) : FMask(std::bit_ceil(std::max<size_t>(capacity, 2)) - 1) {
  FData = std::make_unique<float[]>(FMask + 1);
}

size_t AudioRing::Write(const float* samples, size_t n) {
  const size_t w = FWrite.load(std::memory_order_relaxed);
  const size_t r = FRead.load(std::memory_order_acquire);
  const size_t count = std::min(n, Capacity() - (w - r));
  for (size_t i = 0; i < count; ++i) FData[(w + i) & FMask] = samples[i];
  // Published after the copy, so a reader that acquires this count also sees the samples.
  FWrite.store(w + count, std::memory_order_release);
  return count;
}

size_t AudioRing::Read(float* out, size_t n) {
  const size_t r = FRead.load(std::memory_order_relaxed);
  const size_t w = FWrite.load(std::memory_order_acquire);
  const size_t count = std::min(n, w - r);
  for (size_t i = 0; i < count; ++i) out[i] = FData[(r + i) & FMask];
  std::fill(out + count, out + n, 0.0f);
  // Frees the slots only once they are copied out.
  FRead.store(r + count, std::memory_order_release);
  return count;
}

size_t AudioRing::Size() const {
  // Read count first: the write count loaded afterwards cannot be behind it, so the subtraction
  // does not underflow.
  const size_t r = FRead.load(std::memory_order_acquire);
  const size_t w = FWrite.load(std::memory_order_acquire);
  return w - r;
}

}  // namespace radio
