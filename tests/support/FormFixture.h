#pragma once
// A form shown on the headless host, the one fixture of the tests that place
// controls on a form: of the package's controls, of the platform's and of
// the front panel's sections.

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"

namespace zd_test {

// A form of `width` x `height` in colour `color` shown on a headless host.
// Place(control, ...) parents the control on the form (or on `parent`) with
// its bounds; Paint() runs the pending paint cycle; Pixel and PixelRgb read
// the form's surface in form coordinates. Deleting the form deletes every
// control it owns.
class FormFixture {
public:
  explicit FormFixture(int width = 320, int height = 240, TColor color = clBtnFace) {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, width, height);
    form->SetColor(color);
    host.Show(form);
  }
  ~FormFixture() { delete form; }
  FormFixture(const FormFixture&) = delete;
  FormFixture& operator=(const FormFixture&) = delete;

  template <class T>
  T* Place(T* control, int left, int top, int width, int height, TWinControl* parent = nullptr) {
    control->SetParent(parent ? parent : form);
    control->SetBounds(left, top, width, height);
    return control;
  }
  // Creates a control owned by the form and places it.
  template <class T>
  T* Make(int left, int top, int width, int height, TWinControl* parent = nullptr) {
    return Place(new T(form), left, top, width, height, parent);
  }

  void Paint() { host.PaintPending(); }
  TBitmap* Surface() const { return form->Surface(); }
  TColor Pixel(int x, int y) const { return Surface()->GetPixelColor(x, y); }
  // The same pixel as a COLORREF, to compare with ColorToRGB and RGB values.
  COLORREF PixelRgb(int x, int y) const { return static_cast<COLORREF>(Pixel(x, y)); }
  // Fills `r` of the surface directly, as pixels left there by something else.
  void Stain(const TRect& r, TColor c) {
    TCanvas* canvas = Surface()->Canvas();
    canvas->Brush()->SetColor(c);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  // The same over the whole surface.
  void Stain(TColor c) { Stain(TRect(0, 0, Surface()->Width(), Surface()->Height()), c); }
  // The pixels of `r` (form coordinates) as a new 24-bit bitmap.
  std::unique_ptr<TBitmap> Grab(const TRect& r) const {
    auto out = std::make_unique<TBitmap>();
    out->SetPixelFormat(pf24bit);
    out->SetSize(r.Width(), r.Height());
    out->Canvas()->CopyRect(TRect(0, 0, r.Width(), r.Height()), Surface()->Canvas(), r);
    return out;
  }

  // Runs the pending paints, stains the surface with `under` and repaints
  // `control` alone over it; gives the pixels of `r` then.
  std::unique_ptr<TBitmap> RepaintAlone(TControl* control, TColor under, const TRect& r) {
    Paint();
    Stain(under);
    control->Repaint();
    return Grab(r);
  }

  THeadlessHost host;
  TForm* form = nullptr;
};

}  // namespace zd_test
