#include "Panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr double kStartHz = 7000000, kStopHz = 7200000;  // the simulated 40 m band
const TColor kRulerColor = static_cast<TColor>(RGB(214, 210, 196));
const TColor kSpectrumBack = static_cast<TColor>(RGB(8, 12, 20));
const TColor kPassband = static_cast<TColor>(RGB(28, 52, 84));
const TColor kGrid = static_cast<TColor>(RGB(40, 48, 60));
const TColor kTrace = static_cast<TColor>(RGB(140, 240, 120));
const TColor kTuningMark = static_cast<TColor>(RGB(255, 70, 60));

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
// The frequency grid's step: 1, 2 or 5 times a power of ten, about twenty
// divisions of the band (10 kHz on the 200 kHz of the 40 m band).
double GridStep(double span) {
  if (!(span > 0) || !std::isfinite(span)) return 1;
  const double rough = span / 20;
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (decade * m >= rough * 0.999) return decade * m;
  return decade * 10;
}
}  // namespace

TFrontPanel::TFrontPanel(TComponent* owner, int linesPerSecond, std::unique_ptr<PanelReceiver> receiver)
    : TForm(owner),
      FReceiver(receiver ? std::move(receiver)
                         : std::make_unique<SimulatedReceiver>(kWaterfallWidth, kStartHz, kStopHz, 7, "40 m band")),
      // The palette spans the display's levels less a little at either end,
      // so that the noise floor is dark and strong signals saturate.
      FPalette(FReceiver->LevelLow() + 5, FReceiver->LevelHigh() - 5),
      FLineSeconds(1.0 / std::clamp(linesPerSecond, 1, 1000)),
      FAverage(static_cast<size_t>(kWaterfallWidth), static_cast<float>(FReceiver->LevelLow())),
      FTrace(static_cast<size_t>(kWaterfallWidth)),
      FBallistics(0, 85) {
  SetName("FrontPanel");
  SetCaption("ZUDADaru receiver front panel");
  SetColor(static_cast<TColor>(RGB(48, 52, 58)));
  SetBounds(0, 0, kWidth, kHeight);

  FTitle = new TLabel(this);
  FTitle->SetParent(this);
  FTitle->Font()->SetColor(clWhite);
  FTitle->Font()->SetStyle({fsBold});
  FTitle->SetTransparent(true);
  FTitle->SetBounds(16, 8, 640, 16);

  // The spectrum of the latest line, with its level axis beside it.
  FLevelRuler = new VexVScale(this);
  FLevelRuler->SetParent(this);
  FLevelRuler->SetBounds(kDisplayLeft - 40, kDisplayTop, 40, kSpectrumHeight);
  FLevelRuler->SetPosition(vexscale::posLeft);
  FLevelRuler->SetColor(kRulerColor);
  // The ruler counts upwards from its bottom edge: weak levels at the bottom.
  FLevelRuler->SetVStart(static_cast<float>(LevelLow()));
  FLevelRuler->SetVStop(static_cast<float>(LevelHigh()));

  // The level axis's unit under it (dB on the simulated band, dBFS on a real one).
  FUnitLabel = new TLabel(this);
  FUnitLabel->SetParent(this);
  FUnitLabel->SetBounds(kDisplayLeft - 40, kDisplayTop + kSpectrumHeight + 4, 36, 14);
  FUnitLabel->SetAlignment(taRightJustify);
  FUnitLabel->Font()->SetColor(clSilver);
  FUnitLabel->SetTransparent(true);
  FUnitLabel->SetCaption(FReceiver->LevelUnit());

  FSpectrum = new TPaintBox(this);
  FSpectrum->SetParent(this);
  FSpectrum->SetBounds(kDisplayLeft, kDisplayTop, kWaterfallWidth, kSpectrumHeight);
  FSpectrum->OnPaint = TNotifyEvent(this, &TFrontPanel::PaintSpectrum);
  FSpectrum->OnMouseDown = TMouseEvent(this, &TFrontPanel::DisplayMouseDown);
  FSpectrum->OnMouseMove = TMouseMoveEvent(this, &TFrontPanel::DisplayMouseMove);
  FSpectrum->OnMouseWheel = TMouseWheelEvent(this, &TFrontPanel::DisplayMouseWheel);

  // The past lines under it, newest on top, and the frequency ruler under both.
  const int waterfallTop = kDisplayTop + kSpectrumHeight;
  FWaterfall = new TWFall(this);
  FWaterfall->SetParent(this);
  FWaterfall->SetBounds(kDisplayLeft, waterfallTop, kWaterfallWidth, kWaterfallHeight);
  FWaterfall->OnMouseDown = TMouseEvent(this, &TFrontPanel::DisplayMouseDown);
  FWaterfall->OnMouseMove = TMouseMoveEvent(this, &TFrontPanel::DisplayMouseMove);
  FWaterfall->OnMouseWheel = TMouseWheelEvent(this, &TFrontPanel::DisplayMouseWheel);

  FFrequencyRuler = new VexHScale(this);
  FFrequencyRuler->SetParent(this);
  FFrequencyRuler->SetBounds(kDisplayLeft, waterfallTop + kWaterfallHeight, kWaterfallWidth, 36);
  FFrequencyRuler->SetColor(kRulerColor);
  ShowBand();

  FMeter = new TSMeter(this);
  FMeter->SetParent(this);
  FMeter->SetBounds(716, 32, 225, 180);
  FMeter->SetFAntiAliased(smeter::aaQuadral);
  FMeter->OnFrames = TNotifyEvent(this, &TFrontPanel::ShowFrames);

  FPeakLabel = new TLabel(this);
  FPeakLabel->SetParent(this);
  FPeakLabel->SetBounds(716, 216, 440, 16);
  FPeakLabel->Font()->SetColor(static_cast<TColor>(RGB(255, 200, 90)));
  FPeakLabel->Font()->SetStyle({fsBold});
  FPeakLabel->SetTransparent(true);
  FPeakLabel->SetCaption("peak S0");

  FFramesLabel = new TLabel(this);
  FFramesLabel->SetParent(this);
  FFramesLabel->SetBounds(716, 234, 225, 16);
  FFramesLabel->Font()->SetColor(clSilver);
  FFramesLabel->SetTransparent(true);
  FFramesLabel->SetCaption("meter redraw rate: -");

  FTuningLabel = new TLabel(this);
  FTuningLabel->SetParent(this);
  FTuningLabel->SetBounds(716, 252, 440, 16);
  FTuningLabel->Font()->SetColor(clSilver);
  FTuningLabel->SetTransparent(true);
  ShowTuning();

  // The receiver's controls under the waterfall: the mode and bandwidth keys,
  // then volume, squelch, RF gain and tone.
  const int controlsTop = kDisplayTop + kSpectrumHeight + kWaterfallHeight + 44;
  FKeyPanel = new TPanel(this);
  FKeyPanel->SetParent(this);
  FKeyPanel->SetBounds(48, controlsTop - 8, TKeySection::kWidth + 16, TKeySection::kHeight + 16);
  FKeyPanel->SetBevelOuter(bvLowered);
  FKeyPanel->SetCaption("");
  FKeyPanel->SetColor(static_cast<TColor>(RGB(36, 39, 44)));
  FKeys = std::make_unique<TKeySection>(this, FKeyPanel, 8, 8);
  FKeys->SetMode(static_cast<int>(FReceiver->GetMode()));
  FKeys->OnMode = [this](int mode) {
    FReceiver->SetMode(static_cast<PanelReceiver::Mode>(mode));
    ShowTuning();
  };
  FKeys->OnBandwidth = [this](double hz) {
    FReceiver->SetBandwidth(hz);
    ShowTuning();
  };
  FReceiver->SetBandwidth(FKeys->Bandwidth());
  ShowTuning();

  FSliders = std::make_unique<TSliderSection>(this, this, 56 + TKeySection::kWidth + 24, controlsTop);
  FSliders->OnVolume = [this](int percent) { FReceiver->SetVolume(percent); };
  // The squelch opens at S0 .. S9: S-units of 6 dB below S9 (-73 dB).
  FSliders->OnSquelch = [this](int sUnits) {
    FReceiver->SetSquelch(sUnits <= 0 ? -200.0 : -73.0 - 6.0 * (9 - sUnits));
  };
  FSliders->OnRfGain = [this](int dB) { FReceiver->SetRfGain(dB); };
  FReceiver->SetVolume(FSliders->Volume());
  FReceiver->SetRfGain(FSliders->RfGain());
  FSliders->OnSquelch(FSliders->Squelch());

  // The audio level beside the S-meter.
  FAudio = std::make_unique<TAnalogMeterSection>(this, this, 716 + 225 + 12, 32);

  // The meters and indicators under the S-meter.
  FPhaseBar = std::make_unique<TPhaseBarSection>(this, this, 716, 270);
  FIndicators = std::make_unique<TIndicatorSection>(this, this, 716 + TPhaseBarSection::kWidth + 16, 270);
  FIndicators->SetFrequency(FReceiver->Tuning());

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

void TFrontPanel::DrawLine() {
  const std::vector<float>& line = FReceiver->Line();
  FTopRow = (FTopRow + kWaterfallHeight - 1) % kWaterfallHeight;
  SetViewportOrgEx(FPicture->Canvas()->Handle(), 0, 0, nullptr);
  auto* a = static_cast<uint32_t*>(FPicture->ScanLine(FTopRow));
  auto* b = static_cast<uint32_t*>(FPicture->ScanLine(FTopRow + kWaterfallHeight));
  const int n = std::min<int>(kWaterfallWidth, static_cast<int>(line.size()));
  if (FReceiver->FloatingLevels()) FollowNoiseFloor(line);
  for (int x = 0; x < n; ++x) a[x] = FPalette.Pixel(line[static_cast<size_t>(x)]);
  // The tuning mark: a dotted line down the waterfall.
  const int mark = static_cast<int>(std::floor(XOf(FReceiver->Tuning())));
  if (mark >= 0 && mark < n && (FLines & 3) < 2) a[mark] = 0xFFFFFF;
  std::memcpy(b, a, static_cast<size_t>(n) * 4);
  // Logical row 0 of the picture's canvas is device row FTopRow.
  SetViewportOrgEx(FPicture->Canvas()->Handle(), 0, FTopRow, nullptr);
}

void TFrontPanel::FollowNoiseFloor(const std::vector<float>& line) {
  // The floor is the line's 20th percentile (signals occupy less than that
  // of a band), followed slowly so that a passing signal does not flash the
  // picture; the colours span 10 dB below it to 70 dB above.
  if (line.empty()) return;
  FFloorWork.assign(line.begin(), line.end());  // no allocation once sized
  const auto nth = FFloorWork.begin() + static_cast<std::ptrdiff_t>(FFloorWork.size() / 5);
  std::nth_element(FFloorWork.begin(), nth, FFloorWork.end());
  const double floor = *nth;
  if (!std::isfinite(floor)) return;
  FNoiseFloor = FHaveNoiseFloor ? FNoiseFloor + (floor - FNoiseFloor) * 0.05 : floor;
  FHaveNoiseFloor = true;
  FPalette.SetRange(FNoiseFloor - 10, FNoiseFloor + 70);
}

void TFrontPanel::AddLine() {
  DrawLine();
  // The trace: each bin's level averaged over the last few lines, so that the
  // noise settles and a fading signal still moves.
  const std::vector<float>& line = FReceiver->Line();
  const size_t n = std::min(FAverage.size(), line.size());
  for (size_t i = 0; i < n; ++i) FAverage[i] += (line[i] - FAverage[i]) * 0.35f;
}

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
  FSpectrum->Invalidate();
  FWaterfall->Fill(FPicture.get());
  FBallistics.Update(PanelReceiver::ToMeterReading(FReceiver->LevelAtTuning()), FLineSeconds);
  FMeter->SetFPosition(static_cast<float>(FBallistics.Value()));
  // The level readout: the S units and dBm in the passband now, and the
  // meter's held peak.
  const double dbm = FReceiver->LevelAtTuning();
  const std::string peak = MeterText(PanelReceiver::ToMeterReading(dbm)) +
                           (std::isfinite(dbm) ? Format("  %.0f dBm", std::clamp(dbm, -999.0, 999.0)) : "") +
                           "    peak " + MeterText(FBallistics.Peak());
  if (peak != FPeakLabel->Caption()) FPeakLabel->SetCaption(peak);
  ShowState();
  ++FLines;
  if (OnLine) OnLine(FLines);
}

void TFrontPanel::ShowFrames(TObject*) {
  FFramesLabel->SetCaption("meter could redraw " + std::to_string(FMeter->Frames()) + " times a second");
}

void TFrontPanel::ShowState() {
  // The audio level 0 .. 100 on the meter's -42 .. +6 dB.
  FAudio->SetLevel(TAnalogMeterSection::kMinDb +
                   (TAnalogMeterSection::kMaxDb - TAnalogMeterSection::kMinDb) * FReceiver->AudioLevel() / 100.0);
  FPhaseBar->SetPhase(FReceiver->IqPhase());
  FPhaseBar->SetBufferFill(FReceiver->BufferFill() / 100.0);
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
  const double start = FReceiver->StartHz(), stop = FReceiver->StopHz();
  if (start == FShownStart && stop == FShownStop) return;
  FShownStart = start;
  FShownStop = stop;
  FFrequencyRuler->SetHStart(static_cast<float>(start / 1000));
  FFrequencyRuler->SetHStop(static_cast<float>(stop / 1000));
}

void TFrontPanel::ShowTuning() {
  // DRM is offered as a mode but not decoded: the label says so.
  const bool drm = FReceiver->GetMode() == PanelReceiver::Mode::DRM;
  const std::string problem = FReceiver->Problem();
  const std::string text = Format("%.3f kHz ", FReceiver->Tuning() / 1000) +
                           PanelReceiver::ModeName(FReceiver->GetMode()) + (drm ? " (not decoded)" : "") +
                           Format(" %.1f kHz wide", FReceiver->Bandwidth() / 1000) +
                           (!problem.empty()           ? "  " + problem
                            : FReceiver->CanMoveBand() ? std::string(" (click or wheel; Ctrl+wheel: band width)")
                                                       : std::string(" (click or wheel on the display)"));
  if (text != FTuningLabel->Caption()) FTuningLabel->SetCaption(text);
  if (FIndicators) FIndicators->SetFrequency(FReceiver->Tuning());
  if (FSpectrum) FSpectrum->Invalidate();
}

double TFrontPanel::FrequencyAt(int x) const {
  const int clamped = std::clamp(x, 0, kWaterfallWidth - 1);
  const double start = FReceiver->StartHz(), stop = FReceiver->StopHz();
  const double hz = start + (clamped + 0.5) * (stop - start) / kWaterfallWidth;
  return std::round(hz / kWheelStep) * kWheelStep;
}

double TFrontPanel::XOf(double hz) const {
  const double start = FReceiver->StartHz(), stop = FReceiver->StopHz();
  return (hz - start) / (stop - start) * kWaterfallWidth;
}

int TFrontPanel::YOf(double dB) const {
  const double h = kSpectrumHeight;
  const double y = h - (dB - LevelLow()) / (LevelHigh() - LevelLow()) * h;
  return static_cast<int>(std::lround(std::clamp(std::isnan(y) ? h : y, 0.0, h - 1)));
}

void TFrontPanel::Tune(double hz) {
  if (!std::isfinite(hz)) return;
  const double start = FReceiver->StartHz(), stop = FReceiver->StopHz();
  if ((hz < start || hz > stop) && FReceiver->CanMoveBand()) {
    FReceiver->MoveBand(hz);
    ShowBand();
  }
  FReceiver->SetTuning(std::clamp(hz, FReceiver->StartHz(), FReceiver->StopHz()));
  ShowTuning();
}

void TFrontPanel::DisplayMouseDown(TObject*, TMouseButton button, TShiftState, int x, int) {
  if (button == mbLeft) Tune(FrequencyAt(x));
}

void TFrontPanel::DisplayMouseMove(TObject*, TShiftState shift, int x, int) {
  // A drag with the left button held (the display keeps the mouse while it is
  // held, so x may run past its edges: FrequencyAt stops at them).
  if (shift.Contains(ssLeft)) Tune(FrequencyAt(x));
}

void TFrontPanel::DisplayMouseWheel(TObject*, TShiftState shift, int delta, TPoint, bool& handled) {
  handled = true;
  // Whole notches only; a high-resolution wheel's parts add up.
  FWheelRemainder += delta;
  const int notches = FWheelRemainder / WHEEL_DELTA;
  FWheelRemainder -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  // With Ctrl the wheel widens or narrows the band itself (a device's
  // sample rate), keeping the tuning within it.
  if (shift.Contains(ssCtrl)) {
    if (FReceiver->StepBandWidth(notches)) {
      ShowBand();
      Tune(FReceiver->Tuning());
    }
    return;
  }
  const double step = shift.Contains(ssShift) ? kWheelStepShift : kWheelStep;
  // On the step's grid first, so that steps land on round frequencies.
  Tune(std::round(FReceiver->Tuning() / step) * step + notches * step);
}

// The spectrum: a grid every 10 dB and every 10 kHz (the rulers' labelled ticks), the passband shaded,
// the averaged trace, the tuning mark.
void TFrontPanel::PaintSpectrum(TObject*) {
  TCanvas* c = FSpectrum->Canvas();
  const int w = FSpectrum->Width(), h = FSpectrum->Height();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(kSpectrumBack);
  c->FillRect({0, 0, w, h});

  const PanelReceiver::Band band = FReceiver->Passband();
  const int lo = static_cast<int>(std::floor(std::clamp(XOf(band.low), -1.0, w + 1.0)));
  const int hi = static_cast<int>(std::ceil(std::clamp(XOf(band.high), -1.0, w + 1.0)));
  c->Brush()->SetColor(kPassband);
  c->FillRect({lo, 0, std::max(hi, lo + 1), h});

  c->Pen()->SetColor(kGrid);
  for (double dB = LevelLow() + 10; dB < LevelHigh(); dB += 10) {
    const int y = YOf(dB);
    c->MoveTo(0, y);
    c->LineTo(w, y);
  }
  const double start = FReceiver->StartHz(), stop = FReceiver->StopHz();
  const double step = GridStep(stop - start);
  for (double hz = std::floor(start / step) * step + step; hz < stop; hz += step) {
    const int x = static_cast<int>(std::lround(XOf(hz)));
    c->MoveTo(x, 0);
    c->LineTo(x, h);
  }

  const int n = std::min<int>(w, static_cast<int>(FAverage.size()));
  for (int x = 0; x < n; ++x) FTrace[static_cast<size_t>(x)] = {x, YOf(FAverage[static_cast<size_t>(x)])};
  c->Pen()->SetColor(kTrace);
  if (n > 1) c->Polyline(FTrace.data(), n);

  const int mark = static_cast<int>(std::lround(XOf(FReceiver->Tuning())));
  c->Pen()->SetColor(kTuningMark);
  c->MoveTo(mark, 0);
  c->LineTo(mark, h);
}
