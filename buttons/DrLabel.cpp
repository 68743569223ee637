// The readout label.

#include "buttons/DrLabel.h"

#include <array>

#include "package/Unit.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"
#include "vcl/Streaming.h"

namespace drlabel {

// Left alignment adds no flag, since DT_LEFT is 0. Centred text without accelerators gives
// DT_EXPANDTABS, DT_WORDBREAK, DT_CENTER and DT_NOPREFIX together.
UINT TextFormat(TAlignment alignment, bool showAccelChar) {
  UINT format = DT_EXPANDTABS | DT_WORDBREAK;
  if (alignment == taRightJustify) format |= DT_RIGHT;
  if (alignment == taCenter) format |= DT_CENTER;
  if (!showAccelChar) format |= DT_NOPREFIX;
  return format;
}

// Raised and lowered are the same two colours swapped, as if lit from the top left. When the
// result is false both references keep what they held.
bool BorderColors(TDRBorder border, TColor& topLeft, TColor& bottomRight) {
  switch (border) {
    case boSingle: topLeft = bottomRight = clWindowFrame; return true;
    case boRaised:
      topLeft = clBtnHighlight;
      bottomRight = clBtnShadow;
      return true;
    case boLowered:
      topLeft = clBtnShadow;
      bottomRight = clBtnHighlight;
      return true;
    case boNone: break;
  }
  return false;
}

}  // namespace drlabel

// The timer is switched off before its handler is attached, as a label starts with blNone. The
// font colour is saved here so that leaving blHiLo has a colour to return to even if blBlink was
// never used.
TDRLabel::TDRLabel(TComponent* owner) : TLabel(owner) {
  FSavedFontColor = Font()->Color();
  FTimer = new TTimer(this);
  FTimer->SetInterval(static_cast<unsigned int>(FBlinkInterval));
  FTimer->SetEnabled(false);
  FTimer->OnTimer = TNotifyEvent(this, &TDRLabel::FTimerOnTimer);
  SetBounds(Left(), Top(), Width() + FDeep, Height() + FDeep);
}

// ------------------------------------------------------------------ setters

void TDRLabel::SetHiColor(TColor value) {
  if (value == FHiColor) return;
  FHiColor = value;
  Invalidate();
}

void TDRLabel::SetLoColor(TColor value) {
  if (value == FLoColor) return;
  FLoColor = value;
  Invalidate();
}

void TDRLabel::SetBorder(TDRBorder value) {
  if (value == FBorder) return;
  FBorder = value;
  Invalidate();
}

void TDRLabel::SetCtl3D(bool value) {
  if (value == FCtl3D) return;
  FCtl3D = value;
  Invalidate();
}

void TDRLabel::SetInterval(int32_t value) {
  if (value == FBlinkInterval) return;
  FBlinkInterval = value;
  // Passed on even while the timer is disabled, so the next SetBlink starts with the new interval.
  FTimer->SetInterval(static_cast<unsigned int>(value));
  Invalidate();
}

void TDRLabel::SetShadowColor(TColor value) {
  if (value == FShadowColor) return;
  FShadowColor = value;
  Invalidate();
}

void TDRLabel::SetDeep(uint8_t value) {
  // Out-of-range numbers such as 0 or 3 leave the old depth in place without an error.
  if (value == FDeep || value < 1 || value > 2) return;
  FDeep = value;
  Invalidate();
}

// ------------------------------------------------------------------ blinking

void TDRLabel::SetBlink(TDRBlink value) {
  if (value == FBlink) return;
  FBlink = value;
  // The colour must be saved before the first tick replaces it with Color. Putting it back on the
  // way out returns the text to a label that was stopped in its hidden half.
  if (value == blBlink) {
    FSavedFontColor = Font()->Color();
  } else {
    Font()->SetColor(FSavedFontColor);
  }
  FTimer->SetEnabled(value != blNone);
  Invalidate();
}

// The font colour itself is the blink state; there is no phase field. In blHiLo a black font turns
// to HiColor at the first tick, then LoColor, then HiColor again. If HiColor is changed while the
// old one shows, the next tick finds a mismatch and sets the new one. In blBlink the colour
// alternates between Color, which hides the text, and the saved colour.
void TDRLabel::FTimerOnTimer(TObject*) {
  TFont* font = Font();
  if (FBlink == blHiLo) {
    font->SetColor(font->Color() == FHiColor ? FLoColor : FHiColor);
  } else {
    font->SetColor(font->Color() == Color() ? FSavedFontColor : Color());
  }
}

// ------------------------------------------------------------------ painting

void TDRLabel::Paint() {
  TControlCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  // A clear brush lets the text be drawn without a filled box behind it, which would cover the
  // background and, for the second pass, the shadow.
  canvas->Brush()->SetStyle(bsClear);

  TColor topLeft = clNone, bottomRight = clNone;
  if (drlabel::BorderColors(FBorder, topLeft, bottomRight)) {
    // A separate rectangle, because Frame3D shrinks the one it is given while the text below still
    // needs the full client area.
    TRect frame(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
    Frame3D(canvas, frame, topLeft, bottomRight, 1);
  }

  const UINT format = drlabel::TextFormat(Alignment(), ShowAccelChar());
  // The caption as a 256-byte buffer holds it: at most 255 characters.
  std::array<char, 256> text{};
  const int length = GetTextBuf(text.data(), static_cast<int>(text.size()));

  const TColor fontColor = Font()->Color();
  // False in the hidden half of blBlink, where the font colour has been set to Color; shadow and
  // text are then both skipped.
  const bool textShows = fontColor != Color();
  canvas->SetFont(*Font());
  canvas->Font()->SetColor(FShadowColor);
  if (FCtl3D && textShows) {
    // All four sides move, so the width stays the same and the shadow wraps at the same words as
    // the text. A 66 x 18 label with Deep 2 gives (2, 2, 68, 20), still 66 wide. It is drawn first
    // so that the text lies over it.
    RECT shadow{r.Left + FDeep, r.Top + FDeep, r.Right + FDeep, r.Bottom + FDeep};
    DrawTextA(canvas->Handle(), text.data(), length, &shadow, format);
  }
  // Graying changes only the canvas colour; whether the text shows was settled above from the
  // label's own font colour.
  canvas->Font()->SetColor(Enabled() ? fontColor : clGrayText);
  if (textShows) {
    RECT place = r;
    DrawTextA(canvas->Handle(), text.data(), length, &place, format);
  }
}

// ------------------------------------------------------------------ class information

void TDRLabel::Publish(ClassInfoBuilder<TDRLabel>& c) {
  c.Color("HiColor", &TDRLabel::HiColor, &TDRLabel::SetHiColor);
  c.Color("LoColor", &TDRLabel::LoColor, &TDRLabel::SetLoColor);
  c.Enum("Border", &TDRLabel::Border, &TDRLabel::SetBorder);
  c.Prop("Ctl3D", &TDRLabel::Ctl3D, &TDRLabel::SetCtl3D);
  c.Prop("BlinkInterval", &TDRLabel::BlinkInterval, &TDRLabel::SetInterval);
  c.Enum("Blink", &TDRLabel::Blink, &TDRLabel::SetBlink);
  // The default repeats the initialiser of FShadowColor and has to change with it.
  c.Color("ShadowColor", &TDRLabel::ShadowColor, &TDRLabel::SetShadowColor, clBtnHighlight);
  c.Prop("Deep", &TDRLabel::Deep, &TDRLabel::SetDeep);
}

void DrLabel_RegisterClasses() { zudadaru::RegisterUnitClass<TDRLabel, TLabel>("TDRLabel"); }

void DrLabel_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TDRLabel>()}); }
