// Without SoapySDR there are no live devices: opening one says so.
#ifndef ZD_HAVE_SOAPYSDR
#include "radio/SoapySource.h"

namespace radio {
bool SoapyAvailable() { return false; }
std::unique_ptr<IqSource> OpenSoapySource(const SoapyOptions&) {
  throw SourceError(
      "this build has no SoapySDR: live devices (--device) are not available; install SoapySDR "
      "(libsoapysdr-dev) and build again");
}
}  // namespace radio
#endif
