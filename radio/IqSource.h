#pragma once
// Where the receiver's samples come from: a recording played in a loop or a
// live device. Samples are complex floats, full scale at magnitude 1 per
// component (an 8-bit dongle's 255 reads as +1, 0 as -1).

#include <complex>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace radio {

using Sample = std::complex<float>;

// A source that cannot be opened or read: the message says what and why, in
// words for the user ("truncated: ...", "unknown format ...").
class SourceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class IqSource {
public:
  virtual ~IqSource() = default;
  // Samples a second (> 0) and the frequency of the band's middle, in Hz.
  virtual double SampleRate() const = 0;
  virtual double CenterHz() const = 0;
  // Fills out[0 .. n) and returns how many it wrote. A file loops at its
  // end, so it always fills all n; a device blocks until it has some and
  // returns 0 only when it has failed (Error() then says why).
  virtual size_t Read(Sample* out, size_t n) = 0;
  // A device runs at its own pace; a file is paced by the reader.
  virtual bool Live() const { return false; }
  virtual std::string Error() const { return {}; }
  // A line for the user about an input that is used although it is not as
  // it should be (a WAV chunk without its pad byte, say); empty when all is.
  virtual std::string Warning() const { return {}; }
  // What the panel's controls set on a device; a file ignores them (false).
  virtual bool SetCenterHz(double) { return false; }
  virtual bool SetGainDb(double) { return false; }
  // A device's sample rate: the rates it offers (ascending; empty for a
  // file) and a change to one of them. SampleRate() then says what it took.
  virtual std::vector<double> SampleRates() const { return {}; }
  virtual bool SetSampleRate(double) { return false; }
  // A line that says what is playing, for the panel's title and the log.
  virtual std::string Describe() const = 0;
};

}  // namespace radio
