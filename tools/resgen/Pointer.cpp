// The hand cursor, the application icon, the all-white "Bitmap1" and the
// package's metadata resources.

#include <cmath>

#include "Draw.h"
#include "Pictures.h"

namespace resgen {
namespace {

// A colour no picture here uses: it marks the transparent pixels while drawing.
constexpr TColor kClear = Rgb(255, 0, 255);

IconImage ToImage(const TBitmap& bmp, int bitsPerPixel, int hotX, int hotY) {
  IconImage img;
  img.width = bmp.Width();
  img.height = bmp.Height();
  img.bitsPerPixel = bitsPerPixel;
  img.hotX = hotX;
  img.hotY = hotY;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const COLORREF c = static_cast<COLORREF>(bmp.GetPixelColor(x, y));
      const uint32_t argb = (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
                            static_cast<uint32_t>(GetBValue(c));
      img.pixels.push_back(static_cast<TColor>(c) == kClear ? 0u : 0xFF000000u | argb);
    }
  }
  return img;
}

// Rows `top` .. of a part of the hand, each with its first and last column.
struct Span {
  int row, from, to;
};

// The hand points left with its index finger; the thumb lies above the
// finger, the three other fingers are curled below it, a cuff closes the
// wrist at the right. The finger's tip is the pixel (6, 16): the hot spot.
Mask HandShape() {
  Mask m(32, 32);
  auto rows = [&](std::initializer_list<Span> spans) {
    for (const Span& s : spans)
      for (int x = s.from; x <= s.to; ++x) m.Set(x, s.row, true);
  };
  rows({{14, 8, 20}, {15, 7, 20}, {16, 6, 20}, {17, 7, 20}, {18, 8, 20}});  // index finger
  rows({{10, 15, 20}, {11, 14, 20}, {12, 13, 20}, {13, 13, 20}});           // thumb
  rows({{18, 12, 20}, {19, 11, 20}, {20, 11, 20}, {21, 12, 20}});           // middle finger, curled
  rows({{21, 13, 20}, {22, 12, 20}, {23, 12, 20}, {24, 13, 20}});           // ring finger
  rows({{24, 14, 20}, {25, 13, 20}, {26, 13, 20}, {27, 14, 20}});           // little finger
  for (int y = 9; y <= 28; ++y) {                                           // back of the hand
    const int inset = (y == 9 || y == 28) ? 2 : (y == 10 || y == 27) ? 1 : 0;
    for (int x = 19; x <= 26 - inset; ++x) m.Set(x, y, true);
  }
  for (int y = 10; y <= 27; ++y)
    for (int x = 27; x <= 30; ++x) m.Set(x, y, true);  // cuff
  return m;
}

std::shared_ptr<TBitmap> HandPicture() {
  const Mask hand = HandShape();
  std::shared_ptr<TBitmap> bmp = NewBitmap(32, 32, pf24bit, kClear);
  TCanvas* c = bmp->Canvas();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (!hand.At(x, y)) continue;
      const bool edge = !hand.At(x - 1, y) || !hand.At(x + 1, y) || !hand.At(x, y - 1) || !hand.At(x, y + 1);
      c->SetPixel(x, y, edge ? clBlack : clWhite);
    }
  }
  // The creases between the fingers, the knuckles and the cuff's seam.
  c->Pen()->SetColor(clBlack);
  auto line = [c](int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  line(13, 14, 19, 14);  // thumb over the finger
  line(12, 18, 19, 18);
  line(13, 21, 19, 21);
  line(14, 24, 19, 24);
  line(19, 15, 19, 18);  // the index finger's knuckle
  line(27, 10, 27, 28);  // the cuff
  line(28, 13, 28, 15);  // a button on the cuff
  return bmp;
}

std::shared_ptr<TBitmap> IconPicture() {
  std::shared_ptr<TBitmap> bmp = NewBitmap(32, 32, pf24bit, kClear);
  TCanvas* c = bmp->Canvas();
  // The antenna.
  c->Pen()->SetColor(clGray);
  c->MoveTo(24, 7);
  c->LineTo(29, 0);
  c->SetPixel(29, 0, clBlack);
  // The cabinet: a raised silver box with a dark frame.
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clSilver);
  c->RoundRect(1, 7, 31, 27, 5, 5);
  c->Pen()->SetColor(clWhite);
  c->MoveTo(3, 8);
  c->LineTo(29, 8);
  c->MoveTo(2, 10);
  c->LineTo(2, 25);
  c->Pen()->SetColor(clGray);
  c->MoveTo(3, 25);
  c->LineTo(29, 25);
  c->MoveTo(29, 10);
  c->LineTo(29, 25);
  // The S-meter window: a yellow face, a scale arc, a red needle.
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clYellow);
  c->Rectangle(4, 10, 18, 22);
  c->Pen()->SetColor(clBlack);
  c->Arc(5, 13, 17, 27, 17, 17, 5, 17);
  c->Pen()->SetColor(clRed);
  c->MoveTo(11, 20);
  c->LineTo(15, 13);
  c->Brush()->SetColor(clBlack);
  c->FillRect({10, 20, 13, 21});
  // The tuning knob and two keys.
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clGray);
  c->Ellipse(20, 10, 29, 19);
  c->SetPixel(22, 12, clWhite);
  c->SetPixel(23, 12, clWhite);
  c->SetPixel(22, 13, clWhite);
  c->Brush()->SetColor(clGreen);
  c->Rectangle(20, 21, 24, 24);
  c->Brush()->SetColor(clMaroon);
  c->Rectangle(25, 21, 29, 24);
  return bmp;
}

Resource Cursor() {
  Resource r;
  r.name = "HANDPOINTER";
  r.kind = Kind::Cursor;
  r.file = "handpointer.cur";
  r.what = "cursor: pointing hand, 32 x 32, two colours, hot spot (6, 16) at the finger's tip";
  r.bitmap = HandPicture();
  r.image = ToImage(*r.bitmap, 1, 6, 16);
  return r;
}

Resource Icon() {
  Resource r;
  r.name = "MAINICON";
  r.kind = Kind::Icon;
  r.file = "mainicon.ico";
  r.what = "application icon: a receiver with an S-meter and a tuning knob, 32 x 32, 16 colours";
  r.bitmap = IconPicture();
  r.image = ToImage(*r.bitmap, 4, 16, 16);
  return r;
}

Resource Data(const std::string& name, const std::string& file, const std::string& what, std::vector<uint8_t> bytes) {
  Resource r;
  r.name = name;
  r.kind = Kind::Data;
  r.file = file;
  r.what = what;
  r.data = std::move(bytes);
  return r;
}

}  // namespace

void AddPointerAndIcon(std::vector<Resource>& out) {
  out.push_back(Cursor());
  out.push_back(Icon());
  Resource white;
  white.name = "Bitmap1";
  white.file = "bitmap1.bmp";
  white.what = "32 x 32, 16 colours, every pixel white";
  white.bitmap = NewBitmap(32, 32, pf4bit, clWhite);
  out.push_back(std::move(white));
}

void AddPackageData(std::vector<Resource>& out) {
  // The description: the package's name as UTF-16 text with its terminating zero.
  std::vector<uint8_t> description;
  for (char ch : std::string("ZUDADaru")) {
    description.push_back(static_cast<uint8_t>(ch));
    description.push_back(0);
  }
  description.insert(description.end(), {0, 0});
  out.push_back(Data("DESCRIPTION", "package/description.bin", "package description, UTF-16 \"ZUDADaru\"",
                     std::move(description)));
  // The package options: four bytes, the value 0x30 (neither design-only nor run-only).
  out.push_back(
      Data("PACKAGEOPTIONS", "package/packageoptions.bin", "package options, 32 bits, value 0x30", {0x30, 0, 0, 0}));
  // The package information (PACKAGEINFO) is made by the build from package/Units.def.
}

}  // namespace resgen
