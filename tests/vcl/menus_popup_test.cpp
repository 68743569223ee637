// Pop-up menus on the screen: shown at the pointer over the controls,
// drawn by the platform, driven by keys and mouse while they hold the
// input, and closed before the chosen item's OnClick runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FormFixture.h"
#include "vcl/Embed.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"

namespace {

// A form with a red paint box that logs what reaches it, and a menu of
// five items: Open, a separator, a disabled one, a checked one, Last.
class MenuTest : public ::testing::Test {
protected:
  // Leaves a scene that is already painted once. The flat red lets one pixel tell the box from the
  // menu, while log, chosen and popups keep input that got through, choices and openings apart.
  void SetUp() override {
    box = f.Make<TPaintBox>(0, 0, 240, 180);
    box->OnPaint = [this](TObject*) {
      box->Canvas()->Brush()->SetColor(clRed);
      box->Canvas()->FillRect({0, 0, box->Width(), box->Height()});
    };
    box->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
      log.push_back(b == mbRight ? "down R" : "down");
    };
    box->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) {
      log.push_back(b == mbRight ? "up R" : "up");
    };
    f.form->OnKeyDown = [this](TObject*, unsigned short&, TShiftState) { log.push_back("key down"); };
    f.form->OnKeyUp = [this](TObject*, unsigned short&, TShiftState) { log.push_back("key up"); };
    f.form->OnKeyPress = [this](TObject*, char&) { log.push_back("char"); };
    // The form owns the menu and its items, so the fixture has no deletes of its own for them, and
    // freeing the form takes them along.
    menu = new TPopupMenu(f.form);
    const char* captions[] = {"Open", "-", "Disabled", "Checked", "Last"};
    for (int i = 0; i < 5; ++i) {
      items[i] = new TMenuItem(f.form);
      items[i]->SetCaption(captions[i]);
      // i is captured by value because the loop variable is gone by the time an item is chosen.
      // The pixel check reads origin, so a test that chooses an item must have opened the menu
      // with RightClick() at a point on the red box.
      items[i]->OnClick = [this, i](TObject* sender) {
        EXPECT_EQ(sender, items[i]);
        EXPECT_FALSE(menu->IsOpen()) << "the menu closes before OnClick";
        EXPECT_EQ(f.PixelRgb(origin.X, origin.Y), ColorToRGB(clRed)) << "the screen beneath is back";
        chosen.push_back(i);
      };
      menu->Items()->Add(items[i]);
    }
    // With the separator at index 1 and this item disabled, the indexes that can be chosen are 0,
    // 3 and 4.
    items[2]->SetEnabled(false);
    items[3]->SetChecked(true);
    menu->OnPopup = [this](TObject*) { ++popups; };
    box->SetPopupMenu(menu);
    f.Paint();
  }

  // Opens the menu with a right click at p; the menu's top-left corner is there.
  void RightClick(TPoint p) {
    // Kept for the pixel helpers and the OnClick check, which measure from this corner.
    origin = p;
    f.host.Click(p.X, p.Y, mbRight);
    // Drops whatever the opening click itself logged, so that an empty log later speaks only for
    // input sent while the menu was up.
    log.clear();
  }
  // Both sides are compared as RGB, since colours such as clHighlight name a system colour rather
  // than hold its value.
  bool Is(int x, int y, TColor c) const { return f.PixelRgb(x, y) == ColorToRGB(c); }
  // The menu's width: the run of its light top edge.
  int MenuWidth() const {
    // The run stops at the dark right edge, which still belongs to the menu, hence the 1 added at
    // the end: light from x = 30 to 89 stops at 90 and gives 61, the columns 30 to 90.
    int x = origin.X;
    while (x < f.Surface()->Width() && Is(x, origin.Y, cl3DLight)) ++x;
    return x - origin.X + 1;
  }
  // The rows of highlighted pixels in the column a little right of the frame.
  std::vector<int> HighlightRows() const {
    // Rows are gathered from top to bottom, so with one item highlighted front() is its top row
    // and back() its bottom one. An empty result means no highlight.
    std::vector<int> rows;
    for (int y = 0; y < f.Surface()->Height(); ++y)
      if (Is(origin.X + 6, y, clHighlight)) rows.push_back(y);
    return rows;
  }
  int Count(const TRect& r, TColor c) const {
    // Right and Bottom are exclusive, so an empty rectangle counts 0.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Is(x, y, c) ? 1 : 0;
    return n;
  }

  // The surface is larger than the 240 by 180 box, which leaves a strip of bare form to the right
  // and below.
  zd_test::FormFixture f{320, 240};
  TPaintBox* box = nullptr;
  TPopupMenu* menu = nullptr;
  TMenuItem* items[5] = {};
  std::vector<std::string> log;
  // Indexes into items, in the order their OnClick ran; a double choice would show as a second
  // entry.
  std::vector<int> chosen;
  int popups = 0;
  TPoint origin;
};

TEST_F(MenuTest, ARightClickShowsTheMenuAtThePointerInAPlainMenuLook) {
  RightClick({30, 20});
  EXPECT_EQ(popups, 1);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->PopupComponent(), box);
  // The other edges are found from the drawing itself, so the test does not depend on the font's
  // exact size.
  const int w = MenuWidth();
  EXPECT_GT(w, 40);
  EXPECT_TRUE(Is(30, 20, cl3DLight)) << "a raised frame: light at the top left";
  EXPECT_TRUE(Is(31, 21, clBtnHighlight));
  // Find the bottom edge down the left side.
  int bottom = 21;
  while (Is(30, bottom, cl3DLight)) ++bottom;
  EXPECT_TRUE(Is(30, bottom, cl3DDkShadow)) << "dark at the bottom";
  EXPECT_TRUE(Is(30 + w - 1, 25, cl3DDkShadow)) << "dark on the right";
  // Stays clear of the two frame lines on each side. For a width of 61 the columns run from 33 to
  // 87, while the frame takes 89 and 90.
  const TRect inside{33, 23, 30 + w - 3, bottom - 2};
  EXPECT_GT(Count(inside, clMenu), inside.Width() * inside.Height() / 2) << "the menu's face";
  EXPECT_GT(Count(inside, clMenuText), 20) << "the captions";
  EXPECT_GT(Count(inside, clBtnShadow), 20) << "the separator and the greyed item";
  EXPECT_EQ(Count(inside, clRed), 0) << "nothing of the box shows through";
  EXPECT_TRUE(HighlightRows().empty()) << "nothing is highlighted yet";
}

TEST_F(MenuTest, KeysMoveOverTheChoosableItemsAndEnterChoosesOnce) {
  RightClick({30, 20});
  f.host.PressKey(VK_DOWN);
  const std::vector<int> first = HighlightRows();
  ASSERT_FALSE(first.empty()) << "Down highlights the first item";
  f.host.PressKey(VK_DOWN);
  // The distance between the two tops shows the skipping. If the first highlight covers rows 23 to
  // 39, the next must start more than 32 rows below 23; a direct neighbour would start only 17
  // below.
  const std::vector<int> second = HighlightRows();
  ASSERT_FALSE(second.empty());
  // Past the separator and the disabled item: at least three rows further.
  EXPECT_GT(second.front() - first.front(), 2 * (first.back() - first.front()));
  f.host.PressKey(VK_UP);
  EXPECT_EQ(HighlightRows(), first) << "Up comes back over the same skipped items";
  // From the first item, Up goes round to index 4 and Down returns to index 0.
  f.host.PressKey(VK_UP);
  f.host.PressKey(VK_DOWN);
  EXPECT_EQ(HighlightRows(), first) << "wrapping around: Up from the first is Last, Down again the first";
  // One more Down lands on index 3, the checked item, which Enter then chooses.
  f.host.PressKey(VK_DOWN);
  f.host.PressKey(VK_RETURN);
  EXPECT_EQ(chosen, std::vector<int>{3});
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(log.empty()) << "no key reached the form: " << (log.empty() ? "" : log.front());
  f.host.PressKey('A');
  EXPECT_EQ(log, (std::vector<std::string>{"key down", "char", "key up"}))
      << "keys go to the form again once it is closed";
}

TEST_F(MenuTest, HoveringHighlightsAndAReleaseOnAnItemChoosesIt) {
  // This first opening only measures: the keyboard highlight gives the rows of Open. The menu is
  // then closed and opened at the same point, where the same rows hold for the mouse.
  RightClick({30, 20});
  f.host.PressKey(VK_DOWN);
  const std::vector<int> open = HighlightRows();
  ASSERT_FALSE(open.empty());
  f.host.PressKey(VK_ESCAPE);
  RightClick({30, 20});
  const int mid = (open.front() + open.back()) / 2;
  // x = 40 lies 10 pixels inside the menu's left edge.
  f.host.MouseMove(40, mid);
  EXPECT_EQ(HighlightRows(), open) << "the item under the pointer";
  f.host.MouseMove(200, 200);
  EXPECT_TRUE(HighlightRows().empty()) << "outside, nothing";
  f.host.MouseMove(40, mid);
  f.host.MouseDown(40, mid);
  EXPECT_TRUE(menu->IsOpen()) << "a press on an item does not choose yet";
  f.host.MouseUp(40, mid);
  EXPECT_EQ(chosen, std::vector<int>{0});
  EXPECT_TRUE(log.empty()) << "the box saw nothing: " << (log.empty() ? "" : log.front());
}

TEST_F(MenuTest, ReleasesOnASeparatorOrADisabledItemChooseNothing) {
  RightClick({30, 20});
  f.host.PressKey(VK_DOWN);
  const std::vector<int> open = HighlightRows();
  ASSERT_FALSE(open.empty());
  // Both points are worked out from the rows of Open. If it covers 23 to 39, line is 43 and
  // disabled is 39 + 8 + 1 + 8 = 56, which fits a separator of 8 rows (40 to 47) and the middle of
  // an equally tall item from 48 to 64. A change to the separator's height must be carried over
  // here.
  const int line = open.back() + 4, disabled = open.back() + 8 + 1 + (open.back() - open.front()) / 2;
  for (int y : {line, disabled}) {
    // The menu has to survive the first click, because it is not opened again for the second.
    f.host.Click(40, y);
    EXPECT_TRUE(menu->IsOpen());
  }
  EXPECT_TRUE(chosen.empty());
}

TEST_F(MenuTest, EscapeAndAClickOutsideCloseWithNoEvent) {
  // The whole surface without a menu, as the reference for both ways of closing.
  const auto before = f.Grab({0, 0, 320, 240});
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Escape" : "a click outside");
    RightClick({30, 20});
    if (way == 0) {
      f.host.PressKey(VK_ESCAPE);
    } else {
      // This point is on the box but outside the menu, so a click that leaked through would be
      // logged, as the last click of the test is.
      f.host.Click(200, 150);
    }
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(log.empty()) << "nothing reached the box or the form: " << (log.empty() ? "" : log.front());
    const auto after = f.Grab({0, 0, 320, 240});
    // Differences are summed so that a failure reports one count instead of one message per pixel.
    int differ = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) differ += before->GetPixelColor(x, y) != after->GetPixelColor(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << "the screen beneath is as it was";
  }
  f.host.Click(200, 150);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"})) << "clicks reach the box again";
}

TEST_F(MenuTest, PopupFromCodeFitsOnTheSurfaceAndStaysOverPaintingBeneath) {
  // Only 5 pixels remain to the right and below, so the menu has to shift until its dark corner
  // falls on the last pixel, (319, 239).
  menu->Popup(315, 235);
  EXPECT_EQ(popups, 1);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_TRUE(Is(319, 239, cl3DDkShadow)) << "moved left and up to fit";
  EXPECT_FALSE(Is(319, 239 - 30, clRed));
  // Two ways of painting are tried under the open menu: Invalidate() followed by a paint, then
  // Repaint() with the host's clock moved on.
  box->Invalidate();
  f.Paint();
  EXPECT_TRUE(Is(319, 239, cl3DDkShadow)) << "the menu stays on top of what is painted beneath";
  box->Repaint();
  f.host.Advance(1);
  EXPECT_TRUE(Is(319, 239, cl3DDkShadow));
  menu->CloseUp();
  // No paint is asked for after CloseUp(), so closing alone must restore both the box's last pixel
  // and the bare form in the corner.
  EXPECT_TRUE(Is(239, 179, clRed));
  EXPECT_TRUE(Is(319, 239, clBtnFace));
}

TEST_F(MenuTest, WithoutAutoPopupOrWithoutItemsNothingIsShown) {
  // With AutoPopup off not even OnPopup runs; with it on and all items hidden, OnPopup runs once
  // but no menu opens.
  menu->SetAutoPopup(false);
  f.host.Click(30, 20, mbRight);
  EXPECT_EQ(popups, 0);
  EXPECT_FALSE(menu->IsOpen());
  menu->SetAutoPopup(true);
  for (TMenuItem* item : items) item->SetVisible(false);
  f.host.Click(30, 20, mbRight);
  EXPECT_EQ(popups, 1) << "OnPopup runs";
  EXPECT_FALSE(menu->IsOpen()) << "but there is nothing to show";
  EXPECT_TRUE(Is(30, 20, clRed));
}

TEST_F(MenuTest, FreeingTheMenuOrAnItemWhileOpenClosesIt) {
  RightClick({30, 20});
  // The menu closes at once, but the pixels beneath are checked only after a paint.
  delete items[4];
  EXPECT_FALSE(menu->IsOpen());
  f.Paint();
  EXPECT_TRUE(Is(30, 20, clRed)) << "the next paint puts the box back";
  RightClick({30, 20});
  // From here on the fixture's menu pointer dangles and must not be used; box is asked for its
  // reference instead.
  delete menu;
  EXPECT_EQ(box->PopupMenu(), nullptr);
  f.host.PressKey('A');
  EXPECT_EQ(log.size(), 3u) << "the keys are the form's again";
  f.Paint();
  EXPECT_TRUE(Is(30, 20, clRed));
}

TEST_F(MenuTest, AFormFreedWhileItsMenuIsOpenLeavesNothingBehind) {
  RightClick({30, 20});
  // There is nothing to compare afterwards: the test passes if the key and the click below run
  // without touching the freed form or menu.
  delete f.form;
  f.form = nullptr;
  f.host.Show(nullptr);
  f.host.PressKey(VK_DOWN);
  f.host.Click(10, 10);
}

// The embedded host hands the program the surface: the menu is in its frame.
TEST(MenuEmbedded, TheMenuIsInTheFramesTheProgramReads) {
  // Declared before the form, so the form is destroyed while its host still exists.
  TEmbeddedHost host;
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  auto* menu = new TPopupMenu(&form);
  auto* item = new TMenuItem(&form);
  item->SetCaption("Item");
  int clicks = 0;
  item->OnClick = [&](TObject*) { ++clicks; };
  menu->Items()->Add(item);
  form.SetPopupMenu(menu);
  TRect framed;
  host.OnFrame = [&](const TRect& r) { framed = r; };
  host.Show(&form);
  // Forgets the frame that Show() reported, so that the area checked below comes from the mouse
  // input. OnFrame keeps only the latest rectangle.
  framed = {};
  host.MouseMove(20, 30);
  host.MouseDown(20, 30, mbRight);
  host.MouseUp(20, 30, mbRight);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_TRUE(framed.Contains({20, 30})) << "the menu's area is reported";
  // Row 30, column 20, at 4 bytes a pixel. The bytes lie in the order blue, green, red, which is
  // why red is compared with px[2].
  const uint8_t* px = host.Pixels() + 30 * host.Stride() + 20 * 4;
  const COLORREF light = ColorToRGB(cl3DLight);
  EXPECT_EQ(px[2], GetRValue(light));
  EXPECT_EQ(px[1], GetGValue(light));
  EXPECT_EQ(px[0], GetBValue(light));
  host.PressKey(VK_DOWN);
  host.PressKey(VK_RETURN);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(menu->IsOpen());
}

}  // namespace
