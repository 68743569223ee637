// A SoapySDR device for the tests, driver "zdtest": a known band made up in
// software, delivered at the stream's real rate. Loaded by SoapySDR from
// SOAPY_SDR_PLUGIN_PATH (also by SoapySDRServer, to serve it remotely).
//
// The band: an AM station (1 kHz tone, 50 % depth) at kStationHz and a plain
// carrier at kToneHz, fixed in absolute frequency (retuning moves them in the
// band; one outside the band is not there), at levels that follow the gain
// (0 dB gain: kStationDbfs - 40 and kToneDbfs - 40), over noise at
// kNoiseDbfs that does not. Rates: kRates; gain 0 .. 40 dB in 1 dB steps.
//
// Device arguments: fail_after=S makes readStream return
// SOAPY_SDR_STREAM_ERROR once S seconds of signal have been read;
// vanish_after=S makes the device disappear then: readStream waits out its
// timeout and returns SOAPY_SDR_TIMEOUT, and every setter throws.

#include <SoapySDR/Device.hpp>
#include <SoapySDR/Formats.hpp>
#include <SoapySDR/Registry.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Phasor = std::complex<double>;

constexpr double kStationHz = 100.1e6, kToneHz = 99.7e6;
constexpr double kStationDbfs = -10, kToneDbfs = -20;  // at the full gain of 40 dB
constexpr double kNoiseDbfs = -70;                     // the noise's power per sample
constexpr double kAudioHz = 1000, kDepth = 0.5;
constexpr double kMaxGainDb = 40;
constexpr double kRates[] = {250e3, 1.024e6, 2.048e6, 2.4e6};
constexpr size_t kMtu = 16384;

double Parsed(const SoapySDR::Kwargs& args, const char* key) {
  const auto it = args.find(key);
  if (it == args.end()) return INFINITY;
  try {
    return std::stod(it->second);
  } catch (const std::exception&) {
    throw std::invalid_argument(std::string("zdtest: ") + key + " must be a number of seconds");
  }
}

// A carrier's phase, kept in double precision and turned a sample at a time.
class Carrier {
public:
  void SetStep(double hz, double rate) { FStep = std::polar(1.0, 2 * std::numbers::pi * hz / rate); }
  Phasor Next() {
    const Phasor now = FPhase;
    FPhase *= FStep;
    return now;
  }
  void Normalise() { FPhase /= std::abs(FPhase); }

private:
  Phasor FPhase{1, 0}, FStep{1, 0};
};

class ZdTestDevice final : public SoapySDR::Device {
public:
  explicit ZdTestDevice(const SoapySDR::Kwargs& args)
      : FFailAfter(Parsed(args, "fail_after")), FVanishAfter(Parsed(args, "vanish_after")) {
    Retune();
  }

  std::string getDriverKey() const override { return "zdtest"; }
  std::string getHardwareKey() const override { return "zdtest"; }
  size_t getNumChannels(const int direction) const override { return direction == SOAPY_SDR_RX ? 1 : 0; }
  std::vector<std::string> listAntennas(const int, const size_t) const override { return {"RX"}; }
  std::vector<std::string> getStreamFormats(const int, const size_t) const override { return {SOAPY_SDR_CF32}; }
  std::string getNativeStreamFormat(const int, const size_t, double& fullScale) const override {
    fullScale = 1;
    return SOAPY_SDR_CF32;
  }

  // --- gain
  std::vector<std::string> listGains(const int, const size_t) const override { return {"RF"}; }
  SoapySDR::Range getGainRange(const int, const size_t) const override { return {0, kMaxGainDb, 1}; }
  void setGain(const int, const size_t, const double value) override {
    std::lock_guard<std::mutex> hold(FLock);
    Present();
    FGainDb = std::clamp(std::round(std::isfinite(value) ? value : 0), 0.0, kMaxGainDb);
  }
  void setGain(const int direction, const size_t channel, const std::string&, const double value) override {
    setGain(direction, channel, value);
  }
  double getGain(const int, const size_t) const override {
    std::lock_guard<std::mutex> hold(FLock);
    return FGainDb;
  }
  double getGain(const int direction, const size_t channel, const std::string&) const override {
    return getGain(direction, channel);
  }

  // --- frequency
  SoapySDR::RangeList getFrequencyRange(const int, const size_t) const override { return {{1e6, 2e9}}; }
  void setFrequency(const int, const size_t, const double frequency, const SoapySDR::Kwargs&) override {
    std::lock_guard<std::mutex> hold(FLock);
    Present();
    if (!std::isfinite(frequency)) throw std::invalid_argument("zdtest: no such frequency");
    FCenter = std::clamp(frequency, 1e6, 2e9);
    Retune();
  }
  void setFrequency(const int direction, const size_t channel, const std::string&, const double frequency,
                    const SoapySDR::Kwargs& args) override {
    setFrequency(direction, channel, frequency, args);
  }
  double getFrequency(const int, const size_t) const override {
    std::lock_guard<std::mutex> hold(FLock);
    return FCenter;
  }
  double getFrequency(const int direction, const size_t channel, const std::string&) const override {
    return getFrequency(direction, channel);
  }

  // --- sample rate: only the offered ones; another is refused
  std::vector<double> listSampleRates(const int, const size_t) const override {
    return {std::begin(kRates), std::end(kRates)};
  }
  SoapySDR::RangeList getSampleRateRange(const int, const size_t) const override {
    SoapySDR::RangeList ranges;
    for (double r : kRates) ranges.emplace_back(r, r);
    return ranges;
  }
  void setSampleRate(const int, const size_t, const double rate) override {
    std::lock_guard<std::mutex> hold(FLock);
    Present();
    if (std::find(std::begin(kRates), std::end(kRates), rate) == std::end(kRates))
      throw std::invalid_argument("zdtest: no such sample rate: " + std::to_string(rate));
    FRate = rate;
    FActiveSince = Clock::now();
    FPaced = 0;
    Retune();
  }
  double getSampleRate(const int, const size_t) const override {
    std::lock_guard<std::mutex> hold(FLock);
    return FRate;
  }

  // --- the stream: one channel of CF32
  SoapySDR::Stream* setupStream(const int direction, const std::string& format, const std::vector<size_t>& channels,
                                const SoapySDR::Kwargs&) override {
    if (direction != SOAPY_SDR_RX) throw std::invalid_argument("zdtest: receives only");
    if (format != SOAPY_SDR_CF32) throw std::invalid_argument("zdtest: streams " SOAPY_SDR_CF32 " only");
    if (channels.size() > 1 || (channels.size() == 1 && channels[0] != 0))
      throw std::invalid_argument("zdtest: has one channel");
    return reinterpret_cast<SoapySDR::Stream*>(this);
  }
  void closeStream(SoapySDR::Stream*) override { deactivateStream(nullptr, 0, 0); }
  size_t getStreamMTU(SoapySDR::Stream*) const override { return kMtu; }
  int activateStream(SoapySDR::Stream*, const int, const long long, const size_t) override {
    std::lock_guard<std::mutex> hold(FLock);
    FActive = true;
    FActiveSince = Clock::now();
    FPaced = 0;
    return 0;
  }
  int deactivateStream(SoapySDR::Stream*, const int, const long long) override {
    std::lock_guard<std::mutex> hold(FLock);
    FActive = false;
    return 0;
  }

  int readStream(SoapySDR::Stream*, void* const* buffs, const size_t numElems, int& flags, long long& timeNs,
                 const long timeoutUs) override {
    flags = 0;
    timeNs = 0;
    const auto timeout = std::chrono::microseconds(std::max(0L, timeoutUs));
    std::unique_lock<std::mutex> hold(FLock);
    if (FSecondsRead >= FFailAfter) return SOAPY_SDR_STREAM_ERROR;
    if (!FActive || FSecondsRead >= FVanishAfter) {
      hold.unlock();
      std::this_thread::sleep_for(timeout);
      return SOAPY_SDR_TIMEOUT;
    }
    const size_t n = std::min(numElems, kMtu);
    // Due when the last of these samples has arrived, in real time. A reader
    // that fell more than a second behind has lost samples: the clock starts
    // again, and the read says so.
    const auto now = Clock::now();
    auto due = FActiveSince + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(static_cast<double>(FPaced + n) / FRate));
    if (now - due > std::chrono::seconds(1)) {
      FActiveSince = now;
      FPaced = 0;
      return SOAPY_SDR_OVERFLOW;
    }
    if (due - now > timeout) return SOAPY_SDR_TIMEOUT;
    Fill(static_cast<std::complex<float>*>(buffs[0]), n);
    FPaced += n;
    FSecondsRead += static_cast<double>(n) / FRate;
    hold.unlock();
    std::this_thread::sleep_until(due);
    return static_cast<int>(n);
  }

private:
  // Under FLock.
  void Present() const {
    if (FSecondsRead >= FVanishAfter) throw std::runtime_error("zdtest: the device has gone");
  }
  void Retune() {
    const double limit = 0.45 * FRate;  // what the device's own filter passes
    FStationIn = std::abs(kStationHz - FCenter) < limit;
    FToneIn = std::abs(kToneHz - FCenter) < limit;
    FStation.SetStep(kStationHz - FCenter, FRate);
    FTone.SetStep(kToneHz - FCenter, FRate);
    FAudio.SetStep(kAudioHz, FRate);
  }
  // Uniform noise from a xorshift generator: cheap enough for 2.4 MS/s.
  float Noise() {
    FRandom ^= FRandom << 13;
    FRandom ^= FRandom >> 7;
    FRandom ^= FRandom << 17;
    return static_cast<float>(static_cast<int64_t>(FRandom >> 11) - (int64_t{1} << 52)) * 0x1p-52f;
  }
  void Fill(std::complex<float>* out, size_t n) {
    const double gain = std::pow(10.0, (FGainDb - kMaxGainDb) / 20);
    const double station = FStationIn ? gain * std::pow(10.0, kStationDbfs / 20) / (1 + kDepth) : 0;
    const double tone = FToneIn ? gain * std::pow(10.0, kToneDbfs / 20) : 0;
    // Uniform in [-a, a] per part has power a^2 / 3 each: 2 a^2 / 3 in all.
    const float noise = static_cast<float>(std::sqrt(1.5 * std::pow(10.0, kNoiseDbfs / 10)));
    for (size_t i = 0; i < n; ++i) {
      const double envelope = station * (1 + kDepth * FAudio.Next().imag());
      const Phasor x = envelope * FStation.Next() + tone * FTone.Next();
      out[i] = {static_cast<float>(x.real()) + noise * Noise(), static_cast<float>(x.imag()) + noise * Noise()};
    }
    FStation.Normalise();
    FTone.Normalise();
    FAudio.Normalise();
  }

  const double FFailAfter, FVanishAfter;
  mutable std::mutex FLock;
  double FRate = 2.4e6, FCenter = 100e6, FGainDb = 20;
  bool FActive = false, FStationIn = false, FToneIn = false;
  Clock::time_point FActiveSince;
  uint64_t FPaced = 0;
  double FSecondsRead = 0;
  Carrier FStation, FTone, FAudio;
  uint64_t FRandom = 0x9E3779B97F4A7C15ull;
};

SoapySDR::KwargsList FindZdTest(const SoapySDR::Kwargs& args) {
  const auto driver = args.find("driver");
  if (driver != args.end() && driver->second != "zdtest") return {};
  return {{{"driver", "zdtest"}, {"label", "zdtest: the tests' band"}}};
}

SoapySDR::Device* MakeZdTest(const SoapySDR::Kwargs& args) { return new ZdTestDevice(args); }

const SoapySDR::Registry registerZdTest("zdtest", &FindZdTest, &MakeZdTest, SOAPY_SDR_ABI_VERSION);

}  // namespace
