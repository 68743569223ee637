#pragma once
// What the rig-control server drives: the receiver's frequency, mode,
// passband and signal strength, as the rig-control protocol (hamlib's
// rigctld, "NET rigctl") speaks of them.
//
// Threads: every call comes from the server's own thread. An implementation
// that touches user-interface state must hand the call over to its
// user-interface thread (and wait for the answer), or guard that state with a
// lock; LockedRigTarget below does the latter for a target whose state the
// other thread also guards with the same mutex.

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace rigctl {

// The modes the protocol can name that a receiver may offer. Sam is the
// synchronous AM detector (the panel's ECSS).
enum class RigMode { AM, FM, WFM, USB, LSB, CW, SAM };

// The protocol's name of a mode ("AM", "SAM", ...).
const char* RigModeName(RigMode mode);
// The mode of a protocol name (exact, upper case as the protocol writes it);
// nullopt for any other name.
std::optional<RigMode> ParseRigMode(std::string_view name);

// Results as the protocol reports them (hamlib's error codes, negated). A
// target refuses what it cannot do with one of the errors.
enum class RigError : int {
  Ok = 0,
  InvalidParameter = -1,  // a value out of range, a malformed argument
  NotImplemented = -4,    // a command this server does not have
  Protocol = -8,          // a line that is not text, or too long
  Rejected = -9,          // the receiver refused the request
  NotAvailable = -11,     // the receiver lacks the feature (a mode, a VFO, a level)
};

// The passband values of set_mode that are not widths.
constexpr int kPassbandNormal = 0;      // the mode's normal width
constexpr int kPassbandUnchanged = -1;  // keep the width as it is

struct RigModeInfo {
  RigMode mode;
  int normalPassbandHz;  // the width kPassbandNormal stands for
};

// What the receiver offers, as the client learns it first (dump_state).
struct RigCapabilities {
  double minFrequencyHz = 0;
  double maxFrequencyHz = 0;
  int tuningStepHz = 1;
  std::vector<RigModeInfo> modes;
};

struct RigModeSetting {
  RigMode mode = RigMode::AM;
  int passbandHz = 0;
};

class RigTarget {
public:
  virtual ~RigTarget() = default;

  virtual RigCapabilities Capabilities() = 0;
  virtual double Frequency() = 0;
  // Refuses a frequency outside the receiver's range (InvalidParameter).
  virtual RigError SetFrequency(double hz) = 0;
  virtual RigModeSetting Mode() = 0;
  // passbandHz is a width, kPassbandNormal or kPassbandUnchanged. Refuses a
  // mode the receiver lacks (NotAvailable) or a width it cannot take
  // (InvalidParameter).
  virtual RigError SetMode(RigMode mode, int passbandHz) = 0;
  // The signal strength in dB relative to S9 (S9 is 0, S8 -6, S9+10 10).
  virtual double StrengthDb() = 0;
};

// Forwards every call to another target with a mutex held: for a target whose
// state the user-interface thread reads and writes under the same mutex.
class LockedRigTarget final : public RigTarget {
public:
  LockedRigTarget(RigTarget& inner, std::mutex& mutex) : inner_(inner), mutex_(mutex) {}

  RigCapabilities Capabilities() override {
    std::lock_guard lock(mutex_);
    return inner_.Capabilities();
  }
  double Frequency() override {
    std::lock_guard lock(mutex_);
    return inner_.Frequency();
  }
  RigError SetFrequency(double hz) override {
    std::lock_guard lock(mutex_);
    return inner_.SetFrequency(hz);
  }
  RigModeSetting Mode() override {
    std::lock_guard lock(mutex_);
    return inner_.Mode();
  }
  RigError SetMode(RigMode mode, int passbandHz) override {
    std::lock_guard lock(mutex_);
    return inner_.SetMode(mode, passbandHz);
  }
  double StrengthDb() override {
    std::lock_guard lock(mutex_);
    return inner_.StrengthDb();
  }

private:
  RigTarget& inner_;
  std::mutex& mutex_;
};

}  // namespace rigctl
