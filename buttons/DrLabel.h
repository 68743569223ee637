#pragma once
// A readout label with a 3-D shadow, a frame and blinking.
//
// TDRLabel draws its caption twice: first offset Deep pixels (1 or 2) to the
// right and down in ShadowColor, then in place in the font colour, so that
// the text looks raised (a light shadow) or engraved (a dark one). It can
// frame itself with a single, raised or lowered one-pixel border, and blink
// in one of two ways: blBlink makes the text and its shadow vanish for one
// BlinkInterval and come back for the next; blHiLo alternates the text
// between HiColor and LoColor. Everything else (caption, font, colour,
// alignment, transparency, automatic sizing, mouse events) is TLabel's.
//
// Painting, on the client rectangle R:
//   1. unless Transparent, R is filled with Color;
//   2. Border: Frame3D on (R.Left, R.Top, R.Right - 1, R.Bottom - 1), width 1,
//      so the right-most column and the bottom row keep the background:
//        boSingle  clWindowFrame all round
//        boRaised  clBtnHighlight top and left, clBtnShadow bottom and right
//        boLowered clBtnShadow top and left, clBtnHighlight bottom and right
//   3. the text is always word-wrapped (DT_WORDBREAK, DT_EXPANDTABS, the
//      alignment, DT_NOPREFIX when ShowAccelChar is off) from the top of R,
//      whatever TLabel's WordWrap and Layout say; at most its first 255
//      characters are drawn;
//   4. the shadow, when Ctl3D is on, in R moved by (Deep, Deep), and the text
//      in R, in Font.Color (clGrayText while disabled), both only when
//      Font.Color differs from Color as a number: a label whose font colour
//      equals its colour shows its background and frame alone.
//
// Blinking runs on a TTimer the label owns for its whole life, enabled while
// Blink is not blNone, also in a form designer. It works by changing
// Font.Color (which repaints the label, and turns ParentFont off as any font
// change does). Switching to blBlink saves the font colour; switching to
// blNone or to blHiLo puts back the colour saved then (or by the
// constructor), not necessarily the colour the font had just before.
//
// The constructor makes the label Deep (1) pixel wider and taller than
// TLabel's initial 65 x 17; changing Deep later keeps the size, and AutoSize
// sizes the label to the text alone, leaving no room for the shadow.
//
// BlinkInterval is a signed 32-bit number handed to the timer as it stands:
// 0 stops the ticks; a negative value becomes the unsigned interval of the
// same bit pattern (-1 is 4 294 967 295 ms), so it never ticks in practice.

#include <array>
#include <cstdint>

#include "rtl/Events.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace drlabel {

enum TDRBorder : int32_t { boNone, boSingle, boRaised, boLowered };
constexpr auto EnumMemberNames(TDRBorder) { return std::array{"boNone", "boSingle", "boRaised", "boLowered"}; }
enum TDRBlink : int32_t { blNone, blBlink, blHiLo };
constexpr auto EnumMemberNames(TDRBlink) { return std::array{"blNone", "blBlink", "blHiLo"}; }

// The DrawTextA format of a label's text: always word-wrapped with tabs
// expanded, aligned as `alignment` says, prefixes off without accelerators.
UINT TextFormat(TAlignment alignment, bool showAccelChar);

// The frame colours of a border (top and left, bottom and right); false for
// boNone and for values outside the enumeration, which draw no frame.
bool BorderColors(TDRBorder border, TColor& topLeft, TColor& bottomRight);

}  // namespace drlabel

using drlabel::blBlink;
using drlabel::blHiLo;
using drlabel::blNone;
using drlabel::boLowered;
using drlabel::boNone;
using drlabel::boRaised;
using drlabel::boSingle;
using drlabel::TDRBlink;
using drlabel::TDRBorder;

class TDRLabel : public TLabel {
public:
  explicit TDRLabel(TComponent* owner);

  TColor HiColor() const { return FHiColor; }
  void SetHiColor(TColor value);
  TColor LoColor() const { return FLoColor; }
  void SetLoColor(TColor value);
  TDRBorder Border() const { return FBorder; }
  void SetBorder(TDRBorder value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value);
  int32_t BlinkInterval() const { return FBlinkInterval; }
  void SetInterval(int32_t value);
  TDRBlink Blink() const { return FBlink; }
  void SetBlink(TDRBlink value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor value);
  uint8_t Deep() const { return FDeep; }
  // Takes 1 and 2; other values are ignored.
  void SetDeep(uint8_t value);

  // For tests and hosts: the blink timer and the font colour blinking
  // comes back to.
  TTimer* BlinkTimer() const { return FTimer; }
  TColor SavedFontColor() const { return FSavedFontColor; }

  static void Publish(ClassInfoBuilder<TDRLabel>& c);

protected:
  void Paint() override;

private:
  void FTimerOnTimer(TObject* Sender);

  TColor FHiColor = clBlue;
  TColor FLoColor = clNavy;
  TDRBorder FBorder = boNone;
  bool FCtl3D = true;
  int32_t FBlinkInterval = 300;
  TDRBlink FBlink = blNone;
  TColor FShadowColor = clBtnHighlight;
  uint8_t FDeep = 1;
  TColor FSavedFontColor = clBlack;
  TTimer* FTimer = nullptr;  // owned by the label (as its component)
};
