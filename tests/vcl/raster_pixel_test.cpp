// Pixel expectations of the shape functions, from worked examples of the
// drawing conventions: exclusive box edges, LineTo without its end point,
// the clear pen's smaller fill, caps, arc direction, fill rules, dashes,
// raster operations and clipping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster_support.h"

namespace {

using rastertest::Join;
using rastertest::kBrush;
using rastertest::kOther;
using rastertest::kPen;
using rastertest::kWhite;
using rastertest::TestDc;
using Rows = std::vector<std::string>;

// ---------------------------------------------------------------- lines

struct LineCase {
  POINT from, to;
  Rows picture;
};

class RasterLineTo : public ::testing::TestWithParam<LineCase> {};

TEST_P(RasterLineTo, DrawsUpToButNotIncludingTheEndPoint) {
  const LineCase& c = GetParam();
  TestDc t(static_cast<int>(c.picture[0].size()), static_cast<int>(c.picture.size()));
  MoveToEx(t.dc(), c.from.X, c.from.Y, nullptr);
  ASSERT_TRUE(LineTo(t.dc(), c.to.X, c.to.Y));
  EXPECT_EQ(Join(t.Picture()), Join(c.picture));
  POINT pos;
  MoveToEx(t.dc(), 0, 0, &pos);
  EXPECT_EQ(pos, c.to);  // the pen moved to the end point
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterLineTo,
                         ::testing::Values(
                             // horizontal, both directions: the end pixel stays white
                             LineCase{{1, 1}, {6, 1}, {"........", ".#####..", "........"}},
                             LineCase{{6, 1}, {1, 1}, {"........", "..#####.", "........"}},
                             // vertical
                             LineCase{{2, 0}, {2, 3}, {"..#.", "..#.", "..#.", "....", "...."}},
                             // diagonal
                             LineCase{{0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
                             // shallow: y = i / 4 rounded, the half (i = 2) going up
                             LineCase{{0, 0}, {4, 1}, {"###..", "...#.", "....."}},
                             // the same line backwards covers the same pixels between the ends
                             LineCase{{4, 1}, {0, 0}, {".##..", "...##", "....."}},
                             // steep: x = j / 4 rounded, the half (j = 2) going left
                             LineCase{{0, 0}, {1, 4}, {"#.", "#.", "#.", ".#", ".."}},
                             // zero length draws nothing
                             LineCase{{1, 1}, {1, 1}, {"...", "...", "..."}}));

TEST(RasterLines, ALineAndItsReverseCoverTheSamePixels) {
  const POINT ends[][2] = {
      {{0, 0}, {17, 5}}, {{3, 20}, {9, 1}}, {{0, 7}, {21, 0}}, {{2, 2}, {12, 7}}, {{20, 3}, {1, 18}}};
  for (const auto& e : ends) {
    TestDc a(24, 24), b(24, 24);
    MoveToEx(a.dc(), e[0].X, e[0].Y, nullptr);
    LineTo(a.dc(), e[1].X, e[1].Y);
    SetPixel(a.dc(), e[1].X, e[1].Y, kPen);
    MoveToEx(b.dc(), e[1].X, e[1].Y, nullptr);
    LineTo(b.dc(), e[0].X, e[0].Y);
    SetPixel(b.dc(), e[0].X, e[0].Y, kPen);
    EXPECT_EQ(Join(a.Picture()), Join(b.Picture())) << e[0].X << "," << e[0].Y << " - " << e[1].X << "," << e[1].Y;
  }
}

TEST(RasterLines, PolylineIsSuccessiveLinesAndLeavesThePenAlone) {
  TestDc t(8, 5);
  MoveToEx(t.dc(), 7, 4, nullptr);
  const POINT pts[] = {{1, 1}, {5, 1}, {5, 3}};
  ASSERT_TRUE(Polyline(t.dc(), pts, 3));
  EXPECT_EQ(Join(t.Picture()), Join({"........", ".#####..", ".....#..", "........", "........"}));
  POINT pos;
  MoveToEx(t.dc(), 0, 0, &pos);
  EXPECT_EQ(pos, (POINT{7, 4}));
}

struct CapCase {
  const char* name;
  DWORD style;      // ExtCreatePen style
  int first, last;  // columns covered on the centre row
};

class RasterCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(RasterCaps, WideLineEnds) {
  // A width-4 line from (4, 6) to (12, 6): rows 4 .. 7 (even widths lean up).
  const CapCase& c = GetParam();
  TestDc t(18, 12);
  t.ExtPen(c.style, 4);
  MoveToEx(t.dc(), 4, 6, nullptr);
  LineTo(t.dc(), 12, 6);
  int first = -1, last = -1;
  for (int x = 0; x < 18; ++x) {
    if (t.At(x, 5) == kPen) {
      if (first < 0) first = x;
      last = x;
    }
  }
  EXPECT_EQ(first, c.first) << c.name;
  EXPECT_EQ(last, c.last) << c.name;
  for (int y = 0; y < 12; ++y) EXPECT_EQ(t.At(8, y) == kPen, y >= 4 && y <= 7) << c.name << " row " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterCaps,
                         ::testing::Values(
                             // flat: cut square exactly at the end points, the end column left out as by LineTo
                             CapCase{"flat", PS_GEOMETRIC | PS_ENDCAP_FLAT, 4, 11},
                             // square: half the width further at both ends
                             CapCase{"square", PS_GEOMETRIC | PS_ENDCAP_SQUARE, 2, 13},
                             // round: discs of diameter 4 about the (half-pixel shifted) ends
                             CapCase{"round", PS_GEOMETRIC | PS_ENDCAP_ROUND, 2, 13}));

TEST(RasterLines, RoundCapsAreRoundAndSquareCapsAreNot) {
  TestDc round(20, 14), square(20, 14);
  round.ExtPen(PS_GEOMETRIC | PS_ENDCAP_ROUND, 6);
  square.ExtPen(PS_GEOMETRIC | PS_ENDCAP_SQUARE, 6);
  for (TestDc* t : {&round, &square}) {
    MoveToEx(t->dc(), 6, 7, nullptr);
    LineTo(t->dc(), 14, 7);
  }
  // The cap's outer corner: covered by the square cap only.
  EXPECT_EQ(square.At(3, 4), kPen);
  EXPECT_EQ(round.At(3, 4), kWhite);
  EXPECT_EQ(round.At(3, 6), kPen);
}

TEST(RasterLines, WidePenWidthsAcrossTheLine) {
  // Odd widths are centred on the row, even widths have their extra row above.
  for (int w = 1; w <= 8; ++w) {
    TestDc t(30, 30);
    t.Pen(PS_SOLID, w);
    MoveToEx(t.dc(), 5, 15, nullptr);
    LineTo(t.dc(), 25, 15);
    int top = -1, bottom = -1;
    for (int y = 0; y < 30; ++y) {
      if (t.At(15, y) == kPen) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    EXPECT_EQ(bottom - top + 1, w) << "width " << w;
    EXPECT_EQ(top, 15 - w / 2) << "width " << w;
  }
}

TEST(RasterLines, MiterJoinKeepsTheCornerAndBevelCutsIt) {
  const POINT pts[] = {{4, 16}, {4, 4}, {16, 4}};
  TestDc miter(22, 22), bevel(22, 22), round(22, 22);
  miter.ExtPen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5);
  bevel.ExtPen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 5);
  round.ExtPen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_ROUND, 5);
  for (TestDc* t : {&miter, &bevel, &round}) Polyline(t->dc(), pts, 3);
  // The outer corner pixel (2, 2): mitre only.
  EXPECT_EQ(miter.At(2, 2), kPen);
  EXPECT_EQ(bevel.At(2, 2), kWhite);
  EXPECT_EQ(round.At(2, 2), kWhite);
  // Near the corner along the diagonal the round join reaches further than the bevel.
  EXPECT_EQ(round.At(3, 3), kPen);
  EXPECT_EQ(bevel.At(2, 3), kWhite);
  EXPECT_GT(miter.Count(kPen), round.Count(kPen));
  EXPECT_GT(round.Count(kPen), bevel.Count(kPen));
}

struct DashCase {
  int style;
  const char* onOff;  // first 24 steps: '#' on, '-' gap
};

class RasterDashes : public ::testing::TestWithParam<DashCase> {};

TEST_P(RasterDashes, PatternAlongTheLineGapsInTheBackgroundColour) {
  const DashCase& c = GetParam();
  for (int mode : {OPAQUE, TRANSPARENT}) {
    TestDc t(30, 3);
    t.Pen(c.style, 1);
    SetBkMode(t.dc(), mode);
    SetBkColor(t.dc(), kOther);
    MoveToEx(t.dc(), 0, 1, nullptr);
    LineTo(t.dc(), 24, 1);
    std::string got;
    for (int x = 0; x < 24; ++x) got += t.At(x, 1) == kPen ? '#' : t.At(x, 1) == kOther ? '-' : '.';
    std::string want = c.onOff;
    if (mode == TRANSPARENT)
      for (char& ch : want) ch = ch == '-' ? '.' : ch;
    EXPECT_EQ(got, want) << "style " << c.style << (mode == OPAQUE ? " opaque" : " transparent");
    EXPECT_EQ(t.At(24, 1), kWhite);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterDashes,
                         ::testing::Values(DashCase{PS_DASH, "##################------"},
                                           DashCase{PS_DOT, "###---###---###---###---"},
                                           DashCase{PS_DASHDOT, "#########------###------"},
                                           DashCase{PS_DASHDOTDOT, "#########---###---###---"},
                                           DashCase{PS_NULL, "........................"}));

TEST(RasterDashes, PatternContinuesAlongAPolyline) {
  TestDc t(12, 6);
  t.Pen(PS_DOT, 1);
  SetBkMode(t.dc(), TRANSPARENT);
  const POINT pts[] = {{0, 1}, {4, 1}, {4, 5}};
  Polyline(t.dc(), pts, 3);
  // Steps 0..3 on the first segment, 4..7 down the second: on 0-2, off 3-5, on 6-8.
  EXPECT_EQ(Join(t.Picture()),
            Join({"............", "###.........", "............", "....#.......", "....#.......", "............"}));
}

// ---------------------------------------------------------------- boxes

enum class PenKind { Thin, Null, Wide2, Wide3 };

struct BoxCase {
  const char* name;
  PenKind pen;
  bool brush;
  RECT box;
  Rows picture;
};

void UsePen(TestDc& t, PenKind k) {
  switch (k) {
    case PenKind::Thin: t.Pen(PS_SOLID, 1); break;
    case PenKind::Null: t.NullPen(); break;
    case PenKind::Wide2: t.Pen(PS_SOLID, 2); break;
    case PenKind::Wide3: t.Pen(PS_SOLID, 3); break;
  }
}

// The pen and brush of a box case.
void UseTools(TestDc& t, const BoxCase& c) {
  UsePen(t, c.pen);
  if (c.brush) {
    t.Brush();
  } else {
    t.HollowBrush();
  }
}

class RasterRectangle : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RasterRectangle, Picture) {
  const BoxCase& c = GetParam();
  TestDc t(static_cast<int>(c.picture[0].size()), static_cast<int>(c.picture.size()));
  UseTools(t, c);
  ASSERT_TRUE(Rectangle(t.dc(), c.box.Left, c.box.Top, c.box.Right, c.box.Bottom));
  EXPECT_EQ(Join(t.Picture()), Join(c.picture)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterRectangle,
    ::testing::Values(BoxCase{"thin pen, right and bottom exclusive",
                              PenKind::Thin,
                              true,
                              {1, 1, 6, 5},
                              {"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}},
                      BoxCase{"hollow brush",
                              PenKind::Thin,
                              false,
                              {1, 1, 6, 5},
                              {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}},
                      BoxCase{"clear pen fills one pixel less right and bottom",
                              PenKind::Null,
                              true,
                              {1, 1, 6, 5},
                              {"........", ".oooo...", ".oooo...", ".oooo...", "........", "........"}},
                      BoxCase{"box given the wrong way round",
                              PenKind::Thin,
                              true,
                              {6, 5, 1, 1},
                              {"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}},
                      BoxCase{"zero width draws nothing",
                              PenKind::Thin,
                              true,
                              {3, 1, 3, 5},
                              {"......", "......", "......", "......", "......"}},
                      BoxCase{"width 2 pen centred on the box edge",
                              PenKind::Wide2,
                              true,
                              {2, 2, 8, 7},
                              {"..........", ".########.", ".########.", ".##oooo##.", ".##oooo##.", ".##oooo##.",
                               ".########.", ".########.", ".........."}},
                      BoxCase{"width 3 pen: one pixel out, two in",
                              PenKind::Wide3,
                              true,
                              {2, 2, 8, 7},
                              {"..........", ".########.", ".########.", ".########.", ".###oo###.", ".########.",
                               ".########.", ".########.", ".........."}}));

class RasterEllipse : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RasterEllipse, Picture) {
  const BoxCase& c = GetParam();
  TestDc t(static_cast<int>(c.picture[0].size()), static_cast<int>(c.picture.size()));
  UseTools(t, c);
  ASSERT_TRUE(Ellipse(t.dc(), c.box.Left, c.box.Top, c.box.Right, c.box.Bottom));
  EXPECT_EQ(Join(t.Picture()), Join(c.picture)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterEllipse,
    ::testing::Values(BoxCase{"odd circle touches all four box edges",
                              PenKind::Thin,
                              true,
                              {1, 1, 6, 6},
                              {".......", "..###..", ".#ooo#.", ".#ooo#.", ".#ooo#.", "..###..", "......."}},
                      BoxCase{"even circle",
                              PenKind::Thin,
                              true,
                              {1, 1, 5, 5},
                              {"......", "..##..", ".#oo#.", ".#oo#.", "..##..", "......"}},
                      BoxCase{"clear pen: the ellipse of the smaller box",
                              PenKind::Null,
                              true,
                              {1, 1, 6, 6},
                              {".......", "..oo...", ".oooo..", ".oooo..", "..oo...", ".......", "......."}},
                      BoxCase{"flat ellipse",
                              PenKind::Thin,
                              true,
                              {0, 0, 12, 4},
                              {"..########..", "##oooooooo##", "##oooooooo##", "..########.."}},
                      BoxCase{"one pixel tall", PenKind::Thin, true, {1, 1, 5, 2}, {"......", ".####.", "......"}}));

TEST(RasterRoundRect, CornersAreTheCornerEllipseQuarters) {
  // RoundRect(0, 0, 10, 7, 5, 5): the corner ellipse is Ellipse(0, 0, 5, 5).
  TestDc e(10, 7), r(10, 7);
  r.Brush();
  e.Brush();
  ASSERT_TRUE(RoundRect(r.dc(), 0, 0, 10, 7, 5, 5));
  Ellipse(e.dc(), 0, 0, 5, 5);
  EXPECT_EQ(Join(r.Picture()),
            Join({".########.", "#oooooooo#", "#oooooooo#", "#oooooooo#", "#oooooooo#", "#oooooooo#", ".########."}));
  // The top-left 3 x 3 of both agree (the quarter up to the centre lines).
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(r.At(x, y), e.At(x, y)) << x << "," << y;
}

TEST(RasterRoundRect, ZeroCornerIsARectangle) {
  for (int pen : {1, 4}) {
    TestDc a(16, 12), b(16, 12);
    a.Pen(PS_SOLID, pen);
    b.Pen(PS_SOLID, pen);
    a.Brush();
    b.Brush();
    RoundRect(a.dc(), 3, 2, 13, 10, 0, 6);
    Rectangle(b.dc(), 3, 2, 13, 10);
    EXPECT_EQ(Join(a.Picture()), Join(b.Picture())) << "pen " << pen;
  }
}

// ---------------------------------------------------------------- arcs

struct ArcProbe {
  POINT start, end;
  // Pixels probed (inside the 21 x 21 circle of box 0, 0, 21, 21): filled by the pie?
  bool upperRight, upperLeft, lowerLeft, lowerRight;
};

class RasterPieDirection : public ::testing::TestWithParam<ArcProbe> {};

TEST_P(RasterPieDirection, RunsCounterClockwiseOnScreen) {
  const ArcProbe& c = GetParam();
  TestDc t(21, 21);
  t.Brush();
  ASSERT_TRUE(Pie(t.dc(), 0, 0, 21, 21, c.start.X, c.start.Y, c.end.X, c.end.Y));
  EXPECT_EQ(t.At(15, 5) == kBrush, c.upperRight);
  EXPECT_EQ(t.At(5, 5) == kBrush, c.upperLeft);
  EXPECT_EQ(t.At(5, 15) == kBrush, c.lowerLeft);
  EXPECT_EQ(t.At(15, 15) == kBrush, c.lowerRight);
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterPieDirection,
                         ::testing::Values(
                             // from the ray to the right up to the ray upwards: the upper right quarter
                             ArcProbe{{20, 10}, {10, 0}, true, false, false, false},
                             // from up round to the right the long way: three quarters
                             ArcProbe{{10, 0}, {20, 10}, false, true, true, true},
                             // from left down to right: the lower half
                             ArcProbe{{0, 10}, {20, 10}, false, false, true, true},
                             // points far out on the rays count only by direction
                             ArcProbe{{1000, 10}, {10, -1000}, true, false, false, false},
                             // equal rays: the whole ellipse
                             ArcProbe{{15, 3}, {20, -4}, true, true, true, true}));

TEST(RasterArc, ArcDrawsOnlyTheCurveBetweenTheRays) {
  TestDc t(21, 21);
  t.Brush();
  ASSERT_TRUE(Arc(t.dc(), 0, 0, 21, 21, 20, 10, 10, 0));  // upper right quarter of the outline
  EXPECT_EQ(t.Count(kBrush), 0);
  EXPECT_EQ(t.At(10, 0), kPen);   // top of the circle
  EXPECT_EQ(t.At(20, 10), kPen);  // right of it
  EXPECT_EQ(t.At(0, 10), kWhite);
  EXPECT_EQ(t.At(10, 20), kWhite);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      if (t.At(x, y) == kPen) {
        EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
      }
    }
  }
}

TEST(RasterArc, ChordFillsBeyondItsLine) {
  TestDc t(21, 21);
  t.Brush();
  ASSERT_TRUE(Chord(t.dc(), 0, 0, 21, 21, 20, 10, 10, 0));
  EXPECT_EQ(t.At(16, 4), kBrush);  // between the chord and the arc
  EXPECT_EQ(t.At(12, 8), kWhite);  // on the centre's side of the chord
  EXPECT_EQ(t.At(5, 15), kWhite);
  EXPECT_EQ(t.At(15, 5), kPen);  // the chord line through the middle of the segment
}

TEST(RasterArc, FlatCappedBandIsCutAlongTheRays) {
  // A band 4 wide on the circle of box (10, 10, 51, 51), centre (30, 30), the upper half.
  TestDc t(61, 61);
  t.ExtPen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 4);
  ASSERT_TRUE(Arc(t.dc(), 10, 10, 51, 51, 60, 30, 0, 30));
  int top = 0;
  for (int y = 0; y < 61; ++y) top += t.At(30, y) == kPen;
  EXPECT_EQ(top, 4);  // the band is 4 pixels across at the top
  for (int x = 0; x < 61; ++x) {
    EXPECT_EQ(t.At(x, 31), kWhite) << x;  // nothing below the centre line: square cut at the rays
  }
  EXPECT_EQ(t.At(9, 30), kPen);  // the cut is level with the centre
  EXPECT_EQ(t.At(52, 30), kPen);
  EXPECT_EQ(t.At(53, 30), kWhite);
  EXPECT_EQ(t.At(7, 30), kWhite);
}

// ---------------------------------------------------------------- polygons

TEST(RasterPolygon, IntegerPointsFillLikeFillRect) {
  TestDc t(8, 6);
  t.NullPen();
  t.Brush();
  const POINT sq[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
  ASSERT_TRUE(Polygon(t.dc(), sq, 4));
  EXPECT_EQ(Join(t.Picture()), Join({"........", ".ooooo..", ".ooooo..", ".ooooo..", "........", "........"}));
}

TEST(RasterPolygon, OutlineClosesTheFigureAndIncludesEveryPoint) {
  TestDc t(8, 6);
  t.Brush();
  const POINT sq[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
  ASSERT_TRUE(Polygon(t.dc(), sq, 4));
  EXPECT_EQ(Join(t.Picture()), Join({"........", ".######.", ".#oooo#.", ".#oooo#.", ".######.", "........"}));
}

TEST(RasterPolygon, AlternateAndWindingFill) {
  // A pentagram: the centre is wound twice.
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  TestDc alt(21, 21), wind(21, 21);
  for (TestDc* t : {&alt, &wind}) {
    t->NullPen();
    t->Brush();
  }
  EXPECT_EQ(SetPolyFillMode(wind.dc(), WINDING), ALTERNATE);  // ALTERNATE is the default
  Polygon(alt.dc(), star, 5);
  Polygon(wind.dc(), star, 5);
  EXPECT_EQ(alt.At(10, 10), kWhite);
  EXPECT_EQ(wind.At(10, 10), kBrush);
  EXPECT_EQ(alt.At(10, 3), kBrush);  // a point of the star: once wound
  EXPECT_EQ(wind.At(10, 3), kBrush);
}

// ---------------------------------------------------------------- flood fill

TEST(RasterFloodFill, SurfaceFillIsFourConnected) {
  TestDc t(7, 5);
  t.Brush();
  // A diagonal line of pen pixels splits the picture for 4-connectivity.
  for (int i = 0; i < 5; ++i) SetPixel(t.dc(), i + 1, i, kPen);
  ASSERT_TRUE(ExtFloodFill(t.dc(), 0, 4, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(Join(t.Picture()), Join({"o#.....", "oo#....", "ooo#...", "oooo#..", "ooooo#."}));
}

TEST(RasterFloodFill, BorderFillStopsAtTheColour) {
  TestDc t(9, 7);
  t.Brush();
  SetPixel(t.dc(), 4, 3, kOther);  // an island of another colour inside: filled too
  t.HollowBrush();
  Rectangle(t.dc(), 1, 1, 8, 6);
  t.Brush();
  ASSERT_TRUE(ExtFloodFill(t.dc(), 3, 3, kPen, FLOODFILLBORDER));
  EXPECT_EQ(Join(t.Picture()),
            Join({".........", ".#######.", ".#ooooo#.", ".#ooooo#.", ".#ooooo#.", ".#######.", "........."}));
}

TEST(RasterFloodFill, RefusesASeedOutsideTheRegionOrClip) {
  TestDc t(6, 6);
  t.Brush();
  EXPECT_FALSE(ExtFloodFill(t.dc(), 2, 2, kPen, FLOODFILLSURFACE));  // the seed is white
  EXPECT_FALSE(ExtFloodFill(t.dc(), -1, 2, kWhite, FLOODFILLSURFACE));
  EXPECT_FALSE(ExtFloodFill(t.dc(), 2, 2, kWhite, FLOODFILLBORDER));  // the seed is the border colour
  EXPECT_EQ(t.Count(kBrush), 0);
}

TEST(RasterFloodFill, RespectsTheClip) {
  TestDc t(10, 10);
  t.Brush();
  IntersectClipRect(t.dc(), 2, 2, 6, 7);
  ASSERT_TRUE(ExtFloodFill(t.dc(), 3, 3, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(t.Count(kBrush), 4 * 5);
  EXPECT_EQ(t.At(1, 1), kWhite);
  EXPECT_EQ(t.At(6, 6), kWhite);
}

TEST(RasterFloodFill, FillingWithTheRegionsOwnColourEnds) {
  TestDc t(50, 50);
  t.Brush(kWhite);
  EXPECT_TRUE(ExtFloodFill(t.dc(), 10, 10, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(t.Count(kWhite), 2500);
}

TEST(RasterFloodFill, LargeSerpentineRegionNeedsNoRecursion) {
  // A comb of walls makes one long winding corridor.
  const int n = 700;
  TestDc t(n, n);
  t.Brush();
  for (int x = 1; x < n; x += 2) {
    const int gap = (x / 2) % 2 == 0 ? n - 1 : 0;
    for (int y = 0; y < n; ++y)
      if (y != gap) SetPixel(t.dc(), x, y, kPen);
  }
  ASSERT_TRUE(ExtFloodFill(t.dc(), 0, 0, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(t.Count(kWhite), 0);
}

// ---------------------------------------------------------------- DC state

TEST(RasterState, RasterOperationPaintsEachPixelOnce) {
  // XOR drawn twice gives the picture back: no pixel is painted by both pen and brush.
  TestDc t(30, 24);
  t.Pen(PS_SOLID, 1, RGB(10, 200, 30));
  t.Brush(RGB(90, 20, 250));
  SetROP2(t.dc(), R2_XORPEN);
  const POINT tri[] = {{2, 2}, {27, 5}, {8, 21}};
  for (int round = 0; round < 2; ++round) {
    Rectangle(t.dc(), 1, 1, 12, 10);
    Ellipse(t.dc(), 10, 3, 29, 22);
    Polygon(t.dc(), tri, 3);
    Pie(t.dc(), 0, 0, 30, 24, 30, 12, 0, 0);
  }
  EXPECT_EQ(t.Count(kWhite), 30 * 24);
}

TEST(RasterState, WidePenShapesPaintEachPixelOnce) {
  TestDc t(40, 40);
  t.Pen(PS_SOLID, 5, RGB(10, 200, 30));
  t.Brush(RGB(90, 20, 250));
  SetROP2(t.dc(), R2_XORPEN);
  const POINT zig[] = {{2, 2}, {30, 8}, {5, 20}, {35, 35}};
  for (int round = 0; round < 2; ++round) {
    Ellipse(t.dc(), 4, 4, 30, 25);
    Polygon(t.dc(), zig, 4);
    Polyline(t.dc(), zig, 4);
    Chord(t.dc(), 5, 5, 35, 35, 35, 20, 5, 10);
  }
  EXPECT_EQ(t.Count(kWhite), 40 * 40);
}

TEST(RasterState, TranslationMovesDrawing) {
  TestDc a(20, 20), b(20, 20);
  SetViewportOrgEx(b.dc(), 7, 2, nullptr);
  SetWindowOrgEx(b.dc(), 3, -1, nullptr);  // device = logical + (4, 3)
  a.Brush();
  b.Brush();
  Ellipse(a.dc(), 6, 5, 15, 13);
  Ellipse(b.dc(), 2, 2, 11, 10);
  EXPECT_EQ(Join(a.Picture()), Join(b.Picture()));
}

TEST(RasterState, ClipStopsEveryShape) {
  TestDc t(30, 30);
  t.Pen(PS_SOLID, 3);
  t.Brush();
  IntersectClipRect(t.dc(), 10, 10, 20, 20);
  Rectangle(t.dc(), 0, 0, 30, 30);
  Ellipse(t.dc(), -5, -5, 35, 35);
  MoveToEx(t.dc(), 0, 0, nullptr);
  LineTo(t.dc(), 29, 29);
  const POINT tri[] = {{0, 29}, {29, 0}, {29, 29}};
  Polygon(t.dc(), tri, 3);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      if (x < 10 || x >= 20 || y < 10 || y >= 20) {
        EXPECT_EQ(t.At(x, y), kWhite) << x << "," << y;
      }
    }
  }
  EXPECT_NE(t.At(15, 15), kWhite);
}

TEST(RasterState, ColoursUseTheLow24Bits) {
  TestDc t(6, 4);
  t.Pen(PS_SOLID, 1, 0x12345678);
  MoveToEx(t.dc(), 0, 1, nullptr);
  LineTo(t.dc(), 5, 1);
  EXPECT_EQ(t.At(2, 1), 0x345678u);
}

TEST(RasterState, FrameRectDrawsTheBorderWithTheBrush) {
  TestDc t(8, 6);
  HBRUSH b = CreateSolidBrush(kBrush);
  const RECT r{1, 1, 6, 5};
  ASSERT_TRUE(FrameRect(t.dc(), &r, b));
  EXPECT_EQ(Join(t.Picture()), Join({"........", ".ooooo..", ".o...o..", ".o...o..", ".ooooo..", "........"}));
  EXPECT_FALSE(FrameRect(t.dc(), &r, GetStockObject(BLACK_PEN)));  // not a brush
  DeleteObject(b);
}

TEST(RasterState, InvalidDcFails) {
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(Ellipse(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(Pie(nullptr, 0, 0, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(ExtFloodFill(nullptr, 0, 0, 0, FLOODFILLSURFACE));
  TestDc t(4, 4);
  EXPECT_FALSE(Polygon(t.dc(), nullptr, 3));
  EXPECT_FALSE(Polyline(t.dc(), nullptr, 3));
}

}  // namespace
