#include "Panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "FrontPanelForm.h"
#include "MeterNeedle.h"
#include "NamedControl.h"
#include "PanelLayout.h"
#include "radio/WideFm.h"

static_assert(TKeySection::kWideFm == static_cast<int>(PanelReceiver::Mode::WFM));

namespace {
constexpr double kStartHz = 7000000, kStopHz = 7200000;  // the simulated 40 m band

std::string Format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// A reading of the meter's scale as it is spoken: S0 .. S9 below S9 (two
// readings an S unit below 50), S9+N dB above it (half a reading a dB).
std::string MeterText(double reading) {
  if (reading < 50) return "S" + std::to_string(std::clamp(static_cast<int>(std::floor(reading / 5 - 1)), 0, 9));
  const int over = static_cast<int>(std::lround((reading - 50) * 2));
  return over <= 0 ? std::string("S9") : "S9+" + std::to_string(over) + " dB";
}
}  // namespace

TFrontPanel::TFrontPanel(TComponent* owner, int linesPerSecond, std::unique_ptr<PanelReceiver> receiver,
                         const std::string& layoutFile)
    : TForm(owner),
      FReceiver(receiver ? std::move(receiver)
                         : std::make_unique<SimulatedReceiver>(kWaterfallWidth, kStartHz, kStopHz, 7, "40 m band")),
      FLineSeconds(1.0 / std::clamp(linesPerSecond, 1, 1000)),
      FBallistics(0, 85) {
  SetName("FrontPanel");
  // The controls and their looks come from the layout; the sections and the
  // panel find them there by name and give them their values and events.
  if (layoutFile.empty()) {
    LoadPanelLayout(this, FrontPanelFormText(), "FrontPanel.dfm");
  } else {
    LoadPanelLayoutFile(this, layoutFile);
  }
  FTitle = frontpanel::NamedControl<TLabel>(this, "Title", "TLabel");

  FDisplay = std::make_unique<TSpectrumSection>(this, *FReceiver);
  FDisplay->OnTuned = [this] { ShowTuning(); };
  FDisplay->OnBandMoved = [this] { ShowBand(); };
  // A passband edge dragged on the spectrum: the mode's width, kept as a key's is.
  FDisplay->OnWidthDragged = [this](double hz) { SelectBandwidth(hz); };
  ShowBand();

  FMeter = frontpanel::NamedControl<TSMeter>(this, "SMeter", "TSMeter");
  FPeakLabel = frontpanel::NamedControl<TLabel>(this, "PeakLabel", "TLabel");
  FTuningLabel = frontpanel::NamedControl<TLabel>(this, "TuningLabel", "TLabel");
  ShowTuning();

  // The receiver's controls under the waterfall: the mode and bandwidth keys
  // on their panel, then volume, squelch, RF gain and tone.
  FKeys = std::make_unique<TKeySection>(this);
  // Each mode starts at its customary width and keeps the one chosen for it.
  FKeys->SetMode(static_cast<int>(FReceiver->GetMode()));
  FKeys->OnMode = [this](int mode) { SelectMode(static_cast<PanelReceiver::Mode>(mode)); };
  FKeys->OnBandwidth = [this](double hz) {
    FWidths[static_cast<size_t>(FReceiver->GetMode())] = hz;
    FReceiver->SetBandwidth(hz);
    ShowTuning();
  };
  SelectBandwidth(WidthFor(FReceiver->GetMode()));

  FSliders = std::make_unique<TSliderSection>(this);
  FSliders->OnVolume = [this](int percent) { FReceiver->SetVolume(percent); };
  // The squelch opens at S0 .. S9: S-units of 6 dB below S9 (-73 dB). In
  // FM and WFM the same setting is the noise squelch's: 3 dB of the
  // discriminator's noise a step, from about 3 dB C/N (1) to 27 dB (9).
  FSliders->OnSquelch = [this](int sUnits) {
    FReceiver->SetSquelch(sUnits <= 0 ? -200.0 : -73.0 - 6.0 * (9 - sUnits));
    FReceiver->SetNoiseSquelch(sUnits <= 0 ? 0.0 : -8.0 - 3.0 * sUnits);
  };
  FSliders->OnRfGain = [this](int dB) { FReceiver->SetRfGain(dB); };
  // Tone: the slider's -10 .. +10 are the treble's dB (bass the opposite).
  FSliders->OnTone = [this](int dB) { FReceiver->SetTone(dB); };
  FReceiver->SetTone(FSliders->Tone());
  FReceiver->SetVolume(FSliders->Volume());
  FReceiver->SetRfGain(FSliders->RfGain());
  FSliders->OnSquelch(FSliders->Squelch());

  // The audio level beside the S-meter.
  FAudio = std::make_unique<TAnalogMeterSection>(this);

  // The meters and indicators under the S-meter.
  FPhaseBar = std::make_unique<TPhaseBarSection>(this);
  // The buffer bar shows the sound device's buffer: hidden without one.
  FPhaseBar->ShowBar(FReceiver->SoundDevice());
  FIndicators = std::make_unique<TIndicatorSection>(this);
  FIndicators->SetFrequency(FReceiver->Tuning());

  // Start/stop pauses and resumes the lines; Rec records the band and its audio.
  FButtons = std::make_unique<TFreeButtonSection>(this);
  FButtons->OnStartStop = [this](bool running) { running ? Start() : Stop(); };
  FButtons->OnRecord = [this](bool on) {
    FReceiver->SetRecording(on);
    FButtons->SetRecording(FReceiver->Recording());  // a refusal leaves the lamp dark
    FRecordNote = FReceiver->RecordingProblem();
    ShowTuning();
  };

  FSteps = std::make_unique<TTuningStepSection>(this);
  FBookmarks = std::make_unique<TBookmarkSection>(this);
  HookTuningKeys();
  // The AGC's speed and ECSS's side band, under the transport keys; the
  // side band keys show only in ECSS.
  FAgc = std::make_unique<TAgcSection>(this);
  FAgc->SetSpeed(FReceiver->Agc());
  FAgc->OnSpeed = [this](radio::AgcSpeed speed) { FReceiver->SetAgc(speed); };
  FSideBand = std::make_unique<TSideBandSection>(this);
  FSideBand->SetSide(FReceiver->EcssSideBand());
  FSideBand->OnSide = [this](radio::SideBand side) { FReceiver->SetEcssSideBand(side); };
  FSideBand->Show(FReceiver->GetMode() == PanelReceiver::Mode::ECSS);

  FTimer = new TThreadedTimer(this);
  FTimer->SetInterval(static_cast<uint32_t>(1000 / std::clamp(linesPerSecond, 1, 1000)));
  FTimer->SetOnTimer(TNotifyEvent(this, &TFrontPanel::Tick));
}

TFrontPanel::~TFrontPanel() {
  // The timer goes first so that no tick reaches a half-destroyed panel.
  delete FTimer;
  FTimer = nullptr;
}

void TFrontPanel::Start() {
  FReceiver->SetRunning(true);
  FTimer->SetEnabled(true);
  if (FButtons) FButtons->SetRunning(true);
}
void TFrontPanel::Stop() {
  FTimer->SetEnabled(false);
  FReceiver->SetRunning(false);
  if (FButtons) FButtons->SetRunning(false);
}
bool TFrontPanel::Running() const { return FTimer->Enabled(); }

void TFrontPanel::Tick(TObject*) {
  // A tick handed over just before Stop comes after it: no line then.
  if (Running()) NextLine();
}

void TFrontPanel::AddLine() { FDisplay->AddLine(FLines); }

void TFrontPanel::NextLine() {
  // A real receiver may have published nothing since the last tick (the
  // display's clock and the signal's differ a little): nothing to draw then,
  // and no line is counted.
  if (!FReceiver->Step()) {
    if (!FReceiver->Problem().empty()) ShowTuning();
    return;
  }
  AddLine();
  // Lines that came within one tick (the ticks drift against a real
  // receiver's lines) are drawn too, a few at the most, so that the
  // waterfall skips none; the displays are painted once for them all.
  for (int i = 0; i < kMaxCatchUp && FReceiver->Backlog() > 0 && FReceiver->Step(); ++i) {
    ++FLines;
    AddLine();
  }
  FDisplay->ShowLines();
  FBallistics.Update(PanelReceiver::ToMeterReading(FReceiver->LevelAtTuning()), FLineSeconds);
  // The meter draws its needle anew, anti-aliased, at every change of the
  // reading; a change too small to move the needle's tip by a pixel of the
  // meter's face would draw the same picture, and is not given.
  const float position = static_cast<float>(FBallistics.Value());
  if (frontpanel::NeedleMoves(*FMeter, FMeter->Position(), position)) FMeter->SetFPosition(position);
  // The level readout: the S units and dBm in the passband now, and the
  // meter's held peak.
  const double dbm = FReceiver->LevelAtTuning();
  const std::string peak = MeterText(PanelReceiver::ToMeterReading(dbm)) +
                           (std::isfinite(dbm) ? Format("  %.0f dBm", std::clamp(dbm, -999.0, 999.0)) : "") +
                           "    peak " + MeterText(FBallistics.Peak());
  if (peak != FPeakLabel->Caption()) FPeakLabel->SetCaption(peak);
  ShowState();
  // A recording whose write failed has stopped: the lamp goes dark and the
  // label says why.
  if (FButtons->Recording() && !FReceiver->Recording()) {
    FButtons->SetRecording(false);
    FRecordNote = FReceiver->RecordingProblem();
    ShowTuning();
  }
  ++FLines;
  if (OnLine) OnLine(FLines);
}

void TFrontPanel::ShowState() {
  // The audio level 0 .. 100 on the meter's -42 .. +6 dB.
  FAudio->SetLevel(TAnalogMeterSection::kMinDb +
                   (TAnalogMeterSection::kMaxDb - TAnalogMeterSection::kMinDb) * FReceiver->AudioLevel() / 100.0);
  FPhaseBar->SetPhase(FReceiver->IqPhase());
  if (FReceiver->SoundDevice()) FPhaseBar->SetBufferFill(FReceiver->BufferFill() / 100.0);
  // The overload LED stays lit for a while after the last clip, as a
  // receiver's does, so that it blinks steadily through a loud passage
  // instead of flickering with every line that clips.
  if (FReceiver->Clipping()) {
    FClipHoldLines = static_cast<int>(std::ceil(kClipHoldSeconds / FLineSeconds));
  } else if (FClipHoldLines > 0) {
    --FClipHoldLines;
  }
  FIndicators->SetClipping(FClipHoldLines > 0);
}

void TFrontPanel::ShowBand() {
  FTitle->SetCaption(FReceiver->Title());
  if (FDisplay) FDisplay->ShowBand();
}

void TFrontPanel::ShowTuning() {
  // DRM is offered as a mode but not decoded: the label says so.
  const bool drm = FReceiver->GetMode() == PanelReceiver::Mode::DRM;
  // A band narrower than wide FM needs is heard as narrow FM: the label says so.
  const bool narrowWfm = FReceiver->GetMode() == PanelReceiver::Mode::WFM &&
                         FReceiver->StopHz() - FReceiver->StartHz() < radio::WideFm::kMinRate;
  const std::string problem = FReceiver->Problem().empty() ? FRecordNote : FReceiver->Problem();
  const std::string text = Format("%.3f kHz ", FReceiver->Tuning() / 1000) +
                           PanelReceiver::ModeName(FReceiver->GetMode()) + (drm ? " (not decoded)" : "") +
                           (narrowWfm ? " (band too narrow: heard as FM)" : "") +
                           Format(" %.1f kHz wide", FReceiver->Bandwidth() / 1000) +
                           (!problem.empty()           ? "  " + problem
                            : FReceiver->CanMoveBand() ? std::string(" (click, wheel, type; Ctrl+wheel: band width)")
                                                       : std::string(" (click the display, or type on the readout)"));
  if (text != FTuningLabel->Caption()) FTuningLabel->SetCaption(text);
  if (FIndicators) FIndicators->SetFrequency(FReceiver->Tuning());
  if (FDisplay) FDisplay->ShowTuning();
}

double TFrontPanel::FrequencyAt(int x) const { return FDisplay->FrequencyAt(x); }
double TFrontPanel::XOf(double hz) const { return FDisplay->XOf(hz); }
int TFrontPanel::YOf(double dB) const { return FDisplay->YOf(dB); }
void TFrontPanel::Tune(double hz) { FDisplay->Tune(hz); }

void TFrontPanel::SelectMode(PanelReceiver::Mode mode) {
  FKeys->SetMode(static_cast<int>(mode));
  FReceiver->SetMode(mode);
  if (FSideBand) FSideBand->Show(mode == PanelReceiver::Mode::ECSS);
  SelectBandwidth(WidthFor(mode));
}

void TFrontPanel::SelectBandwidth(double hz) {
  if (!(hz > 0)) return;
  FWidths[static_cast<size_t>(FReceiver->GetMode())] = hz;
  FKeys->SetBandwidth(hz);
  FReceiver->SetBandwidth(hz);
  ShowTuning();
}

void TFrontPanel::HookTuningKeys() {
  TFrequencyEntry* readout = Readout();
  readout->OnEntry = [this](double hz) {
    if (!CanTuneTo(hz)) return false;
    Tune(hz);
    return true;
  };
  readout->OnStep = [this](int steps) {
    Tune(TTuningStepSection::Stepped(FReceiver->Tuning(), FSteps->Step(), steps));
  };
  readout->OnNudge = [this](double hz) { Tune(FReceiver->Tuning() + hz); };
  FBookmarks->OnChoose = [this](const Bookmark& b) {
    if (!TuneTo(b)) FBookmarks->SetStatus(TIndicatorSection::FrequencyText(b.frequencyHz) + " is outside the band");
  };
  FBookmarks->CurrentTuning = [this] { return CurrentBookmark({}); };
  // The keyboard: the readout first, then the bookmarks; a click on the
  // displays hands it back to the readout, which steps the tuning.
  // (Each as its branch of the form's tab order: the list's panel is the
  // form's child.)
  auto branch = [this](TWinControl* c) {
    while (c->Parent() != nullptr && c->Parent() != this) c = c->Parent();
    return c;
  };
  branch(readout)->SetTabOrder(0);
  branch(FBookmarks->List())->SetTabOrder(1);
  for (TControl* display : {static_cast<TControl*>(Spectrum()), static_cast<TControl*>(Waterfall())}) {
    TMouseEvent tune = display->OnMouseDown;
    display->OnMouseDown = [this, tune](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
      if (Readout()->CanFocus()) Readout()->SetFocus();
      if (tune) tune(sender, button, shift, x, y);
    };
  }
  OnShow = [this](TObject*) {
    if (Readout()->CanFocus()) Readout()->SetFocus();
  };
}

bool TFrontPanel::CanTuneTo(double hz) const {
  if (!std::isfinite(hz) || hz <= 0 || hz > 1e12) return false;
  return FReceiver->CanMoveBand() || (hz >= FReceiver->StartHz() && hz <= FReceiver->StopHz());
}

bool TFrontPanel::TuneTo(const Bookmark& bookmark) {
  if (!CanTuneTo(bookmark.frequencyHz)) return false;
  SelectMode(bookmark.mode);
  if (bookmark.bandwidthHz > 0) SelectBandwidth(bookmark.bandwidthHz);
  Tune(bookmark.frequencyHz);
  return true;
}

Bookmark TFrontPanel::CurrentBookmark(const std::string& name) const {
  return {FReceiver->Tuning(), FReceiver->GetMode(), FReceiver->Bandwidth(), name};
}

double TFrontPanel::WidthFor(PanelReceiver::Mode mode) const {
  const auto index = static_cast<size_t>(mode);
  return index < FWidths.size() && FWidths[index] > 0 ? FWidths[index] : radio::DefaultBandwidthHz(mode);
}
