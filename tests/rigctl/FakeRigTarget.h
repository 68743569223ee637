/*
 * Answers rig-control calls from a frequency, a mode with its passband and a signal strength held
 * in memory. One mutex guards these and the change count, so a test can inspect or set them while
 * another thread makes calls. The setters validate before they assign.
 */
#pragma once
// A receiver for the rig-control tests: 100 kHz .. 30 MHz, every mode but
// WFM, a counter of the calls that change something.

#include <atomic>
#include <mutex>

#include "rigctl/RigTarget.h"

namespace rigctl_test {

using namespace rigctl;

class FakeRigTarget : public RigTarget {
public:
  static constexpr double kMinHz = 100e3, kMaxHz = 30e6;

  // Takes no lock because it reads only constants; SetMode calls it while holding the
  // non-recursive mutex_, so locking here would deadlock.
  RigCapabilities Capabilities() override {
    RigCapabilities caps;
    caps.minFrequencyHz = kMinHz;
    caps.maxFrequencyHz = kMaxHz;
    caps.tuningStepHz = 10;
    caps.modes = {{RigMode::AM, 8000},  {RigMode::SAM, 8000}, {RigMode::FM, 16000},
                  {RigMode::USB, 2700}, {RigMode::LSB, 2700}, {RigMode::CW, 500}};
    return caps;
  }
  double Frequency() override {
    std::lock_guard lock(mutex_);
    return frequency_;
  }
  RigError SetFrequency(double hz) override {
    std::lock_guard lock(mutex_);
    if (hz < kMinHz || hz > kMaxHz) return RigError::InvalidParameter;
    frequency_ = hz;
    // Counts accepted calls, so setting the same frequency again still adds one.
    ++changes_;
    return RigError::Ok;
  }
  RigModeSetting Mode() override {
    std::lock_guard lock(mutex_);
    return mode_;
  }
  RigError SetMode(RigMode mode, int passbandHz) override {
    std::lock_guard lock(mutex_);
    if (mode == RigMode::WFM) return RigError::NotAvailable;
    if (passbandHz > 20000) return RigError::InvalidParameter;
    // Starting from the current width makes kPassbandUnchanged work: from AM at 8000, USB keeps
    // 8000, whereas kPassbandNormal looks up 2700.
    int width = mode_.passbandHz;
    if (passbandHz == kPassbandNormal) {
      for (const RigModeInfo& m : Capabilities().modes)
        if (m.mode == mode) width = m.normalPassbandHz;
    } else if (passbandHz != kPassbandUnchanged) {
      width = passbandHz;
    }
    mode_ = {mode, width};
    ++changes_;
    return RigError::Ok;
  }
  double StrengthDb() override {
    std::lock_guard lock(mutex_);
    return strengthDb_;
  }

  // Lets a test choose the reading StrengthDb returns; it leaves changes_ alone.
  void SetStrength(double db) {
    std::lock_guard lock(mutex_);
    strengthDb_ = db;
  }
  // Calls that changed the state (a refusal changes nothing and is not counted).
  int Changes() {
    std::lock_guard lock(mutex_);
    return changes_;
  }

private:
  std::mutex mutex_;
  double frequency_ = 7200000;
  RigModeSetting mode_{RigMode::AM, 8000};
  double strengthDb_ = -12.4;
  int changes_ = 0;
};

}  // namespace rigctl_test
