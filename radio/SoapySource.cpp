#include "radio/SoapySource.h"

#include <SoapySDR/Device.hpp>
#include <SoapySDR/Errors.hpp>
#include <SoapySDR/Formats.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>

namespace radio {
namespace {

class SoapySource final : public IqSource {
public:
  explicit SoapySource(const SoapyOptions& options) : FArgs(options.args) {
    try {
      FDevice = SoapySDR::Device::make(options.args);
    } catch (const std::exception& e) {
      throw SourceError("no SoapySDR device for \"" + options.args + "\": " + e.what());
    }
    if (!FDevice) throw SourceError("no SoapySDR device for \"" + options.args + "\"");
    try {
      FDevice->setSampleRate(SOAPY_SDR_RX, 0, options.rate);
      FDevice->setFrequency(SOAPY_SDR_RX, 0, options.centerHz);
      FDevice->setGain(SOAPY_SDR_RX, 0, options.gainDb);
      FRate = FDevice->getSampleRate(SOAPY_SDR_RX, 0);
      FCenter = FDevice->getFrequency(SOAPY_SDR_RX, 0);
      FRates = ListSampleRates();
      FStream = FDevice->setupStream(SOAPY_SDR_RX, SOAPY_SDR_CF32);
      if (FDevice->activateStream(FStream) != 0) throw SourceError("the device does not start its stream");
    } catch (const SourceError&) {
      Close();
      throw;
    } catch (const std::exception& e) {
      Close();
      throw SourceError("SoapySDR device \"" + options.args + "\": " + e.what());
    }
    if (!(FRate > 0)) {
      Close();
      throw SourceError("SoapySDR device \"" + options.args + "\" reports no sample rate");
    }
  }
  ~SoapySource() override { Close(); }

  double SampleRate() const override { return FRate; }
  double CenterHz() const override { return FCenter; }
  bool Live() const override { return true; }
  std::string Error() const override { return FError; }

  size_t Read(Sample* out, size_t n) override {
    size_t done = 0;
    int failures = 0;
    while (done < n) {
      void* buffers[] = {out + done};
      int flags = 0;
      long long timeNs = 0;
      const int got = FDevice->readStream(FStream, buffers, n - done, flags, timeNs, 1000000);
      if (got > 0) {
        done += static_cast<size_t>(got);
        failures = 0;
      } else if (got == SOAPY_SDR_OVERFLOW || got == SOAPY_SDR_TIMEOUT) {
        // Samples lost while we were busy, or none yet: go on; a device that
        // stays silent for seconds has gone.
        if (++failures > 5) return Fail("the device sends no samples");
      } else {
        // SoapySDR's name for the code ("STREAM_ERROR") with the number.
        return Fail(std::string("the device stopped: ") + SoapySDR::errToStr(got) + " (" + std::to_string(got) + ")");
      }
    }
    return done;
  }

  bool SetCenterHz(double hz) override {
    if (!std::isfinite(hz) || hz < 0) return false;
    try {
      FDevice->setFrequency(SOAPY_SDR_RX, 0, hz);
      FCenter = FDevice->getFrequency(SOAPY_SDR_RX, 0);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  bool SetGainDb(double db) override {
    if (!std::isfinite(db)) return false;
    try {
      FDevice->setGain(SOAPY_SDR_RX, 0, db);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // Asked of the device once, at opening: callers on other threads than the
  // one that streams must not reach the driver (not every driver is safe for
  // it), and the list does not change.
  std::vector<double> SampleRates() const override { return FRates; }
  bool SetSampleRate(double hz) override {
    if (!std::isfinite(hz) || hz <= 0) return false;
    // The stream stops for the change (not every driver takes it running)
    // and starts again whether the device took the rate or refused it.
    bool taken = false;
    try {
      FDevice->deactivateStream(FStream);
      FDevice->setSampleRate(SOAPY_SDR_RX, 0, hz);
      taken = true;
    } catch (const std::exception&) {
    }
    try {
      FRate = FDevice->getSampleRate(SOAPY_SDR_RX, 0);
      return FDevice->activateStream(FStream) == 0 && taken && FRate == hz;
    } catch (const std::exception&) {
      return false;
    }
  }
  std::string Describe() const override {
    char text[160];
    std::snprintf(text, sizeof text, "%s: %.3f MS/s, centre %.3f MHz", FArgs.c_str(), FRate.load() / 1e6,
                  FCenter.load() / 1e6);
    return text;
  }

private:
  std::vector<double> ListSampleRates() const {
    try {
      std::vector<double> rates = FDevice->listSampleRates(SOAPY_SDR_RX, 0);
      // A device that gives ranges instead: the usual rates within them.
      if (rates.empty()) {
        for (const auto& range : FDevice->getSampleRateRange(SOAPY_SDR_RX, 0))
          for (double r : {250e3, 1.024e6, 1.4e6, 1.8e6, 2.048e6, 2.4e6, 2.56e6, 3.2e6, 5e6, 8e6, 10e6, 20e6})
            if (r >= range.minimum() && r <= range.maximum()) rates.push_back(r);
      }
      std::sort(rates.begin(), rates.end());
      rates.erase(std::unique(rates.begin(), rates.end()), rates.end());
      return rates;
    } catch (const std::exception&) {
      return {};
    }
  }
  size_t Fail(const std::string& why) {
    FError = why;
    return 0;
  }
  // Also for a device that has gone (a remote one's server ended): its
  // driver may throw from each of these, and the destructor must not.
  void Close() noexcept {
    if (!FDevice) return;
    if (FStream) {
      try {
        FDevice->deactivateStream(FStream);
        FDevice->closeStream(FStream);
      } catch (const std::exception&) {
      }
      FStream = nullptr;
    }
    try {
      SoapySDR::Device::unmake(FDevice);
    } catch (const std::exception&) {
    }
    FDevice = nullptr;
  }

  std::string FArgs;
  SoapySDR::Device* FDevice = nullptr;
  SoapySDR::Stream* FStream = nullptr;
  // Set on the processing thread (a retune) and read on any (Describe).
  std::atomic<double> FRate{0}, FCenter{0};
  std::string FError;
  std::vector<double> FRates;  // the rates the device offers, asked once
};

}  // namespace

bool SoapyAvailable() { return true; }

std::unique_ptr<IqSource> OpenSoapySource(const SoapyOptions& options) {
  return std::make_unique<SoapySource>(options);
}

}  // namespace radio
