// Seeded random shapes drawn through the GDI functions (the scan-line
// rasteriser) and by the per-pixel reference, compared pixel for pixel. A
// failure names its seed; RASTER_SEED=<n> in the environment runs that seed
// alone (in each of the two tests).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "raster_support.h"
#include "reference_raster.h"

namespace {

using rastertest::kBrush;
using rastertest::kOther;
using rastertest::kPen;

// A small deterministic generator (the same numbers on every platform).
class Rng {
public:
  // The multiply and add wrap modulo 2^32 and spread neighbouring seeds far apart, so seeds 1 and
  // 2 do not start from similar states.
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
  // A xorshift step on unsigned 32-bit state, which behaves the same on every compiler. Changing a
  // shift count changes the case each seed stands for.
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Both ends are included and hi must not be below lo. In(-8, 8) takes Next() % 17, which is 0 to
  // 16, and shifts it to -8 to 8.
  int In(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  bool Chance(int percent) { return In(0, 99) < percent; }

private:
  uint32_t s_;
};

// Two sizes of case: small shapes with small pens on a small canvas (many
// cases), and larger shapes with pens up to 25 pixels (fewer cases).
struct Scale {
  // The canvas is w by h, coord is the largest coordinate drawn for a point, and pen is the widest
  // pen. Since coord exceeds w, shapes often run over the edges and exercise clipping.
  int w, h, coord, pen;
};
constexpr Scale kSmall{40, 32, 50, 9};
constexpr Scale kLarge{96, 80, 120, 25};

// The '?' stands for a colour that no pen, brush or background here uses, so in a report it points
// to a wrong colour rather than a misplaced pixel.
char Glyph(COLORREF c) {
  switch (c) {
    case 0xFFFFFF: return '.';
    case kPen: return '#';
    case kBrush: return 'o';
    case kOther: return '-';
    default: return '?';
  }
}

struct Outcome {
  bool ok = true;
  std::string report;
};

// Each random choice is applied twice, once to the DC and once to the reference canvas or its pen
// and brush, so the two sides must be changed together. The sequence of rng calls defines the
// case: adding, removing or reordering one gives existing seeds different shapes.
Outcome RunCase(uint32_t seed, const Scale& sc) {
  Rng rng(seed);
  rastertest::TestDc t(sc.w, sc.h);
  ref::Canvas c(sc.w, sc.h);
  std::ostringstream desc;

  // DC state: translation, clip, background.
  if (rng.Chance(50)) {
    const int vx = rng.In(-8, 8), vy = rng.In(-8, 8), wx = rng.In(-8, 8), wy = rng.In(-8, 8);
    SetViewportOrgEx(t.dc(), vx, vy, nullptr);
    SetWindowOrgEx(t.dc(), wx, wy, nullptr);
    // A logical point maps to device by subtracting the window origin and adding the viewport
    // origin. With vx = 3 and wx = -2, ox is 5 and logical x 10 lands on device x 15.
    c.ox = vx - wx;
    c.oy = vy - wy;
    desc << "org(" << c.ox << "," << c.oy << ") ";
  }
  if (rng.Chance(40)) {
    const int l = rng.In(-5, sc.w * 3 / 4), tp = rng.In(-5, sc.h * 3 / 4), r = l + rng.In(0, sc.w * 3 / 4),
              b = tp + rng.In(0, sc.h * 3 / 4);
    IntersectClipRect(t.dc(), l, tp, r, b);
    // IntersectClipRect takes logical coordinates while the reference clip is kept in device
    // pixels, hence the added origin. This must follow the translation above. Width or height may
    // come out as 0, which tests an empty clip.
    c.clip = TRect{0, 0, sc.w, sc.h}.Intersect(TRect{l + c.ox, tp + c.oy, r + c.ox, b + c.oy});
    desc << "clip(" << l << "," << tp << "," << r << "," << b << ") ";
  }
  const bool opaque = rng.Chance(50);
  SetBkMode(t.dc(), opaque ? OPAQUE : TRANSPARENT);
  // The background gets a colour of its own so that gaps of dashed pens painted in opaque mode can
  // be told from pen, brush and untouched white.
  SetBkColor(t.dc(), kOther);
  c.opaque = opaque;
  c.bk = kOther;

  // Pen.
  ref::Pen pen;
  pen.color = kPen;
  // One roll selects the pen: 12% null, 33% solid, 10% dashed, 5% inside-frame and 40% geometric.
  const int pk = rng.In(0, 99);
  if (pk < 12) {
    t.NullPen();
    pen.style = PS_NULL;
    desc << "pen null ";
  } else if (pk < 45) {
    pen.width = rng.Chance(40) ? 1 : rng.In(2, sc.pen);
    t.Pen(PS_SOLID, pen.width);
    desc << "pen solid " << pen.width << " ";
  } else if (pk < 55) {
    // PS_DASH to PS_DASHDOTDOT are consecutive values, so a range covers all four dash styles. The
    // width stays 1 because CreatePen gives dashes only to thin pens.
    pen.style = static_cast<DWORD>(rng.In(PS_DASH, PS_DASHDOTDOT));
    t.Pen(static_cast<int>(pen.style), 1);
    desc << "pen dash " << pen.style << " ";
  } else if (pk < 60) {
    pen.style = PS_INSIDEFRAME;
    pen.width = rng.In(1, sc.pen);
    t.Pen(PS_INSIDEFRAME, pen.width);
    desc << "pen insideframe " << pen.width << " ";
  } else {
    const DWORD caps[3] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    const DWORD joins[3] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
    pen.style = PS_GEOMETRIC | PS_SOLID | caps[rng.In(0, 2)] | joins[rng.In(0, 2)];
    pen.width = rng.In(1, sc.pen);
    t.ExtPen(pen.style, pen.width);
    desc << "pen geometric 0x" << std::hex << pen.style << std::dec << " " << pen.width << " ";
  }
  ref::Brush brush;
  if (rng.Chance(30)) {
    t.HollowBrush();
    brush.hollow = true;
    desc << "brush hollow ";
  } else {
    t.Brush(kBrush);
    brush.color = kBrush;
  }

  // Points start at -10 and, for the small scale, reach x 50 and y 41 on a 40 by 32 canvas, so
  // they can lie outside on all four sides. Braces evaluate left to right, which fixes x as the
  // first number drawn.
  auto P = [&] { return POINT{rng.In(-10, sc.coord), rng.In(-10, sc.coord * 5 / 6)}; };
  // Kinds 0 to 2 are line, polyline and polygon; 3 to 8 share the box code under default.
  const int kind = rng.In(0, 8);
  switch (kind) {
    case 0: {
      const POINT a = P(), b = P();
      MoveToEx(t.dc(), a.X, a.Y, nullptr);
      LineTo(t.dc(), b.X, b.Y);
      ref::LineTo(c, pen, a, b);
      desc << "LineTo (" << a.X << "," << a.Y << ")-(" << b.X << "," << b.Y << ")";
      break;
    }
    case 1:
    case 2: {
      std::vector<POINT> pts(static_cast<size_t>(rng.In(2, 7)));
      for (auto& p : pts) p = P();
      desc << (kind == 1 ? "Polyline" : "Polygon");
      for (auto& p : pts) desc << " (" << p.X << "," << p.Y << ")";
      if (kind == 1) {
        Polyline(t.dc(), pts.data(), static_cast<int>(pts.size()));
        ref::Polyline(c, pen, pts);
      } else {
        const bool winding = rng.Chance(50);
        SetPolyFillMode(t.dc(), winding ? WINDING : ALTERNATE);
        Polygon(t.dc(), pts.data(), static_cast<int>(pts.size()));
        ref::Polygon(c, pen, brush, pts, winding);
        desc << (winding ? " winding" : " alternate");
      }
      break;
    }
    default: {
      // Mostly b lies at or beyond a, possibly with zero width or height. The other 15% take any
      // second point, so corners can arrive swapped.
      const POINT a = P(),
                  b = rng.Chance(85) ? POINT{a.X + rng.In(0, sc.coord * 3 / 5), a.Y + rng.In(0, sc.coord / 2)} : P();
      desc << "box (" << a.X << "," << a.Y << "," << b.X << "," << b.Y << ") ";
      if (kind == 3) {
        Rectangle(t.dc(), a.X, a.Y, b.X, b.Y);
        ref::Rectangle(c, pen, brush, a.X, a.Y, b.X, b.Y);
        desc << "Rectangle";
      } else if (kind == 4) {
        Ellipse(t.dc(), a.X, a.Y, b.X, b.Y);
        ref::Ellipse(c, pen, brush, a.X, a.Y, b.X, b.Y);
        desc << "Ellipse";
      } else if (kind == 5) {
        // Zero and negative corner sizes are included on purpose, as are corners larger than the
        // box.
        const int cw = rng.In(-4, 30), ch = rng.In(-4, 30);
        RoundRect(t.dc(), a.X, a.Y, b.X, b.Y, cw, ch);
        ref::RoundRect(c, pen, brush, a.X, a.Y, b.X, b.Y, cw, ch);
        desc << "RoundRect " << cw << "x" << ch;
      } else {
        // A start point at the box centre gives a radial without direction, and an end equal to
        // the start is the case GDI draws as a complete ellipse. Random points would rarely hit
        // either, so each gets a 10% share.
        const POINT s = rng.Chance(10) ? POINT{(a.X + b.X) / 2, (a.Y + b.Y) / 2} : P();
        const POINT e = rng.Chance(10) ? s : P();
        const ref::ArcKind k = kind == 6 ? ref::ArcKind::Arc : kind == 7 ? ref::ArcKind::Pie : ref::ArcKind::Chord;
        if (kind == 6) Arc(t.dc(), a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
        if (kind == 7) Pie(t.dc(), a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
        if (kind == 8) Chord(t.dc(), a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
        ref::ArcShape(c, k, pen, brush, a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
        desc << (kind == 6   ? "Arc"
                 : kind == 7 ? "Pie"
                             : "Chord")
             << " from (" << s.X << "," << s.Y << ") to (" << e.X << "," << e.Y << ")";
      }
      break;
    }
  }

  Outcome out;
  int diffs = 0;
  // The whole canvas is compared, not just the clip, so a pixel painted outside the clip counts as
  // a difference too.
  for (int y = 0; y < sc.h; ++y)
    for (int x = 0; x < sc.w; ++x) diffs += t.At(x, y) != c.At(x, y);
  if (diffs == 0) return out;
  out.ok = false;
  std::ostringstream r;
  r << "seed " << seed << ": " << desc.str() << "\n" << diffs << " pixels differ; rasteriser | reference\n";
  for (int y = 0; y < sc.h; ++y) {
    std::string a, b;
    for (int x = 0; x < sc.w; ++x) {
      a += Glyph(t.At(x, y));
      b += Glyph(c.At(x, y));
    }
    // The two pictures stand side by side, with '!' between them on rows whose glyphs differ.
    r << a << (a == b ? "   " : " ! ") << b << "\n";
  }
  out.report = r.str();
  return out;
}

void RunSeeds(const Scale& sc, uint32_t first, uint32_t last) {
  // The variable replaces the seed range but not the scale, so the same number gives a different
  // case in each calling test. Text without leading digits parses as seed 0.
  if (const char* one = std::getenv("RASTER_SEED")) {
    const Outcome o = RunCase(static_cast<uint32_t>(std::strtoul(one, nullptr, 10)), sc);
    EXPECT_TRUE(o.ok) << o.report;
    return;
  }
  int failures = 0;
  // The range includes last, so last must stay below the largest uint32_t or the loop would not
  // end.
  for (uint32_t seed = first; seed <= last; ++seed) {
    const Outcome o = RunCase(seed, sc);
    if (!o.ok) {
      ADD_FAILURE() << o.report;
      if (++failures >= 3) break;  // enough to go on; rerun a seed with RASTER_SEED
    }
  }
}

TEST(RasterProperty, RandomShapesMatchTheReference) { RunSeeds(kSmall, 1, 3000); }

// This range does not overlap the small one, so a reported seed also tells which test it came
// from.
TEST(RasterProperty, RandomLargeShapesAndWidePensMatchTheReference) { RunSeeds(kLarge, 100001, 100300); }

// This test has its own loop and does not read RASTER_SEED. The printed seed is the loop value;
// add 500000 to get the generator's seed.
TEST(RasterProperty, WideSegmentEndsMatchTheReference) {
  // Flat and square ends show the end edges of a segment directly; round caps
  // would cover them.
  int failures = 0;
  for (uint32_t seed = 1; seed <= 800 && failures < 3; ++seed) {
    Rng rng(seed + 500000);
    rastertest::TestDc t(64, 64);
    ref::Canvas c(64, 64);
    ref::Pen pen;
    pen.color = kPen;
    pen.style = PS_GEOMETRIC | (rng.Chance(50) ? PS_ENDCAP_FLAT : PS_ENDCAP_SQUARE);
    pen.width = rng.In(2, 30);
    t.ExtPen(pen.style, pen.width);
    // Ends lie up to about 20 pixels outside the 64 by 64 canvas, so an end edge may be fully
    // visible, cut by the border or out of sight. Equal points are possible as well.
    const POINT a{rng.In(-20, 84), rng.In(-20, 84)}, b{rng.In(-20, 84), rng.In(-20, 84)};
    MoveToEx(t.dc(), a.X, a.Y, nullptr);
    LineTo(t.dc(), b.X, b.Y);
    ref::LineTo(c, pen, a, b);
    int diffs = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) diffs += t.At(x, y) != c.At(x, y);
    if (diffs != 0) {
      ++failures;
      ADD_FAILURE() << "seed " << seed << ": style 0x" << std::hex << pen.style << std::dec << " width " << pen.width
                    << " (" << a.X << "," << a.Y << ")-(" << b.X << "," << b.Y << "): " << diffs << " pixels differ";
    }
  }
}

}  // namespace
