/*
 * Lays sliders, captions and readouts over a painted plate and passes slider moves on to the
 * hooks. A slider's OnChange leads to Changed, which refreshes the readouts and calls the hook of
 * the slider that sent it. PaintSkin draws in the skin's own coordinates, while the constructor
 * adds left and top to place controls in the parent, so the tone slider's 40, 150 and kToneTop
 * must stay the same in both.
 */
#include "SliderSection.h"

#include <string>

namespace {
const TColor kPlate = static_cast<TColor>(RGB(64, 70, 78));
const TColor kPlateLight = static_cast<TColor>(RGB(92, 100, 110));
const TColor kPlateDark = static_cast<TColor>(RGB(36, 40, 46));
const TColor kEngraving = static_cast<TColor>(RGB(170, 176, 184));
constexpr int kToneTop = 128;  // the tone strip at the bottom of the skin
}  // namespace

// The order matters: Caption takes its labels' owner from FSkin, and Changed reads all three bars
// and their value labels. Each slider therefore gets its handler only after its starting position
// is set, since a change reported while later controls are still null would crash.
TSliderSection::TSliderSection(TForm* form, TWinControl* parent, int left, int top) {
  // The skin first, so that it lies beneath the naked slider.
  FSkin = new TPaintBox(form);
  FSkin->SetParent(parent);
  FSkin->SetBounds(left, top, kWidth, kHeight);
  FSkin->OnPaint = TNotifyEvent(this, &TSliderSection::PaintSkin);

  Caption(parent, left + 12, top + 6, "VOL");
  Caption(parent, left + 82, top + 6, "SQL");
  Caption(parent, left + 148, top + 6, "RF GAIN");

  FVolume = new TSlideBar(form);
  FVolume->SetParent(parent);
  FVolume->SetBounds(left + 14, top + 22, 20, 90);
  FVolume->SetThumbStyle(TSlideBar::tsStdRight);
  FVolume->SetFlashColor(true);
  FVolume->SetFrequency(10);
  FVolume->SetPosition(40);
  FVolume->SetColor(kPlate);
  FVolume->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  FSquelch = new TSlideBar(form);
  FSquelch->SetParent(parent);
  FSquelch->SetBounds(left + 84, top + 22, 20, 90);
  FSquelch->SetMax(9);
  FSquelch->SetFrequency(1);
  FSquelch->SetThumbStyle(TSlideBar::tsDiamond2);
  FSquelch->SetTickColor(kEngraving);
  TStringList names;
  names.Add("open");
  // A label's index is the position it names: open is 0 and S9 is 9, the maximum set above.
  for (int s = 1; s <= 9; ++s) names.Add("S" + std::to_string(s));
  FSquelch->SetLabels(&names);
  FSquelch->SetPosition(0);
  FSquelch->SetColor(kPlate);
  FSquelch->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  FRfGain = new TSlideBar(form);
  FRfGain->SetParent(parent);
  FRfGain->SetBounds(left + 150, top + 22, 24, 90);
  FRfGain->SetMin(-30);
  FRfGain->SetMax(30);
  FRfGain->SetFrequency(10);
  FRfGain->SetThickness(4);
  FRfGain->SetStyle(TSlideBar::bsRaised);
  FRfGain->SetThumbStyle(TSlideBar::tsBar4);
  FRfGain->SetTickColor(kEngraving);
  FRfGain->SetPosition(0);
  FRfGain->SetColor(kPlate);
  FRfGain->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  FVolumeValue = Caption(parent, left + 40, top + 60, "");
  FSquelchValue = Caption(parent, left + 110, top + 60, "");
  FRfGainValue = Caption(parent, left + 178, top + 60, "");

  FTone = new TNakedSlider(form);
  FTone->SetParent(parent);
  FTone->SetBounds(left + 40, top + kToneTop, 150, 28);
  FTone->SetMin(-10);
  FTone->SetMax(10);
  FTone->SetThumbStyle(TNakedSlider::tsBar2);
  FTone->SetPosition(0);
  FTone->SetHandCursor(true);
  FTone->OnChange = TNotifyEvent(this, &TSliderSection::Changed);

  // A null sender matches none of the sliders, so this fills the readouts without calling a hook.
  Changed(nullptr);
}

TLabel* TSliderSection::Caption(TWinControl* parent, int left, int top, const std::string& text) {
  auto* label = new TLabel(FSkin->Owner());
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetTransparent(true);
  label->Font()->SetColor(kEngraving);
  label->Font()->SetStyle({fsBold});
  label->SetCaption(text);
  return label;
}

// Rewrites all three readouts whichever slider moved; the tone has none. An unset hook is skipped,
// as calling an empty std::function throws.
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
    // Successive rows get shades 0, 2, 4, 1, 3 and then repeat, which gives the brushed look.
    const int shade = (y * 7) % 5;
    c->Pen()->SetColor(static_cast<TColor>(RGB(62 + shade, 68 + shade, 76 + shade)));
    c->MoveTo(0, y);
    c->LineTo(w, y);
  }
  TRect r(0, 0, w, h);
  Frame3D(c, r, kPlateLight, kPlateDark, 1);
  // The tone strip: a sunken panel with the scale from bass to treble.
  TRect strip(8, kToneTop - 6, w - 8, kToneTop + 34);
  // The swapped colours make the edge look sunken. Frame3D also shrinks strip by the bevel, so the
  // fill below leaves the edge standing.
  Frame3D(c, strip, kPlateDark, kPlateLight, 1);
  c->Brush()->SetColor(static_cast<TColor>(RGB(44, 50, 58)));
  c->FillRect(strip);
  c->Pen()->SetColor(kEngraving);
  // Tone -10 falls at x = 43, tone 0 at 43 + 144 * 10 / 20 = 115 and tone 10 at 187. Multiplying
  // before dividing keeps the rounding loss under one pixel.
  for (int i = 0; i <= 20; ++i) {
    const int x = 40 + 3 + (150 - 6) * i / 20;  // under the thumb centre of tone i - 10 (thumb 6 wide)
    const int len = i % 5 == 0 ? 6 : 3;
    c->MoveTo(x, kToneTop + 28);
    c->LineTo(x, kToneTop + 28 + len);
  }
  // A clear brush keeps TextOut from painting a box behind the letters.
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(kEngraving);
  c->Font()->SetStyle({fsBold});
  c->TextOut(12, kToneTop + 6, "TONE");
  c->Font()->SetStyle({});
  c->TextOut(40, kToneTop - 4, "bass");
  c->TextOut(w - 50, kToneTop - 4, "treble");
}
