// Focus that shows: the first tab stop takes the focus when a form is shown,
// the focused control carries the dotted focus rectangle (unless its class
// draws its own focus), and moving the focus repaints both controls.

#include "controls_support.h"

using namespace controls_test;

namespace {

// A form shown on a host only when the test says so.
class FocusOnShow : public ::testing::Test, protected RecordingLog {
protected:
  FocusOnShow() {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
  }
  ~FocusOnShow() override { delete form; }
  TestCustom* Edit(const std::string& tag, int x, bool tabStop = true) {
    auto* e = new TestCustom(form, &log, tag);
    e->SetBounds(x, 10, 20, 20);
    e->SetParent(form);
    e->SetTabStop(tabStop);
    return e;
  }
  THeadlessHost host;
  TForm* form = nullptr;
};

TEST_F(FocusOnShow, TheFirstTabStopThatCanTakeTheFocusHasIt) {
  Edit("plain", 0, false);
  auto* disabled = Edit("disabled", 25);
  disabled->SetEnabled(false);
  auto* second = Edit("second", 75);
  auto* first = Edit("first", 50);
  first->SetTabOrder(1);  // before `second` in tab order, though made after it
  log.clear();
  host.Show(form);
  EXPECT_EQ(form->ActiveControl(), first);
  EXPECT_EQ(Only(log, {"CM_ENTER", "WM_SETFOCUS"}), (Log{"first:WM_SETFOCUS", "first:CM_ENTER"}));
  // The first key reaches it and nobody else, instead of only moving the focus.
  log.clear();
  host.PressKey('A');
  EXPECT_EQ(Only(log, {"KeyDown", "KeyPress", "KeyUp"}),
            (Log{"first:KeyDown(65)", "first:KeyPress(a)", "first:KeyUp(65)"}));
  (void)second;
}

// A form made visible before its controls came (as one read with Visible =
// True is) focuses its first tab stop when a host shows it.
TEST_F(FocusOnShow, AFormVisibleAlreadyFocusesWhenShown) {
  form->SetVisible(true);
  auto* e = Edit("e", 0);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  host.Show(form);
  EXPECT_EQ(form->ActiveControl(), e);
}

TEST_F(FocusOnShow, AFocusChosenBeforeOrNoTabStopIsLeftAlone) {
  Edit("a", 0);
  auto* b = Edit("b", 25);
  form->SetActiveControl(b);  // (the form is not shown: CanFocus holds for a top-level form's controls)
  host.Show(form);
  EXPECT_EQ(form->ActiveControl(), b);

  TForm other(nullptr);
  auto* notab = new TestCustom(&other, &log, "n");
  notab->SetParent(&other);
  other.Show();
  EXPECT_EQ(other.ActiveControl(), nullptr);
}

// ------------------------------------------------------------------ the rectangle

class FocusRect : public ControlsTest {
protected:
  TestCustom* Filled(const std::string& tag, int l, int t, int w, int h, TColor fill, TWinControl* parent = nullptr) {
    auto* c = Add<TestCustom>(tag, l, t, w, h, parent);
    c->FillColor = fill;
    c->SetTabStop(true);
    return c;
  }
  // The control's pixels as its fill, with the focus dots inverted when `focused`.
  int WrongPixels(TControl* c, COLORREF fill, bool focused) {
    const TPoint o = c->ClientOrigin();
    const COLORREF inverted = fill ^ 0xFFFFFFu;
    int wrong = 0;
    for (int y = 0; y < c->Height(); ++y) {
      for (int x = 0; x < c->Width(); ++x) {
        const bool outline = (x == 1 || x == c->Width() - 2 || y == 1 || y == c->Height() - 2) && x >= 1 && y >= 1 &&
                             x <= c->Width() - 2 && y <= c->Height() - 2;
        const bool dot = focused && outline && (x + y) % 2 == 0;
        wrong += PixelRgb(o.X + x, o.Y + y) != (dot ? inverted : fill);
      }
    }
    return wrong;
  }
};

struct RectCase {
  const char* name;
  int width, height;
};

class FocusRectSizes : public FocusRect, public ::testing::WithParamInterface<RectCase> {};

TEST_P(FocusRectSizes, DotsEveryOtherPixelOnePixelInsideTheBounds) {
  auto* c = Filled("c", 13, 7, GetParam().width, GetParam().height, clBlue);
  Paint();
  EXPECT_EQ(WrongPixels(c, RGB(0, 0, 255), false), 0);
  c->SetFocus();
  Paint();
  EXPECT_EQ(WrongPixels(c, RGB(0, 0, 255), true), 0);
  // Painted again in part (two overlapping pieces): each dot is inverted
  // once, over the fresh painting, and the rest keeps its dots.
  c->InvalidateRect({0, 0, 5, 5});
  c->InvalidateRect({3, 2, 9, 8});
  Paint();
  EXPECT_EQ(WrongPixels(c, RGB(0, 0, 255), true), 0);
  c->Repaint();
  EXPECT_EQ(WrongPixels(c, RGB(0, 0, 255), true), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusRectSizes,
                         ::testing::Values(RectCase{"Wide", 40, 12}, RectCase{"OddSizes", 17, 9},
                                           RectCase{"ThreeByThree", 3, 3}, RectCase{"TwoByTwoHasNone", 2, 2},
                                           RectCase{"OneRow", 9, 3}, RectCase{"Empty", 0, 0}),
                         [](const ::testing::TestParamInfo<RectCase>& p) { return std::string(p.param.name); });

TEST_F(FocusRect, TabMovesItAndRepaintsBoth) {
  auto* a = Filled("a", 10, 10, 30, 20, clBlue);
  auto* b = Filled("b", 60, 10, 30, 20, clRed);
  a->SetFocus();
  Paint();
  ASSERT_EQ(WrongPixels(a, RGB(0, 0, 255), true), 0);
  ASSERT_EQ(WrongPixels(b, RGB(255, 0, 0), false), 0);
  const int paintsA = a->Paints, paintsB = b->Paints;
  host.PressKey(VK_TAB);
  Paint();
  EXPECT_EQ(form->ActiveControl(), b);
  EXPECT_EQ(a->Paints, paintsA + 1);
  EXPECT_EQ(b->Paints, paintsB + 1);
  EXPECT_EQ(WrongPixels(a, RGB(0, 0, 255), false), 0);
  EXPECT_EQ(WrongPixels(b, RGB(255, 0, 0), true), 0);
  host.PressKey(VK_TAB, {ssShift});
  Paint();
  EXPECT_EQ(WrongPixels(a, RGB(0, 0, 255), true), 0);
  EXPECT_EQ(WrongPixels(b, RGB(255, 0, 0), false), 0);
}

// A class that shows its focus itself keeps its picture exact.
class OwnFocus : public TestCustom {
public:
  using TestCustom::TestCustom;
  bool DrawsOwnFocus() const override { return true; }
};

TEST_F(FocusRect, AClassThatDrawsItsOwnFocusGetsNoRectangleAndNoExtraPaint) {
  auto* own = Add<OwnFocus>("own", 10, 10, 30, 20);
  own->FillColor = clBlue;
  own->SetTabStop(true);
  Paint();
  const int paints = own->Paints;
  own->SetFocus();
  Paint();
  EXPECT_TRUE(own->Focused());
  EXPECT_EQ(own->Paints, paints);
  EXPECT_EQ(WrongPixels(own, RGB(0, 0, 255), false), 0);
}

// The rectangle lies beneath the focused control's windowed children and
// over its windowless ones.
TEST_F(FocusRect, WindowedChildrenCoverItWindowlessOnesDoNot) {
  auto* box = Filled("box", 10, 10, 60, 40, clBlue);
  auto* covering = Filled("covering", 0, 0, 10, 10, clRed, box);
  auto* drawn = Add<TestGraphic>("drawn", 50, 30, 10, 10, box);
  drawn->FillColor = clLime;
  box->SetFocus();
  Paint();
  EXPECT_EQ(WrongPixels(covering, RGB(255, 0, 0), false), 0);
  const TPoint o = box->ClientOrigin();
  EXPECT_EQ(PixelRgb(o.X + 58, o.Y + 38), RGB(0, 255, 0) ^ 0xFFFFFFu);  // a dot over the windowless child
  EXPECT_EQ(PixelRgb(o.X + 58, o.Y + 37), RGB(0, 255, 0));
  EXPECT_EQ(PixelRgb(o.X + 13, o.Y + 1), RGB(0, 0, 255) ^ 0xFFFFFFu);  // beside the windowed child
  EXPECT_EQ(PixelRgb(o.X + 12, o.Y + 1), RGB(0, 0, 255));
}

// An opaque windowless child across the outline, invalidated alone: the
// dots over it stay.
TEST_F(FocusRect, AnOpaqueChildPaintedAloneKeepsTheDotsOverIt) {
  auto* box = Filled("box", 10, 10, 60, 40, clBlue);
  auto* opaque = Add<TestGraphic>("opaque", 0, 0, 10, 10, box);
  opaque->SetControlStyle(opaque->ControlStyle() + TControlStyle{csOpaque});
  opaque->FillColor = clLime;
  box->SetFocus();
  Paint();
  const TPoint o = box->ClientOrigin();
  ASSERT_EQ(PixelRgb(o.X + 1, o.Y + 1), RGB(0, 255, 0) ^ 0xFFFFFFu);
  opaque->Invalidate();
  Paint();
  EXPECT_EQ(PixelRgb(o.X + 1, o.Y + 1), RGB(0, 255, 0) ^ 0xFFFFFFu);
  EXPECT_EQ(PixelRgb(o.X + 2, o.Y + 1), RGB(0, 255, 0));
  EXPECT_EQ(PixelRgb(o.X + 3, o.Y + 3), RGB(0, 255, 0));
}

TEST_F(FocusRect, LeavesWhenTheFocusedControlIsHidden) {
  auto* a = Filled("a", 10, 10, 30, 20, clBlue);
  auto* b = Filled("b", 60, 10, 30, 20, clRed);
  b->SetFocus();
  Paint();
  b->Hide();
  b->Show();
  Paint();
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(WrongPixels(b, RGB(255, 0, 0), false), 0);
  EXPECT_EQ(WrongPixels(a, RGB(0, 0, 255), false), 0);
}

}  // namespace
