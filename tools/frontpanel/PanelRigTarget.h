#pragma once
// The panel as the rig-control server's target: logging and digital-mode
// programs set and read its frequency and mode over the network, and the
// panel follows (its tuning, mode keys and bandwidth keys move as if the
// user had moved them).
//
// The server calls from its own thread; the panel lives on the user-interface
// thread. They meet in a mailbox under one mutex: the server reads the
// panel's state as the panel last published it (with what the server asked
// for and the panel has not taken yet), and leaves what it wants there; the
// panel takes the wants and publishes its state on every line (Serve).

#include <mutex>
#include <optional>

#include "PanelReceiver.h"
#include "rigctl/RigTarget.h"

class TFrontPanel;

class PanelRigTarget final : public rigctl::RigTarget {
public:
  // Reads the panel's state once (on the user-interface thread).
  explicit PanelRigTarget(TFrontPanel& panel);

  // On the user-interface thread, once a line: applies what clients asked
  // for and publishes the panel's state.
  void Serve();

  // rigctl::RigTarget, on the server's thread.
  rigctl::RigCapabilities Capabilities() override;
  double Frequency() override;
  rigctl::RigError SetFrequency(double hz) override;
  rigctl::RigModeSetting Mode() override;
  rigctl::RigError SetMode(rigctl::RigMode mode, int passbandHz) override;
  double StrengthDb() override;

  // The protocol's modes and the panel's (ECSS is the protocol's SAM, and
  // DRM has no protocol name).
  static std::optional<PanelReceiver::Mode> PanelMode(rigctl::RigMode mode);
  static std::optional<rigctl::RigMode> RigModeOf(PanelReceiver::Mode mode);

private:
  struct State {
    double tuningHz = 0, startHz = 0, stopHz = 0;
    PanelReceiver::Mode mode = PanelReceiver::Mode::AM;
    double bandwidthHz = 0;
    double levelDbm = -200;
    bool movable = false;  // a device, which can be retuned anywhere
  };
  void Publish();  // under FLock, from the panel

  TFrontPanel& FPanel;
  std::mutex FLock;
  State FState;
  std::optional<double> FWantTuning;
  std::optional<PanelReceiver::Mode> FWantMode;
  std::optional<double> FWantBandwidth;
};
