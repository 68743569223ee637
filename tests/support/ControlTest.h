#pragma once
// Test support for the package's controls: a form on the headless host to
// place a control on and paint it, pixel and colour helpers, and the exact
// comparison with a reference image.
//
// Reference images live in tests/data/<folder>/<name>.png. A mismatch writes
// the actual picture and a diff (differing pixels red on a faded grey copy)
// under ZD_TEST_OUT/<folder>/ and fails. After a reviewed change to a
// control's drawing, run the tests once with ZD_UPDATE_REFERENCES=1 to write
// the references from the current drawing, then look at every image changed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gdi/GdiObjects.h"
#include "image/Png.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"

namespace zd_test {

// A form of `width` x `height` in colour `color` shown on a headless host.
// Place(control, ...) parents the control on the form (or on `parent`) with
// its bounds; Paint() runs the pending paint cycle; Pixel reads the form's
// surface in form coordinates.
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
  TBitmap* Surface() { return form->Surface(); }
  TColor Pixel(int x, int y) { return Surface()->GetPixelColor(x, y); }
  // The pixels of `r` (form coordinates) as a new 24-bit bitmap.
  std::unique_ptr<TBitmap> Grab(const TRect& r) {
    auto out = std::make_unique<TBitmap>();
    out->SetPixelFormat(pf24bit);
    out->SetSize(r.Width(), r.Height());
    out->Canvas()->CopyRect(TRect(0, 0, r.Width(), r.Height()), Surface()->Canvas(), r);
    return out;
  }

  THeadlessHost host;
  TForm* form = nullptr;
};

inline std::string ColorText(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c) & 0xFFFFFFu);
  return buf;
}

// Counts the pixels of `picture` in `r` that have colour `c`.
inline int CountColor(TBitmap* picture, const TRect& r, TColor c) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += picture->GetPixelColor(x, y) == c;
  return n;
}

// Compares a picture with tests/data/<folder>/<name>.png exactly.
inline void ExpectMatchesReference(TBitmap* picture, const std::string& folder, const std::string& name) {
  const std::filesystem::path ref = std::filesystem::path(ZD_TEST_DATA) / folder / (name + ".png");
  if (std::getenv("ZD_UPDATE_REFERENCES") != nullptr) {
    std::filesystem::create_directories(ref.parent_path());
    picture->SaveToPNG(ref.string());
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(ref)) << ref << " is missing (ZD_UPDATE_REFERENCES=1 writes it)";
  const std::unique_ptr<GdiBitmap> expected = ReadPng(ref.string());
  ASSERT_EQ(expected->width, picture->Width()) << name;
  ASSERT_EQ(expected->height, picture->Height()) << name;
  TBitmap diff;
  diff.SetPixelFormat(pf24bit);
  diff.SetSize(picture->Width(), picture->Height());
  int mismatches = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) {
      const auto want = static_cast<TColor>(PixelToColorRef(expected->GetPixelValue(x, y)));
      const TColor got = picture->GetPixelColor(x, y);
      if (want != got) ++mismatches;
      const auto c = static_cast<COLORREF>(got);
      const int grey = 192 + (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 12;
      diff.Canvas()->SetPixel(x, y, want != got ? clRed : static_cast<TColor>(RGB(grey, grey, grey)));
    }
  if (mismatches > 0) {
    const std::filesystem::path out = std::filesystem::path(ZD_TEST_OUT) / folder;
    std::filesystem::create_directories(out);
    picture->SaveToPNG((out / (name + ".actual.png")).string());
    diff.SaveToPNG((out / (name + ".diff.png")).string());
    ADD_FAILURE() << name << ": " << mismatches << " pixels differ; see " << (out / (name + ".diff.png"));
  }
}

}  // namespace zd_test
