// The LED indicator.

#include "buttons/AutoLed.h"

#include "package/Unit.h"
#include "package/Zudadaru.h"
#include "vcl/Resources.h"
#include "vcl/Streaming.h"

namespace {

// Whether the control stands on a form's surface, so that its canvas can
// draw outside the paint cycle.
bool HasSurface(const TControl* control) {
  // A control without a parent ends the walk at itself; as it is no TForm, the cast gives null and
  // the answer is false.
  const TControl* top = control;
  while (top->Parent() != nullptr) top = top->Parent();
  const auto* form = dynamic_cast<const TForm*>(top);
  return form != nullptr && form->Surface() != nullptr;
}

// A new bitmap holding the module's LED picture at its own size.
std::unique_ptr<TBitmap> LoadLedPicture() {
  auto bitmap = std::make_unique<TBitmap>();
  // Width and height 0 without LR_DEFAULTSIZE keep the resource's own size, so the fixed fill
  // seeds land on the pixels they are meant for.
  void* handle = LoadImageA(zudadaru::Instance(), autoled::kPictureName, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
  bitmap->SetHandle(static_cast<HBITMAP>(handle));
  return bitmap;
}

// Recolours the body with `body` and the four corners with `back`, each a
// surface flood fill of its key colour.
void Recolour(TBitmap* bitmap, TColor body, TColor back, TColor cornerKey, const TPoint (&corners)[4]) {
  if (bitmap->Empty()) return;  // no picture: nothing to recolour
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(body);
  // With fsSurface the fill spreads from the seed over connected pixels of the key colour and
  // stops at any other, so the ring keeps the new body colour away from the corners.
  canvas->FloodFill(autoled::kBodySeed.X, autoled::kBodySeed.Y, autoled::kBodyKey, fsSurface);
  canvas->Brush()->SetColor(back);
  // The ring parts the corners from one another, so each needs a seed of its own.
  for (const TPoint& p : corners) canvas->FloodFill(p.X, p.Y, cornerKey, fsSurface);
}

}  // namespace

TAutoLed::TAutoLed(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(Left(), Top(), 16, 16);
  HandleMessage(CM_MOUSEENTER, &TAutoLed::CMMouseEnter);
  HandleMessage(CM_MOUSELEAVE, &TAutoLed::CMMouseLeave);
  CreateLedBitmap();
}

// The timer goes before the bitmaps, because its ticks draw them.
TAutoLed::~TAutoLed() {
  ResetLedTimer();
  FreeLedBitmap();
}

// ------------------------------------------------------------------ pictures

void TAutoLed::FreeLedBitmap() {
  FTrueBitmap.reset();
  FFalseBitmap.reset();
}

// Both pictures are loaded afresh each time: a recoloured one may no longer hold the key colours
// that the fills look for.
void TAutoLed::CreateLedBitmap() {
  FreeLedBitmap();
  FTrueBitmap = LoadLedPicture();
  FFalseBitmap = LoadLedPicture();
  Recolour(FTrueBitmap.get(), FTrueColor, FBackColor, FCornerKey, autoled::kTrueCornerSeeds);
  Recolour(FFalseBitmap.get(), FFalseColor, FBackColor, FCornerKey, autoled::kFalseCornerSeeds);
}

// Goes by FPhase, not FValue, so a repaint in the middle of a blink shows the half that is due.
void TAutoLed::Paint() {
  TBitmap* picture = FPhase == 0 ? FTrueBitmap.get() : FFalseBitmap.get();
  if (picture == nullptr) return;
  Canvas()->StretchDraw(TRect(0, 0, Width(), Height()), picture);
}

// Without a surface the drawing is skipped and nothing is lost: the callers keep FPhase up to date
// whatever happens here, and the next Paint reads it.
void TAutoLed::DrawNow(TBitmap* picture) {
  if (picture == nullptr || !HasSurface(this)) return;
  Canvas()->StretchDraw(TRect(0, 0, Width(), Height()), picture);
}

void TAutoLed::SetToTrueColor() {
  DrawNow(FTrueBitmap.get());
  FPhase = 0;
}

void TAutoLed::SetToFalseColor() {
  DrawNow(FFalseBitmap.get());
  FPhase = 1;
}

// ------------------------------------------------------------------ state

void TAutoLed::ChangeValue(bool value) {
  // Setting the same value again leaves a running blink and its phase alone.
  if (value == FValue) return;
  FValue = value;
  if (value) {
    SetToTrueColor();
    if (FBlink) SetLedTimer();
  } else {
    // Stopping the timer before showing the false picture leaves FPhase at 1, with no tick to flip
    // it back.
    ResetLedTimer();
    SetToFalseColor();
  }
}

// Shows the steady picture for Value before touching the timer. With Value true and a blink
// stopped in its dark half, FPhase goes from 1 back to 0 and the LED stays lit.
void TAutoLed::ChangeBlink(bool value) {
  if (value == FBlink) return;
  if (FValue) {
    SetToTrueColor();
  } else {
    SetToFalseColor();
  }
  FBlink = value;
  if (FBlink && FValue) {
    SetLedTimer();
  } else {
    ResetLedTimer();
  }
}

// `field` is the setter's own colour field. Blinking is suspended while the bitmaps that its ticks
// draw are replaced; ChangeBlink then restarts it from the true picture with a full interval, or
// returns at once if the LED was not blinking.
void TAutoLed::ColorChanged(TColor& field, TColor value) {
  if (value == field) return;
  const bool blinking = FBlink;
  if (blinking) ChangeBlink(false);
  field = value;
  CreateLedBitmap();
  ChangeBlink(blinking);
  Repaint();
}

void TAutoLed::SetBColor(TColor value) { ColorChanged(FBackColor, value); }
void TAutoLed::SetTrueColor(TColor value) { ColorChanged(FTrueColor, value); }
void TAutoLed::SetFalseColor(TColor value) { ColorChanged(FFalseColor, value); }

void TAutoLed::SetInterval(int32_t value) {
  FInterval = value;
  // With no timer running the number just waits in FInterval until SetLedTimer reads it.
  if (FLedTimer != nullptr) FLedTimer->SetInterval(static_cast<unsigned int>(value));
}

// ------------------------------------------------------------------ blinking

void TAutoLed::SetLedTimer() {
  // A timer that already runs is kept, so there is at most one. FPhase starts at 0, so the first
  // tick turns it to 1 and shows the false picture.
  if (FLedTimer != nullptr || ComponentState().Contains(csDesigning)) return;
  FPhase = 0;
  FLedTimer = new TTimer(this);
  FLedTimer->SetInterval(static_cast<unsigned int>(FInterval));
  FLedTimer->OnTimer = TNotifyEvent(this, &TAutoLed::OnLedTimer);
}

// May be called with no timer running. The field is cleared before the delete, so it never points
// at a dead timer.
void TAutoLed::ResetLedTimer() {
  if (FLedTimer == nullptr) return;
  TTimer* timer = FLedTimer;
  FLedTimer = nullptr;
  delete timer;
}

void TAutoLed::OnLedTimer(TObject* Sender) {
  FPhase ^= 1;
  DrawNow(FPhase == 0 ? FTrueBitmap.get() : FFalseBitmap.get());
  Fire(OnTimer, Sender);
}

// ------------------------------------------------------------------ mouse

// The platform's standard processing is not run: the LED raises its own
// events, once per crossing.
void TAutoLed::CMMouseEnter(TMessage& m) {
  Inherited(m);
  Fire(OnMouseEnter, this);
}
void TAutoLed::CMMouseLeave(TMessage& m) {
  Inherited(m);
  Fire(OnMouseLeave, this);
}

// ------------------------------------------------------------------ class information

void TAutoLed::Publish(ClassInfoBuilder<TAutoLed>& c) {
  // The last arguments are the stream defaults and equal the field initialisers in the header;
  // change both together, or a stored LED may load with another value.
  c.Color("BackColor", &TAutoLed::BackColor, &TAutoLed::SetBColor, clSilver);
  c.Color("TrueColor", &TAutoLed::GetTrueColor, &TAutoLed::SetTrueColor, clLime);
  c.Color("FalseColor", &TAutoLed::FalseColor, &TAutoLed::SetFalseColor, clSilver);
  c.Prop("Blink", &TAutoLed::Blink, &TAutoLed::ChangeBlink, false);
  c.Prop("Value", &TAutoLed::Value, &TAutoLed::ChangeValue, false);
  c.Prop("Interval", &TAutoLed::Interval, &TAutoLed::SetInterval, int32_t{1000});
  c.Event("OnTimer", &TAutoLed::OnTimer);
  c.Event("OnMouseEnter", &TAutoLed::OnMouseEnter);
  c.Event("OnMouseLeave", &TAutoLed::OnMouseLeave);
  PublishStandard(c, {"OnClick"});
}

void AutoLed_RegisterClasses() { zudadaru::RegisterUnitClass<TAutoLed, TGraphicControl>("TAutoLed"); }

void AutoLed_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TAutoLed>()}); }
