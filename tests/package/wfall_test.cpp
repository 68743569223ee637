// The waterfall view: what it shows with and without a bitmap, its setters,
// design-time start, mouse pass-through, published properties.

#include "spectrum/WFall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace {

// The margin on every side lets a test look just past the view's edges. View pixel (-1, 0) is
// surface pixel (29, 40), still inside the 400 x 300 form.
constexpr int kLeft = 30, kTop = 40;
// Bits 16 to 23 are 0x33 here and 0x40 in every PatternAt colour, so a pixel of the picture can't
// be mistaken for one left unpainted.
constexpr TColor kMarker = 0x00336699;  // what lies on the surface before the view paints

// A picture whose every pixel tells where it came from.
TColor PatternAt(int x, int y) { return static_cast<TColor>(((x * 7) & 0xFF) | (((y * 5) & 0xFF) << 8) | 0x400000); }

// The caller owns the bitmap. Pixel (10, 20) gets 70 = 0x46 in the low byte and 100 = 0x64 in the
// next, so 0x406446. The colours repeat after 256 pixels in either direction, which is more than
// the 200 x 100 view can show, so a shifted picture would not match.
std::unique_ptr<TBitmap> Pattern(int width, int height, TPixelFormat format = pfDevice) {
  auto bmp = std::make_unique<TBitmap>(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bmp->Canvas()->SetPixel(x, y, PatternAt(x, y));
  return bmp;
}

// Gives each test a fresh white form with a 200 x 100 view on it, already painted once. A test
// usually calls Mark, then the operation under test, then compares the surface: pixels still in
// the marker colour were not painted.
class WFallForm : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->SetColor(clWhite);
    // The form is the view's owner and nothing here deletes the view, so the fixture keeps only a
    // plain pointer to it.
    view = new TWFall(form.get());
    view->SetParent(form.get());
    view->SetBounds(kLeft, kTop, 200, 100);
    // Invalidate and PaintPendingRegions together paint the form and the view before the test body
    // runs, so RunTimeStart can check pixels without painting anything itself.
    form->Invalidate();
    form->PaintPendingRegions();
  }

  // Covers the surface with the marker colour, as if something else had been there.
  void Mark() {
    // Draws straight on the form's surface, not through a control's paint, so the marker stays
    // until something paints over it.
    TCanvas* c = form->Surface()->Canvas();
    c->Brush()->SetColor(kMarker);
    c->FillRect(TRect(0, 0, 400, 300));
  }

  // Takes view coordinates. Negative ones, or ones past the view's size, read the form around it.
  TColor At(int x, int y) const { return form->Surface()->GetPixelColor(kLeft + x, kTop + y); }

  // Every pixel of the view's rectangle r (view coordinates) satisfies pred.
  template <class Pred>
  ::testing::AssertionResult All(const TRect& r, Pred pred) const {
    // Right and Bottom are excluded: TRect(100, 0, 200, 100) covers columns 100 to 199. The first
    // pixel that fails ends the search and is the one reported.
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (!pred(x, y, At(x, y)))
          return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") colour 0x" << std::hex << At(x, y);
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult AllColour(const TRect& r, TColor c) const {
    return All(r, [c](int, int, TColor got) { return got == c; });
  }
  ::testing::AssertionResult ShowsPattern(const TRect& r) const {
    // The view's own coordinates go into PatternAt, so this holds only when bitmap pixel (x, y)
    // lies at view pixel (x, y), neither shifted nor scaled.
    return All(r, [](int x, int y, TColor got) { return got == PatternAt(x, y); });
  }

  std::unique_ptr<TForm> form;
  TWFall* view = nullptr;
};

TEST_F(WFallForm, RunTimeStart) {
  EXPECT_EQ(view->BackColor(), clBlack);
  EXPECT_FALSE(view->Transparent());
  EXPECT_EQ(view->SourceCanvas(), nullptr);
  EXPECT_EQ(view->SourceRect(), TRect(0, 0, 0, 0));
  EXPECT_TRUE(view->ControlStyle().Contains(csOpaque));
  // Before any Fill: black over the whole area, nothing outside.
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), clBlack));
  // This and the next two checks read the nearest pixels beyond the left, right and bottom edges,
  // where a rectangle one pixel too large would show.
  EXPECT_EQ(At(-1, 0), clWhite);
  EXPECT_EQ(At(200, 99), clWhite);
  EXPECT_EQ(At(199, 100), clWhite);
}

TEST(WFall, RunTimeSetsNoSize) {
  TWFall view(nullptr);
  EXPECT_EQ(view.Width(), 0);
  EXPECT_EQ(view.Height(), 0);
  EXPECT_EQ(view.BackColor(), clBlack);
}

TEST(WFall, DesignTimeStartsSmallAndGrey) {
  TForm designer(nullptr);
  // Must come before the view is created: the size and the grey are checked straight after
  // construction, with no other call that could set them.
  designer.SetDesigning(true);
  TWFall* view = new TWFall(&designer);
  EXPECT_EQ(view->Width(), 80);
  EXPECT_EQ(view->Height(), 15);
  EXPECT_EQ(view->Left(), 0);
  EXPECT_EQ(view->Top(), 0);
  EXPECT_EQ(view->BackColor(), clGray);
  EXPECT_TRUE(view->ControlStyle().Contains(csOpaque));
}

TEST_F(WFallForm, TransparentWithoutBitmapPaintsNothing) {
  Mark();
  view->SetTransparency(true);  // repaints at once: nothing
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), kMarker));
  view->Repaint();  // painted alone, an opaque control erases nothing beneath it
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), kMarker));
  // The parent's own paint erases beneath it with the parent's colour, and
  // the view draws nothing over that.
  form->Invalidate();
  form->PaintPendingRegions();
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), clWhite));
  EXPECT_EQ(At(-1, -1), clWhite);
}

TEST_F(WFallForm, BackColorRepaintsAtOnce) {
  view->SetBackColor(clNavy);
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), clNavy));
  // The setter does not compare: the same colour paints again.
  Mark();
  view->SetBackColor(clNavy);
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), clNavy));
  // The repaint stays within the view's rectangle, so the marker beside it survives.
  EXPECT_EQ(At(-1, 0), kMarker);
  // A system colour is resolved when drawn.
  view->SetBackColor(clBtnFace);
  EXPECT_EQ(At(0, 0), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(WFallForm, SmallerBitmapPaintsOnlyItsArea) {
  auto bmp = Pattern(100, 50);
  Mark();
  view->Fill(bmp.get());  // repaints at once
  // The view hands back the bitmap's own canvas rather than a copy, which is why later drawing in
  // the bitmap can reach the screen without a new bitmap.
  EXPECT_EQ(view->SourceCanvas(), bmp->Canvas());
  EXPECT_EQ(view->SourceRect(), TRect(0, 0, 100, 50));
  EXPECT_TRUE(ShowsPattern(TRect(0, 0, 100, 50)));
  // The rest of the view keeps whatever was on the screen.
  EXPECT_TRUE(AllColour(TRect(100, 0, 200, 100), kMarker));
  EXPECT_TRUE(AllColour(TRect(0, 50, 100, 100), kMarker));
  EXPECT_EQ(At(-1, 0), kMarker);
}

TEST_F(WFallForm, LargerBitmapShowsItsTopLeftUnscaled) {
  auto bmp = Pattern(300, 180);
  Mark();
  view->Fill(bmp.get());
  // A picture shrunk to fit would show bitmap pixels from near (298, 178) in the view's last
  // corner; here that corner must show (199, 99).
  EXPECT_TRUE(ShowsPattern(TRect(0, 0, 200, 100)));
  // Clipped at the view's edges.
  EXPECT_EQ(At(200, 10), kMarker);
  EXPECT_EQ(At(10, 100), kMarker);
  EXPECT_EQ(At(200, 100), kMarker);
}

TEST_F(WFallForm, OneToOneFromEveryPixelFormat) {
  for (TPixelFormat format : {pfDevice, pf24bit, pf32bit}) {
    SCOPED_TRACE(static_cast<int>(format));
    auto bmp = Pattern(64, 32, format);
    Mark();
    view->Fill(bmp.get());
    EXPECT_TRUE(ShowsPattern(TRect(0, 0, 64, 32)));
    EXPECT_EQ(At(64, 0), kMarker);
  }
}

TEST_F(WFallForm, BackColorAndTransparentIgnoredWhileAttached) {
  auto bmp = Pattern(200, 100);
  view->Fill(bmp.get());
  // Marked again before each setter, so the pattern found afterwards was drawn by that setter's
  // repaint and is not left over from Fill.
  Mark();
  view->SetBackColor(clRed);
  EXPECT_TRUE(ShowsPattern(TRect(0, 0, 200, 100)));
  Mark();
  view->SetTransparency(true);
  EXPECT_TRUE(ShowsPattern(TRect(0, 0, 200, 100)));
  Mark();
  view->SetTransparency(false);
  EXPECT_TRUE(ShowsPattern(TRect(0, 0, 200, 100)));
}

TEST_F(WFallForm, DetachingLeavesThePictureUntilTheNextPaint) {
  auto bmp = Pattern(200, 100);
  view->Fill(bmp.get());
  view->Fill(nullptr);
  EXPECT_EQ(view->SourceCanvas(), nullptr);
  EXPECT_TRUE(ShowsPattern(TRect(0, 0, 200, 100))) << "Fill(nullptr) does not repaint";
  view->Repaint();
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), clBlack));

  view->Fill(bmp.get());
  // Set while the bitmap is still attached, so this repaint shows the picture. Only after the
  // detach and a new Mark does Repaint tell whether a transparent view draws anything.
  view->SetTransparency(true);
  view->Fill(nullptr);
  Mark();
  view->Repaint();
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), kMarker)) << "transparent and detached: nothing";
}

TEST_F(WFallForm, NewLinesShowOnlyAtTheNextPaint) {
  auto bmp = Pattern(200, 100);
  view->Fill(bmp.get());
  TCanvas* c = bmp->Canvas();
  c->Brush()->SetColor(clLime);
  c->FillRect(TRect(0, 0, 200, 1));  // the newest line
  // The bitmap's row 0 is already lime, but the surface still holds the old colour, 0x400023 at
  // (5, 0).
  EXPECT_EQ(At(5, 0), PatternAt(5, 0));
  // Passing the bitmap that is already attached is not skipped: it repaints, and that is how a new
  // line gets shown.
  view->Fill(bmp.get());
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 1), clLime));
  c->Brush()->SetColor(clYellow);
  c->FillRect(TRect(0, 1, 200, 2));
  EXPECT_EQ(At(5, 1), PatternAt(5, 1));
  form->Invalidate();
  form->PaintPendingRegions();  // any repaint shows it too
  EXPECT_TRUE(AllColour(TRect(0, 1, 200, 2), clYellow));
}

TEST_F(WFallForm, ResizedBitmapKeepsTheOldRectangleUntilFill) {
  auto bmp = Pattern(100, 50);
  view->Fill(bmp.get());
  bmp->SetSize(200, 100);  // the new pixels are white
  Mark();
  view->Repaint();
  // Repaint uses the rectangle taken at the last Fill, still 100 x 50, so the white pixels added
  // by SetSize stay hidden until Fill reads the size again.
  EXPECT_TRUE(ShowsPattern(TRect(0, 0, 100, 50)));
  EXPECT_TRUE(AllColour(TRect(100, 0, 200, 100), kMarker));
  view->Fill(bmp.get());
  EXPECT_EQ(view->SourceRect(), TRect(0, 0, 200, 100));
  EXPECT_TRUE(AllColour(TRect(100, 0, 200, 100), clWhite));
}

TEST_F(WFallForm, EmptyBitmapDrawsNothingAndFailsNothing) {
  // Zero in both directions, then in width alone, then in height alone.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {0, 40}, {40, 0}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    TBitmap empty;
    empty.SetSize(w, h);
    Mark();
    EXPECT_NO_THROW(view->Fill(&empty));
    EXPECT_EQ(view->SourceRect(), TRect(0, 0, w, h));
    EXPECT_NO_THROW(view->Repaint());
    // An attached bitmap of no area still counts as attached: the view does not fall back to its
    // black BackColor, so the marker stays.
    EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), kMarker));
    EXPECT_NO_THROW(form->Invalidate());
    EXPECT_NO_THROW(form->PaintPendingRegions());
    EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), clWhite)) << "the form's colour, erased beneath the view";
    // Detaches before `empty` goes out of scope, so the view does not hold the canvas of a
    // destroyed bitmap into the next round.
    view->Fill(nullptr);
  }
}

TEST_F(WFallForm, RealPalOnATrueColourSurface) {
  EXPECT_NO_THROW(view->RealPal());
  EXPECT_TRUE(AllColour(TRect(0, 0, 200, 100), clBlack));
}

TEST(WFall, WithoutAFormTheCanvasFailsButFillDoesNot) {
  TWFall view(nullptr);
  auto bmp = Pattern(10, 10);
  EXPECT_NO_THROW(view.Fill(bmp.get()));  // Repaint without a surface does nothing
  EXPECT_NO_THROW(view.SetBackColor(clRed));
  // Unlike the two calls above, RealPal needs the canvas itself, and a view with no form has none
  // to give.
  EXPECT_THROW(view.RealPal(), EInvalidGraphicOperation);
}

TEST_F(WFallForm, PassesTheMouseOn) {
  std::vector<std::string> seen;
  view->OnMouseDown = [&](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
    EXPECT_EQ(sender, view);
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(s.Contains(ssShift)) + " " + std::to_string(x) +
                   "," + std::to_string(y));
  };
  view->OnMouseMove = [&](TObject* sender, TShiftState, int x, int y) {
    EXPECT_EQ(sender, view);
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  view->OnMouseUp = [&](TObject* sender, TMouseButton b, TShiftState, int x, int y) {
    EXPECT_EQ(sender, view);
    seen.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  // The form gets its own coordinates and the view's handler gets the view's: (42, 74) arrives as
  // 12,34. In the text, the first 1 is the right button and the second says that Shift was down.
  form->HostMouse(WM_RBUTTONDOWN, kLeft + 12, kTop + 34, TShiftState{ssRight, ssShift});
  form->HostMouse(WM_MOUSEMOVE, kLeft + 13, kTop + 35, TShiftState{ssRight});
  // Column 250 is past the view's width of 200. The press captured the mouse, so the release still
  // goes to the view, with a coordinate outside it.
  form->HostMouse(WM_RBUTTONUP, kLeft + 250, kTop + 36, TShiftState{});  // released outside, still captured
  // An assertion that stops the test, because the lines below index three entries.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "down 1 1 12,34");
  EXPECT_EQ(seen[1], "move 13,35");
  EXPECT_EQ(seen[2], "up 1 250,36");
}

// ---------------------------------------------------------------------------

const ClassInfo& WFallClass() {
  // Looks the class up before registering it, so the tests that need it can run in any order, or
  // alone, and registration here happens only when no entry exists.
  if (const ClassInfo* info = FindClassInfo(typeid(TWFall))) return *info;
  return RegisterComponentClass<TWFall, TGraphicControl>("TWFall");
}

TEST(WFallClass, PublishedPropertiesAndDefaults) {
  const ClassInfo& info = WFallClass();
  std::vector<std::string> own;
  // Inherited properties are left out by their declaring class. The comparison below also fixes
  // the order of the view's own.
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TWFall") own.push_back(p.Name());
  EXPECT_EQ(own, (std::vector<std::string>{"BackColor", "Transparent", "OnMouseDown", "OnMouseUp", "OnMouseMove"}));
  TWFall runtime(nullptr);
  EXPECT_TRUE(info.FindProperty("BackColor")->IsDefault(&runtime));
  EXPECT_TRUE(info.FindProperty("Transparent")->IsDefault(&runtime));
  // The grey of the designer differs from the declared default, so a
  // designed view saves its BackColor and loads back grey.
  TForm designer(nullptr);
  designer.SetDesigning(true);
  TWFall* designed = new TWFall(&designer);
  EXPECT_FALSE(info.FindProperty("BackColor")->IsDefault(designed));
  // The published setter is SetTransparency.
  info.FindProperty("Transparent")->SetOrd(&runtime, 1);
  EXPECT_TRUE(runtime.Transparent());
}

TEST(WFallClass, Registers) {
  // Makes sure the class information exists before the unit's registration is checked, even when
  // this test runs alone.
  WFallClass();
  zd_test::ExpectUnitRegisters(WFall_Register, {"TWFall"});
}

}  // namespace
