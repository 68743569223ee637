/*
 * Runs the volume, squelch, RF gain and tone sliders and paints the plate behind them. The
 * constructor binds the controls, sets their start positions and points every slider's OnChange at
 * Changed. Changed rewrites the value labels and passes the new position on through the callback
 * of the slider that moved. Focus only recolours the value label that ValueOf finds for a bar.
 */
#include "SliderSection.h"

#include <string>

#include "NamedControl.h"

namespace {
const TColor kPlate = static_cast<TColor>(RGB(64, 70, 78));
const TColor kPlateLight = static_cast<TColor>(RGB(92, 100, 110));
const TColor kPlateDark = static_cast<TColor>(RGB(36, 40, 46));
const TColor kEngraving = static_cast<TColor>(RGB(170, 176, 184));
constexpr int kToneTop = 128;  // the tone strip at the bottom of the skin
}  // namespace

TSliderSection::TSliderSection(TForm* form)
    : FSkin(frontpanel::NamedControl<TPaintBox>(form, "SliderSkin", "TPaintBox")),
      FVolume(frontpanel::NamedControl<TSlideBar>(form, "VolumeBar", "TSlideBar")),
      FSquelch(frontpanel::NamedControl<TSlideBar>(form, "SquelchBar", "TSlideBar")),
      FRfGain(frontpanel::NamedControl<TSlideBar>(form, "RfGainBar", "TSlideBar")),
      FTone(frontpanel::NamedControl<TNakedSlider>(form, "ToneSlider", "TNakedSlider")),
      FVolumeValue(frontpanel::NamedControl<TLabel>(form, "VolumeValue", "TLabel")),
      FSquelchValue(frontpanel::NamedControl<TLabel>(form, "SquelchValue", "TLabel")),
      FRfGainValue(frontpanel::NamedControl<TLabel>(form, "RfGainValue", "TLabel")) {
  FSkin->OnPaint = TNotifyEvent(this, &TSliderSection::PaintSkin);

  FVolume->SetPosition(40);
  FVolume->SetColor(kPlate);
  FVolume->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  // Position 0 reads "open" and positions 1 to 9 read S1 to S9.
  TStringList names;
  names.Add("open");
  for (int s = 1; s <= 9; ++s) names.Add("S" + std::to_string(s));
  FSquelch->SetLabels(&names);
  FSquelch->SetPosition(0);
  FSquelch->SetColor(kPlate);
  FSquelch->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  FRfGain->SetPosition(0);
  FRfGain->SetColor(kPlate);
  FRfGain->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  FTone->SetPosition(0);
  FTone->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  // Taken before the focus handlers are attached, so it is the unfocused colour. Left gives this
  // one colour to all three labels, whatever the form set for the other two.
  FValueColor = FVolumeValue->Font()->Color();
  for (TSlideBar* bar : {FVolume, FSquelch, FRfGain}) {
    bar->OnEnter = TNotifyEvent(this, &TSliderSection::Entered);
    bar->OnExit = TNotifyEvent(this, &TSliderSection::Left);
  }
  // With a null sender this fills in the captions and calls none of the callbacks.
  Changed(nullptr);
}

void TSliderSection::Entered(TObject* sender) { ValueOf(sender)->Font()->SetColor(kFocusColor); }
void TSliderSection::Left(TObject* sender) { ValueOf(sender)->Font()->SetColor(FValueColor); }

TLabel* TSliderSection::ValueOf(TObject* bar) const {
  // Any sender but the volume and squelch bars ends up at the RF gain label, so the tone slider,
  // which has no value label, must not be given these focus handlers.
  return bar == FVolume ? FVolumeValue : bar == FSquelch ? FSquelchValue : FRfGainValue;
}

void TSliderSection::Changed(TObject* sender) {
  FVolumeValue->SetCaption(std::to_string(FVolume->Position()) + "%");
  FSquelchValue->SetCaption(FSquelch->CurrentLabel());
  FRfGainValue->SetCaption(std::to_string(FRfGain->Position()) + " dB");
  if (sender == FVolume && OnVolume) OnVolume(FVolume->Position());
  if (sender == FSquelch && OnSquelch) OnSquelch(FSquelch->Position());
  if (sender == FRfGain && OnRfGain) OnRfGain(FRfGain->Position());
  if (sender == FTone && OnTone) OnTone(FTone->Position());
}

// A brushed plate with a bevel, and an engraved tone strip with its scale,
// which the naked slider lies on.
void TSliderSection::PaintSkin(TObject*) {
  TCanvas* c = FSkin->Canvas();
  const int w = FSkin->Width(), h = FSkin->Height();
  for (int y = 0; y < h; ++y) {
    // The shades run 0, 2, 4, 1, 3 and repeat every five rows, which gives the brushed look.
    const int shade = (y * 7) % 5;
    c->Pen()->SetColor(static_cast<TColor>(RGB(62 + shade, 68 + shade, 76 + shade)));
    c->MoveTo(0, y);
    c->LineTo(w, y);
  }
  TRect r(0, 0, w, h);
  Frame3D(c, r, kPlateLight, kPlateDark, 1);
  // The tone strip: a sunken panel with the scale from bass to treble.
  TRect strip(8, kToneTop - 6, w - 8, kToneTop + 34);
  // Frame3D also shrinks strip by the bevel's width, so the fill below leaves the edge visible.
  Frame3D(c, strip, kPlateDark, kPlateLight, 1);
  c->Brush()->SetColor(static_cast<TColor>(RGB(44, 50, 58)));
  c->FillRect(strip);
  c->Pen()->SetColor(kEngraving);
  for (int i = 0; i <= 20; ++i) {
    // Multiplying before dividing keeps the rounding from adding up: i = 0, 10 and 20 give x = 43,
    // 115 and 187.
    const int x = 40 + 3 + (150 - 6) * i / 20;  // under the thumb centre of tone i - 10 (thumb 6 wide)
    const int len = i % 5 == 0 ? 6 : 3;
    c->MoveTo(x, kToneTop + 28);
    c->LineTo(x, kToneTop + 28 + len);
  }
  // With a clear brush the text is drawn without a filled box behind it.
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(kEngraving);
  c->Font()->SetStyle({fsBold});
  c->TextOut(12, kToneTop + 6, "TONE");
  c->Font()->SetStyle({});
  c->TextOut(40, kToneTop - 4, "bass");
  c->TextOut(w - 50, kToneTop - 4, "treble");
}
