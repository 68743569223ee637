#pragma once
// Test support for the package's controls: the form to place a control on
// and paint it (FormFixture.h), pixel and colour helpers, and the exact
// comparison with a reference image.
//
// Reference images live in tests/data/<folder>/<name>.png. A mismatch writes
// the actual picture and a diff (differing pixels red on a faded grey copy)
// under ZD_TEST_OUT/<folder>/ and fails. After a reviewed change to a
// control's drawing, run the tests once with ZD_UPDATE_REFERENCES=1 to write
// the references from the current drawing, then look at every image changed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gdi/GdiObjects.h"
#include "image/Png.h"
#include "support/FormFixture.h"
#include "vcl/Graphics.h"
#include "vcl/Palette.h"

namespace zd_test {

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

// Whether two pictures have the same size and the same pixels.
inline bool SamePixels(TBitmap* a, TBitmap* b) {
  if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
  for (int y = 0; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x)
      if (a->GetPixelColor(x, y) != b->GetPixelColor(x, y)) return false;
  return true;
}

// Registers a unit on an empty palette and checks that it puts `names`, in
// that order, on the package's one page, "RAVEK". Leaves the palette empty
// and gives the classes that were on the page.
inline std::vector<const ClassInfo*> ExpectUnitRegisters(void (*registerUnit)(),
                                                         const std::vector<std::string>& names) {
  ClearPalette();
  registerUnit();
  const std::vector<PalettePage> pages = PalettePages();
  ClearPalette();
  EXPECT_EQ(pages.size(), 1u);
  if (pages.size() != 1) return {};
  EXPECT_EQ(pages[0].name, "RAVEK");
  std::vector<std::string> got;
  for (const ClassInfo* c : pages[0].classes) got.push_back(c->Name());
  EXPECT_EQ(got, names);
  return pages[0].classes;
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
