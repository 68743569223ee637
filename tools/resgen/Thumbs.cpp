// The slider thumbs with their masks, and the LED picture.
//
// A thumb is composited as (background AND mask) OR image, so:
//  - the mask is white where the background shows and black under the thumb;
//  - the bar, circle, square and diamond images are black outside their
//    outline (OR with black keeps the background);
//  - the six pointers with tips are silver outside their outline, which
//    matches a silver background; StdUpDown's mask is silver rather than
//    white there, so those pixels come out exactly silver on any background;
//  - the square and the two blocks cover their whole box (all-black masks);
//  - StdDown's mask is one row taller than its image; the extra row, which
//    is never used, is white.
// Every image is drawn in the four colours of a raised classic control.

#include <cmath>

#include "Draw.h"
#include "Pictures.h"

namespace resgen {
namespace {

enum class Outside { Black, Silver };

// Box of w x h with the rows given by `inside(x, y)`.
Mask Shape(int w, int h, const std::function<bool(int, int)>& inside) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.Set(x, y, inside(x, y));
  return m;
}

// A bar with its four corner pixels cut, for a rounded end.
Mask Bar(int w, int h) {
  return Shape(w, h, [=](int x, int y) { return !((x == 0 || x == w - 1) && (y == 0 || y == h - 1)); });
}

Mask Full(int w, int h) {
  return Shape(w, h, [](int, int) { return true; });
}

// A diamond filling its box: the pixels whose centre lies within the
// diagonals through the middles of the box's sides.
Mask Diamond(int n) {
  const double c = (n - 1) / 2.0, r = n / 2.0;
  return Shape(n, n, [=](int x, int y) { return std::abs(x - c) + std::abs(y - c) <= r + 1e-9; });
}

// A pointer 13 wide and 26 tall: a block with a tip of 7 rows at the bottom
// (the tip's last row is one pixel, in the middle column), at the top, or
// at both ends.
Mask Upright(bool tipUp, bool tipDown) {
  const int w = 13, h = 26, tip = 7;
  return Shape(w, h, [=](int x, int y) {
    const int c = w / 2;
    if (tipDown && y >= h - tip) return std::abs(x - c) <= h - 1 - y;
    if (tipUp && y < tip) return std::abs(x - c) <= y;
    return true;
  });
}

// A pointer 26 wide and 12 tall: a block with a tip of 6 columns at the left,
// at the right or at both ends (the tip's last column is two pixels, in the
// middle rows).
Mask Lying(bool tipLeft, bool tipRight) {
  const int w = 26, h = 12, tip = 6;
  return Shape(w, h, [=](int x, int y) {
    const int reach = y < h / 2 ? h / 2 - 1 - y : y - h / 2;  // rows from the middle pair
    if (tipLeft && x < tip) return reach <= x;
    if (tipRight && x >= w - tip) return reach <= w - 1 - x;
    return true;
  });
}

struct Thumb {
  const char* name;
  const char* look;
  Mask shape;
  Outside outside;
  TColor maskOutside = clWhite;
  int maskExtraRows = 0;
  std::function<void(TBitmap*)> extra;  // drawn over the raised shape
};

std::shared_ptr<TBitmap> ThumbImage(const Thumb& t) {
  const int w = t.shape.Width(), h = t.shape.Height();
  std::shared_ptr<TBitmap> bmp = NewBitmap(w, h, pf4bit, t.outside == Outside::Black ? clBlack : clSilver);
  PaintRaised(bmp.get(), t.shape);
  if (t.extra) t.extra(bmp.get());
  return bmp;
}

std::shared_ptr<TBitmap> ThumbMask(const Thumb& t) {
  const int w = t.shape.Width(), h = t.shape.Height();
  std::shared_ptr<TBitmap> bmp = NewBitmap(w, h + t.maskExtraRows, pf4bit, clWhite);
  TCanvas* c = bmp->Canvas();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c->SetPixel(x, y, t.shape.At(x, y) ? clBlack : t.maskOutside);
  return bmp;
}

std::string Lower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

}  // namespace

void AddThumbs(std::vector<Resource>& out) {
  std::vector<Thumb> thumbs;
  thumbs.push_back({"BAR1", "upright bar", Bar(5, 10), Outside::Black});
  thumbs.push_back({"BAR2", "upright bar", Bar(6, 12), Outside::Black});
  thumbs.push_back({"BAR3", "lying bar", Bar(10, 5), Outside::Black});
  thumbs.push_back({"BAR4", "lying bar with a red mark near its left end", Bar(12, 6), Outside::Black});
  thumbs.back().extra = [](TBitmap* b) {
    for (int y = 2; y <= 3; ++y) b->Canvas()->SetPixel(3, y, clRed);
  };
  // A disc: the three pixels at each corner are outside.
  thumbs.push_back(
      {"CIRCLE1", "round knob",
       Mask::FromRows({"..####..", ".######.", "########", "########", "########", "########", ".######.", "..####.."}),
       Outside::Black});
  thumbs.push_back({"SQUARE1", "square knob", Full(8, 8), Outside::Black});
  thumbs.push_back({"DIAMOND1", "diamond", Diamond(8), Outside::Black});
  thumbs.push_back({"DIAMOND2", "diamond", Diamond(12), Outside::Black});
  thumbs.push_back({"DIAMOND3", "diamond", Diamond(9), Outside::Black});
  thumbs.push_back({"DIAMOND4", "diamond", Diamond(11), Outside::Black});
  thumbs.push_back({"STDDOWN", "upright pointer, tip at the bottom", Upright(false, true), Outside::Silver});
  thumbs.back().maskExtraRows = 1;
  thumbs.push_back({"STDUP", "upright pointer, tip at the top", Upright(true, false), Outside::Silver});
  thumbs.push_back({"STDUPDOWN", "upright block, tips at both ends", Upright(true, true), Outside::Silver});
  thumbs.back().maskOutside = clSilver;
  thumbs.push_back({"STDVBAR", "upright block", Full(13, 26), Outside::Black});
  thumbs.push_back({"STDHBAR", "lying block", Full(26, 13), Outside::Black});
  thumbs.push_back({"STDLEFT", "lying pointer, tip at the left", Lying(true, false), Outside::Silver});
  thumbs.push_back({"STDRIGHT", "lying pointer, tip at the right", Lying(false, true), Outside::Silver});
  thumbs.push_back({"STDLEFTRIGHT", "lying block, tips at both ends", Lying(true, true), Outside::Silver});

  for (const Thumb& t : thumbs) {
    const std::string n = t.name, f = Lower(n);
    Resource img;
    img.name = n;
    img.file = "thumbs/" + f + ".bmp";
    img.what = std::string("thumb: ") + t.look;
    img.bitmap = ThumbImage(t);
    img.preview = Preview::Thumb;
    img.mask = n + "MASK";
    out.push_back(std::move(img));
    Resource mask;
    mask.name = n + "MASK";
    mask.file = "thumbs/" + f + "mask.bmp";
    mask.what = "mask of " + n + (t.maskExtraRows ? " (one row taller, the last row unused)" : "");
    mask.bitmap = ThumbMask(t);
    out.push_back(std::move(mask));
  }
}

void AddLed(std::vector<Resource>& out) {
  // Row 0 at the top; the lower half mirrors the upper one.
  static const char* const kRows[8] = {
      "SSSSSKKKKKKSSSSS", "SSSKKLLLLLLKKSSS", "SSKLLLLLLLLLLKSS", "SKLLLLWWLLLLLLKS",
      "SKLLLWLLLLLLLLKS", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK",
  };
  std::shared_ptr<TBitmap> bmp = NewBitmap(16, 16, pf4bit, clSilver);
  for (int y = 0; y < 16; ++y) {
    const char* row = kRows[y < 8 ? y : 15 - y];
    for (int x = 0; x < 16; ++x) {
      const char ch = row[x];
      bmp->Canvas()->SetPixel(x, y, ch == 'K' ? clBlack : ch == 'L' ? clLime : ch == 'W' ? clWhite : clSilver);
    }
  }
  Resource r;
  r.name = "LLED";
  r.file = "lled.bmp";
  r.what = "LED: lime body, black ring, white highlight, silver corners";
  r.bitmap = bmp;
  r.preview = Preview::Led;
  out.push_back(std::move(r));
}

}  // namespace resgen
