#include "PanelRigTarget.h"

#include <cmath>

#include "Panel.h"

using rigctl::RigError;
using rigctl::RigMode;

namespace {

// S9 is -73 dBm, as the S-meter reads it.
constexpr double kS9Dbm = -73;
// The widest passband a client may ask of wide FM (the channel clamps it to
// what its stage rate holds).
constexpr int kWidestWideFm = 400000;

}  // namespace

PanelRigTarget::PanelRigTarget(TFrontPanel& panel) : FPanel(panel) {
  std::lock_guard<std::mutex> hold(FLock);
  Publish();
}

void PanelRigTarget::Publish() {
  const PanelReceiver& r = FPanel.Receiver();
  FState.tuningHz = r.Tuning();
  FState.startHz = r.StartHz();
  FState.stopHz = r.StopHz();
  FState.mode = r.GetMode();
  FState.bandwidthHz = r.Bandwidth();
  FState.levelDbm = r.LevelAtTuning();
  FState.movable = r.CanMoveBand();
}

void PanelRigTarget::Serve() {
  std::optional<double> tuning, bandwidth;
  std::optional<PanelReceiver::Mode> mode;
  {
    std::lock_guard<std::mutex> hold(FLock);
    tuning.swap(FWantTuning);
    mode.swap(FWantMode);
    bandwidth.swap(FWantBandwidth);
    // Until the panel has taken them, reads see the values being applied (not
    // the state from before the set: a client reads back right after it).
    if (tuning) FState.tuningHz = *tuning;
    if (mode) FState.mode = *mode;
    if (bandwidth) FState.bandwidthHz = *bandwidth;
  }
  // Outside the lock: the panel's own work (a device may be retuned).
  if (mode) FPanel.SelectMode(*mode);
  if (bandwidth) FPanel.SelectBandwidth(*bandwidth);
  if (tuning) FPanel.Tune(*tuning);
  std::lock_guard<std::mutex> hold(FLock);
  Publish();  // wants that came meanwhile are read ahead of it (Frequency, Mode)
}

std::optional<PanelReceiver::Mode> PanelRigTarget::PanelMode(RigMode mode) {
  switch (mode) {
    case RigMode::AM: return PanelReceiver::Mode::AM;
    case RigMode::SAM: return PanelReceiver::Mode::ECSS;
    case RigMode::FM: return PanelReceiver::Mode::FM;
    case RigMode::USB: return PanelReceiver::Mode::USB;
    case RigMode::LSB: return PanelReceiver::Mode::LSB;
    case RigMode::CW: return PanelReceiver::Mode::CW;
    case RigMode::WFM: return PanelReceiver::Mode::WFM;
  }
  return std::nullopt;
}

std::optional<RigMode> PanelRigTarget::RigModeOf(PanelReceiver::Mode mode) {
  switch (mode) {
    case PanelReceiver::Mode::AM: return RigMode::AM;
    case PanelReceiver::Mode::ECSS: return RigMode::SAM;
    case PanelReceiver::Mode::FM: return RigMode::FM;
    case PanelReceiver::Mode::USB: return RigMode::USB;
    case PanelReceiver::Mode::LSB: return RigMode::LSB;
    case PanelReceiver::Mode::CW: return RigMode::CW;
    case PanelReceiver::Mode::WFM: return RigMode::WFM;
    case PanelReceiver::Mode::DRM: break;
  }
  return std::nullopt;
}

rigctl::RigCapabilities PanelRigTarget::Capabilities() {
  std::lock_guard<std::mutex> hold(FLock);
  rigctl::RigCapabilities caps;
  // A device can be retuned anywhere; a file's band is what it holds.
  caps.minFrequencyHz = FState.movable ? 0 : FState.startHz;
  caps.maxFrequencyHz = FState.movable ? 6e9 : FState.stopHz;
  caps.tuningStepHz = 1;
  for (const RigMode m :
       {RigMode::AM, RigMode::SAM, RigMode::FM, RigMode::WFM, RigMode::USB, RigMode::LSB, RigMode::CW}) {
    const PanelReceiver::Mode panel = *PanelMode(m);
    caps.modes.push_back({m, static_cast<int>(radio::DefaultBandwidthHz(panel))});
  }
  return caps;
}

double PanelRigTarget::Frequency() {
  std::lock_guard<std::mutex> hold(FLock);
  return FWantTuning ? *FWantTuning : FState.tuningHz;
}

RigError PanelRigTarget::SetFrequency(double hz) {
  std::lock_guard<std::mutex> hold(FLock);
  if (!std::isfinite(hz) || hz < 0 || (!FState.movable && (hz < FState.startHz || hz > FState.stopHz)))
    return RigError::InvalidParameter;
  FWantTuning = hz;
  return RigError::Ok;
}

rigctl::RigModeSetting PanelRigTarget::Mode() {
  std::lock_guard<std::mutex> hold(FLock);
  const PanelReceiver::Mode mode = FWantMode ? *FWantMode : FState.mode;
  const double width = FWantBandwidth ? *FWantBandwidth : FState.bandwidthHz;
  // DRM has no name in the protocol: it reads as AM (the nearest it has).
  return {RigModeOf(mode).value_or(RigMode::AM), static_cast<int>(std::lround(width))};
}

RigError PanelRigTarget::SetMode(RigMode mode, int passbandHz) {
  const std::optional<PanelReceiver::Mode> panel = PanelMode(mode);
  if (!panel) return RigError::NotAvailable;
  // Wide FM's channel is 200 kHz; the others end at the audio rate.
  const int widest = *panel == PanelReceiver::Mode::WFM ? kWidestWideFm : 48000;
  if (passbandHz < rigctl::kPassbandUnchanged || passbandHz > widest) return RigError::InvalidParameter;
  std::lock_guard<std::mutex> hold(FLock);
  FWantMode = *panel;
  if (passbandHz == rigctl::kPassbandNormal)
    FWantBandwidth = radio::DefaultBandwidthHz(*panel);
  else if (passbandHz > 0)
    FWantBandwidth = passbandHz;
  return RigError::Ok;
}

double PanelRigTarget::StrengthDb() {
  std::lock_guard<std::mutex> hold(FLock);
  return std::isfinite(FState.levelDbm) ? FState.levelDbm - kS9Dbm : -200;
}
