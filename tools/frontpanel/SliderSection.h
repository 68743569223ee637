#pragma once
// The front panel's sliders: volume, squelch and RF gain as slide bars with
// different thumbs (the volume's trench tinted by its setting, the squelch's
// settings named by its labels), and a naked tone slider lying over a skin
// the section paints itself, so the skin shows around its trench and thumb.
// Each slider's value goes to the receiver through a plain hook; the
// receiver can set them back with the setters (which raise the hooks too,
// as a run-time position change always reports).
//
// The section binds to its controls on the form by name: SliderSkin
// (TPaintBox, kWidth x kHeight, the naked slider lying on it), VolumeBar,
// SquelchBar, RfGainBar (TSlideBar), ToneSlider (TNakedSlider) and the
// readouts VolumeValue, SquelchValue, RfGainValue (TLabel); the layout gives
// them their looks and ranges, the section their positions and hooks.
//
// A slide bar draws no focus of its own, and the platform's dotted
// rectangle cannot lie on it (its thumb is drawn straight onto the screen
// between paints): the bar that has the keyboard shows it by its readout,
// lit in kFocusColor while it has the focus.

#include <functional>
#include <string>

#include "sliders/NakedSlider.h"
#include "sliders/SlideBar.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TSliderSection {
public:
  static constexpr int kWidth = 225;
  static constexpr int kHeight = 170;

  explicit TSliderSection(TForm* form);
  TSliderSection(const TSliderSection&) = delete;
  TSliderSection& operator=(const TSliderSection&) = delete;

  // Volume 0 … 100 %, squelch 0 … 9 (S-units; 0 is open), RF gain −30 … +30 dB,
  // tone −10 … +10 (bass … treble).
  std::function<void(int percent)> OnVolume;
  std::function<void(int sUnits)> OnSquelch;
  std::function<void(int dB)> OnRfGain;
  std::function<void(int tone)> OnTone;

  void SetVolume(int percent) { FVolume->SetPosition(percent); }
  void SetSquelch(int sUnits) { FSquelch->SetPosition(sUnits); }
  void SetRfGain(int dB) { FRfGain->SetPosition(dB); }
  void SetTone(int tone) { FTone->SetPosition(tone); }
  int Volume() const { return FVolume->Position(); }
  int Squelch() const { return FSquelch->Position(); }
  int RfGain() const { return FRfGain->Position(); }
  int Tone() const { return FTone->Position(); }
  // The squelch setting's name ("open", "S1" … "S9").
  std::string SquelchName() const { return FSquelch->CurrentLabel(); }

  TSlideBar* VolumeBar() const { return FVolume; }
  TSlideBar* SquelchBar() const { return FSquelch; }
  TSlideBar* RfGainBar() const { return FRfGain; }
  TNakedSlider* ToneSlider() const { return FTone; }
  // The readout of the slide bar that has the keyboard is lit in it.
  static constexpr TColor kFocusColor = static_cast<TColor>(0x005AC8FF);  // amber

private:
  void PaintSkin(TObject* sender);
  void Changed(TObject* sender);
  void Entered(TObject* bar);
  void Left(TObject* bar);
  TLabel* ValueOf(TObject* bar) const;  // a slide bar's readout

  TPaintBox* FSkin = nullptr;
  TSlideBar* FVolume = nullptr;
  TSlideBar* FSquelch = nullptr;
  TSlideBar* FRfGain = nullptr;
  TNakedSlider* FTone = nullptr;
  TLabel* FVolumeValue = nullptr;
  TLabel* FSquelchValue = nullptr;
  TLabel* FRfGainValue = nullptr;
  TColor FValueColor = clWhite;  // the readouts' colour from the layout
};
