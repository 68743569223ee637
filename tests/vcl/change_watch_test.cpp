// A bitmap's change watches: told once, just before the first change of its
// pixels, whichever way the change comes (a fill, a pixel, a block transfer
// onto it, text, a new size, a writable scan line), and never by reading.
// The paint cycle relies on it to put pixels aside only when a paint is
// about to draw over them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gdi/GdiInternal.h"
#include "gdi/GdiObjects.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"

namespace {

struct CountingWatch : GdiBitmap::ChangeWatch {
  int told = 0;
  uint32_t seen = 0;  // the first pixel (0x00RRGGBB) when told
  const GdiBitmap* pixels = nullptr;
  void BeforeChange() override {
    ++told;
    seen = pixels->GetPixelValue(0, 0);
  }
};

struct Watched {
  TBitmap bitmap;
  std::shared_ptr<CountingWatch> watch = std::make_shared<CountingWatch>();
  Watched() {
    bitmap.SetSize(8, 8);
    bitmap.Canvas()->Brush()->SetColor(clBlue);
    bitmap.Canvas()->FillRect({0, 0, 8, 8});
    GdiBitmap* pixels = ToBitmap(bitmap.Handle());
    watch->pixels = pixels;
    pixels->watches.push_back(watch);
  }
};

TEST(ChangeWatch, EveryKindOfChangeTellsOnceBeforeItHappens) {
  TBitmap source;
  source.SetSize(4, 4);
  const struct {
    const char* what;
    std::function<void(TBitmap&)> change;
  } cases[] = {
      {"FillRect",
       [](TBitmap& b) {
         b.Canvas()->FillRect({0, 0, 2, 2});
       }},
      {"SetPixel", [](TBitmap& b) { SetPixel(b.Canvas()->Handle(), 0, 0, RGB(255, 0, 0)); }},
      {"LineTo", [](TBitmap& b) { b.Canvas()->MoveTo(0, 0), b.Canvas()->LineTo(7, 7); }},
      {"TextOut", [](TBitmap& b) { b.Canvas()->TextOut(0, 0, "W"); }},
      {"BitBlt onto it",
       [&source](TBitmap& b) { BitBlt(b.Canvas()->Handle(), 0, 0, 4, 4, source.Canvas()->Handle(), 0, 0, SRCCOPY); }},
      {"StretchBlt onto it",
       [&source](TBitmap& b) {
         StretchBlt(b.Canvas()->Handle(), 0, 0, 8, 8, source.Canvas()->Handle(), 0, 0, 4, 4, SRCCOPY);
       }},
      {"SetSize", [](TBitmap& b) { b.SetSize(3, 3); }},
      {"writable ScanLine", [](TBitmap& b) { static_cast<uint8_t*>(b.ScanLine(0))[0] = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Watched w;
    w.bitmap.Canvas()->Brush()->SetColor(clRed);
    c.change(w.bitmap);
    EXPECT_EQ(w.watch->told, 1);
    EXPECT_EQ(w.watch->seen, 0x0000FFu) << "told before the change: still blue (0x00RRGGBB)";
    EXPECT_TRUE(ToBitmap(w.bitmap.Handle())->watches.empty()) << "told once, then forgotten";
    c.change(w.bitmap);
    EXPECT_EQ(w.watch->told, 1);
  }
}

TEST(ChangeWatch, ReadingTellsNothing) {
  Watched w;
  TBitmap target;
  target.SetSize(8, 8);
  const TBitmap& constant = w.bitmap;
  EXPECT_NE(constant.ScanLine(3), nullptr);
  EXPECT_EQ(GetPixel(w.bitmap.Canvas()->Handle(), 1, 1), RGB(0, 0, 255));
  EXPECT_EQ(w.bitmap.GetPixelColor(2, 2), clBlue);
  BitBlt(target.Canvas()->Handle(), 0, 0, 8, 8, w.bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
  SIZE extent{};
  GetTextExtentPoint32A(w.bitmap.Canvas()->Handle(), "W", 1, &extent);
  EXPECT_EQ(w.watch->told, 0);
  EXPECT_EQ(ToBitmap(w.bitmap.Handle())->watches.size(), 1u);
}

}  // namespace
