// Input from anywhere in the int range: huge and negative coordinates,
// degenerate boxes, absurd pen widths, translations near overflow. Nothing
// may crash or take time beyond the clip, and what lands in the bitmap must
// be the visible part of the shape.

#include <gtest/gtest.h>

#include <climits>

#include "raster_support.h"

namespace {

using rastertest::kBrush;
using rastertest::kPen;
using rastertest::kWhite;
using rastertest::TestDc;

TEST(RasterRobustness, HugeThinLinesDrawTheirVisiblePart) {
  TestDc t(20, 20);
  // The horizontal distance is 2^32 - 1, which does not fit in an int, yet row 5 must be filled
  // across the bitmap.
  MoveToEx(t.dc(), INT_MIN, 5, nullptr);
  ASSERT_TRUE(LineTo(t.dc(), INT_MAX, 5));
  for (int x = 0; x < 20; ++x) EXPECT_EQ(t.At(x, 5), kPen) << x;
  // With equal steps in x and y the line passes exactly through (0,0) to (19,19), so each diagonal
  // pixel can be checked.
  MoveToEx(t.dc(), -1000000000, -1000000000, nullptr);
  ASSERT_TRUE(LineTo(t.dc(), 1000000000, 1000000000));
  for (int k = 0; k < 20; ++k) EXPECT_EQ(t.At(k, k), kPen) << k;
  // Corner-to-corner lines in several directions, where both differences overflow an int. Only
  // returning normally matters here; the last end is moved by 7 so the slope is not exactly
  // diagonal.
  MoveToEx(t.dc(), INT_MIN, INT_MIN, nullptr);
  LineTo(t.dc(), INT_MAX, INT_MAX);
  MoveToEx(t.dc(), INT_MAX, INT_MIN, nullptr);
  LineTo(t.dc(), INT_MIN, INT_MAX);
  MoveToEx(t.dc(), INT_MIN, INT_MAX, nullptr);
  LineTo(t.dc(), INT_MAX, INT_MIN + 7);
}

TEST(RasterRobustness, HugeWideLinesAndPens) {
  for (DWORD cap : {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT}) {
    TestDc t(20, 20);
    t.ExtPen(PS_GEOMETRIC | cap | PS_JOIN_MITER, 9);
    MoveToEx(t.dc(), INT_MIN, 10, nullptr);
    ASSERT_TRUE(LineTo(t.dc(), INT_MAX, 10));
    // A width of 9 centred on row 10 covers rows 6 to 14, four on each side. The ends are far
    // away, so the cap style must not change this.
    for (int y = 0; y < 20; ++y) EXPECT_EQ(t.At(10, y) == kPen, y >= 6 && y <= 14) << y;
    // The sharp turns between far-off points put mitre joins under extreme coordinates; only
    // success is checked.
    const POINT zig[] = {{INT_MIN, INT_MIN}, {INT_MAX, 3}, {INT_MIN, INT_MAX}, {10, 10}};
    ASSERT_TRUE(Polyline(t.dc(), zig, 4));
  }
  TestDc t(30, 30);
  t.Pen(PS_SOLID, INT_MAX);  // drawn at the widest supported pen
  MoveToEx(t.dc(), -100, -100, nullptr);
  ASSERT_TRUE(LineTo(t.dc(), 100, 100));
  // The line runs along the bitmap's diagonal and the corners off it are about 21 pixels away, so
  // a very wide pen covers all 30 * 30 pixels.
  EXPECT_EQ(t.Count(kPen), 900);
  t.Brush();
  EXPECT_TRUE(Ellipse(t.dc(), 5, 5, 25, 25));
  EXPECT_TRUE(Pie(t.dc(), 5, 5, 25, 25, 0, 0, 30, 30));
  const POINT tri[] = {{0, 0}, {20, 3}, {5, 20}};
  EXPECT_TRUE(Polygon(t.dc(), tri, 3));
  EXPECT_TRUE(RoundRect(t.dc(), 5, 5, 25, 25, 10, 10));
}

TEST(RasterRobustness, HugeBoxes) {
  TestDc t(20, 20);
  t.Brush();
  ASSERT_TRUE(Rectangle(t.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  // The outline lies far outside, so only the fill reaches the 20 * 20 pixels.
  EXPECT_EQ(t.Count(kBrush), 400);
  t.Clear();
  // An ellipse a billion pixels across, the bitmap well inside it.
  ASSERT_TRUE(Ellipse(t.dc(), -500000000, -500000000, 500000000, 500000000));
  EXPECT_EQ(t.Count(kBrush), 400);
  t.Clear();
  // The picture is not cleared between these two calls. The count below therefore checks that the
  // round rectangle's fill covers everything, including whatever the pie left.
  ASSERT_TRUE(Pie(t.dc(), -500000000, -500000000, 500000000, 500000000, 10, -100, INT_MAX, INT_MAX));
  ASSERT_TRUE(RoundRect(t.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, 100, 100));
  EXPECT_EQ(t.Count(kBrush), 400);
  t.Clear();
  // Beyond the documented extent curves are refused without drawing.
  EXPECT_FALSE(Ellipse(t.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_FALSE(Arc(t.dc(), INT_MIN, 0, INT_MAX, 10, 0, 0, 1, 1));
  // The same box was accepted above with corners of 100, so it is the size of the corner ellipse
  // that gets this call refused.
  EXPECT_FALSE(RoundRect(t.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX));
  EXPECT_EQ(t.Count(kWhite), 400);
  // Near x = 0 the triangle reaches about a billion pixels up and down, so the bitmap lies wholly
  // inside it.
  const POINT big[] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {INT_MIN, INT_MAX}};
  t.NullPen();
  ASSERT_TRUE(Polygon(t.dc(), big, 3));
  EXPECT_EQ(t.Count(kBrush), 400);
}

TEST(RasterRobustness, DegenerateShapes) {
  TestDc t(20, 20);
  t.Brush();
  // Both a thin and a wide pen go through boxes with no width, no height or swapped corners, and
  // radials that coincide. All of these must succeed; only point counts of 1 and -5 are refused.
  for (int pen : {1, 5}) {
    t.Pen(PS_SOLID, pen);
    EXPECT_TRUE(Rectangle(t.dc(), 5, 5, 5, 10));
    EXPECT_TRUE(Ellipse(t.dc(), 5, 5, 10, 5));
    EXPECT_TRUE(RoundRect(t.dc(), 5, 5, 5, 5, -3, -7));
    EXPECT_TRUE(Pie(t.dc(), 5, 5, 5, 5, 5, 5, 5, 5));
    EXPECT_TRUE(Chord(t.dc(), 9, 9, 4, 4, 0, 0, 0, 0));
    EXPECT_TRUE(Arc(t.dc(), 3, 3, 4, 4, 3, 3, 3, 3));
    const POINT one[] = {{3, 3}, {3, 3}, {3, 3}};
    EXPECT_TRUE(Polygon(t.dc(), one, 3));
    EXPECT_TRUE(Polyline(t.dc(), one, 3));
    EXPECT_FALSE(Polygon(t.dc(), one, 1));
    EXPECT_FALSE(Polyline(t.dc(), one, -5));
  }
  // One-pixel boxes draw the one pixel.
  t.Clear();
  t.Pen(PS_SOLID, 1);
  // Right and bottom are exclusive, so (2,2,3,3) holds just pixel (2,2). The outline takes it,
  // leaving no room for the brush, and the total of 3 shows nothing spilled over.
  Rectangle(t.dc(), 2, 2, 3, 3);
  Ellipse(t.dc(), 6, 6, 7, 7);
  Pie(t.dc(), 9, 9, 10, 10, 0, 0, 20, 3);
  EXPECT_EQ(t.At(2, 2), kPen);
  EXPECT_EQ(t.At(6, 6), kPen);
  EXPECT_EQ(t.At(9, 9), kPen);
  EXPECT_EQ(t.Count(kPen), 3);
}

TEST(RasterRobustness, TranslationsNearTheEndsOfTheIntRange) {
  TestDc t(20, 20);
  t.Brush();
  // Viewport minus window origin is 2^32 - 1 in x and the negative of that in y, so the combined
  // offset needs more than 32 bits.
  SetViewportOrgEx(t.dc(), INT_MAX, INT_MIN, nullptr);
  SetWindowOrgEx(t.dc(), INT_MIN, INT_MAX, nullptr);
  MoveToEx(t.dc(), 0, 0, nullptr);
  EXPECT_TRUE(LineTo(t.dc(), INT_MAX, INT_MIN));
  EXPECT_TRUE(Rectangle(t.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_TRUE(Ellipse(t.dc(), 0, 0, 100, 100));
  const POINT tri[] = {{INT_MIN, 0}, {INT_MAX, INT_MAX}, {0, INT_MIN}};
  EXPECT_TRUE(Polygon(t.dc(), tri, 3));
  ExtFloodFill(t.dc(), 0, 0, kWhite, FLOODFILLSURFACE);  // whatever it finds, it must not crash
}

TEST(RasterRobustness, EmptyClipDrawsNothing) {
  TestDc t(20, 20);
  t.Pen(PS_SOLID, 3);
  t.Brush();
  // Equal edges make the clip empty. Shapes still report success while drawing nothing, but the
  // flood fill fails because its start point is outside the clip.
  IntersectClipRect(t.dc(), 5, 5, 5, 5);
  EXPECT_TRUE(Rectangle(t.dc(), 0, 0, 20, 20));
  EXPECT_TRUE(Ellipse(t.dc(), 0, 0, 20, 20));
  MoveToEx(t.dc(), 0, 0, nullptr);
  EXPECT_TRUE(LineTo(t.dc(), 19, 19));
  EXPECT_FALSE(ExtFloodFill(t.dc(), 5, 5, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(t.Count(kWhite), 400);
}

}  // namespace
