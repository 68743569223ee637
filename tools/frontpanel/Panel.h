#pragma once
// The demo front panel, laid out as a receiver's, on a PanelReceiver: the
// simulated band by default, a recording or a device through IqReceiver.
// Its controls come from a form (FrontPanel.dfm, compiled in, or a layout
// file); the sections find theirs there by name and give them their
// behaviour: the spectrum display with its waterfall, rulers and tuning by
// mouse (TSpectrumSection), the mode and bandwidth keys, the AGC and ECSS
// side band keys, the sliders, the audio meter, the phase and buffer meters,
// the overload LED and frequency readout (which takes a typed frequency, the
// wheel over a digit and the step keys), the tuning step, the bookmarks,
// start/stop and record. The readout has the keyboard first (then the
// bookmark list, then the sliders); a click on the spectrum or the waterfall
// gives it back to the readout, so that the keys step the tuning. The panel
// itself joins them to the
// receiver: the S-meter follows the level in the passband with a real
// meter's ballistics and a peak readout, the labels show the tuning, and a
// threaded timer paces the lines.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AgcSection.h"
#include "AnalogMeterSection.h"
#include "BookmarkSection.h"
#include "FreeButtonSection.h"
#include "IndicatorSection.h"
#include "KeySection.h"
#include "MeterBallistics.h"
#include "PhaseBarSection.h"
#include "SideBandSection.h"
#include "SimulatedReceiver.h"
#include "SliderSection.h"
#include "SpectrumSection.h"
#include "TuningStepSection.h"
#include "meters/SMeter.h"
#include "spectrum/ThdTimer.h"
#include "spectrum/VexScale.h"
#include "spectrum/WFall.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TFrontPanel : public TForm {
public:
  // The spectrum lines' points: the displays' width.
  static constexpr int kWaterfallWidth = TSpectrumSection::kWidth;
  // The tuning steps of the mouse wheel, in Hz a notch.
  static constexpr double kWheelStep = TSpectrumSection::kWheelStep;
  static constexpr double kWheelStepShift = TSpectrumSection::kWheelStepShift;

  // Without a receiver, the panel makes the simulated 40 m band. Its layout
  // is the form compiled in (FrontPanel.dfm), or the form in `layoutFile`;
  // a malformed form is an EFormError (FILE:LINE:COLUMN: expected ...), a
  // control missing from it or of another class an EComponentError naming it.
  explicit TFrontPanel(TComponent* owner, int linesPerSecond = 25, std::unique_ptr<PanelReceiver> receiver = nullptr,
                       const std::string& layoutFile = {});
  ~TFrontPanel() override;

  // Starts and stops the lines.
  void Start();
  void Stop();
  bool Running() const;
  // Whether the receiver records (Rec is on).
  bool Recording() const { return FReceiver->Recording(); }
  // One line, as a tick does it (for hosts that step the panel themselves):
  // nothing when the receiver has no new line.
  void NextLine();
  long long Lines() const { return FLines; }
  // Called after every line (the headless run writes frames here).
  std::function<void(long long line)> OnLine;

  TSMeter* Meter() const { return FMeter; }
  TSpectrumSection* Display() const { return FDisplay.get(); }
  TWFall* Waterfall() const { return FDisplay->Waterfall(); }
  TPaintBox* Spectrum() const { return FDisplay->Spectrum(); }
  VexVScale* LevelRuler() const { return FDisplay->LevelRuler(); }
  VexHScale* FrequencyRuler() const { return FDisplay->FrequencyRuler(); }
  const TMeterBallistics& MeterBallistics() const { return FBallistics; }
  TAnalogMeterSection* Audio() const { return FAudio.get(); }
  TPhaseBarSection* PhaseBar() const { return FPhaseBar.get(); }
  TIndicatorSection* Indicators() const { return FIndicators.get(); }
  TFreeButtonSection* Buttons() const { return FButtons.get(); }
  const std::string& PeakText() const { return FPeakLabel->Caption(); }
  // The tuning line: the tuning, mode and bandwidth, or what went wrong.
  const std::string& TuningText() const { return FTuningLabel->Caption(); }

  // The display's mapping (TSpectrumSection): the frequency at x of the
  // spectrum and waterfall (their client coordinates; x beyond the width
  // counts as its edge), snapped to 100 Hz.
  double FrequencyAt(int x) const;
  // The x of a frequency on the spectrum (may lie outside the width).
  double XOf(double hz) const;
  // The y of a level on the spectrum (clamped to its height).
  int YOf(double dB) const;
  // Tunes the receiver and shows the new tuning. A tuning outside the band
  // stops at its edge, or moves the band when the receiver can (a device).
  void Tune(double hz);
  // As the mode key and the nearest bandwidth key would, for a remote
  // control: the keys show it, the receiver takes it (the width exactly).
  void SelectMode(PanelReceiver::Mode mode);
  void SelectBandwidth(double hz);
  const PanelReceiver& Receiver() const { return *FReceiver; }
  PanelReceiver& Receiver() { return *FReceiver; }
  // The level axis of the spectrum, bottom to top (the receiver's).
  double LevelLow() const { return FReceiver->LevelLow(); }
  double LevelHigh() const { return FReceiver->LevelHigh(); }
  TKeySection* Keys() const { return FKeys.get(); }
  TSliderSection* Sliders() const { return FSliders.get(); }
  TFrequencyEntry* Readout() const { return FIndicators->Entry(); }
  TTuningStepSection* Steps() const { return FSteps.get(); }
  TBookmarkSection* Bookmarks() const { return FBookmarks.get(); }
  // Whether the receiver can be tuned to `hz` as it stands: within a
  // recording's band; anywhere (up to 1 THz) for a device, which moves.
  bool CanTuneTo(double hz) const;
  // Tunes as a chosen bookmark says: its mode, its width (0: the mode's
  // own), its frequency; false (nothing changes) when CanTuneTo refuses it.
  bool TuneTo(const Bookmark& bookmark);
  // The receiver's tuning as a bookmark named `name`.
  Bookmark CurrentBookmark(const std::string& name) const;
  TAgcSection* AgcKeys() const { return FAgc.get(); }
  TSideBandSection* SideBandKeys() const { return FSideBand.get(); }

private:
  void Tick(TObject* sender);
  // A new line into the display.
  void AddLine();
  static constexpr int kMaxCatchUp = 3;
  void ShowTuning();
  // Puts the band (title, frequency ruler) on the panel.
  void ShowBand();
  // Puts the receiver's state on the indicators after a line.
  void ShowState();

  std::unique_ptr<PanelReceiver> FReceiver;
  long long FLines = 0;
  double FLineSeconds;  // the time a line stands for (the meter's ballistics)
  TMeterBallistics FBallistics;
  int FClipHoldLines = 0;  // lines the overload LED stays lit
  static constexpr double kClipHoldSeconds = 0.5;

  TSMeter* FMeter = nullptr;
  TLabel* FPeakLabel = nullptr;
  TLabel* FTuningLabel = nullptr;
  TLabel* FTitle = nullptr;
  TThreadedTimer* FTimer = nullptr;

  std::unique_ptr<TSpectrumSection> FDisplay;
  std::unique_ptr<TKeySection> FKeys;
  // The width chosen for each mode (0: none yet, its customary one).
  std::array<double, 8> FWidths{};
  double WidthFor(PanelReceiver::Mode mode) const;
  std::unique_ptr<TAnalogMeterSection> FAudio;
  std::unique_ptr<TSliderSection> FSliders;
  std::unique_ptr<TPhaseBarSection> FPhaseBar;
  std::unique_ptr<TIndicatorSection> FIndicators;
  std::unique_ptr<TFreeButtonSection> FButtons;
  std::unique_ptr<TTuningStepSection> FSteps;
  std::unique_ptr<TBookmarkSection> FBookmarks;
  void HookTuningKeys();
  std::unique_ptr<TAgcSection> FAgc;
  std::unique_ptr<TSideBandSection> FSideBand;
  std::string FRecordNote;  // why Rec records nothing, when it was refused or failed
};
