// The mode key.

#include "buttons/ModeButt.h"

#include <iterator>

#include "package/Unit.h"
#include "vcl/Palette.h"

namespace modebutt {

namespace {
// Implements a key that shows one of two pictures of its mode and shares a group with its
// siblings. A click on a radio key, like a host's assignment, goes to SetDown, which stores the
// state, releases the siblings and repaints. Paint has ResetBitmap reload both pictures and copies
// the one FDown selects. The rows below follow the order of the mode enumeration, because
// PicturesOf uses the ordinal as index.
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
  // Comes last because it reads FType to choose the pictures.
  ResetBitmap();
}

TModeButt::~TModeButt() = default;

void TModeButt::SetRadio(bool value) { FRadioButton = value; }

void TModeButt::SetDown(bool value) {
  FDown = value;
  if (value) {
    if (TWinControl* parent = Parent()) {
      for (int i = parent->ControlCount() - 1; i >= 0; --i) {
        if (i >= parent->ControlCount()) continue;  // a repaint changed the list
        auto* key = dynamic_cast<TModeButt*>(parent->Controls(i));
        // The nested call passes false and so skips this loop, which keeps the recursion one level
        // deep.
        if (key != nullptr && key != this) key->SetDown(false);
      }
    }
  }
  Repaint();
}

void TModeButt::SetMode(modebutt::type value) {
  FType = value;
  Repaint();
}

void TModeButt::ResetBitmap() {
  SetHeight(kKeyHeight);
  SetWidth(kKeyWidth);
  FBitmapOn = std::make_unique<TBitmap>();
  FBitmapOff = std::make_unique<TBitmap>();
  FBitmapOn->SetSize(Width(), Height());
  FBitmapOff->SetSize(Width(), Height());
  FBitmapOn->SetPixelFormat(pf24bit);
  const ModePictures* p = PicturesOf(FType);
  if (!p) return;  // blank pictures
  // The pictures are resources of the module that holds the class, which need not be the
  // executable.
  HINSTANCE module = FindClassHInstance(&GetClassInfo<TModeButt>());
  FBitmapOn->LoadFromResourceName(module, p->on);
  FBitmapOff->LoadFromResourceName(module, p->off);
}

void TModeButt::Paint() {
  ResetBitmap();
  TBitmap off;
  off.SetPixelFormat(pf24bit);
  off.SetSize(Width(), Height());
  Canvas()->SetCopyMode(cmSrcCopy);
  off.SetTransparentMode(tmAuto);
  off.SetTransparent(true);
  off.Canvas()->Draw(0, 0, FDown ? FBitmapOn.get() : FBitmapOff.get());
  Canvas()->Draw(0, 0, &off);
}

void TModeButt::Click() {
  // Runs before the event, so an OnClick handler already sees this key down and the others
  // released.
  if (FRadioButton) SetDown(true);
  Fire(OnClick, this);
}

void TModeButt::Publish(ClassInfoBuilder<TModeButt>& c) {
  // The last argument repeats the constructor's value; change both together.
  c.Prop("RadioButton", &TModeButt::RadioButton, &TModeButt::SetRadio, true);
  c.Prop("Down", &TModeButt::Down, &TModeButt::SetDown, false);
  c.Enum("Type", &TModeButt::Type, &TModeButt::SetMode, {"bAM", "bECSS", "bFM", "bLSB", "bUSB", "bCW", "bDRM"}, bUSB);
  PublishStandard(c, {"Enabled", "OnClick", "OnMouseDown", "OnMouseUp", "OnMouseMove"});
}

void ModeButt_RegisterClasses() { zudadaru::RegisterUnitClass<TModeButt, TGraphicControl>("TModeButt"); }

void ModeButt_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TModeButt>()}); }
