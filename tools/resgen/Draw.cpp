/*
 * Turns shapes into per-pixel masks and shaded bevels, and draws small text, for the pictures the
 * generator builds. A shape becomes a Mask, either by thresholding what a canvas painted or from
 * rows of characters. BevelOf then peels two rings off the mask and asks Lit which way each ring
 * pixel faces, and PaintRaised maps the classes to colours. Text takes one of two paths: a
 * built-in glyph table set pixel by pixel, or a canvas font chosen by SelectFont for both
 * measuring and drawing.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace resgen {

TColor Mix(TColor a, TColor b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The channels are plain ints, so the difference may be negative and a falling channel works
  // too: from 100 to 50 at t = 0.25 gives 87.5, which lround takes to 88.
  auto ch = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  const COLORREF ca = static_cast<COLORREF>(a), cb = static_cast<COLORREF>(b);
  return Rgb(ch(GetRValue(ca), GetRValue(cb)), ch(GetGValue(ca), GetGValue(cb)), ch(GetBValue(ca), GetBValue(cb)));
}

std::unique_ptr<TBitmap> NewBitmap(int width, int height, TPixelFormat format, TColor fill) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(format);
  bmp->SetSize(width, height);
  TCanvas* c = bmp->Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(fill);
  // The right and bottom edges of a filled rectangle are exclusive, so this covers the bitmap
  // exactly. The brush stays solid in the fill colour for the caller.
  c->FillRect({0, 0, width, height});
  return bmp;
}

Mask Mask::FromCanvas(int width, int height, const std::function<void(TCanvas*)>& paint) {
  TBitmap bmp(width, height, pf24bit);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clBlack);
  c->FillRect({0, 0, width, height});
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetColor(clWhite);
  c->Brush()->SetColor(clWhite);
  paint(c);
  Mask m(width, height);
  for (int y = 0; y < height; ++y) {
    // Everything that isn't black counts as inside, so a painter can cut a hole by drawing in
    // black over white.
    for (int x = 0; x < width; ++x) m.Set(x, y, bmp.GetPixelColor(x, y) != clBlack);
  }
  return m;
}

Mask Mask::FromRows(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  int w = 0;
  for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
  // The mask is as wide as the longest row and starts all outside, so shorter rows are padded on
  // the right: "##" over "#" gives a 2 x 2 mask with (1, 1) outside. An empty list gives a 0 x 0
  // mask.
  Mask m(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
      const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      m.Set(x, y, ch != '.' && ch != ' ');
    }
  }
  return m;
}

namespace {
// Which way a pixel next to the region `outside` faces: true when lit.
// The eight neighbours that lie outside vote with their offsets; a pixel
// whose outside lies above or to the left is lit. On a tie (outside both
// below-left or above-right) a pixel with few outside neighbours is on a
// slope and the horizontal side decides; one with many is the corner of a
// straight-sided shape, which is in shade as on classic buttons.
bool Lit(int x, int y, const std::function<bool(int, int)>& outside) {
  int sx = 0, sy = 0, n = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx || dy) && outside(x + dx, y + dy)) {
        sx += dx;
        sy += dy;
        ++n;
      }
    }
  }
  // On the top edge of a rectangle the three outside neighbours sum to (0, -3), so s = -3 and the
  // pixel is lit; on the bottom edge s = 3 and it is dark.
  const int s = sx + sy;
  if (s != 0) return s < 0;
  // The top-right corner of a rectangle has five outside neighbours summing to (2, -2): a tie with
  // n = 5, so dark. A lower-left slope with three, summing to (-2, 2), gets past this test and is
  // lit by the next.
  if (n > 3) return false;
  return sx <= 0;
}
}  // namespace

// The result is row by row, indexed y * width + x, which callers rely on. A filled 5 x 5 square
// gives 16 ring-1 pixels, 8 ring-2 pixels and one Face pixel in the middle.
std::vector<Bevel> BevelOf(const Mask& shape) {
  const int w = shape.Width(), h = shape.Height();
  std::vector<Bevel> out(static_cast<size_t>(w * h), Bevel::Outside);
  auto at = [&](int x, int y) -> Bevel& { return out[static_cast<size_t>(y * w + x)]; };
  // Mask::At is false beyond the box, so a shape that touches the border still gets its outline
  // there.
  auto isOut = [&](int x, int y) { return !shape.At(x, y); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!shape.At(x, y)) continue;
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = isOut(x + dx, y + dy);
      at(x, y) = edge ? (Lit(x, y, isOut) ? Bevel::Light1 : Bevel::Dark1) : Bevel::Face;
    }
  }
  // For the second ring the first one counts as outside too, so the same neighbour test and the
  // same Lit vote work one pixel further in.
  auto isOuter = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return true;
    const Bevel b = at(x, y);
    return b == Bevel::Outside || b == Bevel::Light1 || b == Bevel::Dark1;
  };
  // The second pass reads the classes in `out` and writes to this copy, so ring 1 is carried over
  // unchanged.
  std::vector<Bevel> second = out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (at(x, y) != Bevel::Face) continue;
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = isOuter(x + dx, y + dy);
      if (edge) second[static_cast<size_t>(y * w + x)] = Lit(x, y, isOuter) ? Bevel::Light2 : Bevel::Dark2;
    }
  }
  return second;
}

void PaintRaised(TBitmap* bmp, const Mask& shape, int dx, int dy) {
  const std::vector<Bevel> b = BevelOf(shape);
  TCanvas* c = bmp->Canvas();
  for (int y = 0; y < shape.Height(); ++y) {
    for (int x = 0; x < shape.Width(); ++x) {
      TColor col;
      switch (b[static_cast<size_t>(y * shape.Width() + x)]) {
        case Bevel::Outside: continue;
        case Bevel::Light1: col = clWhite; break;
        case Bevel::Dark1: col = clBlack; break;
        case Bevel::Dark2: col = clGray; break;
        // Light2 shares silver with Face, so the lit sides show one highlight ring while the
        // shaded sides show two rings, black and grey.
        default: col = clSilver; break;
      }
      c->SetPixel(x + dx, y + dy, col);
    }
  }
}

namespace {
// 3 x 5 glyphs, one string of 15 characters a glyph, row by row.
const std::map<char, const char*>& Glyphs() {
  // The adjacent literals join into one string. PixelText reads indices 0 to 14 without checking
  // the length, so a new glyph needs all fifteen characters.
  static const std::map<char, const char*> g = {
      {'0',
       "###"
       "#.#"
       "#.#"
       "#.#"
       "###"},
      {'1',
       ".#."
       "##."
       ".#."
       ".#."
       "###"},
      {'2',
       "##."
       "..#"
       ".#."
       "#.."
       "###"},
      {'3',
       "##."
       "..#"
       ".#."
       "..#"
       "##."},
      {'4',
       "#.#"
       "#.#"
       "###"
       "..#"
       "..#"},
      {'5',
       "###"
       "#.."
       "##."
       "..#"
       "##."},
      {'6',
       ".##"
       "#.."
       "###"
       "#.#"
       "###"},
      {'7',
       "###"
       "..#"
       ".#."
       ".#."
       ".#."},
      {'8',
       "###"
       "#.#"
       "###"
       "#.#"
       "###"},
      {'9',
       "###"
       "#.#"
       "###"
       "..#"
       "##."},
      {'A',
       ".#."
       "#.#"
       "###"
       "#.#"
       "#.#"},
      {'B',
       "##."
       "#.#"
       "##."
       "#.#"
       "##."},
      {'C',
       ".##"
       "#.."
       "#.."
       "#.."
       ".##"},
      {'D',
       "##."
       "#.#"
       "#.#"
       "#.#"
       "##."},
      {'E',
       "###"
       "#.."
       "##."
       "#.."
       "###"},
      {'F',
       "###"
       "#.."
       "##."
       "#.."
       "#.."},
      {'M',
       "#.#"
       "###"
       "###"
       "#.#"
       "#.#"},
      {'R',
       "##."
       "#.#"
       "##."
       "#.#"
       "#.#"},
      {'S',
       ".##"
       "#.."
       ".#."
       "..#"
       "##."},
      {'U',
       "#.#"
       "#.#"
       "#.#"
       "#.#"
       "###"},
      {'W',
       "#.#"
       "#.#"
       "###"
       "###"
       "#.#"},
      {'L',
       "#.."
       "#.."
       "#.."
       "#.."
       "###"},
      {' ',
       "..."
       "..."
       "..."
       "..."
       "..."},
  };
  return g;
}
}  // namespace

// Each character takes 3 columns plus a gap, less the gap after the last: two characters are 7
// wide. Empty text is handled apart, as the formula would give -1.
int PixelTextWidth(const std::string& text) { return text.empty() ? 0 : static_cast<int>(text.size()) * 4 - 1; }

int PixelText(TCanvas* c, int x, int y, const std::string& text, TColor color) {
  int cx = x;
  for (char ch : text) {
    auto it = Glyphs().find(ch);
    if (it != Glyphs().end()) {
      for (int i = 0; i < 15; ++i) {
        // The index unfolds to column i % 3 and row i / 3, so i = 7 is the middle pixel of the
        // glyph. Background pixels are not touched.
        if (it->second[i] == '#') c->SetPixel(cx + i % 3, y + i / 3, color);
      }
    }
    // A character without a glyph still advances, leaving a blank cell, so the drawn width agrees
    // with PixelTextWidth.
    cx += 4;
  }
  return PixelTextWidth(text);
}

namespace {
void SelectFont(TCanvas* c, const std::string& face, int pixelHeight, bool bold) {
  c->Font()->SetName(face);
  // A negative height asks for the character height without the internal leading; a positive one
  // would mean the whole cell and give smaller letters.
  c->Font()->SetHeight(-pixelHeight);
  c->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
}
}  // namespace

void FontText(TCanvas* c, int x, int y, const std::string& text, const std::string& face, int pixelHeight, bool bold,
              TColor color) {
  SelectFont(c, face, pixelHeight, bold);
  c->Font()->SetColor(color);
  // With a solid brush the text would be drawn on a filled box. The style is set to solid
  // afterwards, whatever it was before, so later fills work.
  c->Brush()->SetStyle(bsClear);
  c->TextOut(x, y, text);
  c->Brush()->SetStyle(bsSolid);
}

SIZE FontTextExtent(TCanvas* c, const std::string& text, const std::string& face, int pixelHeight, bool bold) {
  // Measures with the same font setup as FontText, so the extent can be used to centre that text.
  // The font stays selected on the canvas.
  SelectFont(c, face, pixelHeight, bold);
  return c->TextExtent(text);
}

}  // namespace resgen
