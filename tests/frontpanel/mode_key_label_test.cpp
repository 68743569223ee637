// The mode keys' labels are legible: ECSS's two S are S, not 5. The key's
// picture comes from the package module; its label's glyphs are cut apart
// at the blank columns and set against an S and a 5 drawn in the labels'
// font (DejaVu Sans, bold, 10 pixels): each S of the key is the drawn S,
// and that S and a 5 differ in enough pixels to be told apart at a glance
// (the old face's, Tahoma's, differed in 5: its S had a 5's square lower
// half). Every label stays clear of the lamp.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "vcl/Graphics.h"

namespace {

// A glyph: its ink (the label's yellow) as rows of '#' and '.', cut to its
// bounding box.
using Glyph = std::vector<std::string>;

bool Ink(TColor c) {
  const auto v = static_cast<COLORREF>(c);
  return GetRValue(v) > 200 && GetGValue(v) > 180 && GetBValue(v) < 80;
}

// The glyphs of the ink in columns [x0, x1), left to right, split at
// columns without ink.
std::vector<Glyph> Glyphs(TBitmap& b, int x0, int x1) {
  std::vector<Glyph> out;
  int x = x0;
  while (x < x1) {
    auto inked = [&](int col) {
      for (int y = 0; y < b.Height(); ++y)
        if (Ink(b.GetPixelColor(col, y))) return true;
      return false;
    };
    while (x < x1 && !inked(x)) ++x;
    const int start = x;
    while (x < x1 && inked(x)) ++x;
    if (start == x) break;
    int top = b.Height(), bottom = -1;
    for (int y = 0; y < b.Height(); ++y)
      for (int col = start; col < x; ++col)
        if (Ink(b.GetPixelColor(col, y))) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    Glyph g;
    for (int y = top; y <= bottom; ++y) {
      std::string row;
      for (int col = start; col < x; ++col) row += Ink(b.GetPixelColor(col, y)) ? '#' : '.';
      g.push_back(row);
    }
    out.push_back(g);
  }
  return out;
}

// `text` drawn as resgen draws the labels, in the label's yellow on grey.
Glyph Drawn(const std::string& text, const std::string& face, int px) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(40, 26);
  b.Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(60, 60, 60)));
  b.Canvas()->FillRect(TRect{0, 0, 40, 26});
  b.Canvas()->Font()->SetName(face);
  b.Canvas()->Font()->SetHeight(-px);
  b.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
  b.Canvas()->Font()->SetColor(static_cast<TColor>(RGB(255, 236, 0)));
  b.Canvas()->Brush()->SetStyle(bsClear);
  b.Canvas()->TextOut(4, 6, text);
  const std::vector<Glyph> g = Glyphs(b, 0, 40);
  return g.size() == 1 ? g[0] : Glyph{};
}

// Pixels in which two glyphs differ, laid over each other at their top left.
int Difference(const Glyph& a, const Glyph& b) {
  int n = 0;
  const size_t rows = std::max(a.size(), b.size());
  for (size_t y = 0; y < rows; ++y) {
    const std::string ra = y < a.size() ? a[y] : "", rb = y < b.size() ? b[y] : "";
    for (size_t x = 0; x < std::max(ra.size(), rb.size()); ++x)
      n += (x < ra.size() && ra[x] == '#') != (x < rb.size() && rb[x] == '#');
  }
  return n;
}

std::string Show(const Glyph& g) {
  std::string s;
  for (const std::string& row : g) s += row + "\n";
  return s;
}

constexpr const char* kLabelFace = "DejaVu Sans";
constexpr int kLabelPixels = 10;

TEST(ModeKeyLabel, EcssReadsEcssNotEc55) {
  TBitmap key;
  key.LoadFromResourceName(zudadaru::Instance(), "ECSSON");
  const std::vector<Glyph> glyphs = Glyphs(key, 0, 36);  // the lamp starts at 37
  ASSERT_EQ(glyphs.size(), 4u);
  const Glyph s = Drawn("S", kLabelFace, kLabelPixels), five = Drawn("5", kLabelFace, kLabelPixels);
  ASSERT_FALSE(s.empty());
  ASSERT_FALSE(five.empty());
  EXPECT_EQ(glyphs[2], glyphs[3]) << Show(glyphs[2]) << "\n" << Show(glyphs[3]);
  EXPECT_EQ(glyphs[2], s) << "the key's S:\n" << Show(glyphs[2]) << "drawn S:\n" << Show(s);
  EXPECT_GE(Difference(s, five), 10) << Show(s) << "\n" << Show(five);
  // The fault itself, as the old face drew it.
  EXPECT_LE(Difference(Drawn("S", "Tahoma", 11), Drawn("5", "Tahoma", 11)), 6);
}

TEST(ModeKeyLabel, LabelsStayLeftOfTheLamp) {
  for (const char* mode : {"AM", "ECSS", "FM", "LSB", "USB", "CW", "DRM"}) {
    SCOPED_TRACE(mode);
    TBitmap key;
    key.LoadFromResourceName(zudadaru::Instance(), std::string(mode) + "ON");
    EXPECT_FALSE(Glyphs(key, 0, 35).empty());
    EXPECT_TRUE(Glyphs(key, 35, 51).empty()) << "the label's ink reaches the lamp";
  }
}

}  // namespace
