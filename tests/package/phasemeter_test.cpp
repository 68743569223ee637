// TPhaseMeter: the dial geometry without pixels (radius, points, layout,
// ticks, wrapping, text places), the square sizing of the paint message,
// the setters' rules and events, the face at pixel level, streaming, and
// whole-meter reference images.
//
// Reference images live in tests/data/phasemeter. A mismatch writes the
// actual picture and a diff under ZD_TEST_OUT/phasemeter. Run with
// ZD_UPDATE_REFERENCES=1 to write the references from the current drawing
// instead (then look at them).

#include "meters/PhaseMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "meters/PhaseMeterGeometry.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Streaming.h"

namespace {

using namespace phasemeter;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr TColor kMarker = 0x00563412;  // a colour the meter never draws by itself

TColor Resolved(TColor c) { return static_cast<TColor>(ColorToRGB(c)); }

// ---------------------------------------------------------------- geometry

TEST(PhaseMeterGeometry, DialRadiusOfCirclesAndEllipses) {
  struct Case {
    TPoint P;
    float t;
    float want;
  } cases[] = {
      {{50, 50}, 0, 50},     {{50, 50}, 37, 50},  {{50, 50}, 90, 50},   {{50, 50}, 271, 50}, {{100, 50}, 0, 100},
      {{100, 50}, 180, 100}, {{100, 50}, 90, 50}, {{100, 50}, 270, 50}, {{0, 50}, 45, 0},    {{50, 0}, 45, 0},
      {{-5, 50}, 45, 0},     {{50, -5}, 45, 0},   {{50, 50}, kNaN, 0},  {{50, 50}, kInf, 0}, {{50, 50}, -kInf, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "P=(" << c.P.X << "," << c.P.Y << ") t=" << c.t);
    EXPECT_NEAR(DialRadius(c.P, c.t), c.want, 1e-3);
  }
  // An ellipse at 45 degrees: x·y / √((x² + y²) / 2).
  EXPECT_NEAR(DialRadius({100, 50}, 45), 100.0 * 50 / std::sqrt((100.0 * 100 + 50.0 * 50) / 2), 1e-3);
}

TEST(PhaseMeterGeometry, DialPointsFollowTheMathematicalConvention) {
  struct Case {
    float t;
    int x, y;
  } cases[] = {
      {0, 50, 0},    {90, 0, -50},    {180, -50, 0}, {270, 0, 50},  {360, 50, 0}, {-90, 0, 50},
      {45, 35, -35}, {135, -35, -35}, {30, 43, -25}, {450, 0, -50}, {kNaN, 0, 0}, {kInf, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.t);
    EXPECT_EQ(DialX({50, 50}, c.t), c.x);
    EXPECT_EQ(DialY({50, 50}, c.t), c.y);
  }
  // A huge but finite angle still gives a point on the dial.
  const int x = DialX({50, 50}, 1e30f), y = DialY({50, 50}, 1e30f);
  EXPECT_NEAR(std::hypot(x, y), 50, 1.0);
  EXPECT_EQ(AngleOf(123.5f), 123.5f);
}

TEST(PhaseMeterGeometry, HalvesRoundToEvenAndMirroredAnglesMirror) {
  // cos 60° · 13 = 6.5 and cos 300° · 47 = 23.5 exactly: ties to even.
  EXPECT_EQ(DialX({13, 13}, 60), 6);
  EXPECT_EQ(DialX({13, 13}, 120), -6);
  EXPECT_EQ(DialX({47, 47}, 300), 24);
  EXPECT_EQ(DialY({47, 47}, 210), 24);  // −sin 210° · 47 = 23.5
  EXPECT_EQ(DialY({13, 13}, 30), -6);
  // Quarter turns are exact, also far from zero.
  EXPECT_EQ(DialX({50, 50}, 90), 0);
  EXPECT_EQ(DialY({50, 50}, 3600090), -50);
  EXPECT_EQ(DialX({50, 50}, -3600090), 0);
  // Mirrored angles give mirrored points, at every whole degree.
  for (int r : {13, 44, 47, 50, 97}) {
    for (int t = 0; t < 360; ++t) {
      const auto f = static_cast<float>(t);
      SCOPED_TRACE(testing::Message() << "r=" << r << " t=" << t);
      ASSERT_EQ(DialX({r, r}, 180 - f), -DialX({r, r}, f));
      ASSERT_EQ(DialY({r, r}, 180 - f), DialY({r, r}, f));
      ASSERT_EQ(DialY({r, r}, -f), -DialY({r, r}, f));
      ASSERT_EQ(DialX({r, r}, f + 360), DialX({r, r}, f));
    }
  }
}

TEST(PhaseMeterGeometry, LayoutWorkedExamples) {
  struct Case {
    int w, h, thickness;
    int margin, cx, cy, outer, inner;
  } cases[] = {
      {121, 121, 4, 6, 60, 60, 54, 50},     // the worked example
      {37, 37, 4, 1, 18, 18, 17, 13},       // the smallest meter
      {150, 150, 4, 7, 75, 75, 68, 64},     //
      {121, 121, 0, 6, 60, 60, 54, 54},     // no thickness: the inner edge is the outer edge
      {121, 121, 100, 6, 60, 60, 54, -46},  // thicker than the dial
      {200, 150, 4, 8, 100, 100, 92, 88},   // not square yet: the centre follows the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " thickness " << c.thickness);
    const DialLayout g = ComputeLayout(c.w, c.h, c.thickness);
    EXPECT_EQ(g.Margin, c.margin);
    EXPECT_EQ(g.CenterX, c.cx);
    EXPECT_EQ(g.CenterY, c.cy);
    EXPECT_EQ(g.Outer, TPoint(c.outer, c.outer));
    EXPECT_EQ(g.Inner, TPoint(c.inner, c.inner));
  }
  // Absurd sizes stay in range.
  const DialLayout huge = ComputeLayout(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0);
  EXPECT_GT(huge.CenterX, 0);
  EXPECT_GT(huge.Outer.X, 0);
}

TEST(PhaseMeterGeometry, SquareSizeAndTextPlaces) {
  EXPECT_EQ(SquareSize(150), 150);
  EXPECT_EQ(SquareSize(37), 37);
  EXPECT_EQ(SquareSize(20), 37);
  EXPECT_EQ(SquareSize(0), 37);
  const DialLayout g = ComputeLayout(121, 121, 4);
  EXPECT_EQ(CaptionOrigin(g, 121, 121, 20), TPoint(50, 31));
  EXPECT_EQ(CaptionOrigin(g, 121, 121, 21), TPoint(50, 31));
  EXPECT_EQ(ValueOrigin(g, 7), TPoint(57, 90));
}

TEST(PhaseMeterGeometry, TickAngles) {
  for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(TickAngle(i, 13), 30.0f * static_cast<float>(i)) << i;
  EXPECT_FLOAT_EQ(TickAngle(0, 2), 0);
  EXPECT_FLOAT_EQ(TickAngle(1, 2), 360);  // the last tick falls on the first
  EXPECT_FLOAT_EQ(TickAngle(1, 8), 360.0f / 7);
  EXPECT_FLOAT_EQ(TickAngle(359, 360), 360);
  EXPECT_EQ(TickAngle(0, 1), 0.0f);  // no ticks are drawn then, and nothing divides by zero
  EXPECT_EQ(TickAngle(0, 0), 0.0f);
}

TEST(PhaseMeterGeometry, ValueWrapsByOneTurnAtMost) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t in, out;
  } cases[] = {
      {0, 0},    {10, 10},   {360, 360}, {361, 1},   {370, 10},          {720, 360},         {721, 361},
      {-1, 359}, {-90, 270}, {-360, 0},  {-361, -1}, {kMax, kMax - 360}, {kMin, kMin + 360},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapValue(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------- the control

TEST(PhaseMeter, InitialValuesAndNoDrawingAtConstruction) {
  int resizes = 0;
  TPhaseMeter meter(nullptr);
  meter.onResize = [&](TObject*) { ++resizes; };
  EXPECT_EQ(meter.Width(), 121);
  EXPECT_EQ(meter.Height(), 121);
  EXPECT_EQ(meter.Caption(), "Deg.");
  EXPECT_EQ(meter.Value(), 0);
  EXPECT_EQ(meter.TickCount(), 13);
  EXPECT_EQ(meter.Thickness(), 4);
  EXPECT_TRUE(meter.ShowValue());
  EXPECT_EQ(meter.OKZoneColor(), clNavy);
  EXPECT_EQ(meter.Color(), clBlack);
  EXPECT_FALSE(meter.ParentColor());
  EXPECT_EQ(meter.TickColor(), clYellow);
  EXPECT_TRUE(meter.ShowTicks());
  EXPECT_TRUE(meter.ShowFrame());
  EXPECT_EQ(meter.Align(), alNone);
  // No layout and no picture until the first paint message.
  EXPECT_EQ(meter.FaceBitmap()->Width(), 0);
  EXPECT_EQ(meter.Layout().CenterX, 0);
  EXPECT_EQ(resizes, 0);
}

TEST(PhaseMeter, SettersWithoutADrawingSurfaceStoreAndDoNotFail) {
  TPhaseMeter meter(nullptr);
  EXPECT_FALSE(meter.HasDrawingSurface());
  int changes = 0;
  meter.onChange = [&](TObject*) { ++changes; };
  EXPECT_NO_THROW(meter.SetValue(45));
  EXPECT_NO_THROW(meter.SetCaption("Phase"));
  EXPECT_NO_THROW(meter.SetThickness(8));
  EXPECT_NO_THROW(meter.SetTickCount(5));
  EXPECT_NO_THROW(meter.SetOKZoneColor(clRed));
  EXPECT_NO_THROW(meter.SetShowFrame(false));
  TFont font;
  font.SetColor(clWhite);
  EXPECT_NO_THROW(meter.SetFont(&font));
  EXPECT_EQ(meter.Value(), 45);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(meter.Thickness(), 8);
  EXPECT_EQ(meter.Layout().Inner.X, meter.Layout().Outer.X - 8);
}

TEST(PhaseMeter, FirstPaintShowsWhatWasSetBeforeTheSurface) {
  zd_test::FormFixture fx(160, 160, clBtnFace);
  auto* meter = new TPhaseMeter(fx.form);
  meter->SetShowTicks(false);
  meter->SetShowValue(false);
  meter->SetCaption("");
  meter->SetValue(90);
  meter->SetTickColor(clRed);
  fx.Place(meter, 10, 10, 121, 121);
  fx.Paint();
  EXPECT_EQ(fx.Pixel(10 + 60, 10 + 30), Resolved(clRed));  // the needle, straight up
}

// A meter on a form, painted once.
struct PhaseForm : ::testing::Test {
  zd_test::FormFixture fx{320, 240, clBtnFace};
  TPhaseMeter* meter = nullptr;
  int resizes = 0, changes = 0;

  void SetUp() override {
    meter = new TPhaseMeter(fx.form);
    meter->SetParent(fx.form);
    meter->SetBounds(10, 10, 121, 121);
    meter->onResize = [this](TObject* sender) {
      EXPECT_EQ(sender, meter);
      ++resizes;
    };
    meter->onChange = [this](TObject* sender) {
      EXPECT_EQ(sender, meter);
      ++changes;
    };
    fx.Paint();
  }
  TColor Face(int x, int y) { return meter->FaceBitmap()->GetPixelColor(x, y); }
  // Whether a face pixel within one pixel of (x, y) has colour c.
  bool FaceNear(int x, int y, TColor c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Face(x + dx, y + dy) == c) return true;
    return false;
  }
  // The face pixel as on screen.
  TColor Screen(int x, int y) { return fx.Pixel(meter->Left() + x, meter->Top() + y); }
  // A plain face: no ticks, caption, readout or frame.
  void Plain() {
    meter->SetShowTicks(false);
    meter->SetCaption("");
    meter->SetShowValue(false);
    meter->SetShowFrame(false);
  }
};

TEST_F(PhaseForm, PaintMessageSquaresTheControl) {
  struct Case {
    int w, h, size;
  } cases[] = {{200, 150, 150}, {50, 20, 37}, {121, 121, 121}, {10, 300, 300}, {37, 1, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    meter->SetBounds(10, 10, c.w, c.h);
    fx.Paint();
    EXPECT_EQ(meter->Width(), c.size);
    EXPECT_EQ(meter->Height(), c.size);
    EXPECT_EQ(meter->FaceBitmap()->Width(), c.size);
    EXPECT_EQ(meter->FaceBitmap()->Height(), c.size);
    EXPECT_EQ(meter->Layout().CenterX, c.size / 2);
  }
  // A meter of no area is never painted, so it keeps its size until it has one.
  meter->SetBounds(10, 10, 0, 0);
  fx.Paint();
  EXPECT_EQ(meter->Width(), 0);
  meter->SetBounds(10, 10, 0, 5);
  fx.Paint();
  EXPECT_EQ(meter->Height(), 5);
}

TEST_F(PhaseForm, AlignedSidesAreLeftToTheAlignment) {
  // alLeft sets the height (the form's 240): the width follows it.
  meter->SetAlign(alLeft);
  fx.Paint();
  EXPECT_EQ(meter->Height(), 240);
  EXPECT_EQ(meter->Width(), 240);
  EXPECT_FALSE(fx.form->PaintPending());
  // alClient sets both: the meter keeps the client area and the paint
  // settles instead of fighting the alignment.
  meter->SetAlign(alClient);
  fx.Paint();
  EXPECT_EQ(meter->Width(), 320);
  EXPECT_EQ(meter->Height(), 240);
  EXPECT_FALSE(fx.form->PaintPending());
  const int before = resizes;
  fx.Paint();
  EXPECT_EQ(resizes, before);  // nothing pending: no paint message
  // alTop sets the width; the height is still raised to the minimum.
  meter->SetAlign(alTop);
  meter->SetHeight(20);
  fx.Paint();
  EXPECT_EQ(meter->Width(), 320);
  EXPECT_EQ(meter->Height(), 37);
  EXPECT_FALSE(fx.form->PaintPending());
}

TEST_F(PhaseForm, OnResizeFiresOnEveryPaintMessage) {
  EXPECT_GE(resizes, 0);
  const int before = resizes;
  meter->Invalidate();
  fx.Paint();
  EXPECT_EQ(resizes, before + 1);  // nothing changed size, and it fires all the same
  meter->Invalidate();
  fx.Paint();
  EXPECT_EQ(resizes, before + 2);
  meter->SetValue(30);  // a setter redraws without a paint message
  EXPECT_EQ(resizes, before + 2);
}

TEST_F(PhaseForm, LayoutAtTheWorkedSize) {
  const DialLayout& g = meter->Layout();
  EXPECT_EQ(g.Margin, 6);
  EXPECT_EQ(g.CenterX, 60);
  EXPECT_EQ(g.CenterY, 60);
  EXPECT_EQ(g.Outer, TPoint(54, 54));
  EXPECT_EQ(g.Inner, TPoint(50, 50));
}

TEST_F(PhaseForm, ValueWrapsFiresAndComparesAsPassed) {
  meter->SetValue(370);
  EXPECT_EQ(meter->Value(), 10);
  EXPECT_EQ(changes, 1);
  meter->SetValue(10);  // equal to the stored value: nothing
  EXPECT_EQ(changes, 1);
  meter->SetValue(370);  // compared as passed, so it changes (to the same 10) again
  EXPECT_EQ(meter->Value(), 10);
  EXPECT_EQ(changes, 2);
  meter->SetValue(-90);
  EXPECT_EQ(meter->Value(), 270);
  meter->SetValue(721);
  EXPECT_EQ(meter->Value(), 361);
  meter->SetValue(360);
  EXPECT_EQ(meter->Value(), 360);
  EXPECT_EQ(changes, 5);
}

TEST_F(PhaseForm, ValueRedrawsTheScreenAtOnce) {
  Plain();
  const TColor tick = Resolved(clYellow);
  meter->SetValue(90);  // no paint cycle: the setter copies the face itself
  EXPECT_EQ(Screen(60, 30), tick);
  EXPECT_NE(Screen(90, 60), tick);
  meter->SetValue(0);
  EXPECT_EQ(Screen(90, 60), tick);
  EXPECT_NE(Screen(60, 30), tick);
}

TEST_F(PhaseForm, NeedleDirections) {
  Plain();
  const TColor tick = Resolved(clYellow);
  struct Case {
    int value;
    int x, y;  // a point 30 pixels along the needle
  } cases[] = {{0, 90, 60}, {90, 60, 30}, {180, 30, 60}, {270, 60, 90}, {360, 90, 60}, {-90, 60, 90}, {450, 60, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    meter->SetValue(c.value);
    EXPECT_EQ(Face(c.x, c.y), tick);
    // The opposite side holds no needle.
    EXPECT_NE(Face(120 - c.x, 120 - c.y), tick);
  }
  // The needle stops 3 pixels inside the ring's inner edge: at 0 degrees it
  // reaches x = 60 + 47 but not the ring.
  meter->SetValue(0);
  EXPECT_EQ(Face(60 + 46, 60), tick);
  EXPECT_NE(Face(60 + 49, 60), tick);
}

TEST_F(PhaseForm, RingKnobAndShadow) {
  Plain();
  meter->SetValue(45);
  const TColor ring = Resolved(clNavy), face = clBlack;
  // Along the horizontal to the right: face, ring (from the inner disc's
  // edge, 2 in from Xi, to the outer edge), face again.
  EXPECT_EQ(Face(60 + 45, 60), face);
  EXPECT_EQ(Face(60 + 50, 60), ring);
  EXPECT_EQ(Face(60 + 53, 60), ring);
  EXPECT_EQ(Face(60 + 56, 60), face);
  EXPECT_EQ(Face(60, 60 - 52), ring);
  // The knob in the ring's colour, its shadow one pixel to the right.
  EXPECT_EQ(Face(60, 60), ring);
  EXPECT_EQ(Face(60 + 5, 60), Resolved(clBtnShadow));
}

TEST_F(PhaseForm, TicksAndCrossHair) {
  meter->SetCaption("");
  meter->SetShowValue(false);
  meter->SetShowFrame(false);
  meter->SetValue(200);  // the needle out of the way of the ticks checked below
  const TColor tick = Resolved(clYellow), shadow = Resolved(clBtnShadow);
  // 13 ticks: every 30 degrees, from the inner edge (50) 6 pixels inwards.
  EXPECT_EQ(Face(60 + 47, 60), tick);
  EXPECT_EQ(Face(60, 60 - 47), tick);
  // 30 degrees: from 50·(0.866, 0.5) = (43, 25) to 44·(0.866, 0.5) = (38, 22).
  EXPECT_TRUE(FaceNear(60 + 41, 60 - 24, tick));
  EXPECT_FALSE(FaceNear(60 + 33, 60 - 33, tick));  // between ticks, at 45 degrees: nothing
  // The cross-hair crosses the whole control, the ring included, where no
  // tick lies over it.
  EXPECT_EQ(Face(60, 2), shadow);
  EXPECT_EQ(Face(60, 118), shadow);
  EXPECT_EQ(Face(2, 60), shadow);
  EXPECT_EQ(Face(60, 60 - 53), shadow);  // over the ring

  // TickCount 2: one tick at 0 degrees (drawn twice), none at 90.
  meter->SetTickCount(2);
  EXPECT_EQ(Face(60 + 47, 60), tick);
  EXPECT_NE(Face(60, 60 - 47), tick);
  EXPECT_EQ(Face(60, 2), shadow);

  // TickCount 0 or 1, or ShowTicks false: neither ticks nor cross-hair.
  for (int count : {0, 1}) {
    meter->SetTickCount(count);
    EXPECT_EQ(meter->TickCount(), count);
    EXPECT_EQ(Face(60, 2), clBlack) << count;
    EXPECT_NE(Face(60 + 47, 60), tick) << count;
  }
  meter->SetTickCount(13);
  meter->SetShowTicks(false);
  EXPECT_EQ(Face(60, 2), clBlack);
  EXPECT_NE(Face(60 + 47, 60), tick);
}

TEST_F(PhaseForm, TickCountClampsAndComparesAfterClamping) {
  struct Case {
    int in, stored;
  } cases[] = {{500, 360}, {360, 360}, {-5, 0}, {7, 7}, {std::numeric_limits<int32_t>::min(), 0}};
  for (const Case& c : cases) {
    meter->SetTickCount(c.in);
    EXPECT_EQ(meter->TickCount(), c.stored) << c.in;
  }
  // Equal after clamping: no redraw.
  meter->SetTickCount(360);
  meter->FaceBitmap()->Canvas()->SetPixel(1, 1, kMarker);
  meter->SetTickCount(1000);
  EXPECT_EQ(Face(1, 1), kMarker);
}

TEST_F(PhaseForm, ThicknessRules) {
  Plain();
  meter->SetThickness(150);
  EXPECT_EQ(meter->Thickness(), 4);
  meter->SetThickness(-1);
  EXPECT_EQ(meter->Thickness(), 4);
  // No equality test: the same value redraws.
  meter->FaceBitmap()->Canvas()->SetPixel(1, 1, kMarker);
  meter->SetThickness(4);
  EXPECT_NE(Face(1, 1), kMarker);
  meter->SetThickness(10);
  EXPECT_EQ(meter->Layout().Inner, TPoint(44, 44));
  EXPECT_EQ(Face(60 + 45, 60), Resolved(clNavy));
  // Thickness 0: only a ring about 2 pixels wide, and the knob has radius 0.
  meter->SetThickness(0);
  EXPECT_EQ(meter->Layout().Inner, meter->Layout().Outer);
  const TColor ring = Resolved(clNavy);
  int ringPixels = 0;
  for (int x = 60; x < 121; ++x) ringPixels += Face(x, 60) == ring;
  EXPECT_GE(ringPixels, 1);
  EXPECT_LE(ringPixels, 3);
  EXPECT_NE(Face(60, 60 - 2), ring);  // no knob
  meter->SetThickness(100);           // thicker than the dial: drawn, no failure
  EXPECT_EQ(meter->Thickness(), 100);
}

TEST_F(PhaseForm, HiddenMeterStoresAndFiresButDrawsNothing) {
  meter->SetVisible(false);
  fx.Paint();
  meter->FaceBitmap()->Canvas()->SetPixel(1, 1, kMarker);
  meter->SetValue(77);
  meter->SetOKZoneColor(clRed);
  meter->SetThickness(9);
  EXPECT_EQ(meter->Value(), 77);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Face(1, 1), kMarker);
}

TEST_F(PhaseForm, CaptionIsTrimmedAndComparedAfterTrimming) {
  meter->SetCaption("  Phase\t ");
  EXPECT_EQ(meter->Caption(), "Phase");
  meter->FaceBitmap()->Canvas()->SetPixel(1, 1, kMarker);
  meter->SetCaption(" Phase ");  // trims to the stored caption: no redraw
  EXPECT_EQ(Face(1, 1), kMarker);
  meter->SetCaption("");
  EXPECT_EQ(meter->Caption(), "");
  EXPECT_NE(Face(1, 1), kMarker);
}

TEST_F(PhaseForm, CaptionAndReadoutPlaces) {
  TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-11);
  font.SetColor(clWhite);
  meter->SetFont(&font);
  meter->SetShowTicks(false);
  meter->SetShowFrame(false);
  meter->SetValue(200);  // needle down-left, clear of both texts' first rows
  const TColor white = Resolved(clWhite);
  // The caption's cell starts at y = 31, the readout's at y = 90: nothing
  // white above either, something white in the rows below.
  auto whiteIn = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 121; ++x) n += Face(x, y) == white;
    return n;
  };
  EXPECT_EQ(whiteIn(0, 31), 0);
  EXPECT_GT(whiteIn(31, 46), 0);
  EXPECT_EQ(whiteIn(46, 90), 0);
  EXPECT_GT(whiteIn(90, 105), 0);
}

TEST_F(PhaseForm, FontIsTheFaceFont) {
  TFont* face = meter->FaceBitmap()->Canvas()->Font();
  EXPECT_EQ(meter->GetFont(), face);
  EXPECT_EQ(meter->Font(), face);
  // Assigning the face font itself does nothing.
  meter->FaceBitmap()->Canvas()->SetPixel(1, 1, kMarker);
  meter->SetFont(face);
  EXPECT_EQ(Face(1, 1), kMarker);
  // Another font is copied and redraws while a readout or a caption shows.
  TFont other;
  other.SetColor(clRed);
  other.SetHeight(-20);
  meter->SetFont(&other);
  EXPECT_EQ(meter->GetFont(), face);
  EXPECT_EQ(face->Color(), clRed);
  EXPECT_EQ(face->Height(), -20);
  EXPECT_NE(Face(1, 1), kMarker);
  // Neither readout nor caption: copied, no redraw.
  meter->SetShowValue(false);
  meter->SetCaption("");
  meter->FaceBitmap()->Canvas()->SetPixel(1, 1, kMarker);
  other.SetColor(clLime);
  meter->SetFont(&other);
  EXPECT_EQ(face->Color(), clLime);
  EXPECT_EQ(Face(1, 1), kMarker);
  // ParentFont acts on the platform's font and leaves the face alone.
  meter->SetParentFont(true);
  EXPECT_EQ(face->Color(), clLime);
}

TEST_F(PhaseForm, RaisedFrame) {
  const TColor light = Resolved(clBtnHighlight), dark = Resolved(clBtnShadow);
  EXPECT_EQ(Face(0, 0), light);
  EXPECT_EQ(Face(0, 120), light);
  EXPECT_EQ(Face(119, 0), light);
  EXPECT_EQ(Face(120, 1), dark);
  EXPECT_EQ(Face(120, 120), dark);
  EXPECT_EQ(Face(1, 120), dark);
  meter->SetShowFrame(false);
  EXPECT_EQ(Face(0, 0), clBlack);
  EXPECT_EQ(Face(120, 120), clBlack);
}

TEST_F(PhaseForm, ColorIsTheFaceAndRepaintsThroughThePlatform) {
  meter->SetColor(clGreen);
  fx.Paint();
  EXPECT_EQ(Screen(5, 5), Resolved(clGreen));
  EXPECT_EQ(Face(60 - 30, 60 - 15), Resolved(clGreen));
}

TEST_F(PhaseForm, PaintMessageCopiesTheFaceToTheScreen) {
  auto grabbed = fx.Grab(TRect(10, 10, 131, 131));
  for (int y = 0; y < 121; y += 7)
    for (int x = 0; x < 121; x += 7) ASSERT_EQ(grabbed->GetPixelColor(x, y), Face(x, y)) << x << "," << y;
}

// ---------------------------------------------------------------- streaming

TEST(PhaseMeterStreaming, PublishedPropertiesAndDefaults) {
  const ClassInfo& info = GetClassInfo<TPhaseMeter>();
  std::vector<std::string> names;
  for (const PropInfo& p : info.Properties()) names.push_back(p.Name());
  auto indexOf = [&](const char* n) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return static_cast<int>(i);
    return -1;
  };
  const char* own[] = {"Caption",   "Value",     "Thickness", "TickCount", "ShowValue", "OKZoneColor",
                       "TickColor", "ShowTicks", "ShowFrame", "onResize",  "onChange"};
  int last = -1;
  for (const char* n : own) {
    const int i = indexOf(n);
    EXPECT_GT(i, last) << n;
    last = i;
  }
  for (const char* n : {"Align", "Color", "Font", "ParentColor", "ParentFont", "ParentShowHint", "ShowHint", "Visible",
                        "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
    EXPECT_GE(indexOf(n), 0) << n;
  EXPECT_FALSE(info.FindProperty("Caption")->HasDefault());
  EXPECT_EQ(info.FindProperty("Font")->Kind(), PropKind::Class);
}

TEST(PhaseMeterStreaming, WritesOnlyWhatDiffersPlusCaptionAndFont) {
  TForm form(nullptr);
  form.SetName("F");
  auto* meter = new TPhaseMeter(&form);
  meter->SetName("Phase1");
  meter->SetParent(&form);
  std::string text = WriteForm(&form);
  EXPECT_NE(text.find("Caption = 'Deg.'"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Name"), std::string::npos) << text;
  for (const char* absent : {"Value", "Thickness", "TickCount", "ShowValue", "OKZoneColor", "TickColor", "ShowTicks",
                             "ShowFrame", "Color ="})
    EXPECT_EQ(text.find(std::string("    ") + absent), std::string::npos) << absent << "\n" << text;
  meter->SetValue(-90);
  meter->SetColor(clRed);
  meter->SetTickColor(clWhite);
  meter->GetFont()->SetColor(clLime);
  text = WriteForm(&form);
  EXPECT_NE(text.find("Value = 270"), std::string::npos) << text;
  EXPECT_NE(text.find("Color = clRed"), std::string::npos) << text;
  EXPECT_NE(text.find("TickColor = clWhite"), std::string::npos) << text;
  // In the class's order: its own properties, then the paint box's.
  const std::string own = text.substr(text.find("object Phase1"));
  EXPECT_LT(own.find("Caption = "), own.find("Value = 270")) << own;
  EXPECT_LT(own.find("TickColor = "), own.find("    Color = clRed")) << own;
  EXPECT_LT(own.find("    Color = clRed"), own.find("Font.")) << own;
  EXPECT_LT(own.find("Font."), own.find("ParentColor = False")) << own;
  EXPECT_LT(own.find("    Left = "), own.find("Caption = ")) << "what every control publishes stays first\n" << own;

  // Read back: the same values, and the face font carries the colour.
  std::unique_ptr<TComponent> copy(ReadForm(text, "phase.dfm"));
  auto* again = dynamic_cast<TPhaseMeter*>(static_cast<TForm*>(copy.get())->FindComponent("Phase1"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Value(), 270);
  EXPECT_EQ(again->Color(), clRed);
  EXPECT_EQ(again->TickColor(), clWhite);
  EXPECT_EQ(again->GetFont()->Color(), clLime);
  EXPECT_EQ(again->Caption(), "Deg.");
}

TEST(PhaseMeterStreaming, LoadedMeterDrawsItsDialAtTheFirstPaint) {
  const char* text =
      "object F: TForm\n"
      "  Width = 200\n"
      "  Height = 200\n"
      "  object Phase1: TPhaseMeter\n"
      "    Left = 10\n"
      "    Top = 10\n"
      "    Width = 121\n"
      "    Height = 121\n"
      "    Caption = 'Deg.'\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadForm(text, "phase.dfm"));
  auto* form = static_cast<TForm*>(root.get());
  THeadlessHost host;
  host.Show(form);
  host.PaintPending();
  const TColor ring = Resolved(clNavy);
  EXPECT_EQ(form->Surface()->GetPixelColor(10 + 60 + 37, 10 + 60 - 37), ring);  // 45 degrees, off the cross-hair
  EXPECT_EQ(form->Surface()->GetPixelColor(10 + 60, 10 + 60), ring);            // the knob
}

// ---------------------------------------------------------------- reference images

struct Look {
  const char* name;
  int size;
  void (*setup)(TPhaseMeter&);
};

void VisibleFont(TPhaseMeter& m) {
  TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-11);
  font.SetColor(clWhite);
  m.SetFont(&font);
}

const Look kLooks[] = {
    {"default", 121, [](TPhaseMeter&) {}},
    {"value45_white_text", 121,
     [](TPhaseMeter& m) {
       VisibleFont(m);
       m.SetValue(45);
     }},
    {"value270_phase_caption", 160,
     [](TPhaseMeter& m) {
       VisibleFont(m);
       m.SetCaption("Phase");
       m.SetValue(-90);
     }},
    {"thick_eight_ticks", 200,
     [](TPhaseMeter& m) {
       VisibleFont(m);
       m.SetThickness(12);
       m.SetTickCount(9);
       m.SetOKZoneColor(clGreen);
       m.SetTickColor(clWhite);
       m.SetValue(135);
     }},
    {"plain_no_ticks_no_frame", 121,
     [](TPhaseMeter& m) {
       m.SetShowTicks(false);
       m.SetShowFrame(false);
       m.SetShowValue(false);
       m.SetCaption("");
       m.SetValue(300);
     }},
    {"smallest", 37,
     [](TPhaseMeter& m) {
       VisibleFont(m);
       m.SetValue(60);
     }},
};

TEST(PhaseMeterLooks, MatchReferences) {
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    zd_test::FormFixture fx(look.size + 20, look.size + 20, clBtnFace);
    auto* meter = fx.Make<TPhaseMeter>(10, 10, look.size, look.size);
    fx.Paint();
    look.setup(*meter);
    fx.Paint();
    auto picture = fx.Grab(TRect(10, 10, 10 + look.size, 10 + look.size));
    zd_test::ExpectMatchesReference(picture.get(), "phasemeter", look.name);
  }
}

}  // namespace
