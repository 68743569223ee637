#include "Panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr double kStartHz = 7000000, kStopHz = 7200000;  // the 40 m band
const TColor kRulerColor = static_cast<TColor>(RGB(214, 210, 196));

std::string Format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}
}  // namespace

TFrontPanel::TFrontPanel(TComponent* owner, int linesPerSecond)
    : TForm(owner), FReceiver(kWaterfallWidth, kStartHz, kStopHz) {
  SetName("FrontPanel");
  SetCaption("ZUDADaru receiver front panel");
  SetColor(static_cast<TColor>(RGB(48, 52, 58)));
  SetBounds(0, 0, kWidth, kHeight);

  FTitle = new TLabel(this);
  FTitle->SetParent(this);
  FTitle->SetBounds(16, 8, 400, 16);
  FTitle->Font()->SetColor(clWhite);
  FTitle->Font()->SetStyle({fsBold});
  FTitle->SetTransparent(true);
  FTitle->SetCaption("40 m band  7.000 - 7.200 MHz");

  FLevelRuler = new VexVScale(this);
  FLevelRuler->SetParent(this);
  FLevelRuler->SetBounds(16, 32, 40, kWaterfallHeight);
  FLevelRuler->SetPosition(vexscale::posLeft);
  FLevelRuler->SetColor(kRulerColor);
  // The ruler counts upwards from its bottom edge: weak levels at the bottom.
  FLevelRuler->SetVStart(-130);
  FLevelRuler->SetVStop(-40);

  FWaterfall = new TWFall(this);
  FWaterfall->SetParent(this);
  FWaterfall->SetBounds(56, 32, kWaterfallWidth, kWaterfallHeight);
  FWaterfall->OnMouseDown = TMouseEvent(this, &TFrontPanel::WaterfallMouseDown);

  FFrequencyRuler = new VexHScale(this);
  FFrequencyRuler->SetParent(this);
  FFrequencyRuler->SetBounds(56, 32 + kWaterfallHeight, kWaterfallWidth, 36);
  FFrequencyRuler->SetColor(kRulerColor);
  FFrequencyRuler->SetHStart(static_cast<float>(kStartHz / 1000));
  FFrequencyRuler->SetHStop(static_cast<float>(kStopHz / 1000));

  FMeter = new TSMeter(this);
  FMeter->SetParent(this);
  FMeter->SetBounds(716, 32, 225, 180);
  FMeter->SetFAntiAliased(smeter::aaQuadral);
  FMeter->OnFrames = TNotifyEvent(this, &TFrontPanel::ShowFrames);

  FFramesLabel = new TLabel(this);
  FFramesLabel->SetParent(this);
  FFramesLabel->SetBounds(716, 220, 225, 16);
  FFramesLabel->Font()->SetColor(clSilver);
  FFramesLabel->SetTransparent(true);
  FFramesLabel->SetCaption("meter redraws: -");

  FTuningLabel = new TLabel(this);
  FTuningLabel->SetParent(this);
  FTuningLabel->SetBounds(716, 240, 440, 16);
  FTuningLabel->Font()->SetColor(clSilver);
  FTuningLabel->SetTransparent(true);
  ShowTuning();

  // The receiver's controls under the waterfall: the mode and bandwidth keys,
  // then volume, squelch, RF gain and tone.
  const int controlsTop = 32 + kWaterfallHeight + 44;
  FKeyPanel = new TPanel(this);
  FKeyPanel->SetParent(this);
  FKeyPanel->SetBounds(48, controlsTop - 8, TKeySection::kWidth + 16, TKeySection::kHeight + 16);
  FKeyPanel->SetBevelOuter(bvLowered);
  FKeyPanel->SetCaption("");
  FKeyPanel->SetColor(static_cast<TColor>(RGB(36, 39, 44)));
  FKeys = std::make_unique<TKeySection>(this, FKeyPanel, 8, 8);
  FKeys->SetMode(static_cast<int>(FReceiver.GetMode()));
  FKeys->OnMode = [this](int mode) {
    FReceiver.SetMode(static_cast<SimulatedReceiver::Mode>(mode));
    ShowTuning();
  };
  FKeys->OnBandwidth = [this](double hz) {
    FReceiver.SetBandwidth(hz);
    ShowTuning();
  };
  FReceiver.SetBandwidth(FKeys->Bandwidth());
  ShowTuning();

  FSliders = std::make_unique<TSliderSection>(this, this, 56 + TKeySection::kWidth + 24, controlsTop);
  FSliders->OnVolume = [this](int percent) { FReceiver.SetVolume(percent); };
  // The squelch opens at S0 .. S9: S-units of 6 dB below S9 (-73 dB).
  FSliders->OnSquelch = [this](int sUnits) { FReceiver.SetSquelch(sUnits <= 0 ? -200.0 : -73.0 - 6.0 * (9 - sUnits)); };
  FSliders->OnRfGain = [this](int dB) { FReceiver.SetRfGain(dB); };
  FReceiver.SetVolume(FSliders->Volume());
  FReceiver.SetRfGain(FSliders->RfGain());
  FSliders->OnSquelch(FSliders->Squelch());

  // The audio level beside the S-meter.
  FAudio = std::make_unique<TAnalogMeterSection>(this, this, 716 + 225 + 12, 32);

  // The meters and indicators under the S-meter.
  FPhaseBar = std::make_unique<TPhaseBarSection>(this, this, 716, 270);
  FIndicators = std::make_unique<TIndicatorSection>(this, this, 716 + TPhaseBarSection::kWidth + 16, 270);
  FIndicators->SetFrequency(FReceiver.Tuning());

  // Start/stop pauses and resumes the lines; record marks the recording.
  FButtons = std::make_unique<TFreeButtonSection>(this, this, 716 + TPhaseBarSection::kWidth + 16, 320);
  FButtons->OnStartStop = [this](bool running) { running ? Start() : Stop(); };
  FButtons->OnRecord = [this](bool on) { FRecording = on; };

  FPicture = std::make_unique<TBitmap>(kWaterfallWidth, 2 * kWaterfallHeight);
  FPicture->Canvas()->Brush()->SetColor(clBlack);
  FPicture->Canvas()->FillRect({0, 0, kWaterfallWidth, 2 * kWaterfallHeight});

  FTimer = new TThreadedTimer(this);
  FTimer->SetInterval(static_cast<uint32_t>(1000 / std::clamp(linesPerSecond, 1, 1000)));
  FTimer->SetOnTimer(TNotifyEvent(this, &TFrontPanel::Tick));
}

TFrontPanel::~TFrontPanel() {
  // The timer goes first so that no tick reaches a half-destroyed panel, and
  // the view lets go of the picture before it is freed.
  delete FTimer;
  FTimer = nullptr;
  if (FWaterfall) FWaterfall->Fill(nullptr);
}

void TFrontPanel::Start() {
  FTimer->SetEnabled(true);
  if (FButtons) FButtons->SetRunning(true);
}
void TFrontPanel::Stop() {
  FTimer->SetEnabled(false);
  if (FButtons) FButtons->SetRunning(false);
}
bool TFrontPanel::Running() const { return FTimer->Enabled(); }

void TFrontPanel::Tick(TObject*) { NextLine(); }

void TFrontPanel::DrawLine() {
  FReceiver.Step();
  const std::vector<float>& line = FReceiver.Line();
  FTopRow = (FTopRow + kWaterfallHeight - 1) % kWaterfallHeight;
  SetViewportOrgEx(FPicture->Canvas()->Handle(), 0, 0, nullptr);
  auto* a = static_cast<uint32_t*>(FPicture->ScanLine(FTopRow));
  auto* b = static_cast<uint32_t*>(FPicture->ScanLine(FTopRow + kWaterfallHeight));
  const int n = std::min<int>(kWaterfallWidth, static_cast<int>(line.size()));
  for (int x = 0; x < n; ++x) a[x] = FPalette.Pixel(line[static_cast<size_t>(x)]);
  // The tuning mark: a dotted line down the waterfall.
  const int mark = static_cast<int>((FReceiver.Tuning() - kStartHz) / FReceiver.BinHz());
  if (mark >= 0 && mark < n && (FLines & 3) < 2) a[mark] = 0xFFFFFF;
  std::memcpy(b, a, static_cast<size_t>(n) * 4);
  // Logical row 0 of the picture's canvas is device row FTopRow.
  SetViewportOrgEx(FPicture->Canvas()->Handle(), 0, FTopRow, nullptr);
}

void TFrontPanel::NextLine() {
  DrawLine();
  FWaterfall->Fill(FPicture.get());
  FMeter->SetFPosition(static_cast<float>(SimulatedReceiver::ToMeterReading(FReceiver.LevelAtTuning())));
  ShowState();
  ++FLines;
  if (OnLine) OnLine(FLines);
}

void TFrontPanel::ShowFrames(TObject*) {
  FFramesLabel->SetCaption("meter redraws: " + std::to_string(FMeter->Frames()) + " per second");
}

void TFrontPanel::ShowState() {
  // The audio level 0 .. 100 on the meter's -42 .. +6 dB.
  FAudio->SetLevel(TAnalogMeterSection::kMinDb +
                   (TAnalogMeterSection::kMaxDb - TAnalogMeterSection::kMinDb) * FReceiver.AudioLevel() / 100.0);
  FPhaseBar->SetPhase(FReceiver.IqPhase());
  FPhaseBar->SetBufferFill(FReceiver.BufferFill() / 100.0);
  FIndicators->SetClipping(FReceiver.Clipping());
}

void TFrontPanel::ShowTuning() {
  FTuningLabel->SetCaption(Format("%.3f kHz ", FReceiver.Tuning() / 1000) +
                           SimulatedReceiver::ModeName(FReceiver.GetMode()) +
                           Format(" %.1f kHz wide (click the waterfall)", FReceiver.Bandwidth() / 1000));
  if (FIndicators) FIndicators->SetFrequency(FReceiver.Tuning());
}

void TFrontPanel::WaterfallMouseDown(TObject*, TMouseButton button, TShiftState, int x, int) {
  if (button != mbLeft) return;
  FReceiver.SetTuning(kStartHz + (x + 0.5) * FReceiver.BinHz());
  ShowTuning();
}
