// DrawTextA: each case's picture must equal the same text placed by hand
// with TextOutA, and its return value and DT_CALCRECT rectangle must match.
// A monospaced font keeps the expected positions easy to state.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "text/FontCache.h"
#include "text_support.h"

namespace {

using texttest::Font;
using texttest::kPaper;
using texttest::Surface;

// Every picture in this file is drawn with this one font, so hand-placed and DrawTextA output can
// be compared pixel by pixel. The negative height asks for a character height of 11 pixels, not a
// cell height.
const LOGFONTA kMono = Font("DejaVu Sans Mono", -11);

// Sizes the cases are written in.
struct Geometry {
  int adv = 0;  // advance of every character of the monospaced font
  int h = 0;    // cell height
  int avg = 0;  // average character width (tab stops are 8 of these)
};

// Reads the sizes from the selected font at run time, so the tables state positions as formulas
// and not as pixel numbers tied to one font build. The 4 by 4 surface is enough because nothing is
// drawn on it. The width of "M" can stand for every character only because the font is monospaced.
Geometry MonoGeometry() {
  Surface s(4, 4, kMono);
  Geometry g;
  g.adv = s.TextWidth("M");
  g.h = s.Metrics().tmHeight;
  g.avg = s.Metrics().tmAveCharWidth;
  return g;
}

// One run of expected text and its top left corner. The text is what should appear on screen, so
// prefix ampersands are already removed, and underline counts characters in that shown text. The
// default of -1 means no underline.
struct Piece {
  std::string text;
  int x, y;
  int underline = -1;  // index of a character underlined on its own
};

// One row of the drawing table. The expectations are functions because the table is built when the
// tests are registered, while the geometry is measured later inside the running test.
struct DrawCase {
  const char* name;
  std::string text;
  UINT format;
  // The rectangle and the expected pieces and return value, from the geometry.
  std::function<TRect(const Geometry&)> rect;
  std::function<std::vector<Piece>(const Geometry&)> pieces;
  std::function<int(const Geometry&)> result;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

// Draws the expected picture. The underline starts after the width of the characters before it and
// is as wide as its own character: for "Exit" with index 1 and a cell of 7, it runs from x + 7 up
// to but not including x + 14. Its rows count down from the baseline, which lies at y + ascent,
// and use black like the text.
void Paint(const Surface& s, const std::vector<Piece>& pieces) {
  const fontcache::FontMetrics m = fontcache::GetMetrics(kMono);
  for (const Piece& p : pieces) {
    s.Out(p.x, p.y, p.text);
    if (p.underline >= 0) {
      const int x0 = p.x + s.TextWidth(p.text.substr(0, static_cast<size_t>(p.underline)));
      const int w = s.TextWidth(p.text.substr(static_cast<size_t>(p.underline), 1));
      for (int r = 0; r < m.underlineThickness; ++r)
        for (int x = x0; x < x0 + w; ++x) SetPixel(s.dc(), x, p.y + m.ascent + m.underlineTop + r, 0);
    }
  }
}

class TextDrawTextCases : public ::testing::TestWithParam<DrawCase> {};

// Draws the same case twice on surfaces of equal size and font, once through DrawTextA and once
// through Paint. A new case only needs a new table row.
TEST_P(TextDrawTextCases, MatchesHandPlacedText) {
  const DrawCase& c = GetParam();
  const Geometry g = MonoGeometry();
  // With an advance of zero, all the formulas in cells would collapse to the same position and the
  // comparison would prove little, so the test stops here.
  ASSERT_GT(g.adv, 0);
  Surface got(200, 80, kMono), want(200, 80, kMono);
  TRect r = c.rect(g);
  const TRect before = r;
  const int ret = DrawTextA(got.dc(), c.text.data(), static_cast<int>(c.text.size()), &r, c.format);
  EXPECT_EQ(r, before) << "only DT_CALCRECT changes the rectangle";
  EXPECT_EQ(ret, c.result(g));
  Paint(want, c.pieces(g));
  // Comparing inside EXPECT_TRUE makes a failure show the two pictures and not a dump of the pixel
  // data.
  EXPECT_TRUE(got.Pixels() == want.Pixels()) << "got\n" << got.Art() << "want\n" << want.Art();
}

// The lambdas in the tables leave their return type to be deduced, which is not possible from a
// bare braced list, so they need a call that returns a TRect.
TRect Box(int l, int t, int r, int b) { return {l, t, r, b}; }

INSTANTIATE_TEST_SUITE_P(
    Table, TextDrawTextCases,
    ::testing::Values(
        DrawCase{"LeftTop", "Mode", DT_LEFT | DT_TOP, [](auto&) { return Box(5, 4, 150, 60); },
                 [](auto&) {
                   return std::vector<Piece>{{"Mode", 5, 4}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"Center", "Mode", DT_CENTER, [](auto&) { return Box(0, 0, 101, 60); },
                 [](auto& g) {
                   // The width of 101 is odd and four cells are always even, so the division
                   // always has a remainder and the case pins the rounding. With a cell of 7, 73 /
                   // 2 gives 36, leaving the spare pixel on the right.
                   return std::vector<Piece>{{"Mode", (101 - 4 * g.adv) / 2, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"Right", "Mode", DT_RIGHT, [](auto&) { return Box(10, 3, 101, 60); },
                 [](auto& g) {
                   // The right edge is exclusive: the last cell ends at 101 and the first starts
                   // four cells before it.
                   return std::vector<Piece>{{"Mode", 101 - 4 * g.adv, 3}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"CenterWiderThanRect", "Frequency", DT_CENTER | DT_NOCLIP,
                 [](auto& g) { return Box(60, 0, 60 + 3 * g.adv, 60); },
                 [](auto& g) {
                   // Text wider than the rectangle gets a negative offset and sticks out equally
                   // on both sides. Here it is -6 cells / 2, so with a cell of 7 the text starts
                   // at 60 - 21 = 39. DT_NOCLIP keeps the overhang visible for the comparison.
                   return std::vector<Piece>{{"Frequency", 60 + (3 * g.adv - 9 * g.adv) / 2, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"VCenterSingleLine", "Mode", DT_SINGLELINE | DT_VCENTER, [](auto&) { return Box(0, 2, 100, 43); },
                 [](auto& g) {
                   // The rectangle is 43 - 2 = 41 high. With a cell height of 13 the text starts
                   // at 2 + 14 = 16, and the return value is 14 + 13 = 27: the distance from the
                   // top of the rectangle to the bottom of the text, not just the line height.
                   return std::vector<Piece>{{"Mode", 0, 2 + (41 - g.h) / 2}};
                 },
                 [](auto& g) { return (41 - g.h) / 2 + g.h; }},
        DrawCase{"BottomSingleLine", "Mode", DT_SINGLELINE | DT_BOTTOM, [](auto&) { return Box(0, 2, 100, 43); },
                 [](auto& g) {
                   // The text ends at the bottom edge, so the returned distance from the top is
                   // the full rectangle height, 43 - 2 = 41, whatever the font height.
                   return std::vector<Piece>{{"Mode", 0, 43 - g.h}};
                 },
                 [](auto&) { return 41; }},
        DrawCase{"CenterBothWays", "AM", DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                 [](auto&) { return Box(0, 0, 100, 40); },
                 [](auto& g) {
                   return std::vector<Piece>{{"AM", (100 - 2 * g.adv) / 2, (40 - g.h) / 2}};
                 },
                 [](auto& g) { return (40 - g.h) / 2 + g.h; }},
        DrawCase{"VCenterNeedsSingleLine", "Mode", DT_VCENTER, [](auto&) { return Box(0, 0, 100, 41); },
                 [](auto&) {
                   // Without DT_SINGLELINE the vertical centring flag has no effect: the text
                   // stays at the top and the result is the plain line height.
                   return std::vector<Piece>{{"Mode", 0, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"LineBreaks", "AM\nFM\r\nUSB\rCW", DT_LEFT, [](auto&) { return Box(1, 1, 150, 79); },
                 [](auto& g) {
                   // Each of the three break forms ends one line. The pair \r\n counts once; if it
                   // counted twice, "USB" would move down a line and the result would be five
                   // heights.
                   return std::vector<Piece>{
                       {"AM", 1, 1}, {"FM", 1, 1 + g.h}, {"USB", 1, 1 + 2 * g.h}, {"CW", 1, 1 + 3 * g.h}};
                 },
                 [](auto& g) { return 4 * g.h; }},
        DrawCase{"LinesCentred", "AM\nUSB", DT_CENTER, [](auto&) { return Box(0, 0, 100, 79); },
                 [](auto& g) {
                   // Each line is centred by its own width, so the shorter line starts further
                   // right. The block is not centred as a whole.
                   return std::vector<Piece>{{"AM", (100 - 2 * g.adv) / 2, 0}, {"USB", (100 - 3 * g.adv) / 2, g.h}};
                 },
                 [](auto& g) { return 2 * g.h; }},
        DrawCase{"SingleLineKeepsBreakCharacters", "a\nb", DT_SINGLELINE, [](auto&) { return Box(0, 0, 150, 79); },
                 [](auto&) {
                   // The expected piece holds the same break character, so it must reach the
                   // output just as TextOutA would show it, without starting a new line.
                   return std::vector<Piece>{{"a\nb", 0, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"WordBreak", "one two three", DT_WORDBREAK, [](auto& g) { return Box(2, 0, 2 + 8 * g.adv, 79); },
                 [](auto& g) {
                   // Eight cells hold "one two", which takes 7, but not the 13 cells of the whole
                   // text. The space at the break is dropped, so "three" starts exactly at the
                   // left edge.
                   return std::vector<Piece>{{"one two", 2, 0}, {"three", 2, g.h}};
                 },
                 [](auto& g) { return 2 * g.h; }},
        DrawCase{"WordBreakCentred", "one two three", DT_WORDBREAK | DT_CENTER,
                 [](auto& g) { return Box(0, 0, 8 * g.adv, 79); },
                 [](auto& g) {
                   // The dropped space must not count when centring: the first line is 7 cells
                   // wide, not 8, and so starts half a cell in.
                   return std::vector<Piece>{{"one two", (8 * g.adv - 7 * g.adv) / 2, 0},
                                             {"three", (8 * g.adv - 5 * g.adv) / 2, g.h}};
                 },
                 [](auto& g) { return 2 * g.h; }},
        DrawCase{"LongWordBreaksWhereItMust", "abcdefghij", DT_WORDBREAK,
                 [](auto& g) { return Box(0, 0, 4 * g.adv, 79); },
                 [](auto& g) {
                   // A word too long for a line is cut by characters, as many as fit each time:
                   // ten characters in four cells give 4, 4 and 2.
                   return std::vector<Piece>{{"abcd", 0, 0}, {"efgh", 0, g.h}, {"ij", 0, 2 * g.h}};
                 },
                 [](auto& g) { return 3 * g.h; }},
        DrawCase{"NoWordBreakNoWrap", "one two three", DT_LEFT | DT_NOCLIP,
                 [](auto& g) { return Box(0, 0, 4 * g.adv, 79); },
                 [](auto&) {
                   // The text needs 13 cells and the rectangle has 4. Only DT_WORDBREAK wraps, so
                   // it stays on one line, and DT_NOCLIP lets all of it show.
                   return std::vector<Piece>{{"one two three", 0, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"ExpandTabs", "a\tb\tc", DT_EXPANDTABS, [](auto&) { return Box(3, 0, 200, 79); },
                 [](auto& g) {
                   // Tab stops are measured from the left edge of the rectangle, not from the end
                   // of the text before them. With an average width of 7 the pieces start at 3, 3
                   // + 56 = 59 and 3 + 112 = 115.
                   return std::vector<Piece>{{"a", 3, 0}, {"b", 3 + 8 * g.avg, 0}, {"c", 3 + 16 * g.avg, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"TabWithoutExpandTabs", "a\tb", DT_LEFT, [](auto&) { return Box(3, 0, 200, 79); },
                 [](auto&) {
                   // Without DT_EXPANDTABS the tab is passed on as an ordinary character, so the
                   // expected piece keeps it.
                   return std::vector<Piece>{{"a\tb", 3, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"Prefix", "&File", DT_LEFT, [](auto&) { return Box(4, 2, 200, 79); },
                 [](auto&) {
                   return std::vector<Piece>{{"File", 4, 2, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"PrefixInside", "E&xit", DT_LEFT, [](auto&) { return Box(4, 2, 200, 79); },
                 [](auto&) {
                   // The underline index is 1 because it counts in "Exit", after the ampersand has
                   // been taken out.
                   return std::vector<Piece>{{"Exit", 4, 2, 1}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"DoubleAmpersand", "R&&D", DT_LEFT, [](auto&) { return Box(0, 0, 200, 79); },
                 [](auto&) {
                   // A doubled ampersand shows a single one and underlines nothing.
                   return std::vector<Piece>{{"R&D", 0, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"NoPrefix", "R&&D &x", DT_NOPREFIX, [](auto&) { return Box(0, 0, 200, 79); },
                 [](auto&) {
                   return std::vector<Piece>{{"R&&D &x", 0, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"PrefixCentredMeasuresShownText", "&Mode", DT_CENTER, [](auto&) { return Box(0, 0, 101, 79); },
                 [](auto& g) {
                   // Centring uses the four shown characters. Counting the ampersand would shift
                   // the text half a cell to the left.
                   return std::vector<Piece>{{"Mode", (101 - 4 * g.adv) / 2, 0, 0}};
                 },
                 [](auto& g) { return g.h; }},
        DrawCase{"LabelFormat", "Signal\tlevel high", DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER,
                 [](auto& g) { return Box(0, 0, 8 * g.avg + 6 * g.adv, 79); },
                 [](auto& g) {
                   // "Signal", a tab to 8 averages, "level" would end at 8 avg + 5 adv: it fits; "high" wraps.
                   const int w = 8 * g.avg + 6 * g.adv;
                   // The first line is one cell narrower than the rectangle, so it starts half a
                   // cell in. Its tab stop moves with it: "level" lies 8 averages after the start
                   // of the centred line, not after the left edge of the rectangle.
                   const int first = 8 * g.avg + 5 * g.adv;
                   return std::vector<Piece>{{"Signal", (w - first) / 2, 0},
                                             {"level", (w - first) / 2 + 8 * g.avg, 0},
                                             {"high", (w - 4 * g.adv) / 2, g.h}};
                 },
                 [](auto& g) { return 2 * g.h; }},
        DrawCase{"Empty", "", DT_LEFT, [](auto&) { return Box(0, 0, 100, 79); },
                 [](auto&) { return std::vector<Piece>{}; }, [](auto&) { return 0; }}),
    [](const ::testing::TestParamInfo<DrawCase>& param) { return std::string(param.param.name); });

// One row of the measuring table: the rectangle passed in and the one expected back. There is no
// expected return value, since the test takes it from the height of the result.
struct CalcCase {
  const char* name;
  std::string text;
  UINT format;
  std::function<TRect(const Geometry&)> in;
  std::function<TRect(const Geometry&)> out;
};

void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class TextCalcRect : public ::testing::TestWithParam<CalcCase> {};

// DT_CALCRECT is added here, so the rows list only the other format flags. Counting the paper
// pixels over the whole surface shows that measuring left no mark.
TEST_P(TextCalcRect, MeasuresWithoutDrawing) {
  const CalcCase& c = GetParam();
  const Geometry g = MonoGeometry();
  Surface s(100, 40, kMono);
  TRect r = c.in(g);
  const int ret = DrawTextA(s.dc(), c.text.data(), static_cast<int>(c.text.size()), &r, c.format | DT_CALCRECT);
  EXPECT_EQ(r, c.out(g));
  EXPECT_EQ(ret, r.Bottom - r.Top);
  EXPECT_EQ(s.Count(kPaper), 100 * 40) << "DT_CALCRECT draws nothing";
}

// Left and top stay as given, while right and bottom are replaced, growing or shrinking as needed.
// With word breaking the incoming width still sets the wrap, and the result can be narrower: 8
// cells in give 7 out for "one two". Empty text collapses to a point, but a lone line break counts
// as one line with a height and no width.
INSTANTIATE_TEST_SUITE_P(
    Table, TextCalcRect,
    ::testing::Values(
        CalcCase{"OneLineShrinks", "Mode", DT_LEFT, [](auto&) { return Box(5, 6, 500, 500); },
                 [](auto& g) { return Box(5, 6, 5 + 4 * g.adv, 6 + g.h); }},
        CalcCase{"OneLineGrows", "Frequency", DT_SINGLELINE, [](auto&) { return Box(5, 6, 6, 7); },
                 [](auto& g) { return Box(5, 6, 5 + 9 * g.adv, 6 + g.h); }},
        CalcCase{"WidestLine", "AM\nUSB\nCW", DT_LEFT, [](auto&) { return Box(0, 0, 1, 1); },
                 [](auto& g) { return Box(0, 0, 3 * g.adv, 3 * g.h); }},
        CalcCase{"Wrapped", "one two three", DT_WORDBREAK, [](auto& g) { return Box(0, 10, 8 * g.adv, 11); },
                 [](auto& g) { return Box(0, 10, 7 * g.adv, 10 + 2 * g.h); }},
        CalcCase{"WordLongerThanRect", "abcdefghij", DT_WORDBREAK, [](auto& g) { return Box(0, 0, 4 * g.adv, 0); },
                 [](auto& g) { return Box(0, 0, 4 * g.adv, 3 * g.h); }},
        CalcCase{"Tabs", "a\tb", DT_EXPANDTABS, [](auto&) { return Box(0, 0, 0, 0); },
                 [](auto& g) { return Box(0, 0, 8 * g.avg + g.adv, g.h); }},
        CalcCase{"PrefixNotCounted", "&File", DT_LEFT, [](auto&) { return Box(0, 0, 0, 0); },
                 [](auto& g) { return Box(0, 0, 4 * g.adv, g.h); }},
        CalcCase{"Empty", "", DT_LEFT, [](auto&) { return Box(3, 4, 50, 50); }, [](auto&) { return Box(3, 4, 3, 4); }},
        CalcCase{"OnlyBreak", "\n", DT_LEFT, [](auto&) { return Box(3, 4, 50, 50); },
                 [](auto& g) { return Box(3, 4, 3, 4 + g.h); }}),
    [](const ::testing::TestParamInfo<CalcCase>& param) { return std::string(param.param.name); });

TEST(TextDrawText, ClippedToTheRectangleUnlessNoClip) {
  const Geometry g = MonoGeometry();
  const std::string text = "Frequency";
  // Three cells wide and half a cell high, so the text is cut both on the right and at the bottom.
  const TRect box{10, 5, 10 + 3 * g.adv, 5 + g.h / 2};
  Surface clipped(150, 30, kMono), loose(150, 30, kMono), plain(150, 30, kMono);
  TRect r = box;
  DrawTextA(clipped.dc(), text.data(), -1, &r, DT_LEFT);
  r = box;
  DrawTextA(loose.dc(), text.data(), -1, &r, DT_LEFT | DT_NOCLIP);
  plain.Out(box.Left, box.Top, text);
  EXPECT_EQ(loose.Pixels(), plain.Pixels());
  int inside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 150; ++x) {
      // Inside the box the clipped picture must match the unclipped one, and outside it must be
      // untouched paper.
      const COLORREF want = box.Contains({x, y}) ? plain.At(x, y) : kPaper;
      ASSERT_EQ(clipped.At(x, y), want) << x << "," << y;
      // Counts the inked pixels inside the box. Without this the loop would also pass if no text
      // had been drawn there.
      inside += box.Contains({x, y}) && want != kPaper;
    }
  EXPECT_GT(inside, 0);
}

// DT_NOCLIP lifts only the clip to the text rectangle. The clip region of the device context still
// holds, so nothing may appear from x = 20 on.
TEST(TextDrawText, ClipRectangleAndDcClipBothApply) {
  const std::string text = "Frequency";
  Surface s(150, 30, kMono), plain(150, 30, kMono);
  IntersectClipRect(s.dc(), 0, 0, 20, 30);
  TRect r{5, 2, 150, 30};
  DrawTextA(s.dc(), text.data(), -1, &r, DT_LEFT | DT_NOCLIP);
  plain.Out(5, 2, text);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 150; ++x) ASSERT_EQ(s.At(x, y), x < 20 ? plain.At(x, y) : kPaper);
}

// In opaque mode the background covers the width of each line, not the rectangle and not the
// widest line, so the cell to the right of "AM" must stay paper although "USB" below it is three
// cells wide.
TEST(TextDrawText, OpaqueFillsEachLineExtent) {
  const Geometry g = MonoGeometry();
  Surface s(150, 60, kMono);
  SetBkMode(s.dc(), OPAQUE);
  SetBkColor(s.dc(), 0x00FFFF);
  TRect r{10, 3, 140, 60};
  EXPECT_EQ(DrawTextA(s.dc(), "AM\nUSB", -1, &r, DT_LEFT), 2 * g.h);
  // Line 1 covers 2 cells, line 2 three.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 150; ++x) {
      const bool line1 = y >= 3 && y < 3 + g.h && x >= 10 && x < 10 + 2 * g.adv;
      const bool line2 = y >= 3 + g.h && y < 3 + 2 * g.h && x >= 10 && x < 10 + 3 * g.adv;
      const COLORREF c = s.At(x, y);
      if (line1 || line2) {
        // Only the two exact colours are allowed, which also means that glyph edges must not be
        // blended with the background.
        ASSERT_TRUE(c == 0x00FFFF || c == 0x000000) << x << "," << y;
      } else {
        ASSERT_EQ(c, kPaper) << x << "," << y;
      }
    }
}

TEST(TextDrawText, CountsAndBadArguments) {
  const Geometry g = MonoGeometry();
  Surface a(100, 30, kMono), b(100, 30, kMono);
  TRect r{0, 0, 100, 30};
  EXPECT_EQ(DrawTextA(a.dc(), "abc", -1, &r, DT_LEFT), g.h) << "-1: up to the terminating zero";
  b.Out(0, 0, "abc");
  EXPECT_EQ(a.Pixels(), b.Pixels());
  Surface c(100, 30, kMono), d(100, 30, kMono);
  EXPECT_EQ(DrawTextA(c.dc(), "abcdef", 2, &r, DT_LEFT), g.h);
  d.Out(0, 0, "ab");
  EXPECT_EQ(c.Pixels(), d.Pixels()) << "the count limits the text";

  // All the refused calls share this surface, so the single paper count at the end covers them
  // together. Of the negative counts tried, -1 is accepted and -2 is refused, and a count of zero
  // draws nothing and returns 0.
  Surface e(100, 30, kMono);
  EXPECT_EQ(DrawTextA(nullptr, "abc", -1, &r, DT_LEFT), 0);
  EXPECT_EQ(DrawTextA(e.dc(), nullptr, -1, &r, DT_LEFT), 0);
  EXPECT_EQ(DrawTextA(e.dc(), "abc", -1, nullptr, DT_LEFT), 0);
  EXPECT_EQ(DrawTextA(e.dc(), "abc", -2, &r, DT_LEFT), 0);
  EXPECT_EQ(DrawTextA(e.dc(), "abc", 0, &r, DT_LEFT), 0);
  EXPECT_EQ(e.Count(kPaper), 100 * 30);
}

// Covers an empty rectangle, one with its edges swapped, one spanning the whole int range, whose
// width does not fit in an int, and one at the far right end of the coordinates. The drawing calls
// only have to return; the measured height must also not be negative.
TEST(TextDrawText, DegenerateRectangles) {
  Surface s(50, 30, kMono);
  const std::string text(5000, 'w');
  for (TRect r : {TRect{10, 10, 10, 10}, TRect{40, 20, 0, 0}, TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                  TRect{INT_MAX - 1, 0, INT_MAX, 5}}) {
    for (UINT f : {UINT{DT_WORDBREAK}, UINT{DT_WORDBREAK | DT_CENTER}, UINT{DT_SINGLELINE | DT_VCENTER | DT_RIGHT},
                   UINT{DT_NOCLIP | DT_BOTTOM | DT_SINGLELINE}}) {
      // DT_CALCRECT rewrites its rectangle, so each call works on a fresh copy and the next format
      // starts from the same input.
      TRect copy = r;
      DrawTextA(s.dc(), text.data(), static_cast<int>(text.size()), &copy, f);
      copy = r;
      EXPECT_GE(DrawTextA(s.dc(), text.data(), static_cast<int>(text.size()), &copy, f | DT_CALCRECT), 0);
    }
  }
}

// A zero-width rectangle with word breaking puts each character on a line
// of its own; the height still comes out and nothing hangs.
TEST(TextDrawText, ZeroWidthWordBreak) {
  const Geometry g = MonoGeometry();
  Surface s(50, 30, kMono);
  TRect r{0, 0, 0, 30};
  // Five characters give four lines, because the space is used up by the break between "b" and
  // "c". The right edge grows from 0 to one cell, the width of the widest line.
  EXPECT_EQ(DrawTextA(s.dc(), "ab cd", -1, &r, DT_WORDBREAK | DT_CALCRECT), 4 * g.h);
  EXPECT_EQ(r.Right, g.adv);
}

}  // namespace
