// The mode key.

#include "buttons/ModeButt.h"

#include <iterator>

#include "package/Unit.h"
#include "vcl/Palette.h"

namespace modebutt {

namespace {
// Draws a key as one of two pictures, chosen by its mode and its down state. A new mode or down
// state is stored and then repainted; Paint calls ResetBitmap, which fixes the size, looks the
// mode up in this table and reloads both pictures, and then draws the one for FDown. Rows are
// indexed by the enum's ordinal, so their order must follow it.
constexpr ModePictures kPictures[] = {
    {"AMON", "AMOFF"},   {"ECSSON", "ECSSOFF"}, {"FMON", "FMOFF"},   {"LSBON", "LSBOFF"},
    {"USBON", "USBOFF"}, {"CWON", "CWOFF"},     {"DRMON", "DRMOFF"},
};
}  // namespace

const ModePictures* PicturesOf(type t) {
  const auto i = static_cast<int32_t>(t);
  if (i < 0 || i >= static_cast<int32_t>(std::size(kPictures))) return nullptr;
  return &kPictures[i];
}

}  // namespace modebutt

using namespace modebutt;

TModeButt::TModeButt(TComponent* owner) : TGraphicControl(owner) {
  FDown = false;
  FRadioButton = true;
  FType = bUSB;
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  // Comes last because it picks the pictures by FType.
  ResetBitmap();
}

TModeButt::~TModeButt() = default;

void TModeButt::SetRadio(bool value) { FRadioButton = value; }

void TModeButt::SetDown(bool value) {
  FDown = value;
  // The other keys get SetDown(false), which skips this branch, so the release cannot recurse.
  if (value) picturekey::ReleaseOtherKeys(*this);
  Repaint();
}

void TModeButt::SetMode(modebutt::type value) {
  FType = value;
  Repaint();
}

void TModeButt::ResetBitmap() {
  SetHeight(kKeyHeight);
  SetWidth(kKeyWidth);
  const ModePictures* p = PicturesOf(FType);  // none: blank pictures
  HINSTANCE module = p ? FindClassHInstance(&GetClassInfo<TModeButt>()) : nullptr;
  FPictures.Reload(module, Width(), Height(), p ? p->on : nullptr, p ? p->off : nullptr);
}

void TModeButt::Paint() {
  ResetBitmap();
  picturekey::DrawKey(Canvas(), Width(), Height(), FDown ? FPictures.on.get() : FPictures.off.get());
}

void TModeButt::Click() {
  // The state changes before OnClick fires, so a handler already sees this key down.
  if (FRadioButton) SetDown(true);
  Fire(OnClick, this);
}

void TModeButt::Publish(ClassInfoBuilder<TModeButt>& c) {
  c.Prop("RadioButton", &TModeButt::RadioButton, &TModeButt::SetRadio, true);
  c.Prop("Down", &TModeButt::Down, &TModeButt::SetDown, false);
  c.Enum("Type", &TModeButt::Type, &TModeButt::SetMode, bUSB);
  PublishStandard(c, {"Enabled", "OnClick", "OnMouseDown", "OnMouseUp", "OnMouseMove"});
}

void ModeButt_RegisterClasses() { zudadaru::RegisterUnitClass<TModeButt, TGraphicControl>("TModeButt"); }

void ModeButt_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TModeButt>()}); }
