// The contact sheet: every picture at its real size and enlarged, with a
// preview of how its control shows it, so that the pictures can be judged
// by eye. The previews use the same platform operations as the controls
// (transparent Draw, the AND/OR block transfers of the thumbs, the LED's
// flood fills).

#include <algorithm>

#include "Draw.h"
#include "Pictures.h"

namespace resgen {
namespace {

constexpr TColor kPanel = Rgb(212, 208, 200);  // a light panel, as a host's form shows
constexpr TColor kDarkPanel = Rgb(40, 44, 52);
constexpr TColor kInk = Rgb(16, 16, 16);
constexpr TColor kClear = Rgb(255, 0, 255);

const Resource* Find(const std::vector<Resource>& all, const std::string& name) {
  for (const Resource& r : all)
    if (r.name == name) return &r;
  return nullptr;
}

std::unique_ptr<TBitmap> Checker(int w, int h) {
  std::unique_ptr<TBitmap> b = NewBitmap(w, h, pf24bit, Rgb(200, 200, 200));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((x / 4) + (y / 4)) % 2) b->Canvas()->SetPixel(x, y, Rgb(150, 150, 150));
  return b;
}

// A key drawn as the key button draws it: the face on a white off-screen
// bitmap, the caption over it, then a transparent Draw (bottom-left colour
// left out) onto the panel.
std::unique_ptr<TBitmap> KeyPreview(const Resource& r, TColor panel) {
  const bool grey = r.preview == Preview::GreyKey;
  const int w = r.bitmap->Width(), h = 22;
  TBitmap off(w, h, pf24bit);
  off.Canvas()->Draw(0, 0, r.bitmap.get());
  const bool down = r.name.size() > 2 && r.name.substr(r.name.size() - 2) == "ON";
  const SIZE ext = FontTextExtent(off.Canvas(), "Vex", "Tahoma", 11, true);
  const int x = (w - ext.cx) / 2 + (grey ? 7 : w == 59 ? 4 : w == 118 ? 7 : 0);
  FontText(off.Canvas(), x, grey ? 1 : 6, "Vex", "Tahoma", 11, true, down ? clWhite : clGray);
  off.SetTransparentMode(tmAuto);
  off.SetTransparent(true);
  std::unique_ptr<TBitmap> out = NewBitmap(w + 8, h + 8, pf24bit, panel);
  out->Canvas()->Draw(4, 4, &off);
  return out;
}

std::unique_ptr<TBitmap> ModePreview(const Resource& r, TColor panel) {
  TBitmap off(51, 26, pf24bit);
  off.Canvas()->Draw(0, 0, r.bitmap.get());
  off.SetTransparent(true);
  std::unique_ptr<TBitmap> out = NewBitmap(59, 34, pf24bit, panel);
  out->Canvas()->Draw(4, 4, &off);
  return out;
}

// (background AND mask) OR image over a striped background and over a slide
// bar's trench on silver.
std::unique_ptr<TBitmap> ThumbPreview(const Resource& img, const Resource& mask) {
  const int w = img.bitmap->Width(), h = img.bitmap->Height();
  const int pw = w + 8, ph = h + 8;
  std::unique_ptr<TBitmap> out = NewBitmap(2 * pw + 4, ph, pf24bit, kPanel);
  TCanvas* oc = out->Canvas();
  // Left: diagonal stripes; right: silver with a lowered trench through the middle.
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) oc->SetPixel(x, y, ((x + y) / 3) % 2 ? Rgb(40, 90, 200) : Rgb(250, 220, 60));
  oc->Brush()->SetColor(clSilver);
  oc->FillRect({pw + 4, 0, 2 * pw + 4, ph});
  const bool lying = w > h;
  oc->Pen()->SetColor(Rgb(44, 44, 44));
  if (lying) {
    const int l = pw + 4 + pw / 2 - 2;
    oc->MoveTo(l, 0);
    oc->LineTo(l, ph);
    oc->Pen()->SetColor(clWhite);
    oc->MoveTo(l + 3, 0);
    oc->LineTo(l + 3, ph);
  } else {
    const int t = ph / 2 - 2;
    oc->MoveTo(pw + 4, t);
    oc->LineTo(2 * pw + 4, t);
    oc->Pen()->SetColor(clWhite);
    oc->MoveTo(pw + 4, t + 3);
    oc->LineTo(2 * pw + 4, t + 3);
  }
  for (int i = 0; i < 2; ++i) {
    const TRect dest{i * (pw + 4) + 4, 4, i * (pw + 4) + 4 + w, 4 + h};
    const TRect src{0, 0, w, h};
    TBitmap tmp(w, h, pf24bit);
    tmp.Canvas()->SetCopyMode(cmSrcCopy);
    tmp.Canvas()->CopyRect(src, oc, dest);
    tmp.Canvas()->SetCopyMode(cmSrcAnd);
    tmp.Canvas()->CopyRect(src, mask.bitmap->Canvas(), src);
    tmp.Canvas()->SetCopyMode(cmSrcPaint);
    tmp.Canvas()->CopyRect(src, img.bitmap->Canvas(), src);
    oc->SetCopyMode(cmSrcCopy);
    oc->CopyRect(dest, tmp.Canvas(), src);
  }
  return out;
}

// The LED as its control recolours it: body and corners flood-filled.
std::unique_ptr<TBitmap> LedPreview(const Resource& r) {
  std::unique_ptr<TBitmap> out = NewBitmap(16 * 3 + 8, 16, pf24bit, kPanel);
  const TColor bodies[3] = {clLime, clSilver, clRed};
  const TColor backs[3] = {kPanel, kPanel, kDarkPanel};
  for (int i = 0; i < 3; ++i) {
    TBitmap led;
    led.Assign(r.bitmap.get());
    TCanvas* c = led.Canvas();
    c->Brush()->SetColor(bodies[i]);
    c->FloodFill(8, 8, clLime, fsSurface);
    c->Brush()->SetColor(backs[i]);
    for (TPoint p : {TPoint{1, 1}, TPoint{15, 15}, TPoint{1, 15}, TPoint{15, 1}})
      c->FloodFill(p.X, p.Y, clSilver, fsSurface);
    out->Canvas()->Draw(i * 20, 0, &led);
  }
  return out;
}

std::unique_ptr<TBitmap> TransparentOnChecker(const Resource& r) {
  const int w = r.bitmap->Width(), h = r.bitmap->Height();
  std::unique_ptr<TBitmap> out = Checker(w, h);
  TBitmap pic;
  pic.Assign(r.bitmap.get());
  pic.SetTransparentColor(kClear);
  pic.SetTransparent(true);
  out->Canvas()->Draw(0, 0, &pic);
  return out;
}

struct Cell {
  std::string title;
  std::vector<std::shared_ptr<TBitmap>> pictures;  // each shown at 1x and enlarged
  int hotX = -1, hotY = -1;                        // marked on the enlarged first picture
};

std::vector<Cell> Cells(const std::vector<Resource>& all) {
  std::vector<Cell> cells;
  for (const Resource& r : all) {
    if (r.kind == Kind::Data) continue;
    if (r.name.size() > 4 && r.name.substr(r.name.size() - 4) == "MASK" && r.name != "MASK")
      continue;  // with its thumb
    Cell c;
    c.title = r.name;
    switch (r.preview) {
      case Preview::Plain:
        if (r.kind == Kind::Bitmap) {
          c.pictures.push_back(r.bitmap);
        } else {
          c.pictures.push_back(TransparentOnChecker(r));
          if (r.kind == Kind::Cursor) {
            c.hotX = r.image.hotX;
            c.hotY = r.image.hotY;
          }
        }
        break;
      case Preview::BlueKey:
      case Preview::GreyKey:
        c.pictures.push_back(r.bitmap);
        c.pictures.push_back(KeyPreview(r, kPanel));
        c.pictures.push_back(KeyPreview(r, kDarkPanel));
        break;
      case Preview::ModeKey:
        c.pictures.push_back(r.bitmap);
        c.pictures.push_back(ModePreview(r, kPanel));
        break;
      case Preview::Thumb: {
        const Resource* m = Find(all, r.mask);
        c.title += " + " + r.mask;
        c.pictures.push_back(r.bitmap);
        if (m) {
          c.pictures.push_back(m->bitmap);
          c.pictures.push_back(ThumbPreview(r, *m));
        }
        break;
      }
      case Preview::Led:
        c.pictures.push_back(r.bitmap);
        c.pictures.push_back(LedPreview(r));
        break;
    }
    cells.push_back(std::move(c));
  }
  return cells;
}

}  // namespace

void WriteSheet(const std::vector<Resource>& all, const std::string& path, int scale) {
  const int sheetWidth = 1800, pad = 12, gap = 6, titleH = 16;
  const std::vector<Cell> cells = Cells(all);
  // Lay the cells out in rows, each cell as wide as its pictures side by side.
  struct Placed {
    const Cell* cell;
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  int x = pad, y = pad, rowH = 0;
  for (const Cell& c : cells) {
    int w = 0, h1 = 0, hs = 0;
    for (const auto& p : c.pictures) {
      w += std::max(p->Width() * scale, p->Width()) + gap;
      h1 = std::max(h1, p->Height());
      hs = std::max(hs, p->Height() * scale);
    }
    w = std::max(w, 8 * static_cast<int>(c.title.size()));
    const int h = titleH + h1 + gap + hs;
    if (x + w > sheetWidth - pad && x > pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    placed.push_back({&c, x, y, w, h});
    x += w + 2 * pad;
    rowH = std::max(rowH, h);
  }
  int usedWidth = 0;
  for (const Placed& p : placed) usedWidth = std::max(usedWidth, p.x + p.w + pad);
  TBitmap sheet(std::min(sheetWidth, usedWidth), y + rowH + pad, pf24bit);
  TCanvas* sc = sheet.Canvas();
  sc->Brush()->SetColor(Rgb(236, 236, 236));
  sc->FillRect({0, 0, sheet.Width(), sheet.Height()});
  for (const Placed& p : placed) {
    FontText(sc, p.x, p.y, p.cell->title, "Tahoma", 11, true, kInk);
    int px = p.x;
    int h1 = 0;
    for (const auto& pic : p.cell->pictures) h1 = std::max(h1, pic->Height());
    for (size_t i = 0; i < p.cell->pictures.size(); ++i) {
      TBitmap* pic = p.cell->pictures[i].get();
      sc->Draw(px, p.y + titleH, pic);
      const TRect big{px, p.y + titleH + h1 + gap, px + pic->Width() * scale,
                      p.y + titleH + h1 + gap + pic->Height() * scale};
      sc->StretchDraw(big, pic);
      if (i == 0 && p.cell->hotX >= 0) {
        sc->Brush()->SetStyle(bsClear);
        sc->Pen()->SetColor(clRed);
        const int hx = big.Left + p.cell->hotX * scale, hy = big.Top + p.cell->hotY * scale;
        sc->Rectangle(hx - 1, hy - 1, hx + scale + 1, hy + scale + 1);
        sc->Brush()->SetStyle(bsSolid);
      }
      px += std::max(pic->Width() * scale, pic->Width()) + gap;
    }
  }
  sheet.SaveToPNG(path);
}

}  // namespace resgen
