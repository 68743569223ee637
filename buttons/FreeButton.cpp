// The free button: its properties, mouse state machine and painting.

#include "buttons/FreeButton.h"

#include "package/Unit.h"

namespace {
using freebutton::ShiftColor;
}  // namespace

// The setters run here before FFont and FGlyph exist, which works because those called early only
// store a value and invalidate. A setter that touches the font or the glyph must come after the
// object is made.
TFreeButton::TFreeButton(TComponent* owner) : TGraphicControl(owner) {
  HandleMessage(CM_MOUSEENTER, &TFreeButton::CMMouseEnter);
  HandleMessage(CM_MOUSELEAVE, &TFreeButton::CMMouseLeave);
  HandleMessage(WM_LBUTTONDOWN, &TFreeButton::WMLMOUSEDOWN);
  HandleMessage(WM_LBUTTONUP, &TFreeButton::WMLMouseUP);

  FDown = false;
  TControlStyle style = ControlStyle();
  style.Exclude(csAcceptsControls);
  // The button does not claim to cover its whole area by itself, and it takes no child controls.
  style.Exclude(csOpaque);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 83, 31);

  setDrawColor(0x00444444);
  setLightColor(0x0088FF88);
  setBackColor(clBtnFace);
  setCaption("");

  FFont = std::make_unique<TFont>();
  FFont->SetColor(clWhite);
  FFont->SetName("Verdana");
  FFont->SetSize(10);
  FFont->SetStyle({});
  // Attached after the initial font settings, so that these do not call it. From here on a change
  // made directly to the font object invalidates the button.
  FFont->OnChange = [this](TGraphicsObject*) { Invalidate(); };

  setTextPosition(tpMiddleCenter);
  setGlyphPosition(gpTopCenter);

  FGlyph = std::make_unique<TBitmap>();

  setTransparentGlyph(true);
  setDrawDropShadow(true);
  setDrawLight(true);
  setLightSize(8);
  setCustomColor(ccNone);
  setAutoLightColor(true);
}

TFreeButton::~TFreeButton() {
  // The font's change hook refers to this button; the font goes first.
  FFont.reset();
  FGlyph.reset();
}

// ------------------------------------------------------------------ properties

void TFreeButton::setDown(bool value) {
  // FDown is the latch: while it is true, entering, leaving and releasing leave FState at bsDown.
  // A mouse press sets FState alone, so it ends with the release.
  FState = value ? bsDown : bsUp;
  FDown = value;
  Repaint();
}

void TFreeButton::setDrawColor(TColor value) {
  // System colours are resolved when they are set, so the getter returns the resolved value rather
  // than the constant passed in. Like the other appearance setters this one only invalidates;
  // changes of state repaint at once.
  FDrawColor = GetColor(value);
  Invalidate();
}

void TFreeButton::setLightColor(TColor value) {
  FLightColor = GetColor(value);
  Invalidate();
}

void TFreeButton::setBackColor(TColor value) {
  FBackColor = GetColor(value);
  Invalidate();
}

void TFreeButton::setCustomColor(TCustomColor value) {
  FCustomColor = value;
  Invalidate();
}

void TFreeButton::setCaption(const std::string& value) {
  FCaption = value;
  Invalidate();
}

void TFreeButton::setFont(const TFont* value) {
  // The font is copied into the existing object instead of replacing it, because the change hook
  // is attached to that object. Null keeps the current font.
  if (value != nullptr) FFont->Assign(*value);
  Invalidate();
}

void TFreeButton::setTextPosition(TTextPosition value) {
  FTextPosition = value;
  Invalidate();
}

void TFreeButton::setDrawDropShadow(bool value) {
  FDrawDropShadow = value;
  Invalidate();
}

void TFreeButton::setGlyph(const TBitmap* value) {
  FGlyph->Assign(value);
  Invalidate();
}

void TFreeButton::setGlyphPosition(TGlyphPosition value) {
  FGlyphPosition = value;
  Invalidate();
}

void TFreeButton::setTransparentGlyph(bool value) {
  FTransparentGlyph = value;
  Invalidate();
}

void TFreeButton::setDrawLight(bool value) {
  FDrawLight = value;
  Invalidate();
}

void TFreeButton::setLightSize(int32_t value) {
  FLightSize = value;
  Invalidate();
}

void TFreeButton::setAutoLightColor(bool value) {
  FAutoLightColor = value;
  Invalidate();
}

// An empty glyph becomes an empty byte list, which setGlyphData turns back into an empty glyph.
std::vector<uint8_t> TFreeButton::GlyphData() const {
  if (FGlyph->Empty()) return {};
  return FGlyph->SaveToMemory();
}

void TFreeButton::setGlyphData(const std::vector<uint8_t>& data) {
  if (data.empty()) {
    FGlyph->Assign(nullptr);
  } else {
    // Loading goes through a temporary, so FGlyph is only touched once the bytes have proved
    // readable.
    TBitmap loaded;
    loaded.LoadFromMemory(data.data(), data.size());  // raises EInvalidGraphic on bad data, glyph unchanged
    FGlyph->Assign(&loaded);
  }
  Invalidate();
}

void TFreeButton::setLightOn(bool value) {
  FLightOn = value;
  Repaint();
}

// ------------------------------------------------------------------ arithmetic

TColor TFreeButton::GetNewColor(TColor color, int32_t amount, bool lighten) {
  return ShiftColor(color, amount, lighten);
}

TColor TFreeButton::GetColor(TColor color) { return freebutton::ResolveColor(color); }

TColor TFreeButton::GetCustomColor() const { return freebutton::SchemeColor(FCustomColor, GetColor(FDrawColor)); }

// The one source of the face colour: the scheme's when CustomColor names a scheme, otherwise
// DrawColor. DrawFace and LampColor both use it, so face and lamp follow a scheme change together.
TColor TFreeButton::BaseColor() const {
  return freebutton::IsScheme(FCustomColor) ? GetCustomColor() : GetColor(FDrawColor);
}

TColor TFreeButton::LampColor() const { return freebutton::LightColorFor(BaseColor(), FAutoLightColor, FLightColor); }

// Measures on the control's own canvas, which must be given FFont first or the extent would belong
// to another font. w and h are the size of the face, not of the control, so the point returned is
// in face coordinates.
TPoint TFreeButton::GetTextPosition(int w, int h) {
  TCanvas* canvas = Canvas();
  canvas->SetFont(*FFont);
  const SIZE size = canvas->TextExtent(FCaption);
  return freebutton::CaptionPlace(FTextPosition, w, h, size.cx, size.cy);
}

// Also in face coordinates; the bitmap knows its size, so no canvas is needed.
TPoint TFreeButton::GetGlyphPosition(int w, int h) const {
  return freebutton::GlyphPlace(FGlyphPosition, w, h, FGlyph->Width(), FGlyph->Height());
}

// ------------------------------------------------------------------ mouse

void TFreeButton::CMMouseEnter(TMessage& m) {
  Inherited(m);
  // A latched button keeps its pressed look under the pointer.
  if (!FDown) FState = bsOver;
  Repaint();
}

void TFreeButton::CMMouseLeave(TMessage& m) {
  Inherited(m);
  if (!FDown) FState = bsUp;
  Repaint();
}

void TFreeButton::WMLMOUSEDOWN(TMessage& m) {
  Inherited(m);  // the press, the capture, MouseDown
  // FDown stays as it was, so a press does not latch the button.
  FState = bsDown;
  Repaint();
}

void TFreeButton::WMLMouseUP(TMessage& m) {
  Inherited(m);  // Click (OnClick) when the release completes a click, then MouseUp
  // FDown is read after the click has run, so an OnClick handler that calls setDown(true) keeps
  // the button down. Otherwise the state becomes bsUp even with the pointer still over the button,
  // until the next CM_MOUSEENTER.
  if (!FDown) FState = bsUp;
  // Comes after the click too, so an OnClick handler still sees the old lamp state. With DrawLight
  // off the lamp state is left alone.
  if (FDrawLight) FLightOn = !FLightOn;
  Repaint();
}

// ------------------------------------------------------------------ painting

void TFreeButton::DrawFace(TBitmap& face, int w, int h) {
  // Both places are worked out before drawing starts. StateShades then supplies the colours for
  // the current FState in one go, so the drawing below is the same for every state.
  const TPoint text = GetTextPosition(w, h);
  const TPoint glyph = GetGlyphPosition(w, h);
  const TColor base = BaseColor();
  const freebutton::TStateShades s = freebutton::StateShades(FState, base, LampColor());

  TCanvas* c = face.Canvas();
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(s.OuterOutline);
  c->Brush()->SetColor(s.Fill);
  // RoundRect leaves out its right and bottom edges. The default 83 x 31 control has a 79 x 27
  // face, so this outline runs over x 0 to 78 and the inner one over 1 to 77.
  c->RoundRect(0, 0, w, h, 8, 8);
  c->Pen()->SetColor(s.InnerOutline);
  c->RoundRect(1, 1, w - 1, h - 1, 8, 8);

  // LineTo does not draw its end point. On a 79 x 27 face the light lines cover x 3 to 75 and y 3
  // to 23, the dark ones x 76 to 4 and y 24 to 4, so the corners (76, 3) and (3, 24), where light
  // meets dark, belong to neither.
  c->Pen()->SetColor(s.BevelTopLeft);
  c->MoveTo(3, 3);
  c->LineTo(w - 3, 3);
  c->MoveTo(3, 3);
  c->LineTo(3, h - 3);
  c->Pen()->SetColor(s.BevelBottomRight);
  c->MoveTo(w - 3, h - 3);
  c->LineTo(3, h - 3);
  c->MoveTo(w - 3, h - 3);
  c->LineTo(w - 3, 3);

  // Keeps the caption from filling a box behind its letters, which would hide the face and the
  // drop shadow.
  c->Brush()->SetStyle(bsClear);
  c->SetFont(*FFont);
  if (!FCaption.empty()) {
    if (FDrawDropShadow) {
      c->Font()->SetColor(s.CaptionShadow);
      c->TextOut(text.X + 2, text.Y + 2, FCaption);
      // The shadow pass changed the canvas font colour; the caption itself needs the button's own.
      c->Font()->SetColor(FFont->Color());
    }
    c->TextOut(text.X, text.Y, FCaption);
  }

  // Drawn after the caption and before the lamp, so where they overlap the glyph covers the text
  // and the lamp covers both.
  if (!FGlyph->Empty()) c->Draw(glyph.X, glyph.Y, FGlyph.get());

  if (FDrawLight) {
    const freebutton::TLampCorners lamp = freebutton::LampCorners(w, h, FLightSize);
    c->Pen()->SetColor(s.LampOutline);
    c->Brush()->SetColor(FLightOn ? s.LampOn : s.LampOff);  // makes the brush solid again
    c->Polygon({lamp.Corner, lamp.Top, lamp.Left});
  }
  c->Brush()->SetStyle(bsSolid);
}

// Everything is composed in an off-screen bitmap and copied to the control in one Draw, so
// half-finished stages never show.
void TFreeButton::Paint() {
  // The glyph's transparency follows TransparentGlyph at every paint.
  if (FTransparentGlyph) {
    // The top left pixel names the transparent colour. It is read again at each paint, so a newly
    // assigned glyph needs no extra step.
    if (!FGlyph->Empty()) FGlyph->SetTransparentColor(FGlyph->GetPixelColor(0, 0));
    FGlyph->SetTransparent(true);
  } else {
    FGlyph->SetTransparent(false);
  }

  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  // The 4 spare pixels hold the shadow and let the face shift with the state. At W = 83 the
  // 79-pixel face covers x 0 to 78 when hovered, 2 to 80 when up and 3 to 81 when down.
  const int w = W - 4, h = H - 4;
  const TColor bk = FBackColor;

  TBitmap button(W, H);
  TCanvas* bc = button.Canvas();
  bc->Brush()->SetColor(bk);
  bc->FillRect(TRect(0, 0, W, H));

  // Too small for a face: the whole area stays in BackColor.
  if (w > 0 && h > 0) {
    TBitmap face(w, h);
    // The face starts as a copy of the background, so the pixels outside its rounded corners show
    // BackColor.
    face.Canvas()->Draw(0, 0, &button);
    DrawFace(face, w, h);

    const freebutton::TShadowShades shadow = freebutton::ShadowShades(FState, bk);
    bc->Pen()->SetWidth(1);
    switch (FState) {
      case bsOver:
        // Hovered, the face sits furthest up and left, which leaves four columns and rows for the
        // shadow: x 79 to 82 at W = 83, one shade each.
        bc->Draw(0, 0, &face);
        bc->Pen()->SetColor(shadow.Line[0]);
        bc->MoveTo(W - 4, 4);
        bc->LineTo(W - 4, H - 4);
        bc->LineTo(3, H - 4);
        bc->Pen()->SetColor(shadow.Line[1]);
        bc->MoveTo(W - 3, 4);
        bc->LineTo(W - 3, H - 3);
        bc->LineTo(3, H - 3);
        bc->Pen()->SetColor(shadow.Line[2]);
        bc->MoveTo(W - 2, 5);
        bc->LineTo(W - 2, H - 2);
        bc->LineTo(4, H - 2);
        bc->Pen()->SetColor(shadow.Line[3]);
        bc->MoveTo(W - 1, 5);
        bc->LineTo(W - 1, H - 1);
        bc->LineTo(4, H - 1);
        // Along the diagonal each shade moves one pixel inwards: the first fills the face's
        // cut-off corner pixel, (78, 26) on an 83 x 31 button, and the last pixel, (82, 30),
        // returns to BackColor. This rounds the corner of the shadow.
        bc->SetPixel(W - 5, H - 5, shadow.Line[0]);
        bc->SetPixel(W - 4, H - 4, shadow.Line[1]);
        bc->SetPixel(W - 3, H - 3, shadow.Line[2]);
        bc->SetPixel(W - 2, H - 2, shadow.Line[3]);
        bc->SetPixel(W - 1, H - 1, bk);
        break;
      case bsDown:
        // Pressed, the face moves down and right over the room the shadow had, and no shadow is
        // drawn.
        bc->Pen()->SetColor(bk);
        bc->Brush()->SetColor(bk);
        bc->Rectangle(0, 0, W, H);
        bc->Draw(3, 3, &face);
        break;
      case bsUp:
      default:
        // At rest the face starts at (2, 2), which leaves two shadow lines, x 81 and 82 at W = 83.
        // An unknown state is drawn the same way.
        bc->Draw(2, 2, &face);
        bc->Pen()->SetColor(shadow.Line[0]);
        bc->MoveTo(W - 2, 4);
        bc->LineTo(W - 2, H - 2);
        bc->LineTo(3, H - 2);
        bc->Pen()->SetColor(shadow.Line[1]);
        bc->MoveTo(W - 1, 5);
        bc->LineTo(W - 1, H - 1);
        bc->LineTo(4, H - 1);
        // The same corner rounding with two shades, starting at the face's corner pixel, (80, 28)
        // on an 83 x 31 button.
        bc->SetPixel(W - 3, H - 3, shadow.Line[0]);
        bc->SetPixel(W - 2, H - 2, shadow.Line[1]);
        bc->SetPixel(W - 1, H - 1, bk);
        break;
    }
  }
  // Also reached when there is no room for a face; the bitmap then holds BackColor alone.
  Canvas()->Draw(0, 0, &button);
}

// ------------------------------------------------------------------ registration

void TFreeButton::Publish(ClassInfoBuilder<TFreeButton>& c) {
  using namespace freebutton;
  // The defaults given here repeat what the constructor sets and must change with it. The lamp's
  // on or off state is not in the list, so it is not published here.
  c.Prop("Down", &TFreeButton::Down, &TFreeButton::setDown, false);
  c.Color("DrawColor", &TFreeButton::DrawColor, &TFreeButton::setDrawColor, 0x00444444);
  c.Color("LightColor", &TFreeButton::LightColor, &TFreeButton::setLightColor, 0x0088FF88);
  // The stream default is clBtnFace itself, which the button never holds
  // (it holds the resolved RGB value), so BackColor is always written.
  c.Color("BackColor", &TFreeButton::BackColor, &TFreeButton::setBackColor, static_cast<int64_t>(clBtnFace));
  c.Enum("CustomColor", &TFreeButton::CustomColor, &TFreeButton::setCustomColor, ccNone);
  c.Prop("Caption", &TFreeButton::Caption, &TFreeButton::setCaption);
  c.Prop("Font", &TFreeButton::Font, &TFreeButton::setFont);
  c.Enum("TextPosition", &TFreeButton::TextPosition, &TFreeButton::setTextPosition, tpMiddleCenter);
  c.Prop("DrawDropShadow", &TFreeButton::DrawDropShadow, &TFreeButton::setDrawDropShadow, true);
  c.Prop("Glyph", &TFreeButton::GlyphData, &TFreeButton::setGlyphData);
  c.Enum("GlyphPosition", &TFreeButton::GlyphPosition, &TFreeButton::setGlyphPosition, gpTopCenter);
  c.Prop("TransparentGlyph", &TFreeButton::TransparentGlyph, &TFreeButton::setTransparentGlyph, true);
  c.Prop("DrawLight", &TFreeButton::DrawLight, &TFreeButton::setDrawLight, true);
  c.Prop("LightSize", &TFreeButton::LightSize, &TFreeButton::setLightSize, int32_t{8});
  c.Prop("AutoLightColor", &TFreeButton::AutoLightColor, &TFreeButton::setAutoLightColor, true);
  PublishStandard(c, {"Align", "OnClick", "OnDblClick", "PopupMenu"});
}

void FreeButton_RegisterClasses() { zudadaru::RegisterUnitClass<TFreeButton, TGraphicControl>("TFreeButton"); }

void FreeButton_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TFreeButton>()}); }
