#pragma once
// The frequency readout as a control that takes the keyboard: it shows the
// tuning as the readout label does ("7131.400 kHz", the label's colours,
// font, shadow and frame) and, once focused (a click on it focuses it),
// takes a frequency typed on it:
//
//   digits and "."   the number; no unit letter means kHz, as the readout shows
//   k K / m M        kHz / MHz (last; nothing may follow the letter)
//   Backspace        takes back the last character
//   Enter            tunes there (OnEntry); an entry that is not a number or
//                    that OnEntry refuses stays, drawn red, until it is edited
//                    or abandoned; nothing changes
//   Escape           abandons the entry (so does leaving the control)
//   Up / Down        a tuning step up / down (OnStep +1 / -1)
//   Page Up / Down   ten steps (OnStep +10 / -10)
//
// While typing it shows the entry in amber with a cursor and the unit. The
// wheel over a digit steps the tuning by that digit's place value (OnNudge);
// the digit under the pointer is underlined. Focused, it draws a frame
// inside its border. Left and Right do nothing here (Tab moves the focus).

#include <functional>
#include <optional>
#include <string>

#include "buttons/DrLabel.h"
#include "vcl/Controls.h"

class TFrequencyEntry : public TCustomControl {
public:
  static constexpr size_t kMaxTyped = 16;

  explicit TFrequencyEntry(TComponent* owner);

  // Takes the look (colour, font, shadow, frame, alignment), the bounds on
  // its parent and the visibility of `label`.
  void TakePlaceOf(const TDRLabel* label);

  // The text shown while nothing is typed.
  void SetText(const std::string& text);
  // What is shown now: the readout's text, or the entry being typed.
  std::string ShownText() const;
  const std::string& ReadoutText() const { return FText; }
  bool Editing() const { return FEditing; }
  const std::string& Typed() const { return FTyped; }
  bool Refused() const { return FRefused; }
  // The index in the readout's text of the digit under the pointer; -1: none.
  int HoverDigit() const { return FHover; }

  // Enter: the frequency typed, in Hz; returns whether it was taken.
  std::function<bool(double hz)> OnEntry;
  // The arrow and page keys: tuning steps up (positive) or down.
  std::function<void(int steps)> OnStep;
  // The wheel over a digit: the Hz to add to the tuning.
  std::function<void(double hz)> OnNudge;

  // The frequency in Hz an entry stands for: digits with at most one ".",
  // then at most a unit letter (k/K kHz, m/M MHz; none: kHz); nullopt when
  // it is not such a number.
  static std::optional<double> ParseEntry(const std::string& typed);
  // The place value in Hz of the digit at `index` of a readout text in kHz
  // ("7131.400 kHz": index 2, the "3", is 10 kHz); 0 for a character that
  // is not a digit of the number.
  static double PlaceValueHz(const std::string& text, size_t index);

  // Its own focus frame stands for the platform's focus rectangle.
  bool DrawsOwnFocus() const override { return true; }

protected:
  void Paint() override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void DoKeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DoEnter() override;
  void DoExit() override;

private:
  void WMGetDlgCode(TMessage& message);
  void CMMouseLeave(TMessage& message);
  void Abandon();
  void SetHover(int index);
  // The x where the text starts, and the digit at x (-1: none).
  int TextLeft(const std::string& text);
  int DigitAt(int x);

  std::string FText;
  bool FEditing = false;
  bool FRefused = false;
  std::string FTyped;
  int FHover = -1;
  int FWheelRemainder = 0;  // a high-resolution wheel's part of a notch
  TAlignment FAlignment = taCenter;
  TColor FShadowColor = clBtnHighlight;
  int FDeep = 1;
  TDRBorder FBorder = boNone;
};
