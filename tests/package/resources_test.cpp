// The resources compiled into the package module, checked on the loaded
// module through the same calls the controls make: every picture present at
// its size and depth, the pixel rules the controls' drawing depends on,
// names found without regard to case, and the platform's failure for a name
// the module does not have.

#include "package/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "rtl/Modules.h"
#include "rtl/SysUtils.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/IconFile.h"
#include "vcl/Resources.h"

namespace {

// Every lookup below goes through this handle, so the tests see the resources as the module
// registered them, not only as the compiled table lists them.
HINSTANCE Module() { return zudadaru::Instance(); }

// The caller owns the bitmap. A name the module lacks ends in EResNotFound, as MissingTest checks,
// so callers use the result without a null check. Names may be given in any case: "Circle1Mask"
// finds CIRCLE1MASK.
std::unique_ptr<TBitmap> Load(const std::string& name) {
  auto b = std::make_unique<TBitmap>();
  b->LoadFromResourceName(Module(), name);
  return b;
}

// R, G and B each give one channel from 0 to 255. Red is the low byte of a COLORREF, so 0x0000FF
// gives R 255, G 0 and B 0.
int R(TColor c) { return GetRValue(static_cast<COLORREF>(c)); }
int G(TColor c) { return GetGValue(static_cast<COLORREF>(c)); }
int B(TColor c) { return GetBValue(static_cast<COLORREF>(c)); }

// One expected bitmap. The size is in pixels and the format is the one the bitmap reports after
// loading. PictureTest also uses `name` as the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct Picture {
  const char* name;
  int width, height;
  TPixelFormat format;
};

// Every bitmap resource the controls and the form designer load.
const std::vector<Picture>& Pictures() {
  // Built on the first call and shared afterwards. A bitmap added to the package needs a row here,
  // or HoldsExactlyTheResourcesOfTheTables fails. STDDOWNMASK is meant to be 27 rows high against
  // the 26 of its image; a test below pins the extra row.
  static const std::vector<Picture> p = {
      {"TVOBUTT", 24, 24, pf4bit},
      {"TADVANCEBAR", 24, 24, pf4bit},
      {"TMODEBUTT", 24, 24, pf4bit},
      {"TTHREADEDTIMER", 24, 24, pf4bit},
      {"TWFALL", 24, 24, pf4bit},
      {"VEXHSCALE", 24, 24, pf4bit},
      {"VEXVSCALE", 24, 24, pf4bit},
      {"TANALOGMETER", 24, 24, pf4bit},
      {"TDRLABEL", 24, 24, pf4bit},
      {"TFREEBUTTON", 24, 24, pf4bit},
      {"TNAKEDSLIDER", 24, 24, pf24bit},
      {"TPHASEMETER", 24, 24, pf4bit},
      {"TSLIDEBAR", 24, 24, pf24bit},
      {"TSMETER", 24, 24, pf4bit},
      {"BUTTON39ON", 39, 22, pf24bit},
      {"BUTTON39OFF", 39, 22, pf24bit},
      {"BUTTON59ON", 59, 22, pf24bit},
      {"BUTTON59OFF", 59, 22, pf24bit},
      {"BUTTON118ON", 118, 22, pf24bit},
      {"BUTTON118OFF", 118, 22, pf24bit},
      {"GREYKEYOFF", 135, 17, pf24bit},
      {"GREYKEYON", 135, 17, pf24bit},
      {"AMON", 51, 26, pf24bit},
      {"AMOFF", 51, 26, pf24bit},
      {"ECSSON", 51, 26, pf24bit},
      {"ECSSOFF", 51, 26, pf24bit},
      {"FMON", 51, 26, pf24bit},
      {"FMOFF", 51, 26, pf24bit},
      {"LSBON", 51, 26, pf24bit},
      {"LSBOFF", 51, 26, pf24bit},
      {"USBON", 51, 26, pf24bit},
      {"USBOFF", 51, 26, pf24bit},
      {"CWON", 51, 26, pf24bit},
      {"CWOFF", 51, 26, pf24bit},
      {"DRMON", 51, 26, pf24bit},
      {"DRMOFF", 51, 26, pf24bit},
      {"LLED", 16, 16, pf4bit},
      {"BAR1", 5, 10, pf4bit},
      {"BAR1MASK", 5, 10, pf4bit},
      {"BAR2", 6, 12, pf4bit},
      {"BAR2MASK", 6, 12, pf4bit},
      {"BAR3", 10, 5, pf4bit},
      {"BAR3MASK", 10, 5, pf4bit},
      {"BAR4", 12, 6, pf4bit},
      {"BAR4MASK", 12, 6, pf4bit},
      {"CIRCLE1", 8, 8, pf4bit},
      {"CIRCLE1MASK", 8, 8, pf4bit},
      {"DIAMOND1", 8, 8, pf4bit},
      {"DIAMOND1MASK", 8, 8, pf4bit},
      {"DIAMOND2", 12, 12, pf4bit},
      {"DIAMOND2MASK", 12, 12, pf4bit},
      {"DIAMOND3", 9, 9, pf4bit},
      {"DIAMOND3MASK", 9, 9, pf4bit},
      {"DIAMOND4", 11, 11, pf4bit},
      {"DIAMOND4MASK", 11, 11, pf4bit},
      {"SQUARE1", 8, 8, pf4bit},
      {"SQUARE1MASK", 8, 8, pf4bit},
      {"STDDOWN", 13, 26, pf4bit},
      {"STDDOWNMASK", 13, 27, pf4bit},
      {"STDUP", 13, 26, pf4bit},
      {"STDUPMASK", 13, 26, pf4bit},
      {"STDUPDOWN", 13, 26, pf4bit},
      {"STDUPDOWNMASK", 13, 26, pf4bit},
      {"STDVBAR", 13, 26, pf4bit},
      {"STDVBARMASK", 13, 26, pf4bit},
      {"STDHBAR", 26, 13, pf4bit},
      {"STDHBARMASK", 26, 13, pf4bit},
      {"STDLEFT", 26, 12, pf4bit},
      {"STDLEFTMASK", 26, 12, pf4bit},
      {"STDRIGHT", 26, 12, pf4bit},
      {"STDRIGHTMASK", 26, 12, pf4bit},
      {"STDLEFTRIGHT", 26, 12, pf4bit},
      {"STDLEFTRIGHTMASK", 26, 12, pf4bit},
      {"Bitmap1", 32, 32, pf4bit},
  };
  return p;
}

TEST(PackageResources, TheModuleRegistersTheCompiledTable) {
  ASSERT_TRUE(IsModule(Module()));
  size_t count = 0;
  const ResourceEntry* table = zudadaru::PackageResources(&count);
  ASSERT_NE(table, nullptr);
  const std::vector<ResourceEntry> registered = ModuleResources(Module());
  // This must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(registered.size(), count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_STREQ(registered[i].name, table[i].name);
    // This compares addresses, not contents: the registered entry has to point at the compiled
    // bytes themselves, so registering a copy would fail here.
    EXPECT_EQ(registered[i].data, table[i].data);
    EXPECT_EQ(registered[i].size, table[i].size);
    EXPECT_GT(table[i].size, 0u) << table[i].name;
  }
}

TEST(PackageResources, HoldsExactlyTheResourcesOfTheTables) {
  std::set<std::string> expected;
  // Both sides are folded to upper case because the stored spellings differ: most are in capitals,
  // but Bitmap1 is not.
  for (const Picture& p : Pictures()) expected.insert(UpperCase(p.name));
  for (const char* other : {"HANDPOINTER", "MAINICON", "DESCRIPTION", "PACKAGEINFO", "PACKAGEOPTIONS"}) {
    expected.insert(other);
  }
  std::set<std::string> actual;
  for (const ResourceEntry& r : ModuleResources(Module())) {
    // A set would silently swallow a second entry, so the insertion result is checked. Names that
    // differ only in case, or that appear under two kinds, count as duplicates too.
    EXPECT_TRUE(actual.insert(UpperCase(r.name)).second) << r.name << " is there twice";
  }
  // Comparing whole sets catches both directions: a listed resource that is gone and a new one
  // that nobody listed.
  EXPECT_EQ(actual, expected);
}

class PictureTest : public ::testing::TestWithParam<Picture> {};

TEST_P(PictureTest, LoadsAtItsSizeAndDepth) {
  const Picture p = GetParam();
  // Checked before Load, so that an absent picture fails with a plain assertion instead of an
  // exception from LoadFromResourceName.
  const ResourceEntry* entry = FindResourceEntry(Module(), p.name, ResourceKind::Bitmap);
  ASSERT_NE(entry, nullptr);
  const auto bmp = Load(p.name);
  EXPECT_EQ(bmp->Width(), p.width);
  EXPECT_EQ(bmp->Height(), p.height);
  EXPECT_EQ(bmp->PixelFormat(), p.format) << "16 colours are 4 bits a pixel, the others 24";
  // The Windows-style loader reads the same picture.
  HBITMAP h = LoadBitmapA(Module(), p.name);
  ASSERT_NE(h, nullptr);
  TBitmap viaHandle;
  viaHandle.SetHandle(h);
  EXPECT_EQ(viaHandle.Width(), p.width);
  EXPECT_EQ(viaHandle.Height(), p.height);
}

// The parameter's name becomes the test's suffix, so a failure shows which picture is wrong
// without counting rows.
INSTANTIATE_TEST_SUITE_P(Tables, PictureTest, ::testing::ValuesIn(Pictures()),
                         [](const auto& param) { return std::string(param.param.name); });

// The pixels of `bmp` of colour `c` that cannot be reached from the
// picture's corners through pixels of that colour (4-connected).
int PixelsOfColourAwayFromCorners(const TBitmap& bmp, TColor c) {
  // A flood fill from the four corners marks the background, and what is left of the colour is
  // counted. In a 3 x 3 picture with the colour at the four corners and in the centre, the centre
  // touches no corner side by side, so the result is 1. Touching only diagonally does not connect.
  const int w = bmp.Width(), h = bmp.Height();
  std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
  std::vector<TPoint> todo;
  // Corners go in unchecked. One of another colour is dropped by the colour test below, so if no
  // corner has colour `c`, every pixel of that colour is counted.
  for (TPoint p : {TPoint{0, 0}, TPoint{w - 1, 0}, TPoint{0, h - 1}, TPoint{w - 1, h - 1}}) todo.push_back(p);
  while (!todo.empty()) {
    const TPoint p = todo.back();
    todo.pop_back();
    // Neighbours are pushed without a bounds check, so this test must come before the index into
    // `seen` is formed.
    if (p.X < 0 || p.Y < 0 || p.X >= w || p.Y >= h) continue;
    uint8_t& s = seen[static_cast<size_t>(p.Y * w + p.X)];
    // Skipping marked pixels is what ends the loop: each pixel pushes its neighbours at most once.
    if (s || bmp.GetPixelColor(p.X, p.Y) != c) continue;
    s = 1;
    todo.insert(todo.end(), {{p.X + 1, p.Y}, {p.X - 1, p.Y}, {p.X, p.Y + 1}, {p.X, p.Y - 1}});
  }
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += bmp.GetPixelColor(x, y) == c && !seen[static_cast<size_t>(y * w + x)];
  return n;
}

// The weights add up to 1, so the result runs from 0 for all black to 255 for all white. The
// bitmap must have pixels, since the sum is divided by their number.
double MeanLuminance(const TBitmap& bmp) {
  double sum = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor c = bmp.GetPixelColor(x, y);
      sum += 0.3 * R(c) + 0.59 * G(c) + 0.11 * B(c);
    }
  return sum / (bmp.Width() * bmp.Height());
}

// The key button leaves out every pixel of the picture's bottom-left
// colour, pure black: the corners must be black, the face must not.
TEST(PackageResources, BlueKeyFacesHaveBlackCornersAndNoBlackInside) {
  for (const char* name : {"BUTTON39ON", "BUTTON39OFF", "BUTTON59ON", "BUTTON59OFF", "BUTTON118ON", "BUTTON118OFF"}) {
    SCOPED_TRACE(name);
    const auto b = Load(name);
    const int w = b->Width(), h = b->Height();
    for (TPoint p : {TPoint{0, 0}, TPoint{w - 1, 0}, TPoint{0, h - 1}, TPoint{w - 1, h - 1}}) {
      EXPECT_EQ(b->GetPixelColor(p.X, p.Y), clBlack) << p.X << "," << p.Y;
    }
    // Zero means every black pixel is joined to a corner. A single black pixel within the face
    // would be left out when the button is drawn and show as a hole.
    EXPECT_EQ(PixelsOfColourAwayFromCorners(*b, clBlack), 0);
    const TColor mid = b->GetPixelColor(w / 2, h / 2);
    EXPECT_GT(B(mid), R(mid)) << "a blue face";
  }
  // Here `w` is the width as it appears in the resource name, not a number. The margin of 40 is on
  // the 0 to 255 luminance scale, so a lit face that is only slightly lighter fails.
  for (const char* w : {"39", "59", "118"}) {
    EXPECT_GT(MeanLuminance(*Load(std::string("BUTTON") + w + "ON")),
              MeanLuminance(*Load(std::string("BUTTON") + w + "OFF")) + 40)
        << "the lit face is light, the unlit one dark";
  }
}

TEST(PackageResources, GreyKeyOnIsGreyKeyOffPixelForPixel) {
  // The sizes are asserted first because the loop takes its bounds from the "on" picture and reads
  // both. Whoever redraws one of the two pictures must redraw the other alike. The pixel check
  // asserts too, so that it reports the first difference rather than up to 135 x 17 of them.
  const auto on = Load("GREYKEYON"), off = Load("GREYKEYOFF");
  ASSERT_EQ(on->Width(), off->Width());
  ASSERT_EQ(on->Height(), off->Height());
  for (int y = 0; y < on->Height(); ++y)
    for (int x = 0; x < on->Width(); ++x) ASSERT_EQ(on->GetPixelColor(x, y), off->GetPixelColor(x, y)) << x << "," << y;
}

// The grey key's transparent colour is the white its off-screen bitmap
// starts with (the rows below the 17-row picture): only the corners
// outside the rounding may be white.
TEST(PackageResources, GreyKeyIsWhiteOnlyAtItsCorners) {
  // Only the "off" picture is read, since the test above holds the "on" picture equal to it.
  const auto b = Load("GREYKEYOFF");
  EXPECT_EQ(b->GetPixelColor(0, 0), clWhite);
  EXPECT_EQ(PixelsOfColourAwayFromCorners(*b, clWhite), 0);
  // Column 67 is the middle of the 135 columns; rows 3 and 13 lie near the top and bottom of the
  // 17. The upper sample is checked for equal channels, so comparing red alone is enough to show
  // the change in lightness.
  const TColor top = b->GetPixelColor(67, 3), bottom = b->GetPixelColor(67, 13);
  EXPECT_EQ(R(top), G(top));
  EXPECT_EQ(G(top), B(top)) << "grey";
  EXPECT_GT(R(bottom), R(top)) << "lighter towards the bottom edge";
}

TEST(PackageResources, ModeKeysKeepTheirTransparentColourAtTheCornersOnly) {
  // The key colour is one step away from pure black, and the comparison is exact. Pure black
  // pixels inside a key are therefore not counted, while a single stray (1, 1, 1) there fails.
  const TColor corner = static_cast<TColor>(RGB(1, 1, 1));
  for (const char* mode : {"AM", "ECSS", "FM", "LSB", "USB", "CW", "DRM"}) {
    for (const char* state : {"ON", "OFF"}) {
      const std::string name = std::string(mode) + state;
      SCOPED_TRACE(name);
      const auto b = Load(name);
      EXPECT_EQ(b->GetPixelColor(0, b->Height() - 1), corner) << "bottom-left pixel";
      EXPECT_EQ(PixelsOfColourAwayFromCorners(*b, corner), 0);
    }
  }
}

// Lit keys carry a yellow label at the left and a green lamp at the right;
// unlit keys neither.
TEST(PackageResources, ModeKeysShowLabelAndLampOnlyWhenLit) {
  // Counts the pixels that satisfy `is` in columns x0 up to but not including x1, over the full
  // height.
  auto count = [](const TBitmap& b, int x0, int x1, const std::function<bool(TColor)>& is) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = x0; x < x1; ++x) n += is(b.GetPixelColor(x, y));
    return n;
  };
  // Both tests take a range of shades. Pure yellow (255, 255, 0) passes the first, while white
  // fails it on blue. Pure green (0, 255, 0) passes the second, while yellow fails it because 255
  // is not below 255 - 60 = 195.
  auto yellow = [](TColor c) { return R(c) > 200 && G(c) > 180 && B(c) < 80; };
  auto green = [](TColor c) { return G(c) > 150 && R(c) < G(c) - 60 && B(c) < G(c) - 60; };
  for (const char* mode : {"AM", "ECSS", "FM", "LSB", "USB", "CW", "DRM"}) {
    SCOPED_TRACE(mode);
    const auto on = Load(std::string(mode) + "ON"), off = Load(std::string(mode) + "OFF");
    // Of the 51 columns, 0 to 35 are searched for the label and 36 to 50 for the lamp. The unlit
    // picture is searched across its whole width, so neither colour may turn up anywhere in it.
    EXPECT_GT(count(*on, 0, 36, yellow), 10);
    EXPECT_EQ(count(*off, 0, 51, yellow), 0);
    EXPECT_GT(count(*on, 36, 51, green), 20);
    EXPECT_EQ(count(*off, 0, 51, green), 0);
  }
}

TEST(PackageResources, LedIsExactlyItsPixelTable) {
  // One letter a pixel, read as rows[y][x]: K is black, S silver, L lime and W white. Each row
  // must have 16 letters.
  const char* rows[16] = {
      "SSSSSKKKKKKSSSSS", "SSSKKLLLLLLKKSSS", "SSKLLLLLLLLLLKSS", "SKLLLLWWLLLLLLKS",
      "SKLLLWLLLLLLLLKS", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK",
      "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK", "SKLLLWLLLLLLLLKS",
      "SKLLLLWWLLLLLLKS", "SSKLLLLLLLLLLKSS", "SSSKKLLLLLLKKSSS", "SSSSSKKKKKKSSSSS",
  };
  // Read with at(), so a letter in the table that has no colour here throws instead of passing as
  // some default colour.
  const std::map<char, TColor> colour = {{'K', clBlack}, {'S', clSilver}, {'L', clLime}, {'W', clWhite}};
  // A width and height of 0 without LR_DEFAULTSIZE ask for the picture's own size, which the
  // checks below then hold to 16 x 16.
  HBITMAP h = static_cast<HBITMAP>(LoadImageA(Module(), "LLED", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  ASSERT_NE(h, nullptr);
  TBitmap b;
  b.SetHandle(h);
  ASSERT_EQ(b.Width(), 16);
  ASSERT_EQ(b.Height(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(b.GetPixelColor(x, y), colour.at(rows[y][x])) << x << "," << y;
}

// What the image holds where the mask lets the background through: black for Shaped, silver for
// Tipped. Opaque allows no such place at all.
enum class Look { Shaped, Tipped, Opaque };

// `image` loads in any case, but ThumbTest also compares it letter by letter with "Bar4",
// "Circle1" and "Diamond". A row spelled "BAR4" would load the same picture and then fail on its
// red mark.
struct ThumbCase {
  const char* image;
  const char* mask;
  Look look;
  TColor maskOutside;  // the mask's colour where the background shows
};

class ThumbTest : public ::testing::TestWithParam<ThumbCase> {};

// The rules of (background AND mask) OR image: a mask of black (thumb) and
// white (background); images black outside their outline except the pointers
// with tips, which are silver there; StdUpDown's mask silver rather than white
// outside; the square and the blocks opaque everywhere.
TEST_P(ThumbTest, KeepsTheCompositingRules) {
  const ThumbCase t = GetParam();
  std::unique_ptr<TBitmap> img(new TBitmap), mask(new TBitmap);
  img->SetHandle(LoadBitmapA(Module(), t.image));
  mask->SetHandle(LoadBitmapA(Module(), t.mask));
  // LoadBitmapA reports an absent name with a null handle rather than an exception, so the bitmaps
  // are checked before any pixel is read.
  ASSERT_FALSE(img->Empty());
  ASSERT_FALSE(mask->Empty());
  ASSERT_EQ(mask->Width(), img->Width());
  // The mask may be taller, as StdDownMask is by one row. The loops below run over the image's
  // size, so such a row is not looked at here.
  ASSERT_GE(mask->Height(), img->Height());
  const std::set<TColor> fourColours = {clWhite, clSilver, clGray, clBlack};
  int outside = 0;
  for (int y = 0; y < img->Height(); ++y) {
    for (int x = 0; x < img->Width(); ++x) {
      const TColor m = mask->GetPixelColor(x, y), p = img->GetPixelColor(x, y);
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // Under a black mask the background is wiped to 0 and the image's own colour comes out.
      // Under white with a black image the background stays as it was. A silver mask with a silver
      // image gives (background AND C0) OR C0 = C0 in each channel, so silver whatever lies
      // behind.
      if (m == clBlack) {
        EXPECT_TRUE(fourColours.count(p) || (p == clRed && std::string(t.image) == "Bar4")) << std::hex << p;
        continue;
      }
      ++outside;
      EXPECT_EQ(m, t.maskOutside);
      EXPECT_NE(t.look, Look::Opaque);
      EXPECT_EQ(p, t.look == Look::Tipped ? clSilver : clBlack);
    }
  }
  // The bars are listed as Shaped but left out here, so a bar whose mask is black all over still
  // passes.
  if (t.look == Look::Tipped || std::string(t.image).find("Diamond") != std::string::npos ||
      std::string(t.image) == "Circle1") {
    EXPECT_GT(outside, 0) << "a shaped thumb lets the background show round it";
  }
  // The raised look: lit where the body starts (top left), shaded where it ends.
  TPoint first{-1, -1}, last{-1, -1};
  // The scan goes row by row from the left, so `first` ends as the leftmost body pixel of the
  // topmost body row and `last` as the rightmost of the lowest one.
  for (int y = 0; y < img->Height(); ++y)
    for (int x = 0; x < img->Width(); ++x)
      if (mask->GetPixelColor(x, y) == clBlack) {
        if (first.X < 0) first = {x, y};
        last = {x, y};
      }
  EXPECT_EQ(img->GetPixelColor(first.X, first.Y), clWhite);
  EXPECT_EQ(img->GetPixelColor(last.X, last.Y), clBlack);
}

// Each image and mask pair in Pictures() has a case here. A new thumb style needs its two rows
// there and one here.
INSTANTIATE_TEST_SUITE_P(Styles, ThumbTest,
                         ::testing::Values(ThumbCase{"Bar1", "Bar1Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Bar2", "Bar2Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Bar3", "Bar3Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Bar4", "Bar4Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Circle1", "Circle1Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Square1", "Square1Mask", Look::Opaque, clWhite},
                                           ThumbCase{"Diamond1", "Diamond1Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Diamond2", "Diamond2Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Diamond3", "Diamond3Mask", Look::Shaped, clWhite},
                                           ThumbCase{"Diamond4", "Diamond4Mask", Look::Shaped, clWhite},
                                           ThumbCase{"StdDown", "StdDownMask", Look::Tipped, clWhite},
                                           ThumbCase{"StdUp", "StdUpMask", Look::Tipped, clWhite},
                                           ThumbCase{"StdVBar", "StdVBarMask", Look::Opaque, clWhite},
                                           ThumbCase{"StdUpDown", "StdUpDownMask", Look::Tipped, clSilver},
                                           ThumbCase{"StdLeft", "StdLeftMask", Look::Tipped, clWhite},
                                           ThumbCase{"StdRight", "StdRightMask", Look::Tipped, clWhite},
                                           ThumbCase{"StdHBar", "StdHBarMask", Look::Opaque, clWhite},
                                           ThumbCase{"StdLeftRight", "StdLeftRightMask", Look::Tipped, clWhite}),
                         [](const auto& param) { return std::string(param.param.image); });

TEST(PackageResources, CircleThumbLeavesThreePixelsAtEachCorner) {
  const auto mask = Load("Circle1Mask");
  std::set<std::pair<int, int>> white;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (mask->GetPixelColor(x, y) == clWhite) white.insert({x, y});
  // Three pixels at each of four corners make 12 of the 64. Comparing sets also fails on a white
  // pixel anywhere else, not just on a missing one.
  const std::set<std::pair<int, int>> corners = {{0, 0}, {1, 0}, {0, 1}, {6, 0}, {7, 0}, {7, 1},
                                                 {0, 6}, {0, 7}, {1, 7}, {7, 6}, {6, 7}, {7, 7}};
  EXPECT_EQ(white, corners);
}

TEST(PackageResources, StdDownMaskIsOneRowTallerWithTheExtraRowUnused) {
  const auto mask = Load("StdDownMask"), img = Load("StdDown");
  ASSERT_EQ(mask->Height(), img->Height() + 1);
  // Rows count from 0: the image ends at row 25, so row 26 exists only in the mask and must be
  // background throughout.
  for (int x = 0; x < mask->Width(); ++x) EXPECT_EQ(mask->GetPixelColor(x, 26), clWhite) << x;
  // The tip ends in the middle of the image's last row.
  EXPECT_EQ(mask->GetPixelColor(6, 25), clBlack);
  // Column 6 is the middle of the 13, so in this last row the thumb has narrowed to its centre and
  // the left edge is already background.
  EXPECT_EQ(mask->GetPixelColor(0, 25), clWhite);
}

// The picture is 12 columns wide, so columns 0 to 5 count as left and 6 to 11 as right. Only exact
// clRed counts as the mark.
TEST(PackageResources, Bar4CarriesARedMarkNearItsLeftEnd) {
  const auto b = Load("Bar4");
  int leftRed = 0, rightRed = 0;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x)
      if (b->GetPixelColor(x, y) == clRed) (x < b->Width() / 2 ? leftRed : rightRed)++;
  EXPECT_GT(leftRed, 0);
  EXPECT_EQ(rightRed, 0);
}

TEST(PackageResources, HandCursorIsATwoColourHandWithItsHotSpotAtTheFingerTip) {
  const ResourceEntry* e = FindResourceEntry(Module(), "HandPointer", ResourceKind::Cursor);
  ASSERT_NE(e, nullptr);
  const IconFile f = DecodeIconFile(e->data, e->size);
  EXPECT_EQ(f.kind, IconFileKind::Cursor);
  // Asserted, because images[0] is read next.
  ASSERT_EQ(f.images.size(), 1u);
  const IconImage& img = f.images[0];
  EXPECT_EQ(img.width, 32);
  EXPECT_EQ(img.height, 32);
  EXPECT_EQ(img.bitsPerPixel, 1);
  EXPECT_EQ(img.hotX, 6);
  EXPECT_EQ(img.hotY, 16);
  // The tip is drawn, and it is the hand's leftmost point.
  EXPECT_EQ(img.Pixel(6, 16) >> 24, 0xFFu);
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint32_t p = img.Pixel(x, y);
      // Pixel gives alpha in the top byte. A two-colour cursor can also ask for a pixel that
      // inverts what lies under it; requiring transparent pixels to be 0 in the colour bytes as
      // well rules that out.
      if ((p >> 24) == 0) {
        EXPECT_EQ(p, 0u) << "no pixel inverts the screen";
        continue;
      }
      ++opaque;
      EXPECT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << std::hex << p;
      // Together with the check that (6, 16) is drawn, this makes column 6 the left edge of the
      // hand, so the hot spot cannot drift away from the drawing unnoticed.
      EXPECT_GE(x, 6) << "nothing lies left of the finger's tip";
    }
  }
  // Out of 32 x 32 = 1024 pixels, this floor catches a hand that decodes to almost nothing, which
  // the checks inside the loop would let through.
  EXPECT_GT(opaque, 150);
}

// Four bits a pixel give the 16 colours. The image count is asserted before images[0] is read.
TEST(PackageResources, MainIconIsOne16ColourImage) {
  const ResourceEntry* e = FindResourceEntry(Module(), "MainIcon", ResourceKind::Icon);
  ASSERT_NE(e, nullptr);
  const IconFile f = DecodeIconFile(e->data, e->size);
  EXPECT_EQ(f.kind, IconFileKind::Icon);
  ASSERT_EQ(f.images.size(), 1u);
  EXPECT_EQ(f.images[0].width, 32);
  EXPECT_EQ(f.images[0].height, 32);
  EXPECT_EQ(f.images[0].bitsPerPixel, 4);
}

TEST(PackageResources, Bitmap1IsAllWhite) {
  const auto b = Load("Bitmap1");
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(b->GetPixelColor(x, y), clWhite) << x << "," << y;
}

// Each palette picture shows its subject's colours, so that no two pictures
// have swapped names.
TEST(PackageResources, PalettePicturesShowTheirSubjects) {
  // The colours each picture must contain, matched exactly; further colours are allowed. The two
  // rulers share the same list, which is why their shape is compared at the end.
  const std::vector<std::pair<const char*, std::vector<TColor>>> subjects = {
      {"TVOBUTT", {clTeal}},
      {"TADVANCEBAR", {clGray, clRed}},
      {"TMODEBUTT", {clGray, clYellow}},
      {"TTHREADEDTIMER", {clOlive, clRed, clYellow, clWhite}},
      {"TWFALL", {clBlue, clWhite}},
      {"VEXHSCALE", {clYellow, clBlack}},
      {"VEXVSCALE", {clYellow, clBlack}},
      {"TANALOGMETER", {clGreen, clYellow, clRed, clBlack}},
      {"TDRLABEL", {clMaroon}},
      {"TFREEBUTTON", {clRed, clGreen, clBlue, clWhite}},
      {"TPHASEMETER", {clLime, clRed}},
      {"TSMETER", {clBlue, clBlack}},
      {"TSLIDEBAR", {clSilver, clWhite, clGray, clBlack}},
      {"TNAKEDSLIDER", {clSilver, clWhite, clGray, clBlack}},
  };
  for (const auto& [name, colours] : subjects) {
    const auto b = Load(name);
    std::set<TColor> used;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) used.insert(b->GetPixelColor(x, y));
    for (TColor c : colours) EXPECT_TRUE(used.count(c)) << name << " lacks colour " << std::hex << c;
    if (b->PixelFormat() == pf4bit) {
      EXPECT_LE(used.size(), 16u) << name;
    }
  }
  // The horizontal ruler lies, the vertical one stands.
  auto yellowBox = [](const TBitmap& b) {
    // The box starts inside out, so the first yellow pixel sets all four sides. Right and Bottom
    // are the last yellow pixel itself, so columns 3 to 20 give a width of 17. With no yellow in a
    // 24 x 24 picture both sides stay at -1 - 24 = -25, and the strict comparisons below fail.
    TRect r{b.Width(), b.Height(), -1, -1};
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.GetPixelColor(x, y) == clYellow)
          r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x), std::max(r.Bottom, y)};
    return r;
  };
  const TRect h = yellowBox(*Load("VEXHSCALE")), v = yellowBox(*Load("VEXVSCALE"));
  EXPECT_GT(h.Width(), h.Height());
  EXPECT_GT(v.Height(), v.Width());
}

TEST(PackageResources, PackageDataDescribesThePackage) {
  const ResourceEntry* d = FindResourceEntry(Module(), "DESCRIPTION", ResourceKind::Data);
  ASSERT_NE(d, nullptr);
  std::string text;
  // Two bytes a character, low byte first. The i + 1 bound keeps an odd last byte from being read
  // as half a pair, and a zero character ends the text.
  for (size_t i = 0; i + 1 < d->size; i += 2) {
    EXPECT_EQ(d->data[i + 1], 0) << "UTF-16 of ASCII text";
    if (d->data[i] == 0) break;
    text += static_cast<char>(d->data[i]);
  }
  EXPECT_EQ(text, zudadaru::kPackageName);

  const ResourceEntry* o = FindResourceEntry(Module(), "PackageOptions", ResourceKind::Data);
  ASSERT_NE(o, nullptr);
  // The size must be settled before the four bytes are read. They are joined with the lowest byte
  // first, so the expected value is stored as 30 00 00 00.
  ASSERT_EQ(o->size, 4u);
  EXPECT_EQ(o->data[0] | (o->data[1] << 8) | (o->data[2] << 16) | (o->data[3] << 24), 0x30);

  const ResourceEntry* info = FindResourceEntry(Module(), "PackageInfo", ResourceKind::Data);
  ASSERT_NE(info, nullptr);
  // The text is compared whole, so the order of the units counts as well as their names. It is
  // built from the entry's size, since the data carries no terminator; an extra zero at the end
  // would fail.
  std::string expected = "requires rtl\nrequires vcl\n";
  for (int i = 0; i < zudadaru::kUnitCount; ++i) expected += std::string("unit ") + zudadaru::Unit(i).name + "\n";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(info->data), info->size), expected);
}

// `asked` is the spelling passed to the lookups, `stored` the one the entry found must carry.
struct Spelling {
  const char* asked;
  ResourceKind kind;
  const char* stored;
};

class NameTest : public ::testing::TestWithParam<Spelling> {};

TEST_P(NameTest, MatchesWithoutRegardToCase) {
  const Spelling s = GetParam();
  const ResourceEntry* e = FindResourceEntry(Module(), s.asked, s.kind);
  ASSERT_NE(e, nullptr);
  // This comparison does respect case: the lookup ignores case but hands back the table's own
  // spelling, not the one asked for.
  EXPECT_STREQ(e->name, s.stored);
  if (s.kind == ResourceKind::Bitmap) {
    HBITMAP h = LoadBitmapA(Module(), s.asked);
    EXPECT_NE(h, nullptr);
    // No TBitmap is given this handle, so the test frees it itself.
    if (h) DeleteObject(h);
    TBitmap b;
    EXPECT_NO_THROW(b.LoadFromResourceName(Module(), s.asked));
    EXPECT_FALSE(b.Empty());
  }
}

// BITMAP1 against the stored Bitmap1 shows that case is ignored on the table's side too, not only
// in the name asked for.
INSTANTIATE_TEST_SUITE_P(Names, NameTest,
                         ::testing::Values(Spelling{"HandPointer", ResourceKind::Cursor, "HANDPOINTER"},
                                           Spelling{"handpointer", ResourceKind::Cursor, "HANDPOINTER"},
                                           Spelling{"Bar1", ResourceKind::Bitmap, "BAR1"},
                                           Spelling{"bar1mask", ResourceKind::Bitmap, "BAR1MASK"},
                                           Spelling{"LLED", ResourceKind::Bitmap, "LLED"},
                                           Spelling{"lLeD", ResourceKind::Bitmap, "LLED"},
                                           Spelling{"StdLeftRightMask", ResourceKind::Bitmap, "STDLEFTRIGHTMASK"},
                                           Spelling{"TVoButt", ResourceKind::Bitmap, "TVOBUTT"},
                                           Spelling{"BITMAP1", ResourceKind::Bitmap, "Bitmap1"},
                                           Spelling{"MainIcon", ResourceKind::Icon, "MAINICON"}));

class MissingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingTest, FailsAsThePlatformDoes) {
  const char* name = GetParam();
  TBitmap b;
  // The same failure takes two forms: TBitmap throws, while the Windows-style loaders and
  // FindResourceEntry return null. Callers depend on which of the two they get.
  EXPECT_THROW(b.LoadFromResourceName(Module(), name), EResNotFound);
  EXPECT_EQ(LoadBitmapA(Module(), name), nullptr);
  EXPECT_EQ(LoadImageA(Module(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR), nullptr);
  EXPECT_EQ(LoadCursorA(Module(), name), nullptr);
  for (ResourceKind k : {ResourceKind::Bitmap, ResourceKind::Cursor, ResourceKind::Icon, ResourceKind::Data}) {
    EXPECT_EQ(FindResourceEntry(Module(), name, k), nullptr);
  }
}

// Mostly near misses of real names. They show that spaces are not trimmed and that a prefix such
// as GREYKEY does not match GREYKEYON. The cases keep their default numbers as names, because a
// test name may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Names, MissingTest,
                         ::testing::Values("NOSUCHPICTURE", "Bar5", "", "BAR1 ", " BAR1", "StdDownMask2", "LLEDMASK",
                                           "GREYKEY"));

// These names all exist, but under another kind. The kind is part of the lookup, and a mismatch
// gives the same result as an absent name: null from the loaders, EResNotFound from TBitmap.
TEST(PackageResources, AResourceIsFoundOnlyAsItsOwnKind) {
  EXPECT_EQ(LoadBitmapA(Module(), "HandPointer"), nullptr);
  EXPECT_EQ(LoadBitmapA(Module(), "MainIcon"), nullptr);
  EXPECT_EQ(LoadCursorA(Module(), "LLED"), nullptr);
  EXPECT_EQ(FindResourceEntry(Module(), "Bar1", ResourceKind::Cursor), nullptr);
  EXPECT_EQ(FindResourceEntry(Module(), "HANDPOINTER", ResourceKind::Icon), nullptr);
  TBitmap b;
  EXPECT_THROW(b.LoadFromResourceName(Module(), "HANDPOINTER"), EResNotFound);
}

}  // namespace
