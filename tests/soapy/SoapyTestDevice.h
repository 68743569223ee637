#pragma once
// What the tests know of the zdtest device (ZdTestDevice.cpp): where its
// module is, the band it makes, and a wait that polls with a time limit.

#include <chrono>
#include <cstdlib>
#include <thread>

namespace soapy_test {

// The band at the device's start: centre 100 MHz, 2.4 MS/s; an AM station
// (1 kHz tone) at 100.1 MHz and a carrier at 99.7 MHz, -10 and -20 dBFS at
// the full gain of 40 dB, over noise far below.
constexpr double kCenterHz = 100e6, kRate = 2.4e6;
constexpr double kStationHz = 100.1e6, kToneHz = 99.7e6;
constexpr double kMaxGainDb = 40;
constexpr double kAudioHz = 1000;

// SoapySDR reads SOAPY_SDR_PLUGIN_PATH once, at its first use; CTest sets
// it too, this is for a run of the test program by hand.
inline void UseTestModule() { setenv("SOAPY_SDR_PLUGIN_PATH", ZD_SOAPY_MODULES, 0); }

// Polls `done` every 20 ms until it holds or `seconds` have passed: true
// when it held. The limits are generous; the checks are on what happened.
template <typename Done>
bool WaitFor(Done done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace soapy_test
