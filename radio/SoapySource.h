#pragma once
// A live receiver through SoapySDR: `args` as SoapySDR takes them
// ("driver=rtlsdr", "driver=airspy,serial=..."). Built in when SoapySDR is
// found (ZD_HAVE_SOAPYSDR); without it, OpenSoapySource throws a SourceError
// that says so.

#include <memory>
#include <string>

#include "radio/IqSource.h"

namespace radio {

struct SoapyOptions {
  std::string args;
  double rate = 2400000;    // samples a second
  double centerHz = 100e6;  // where the band starts
  double gainDb = 30;       // the overall gain
};

// Whether this build can open devices.
bool SoapyAvailable();
// Opens and starts the device; throws SourceError with the reason when there
// is no such device or it refuses the rate or the frequency.
std::unique_ptr<IqSource> OpenSoapySource(const SoapyOptions& options);

}  // namespace radio
