// TextOutA and GetTextExtentPoint32A: where the cell lands, what is painted
// in which colour, clipping, decorations and repeatability.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text/FontCache.h"
#include "text_support.h"

namespace {

using texttest::Font;
using texttest::kPaper;
using texttest::Surface;

// Draws short texts on small in-memory surfaces and reads the pixels back, or compares the sizes
// that the measuring calls report. Most expectations come from the font's own metrics or from a
// second surface drawn in a simpler way, so they hold for whatever shapes the glyphs have; the
// reference rendering instead pins exact hashes. Each test makes its own surfaces, but the font
// cache behind them is shared, so the test that lowers the glyph budget has to put it back.
const LOGFONTA kTahoma = Font("Tahoma", -11);
const LOGFONTA kTahomaBold = Font("Tahoma", -11, 700);

// Every pixel is either the paper or exactly one of the given colours.
void ExpectOnlyColours(const Surface& s, std::initializer_list<COLORREF> allowed) {
  // The comparison is exact, so a single blended edge pixel fails. The ASSERT leaves this helper
  // at the first bad pixel instead of reporting each one; the calling test carries on.
  for (COLORREF c : s.Pixels()) {
    bool ok = c == kPaper;
    for (COLORREF a : allowed) ok = ok || c == a;
    ASSERT_TRUE(ok) << std::hex << "unexpected colour 0x" << c << " (anti-aliasing?)";
  }
}

// With descends false the ink must end exactly on the baseline, so a new case needs a text without
// descenders and without round letters that overshoot at its size.
struct PlacementCase {
  const char* face;
  int height;
  int weight;
  const char* text;
  bool descends;  // the text has ink below the baseline
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.face << " " << c.height << " " << c.text; }

class TextOutPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The cell's top left is (x, y): ink starts at or right of x, at or below y,
// sits on the baseline y + ascent, and stays inside the cell rows.
TEST_P(TextOutPlacement, CellTopLeftAtXY) {
  const PlacementCase& c = GetParam();
  // InkBox sees just the pixels of the surface, so the surface must hold the whole text with room
  // around it; otherwise cut-off ink would pass for ink inside the cell.
  Surface s(160, 60, Font(c.face, c.height, c.weight));
  const TEXTMETRICA tm = s.Metrics();
  const int x = 17, y = 9;
  s.Out(x, y, c.text);
  const TRect ink = s.InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, x);
  // The allowance grows with the font: a cell height of 13 gives 13 / 8 = 1, so the ink may start
  // at 17, 18 or 19.
  EXPECT_LE(ink.Left, x + 1 + tm.tmHeight / 8) << "no more than a side bearing";
  EXPECT_LE(ink.Right, x + s.TextWidth(c.text) + 1);
  EXPECT_GE(ink.Top, y);
  EXPECT_LE(ink.Bottom, y + tm.tmHeight);
  if (c.descends) {
    // Bottom is exclusive. A value of y + tmAscent means that the last inked row lies directly
    // above the baseline, and a larger one means ink below it.
    EXPECT_GT(ink.Bottom, y + tm.tmAscent);
  } else {
    EXPECT_EQ(ink.Bottom, y + tm.tmAscent) << "glyphs stand on the baseline\n" << s.Art();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextOutPlacement,
    ::testing::Values(PlacementCase{"Tahoma", -11, 400, "HEX", false}, PlacementCase{"Tahoma", -11, 400, "gjpqy", true},
                      PlacementCase{"Tahoma", -11, 700, "VEX", false}, PlacementCase{"Tahoma", -20, 400, "Mode", false},
                      PlacementCase{"System", 16, 700, "USB", false},
                      PlacementCase{"MS Sans Serif", -11, 400, "AM", false},
                      PlacementCase{"MS Sans Serif", -11, 700, "FM", false},
                      PlacementCase{"Arial", -11, 400, "LSB", false}, PlacementCase{"Arial", -30, 700, "DRM", false},
                      PlacementCase{"Arial", -11, 400, "gap", true}));

// Paper, background and text get three different colours, so a filled cell would show up as
// background pixels. The final sum covers the whole surface, which also rules out blended pixels.
TEST(TextOut, TransparentLeavesTheCellAlone) {
  Surface s(80, 20, kTahoma);
  s.Clear(0x00FF00);
  SetBkMode(s.dc(), TRANSPARENT);
  SetBkColor(s.dc(), 0x0000FF);
  SetTextColor(s.dc(), 0x000000);
  s.Out(2, 2, "Vex");
  EXPECT_EQ(s.Count(0x0000FF), 0);
  EXPECT_GT(s.Count(0x000000), 10);
  EXPECT_EQ(s.Count(0x00FF00) + s.Count(0x000000), s.width() * s.height());
}

TEST(TextOut, OpaqueFillsExactlyTheCell) {
  Surface s(80, 24, kTahoma);
  SetBkMode(s.dc(), OPAQUE);
  SetBkColor(s.dc(), 0x00C0C0);
  SetTextColor(s.dc(), 0x800000);
  const int x = 5, y = 4;
  s.Out(x, y, "Vex 1");
  const int w = s.TextWidth("Vex 1"), h = s.Metrics().tmHeight;
  int ink = 0;
  for (int py = 0; py < s.height(); ++py) {
    for (int px = 0; px < s.width(); ++px) {
      // The cell is half open: with x = 5 it covers the columns 5 to 5 + w - 1. Pixels outside
      // must still be paper, so the fill may be neither too small nor too large.
      const bool inCell = px >= x && px < x + w && py >= y && py < y + h;
      const COLORREF c = s.At(px, py);
      if (inCell) {
        ASSERT_TRUE(c == 0x00C0C0 || c == 0x800000) << px << "," << py;
        ink += c == 0x800000;
      } else {
        ASSERT_EQ(c, kPaper) << px << "," << py;
      }
    }
  }
  EXPECT_GT(ink, 10);
}

// The text colour's low 24 bits go to the pixels as they stand; the DC's
// ROP2 mode does not apply to text.
TEST(TextOut, GlyphsInTheTextColourOnly) {
  // On white paper an applied R2_XORPEN would give 0xFFFFFF ^ 0x123456 = 0xEDCBA9, and R2_NOT
  // would give black; both would fail the colour check.
  for (int rop : {R2_COPYPEN, R2_XORPEN, R2_NOT}) {
    Surface s(90, 20, kTahomaBold);
    SetROP2(s.dc(), rop);
    SetTextColor(s.dc(), 0xFF123456);
    s.Out(1, 1, "Colour");
    ExpectOnlyColours(s, {0x123456});
    EXPECT_GT(s.Count(0x123456), 20) << "rop " << rop;
  }
}

TEST(TextOut, ScalableFontsRenderWithoutGreys) {
  // The list mixes sizes, weights and slants, since slanted and curved outlines are where
  // smoothing would leave greys.
  for (const LOGFONTA& lf :
       {Font("Arial", -11), Font("Arial", -37, 700, true), Font("Tahoma", -11, 400, true), Font("Tahoma", -25)}) {
    Surface s(200, 50, lf);
    SetTextColor(s.dc(), 0x000000);
    s.Out(0, 0, "Ag%&@");
    ExpectOnlyColours(s, {0x000000});
  }
}

TEST(TextOut, ClippedToTheClipRectangle) {
  Surface whole(80, 20, kTahoma), clipped(80, 20, kTahoma);
  whole.Out(3, 2, "Clipping");
  const TRect clip{10, 5, 30, 11};
  // The text goes to the same place on both surfaces, so the test shows that clipping removes
  // pixels without moving the others. Right and bottom are exclusive for IntersectClipRect, and
  // the comparison needs Contains to treat them the same way.
  IntersectClipRect(clipped.dc(), clip.Left, clip.Top, clip.Right, clip.Bottom);
  clipped.Out(3, 2, "Clipping");
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 80; ++x) {
      const COLORREF want = clip.Contains({x, y}) ? whole.At(x, y) : kPaper;
      ASSERT_EQ(clipped.At(x, y), want) << x << "," << y;
    }
  }
}

TEST(TextOut, FollowsTheDcTranslation) {
  Surface plain(80, 30, kTahoma), moved(80, 30, kTahoma);
  plain.Out(12, 9, "Org");
  // The offset is viewport origin minus window origin: 10 - 3 = 7 and 4 - 1 = 3. Logical (5, 6)
  // thus lands at (12, 9), where the plain surface has its text.
  SetViewportOrgEx(moved.dc(), 10, 4, nullptr);
  SetWindowOrgEx(moved.dc(), 3, 1, nullptr);  // logical (x, y) lands at (x + 7, y + 3)
  moved.Out(5, 6, "Org");
  EXPECT_EQ(moved.Pixels(), plain.Pixels());
}

TEST(TextOut, PartlyOutsideTheSurface) {
  Surface whole(60, 20, kTahoma), shifted(60, 20, kTahoma);
  whole.Out(0, 0, "Edge");
  shifted.Out(-4, -3, "Edge");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      // Pixel (0, 0) of the shifted surface shows (4, 3) of the whole one. The bounds keep the
      // reads inside that surface, and past them paper is expected, so "Edge" has to fit
      // completely into 60 x 20.
      const COLORREF want = (x + 4 < 60 && y + 3 < 20) ? whole.At(x + 4, y + 3) : kPaper;
      ASSERT_EQ(shifted.At(x, y), want) << x << "," << y;
    }
}

TEST(TextOut, UnderlineAndStrikeOutAreFullWidthRows) {
  for (const char* face : {"Tahoma", "MS Sans Serif", "Arial", "System"}) {
    SCOPED_TRACE(face);
    const int x = 4, y = 3;
    Surface plain(100, 30, Font(face, -11));
    // The space matters: it shows that the lines run on between the glyphs.
    plain.Out(x, y, "a b");
    Surface under(100, 30, Font(face, -11, 400, false, true));
    under.Out(x, y, "a b");
    Surface strike(100, 30, Font(face, -11, 400, false, false, true));
    strike.Out(x, y, "a b");
    const int w = plain.TextWidth("a b");
    const fontcache::FontMetrics m = fontcache::GetMetrics(Font(face, -11));
    const int baseline = y + m.ascent;

    // The offsets count from the baseline with positive values downwards, so the underline has an
    // offset of zero or more and the strike-out a negative one. The metrics are those of the
    // undecorated font, which means decorations must not change them.
    const int uRow = baseline + m.underlineTop;
    EXPECT_GE(m.underlineTop, 0);
    EXPECT_LE(m.underlineTop + m.underlineThickness, m.descent) << "the underline stays in the cell";
    const int sRow = baseline + m.strikeOutTop;
    EXPECT_LT(m.strikeOutTop, 0) << "the strike-out is above the baseline";
    EXPECT_GT(sRow, y);
    for (int px = 0; px < 100; ++px) {
      const bool inText = px >= x && px < x + w;
      // Comparing the two conditions for equality checks both directions: no gap within the text's
      // width and no line pixel beyond it.
      EXPECT_EQ(under.At(px, uRow) == 0, inText) << px;
      EXPECT_EQ(strike.At(px, sRow) == 0, inText) << px;
    }
    // Apart from their line, the decorated texts are the plain text.
    for (int py = 0; py < 30; ++py)
      for (int px = 0; px < 100; ++px) {
        // Only the rows of the line itself are left out. Any other difference would mean that the
        // decoration moved or altered the glyphs.
        if (py < uRow || py >= uRow + m.underlineThickness) {
          ASSERT_EQ(under.At(px, py), plain.At(px, py));
        }
        if (py < sRow || py >= sRow + m.strikeOutThickness) {
          ASSERT_EQ(strike.At(px, py), plain.At(px, py));
        }
      }
  }
}

TEST(TextOut, SameTextSamePixels) {
  for (const LOGFONTA& lf : {kTahoma, kTahomaBold, Font("Arial", -13, 400, true), Font("System", 16)}) {
    // The second drawing can meet shapes that the first left in the font cache, so a reused shape
    // must give the same pixels as a fresh one.
    Surface a(200, 30, lf), b(200, 30, lf);
    a.Out(3, 3, "The quick brown fox 0123456789");
    b.Out(3, 3, "The quick brown fox 0123456789");
    EXPECT_EQ(a.Pixels(), b.Pixels());
    EXPECT_EQ(a.Hash(), b.Hash());
  }
}

// A reference rendering of the 8-point Tahoma, regular and bold. At 11 pixels
// both come from the bitmap strikes embedded in the font files, so these
// pixels depend on the files alone, not on the rasteriser or hinter.
TEST(TextOut, ReferenceRenderingOfTahoma8) {
  const std::string text = "S-meter 14.200 MHz USB";
  // The hash runs over the whole surface, paper included. Changing the size, position, colours or
  // text therefore changes the expected values too.
  Surface regular(160, 16, kTahoma), bold(160, 16, kTahomaBold);
  regular.Out(1, 1, text);
  bold.Out(1, 1, text);
  EXPECT_EQ(regular.Hash(), 0xa0188adb1c9b8a80ull) << regular.Art();
  EXPECT_EQ(bold.Hash(), 0x2a2f17ee1ed28f6eull) << bold.Art();
}

TEST(TextOut, Windows1252Characters) {
  // The characters are drawn at the same spot on equal surfaces, so any difference in the pixels
  // comes from the glyph alone.
  Surface euro(30, 20, kTahoma), notdef(30, 20, kTahoma), other(30, 20, kTahoma);
  euro.Out(1, 1, "\x80");
  notdef.Out(1, 1, "\x81");  // undefined in the code page: the missing-glyph box
  other.Out(1, 1, "\x8D");   // also undefined
  EXPECT_GT(euro.Count(0), 5);
  EXPECT_GT(notdef.Count(0), 5) << "a missing glyph still draws its box";
  EXPECT_NE(euro.Pixels(), notdef.Pixels());
  EXPECT_EQ(notdef.Pixels(), other.Pixels());
  // The quotes of 0x93/0x94 are glyphs of the font, not boxes.
  Surface quote(30, 20, kTahoma);
  quote.Out(1, 1, "\x93");
  EXPECT_NE(quote.Pixels(), notdef.Pixels());
}

TEST(TextOut, ExtentIsAdvanceSumByCellHeight) {
  // Measuring does not draw, so the surface may be smaller than the text.
  Surface s(10, 10, kTahoma);
  const TEXTMETRICA tm = s.Metrics();
  SIZE sz;
  ASSERT_EQ(GetTextExtentPoint32A(s.dc(), "Vex", 3, &sz), 1);
  // Extents add up character by character, without kerning. The glyph budget test relies on this
  // when it places characters one at a time.
  EXPECT_EQ(sz.cx, s.TextWidth("V") + s.TextWidth("e") + s.TextWidth("x"));
  EXPECT_EQ(sz.cy, tm.tmHeight);
  // An empty text has no width but keeps the full cell height.
  ASSERT_EQ(GetTextExtentPoint32A(s.dc(), "", 0, &sz), 1);
  EXPECT_EQ(sz.cx, 0);
  EXPECT_EQ(sz.cy, tm.tmHeight);
  ASSERT_EQ(GetTextExtentPoint32A(s.dc(), "Vex", 2, &sz), 1);
  EXPECT_EQ(sz.cx, s.TextWidth("Ve")) << "the count limits the text";
}

TEST(TextOut, BadArguments) {
  Surface s(40, 20, kTahoma);
  SIZE sz{-1, -1};
  TEXTMETRICA tm;
  EXPECT_EQ(TextOutA(nullptr, 0, 0, "x", 1), 0);
  EXPECT_EQ(TextOutA(s.dc(), 0, 0, nullptr, 1), 0);
  EXPECT_EQ(TextOutA(s.dc(), 0, 0, "x", -1), 0);
  // A count of zero is valid and succeeds without drawing, unlike the negative count before it.
  EXPECT_EQ(TextOutA(s.dc(), 0, 0, "x", 0), 1);
  EXPECT_EQ(s.Count(kPaper), 40 * 20) << "nothing was drawn";
  EXPECT_EQ(GetTextExtentPoint32A(nullptr, "x", 1, &sz), 0);
  EXPECT_EQ(GetTextExtentPoint32A(s.dc(), nullptr, 1, &sz), 0);
  EXPECT_EQ(GetTextExtentPoint32A(s.dc(), "x", -1, &sz), 0);
  EXPECT_EQ(GetTextExtentPoint32A(s.dc(), "x", 1, nullptr), 0);
  EXPECT_EQ(GetTextMetricsA(nullptr, &tm), 0);
  EXPECT_EQ(GetTextMetricsA(s.dc(), nullptr), 0);
  // A handle that was valid once must be refused after DeleteDC, just like a null one.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  EXPECT_EQ(TextOutA(gone, 0, 0, "x", 1), 0);
}

TEST(TextOut, ExtremeCoordinatesAndSizes) {
  Surface s(40, 20, kTahoma);
  const std::string text(1000, 'W');
  // Near the ends of the int range, adding the width of 1000 letters or the cell height to the
  // position would overflow. 39 and 19 are the last column and row, where the text begins just
  // inside the surface. Text that misses the surface still counts as success.
  for (int x : {INT_MIN, INT_MIN / 2, -100000, 39, INT_MAX / 2, INT_MAX}) {
    for (int y : {INT_MIN, -5, 19, INT_MAX}) {
      // The opaque mode adds the cell rectangle, whose right and bottom edges have to survive the
      // same coordinates.
      SetBkMode(s.dc(), OPAQUE);
      EXPECT_EQ(TextOutA(s.dc(), x, y, text.data(), static_cast<int>(text.size())), 1);
    }
  }
  // INT_MIN has no positive counterpart in an int, so the usual step of negating a negative height
  // would overflow here.
  s.Select(Font("Arial", INT_MIN, 700, true, true, true, INT_MIN));
  EXPECT_EQ(TextOutA(s.dc(), -500, -500, "Big", 3), 1);
  EXPECT_GT(s.TextWidth(text), 0);
  s.Select(Font("Tahoma", -1));
  EXPECT_EQ(TextOutA(s.dc(), 0, 0, "tiny", 4), 1);
}

TEST(TextOut, WideTextMeasuresWithoutOverflow) {
  Surface s(10, 10, Font("Arial", -2048));
  // An advance of 1074 pixels or more per letter takes two million of them past INT32_MAX: 1074 *
  // 2,000,000 = 2,148,000,000.
  const std::string text(2000000, 'W');
  SIZE sz;
  ASSERT_EQ(GetTextExtentPoint32A(s.dc(), text.data(), static_cast<int>(text.size()), &sz), 1);
  EXPECT_EQ(sz.cx, INT32_MAX) << "the extent saturates";
}

// The picture keys' caption font: 8-point bold Tahoma, then the same with
// lfWidth set to the average width that font reports.
TEST(TextOut, KeyCaptionFont) {
  LOGFONTA lf = Font("Tahoma", -11, 700);
  Surface s(39, 22, lf);
  const TEXTMETRICA first = s.Metrics();
  const int pt = 106;
  lf.lfWidth =
      static_cast<LONG>(first.tmAveCharWidth * pt / pt + 0.5);  // NOLINT(bugprone-incorrect-roundings): positive
  EXPECT_EQ(lf.lfWidth, 8);
  s.Select(lf);
  const TEXTMETRICA tm = s.Metrics();
  EXPECT_EQ(tm.tmAveCharWidth, lf.lfWidth);
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmWeight, 700);
  const int w = s.TextWidth("Vex");
  EXPECT_GE(w, 15);
  EXPECT_LE(w, 3 * tm.tmMaxCharWidth);
  SetTextColor(s.dc(), 0xFFFFFF);
  s.Clear(0x000000);
  const int x = (39 - 3 * 7) / 2;  // as the key centres with the System font's average width
  s.Out(x, 6, "Vex");
  const TRect ink = s.InkBox(0x000000);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Top, 6);
  EXPECT_EQ(ink.Bottom, 6 + tm.tmAscent);
  EXPECT_GE(ink.Left, x);
  EXPECT_LE(ink.Right, 39);
  EXPECT_EQ(s.Count(0xFFFFFF) + s.Count(0x000000), 39 * 22) << s.Art(0xFFFFFF);
}

}  // namespace

namespace {

// With a small glyph budget the cache drops shapes as it goes; what is drawn
// stays the same as with every shape kept.
TEST(TextOut, GlyphBudgetDropsAndRemakesShapes) {
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
  const LOGFONTA lf = Font("Arial", -40, 700, true);
  // Drawn before the budget is lowered, as the picture to compare with.
  Surface before(900, 60, lf);
  before.Out(2, 2, text);
  fontcache::SetGlyphBudget(4096);
  size_t most = 0;
  Surface during(900, 60, lf);
  // The later rounds ask again for shapes that may have been dropped in the earlier ones, so
  // shapes are remade as well as made.
  for (int round = 0; round < 3; ++round) {
    // Without clearing, ink from an earlier round could hide a glyph that is missing or wrong in a
    // later one.
    during.Clear(kPaper);
    for (size_t i = 0; i < text.size(); ++i) {
      // One character at a time at its place: each call may add one shape.
      during.Out(2 + during.TextWidth(text.substr(0, i)), 2, text.substr(i, 1));
      // Sampled after each character, since a peak between two longer calls would go unnoticed.
      most = std::max(most, fontcache::Stats().glyphBytes);
    }
  }
  // The budget belongs to the shared cache and not to the surface, so it is restored before the
  // checks and for the tests that follow.
  fontcache::SetGlyphBudget(fontcache::kDefaultGlyphBudget);
  // The total may pass the budget by the shape just added, for which 64 KB are allowed: 4096 +
  // 65536 = 69632 bytes.
  EXPECT_LT(most, size_t{4096} + 64 * 1024) << "no more than the budget and one glyph";
  // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from listing the values of two vectors of
  // 54,000 pixels; the picture is printed as text.
  EXPECT_TRUE(during.Pixels() == before.Pixels()) << during.Art();
}

}  // namespace
