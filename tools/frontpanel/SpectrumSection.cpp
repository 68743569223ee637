#include "SpectrumSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "NamedControl.h"

namespace {
const TColor kSpectrumBack = static_cast<TColor>(RGB(8, 12, 20));
const TColor kPassband = static_cast<TColor>(RGB(28, 52, 84));
const TColor kGrid = static_cast<TColor>(RGB(40, 48, 60));
const TColor kTrace = static_cast<TColor>(RGB(140, 240, 120));
const TColor kTuningMark = static_cast<TColor>(RGB(255, 70, 60));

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

template <class T>
T* DisplayOfWidth(TForm* form, const char* name, const char* className) {
  T* control = frontpanel::NamedControl<T>(form, name, className);
  if (control->Width() != TSpectrumSection::kWidth)
    throw EComponentError(std::string("the panel's control ") + name + " must be " +
                          std::to_string(TSpectrumSection::kWidth) + " wide (the spectrum's points), not " +
                          std::to_string(control->Width()));
  return control;
}
}  // namespace

TSpectrumSection::TSpectrumSection(TForm* form, PanelReceiver& receiver)
    : FReceiver(receiver),
      FLevelRuler(frontpanel::NamedControl<VexVScale>(form, "LevelRuler", "VexVScale")),
      FUnitLabel(frontpanel::NamedControl<TLabel>(form, "LevelUnit", "TLabel")),
      FSpectrum(DisplayOfWidth<TPaintBox>(form, "Spectrum", "TPaintBox")),
      FWaterfall(DisplayOfWidth<TWFall>(form, "Waterfall", "TWFall")),
      FFrequencyRuler(frontpanel::NamedControl<VexHScale>(form, "FrequencyRuler", "VexHScale")),
      FHeight(std::max(FWaterfall->Height(), 1)),
      // The palette spans the display's levels less a little at either end,
      // so that the noise floor is dark and strong signals saturate.
      FPalette(receiver.LevelLow() + 5, receiver.LevelHigh() - 5),
      FAverage(static_cast<size_t>(kWidth), static_cast<float>(receiver.LevelLow())),
      FTrace(static_cast<size_t>(kWidth)) {
  // The ruler counts upwards from its bottom edge: weak levels at the bottom.
  FLevelRuler->SetVStart(static_cast<float>(receiver.LevelLow()));
  FLevelRuler->SetVStop(static_cast<float>(receiver.LevelHigh()));
  // dB on the simulated band, dBFS on a real one.
  FUnitLabel->SetCaption(receiver.LevelUnit());

  FSpectrum->OnPaint = TNotifyEvent(this, &TSpectrumSection::Paint);
  for (TControl* display : {static_cast<TControl*>(FSpectrum), static_cast<TControl*>(FWaterfall)}) {
    display->OnMouseDown = TMouseEvent(this, &TSpectrumSection::MouseDown);
    display->OnMouseMove = TMouseMoveEvent(this, &TSpectrumSection::MouseMove);
    display->OnMouseWheel = TMouseWheelEvent(this, &TSpectrumSection::MouseWheel);
  }
  FSpectrum->OnMouseUp = TMouseEvent(this, &TSpectrumSection::MouseUp);
  ShowBand();

  FPicture = std::make_unique<TBitmap>(kWidth, 2 * FHeight);
  FPicture->Canvas()->Brush()->SetColor(clBlack);
  FPicture->Canvas()->FillRect({0, 0, kWidth, 2 * FHeight});
}

TSpectrumSection::~TSpectrumSection() {
  // The view lets go of the picture before it is freed.
  FWaterfall->Fill(nullptr);
}

FrequencyMap TSpectrumSection::Map() const { return {FReceiver.StartHz(), FReceiver.StopHz(), kWidth}; }

int TSpectrumSection::YOf(double dB) const {
  // A layout may make the spectrum flat: its one row then.
  const double h = std::max(FSpectrum->Height(), 1);
  const double low = FReceiver.LevelLow(), high = FReceiver.LevelHigh();
  const double y = h - (dB - low) / (high - low) * h;
  return static_cast<int>(std::lround(std::clamp(std::isnan(y) ? h : y, 0.0, h - 1)));
}

void TSpectrumSection::AddLine(long long line) {
  DrawLine(line);
  FAverage.Add(FReceiver.Line());
}

void TSpectrumSection::ShowLines() {
  FSpectrum->Invalidate();
  FWaterfall->Fill(FPicture.get());
}

void TSpectrumSection::DrawLine(long long lineNumber) {
  const std::vector<float>& line = FReceiver.Line();
  FTopRow = (FTopRow + FHeight - 1) % FHeight;
  SetViewportOrgEx(FPicture->Canvas()->Handle(), 0, 0, nullptr);
  auto* a = static_cast<uint32_t*>(FPicture->ScanLine(FTopRow));
  auto* b = static_cast<uint32_t*>(FPicture->ScanLine(FTopRow + FHeight));
  const int n = std::min<int>(kWidth, static_cast<int>(line.size()));
  // A real band's floor moves with the device, its gain and the recording:
  // the colours span 10 dB below it to 70 dB above.
  if (FReceiver.FloatingLevels() && FFloor.Follow(line)) FPalette.SetRange(FFloor.Floor() - 10, FFloor.Floor() + 70);
  for (int x = 0; x < n; ++x) a[x] = FPalette.Pixel(line[static_cast<size_t>(x)]);
  // The tuning mark: a dotted line down the waterfall.
  const int mark = static_cast<int>(std::floor(XOf(FReceiver.Tuning())));
  if (mark >= 0 && mark < n && (lineNumber & 3) < 2) a[mark] = 0xFFFFFF;
  std::memcpy(b, a, static_cast<size_t>(n) * 4);
  // Logical row 0 of the picture's canvas is device row FTopRow.
  SetViewportOrgEx(FPicture->Canvas()->Handle(), 0, FTopRow, nullptr);
}

void TSpectrumSection::ShowBand() {
  const double start = FReceiver.StartHz(), stop = FReceiver.StopHz();
  if (start == FShownStart && stop == FShownStop) return;
  FShownStart = start;
  FShownStop = stop;
  // The ruler may reach past the display on either side (room for the labels
  // at the band's edges): its range runs on at the display's scale.
  const double hzPerPixel = (stop - start) / kWidth;
  const int before = FSpectrum->Left() - FFrequencyRuler->Left();
  const int after = FFrequencyRuler->Left() + FFrequencyRuler->Width() - FSpectrum->Left() - kWidth;
  FFrequencyRuler->SetHStart(static_cast<float>((start - before * hzPerPixel) / 1000));
  FFrequencyRuler->SetHStop(static_cast<float>((stop + after * hzPerPixel) / 1000));
}

void TSpectrumSection::Tune(double hz) {
  if (!std::isfinite(hz)) return;
  const double start = FReceiver.StartHz(), stop = FReceiver.StopHz();
  if ((hz < start || hz > stop) && FReceiver.CanMoveBand()) {
    FReceiver.MoveBand(hz);
    ShowBand();
    if (OnBandMoved) OnBandMoved();
  }
  FReceiver.SetTuning(std::clamp(hz, FReceiver.StartHz(), FReceiver.StopHz()));
  if (OnTuned) OnTuned();
}

int TSpectrumSection::EdgeAt(int x) const {
  const PanelReceiver::Band band = FReceiver.Passband();
  const double tuning = XOf(FReceiver.Tuning());
  const double low = XOf(band.low), high = XOf(band.high);
  const double toLow = std::abs(x - low), toHigh = std::abs(x - high);
  // An edge on the tuning (USB's low, LSB's high) is the tuning's: a press
  // there tunes. Of two edges in reach, the nearer.
  const bool lowOffered = toLow <= kEdgeGrab && std::abs(low - tuning) >= 1;
  const bool highOffered = toHigh <= kEdgeGrab && std::abs(high - tuning) >= 1;
  if (lowOffered && (!highOffered || toLow <= toHigh)) return -1;
  if (highOffered) return 1;
  return 0;
}

void TSpectrumSection::MouseDown(TObject* sender, TMouseButton button, TShiftState, int x, int) {
  if (button != mbLeft) return;
  FDraggedEdge = sender == FSpectrum ? EdgeAt(x) : 0;
  if (FDraggedEdge == 0) Tune(FrequencyAt(x));
}

void TSpectrumSection::MouseMove(TObject* sender, TShiftState shift, int x, int) {
  // A drag with the left button held (the display keeps the mouse while it is
  // held, so x may run past its edges: FrequencyAt stops at them).
  if (shift.Contains(ssLeft) && FDraggedEdge != 0) {
    const double edge = Map().FrequencyAt(x, 1);
    const double width = PanelReceiver::WidthForEdge(FReceiver.GetMode(), FReceiver.Tuning(), edge);
    if (std::isfinite(width) && OnWidthDragged) OnWidthDragged(std::round(width / kEdgeStep) * kEdgeStep);
    return;
  }
  if (shift.Contains(ssLeft)) {
    Tune(FrequencyAt(x));
    return;
  }
  // Hovering: the cursor says whether a press here drags an edge.
  if (sender == FSpectrum) FSpectrum->SetCursor(EdgeAt(x) != 0 ? crSizeWE : crDefault);
}

void TSpectrumSection::MouseUp(TObject*, TMouseButton button, TShiftState, int, int) {
  if (button == mbLeft) FDraggedEdge = 0;
}

void TSpectrumSection::MouseWheel(TObject*, TShiftState shift, int delta, TPoint, bool& handled) {
  handled = true;
  // Whole notches only; a high-resolution wheel's parts add up.
  FWheelRemainder += delta;
  const int notches = FWheelRemainder / WHEEL_DELTA;
  FWheelRemainder -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  // With Ctrl the wheel widens or narrows the band itself (a device's
  // sample rate), keeping the tuning within it.
  if (shift.Contains(ssCtrl)) {
    if (FReceiver.StepBandWidth(notches)) {
      ShowBand();
      if (OnBandMoved) OnBandMoved();
      Tune(FReceiver.Tuning());
    }
    return;
  }
  const double step = shift.Contains(ssShift) ? kWheelStepShift : kWheelStep;
  // On the step's grid first, so that steps land on round frequencies.
  Tune(std::round(FReceiver.Tuning() / step) * step + notches * step);
}

// A grid every 10 dB and every 1, 2 or 5 times a power of ten Hz (the
// rulers' labelled ticks), the passband shaded, the averaged trace, the
// tuning mark.
void TSpectrumSection::Paint(TObject*) {
  TCanvas* c = FSpectrum->Canvas();
  const int w = FSpectrum->Width(), h = FSpectrum->Height();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(kSpectrumBack);
  c->FillRect({0, 0, w, h});

  const PanelReceiver::Band band = FReceiver.Passband();
  const int lo = static_cast<int>(std::floor(std::clamp(XOf(band.low), -1.0, w + 1.0)));
  const int hi = static_cast<int>(std::ceil(std::clamp(XOf(band.high), -1.0, w + 1.0)));
  c->Brush()->SetColor(kPassband);
  c->FillRect({lo, 0, std::max(hi, lo + 1), h});

  c->Pen()->SetColor(kGrid);
  const double low = FReceiver.LevelLow(), high = FReceiver.LevelHigh();
  for (double dB = low + 10; dB < high; dB += 10) {
    const int y = YOf(dB);
    c->MoveTo(0, y);
    c->LineTo(w, y);
  }
  const double start = FReceiver.StartHz(), stop = FReceiver.StopHz();
  const double step = GridStep(stop - start);
  for (double hz = std::floor(start / step) * step + step; hz < stop; hz += step) {
    const int x = static_cast<int>(std::lround(XOf(hz)));
    c->MoveTo(x, 0);
    c->LineTo(x, h);
  }

  const std::vector<float>& average = FAverage.Values();
  const int n = std::min<int>(w, static_cast<int>(average.size()));
  for (int x = 0; x < n; ++x) FTrace[static_cast<size_t>(x)] = {x, YOf(average[static_cast<size_t>(x)])};
  c->Pen()->SetColor(kTrace);
  if (n > 1) c->Polyline(FTrace.data(), n);

  const int mark = static_cast<int>(std::lround(XOf(FReceiver.Tuning())));
  c->Pen()->SetColor(kTuningMark);
  c->MoveTo(mark, 0);
  c->LineTo(mark, h);
}
