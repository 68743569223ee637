// Invariants of the shape functions over many sizes and pens: a clear-pen
// Rectangle is FillRect of the box one pixel smaller, ellipses and rounded
// rectangles are symmetric about both axes of their box, a Pie or Chord over
// the whole turn is the Ellipse and a full Arc its outline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster_support.h"

namespace {

using rastertest::Join;
using rastertest::kBrush;
using rastertest::kWhite;
using rastertest::TestDc;

constexpr int kMargin = 6;  // room for half of the widest pen used here

// Pens: width 0 means the NULL pen.
const int kPens[] = {0, 1, 2, 3, 4, 7};

void Use(TestDc& t, int pen) {
  if (pen == 0) {
    t.NullPen();
  } else {
    t.Pen(PS_SOLID, pen);
  }
  t.Brush();
}

TEST(RasterInvariants, ClearPenRectangleIsFillRectOfTheSmallerBox) {
  for (int w = 1; w <= 7; ++w) {
    for (int h = 1; h <= 6; ++h) {
      for (int org : {0, 3}) {
        TestDc a(14, 12), b(14, 12);
        for (TestDc* t : {&a, &b}) SetViewportOrgEx(t->dc(), org, -org, nullptr);
        a.NullPen();
        a.Brush();
        ASSERT_TRUE(Rectangle(a.dc(), 2, 3, 2 + w, 3 + h));
        HBRUSH brush = CreateSolidBrush(kBrush);
        const RECT r{2, 3, 2 + w - 1, 3 + h - 1};
        FillRect(b.dc(), &r, brush);
        DeleteObject(brush);
        EXPECT_EQ(Join(a.Picture()), Join(b.Picture())) << w << "x" << h << " origin " << org;
      }
    }
  }
}

// Checks mirror symmetry of the picture about the axes of box (l, t, r, b).
::testing::AssertionResult Symmetric(const TestDc& t, int l, int tp, int r, int b) {
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      const int mx = l + r - 1 - x, my = tp + b - 1 - y;
      if (mx >= 0 && mx < t.width() && t.At(x, y) != t.At(mx, y))
        return ::testing::AssertionFailure() << "left-right at " << x << "," << y << Join(t.Picture());
      if (my >= 0 && my < t.height() && t.At(x, y) != t.At(x, my))
        return ::testing::AssertionFailure() << "top-bottom at " << x << "," << y << Join(t.Picture());
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(RasterInvariants, EllipseIsSymmetricAboutBothAxesOfItsBox) {
  for (int pen : kPens) {
    for (int w = 1; w <= 22; ++w) {
      for (int h = 1; h <= 22; h += (w % 3) + 1) {
        TestDc t(w + 2 * kMargin, h + 2 * kMargin);
        Use(t, pen);
        ASSERT_TRUE(Ellipse(t.dc(), kMargin, kMargin, kMargin + w, kMargin + h));
        const int l = kMargin, tp = kMargin, r = kMargin + w - (pen == 0), b = kMargin + h - (pen == 0);
        EXPECT_TRUE(Symmetric(t, l, tp, r, b)) << "pen " << pen << " box " << w << "x" << h;
      }
    }
  }
}

TEST(RasterInvariants, RoundRectIsSymmetricAboutBothAxesOfItsBox) {
  for (int pen : kPens) {
    for (int w = 1; w <= 20; w += 3) {
      for (int h = 2; h <= 20; h += 5) {
        for (int corner : {3, 6, 9, 40}) {
          TestDc t(w + 2 * kMargin, h + 2 * kMargin);
          Use(t, pen);
          ASSERT_TRUE(RoundRect(t.dc(), kMargin, kMargin, kMargin + w, kMargin + h, corner, corner + 1));
          const int r = kMargin + w - (pen == 0), b = kMargin + h - (pen == 0);
          EXPECT_TRUE(Symmetric(t, kMargin, kMargin, r, b))
              << "pen " << pen << " box " << w << "x" << h << " corner " << corner;
        }
      }
    }
  }
}

TEST(RasterInvariants, FullPieAndChordAreTheEllipseAndFullArcItsOutline) {
  // Equal rays: the same point, or points in the same direction from the centre.
  const POINT rays[][2] = {{{40, 9}, {40, 9}}, {{3, 0}, {3, 0}}, {{0, 30}, {0, 30}}};
  for (int pen : kPens) {
    for (int w = 1; w <= 19; w += 2) {
      for (int h = 1; h <= 19; h += 3) {
        for (const auto& ray : rays) {
          TestDc e(w + 2 * kMargin, h + 2 * kMargin), pie(w + 2 * kMargin, h + 2 * kMargin),
              chord(w + 2 * kMargin, h + 2 * kMargin), arc(w + 2 * kMargin, h + 2 * kMargin),
              outline(w + 2 * kMargin, h + 2 * kMargin);
          for (TestDc* t : {&e, &pie, &chord, &arc, &outline}) Use(*t, pen);
          outline.HollowBrush();
          const int l = kMargin, t = kMargin, r = kMargin + w, b = kMargin + h;
          Ellipse(e.dc(), l, t, r, b);
          Ellipse(outline.dc(), l, t, r, b);
          Pie(pie.dc(), l, t, r, b, ray[0].X, ray[0].Y, ray[1].X, ray[1].Y);
          Chord(chord.dc(), l, t, r, b, ray[0].X, ray[0].Y, ray[1].X, ray[1].Y);
          Arc(arc.dc(), l, t, r, b, ray[0].X, ray[0].Y, ray[1].X, ray[1].Y);
          EXPECT_EQ(Join(pie.Picture()), Join(e.Picture())) << "pie, pen " << pen << " box " << w << "x" << h;
          EXPECT_EQ(Join(chord.Picture()), Join(e.Picture())) << "chord, pen " << pen << " box " << w << "x" << h;
          EXPECT_EQ(Join(arc.Picture()), Join(outline.Picture())) << "arc, pen " << pen << " box " << w << "x" << h;
        }
      }
    }
  }
}

TEST(RasterInvariants, PieHalvesTileTheEllipse) {
  // Two pies on opposite rays, clear pen: together exactly the ellipse's fill.
  for (int w = 3; w <= 21; w += 3) {
    for (int h = 3; h <= 21; h += 4) {
      TestDc e(w + 4, h + 4), p(w + 4, h + 4);
      e.NullPen();
      p.NullPen();
      e.Brush();
      p.Brush();
      Ellipse(e.dc(), 2, 2, 2 + w, 2 + h);
      Pie(p.dc(), 2, 2, 2 + w, 2 + h, 100, 2 + h / 2, -100, 2 + h / 2);
      Pie(p.dc(), 2, 2, 2 + w, 2 + h, -100, 2 + h / 2, 100, 2 + h / 2);
      EXPECT_EQ(Join(p.Picture()), Join(e.Picture())) << w << "x" << h;
    }
  }
}

}  // namespace
