#pragma once
// TFreeButton: a push button drawn entirely in code. A rounded body in one
// base colour with a bevel and a drop shadow, a caption and an optional glyph
// each at one of nine places, and an optional triangular lamp in the lower
// right corner that toggles with every left-button release.
//
// The base colour is DrawColor, or the colour of one of eighteen schemes
// (CustomColor); every other shade is the base colour shifted per channel by
// a fixed step (buttons/FreeButtonScheme.h holds the arithmetic, the scheme
// table and the placement). Colour properties resolve system colours
// (0xFF000000 … 0xFF000018) to their RGB value when they are assigned, so a
// later change of the system colours does not change the button.
//
// Looks: bsUp at rest, bsOver under the pointer (raised, longer shadow),
// bsDown while pressed or while Down latches it. The button returns to bsUp
// on release even with the pointer still over it; it shows bsOver again
// only after the pointer leaves and enters. The release runs the standard
// processing first, so OnClick handlers see the state and the lamp as they
// were before the release.
//
// Painting builds a face bitmap (Width − 4 by Height − 4) and a button
// bitmap (Width by Height) and copies the button bitmap onto the control in
// one draw; nothing is cached between paints.
//
// Decisions where the button's classic behaviour leaves a choice:
//  - A button narrower or lower than 5 pixels has a face with no area. It
//    then paints its whole area in BackColor in every state: no body, no
//    caption, glyph, lamp or shadow. A button of zero width or height paints
//    nothing.
//  - A glyph larger than the face is placed by the same formulas (negative
//    coordinates in the centred and far columns and rows) and clipped at the
//    face bitmap's edges, so it never covers the shadow or the background
//    margin around the face.
//  - An empty caption with a glyph: no text is drawn (neither the caption
//    nor its shadow), and the glyph keeps its own GlyphPosition; the glyph is
//    not moved into the caption's place.
//  - GetCustomColor with CustomColor ccNone (or an ordinal outside the
//    enumeration) answers the current base colour, GetColor(DrawColor).
//  - Every shade, the body fill included, is a direct colour made from the
//    low 24 bits of the base colour, so a DrawColor that keeps a system
//    colour index above 24 (stored unchanged) is drawn from its low bits like
//    every other shade, not looked up again at drawing time.
//  - Glyph is written to form files as the BMP file of the picture (binary
//    data, empty for no glyph); PopupMenu by the name of the menu.
//  - A button too large for the platform's bitmaps (more than 2^28 pixels)
//    cannot paint: the platform's EOutOfResources passes through Paint to
//    the caller, as every platform failure does.
//  - A LightSize of any size draws (see freebutton::LampCorners); absurd
//    values give the same picture as a leg just longer than the face.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buttons/FreeButtonScheme.h"
#include "rtl/Events.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TFreeButton : public TGraphicControl {
public:
  explicit TFreeButton(TComponent* owner);
  ~TFreeButton() override;

  // --- published properties, in declaration order. Setters store without
  // comparing and invalidate, except setDown, which repaints at once.
  bool Down() const { return FDown; }
  void setDown(bool value);
  TColor DrawColor() const { return FDrawColor; }
  void setDrawColor(TColor value);  // stores GetColor(value)
  TColor LightColor() const { return FLightColor; }
  void setLightColor(TColor value);  // stores GetColor(value)
  TColor BackColor() const { return FBackColor; }
  void setBackColor(TColor value);  // stores GetColor(value)
  TCustomColor CustomColor() const { return FCustomColor; }
  void setCustomColor(TCustomColor value);
  // The button's own caption (the platform's Caption of TControl is not used).
  const std::string& Caption() const { return FCaption; }
  void setCaption(const std::string& value);
  // The button's own font, which it owns for its whole life; the setter
  // copies the attributes of `value` (null changes nothing). Changing an
  // attribute of this font also invalidates the button.
  TFont* Font() const { return FFont.get(); }
  void setFont(const TFont* value);
  TTextPosition TextPosition() const { return FTextPosition; }
  void setTextPosition(TTextPosition value);
  bool DrawDropShadow() const { return FDrawDropShadow; }
  void setDrawDropShadow(bool value);
  // The button's own glyph bitmap; the setter copies `value` (null empties it).
  TBitmap* Glyph() const { return FGlyph.get(); }
  void setGlyph(const TBitmap* value);
  TGlyphPosition GlyphPosition() const { return FGlyphPosition; }
  void setGlyphPosition(TGlyphPosition value);
  bool TransparentGlyph() const { return FTransparentGlyph; }
  void setTransparentGlyph(bool value);
  bool DrawLight() const { return FDrawLight; }
  void setDrawLight(bool value);
  int32_t LightSize() const { return FLightSize; }
  void setLightSize(int32_t value);  // no range check
  bool AutoLightColor() const { return FAutoLightColor; }
  void setAutoLightColor(bool value);

  // The glyph as BMP file bytes (empty for an empty glyph), for form files;
  // assigning empty data empties the glyph, anything else must be a BMP.
  std::vector<uint8_t> GlyphData() const;
  void setGlyphData(const std::vector<uint8_t>& data);

  // --- the arithmetic (buttons/FreeButtonScheme.h)
  // `color` shifted by `amount` per channel, up when `lighten`, clamped.
  static TColor GetNewColor(TColor color, int32_t amount, bool lighten);
  // The system's current RGB value of a system colour 0xFF000000 …
  // 0xFF000018; any other value unchanged.
  static TColor GetColor(TColor color);
  // The base colour of the current scheme (see the decisions above for ccNone).
  TColor GetCustomColor() const;
  // The caption's and the glyph's places on a face of w × h. GetTextPosition
  // measures the caption on the control's canvas after giving it a copy of
  // Font, so it needs the control on a form.
  TPoint GetTextPosition(int w, int h);
  TPoint GetGlyphPosition(int w, int h) const;
  static int32_t RoundNumber(double x) { return freebutton::TruncToInt32(x); }

  // The base colour C and the light colour L that a paint uses now.
  TColor BaseColor() const;
  TColor LampColor() const;

  // --- state that only the painting shows, for tests and hosts
  TButtonState State() const { return FState; }
  bool LightOn() const { return FLightOn; }
  // Puts the lamp on or off and repaints at once, for a host that keeps the
  // lamp in step with a state of its own (the lamp itself is not published).
  void setLightOn(bool value);

  static void Publish(ClassInfoBuilder<TFreeButton>& c);

protected:
  void Paint() override;

private:
  void CMMouseEnter(TMessage& m);
  void CMMouseLeave(TMessage& m);
  void WMLMOUSEDOWN(TMessage& m);
  void WMLMouseUP(TMessage& m);
  // Draws the face (body, bevel, caption, glyph, lamp) on a w × h bitmap.
  void DrawFace(TBitmap& face, int w, int h);

  bool FDown = false;
  TColor FDrawColor = 0x00444444;
  TColor FLightColor = 0x0088FF88;
  TColor FBackColor = 0;
  TCustomColor FCustomColor = ccNone;
  std::string FCaption;
  std::unique_ptr<TFont> FFont;
  TTextPosition FTextPosition = tpMiddleCenter;
  bool FDrawDropShadow = true;
  std::unique_ptr<TBitmap> FGlyph;
  TGlyphPosition FGlyphPosition = gpTopCenter;
  bool FTransparentGlyph = true;
  bool FDrawLight = true;
  int32_t FLightSize = 8;
  bool FAutoLightColor = true;

  TButtonState FState = bsUp;
  bool FLightOn = false;
};
