// Painting: the update region, what is erased and what is not, when paints
// happen, clipping of windowless controls and of windowed children, the
// control canvas outside painting, labels and paint boxes.

#include <cstdio>
#include <fstream>

#include "controls_support.h"
#include "gdi/GdiObjects.h"

using namespace controls_test;

namespace {

// The form's background as a plain RGB value, because the pixels read back are compared as
// resolved colours. A pixel equal to kFace was erased by the form and has nothing drawn over it.
const COLORREF kFace = ColorToRGB(clBtnFace);

TEST_F(ControlsTest, AShownFormIsErasedWithItsColour) {
  EXPECT_EQ(PixelRgb(0, 0), kFace);
  // The last pixel of the 200 by 150 surface; with (0, 0) it shows that the erase reaches both
  // opposite corners.
  EXPECT_EQ(PixelRgb(199, 149), kFace);
  EXPECT_FALSE(host.PaintPending()) << "nothing is left pending after Show";
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_FALSE(form->ParentColor());
}

struct EraseCase {
  const char* name;
  bool windowed;
  bool opaque;
  bool parentToo;     // the form is invalidated as well as the control
  COLORREF expected;  // at the control's centre after the repaint over stale red pixels
};

class Erase : public ControlsTest, public ::testing::WithParamInterface<EraseCase> {};

// What is erased beneath a control that paints nothing: an opaque windowed
// control is never erased; an opaque windowless one is erased with the
// parent's colour when the parent paints its own area, and not at all when it
// is painted alone.
TEST_P(Erase, WhatIsErasedBeneathAControl) {
  const EraseCase& c = GetParam();
  TControl* a;
  if (c.windowed) {
    a = Add<TestCustom>("a", 10, 10, 20, 20);
  } else {
    a = Add<TestGraphic>("a", 10, 10, 20, 20);
  }
  a->SetColor(clYellow);  // what a windowed control erases itself with
  if (c.opaque) a->SetControlStyle(a->ControlStyle() + TControlStyle{csOpaque});
  // Flushes what adding the control and changing its colour and style left pending. After the
  // stain, only the invalidations below may alter pixels.
  host.PaintPending();
  // Red marks stale pixels: whatever is still red at the end was neither erased nor painted.
  Stain({0, 0, 200, 150}, clRed);
  if (c.parentToo) form->Invalidate();
  a->Invalidate();
  host.PaintPending();
  EXPECT_EQ(PixelRgb(20, 20), c.expected);
  const COLORREF around = c.parentToo ? kFace : ColorToRGB(clRed);
  EXPECT_EQ(PixelRgb(5, 5), around) << "around the control the form is erased only when it was invalidated";
  // The control covers 10 to 29 on both axes (10 + 20 = 30), so (30, 30) is the first pixel
  // outside it and must match the rest of the form.
  EXPECT_EQ(PixelRgb(30, 30), around) << "the control's right and bottom edges are exclusive";
}

// The two rows that expect red have different causes. WindowlessOpaqueAlone stays red because
// nothing beneath the control was invalidated. WindowedOpaque stays red although the form is
// erased, because the form's erase leaves out the child's area and the child does not erase
// itself.
INSTANTIATE_TEST_SUITE_P(Controls, Erase,
                         ::testing::Values(EraseCase{"WindowlessOpaqueWithItsParent", false, true, true, kFace},
                                           EraseCase{"WindowlessOpaqueAlone", false, true, false, ColorToRGB(clRed)},
                                           EraseCase{"WindowlessSeesTheParentsColour", false, false, true, kFace},
                                           EraseCase{"WindowedOpaque", true, true, true, ColorToRGB(clRed)},
                                           EraseCase{"WindowedErasesWithItsOwnColour", true, false, true,
                                                     ColorToRGB(clYellow)}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct KindCase {
  const char* name;
  bool windowed;
  bool opaque;
};

class PaintTiming : public ControlsTest, public ::testing::WithParamInterface<KindCase> {
protected:
  template <class C>
  C* Make() {
    C* c = Add<C>("a", 10, 10, 30, 20);
    if (GetParam().opaque) c->SetControlStyle(c->ControlStyle() + TControlStyle{csOpaque});
    c->FillColor = clGreen;
    return c;
  }
  // Runs one body against either kind of control. The paint counter is passed by reference, so the
  // body sees it rise while the control paints; a copy would stay at its first value.
  void Run(const std::function<void(TControl*, int&)>& body) {
    if (GetParam().windowed) {
      auto* c = Make<TestCustom>();
      // The first paint is done before the body starts, so the body counts only the paints it
      // causes itself.
      host.PaintPending();
      body(c, c->Paints);
    } else {
      auto* c = Make<TestGraphic>();
      host.PaintPending();
      body(c, c->Paints);
    }
  }
};

TEST_P(PaintTiming, RepaintPaintsBeforeItReturns) {
  Run([&](TControl* c, int& paints) {
    const int before = paints;
    // Covers exactly the control's rectangle: 10 + 30 = 40 across and 10 + 20 = 30 down. Green at
    // (25, 20) straight after Repaint then proves the paint happened inside that call, as no cycle
    // of the host has run.
    Stain({10, 10, 40, 30}, clRed);
    c->Repaint();
    EXPECT_EQ(paints, before + 1);
    EXPECT_EQ(PixelRgb(25, 20), ColorToRGB(clGreen));
    // Refresh is held to the same rule as Repaint: the count rises before it returns, and neither
    // call leaves anything for the host's next cycle.
    c->Refresh();
    EXPECT_EQ(paints, before + 2);
    EXPECT_FALSE(host.PaintPending());
  });
}

TEST_P(PaintTiming, InvalidatePaintsAtTheNextCycleOnce) {
  Run([&](TControl* c, int& paints) {
    const int before = paints;
    // Two invalidations before a cycle merge into one paint. PaintPending reports whether it had
    // anything to do: true for the merged paint, false when called again.
    c->Invalidate();
    c->Invalidate();
    EXPECT_EQ(paints, before);
    EXPECT_TRUE(host.PaintPending());
    EXPECT_EQ(paints, before + 1);
    EXPECT_FALSE(host.PaintPending());
    EXPECT_EQ(paints, before + 1);
  });
}

TEST_P(PaintTiming, UpdateFlushesWhatIsPending) {
  Run([&](TControl* c, int& paints) {
    const int before = paints;
    // Update never asks for a paint of its own, it only brings a pending one forward. The count
    // therefore stays the same here and rises only once Invalidate has come first.
    c->Update();
    EXPECT_EQ(paints, before) << "nothing pending, nothing painted";
    c->Invalidate();
    c->Update();
    EXPECT_EQ(paints, before + 1);
    c->Invalidate();
    Application.ProcessMessages();
    EXPECT_EQ(paints, before + 2) << "the loop's pass paints too";
  });
}

INSTANTIATE_TEST_SUITE_P(Controls, PaintTiming,
                         ::testing::Values(KindCase{"Windowless", false, false},
                                           KindCase{"WindowlessOpaque", false, true}, KindCase{"Windowed", true, false},
                                           KindCase{"WindowedOpaque", true, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// w covers x 20 to 59 and y 20 to 49, and the windowless o covers 50 to 79 and 40 to 69, so they
// share 50 to 59 by 40 to 49. Pixel (59, 49) is the last shared one and must show w, although o
// was added later; (65, 60) belongs to o alone.
TEST_F(ControlsTest, AWindowedChildIsClippedOutOfItsParentsPaint) {
  auto* w = Add<TestCustom>("w", 20, 20, 40, 30);
  w->FillColor = clGreen;
  auto* g = Add<TestGraphic>("g", 100, 20, 30, 30);
  g->FillColor = clYellow;
  auto* overlap = Add<TestGraphic>("o", 50, 40, 30, 30);  // windowless, partly under w
  overlap->FillColor = clRed;
  host.PaintPending();
  const int childPaints = w->Paints;
  // The handler fills the whole client area, so green left inside w can only come from clipping:
  // the unchanged paint count rules out that w painted itself again afterwards. Red and yellow
  // survive the fill too, which shows that windowless children paint after OnPaint.
  form->OnPaint = [&](TObject*) {
    form->Canvas()->Brush()->SetColor(clBlue);
    form->Canvas()->FillRect(form->ClientRect());
  };
  form->Repaint();
  EXPECT_EQ(PixelRgb(5, 5), ColorToRGB(clBlue));
  EXPECT_EQ(PixelRgb(30, 30), ColorToRGB(clGreen)) << "the child's pixels are untouched";
  EXPECT_EQ(PixelRgb(59, 49), ColorToRGB(clGreen)) << "also where a windowless sibling lies under it";
  EXPECT_EQ(PixelRgb(65, 60), ColorToRGB(clRed));
  EXPECT_EQ(PixelRgb(110, 30), ColorToRGB(clYellow)) << "windowless children paint with their parent";
  EXPECT_EQ(w->Paints, childPaints) << "a parent's paint does not paint its windowed children";
}

TEST_F(ControlsTest, AnOpaqueWindowedChildKeepsItsPixelsWhenTheParentRepaints) {
  auto* w = Add<TestCustom>("w", 20, 20, 40, 30);
  w->SetControlStyle(w->ControlStyle() + TControlStyle{csOpaque});
  host.PaintPending();
  // The stain matches w's rectangle exactly. It would disappear if the form's erase reached into
  // the child or if the child erased itself.
  Stain({20, 20, 60, 50}, clFuchsia);
  form->Repaint();
  EXPECT_EQ(PixelRgb(30, 30), ColorToRGB(clFuchsia));
}

// Draws far beyond its own bounds on purpose, so that a test can read from the pixels where
// clipping stops it. The two blue marks show where its origin and its last pixel ended up.
class Scribbler : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  TRect Clip;

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect({-50, -50, 500, 500});
    // The marks come after the fill, which would otherwise cover them.
    Canvas()->SetPixel(0, 0, clBlue);
    Canvas()->SetPixel(Width() - 1, Height() - 1, clBlue);
    // Read during the paint, in the control's own coordinates, so tests can compare it without
    // adding the control's position.
    Clip = Canvas()->ClipRect();
  }
};

TEST_F(ControlsTest, AWindowlessControlIsClippedToItsBoundsAndDrawsAtItsOwnOrigin) {
  auto* s = new Scribbler(form);
  s->SetBounds(30, 20, 10, 8);
  s->SetParent(form);
  host.PaintPending();
  EXPECT_EQ(PixelRgb(30, 20), ColorToRGB(clBlue)) << "(0, 0) is its top-left corner";
  // The bottom-right mark: 30 + 10 - 1 = 39 and 20 + 8 - 1 = 27.
  EXPECT_EQ(PixelRgb(39, 27), ColorToRGB(clBlue));
  EXPECT_EQ(PixelRgb(35, 24), ColorToRGB(clRed));
  // One pixel just past each edge (left 29, right 40, top 19, bottom 28) and the form's corner.
  // The oversized fill would reach all of them without clipping.
  for (TPoint p : {TPoint{29, 20}, TPoint{40, 20}, TPoint{30, 19}, TPoint{30, 28}, TPoint{0, 0}}) {
    EXPECT_EQ(PixelRgb(p.X, p.Y), kFace) << p.X << "," << p.Y;
  }
  EXPECT_EQ(s->Clip, (TRect{0, 0, 10, 8}));
}

// The panel covers 10 to 59 by 10 to 49 on the form. The child sits at (40, 30) inside it, which
// is (50, 40) on the form, so only 50 - 40 = 10 columns and 40 - 30 = 10 rows of its 30 by 30
// pixels are visible. That gives the clip {0, 0, 10, 10}.
TEST_F(ControlsTest, AChildIsClippedToItsParentsClientArea) {
  auto* panel = Add<TestCustom>("p", 10, 10, 50, 40);
  auto* s = new Scribbler(form);
  s->SetBounds(40, 30, 30, 30);  // pokes out of the panel to the right and below
  s->SetParent(panel);
  host.PaintPending();
  EXPECT_EQ(PixelRgb(55, 45), ColorToRGB(clRed));
  EXPECT_EQ(PixelRgb(60, 45), kFace) << "right of the panel";
  EXPECT_EQ(PixelRgb(55, 50), kFace) << "below the panel";
  EXPECT_EQ(s->Clip, (TRect{0, 0, 10, 10}));
}

TEST_F(ControlsTest, APaintIsClippedToThePartThatWasInvalidated) {
  auto* w = Add<TestCustom>("w", 0, 0, 100, 100);
  host.PaintPending();
  w->InvalidateRect({10, 10, 20, 20});
  host.PaintPending();
  EXPECT_EQ(w->LastClip, (TRect{10, 10, 20, 20}));
  w->InvalidateRect({10, 10, 20, 20});
  w->InvalidateRect({50, 60, 70, 65});
  const int before = w->Paints;
  host.PaintPending();
  EXPECT_EQ(w->Paints, before + 1) << "one paint for the whole region";
  // The box takes the smallest left and top and the largest right and bottom of the two
  // rectangles: 10, 10, 70 and 65. It also spans the area between them that nobody invalidated.
  EXPECT_EQ(w->LastClip, (TRect{10, 10, 70, 65})) << "clipped to the region's bounding box";
}

TEST_F(ControlsTest, WithoutAFormThereIsNoSurface) {
  // Declared before the controls that keep its address, so it is destroyed after them.
  Log own;
  TestGraphic orphan(nullptr, &own, "x");
  orphan.SetBounds(0, 0, 10, 10);
  try {
    orphan.CanvasOf()->Handle();
    FAIL() << "a control without a form has no surface";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
  }
  EXPECT_THROW(orphan.CanvasOf()->FillRect({0, 0, 5, 5}), EInvalidGraphicOperation);
  // Asking for a paint without a form is allowed and does nothing, whereas drawing on the canvas
  // throws.
  orphan.Invalidate();
  orphan.Repaint();
  orphan.Update();
  EXPECT_EQ(orphan.Paints, 0);

  // A windowed root that is not a form has no surface either.
  TestCustom panel(nullptr, &own, "p");
  panel.SetBounds(0, 0, 50, 50);
  orphan.SetParent(&panel);
  EXPECT_THROW(orphan.CanvasOf()->Handle(), EInvalidGraphicOperation);
  panel.Repaint();
  EXPECT_EQ(panel.Paints, 0);
  EXPECT_EQ(GetDC(panel.Handle()), nullptr);
  // panel was declared last and is destroyed first, so the child is detached before either
  // destructor runs.
  orphan.SetParent(nullptr);
}

TEST_F(ControlsTest, TheCanvasFollowsItsControlOutsidePainting) {
  auto* panel = Add<TestCustom>("p", 10, 10, 150, 100);
  auto* a = Add<TestGraphic>("a", 5, 5, 10, 10, panel);
  host.PaintPending();
  // The same canvas pointer is used to the end of the test: it must work out position, clipping
  // and visibility anew for each drawing, with no paint cycle in between.
  TControlCanvas* c = a->CanvasOf();
  c->Brush()->SetColor(clGreen);
  c->FillRect({0, 0, 10, 10});
  // The control's origin on the form is the sum of the offsets: 10 + 5 = 15 on both axes. After
  // SetLeft(50) it is (60, 15), and after the panel's SetTop(30) it is (60, 35), which is where
  // the later pixels are read.
  EXPECT_EQ(PixelRgb(15, 15), ColorToRGB(clGreen));
  a->SetLeft(50);
  c->Brush()->SetColor(clBlue);
  c->FillRect({0, 0, 10, 10});
  EXPECT_EQ(PixelRgb(65, 15), ColorToRGB(clBlue)) << "drawn at the new place";
  panel->SetTop(30);
  c->FillRect({0, 0, 100, 100});
  EXPECT_EQ(PixelRgb(65, 35), ColorToRGB(clBlue)) << "a parent moved";
  EXPECT_EQ(PixelRgb(75, 35), kFace) << "still clipped to the control's bounds";
  a->Hide();
  c->Brush()->SetColor(clRed);
  c->FillRect({0, 0, 10, 10});
  EXPECT_EQ(PixelRgb(65, 35), ColorToRGB(clBlue)) << "a hidden control draws nothing";
  a->SetParent(nullptr);
  EXPECT_THROW(c->FillRect({0, 0, 10, 10}), EInvalidGraphicOperation) << "and without a form it cannot";
  a->SetParent(panel);
  // Hide still holds after the control has left its parent and come back, so it is shown again
  // before drawing.
  a->Show();
  EXPECT_NO_THROW(c->FillRect({0, 0, 10, 10}));
}

TEST_F(ControlsTest, TheCanvasHandleHasTheCanvasObjectsSelected) {
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 20);
  host.PaintPending();
  TControlCanvas* c = a->CanvasOf();
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(clRed);
  HDC dc = c->Handle();
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(clRed));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << "a clear brush draws text without a background";
  // What code selects itself stays until the canvas's objects change.
  SetTextColor(dc, ColorToRGB(clBlue));
  // Nothing on the canvas changed since the last Handle call, so its objects are not selected
  // again and the blue set directly on the DC survives. Changing the font makes the next call
  // select it, which replaces blue with green.
  EXPECT_EQ(GetTextColor(c->Handle()), ColorToRGB(clBlue));
  c->Font()->SetColor(clGreen);
  EXPECT_EQ(GetTextColor(c->Handle()), ColorToRGB(clGreen));
  // Giving the brush a colour also ends its clear style, so text is drawn with a background again.
  c->Brush()->SetColor(clYellow);
  EXPECT_EQ(GetBkMode(c->Handle()), OPAQUE);
}

TEST_F(ControlsTest, HidingAndShowingRepaintTheArea) {
  auto* a = Add<TestGraphic>("a", 10, 10, 20, 20);
  a->FillColor = clRed;
  host.PaintPending();
  EXPECT_EQ(PixelRgb(15, 15), ColorToRGB(clRed));
  const int paints = a->Paints;
  a->Hide();
  host.PaintPending();
  EXPECT_EQ(PixelRgb(15, 15), kFace);
  // The form repaints the uncovered area without calling the hidden control's Paint.
  EXPECT_EQ(a->Paints, paints);
  a->Show();
  host.PaintPending();
  EXPECT_EQ(PixelRgb(15, 15), ColorToRGB(clRed));
}

TEST_F(ControlsTest, MovingAWindowedControlRepaintsWhereItWasAndWhereItIs) {
  auto* w = Add<TestCustom>("w", 10, 10, 20, 20);
  w->FillColor = clRed;
  auto* inner = Add<TestGraphic>("i", 0, 0, 5, 5, w);
  inner->FillColor = clBlue;
  host.PaintPending();
  w->SetBounds(100, 50, 20, 20);
  host.PaintPending();
  EXPECT_EQ(PixelRgb(15, 15), kFace);
  EXPECT_EQ(PixelRgb(110, 60), ColorToRGB(clRed));
  // The inner control sits at (0, 0) in w, so after the move it covers 100 to 104 by 50 to 54.
  EXPECT_EQ(PixelRgb(101, 51), ColorToRGB(clBlue)) << "its children move with it";
}

TEST_F(ControlsTest, LaterSiblingsPaintOverEarlierOnesUntilTheOrderChanges) {
  auto* a = Add<TestGraphic>("a", 10, 10, 20, 20);
  a->FillColor = clRed;
  auto* b = Add<TestGraphic>("b", 20, 20, 20, 20);
  b->FillColor = clBlue;
  host.PaintPending();
  // The two squares share 20 to 29 on both axes, so (25, 25) shows whichever was painted last.
  EXPECT_EQ(PixelRgb(25, 25), ColorToRGB(clBlue));
  form->BringToFront(a);
  host.PaintPending();
  EXPECT_EQ(PixelRgb(25, 25), ColorToRGB(clRed));
  // The list of controls runs from back to front: the last index is the topmost control.
  EXPECT_EQ(form->Controls(form->ControlCount() - 1), a);
  form->SendToBack(a);
  host.PaintPending();
  EXPECT_EQ(PixelRgb(25, 25), ColorToRGB(clBlue));
}

TEST_F(ControlsTest, ARepaintOfAnOpaqueControlRepaintsTheSiblingsAboveIt) {
  auto* a = Add<TestGraphic>("a", 10, 10, 20, 20);
  a->FillColor = clRed;
  a->SetControlStyle(a->ControlStyle() + TControlStyle{csOpaque});
  auto* b = Add<TestGraphic>("b", 20, 20, 20, 20);
  b->FillColor = clBlue;
  host.PaintPending();
  const int bPaints = b->Paints;
  int formPaintCount = 0;
  // Hooked up after the pending paints are done, so it counts only what a's Repaint causes.
  form->OnPaint = [&](TObject*) { ++formPaintCount; };
  a->Repaint();
  EXPECT_EQ(PixelRgb(25, 25), ColorToRGB(clBlue)) << "b still lies above a";
  EXPECT_EQ(b->Paints, bPaints + 1);
  EXPECT_EQ(formPaintCount, 0) << "nothing beneath an opaque control needs painting";
}

TEST_F(ControlsTest, GetDCOfAWindowDrawsInItsClientArea) {
  auto* w = Add<TestCustom>("w", 40, 30, 20, 20);
  host.PaintPending();
  HDC dc = GetDC(w->Handle());
  ASSERT_NE(dc, nullptr);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clLime));
  // Larger than the 20 by 20 window on purpose: the fill must stop at x 59 and y 49.
  const RECT r{0, 0, 100, 100};
  FillRect(dc, &r, brush);
  // The brush was passed to FillRect and never selected into the DC, so it can be deleted before
  // the DC is released.
  DeleteObject(brush);
  EXPECT_EQ(ReleaseDC(w->Handle(), dc), 1);
  EXPECT_EQ(PixelRgb(40, 30), ColorToRGB(clLime));
  EXPECT_EQ(PixelRgb(59, 49), ColorToRGB(clLime));
  EXPECT_EQ(PixelRgb(60, 49), kFace);
}

TEST_F(ControlsTest, ColourAndFontChangesRepaintAtTheNextCycle) {
  auto* a = Add<TestGraphic>("a", 10, 10, 20, 20);
  host.PaintPending();
  const int before = a->Paints;
  a->SetColor(clRed);
  EXPECT_EQ(a->Paints, before);
  host.PaintPending();
  EXPECT_EQ(a->Paints, before + 1);
  a->Font()->SetSize(12);
  host.PaintPending();
  EXPECT_EQ(a->Paints, before + 2);
  a->SetEnabled(false);
  host.PaintPending();
  EXPECT_EQ(a->Paints, before + 3);
}

TEST_F(ControlsTest, ResizingTheFormResizesItsSurface) {
  // Spans 150 to 249 by 100 to 199 on a 200 by 150 form, so (240, 190) is off the surface until
  // the form grows.
  auto* a = Add<TestGraphic>("a", 150, 100, 100, 100);  // clipped by the form's edge
  a->FillColor = clRed;
  host.PaintPending();
  form->SetBounds(0, 0, 300, 250);
  EXPECT_EQ(form->Surface()->Width(), 300);
  EXPECT_EQ(form->Surface()->Height(), 250);
  host.PaintPending();
  EXPECT_EQ(PixelRgb(299, 249), kFace);
  EXPECT_EQ(PixelRgb(240, 190), ColorToRGB(clRed)) << "the part of the child that was cut off shows now";
  // 1 << 20 is 1,048,576 pixels a side. The call throws and leaves the old size in place.
  EXPECT_THROW(form->SetBounds(0, 0, 1 << 20, 1 << 20), EOutOfResources);
  EXPECT_EQ(form->Width(), 300) << "a size the surface cannot have is refused";
  // A size of zero is accepted, unlike the huge one: the surface becomes empty and painting still
  // has to cope.
  form->SetBounds(0, 0, 0, 0);
  EXPECT_TRUE(form->Surface()->Empty());
  EXPECT_NO_THROW(host.PaintPending());
}

TEST_F(ControlsTest, HugeBoundsAreClampedAndPaintNothingOutsideTheSurface) {
  auto* s = new Scribbler(form);
  s->SetParent(form);
  s->SetBounds(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(s->Left(), TControl::MaxCoordinate);
  EXPECT_EQ(s->Top(), -TControl::MaxCoordinate);
  EXPECT_EQ(s->Width(), TControl::MaxCoordinate);
  auto* inner = Add<TestCustom>("w", TControl::MaxCoordinate, TControl::MaxCoordinate, 10, 10);
  auto* deep = Add<TestGraphic>("d", TControl::MaxCoordinate, TControl::MaxCoordinate, 10, 10, inner);
  // Each control's own bounds are clamped, but origins of nested controls add up, so two levels
  // give twice the limit without being clamped again.
  EXPECT_EQ(deep->ClientOrigin(), (TPoint{2 * TControl::MaxCoordinate, 2 * TControl::MaxCoordinate}));
  EXPECT_NO_THROW(host.PaintPending());
  EXPECT_EQ(deep->Paints, 0);
  host.Click(5, 5);
  s->SetBounds(-5, -5, 10, 10);
  host.PaintPending();
  // The control covers -5 to 4 on both axes, so its mark at (9, 9) lands on (4, 4).
  EXPECT_EQ(PixelRgb(4, 4), ColorToRGB(clBlue)) << "its bottom-right pixel; the rest lies off the surface";
}

class SelfInvalidator : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    Invalidate();
    Repaint();  // from inside its own paint: postponed, never recursive
  }
};

TEST_F(ControlsTest, AControlThatInvalidatesItselfWhilePaintingCannotHangTheCycle) {
  auto* s = new SelfInvalidator(form);
  s->SetBounds(0, 0, 10, 10);
  s->SetParent(form);
  host.PaintPending();
  EXPECT_GT(s->Paints, 1);
  // Every paint asks for another, so without a limit PaintPending would not return. It paints
  // again several times, stops, and leaves the rest to the next call.
  EXPECT_LE(s->Paints, 8);
  const int after = s->Paints;
  host.PaintPending();
  EXPECT_GT(s->Paints, after) << "what is left pending is painted in the next cycle";
}

// Records each rectangle the host is asked to present, so that a test can check both how much was
// reported and that nothing was.
class PresentHost : public THeadlessHost {
public:
  std::vector<TRect> Presented;
  void Present(TForm*, const TRect& changed) override { Presented.push_back(changed); }
};

TEST(Host, TheHostIsShownWhatChanged) {
  PresentHost host;
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 80);
  Log log;
  auto* a = new TestGraphic(&form, &log, "a");
  a->SetBounds(10, 20, 30, 10);
  a->SetParent(&form);
  host.Show(&form);
  ASSERT_FALSE(host.Presented.empty());
  // Only the last rectangle after Show is checked, so showing may present more than once.
  EXPECT_EQ(host.Presented.back(), (TRect{0, 0, 100, 80}));
  host.Presented.clear();
  a->Invalidate();
  host.PaintPending();
  // The control's bounds in form coordinates: 10 + 30 = 40 and 20 + 10 = 30.
  EXPECT_EQ(host.Presented, (std::vector<TRect>{{10, 20, 40, 30}}));
  host.Presented.clear();
  a->CanvasOf()->FillRect({0, 0, 5, 5});
  host.PaintPending();
  // Only 5 by 5 pixels were filled, yet the control's whole rectangle is reported.
  EXPECT_EQ(host.Presented, (std::vector<TRect>{{10, 20, 40, 30}})) << "direct drawing counts as a change";
  host.Presented.clear();
  a->CanvasOf()->Handle();
  host.PaintPending();
  EXPECT_EQ(host.Presented, (std::vector<TRect>{{10, 20, 40, 30}})) << "so does taking the handle for GDI calls";
  host.Presented.clear();
  host.PaintPending();
  EXPECT_TRUE(host.Presented.empty());
}

// ------------------------------------------------------------------ labels and paint boxes

bool HasPixel(TBitmap* b, const TRect& r, COLORREF c) {
  // Looks through the whole rectangle because the exact place of a glyph's pixels depends on the
  // font. Right and bottom are exclusive, and an empty rectangle gives false.
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) {
      if (static_cast<COLORREF>(b->GetPixelColor(x, y)) == c) return true;
    }
  }
  return false;
}

TEST_F(ControlsTest, ALabelSizesItselfToItsTextAndDrawsIt) {
  auto* label = new TLabel(form);
  label->SetBounds(10, 10, 65, 17);
  label->SetParent(form);
  EXPECT_EQ(label->Width(), 65) << "a new label keeps its size until its text changes";
  label->SetCaption("Hi");
  const int shortWidth = label->Width();
  EXPECT_GT(shortWidth, 0);
  label->SetCaption("Hello, receiver");
  EXPECT_GT(label->Width(), shortWidth);
  EXPECT_GT(label->Height(), 5);
  label->Font()->SetColor(clRed);
  label->SetColor(clYellow);
  host.PaintPending();
  // Read once after the last caption change; the colour, enabled and transparent changes that
  // follow are checked in the same rectangle.
  const TRect r = label->BoundsRect();
  EXPECT_TRUE(HasPixel(form->Surface(), r, ColorToRGB(clRed))) << "text in the font colour";
  EXPECT_TRUE(HasPixel(form->Surface(), r, ColorToRGB(clYellow))) << "background in the label colour";
  label->SetEnabled(false);
  host.PaintPending();
  EXPECT_FALSE(HasPixel(form->Surface(), r, ColorToRGB(clRed)));
  EXPECT_TRUE(HasPixel(form->Surface(), r, ColorToRGB(clGrayText))) << "disabled text is grey";
  label->SetTransparent(true);
  host.PaintPending();
  EXPECT_FALSE(HasPixel(form->Surface(), r, ColorToRGB(clYellow))) << "a transparent label fills nothing";
}

TEST_F(ControlsTest, ARightJustifiedLabelKeepsItsRightEdgeWhenItSizesItself) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetAlignment(taRightJustify);
  label->SetBounds(20, 10, 100, 17);
  label->SetCaption("Long caption text");
  // Taken after the label has sized itself to the long caption. The shorter one must then move
  // Left to the right by as much as Width shrinks.
  const int right = label->Left() + label->Width();
  label->SetCaption("x");
  EXPECT_EQ(label->Left() + label->Width(), right);
  label->SetAutoSize(false);
  label->SetCaption("a much longer caption than before");
  EXPECT_EQ(label->Left() + label->Width(), right) << "without AutoSize the bounds stay";
}

TEST_F(ControlsTest, ALabelWithWordWrapKeepsItsWidthAndGrowsInHeight) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(0, 0, 40, 17);
  label->SetWordWrap(true);
  label->SetCaption("one two three four five six");
  EXPECT_EQ(label->Width(), 40);
  // At 40 pixels wide the six words need more lines than one word does, so the height must drop
  // with the short caption while the width stays.
  const int wrapped = label->Height();
  label->SetCaption("one");
  EXPECT_LT(label->Height(), wrapped);
}

struct LayoutCase {
  const char* name;
  TTextLayout layout;
  bool inTopRows, inBottomRows;
};

class LabelLayout : public ControlsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LabelLayout, TheLayoutPlacesTheTextVertically) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  // Without this the label would shrink to its text and leave no spare height for the layout to
  // use.
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 80, 60);
  label->Font()->SetColor(clBlack);
  label->SetCaption("Ag");
  label->SetLayout(GetParam().layout);
  host.PaintPending();
  const COLORREF ink = ColorToRGB(clBlack);
  // The 60 pixel height is checked in bands of 20: rows 0 to 19 and rows 40 to 59. Centred text
  // must leave both free of ink, so it lies wholly in rows 20 to 39.
  EXPECT_EQ(HasPixel(form->Surface(), {0, 0, 80, 20}, ink), GetParam().inTopRows);
  EXPECT_EQ(HasPixel(form->Surface(), {0, 40, 80, 60}, ink), GetParam().inBottomRows);
}

INSTANTIATE_TEST_SUITE_P(Controls, LabelLayout,
                         ::testing::Values(LayoutCase{"Top", tlTop, true, false},
                                           LayoutCase{"Center", tlCenter, false, false},
                                           LayoutCase{"Bottom", tlBottom, false, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ControlsTest, ALabelsTextBufferHoldsAtMostSizeMinusOneCharacters) {
  auto* label = new TLabel(form);
  label->SetCaption(std::string(300, 'x'));
  char buffer[256];
  // 256 bytes hold 255 characters and the terminator. With a size of 1 only the terminator fits,
  // so the result is 0; GetTextLen still reports all 300 characters.
  EXPECT_EQ(label->GetTextBuf(buffer, sizeof buffer), 255);
  EXPECT_EQ(std::string(buffer).size(), 255u);
  EXPECT_EQ(label->GetTextBuf(buffer, 1), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(label->GetTextBuf(nullptr, 10), 0);
  EXPECT_EQ(label->GetTextLen(), 300);
}

TEST_F(ControlsTest, APaintBoxPaintsThroughOnPaint) {
  auto* box = new TPaintBox(form);
  EXPECT_EQ(box->Width(), 105);
  EXPECT_EQ(box->Height(), 105);
  box->SetBounds(10, 10, 20, 20);
  box->SetParent(form);
  box->Font()->SetColor(clNavy);
  int paints = 0;
  box->OnPaint = [&](TObject* sender) {
    ++paints;
    auto* b = static_cast<TPaintBox*>(sender);
    EXPECT_EQ(b->Canvas()->Font()->Color(), clNavy) << "the canvas starts with the box's font";
    b->Canvas()->Brush()->SetColor(clAqua);
    b->Canvas()->FillRect(b->ClientRect());
  };
  host.PaintPending();
  // Setting the bounds, the parent and the font before the cycle leads to a single call of
  // OnPaint.
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(PixelRgb(15, 15), ColorToRGB(clAqua));
}

}  // namespace
