// The waterfall view.

#include "spectrum/WFall.h"

#include "package/Unit.h"
#include "vcl/Gdi.h"
#include "vcl/Palette.h"

TWFall::TWFall(TComponent* owner) : TGraphicControl(owner) {
  if (ComponentState().Contains(csDesigning)) {
    SetBounds(Left(), Top(), 80, 15);
    // Stored straight into the field because SetBackColor would repaint a view that is still being
    // built.
    FBackColor = clGray;
  }
  // The style is changed in a local copy, so csOpaque takes effect only once it is written back.
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
}

void TWFall::SetBackColor(TColor value) {
  // The new colour shows only while no bitmap is attached and Transparent is off, as Paint tests
  // those first.
  FBackColor = value;
  Repaint();
}

void TWFall::SetTransparency(bool value) {
  FTransparent = value;
  Repaint();
}

void TWFall::Fill(TBitmap* bitmap) {
  if (bitmap == nullptr) {
    // FSourceRect keeps its last value; Paint tests the canvas pointer first and so does not read
    // it.
    FSourceCanvas = nullptr;
    return;
  }
  FSourceCanvas = bitmap->Canvas();
  // A host that resizes the bitmap must call Fill again, or paints go on copying the old
  // rectangle.
  FSourceRect = TRect(0, 0, bitmap->Width(), bitmap->Height());
  Repaint();
}

void TWFall::RealPal() { (void)RealizePalette(Canvas()->Handle()); }

void TWFall::Paint() {
  if (FSourceCanvas != nullptr) {
    // One block copy, one to one; the view's canvas keeps the default copy
    // mode (source copy). An empty picture has nothing to copy.
    if (!FSourceRect.IsEmpty()) Canvas()->CopyRect(FSourceRect, FSourceCanvas, FSourceRect);
    return;
  }
  if (FTransparent) return;
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(FBackColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(TRect(0, 0, Width(), Height()));
}

void TWFall::Publish(ClassInfoBuilder<TWFall>& c) {
  c.Color("BackColor", &TWFall::BackColor, &TWFall::SetBackColor, clBlack);
  c.Prop("Transparent", &TWFall::Transparent, &TWFall::SetTransparency, false);
  c.Event("OnMouseDown", &TWFall::OnMouseDown);
  c.Event("OnMouseUp", &TWFall::OnMouseUp);
  c.Event("OnMouseMove", &TWFall::OnMouseMove);
}

void WFall_RegisterClasses() {
  zudadaru::RegisterUnitClass<TWFall, TGraphicControl>("TWFall");
  zudadaru::RegisterUnitMethod<TWFall>(
      "TWFall", "Fill",
      [](TWFall& self, const std::vector<std::string>& args, HostContext& host) -> std::optional<std::string> {
        // The count is checked before args[0] is read. The word nil in any letter case detaches;
        // other text goes to the host's loader.
        if (args.size() != 1) throw EHostMethodError("Fill expects a BMP file name or nil");
        self.Fill(SameText(args[0], "nil") ? nullptr : host.LoadBitmap(args[0]));
        return std::nullopt;
      });
  zudadaru::RegisterUnitAction("TWFall", "RealPal", &TWFall::RealPal);
}

void WFall_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TWFall>()}); }
