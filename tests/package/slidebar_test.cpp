// TSlideBar on the headless host: the new slider's geometry and pixels, the
// trench and ticks, the flash tints, keyboard, mouse (clicks beside the
// thumb, a drag and its release), focus, cursor and mouse enter/leave,
// orientation by shape and by property, steps, labels, thumb styles and
// their composite through the masks, and the published properties.

#include "sliders/SlideBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "sliders/NakedSlider.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Resources.h"
#include "vcl/Streaming.h"

namespace {

constexpr TColor kFace = 0x00E0D8D0;    // the form's colour: a colour the slider never draws
constexpr TColor kMarker = 0x00563412;  // painted by tests over the slider

struct SlideBarTest : ::testing::Test {
  zd_test::FormFixture fx{200, 700, kFace};
  TSlideBar* bar = nullptr;
  int changes = 0;

  // A new slider at (left, top), painted.
  TSlideBar* Make(int left = 20, int top = 10, int width = 15, int height = 100) {
    bar = fx.Make<TSlideBar>(left, top, width, height);
    bar->OnChange = [this](TObject*) { ++changes; };
    fx.Paint();
    return bar;
  }
  // Pixel in the slider's client coordinates.
  TColor At(int x, int y) { return fx.Pixel(bar->Left() + x, bar->Top() + y); }
  std::unique_ptr<TBitmap> Picture() { return fx.Grab(bar->BoundsRect()); }
  void Mouse(UINT msg, int x, int y, TShiftState shift = {}) {
    fx.form->HostMouse(msg, bar->Left() + x, bar->Top() + y, shift);
  }
  void Key(WORD key) { fx.form->HostKey(WM_KEYDOWN, key, {}); }
};

bool SamePictures(TBitmap* a, TBitmap* b) {
  if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
  for (int y = 0; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x)
      if (a->GetPixelColor(x, y) != b->GetPixelColor(x, y)) return false;
  return true;
}

TEST_F(SlideBarTest, NewSlider) {
  Make();
  EXPECT_EQ(bar->Width(), 15);
  EXPECT_EQ(bar->Height(), 100);
  EXPECT_TRUE(bar->IsVert());
  EXPECT_EQ(bar->Orientation(), TSlideBar::orVertical);
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), 100);
  EXPECT_EQ(bar->Position(), 1);
  EXPECT_EQ(bar->StepLine(), 1);
  EXPECT_EQ(bar->StepPage(), 10);
  EXPECT_EQ(bar->ThumbStyle(), TSlideBar::tsBar3);
  EXPECT_EQ(bar->ThumbBitmap()->Width(), 10);
  EXPECT_EQ(bar->ThumbBitmap()->Height(), 5);
  EXPECT_EQ(bar->HalfWidth(), 5);
  EXPECT_EQ(bar->HalfHeight(), 2);
  EXPECT_EQ(bar->ThumbRect(), TRect(2, 94, 12, 99));
  EXPECT_EQ(bar->Thickness(), 2);
  EXPECT_EQ(bar->Style(), TSlideBar::bsLowered);
  EXPECT_EQ(bar->FocusColor(), clSilver);
  EXPECT_EQ(bar->TicksColor(), clGray);
  EXPECT_TRUE(bar->Ticks());
  EXPECT_FALSE(bar->FlashColor());
  EXPECT_FALSE(bar->HandCursor());
  EXPECT_EQ(bar->Frequency(), 2);
  EXPECT_TRUE(bar->TabStop());
  EXPECT_EQ(bar->Labels()->Count(), 0);
  EXPECT_NE(bar->HandCursorHandle(), nullptr);
  bar->SetPosition(50);
  EXPECT_EQ(bar->ThumbRect().Top, 48);
  bar->SetPosition(100);
  EXPECT_EQ(bar->ThumbRect().Top, 0);
}

TEST_F(SlideBarTest, LooksRight) {
  Make();
  bar->SetPosition(50);
  zd_test::ExpectMatchesReference(Picture().get(), "sliders", "slidebar_new_pos50");
}

TEST_F(SlideBarTest, TrenchOutlineAndFill) {
  Make();
  const TColor dark = 0x002C2C2C;
  bar->SetPosition(0);  // thumb at the bottom (rows 95 ... 99): the top is clear
  for (int x = 5; x <= 7; ++x) EXPECT_EQ(At(x, 2), dark) << x;  // top line
  EXPECT_EQ(At(8, 2), clWhite);                                 // top-right corner: bottom-right colour
  for (int x = 6; x <= 7; ++x) EXPECT_EQ(At(x, 3), clSilver) << x;
  bar->SetPosition(100);  // thumb at the top (rows 0 ... 4): the bottom is clear
  for (int x = 5; x <= 8; ++x) EXPECT_EQ(At(x, 97), clWhite) << x;
  for (int x = 6; x <= 7; ++x) EXPECT_EQ(At(x, 96), clSilver) << x;
  EXPECT_EQ(At(5, 96), dark);
  EXPECT_EQ(At(5, 98), kFace);
  for (int y = 5; y <= 94; ++y) {
    EXPECT_EQ(At(5, y), dark) << y;  // left line
    EXPECT_EQ(At(8, y), clWhite) << y;
    for (int x = 6; x <= 7; ++x) EXPECT_EQ(At(x, y), clSilver) << x << "," << y;
  }
  EXPECT_EQ(At(4, 50), kFace);
  EXPECT_EQ(At(9, 50), kFace);

  bar->SetStyle(TSlideBar::bsRaised);
  EXPECT_EQ(At(5, 50), clWhite);
  EXPECT_EQ(At(8, 50), dark);
  EXPECT_EQ(At(6, 97), dark);
  bar->SetPosition(0);
  EXPECT_EQ(At(6, 2), clWhite);
  EXPECT_EQ(At(8, 2), dark);
}

TEST_F(SlideBarTest, TickPixels) {
  Make();
  bar->SetPosition(100);
  // Ticks on the even positions: y = 96 - Trunc(i x 0.95f) ... ; position 50 at y 49.
  struct Row {
    int y;
    bool tick;
  };
  for (const Row r : {Row{96, true}, {95, true}, {94, false}, {49, true}, {48, false}, {6, false}, {5, true}}) {
    // The left tick covers x 2 down to 0 (the fourth pixel, x -1, is clipped), the right one x 10 ... 13.
    for (int x : {0, 1, 2, 10, 11, 12, 13}) EXPECT_EQ(At(x, r.y) == clGray, r.tick) << x << "," << r.y;
    for (int x : {3, 4, 9, 14}) EXPECT_EQ(At(x, r.y), kFace) << x << "," << r.y;
  }
  bar->SetPosition(1);           // thumb back to the bottom: the top ticks show
  EXPECT_EQ(At(0, 3), clGray);   // position 98
  EXPECT_EQ(At(13, 2), clGray);  // position 100 at the trench's top
  bar->SetTickColor(clRed);
  EXPECT_EQ(At(13, 2), clRed);
  bar->SetTicks(false);
  EXPECT_EQ(At(13, 2), kFace);
}

// A bar shorter than its thumb along its axis: the scale is negative and the
// ticks walk back from the trench's start, one for every value (8 x 8,
// horizontal, Max 30, the 4th thumb, a tick at every value: x 6, 5, 4, 3
// and 1 of row 7, the last the Max tick at right - 1).
TEST_F(SlideBarTest, ABarShorterThanItsThumbStillTicksEveryValue) {
  Make(20, 10, 8, 8);
  bar->SetOrientation(TSlideBar::orHorizontal);
  bar->SetThumbStyle(TSlideBar::tsBar4);
  bar->SetMax(30);
  bar->SetFrequency(1);
  std::vector<int> ticked;
  for (int x = 0; x < 8; ++x)
    if (At(x, 7) == clGray) ticked.push_back(x);
  EXPECT_EQ(ticked, (std::vector<int>{1, 3, 4, 5, 6}));
}

// TabStop is published in its place with True as its default: a new slide
// bar writes none; one taken out of the tab order writes False, and reads back.
TEST_F(SlideBarTest, TabStopIsWrittenOnlyWhenItDiffersFromTrue) {
  Make();
  bar->SetName("Bar1");
  EXPECT_EQ(WriteForm(fx.form).find("TabStop"), std::string::npos) << WriteForm(fx.form);
  bar->SetTabStop(false);
  const std::string text = WriteForm(fx.form);
  EXPECT_NE(text.find("TabStop = False"), std::string::npos) << text;
  std::unique_ptr<TComponent> again(ReadForm(text, "tabstop.dfm"));
  auto* read = dynamic_cast<TSlideBar*>(again->FindComponent("Bar1"));
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->TabStop());
}

TEST_F(SlideBarTest, FrequencyRulesTheTicks) {
  Make();
  bar->SetMin(3);
  bar->SetMax(20);
  bar->SetFrequency(5);
  bar->SetPosition(3);
  // scale 95/17 as a float; ticks at 5, 10, 15 and 20 (at the top).
  int rows = 0;
  for (int y = 0; y < 100; ++y) rows += At(13, y) == clGray;
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(At(13, 2), clGray);
  bar->SetFrequency(0);  // ticks on, no ticks drawn
  rows = 0;
  for (int y = 0; y < 100; ++y) rows += At(13, y) == clGray;
  EXPECT_EQ(rows, 0);
}

TEST_F(SlideBarTest, FlashTintsFollowThePositionLeft) {
  Make();
  bar->SetFlashColor(true);
  EXPECT_EQ(bar->FocusColor(), 0x00F8FF00);
  struct Case {
    int32_t min, max, from;
    TColor tint;
  };
  const Case cases[] = {{0, 100, 50, 0x0000FF7C},
                        {0, 100, 0, 0x00FFFF00},
                        {0, 100, 100, 0x000008FF},
                        {0, 2, 2, 0x0000FFFF},
                        {1, 10, 10, 0x000000FF}};
  for (const Case& c : cases) {
    bar->SetMin(c.min);
    bar->SetMax(c.max);
    bar->SetPosition(c.from);
    bar->SetPosition(c.min);  // the change away from `from` takes its tint
    EXPECT_EQ(bar->FocusColor(), c.tint) << c.from;
    // The trench shows the tint at once (outside the thumb, now at the bottom).
    EXPECT_EQ(At(6, 10), c.tint) << c.from;
  }
  bar->SetFlashColor(false);
  EXPECT_EQ(bar->FocusColor(), clSilver);
  EXPECT_EQ(At(6, 10), clSilver);
  bar->SetFocusColor(clRed);  // stored, no repaint
  EXPECT_EQ(At(6, 10), clSilver);
}

TEST_F(SlideBarTest, PositionOutsideTheRangeIsIgnoredButReported) {
  Make();
  bar->SetPosition(101);
  EXPECT_EQ(bar->Position(), 1);
  EXPECT_EQ(changes, 1);
  bar->SetPosition(1);  // the same value: still reported
  EXPECT_EQ(changes, 2);
  bar->SetMin(50);
  bar->SetMax(10);  // Min > Max: nothing is accepted
  bar->SetPosition(20);
  EXPECT_EQ(bar->Position(), 1);
}

TEST_F(SlideBarTest, Keyboard) {
  Make();
  bar->SetFocus();
  struct Case {
    WORD key;
    int32_t from, want;
  };
  const Case cases[] = {
      {VK_PRIOR, 50, 60}, {VK_PRIOR, 95, 100}, {VK_NEXT, 50, 40},   {VK_NEXT, 5, 0},    {VK_END, 50, 100},
      {VK_HOME, 50, 0},   {VK_LEFT, 50, 47},   {VK_UP, 50, 53},     {VK_RIGHT, 50, 53}, {VK_DOWN, 50, 47},
      {VK_UP, 99, 100},   {VK_DOWN, 1, 0},     {VK_RETURN, 50, 50}, {'A', 50, 50},
  };
  bar->SetStepLine(3);
  for (const Case& c : cases) {
    bar->SetPosition(c.from);
    Key(c.key);
    EXPECT_EQ(bar->Position(), c.want) << "key " << c.key << " from " << c.from;
  }
  // The arrows reach the slider (DLGC_WANTARROWS) and do not move the focus.
  EXPECT_EQ(fx.form->ActiveControl(), bar);
  EXPECT_EQ(bar->Perform(WM_GETDLGCODE), 1);
  // The keys act the same when horizontal.
  bar->SetOrientation(TSlideBar::orHorizontal);
  bar->SetPosition(50);
  Key(VK_LEFT);
  EXPECT_EQ(bar->Position(), 47);
  Key(VK_UP);
  EXPECT_EQ(bar->Position(), 50);
}

TEST_F(SlideBarTest, OnKeyDownComesFirstAndMaySwallowTheKey) {
  Make();
  bar->SetFocus();
  std::vector<WORD> seen;
  bar->OnKeyDown = [&](TObject*, unsigned short& key, TShiftState) {
    seen.push_back(key);
    if (key == VK_END) key = 0;
  };
  bar->SetPosition(50);
  Key(VK_HOME);
  EXPECT_EQ(bar->Position(), 0);
  Key(VK_END);  // swallowed by the handler
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(seen, (std::vector<WORD>{VK_HOME, VK_END}));
}

TEST_F(SlideBarTest, MoveUpAndMoveDown) {
  Make();
  bar->SetPosition(50);
  changes = 0;
  bar->MoveUp(0);
  bar->MoveDown(0);
  EXPECT_EQ(changes, 0);  // Count 0 does nothing at all
  bar->MoveUp(-5);
  EXPECT_EQ(bar->Position(), 45);
  bar->MoveDown(-10);
  EXPECT_EQ(bar->Position(), 55);
  bar->MoveUp(1000);
  EXPECT_EQ(bar->Position(), 100);
  bar->MoveDown(INT32_MIN);  // up by 2^31
  EXPECT_EQ(bar->Position(), 100);
  bar->MoveUp(INT32_MIN);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(changes, 5);
}

TEST_F(SlideBarTest, ClicksBesideTheThumbMoveOneUnitOnRelease) {
  Make();
  bar->SetStepLine(7);
  bar->SetPosition(50);  // thumb (2, 48, 12, 53), centre 50
  Mouse(WM_LBUTTONDOWN, 7, 20, {ssLeft});
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(bar->Position(), 50);  // nothing until the release
  Mouse(WM_LBUTTONUP, 7, 20);
  EXPECT_EQ(bar->Position(), 51);
  Mouse(WM_LBUTTONDOWN, 7, 90, {ssLeft});
  Mouse(WM_LBUTTONUP, 7, 90);
  EXPECT_EQ(bar->Position(), 50);
  // The press took the focus.
  EXPECT_EQ(fx.form->ActiveControl(), bar);
  // Horizontal: a click to the left lowers, to the right raises.
  bar->SetOrientation(TSlideBar::orHorizontal);
  bar->SetPosition(50);
  const int centre = bar->ThumbRect().Left + bar->HalfWidth();
  Mouse(WM_LBUTTONDOWN, centre - 20, 7, {ssLeft});
  Mouse(WM_LBUTTONUP, centre - 20, 7);
  EXPECT_EQ(bar->Position(), 49);
  Mouse(WM_LBUTTONDOWN, centre + 30, 7, {ssLeft});
  Mouse(WM_LBUTTONUP, centre + 30, 7);
  EXPECT_EQ(bar->Position(), 50);
  // A right click does nothing on release.
  Mouse(WM_RBUTTONDOWN, centre + 30, 7, {ssRight});
  Mouse(WM_RBUTTONUP, centre + 30, 7);
  EXPECT_EQ(bar->Position(), 50);
}

TEST_F(SlideBarTest, ClickOnTheThumbWithoutADragSetsThePositionFromThePoint) {
  Make();
  bar->SetPosition(50);  // thumb rows 48 ... 52
  Mouse(WM_LBUTTONDOWN, 7, 52, {ssLeft});
  EXPECT_TRUE(bar->Dragging());
  Mouse(WM_LBUTTONUP, 7, 52);
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(bar->Position(), 47);  // (98 - 52) / 98 x 100 = 46.9
}

TEST_F(SlideBarTest, DragMovesOnlyTheThumbAndSettlesOnRelease) {
  Make();
  bar->SetPosition(50);
  const auto before = Picture();
  Mouse(WM_LBUTTONDOWN, 7, 50, {ssLeft});
  ASSERT_TRUE(bar->Dragging());
  EXPECT_EQ(bar->LastCoord(), 50);
  changes = 0;
  Mouse(WM_MOUSEMOVE, 9, 50, {ssLeft});  // across the axis only: nothing
  EXPECT_EQ(changes, 0);
  Mouse(WM_MOUSEMOVE, 7, 30, {ssLeft});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(bar->Position(), 69);       // (98 - 30) / 98 x 100 = 69.4
  EXPECT_EQ(bar->ThumbRect().Top, 28);  // centred on the mouse
  Mouse(WM_MOUSEMOVE, 7, 20, {ssLeft});
  EXPECT_EQ(bar->Position(), 80);
  EXPECT_EQ(bar->ThumbRect().Top, 18);
  // Only the old and the new thumb rectangles changed on screen.
  const auto during = Picture();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 15; ++x) {
      const bool inThumb = (y >= 48 && y < 53) || (y >= 18 && y < 23);
      if (!inThumb) {
        ASSERT_EQ(during->GetPixelColor(x, y), before->GetPixelColor(x, y)) << x << "," << y;
      }
    }
  // The release settles the thumb at the position's own pixel.
  Mouse(WM_LBUTTONUP, 7, 20);
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(bar->Position(), 80);
  EXPECT_EQ(bar->ThumbRect().Top, 100 - 76 - 5);  // Round(80 x 0.95f) = 76
  // Moves without the button do nothing after the release.
  Mouse(WM_MOUSEMOVE, 7, 60);
  EXPECT_EQ(bar->Position(), 80);
  // The thumb-only updates left exactly the picture a full repaint draws.
  const auto moved = Picture();
  bar->Refresh();
  EXPECT_TRUE(SamePictures(moved.get(), Picture().get()));
}

TEST_F(SlideBarTest, OrientationByProperty) {
  Make();
  bar->SetOrientation(TSlideBar::orHorizontal);
  EXPECT_EQ(bar->Width(), 100);
  EXPECT_EQ(bar->Height(), 15);
  EXPECT_EQ(bar->Orientation(), TSlideBar::orHorizontal);
  EXPECT_EQ(bar->ThumbStyle(), TSlideBar::tsBar1);
  EXPECT_EQ(bar->ThumbBitmap()->Width(), 5);
  bar->SetOrientation(TSlideBar::orVertical);
  EXPECT_EQ(bar->Width(), 15);
  EXPECT_EQ(bar->Height(), 100);
  EXPECT_EQ(bar->ThumbStyle(), TSlideBar::tsBar3);
  // The other pairs, and styles without a twin.
  struct Pair {
    TSlideBar::TThumbStyle vertical, horizontal;
  };
  for (const Pair p : {Pair{TSlideBar::tsBar4, TSlideBar::tsBar2},
                       {TSlideBar::tsStdHBar, TSlideBar::tsStdVBar},
                       {TSlideBar::tsStdRight, TSlideBar::tsStdDown},
                       {TSlideBar::tsCircle1, TSlideBar::tsCircle1}}) {
    bar->SetThumbStyle(p.vertical);
    bar->SetOrientation(TSlideBar::orHorizontal);
    EXPECT_EQ(bar->ThumbStyle(), p.horizontal);
    bar->SetOrientation(TSlideBar::orVertical);
    EXPECT_EQ(bar->ThumbStyle(), p.vertical);
  }
  // Without a swap the style stays.
  bar->SetThumbStyle(TSlideBar::tsBar1);
  bar->SetOrientation(TSlideBar::orVertical);
  EXPECT_EQ(bar->ThumbStyle(), TSlideBar::tsBar1);
}

TEST_F(SlideBarTest, OrientationByShape) {
  Make();
  bar->SetBounds(20, 10, 200, 20);
  EXPECT_EQ(bar->Orientation(), TSlideBar::orHorizontal);
  EXPECT_EQ(bar->ThumbStyle(), TSlideBar::tsBar3);  // a resize never swaps the thumb
  EXPECT_EQ(bar->Width(), 200);
  bar->SetBounds(20, 10, 30, 30);
  EXPECT_EQ(bar->Orientation(), TSlideBar::orHorizontal);  // square: horizontal
  bar->SetBounds(20, 10, 30, 31);
  EXPECT_EQ(bar->Orientation(), TSlideBar::orVertical);
  bar->SetBounds(20, 10, 40, 40);
  EXPECT_EQ(bar->Orientation(), TSlideBar::orHorizontal);
}

TEST_F(SlideBarTest, OrientationAndStyleOutsideTheirEnumerationsAreIgnored) {
  Make();
  bar->SetOrientation(static_cast<TSlideBar::TOrientation>(2));
  bar->SetStyle(static_cast<TSlideBar::TBarStyle>(-1));
  EXPECT_EQ(bar->Orientation(), TSlideBar::orVertical);
  EXPECT_EQ(bar->Style(), TSlideBar::bsLowered);
  EXPECT_EQ(bar->Width(), 15);
}

TEST_F(SlideBarTest, ThicknessAndStepsThroughTheControl) {
  Make();
  for (int t : {0, 13, 255}) {
    bar->SetThickness(static_cast<uint8_t>(t));
    EXPECT_EQ(bar->Thickness(), 2) << t;
  }
  bar->SetThickness(12);
  EXPECT_EQ(bar->Thickness(), 12);
  bar->SetMax(5);
  EXPECT_EQ(bar->StepPage(), 1);
  EXPECT_EQ(bar->StepLine(), 1);
  bar->SetMax(30);
  EXPECT_EQ(bar->StepPage(), 3);
  bar->SetMax(100);
  bar->SetStepPage(10);
  bar->SetStepLine(20);
  EXPECT_EQ(bar->StepLine(), 20);
  EXPECT_EQ(bar->StepPage(), 20);
  bar->SetStepPage(0);
  EXPECT_EQ(bar->StepPage(), 20);
}

TEST_F(SlideBarTest, CurrentLabel) {
  Make();
  TStringList lines;
  lines.Add("low");
  lines.Add("high");
  bar->SetLabels(&lines);
  lines.Clear();  // the control holds its own copy
  bar->SetMin(1);
  bar->SetPosition(2);
  EXPECT_EQ(bar->CurrentLabel(), "high");
  bar->SetPosition(3);
  EXPECT_EQ(bar->CurrentLabel(), "<Un-Defined>");
  bar->SetMin(0);
  bar->SetPosition(0);
  bar->SetMin(1);
  EXPECT_EQ(bar->CurrentLabel(), "<Un-Defined>");
}

TEST_F(SlideBarTest, ThumbStyles) {
  Make();
  // Every style loads an image of its table size and a mask at least as large.
  for (int s = 0; s < sliders::kThumbStyleCount; ++s) {
    bar->SetThumbStyle(static_cast<TSlideBar::TThumbStyle>(s));
    const sliders::ThumbInfo* info = sliders::Thumb(s);
    EXPECT_EQ(bar->ThumbBitmap()->Width(), info->Width) << info->Image;
    EXPECT_EQ(bar->ThumbBitmap()->Height(), info->Height) << info->Image;
    EXPECT_EQ(bar->ThumbMaskBitmap()->Width(), info->Width) << info->Mask;
    EXPECT_EQ(bar->ThumbMaskBitmap()->Height(), info->Height + (s == TSlideBar::tsStdDown ? 1 : 0)) << info->Mask;
    EXPECT_EQ(bar->HalfWidth(), info->Width / 2);
    EXPECT_EQ(bar->HalfHeight(), info->Height / 2);
  }
}

TEST_F(SlideBarTest, SameThumbStyleLoadsNothingAndDoesNotRepaint) {
  Make();
  const HBITMAP image = bar->ThumbBitmap()->Handle();
  fx.form->Canvas()->Brush()->SetColor(kMarker);
  fx.form->Canvas()->FillRect(bar->BoundsRect());
  bar->SetThumbStyle(TSlideBar::tsBar3);
  EXPECT_EQ(bar->ThumbBitmap()->Handle(), image);
  EXPECT_EQ(At(7, 50), kMarker);
  bar->SetThumbStyle(TSlideBar::tsBar4);  // a new one repaints
  EXPECT_EQ(At(7, 50), clSilver);
}

TEST_F(SlideBarTest, BadThumbStyleRaisesAndIsStored) {
  Make();
  try {
    bar->SetThumbStyle(static_cast<TSlideBar::TThumbStyle>(18));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TSlideBar.SetThumbStyle: Bad value");
  }
  EXPECT_EQ(static_cast<int>(bar->ThumbStyle()), 18);
  EXPECT_EQ(bar->ThumbBitmap()->Width(), 10);  // the last images stay
  EXPECT_THROW(bar->SetThumbStyle(static_cast<TSlideBar::TThumbStyle>(-1)), Exception);
  bar->SetThumbStyle(TSlideBar::tsCircle1);
  EXPECT_EQ(bar->ThumbBitmap()->Width(), 8);
}

// The thumb on screen is (background AND mask) OR image, for every style,
// over a trench with ticks. The background is what a full repaint draws
// where the thumb stood, with the thumb elsewhere; image and mask are read
// from the module here, independently of the control.
TEST_F(SlideBarTest, CompositeOfEveryThumbStyle) {
  Make(20, 10, 40, 300);
  bar->SetTickColor(clRed);
  for (int s = 0; s < sliders::kThumbStyleCount; ++s) {
    const sliders::ThumbInfo* info = sliders::Thumb(s);
    bar->SetThumbStyle(static_cast<TSlideBar::TThumbStyle>(s));
    bar->SetPosition(10);
    const TRect thumb = bar->ThumbRect();
    const auto shown = fx.Grab(thumb.Offset(bar->Left(), bar->Top()));
    bar->SetPosition(100);  // far away, no overlap
    ASSERT_TRUE(thumb.Intersect(bar->ThumbRect()).IsEmpty()) << info->Image;
    bar->Refresh();
    const auto background = fx.Grab(thumb.Offset(bar->Left(), bar->Top()));
    TBitmap image, mask;
    image.SetHandle(LoadBitmapA(zudadaru::Instance(), info->Image));
    mask.SetHandle(LoadBitmapA(zudadaru::Instance(), info->Mask));
    int ticksUnder = 0;
    for (int y = 0; y < thumb.Height(); ++y)
      for (int x = 0; x < thumb.Width(); ++x) {
        const auto b = static_cast<uint32_t>(background->GetPixelColor(x, y));
        const auto m = static_cast<uint32_t>(mask.GetPixelColor(x, y));
        const auto i = static_cast<uint32_t>(image.GetPixelColor(x, y));
        ticksUnder += b == static_cast<uint32_t>(clRed);
        ASSERT_EQ(static_cast<uint32_t>(shown->GetPixelColor(x, y)), (b & m) | i)
            << info->Image << " at " << x << "," << y;
      }
    if (info->Width > 14) {
      EXPECT_GT(ticksUnder, 0) << info->Image << ": the ticks lie under the wide thumbs";
    }
  }
}

TEST_F(SlideBarTest, CircleCornersShowWhatLiesBeneath) {
  Make(20, 10, 40, 300);
  bar->SetThumbStyle(TSlideBar::tsCircle1);
  bar->SetPosition(100);
  bar->Refresh();
  bar->SetPosition(10);
  const TRect t = bar->ThumbRect();
  const auto shown = fx.Grab(t.Offset(bar->Left(), bar->Top()));
  bar->SetPosition(100);
  const auto beneath = fx.Grab(t.Offset(bar->Left(), bar->Top()));
  const TPoint corners[] = {{0, 0}, {1, 0}, {0, 1}, {7, 0}, {6, 0}, {7, 1},
                            {0, 7}, {1, 7}, {0, 6}, {7, 7}, {6, 7}, {7, 6}};
  for (const TPoint p : corners)
    EXPECT_EQ(shown->GetPixelColor(p.X, p.Y), beneath->GetPixelColor(p.X, p.Y)) << p.X << "," << p.Y;
}

TEST_F(SlideBarTest, FocusEventsAndRepaints) {
  Make();
  int enters = 0, exits = 0;
  bar->OnEnter = [&](TObject*) { ++enters; };
  bar->OnExit = [&](TObject*) { ++exits; };
  auto* other = fx.Make<TSlideBar>(100, 10, 15, 100);
  fx.Paint();
  bar->SetFocus();
  other->SetFocus();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // Nothing in the picture depends on the focus.
  const auto unfocused = Picture();
  bar->SetFocus();
  EXPECT_TRUE(SamePictures(unfocused.get(), Picture().get()));
}

TEST_F(SlideBarTest, HandCursorOnlyAtRunTimeWhenAsked) {
  Make();
  bar->SetCursor(crCross);
  Mouse(WM_MOUSEMOVE, 7, 20);
  EXPECT_NE(GetCursor(), bar->HandCursorHandle());
  bar->SetHandCursor(true);
  Mouse(WM_MOUSEMOVE, 7, 21);
  EXPECT_EQ(GetCursor(), bar->HandCursorHandle());
  const TCursorShape* shape = GetCursorShape(bar->HandCursorHandle());
  ASSERT_NE(shape, nullptr);
  bar->SetDesigning(true, false);
  Mouse(WM_MOUSEMOVE, 7, 22);
  EXPECT_NE(GetCursor(), bar->HandCursorHandle());
}

TEST_F(SlideBarTest, MouseEnterAndLeaveOncePerCrossing) {
  Make();
  int enters = 0, leaves = 0;
  bar->OnMouseEnter = [&](TObject*) { ++enters; };
  bar->OnMouseLeave = [&](TObject*) { ++leaves; };
  for (int round = 0; round < 3; ++round) {
    fx.form->HostMouse(WM_MOUSEMOVE, 5, 5, {});
    Mouse(WM_MOUSEMOVE, 7, 20);
    Mouse(WM_MOUSEMOVE, 8, 30);
    fx.form->HostMouse(WM_MOUSEMOVE, 150, 300, {});
  }
  EXPECT_EQ(enters, 3);
  EXPECT_EQ(leaves, 3);
}

TEST_F(SlideBarTest, DesignTimePositionRepaintsWithoutOnChange) {
  Make();
  bar->SetDesigning(true, false);
  bar->SetFlashColor(true);
  bar->SetPosition(50);
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(bar->FocusColor(), 0x00F8FF00);  // the tint of position 1
  bar->SetPosition(500);
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(changes, 0);
}

TEST_F(SlideBarTest, WithoutASurfaceThePositionIsKeptAndReported) {
  TSlideBar loose(nullptr);
  int n = 0;
  loose.OnChange = [&](TObject*) { ++n; };
  loose.SetPosition(40);
  loose.SetTickColor(clRed);
  loose.SetOrientation(TSlideBar::orHorizontal);
  loose.SetOrientation(TSlideBar::orVertical);
  loose.SetFlashColor(true);
  loose.SetPosition(60);
  EXPECT_EQ(loose.Position(), 60);
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(loose.BackgroundBitmap()->Empty());
  // Placed later, it paints the thumb at its position.
  loose.SetParent(fx.form);
  loose.SetBounds(120, 10, 15, 100);
  fx.Paint();
  EXPECT_EQ(loose.ThumbRect().Top, 100 - 57 - 5);
  loose.SetParent(nullptr);
}

TEST_F(SlideBarTest, ZeroSpanAndTinyShapesDrawWithoutFailing) {
  Make();
  bar->SetMin(5);
  bar->SetMax(5);
  bar->SetPosition(5);
  EXPECT_EQ(bar->ThumbRect().Top, 95);
  bar->SetFlashColor(true);
  bar->SetPosition(5);
  bar->SetBounds(20, 10, 2, 2);
  fx.Paint();
  Mouse(WM_LBUTTONDOWN, 1, 1, {ssLeft});
  Mouse(WM_MOUSEMOVE, 1, 0, {ssLeft});
  Mouse(WM_LBUTTONUP, 1, 0);
  EXPECT_EQ(bar->Position(), 5);
  bar->SetBounds(20, 10, 0, 0);
  fx.Paint();
  bar->SetPosition(5);
}

TEST_F(SlideBarTest, PublishedPropertiesInDeclarationOrder) {
  Make();
  const ClassInfo& info = GetClassInfo<TSlideBar>();
  std::vector<std::string> own;
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TSlideBar") own.push_back(p.Name());
  const std::vector<std::string> want = {
      "Enabled",     "FocusColor",     "TicksColor", "HandCursor", "Labels",     "Max",          "Min",
      "Orientation", "ParentShowHint", "Position",   "PopupMenu",  "ShowHint",   "Style",        "TabStop",
      "TabOrder",    "Thickness",      "ThumbStyle", "Ticks",      "FlashColor", "OnMouseEnter", "OnMouseLeave",
      "Frequency",   "StepLine",       "StepPage",   "Visible",    "OnChange",   "OnEnter",      "OnExit",
      "OnKeyDown",   "OnKeyUp",        "OnKeyPress"};
  EXPECT_EQ(own, want);
  // A new slider equals its declared defaults: nothing of its own is written
  // but the properties without one.
  for (const PropInfo& p : info.Properties()) {
    if (p.DeclaringClass() != "TSlideBar" || p.Kind() == PropKind::Event || !p.HasDefault()) continue;
    EXPECT_TRUE(p.IsDefault(bar)) << p.Name();
  }
  EXPECT_FALSE(info.FindProperty("StepPage")->HasDefault());
  EXPECT_FALSE(info.FindProperty("Labels")->HasDefault());
}

}  // namespace

namespace {

// Every thumb style on a vertical and a horizontal slider, a raised one, a
// tinted one and a thick one, as one reference picture.
TEST(SlideBarGallery, LooksRight) {
  zd_test::FormFixture fx{18 * 30 + 10, 330, kFace};
  for (int s = 0; s < sliders::kThumbStyleCount; ++s) {
    auto* v = fx.Make<TSlideBar>(5 + 30 * s, 5, 28, 120);
    v->SetThumbStyle(static_cast<TSlideBar::TThumbStyle>(s));
    v->SetPosition(10 + 5 * s);
    auto* h = fx.Make<TSlideBar>(5 + 30 * (s % 9) * 2, 135 + 30 * (s / 9), 58, 28);
    h->SetThumbStyle(static_cast<TSlideBar::TThumbStyle>(s));
    h->SetPosition(90 - 5 * s);
  }
  auto* raised = fx.Make<TSlideBar>(5, 200, 300, 30);
  raised->SetStyle(TSlideBar::bsRaised);
  raised->SetThickness(6);
  raised->SetFrequency(10);
  raised->SetPosition(30);
  auto* tinted = fx.Make<TSlideBar>(5, 240, 300, 30);
  tinted->SetThumbStyle(TSlideBar::tsStdDown);
  tinted->SetFlashColor(true);
  tinted->SetThickness(4);
  fx.Paint();
  tinted->SetPosition(70);
  tinted->SetPosition(71);
  auto* ticked = fx.Make<TSlideBar>(5, 280, 300, 40);
  ticked->SetTickColor(clNavy);
  ticked->SetThumbStyle(TSlideBar::tsDiamond2);
  ticked->SetFrequency(5);
  ticked->SetMin(-20);
  ticked->SetMax(20);
  fx.Paint();
  ticked->SetPosition(-5);
  zd_test::ExpectMatchesReference(fx.Surface(), "sliders", "slidebar_gallery");
}

}  // namespace

namespace {

// A form written and read again gives back the sliders as they were; a new
// slider writes only the properties without a declared default.
TEST(SliderStreaming, RoundTrip) {
  std::unique_ptr<TForm> root(new TForm(nullptr));
  root->SetName("F");
  auto* bar = new TSlideBar(root.get());
  bar->SetName("Bar");
  bar->SetParent(root.get());
  auto* plain = new TSlideBar(root.get());
  plain->SetName("Plain");
  plain->SetParent(root.get());
  auto* naked = new TNakedSlider(root.get());
  naked->SetName("Naked");
  naked->SetParent(root.get());
  bar->SetBounds(4, 5, 200, 20);  // horizontal by shape
  bar->SetMin(-50);
  bar->SetMax(50);
  bar->SetPosition(-20);
  bar->SetStepLine(3);
  bar->SetThumbStyle(TSlideBar::tsStdDown);
  bar->SetTicks(false);
  bar->SetFlashColor(true);
  bar->SetTickColor(clNavy);
  TStringList lines;
  lines.Add("a");
  lines.Add("b c");
  bar->SetLabels(&lines);
  naked->SetBounds(10, 40, 15, 120);
  naked->SetThumbStyle(TNakedSlider::tsCircle1);
  naked->SetFrequency(7);
  naked->SetPosition(30);

  const std::string text = WriteForm(root.get());
  const size_t plainAt = text.find("object Plain: TSlideBar");
  const size_t nakedAt = text.find("object Naked: TNakedSlider");
  ASSERT_NE(plainAt, std::string::npos) << text;
  const std::string plainText = text.substr(plainAt, nakedAt - plainAt);
  for (const char* absent : {"Max", "Min", "Position", "ThumbStyle", "Ticks", "FocusColor", "Frequency", "StepLine"})
    EXPECT_EQ(plainText.find(std::string("    ") + absent + " ="), std::string::npos) << absent << "\n" << plainText;
  EXPECT_NE(plainText.find("StepPage = 10"), std::string::npos) << plainText;

  std::unique_ptr<TComponent> back(ReadForm(text, "roundtrip.dfm"));
  auto* bar2 = dynamic_cast<TSlideBar*>(back->FindComponent("Bar"));
  auto* naked2 = dynamic_cast<TNakedSlider*>(back->FindComponent("Naked"));
  ASSERT_NE(bar2, nullptr);
  ASSERT_NE(naked2, nullptr);
  EXPECT_EQ(bar2->Orientation(), TSlideBar::orHorizontal);
  EXPECT_EQ(bar2->Width(), 200);
  EXPECT_EQ(bar2->Min(), -50);
  EXPECT_EQ(bar2->Max(), 50);
  EXPECT_EQ(bar2->Position(), -20);  // Max and Min come first, so the stored position is accepted
  EXPECT_EQ(bar2->StepLine(), 3);
  EXPECT_EQ(bar2->StepPage(), bar->StepPage());
  EXPECT_EQ(bar2->ThumbStyle(), TSlideBar::tsStdDown);
  EXPECT_FALSE(bar2->Ticks());
  EXPECT_TRUE(bar2->FlashColor());
  EXPECT_EQ(bar2->FocusColor(), bar->FocusColor());
  EXPECT_EQ(bar2->TicksColor(), clNavy);
  EXPECT_EQ(bar2->CurrentLabel(), "<Un-Defined>");
  ASSERT_EQ(bar2->Labels()->Count(), 2);
  EXPECT_EQ(bar2->Labels()->Strings(1), "b c");
  EXPECT_EQ(naked2->ThumbStyle(), TNakedSlider::tsCircle1);
  EXPECT_EQ(naked2->Frequency(), 7);
  EXPECT_EQ(naked2->Position(), 30);
  EXPECT_EQ(naked2->Height(), 120);
  EXPECT_EQ(WriteForm(back.get()), text);
}

}  // namespace

namespace {

// Whatever run of position changes (in range or not, by the setter, the
// moves, the keys and the mouse, with and without the flash colour), the
// thumb-only updates leave exactly the picture a full repaint draws, and
// every change is reported.
TEST(SlideBarThumbMoves, AlwaysAgreeWithAFullRepaint) {
  zd_test::FormFixture fx{120, 340, kFace};
  auto* bar = fx.Make<TSlideBar>(10, 10, 30, 300);
  bar->SetThumbStyle(TSlideBar::tsCircle1);
  fx.Paint();
  bar->SetFocus();
  int changes = 0, expected = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  std::mt19937 random(2024);
  const WORD keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
  for (int step = 0; step < 400; ++step) {
    switch (random() % 6) {
      case 0:
        bar->SetPosition(static_cast<int32_t>(random() % 130) - 15);
        ++expected;
        break;
      case 1: bar->MoveUp(static_cast<int32_t>(random() % 30) - 10); break;
      case 2: {
        const WORD key = keys[random() % 8];
        fx.form->HostKey(WM_KEYDOWN, key, {});
        ++expected;
        break;
      }
      case 3: {
        const int y = static_cast<int>(random() % 300);
        fx.form->HostMouse(WM_LBUTTONDOWN, 25, 10 + y, {ssLeft});
        fx.form->HostMouse(WM_MOUSEMOVE, 25, 10 + (y + 7) % 300, {ssLeft});
        fx.form->HostMouse(WM_LBUTTONUP, 25, 10 + (y + 7) % 300, {});
        ++expected;  // the release; the move counts only while dragging
        break;
      }
      case 4:
        if (random() % 4 == 0) bar->SetFlashColor(!bar->FlashColor());
        break;
      default: bar->SetStepLine(static_cast<int32_t>(random() % 12)); break;
    }
    if (step % 20 == 0) {
      const auto moved = fx.Grab(bar->BoundsRect());
      bar->Refresh();
      const auto full = fx.Grab(bar->BoundsRect());
      ASSERT_TRUE(SamePictures(moved.get(), full.get())) << "after step " << step;
    }
  }
  EXPECT_GE(changes, expected);
}

}  // namespace
