// The key faces (blue keys in three widths and the grey bar) and the mode
// keys. Their outlines come from the canvas's RoundRect; the faces are
// shaded pixel by pixel over those outlines.
//
// What the keys rely on: the key button leaves out every pixel of its
// picture's bottom-left colour when it draws. For the blue faces that colour
// is pure black, so the corners outside the rounding are pure black and no
// pixel inside is. For the grey bar the bottom-left pixel lies below the
// 17-row picture, in the white the key's off-screen bitmap starts with, so
// the bar's corners are white and no pixel inside is. The mode keys' corners
// are RGB (1, 1, 1), a colour no other pixel has.

#include <cmath>

#include "Draw.h"
#include "Pictures.h"

namespace resgen {
namespace {

Mask Rounded(int w, int h, int corner) {
  return Mask::FromCanvas(w, h, [&](TCanvas* c) { c->RoundRect(0, 0, w, h, corner, corner); });
}

struct FaceColors {
  TColor top, bottom, rim, dot;
};

// A blue key face: rounded, a dark rim, a glossy upper half, a lighter line
// inside the top edge, a darker one inside the bottom edge, and a small
// light dot at the top left.
std::shared_ptr<TBitmap> BlueFace(int w, const FaceColors& k) {
  const int h = 22;
  const Mask shape = Rounded(w, h, 10);
  const std::vector<Bevel> bevel = BevelOf(shape);
  std::shared_ptr<TBitmap> bmp = NewBitmap(w, h, pf24bit, clBlack);
  TCanvas* c = bmp->Canvas();
  for (int y = 0; y < h; ++y) {
    TColor base = Mix(k.top, k.bottom, static_cast<double>(y) / (h - 1));
    if (y < h / 2) base = Mix(base, clWhite, 0.16 * (1.0 - static_cast<double>(y) / (h / 2)));
    for (int x = 0; x < w; ++x) {
      switch (bevel[static_cast<size_t>(y * w + x)]) {
        case Bevel::Outside: break;
        case Bevel::Light1:
        case Bevel::Dark1: c->SetPixel(x, y, k.rim); break;
        case Bevel::Light2: c->SetPixel(x, y, Mix(base, clWhite, 0.30)); break;
        case Bevel::Dark2: c->SetPixel(x, y, Mix(base, k.rim, 0.45)); break;
        case Bevel::Face: c->SetPixel(x, y, base); break;
      }
    }
  }
  // The dot: a 2 x 2 core with a soft edge, inside the top-left rounding.
  const int dx = 4, dy = 4;
  for (int y = dy - 1; y <= dy + 2; ++y) {
    for (int x = dx - 1; x <= dx + 2; ++x) {
      const bool core = x >= dx && x <= dx + 1 && y >= dy && y <= dy + 1;
      const bool corner = (x == dx - 1 || x == dx + 2) && (y == dy - 1 || y == dy + 2);
      if (corner) continue;
      c->SetPixel(x, y, core ? k.dot : Mix(bmp->GetPixelColor(x, y), k.dot, 0.45));
    }
  }
  return bmp;
}

constexpr FaceColors kBlueOn{Rgb(128, 192, 255), Rgb(34, 100, 204), Rgb(12, 30, 78), Rgb(236, 246, 255)};
constexpr FaceColors kBlueOff{Rgb(46, 60, 116), Rgb(12, 18, 58), Rgb(4, 8, 30), Rgb(126, 146, 206)};

// The grey bar: flat, lighter towards the bottom edge, a mid-grey rim.
std::shared_ptr<TBitmap> GreyFace() {
  const int w = 135, h = 17;
  const Mask shape = Rounded(w, h, 8);
  const std::vector<Bevel> bevel = BevelOf(shape);
  std::shared_ptr<TBitmap> bmp = NewBitmap(w, h, pf24bit, clWhite);
  TCanvas* c = bmp->Canvas();
  for (int y = 0; y < h; ++y) {
    const TColor base = Mix(Rgb(146, 146, 146), Rgb(198, 198, 198), static_cast<double>(y) / (h - 1));
    for (int x = 0; x < w; ++x) {
      switch (bevel[static_cast<size_t>(y * w + x)]) {
        case Bevel::Outside: break;
        case Bevel::Light1:
        case Bevel::Dark1: c->SetPixel(x, y, Rgb(90, 90, 90)); break;
        default:
          // A light lip along the bottom edge.
          c->SetPixel(x, y,
                      y >= h - 2 && bevel[static_cast<size_t>(y * w + x)] == Bevel::Dark2
                          ? Mix(base, Rgb(236, 236, 236), 0.6)
                          : base);
          break;
      }
    }
  }
  return bmp;
}

constexpr TColor kModeCorner = Rgb(1, 1, 1);

// A mode key: dark grey, raised, the label at the left, a round lamp at the
// right (lit: bright green with a glint and a glow on the key around it).
std::shared_ptr<TBitmap> ModeFace(const std::string& label, bool on) {
  const int w = 51, h = 26;
  const Mask shape = Rounded(w, h, 8);
  const std::vector<Bevel> bevel = BevelOf(shape);
  std::shared_ptr<TBitmap> bmp = NewBitmap(w, h, pf24bit, kModeCorner);
  TCanvas* c = bmp->Canvas();
  for (int y = 0; y < h; ++y) {
    const TColor base = Mix(Rgb(86, 86, 88), Rgb(50, 50, 52), static_cast<double>(y) / (h - 1));
    for (int x = 0; x < w; ++x) {
      switch (bevel[static_cast<size_t>(y * w + x)]) {
        case Bevel::Outside: break;
        case Bevel::Light1:
        case Bevel::Dark1: c->SetPixel(x, y, Rgb(18, 18, 18)); break;
        case Bevel::Light2: c->SetPixel(x, y, Rgb(122, 122, 124)); break;
        case Bevel::Dark2: c->SetPixel(x, y, Rgb(32, 32, 34)); break;
        case Bevel::Face: c->SetPixel(x, y, base); break;
      }
    }
  }

  // The lamp, 10 pixels across, centred at (41.5, 12.5).
  const int lx = 37, ly = 8, d = 10;
  const double cx = lx + d / 2.0 - 0.5, cy = ly + d / 2.0 - 0.5, r = d / 2.0;
  const Mask lamp = Mask::FromCanvas(w, h, [&](TCanvas* lc) { lc->Ellipse(lx, ly, lx + d, ly + d); });
  const std::vector<Bevel> lampBevel = BevelOf(lamp);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dist = std::hypot(x - cx, y - cy);
      const Bevel b = lampBevel[static_cast<size_t>(y * w + x)];
      if (b == Bevel::Outside) {
        if (on && dist < r + 2.5 && shape.At(x, y)) {
          c->SetPixel(x, y, Mix(bmp->GetPixelColor(x, y), Rgb(60, 255, 60), 0.30 * (r + 2.5 - dist) / 2.5));
        }
        continue;
      }
      if (b == Bevel::Light1 || b == Bevel::Dark1) {
        c->SetPixel(x, y, on ? Rgb(10, 70, 10) : Rgb(14, 22, 14));
        continue;
      }
      // Lit from the top left: brightest at a point up and left of the centre.
      const double t = std::hypot(x - (cx - 1.5), y - (cy - 1.5)) / (r + 1.0);
      c->SetPixel(x, y, on ? Mix(Rgb(196, 255, 170), Rgb(0, 176, 0), t) : Mix(Rgb(58, 92, 58), Rgb(16, 40, 16), t));
    }
  }
  c->SetPixel(lx + 3, ly + 3, on ? clWhite : Rgb(96, 122, 96));

  // The label, centred in the part of the key left of the lamp, in DejaVu
  // Sans Bold: its S keeps its curves at this size (Tahoma's drawn bold read
  // as a 5), and at 10 pixels ECSS, the widest label, clears the lamp.
  const std::string face = "DejaVu Sans";
  const int px = 10;
  const SIZE ext = FontTextExtent(c, label, face, px, true);
  const int tx = 4 + (33 - ext.cx) / 2, ty = (h - ext.cy) / 2;
  FontText(c, tx + 1, ty + 1, label, face, px, true, Rgb(20, 20, 20));
  FontText(c, tx, ty, label, face, px, true, on ? Rgb(255, 236, 0) : Rgb(128, 128, 128));
  return bmp;
}

Resource Bitmap(const std::string& name, const std::string& file, const std::string& what, std::shared_ptr<TBitmap> bmp,
                Preview preview) {
  Resource r;
  r.name = name;
  r.kind = Kind::Bitmap;
  r.file = file;
  r.what = what;
  r.bitmap = std::move(bmp);
  r.preview = preview;
  return r;
}

}  // namespace

void AddKeyFaces(std::vector<Resource>& out) {
  for (int w : {39, 59, 118}) {
    const std::string n = std::to_string(w);
    out.push_back(Bitmap("BUTTON" + n + "ON", "keys/button" + n + "on.bmp", "key face " + n + " x 22, lit (light blue)",
                         BlueFace(w, kBlueOn), Preview::BlueKey));
    out.push_back(Bitmap("BUTTON" + n + "OFF", "keys/button" + n + "off.bmp",
                         "key face " + n + " x 22, unlit (dark navy)", BlueFace(w, kBlueOff), Preview::BlueKey));
  }
  // One picture for both: the grey key looks the same in both states.
  std::shared_ptr<TBitmap> grey = GreyFace();
  out.push_back(Bitmap("GREYKEYOFF", "keys/greykeyoff.bmp", "grey key bar 135 x 17", grey, Preview::GreyKey));
  out.push_back(Bitmap("GREYKEYON", "keys/greykeyon.bmp", "grey key bar 135 x 17, the same pixels as GREYKEYOFF", grey,
                       Preview::GreyKey));
}

void AddModeKeys(std::vector<Resource>& out) {
  for (const char* label : {"AM", "ECSS", "FM", "LSB", "USB", "CW", "DRM"}) {
    const std::string l = label;
    std::string lower = l;
    for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
    out.push_back(
        Bitmap(l + "ON", "modes/" + lower + "on.bmp", "mode key " + l + ", lit", ModeFace(l, true), Preview::ModeKey));
    out.push_back(Bitmap(l + "OFF", "modes/" + lower + "off.bmp", "mode key " + l + ", unlit", ModeFace(l, false),
                         Preview::ModeKey));
  }
}

}  // namespace resgen
