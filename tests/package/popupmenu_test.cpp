// The package's controls that publish PopupMenu: a form naming a menu on
// each reads, writes back the same and reads again, and a right click on a
// meter shows its menu, whose items are chosen with the mouse and the keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rtl/TypInfo.h"
#include "support/ControlTest.h"
#include "vcl/Host.h"
#include "vcl/Menus.h"
#include "vcl/Streaming.h"

namespace {

// The root is cast to TForm, so text whose root is another class gives a null pointer. The caller
// owns the form and, through it, the components the text names.
std::unique_ptr<TForm> Read(const std::string& text) {
  ReadFormOptions options;
  // kMenu names Item1Click, a handler this test never defines; the option lets such a name
  // through, so the text can still be read and written back.
  options.AcceptUnknownHandlers = true;
  return std::unique_ptr<TForm>(dynamic_cast<TForm*>(ReadForm(text, "menus.dfm", options)));
}

const char* const kMenu =
    "  object Menu1: TPopupMenu\n"
    "    object Item1: TMenuItem\n"
    "      Caption = 'First'\n"
    "      OnClick = Item1Click\n"
    "    end\n"
    "  end\n";

TEST(PopupMenuProperty, EachPublishingClassReadsWritesAndReadsItAgain) {
  // The class, and the properties its table has right before and after PopupMenu.
  struct Case {
    const char* cls;
    const char* before;
    const char* after;
  };
  // A null third entry means that PopupMenu has to be the last property of the class's table.
  const Case cases[] = {
      {"TFreeButton", "OnDblClick", nullptr},        {"TAnalogMeter", "ParentShowHint", "ShowHint"},
      {"TPhaseMeter", "ParentShowHint", "ShowHint"}, {"TSlideBar", "Position", "ShowHint"},
      {"TNakedSlider", "Position", "ShowHint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    const ClassInfo* info = FindClass(c.cls);
    ASSERT_NE(info, nullptr);
    const auto& props = info->Properties();
    // The table's size stands for "not found", which the ASSERT_LT below turns into a failure.
    size_t at = props.size();
    for (size_t i = 0; i < props.size(); ++i)
      if (props[i].Name() == "PopupMenu") at = i;
    ASSERT_LT(at, props.size()) << "published";
    EXPECT_EQ(props[at].Kind(), PropKind::Reference);
    // The index is unsigned, so at - 1 would wrap round if PopupMenu came first.
    ASSERT_GT(at, 0u);
    EXPECT_EQ(props[at - 1].Name(), c.before);
    if (c.after != nullptr) {
      ASSERT_LT(at + 1, props.size());
      EXPECT_EQ(props[at + 1].Name(), c.after);
    } else {
      EXPECT_EQ(at + 1, props.size()) << "the table ends with it";
    }

    // The control comes before kMenu in the text, so its PopupMenu names a component that the
    // reader has not met yet and must be linked up later.
    const std::string text = std::string("object F: TForm\n  Width = 200\n  Height = 150\n  object C: ") + c.cls +
                             "\n    Left = 10\n    Top = 10\n    Width = 60\n    Height = 40\n    PopupMenu = Menu1\n"
                             "  end\n" +
                             kMenu + "end\n";
    auto form = Read(text);
    auto* control = dynamic_cast<TControl*>(form->FindComponent("C"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->PopupMenu(), form->FindComponent("Menu1"));
    const std::string written = WriteForm(form.get());
    EXPECT_NE(written.find("    PopupMenu = Menu1\n"), std::string::npos) << written;
    auto again = Read(written);
    // The second writing is compared with the first, not with the hand-written text, which need
    // not hold every property the writer puts out.
    EXPECT_EQ(WriteForm(again.get()), written);
    // The reference has to lead to the menu of the newly read form, not to the first form's, which
    // is still alive here.
    EXPECT_EQ(dynamic_cast<TControl*>(again->FindComponent("C"))->PopupMenu(), again->FindComponent("Menu1"));
  }
}

// A meter on a form with a menu of two items, on the headless host.
class MeterMenu : public ::testing::Test {
protected:
  void SetUp() override {
    form = Read(
        "object F: TForm\n  Width = 240\n  Height = 200\n"
        "  object Meter: TAnalogMeter\n    Left = 10\n    Top = 10\n    Width = 200\n    Height = 170\n"
        "    PopupMenu = Menu1\n  end\n"
        "  object Menu1: TPopupMenu\n"
        "    object Item1: TMenuItem\n      Caption = 'Peak hold'\n    end\n"
        "    object Item2: TMenuItem\n      Caption = 'Reset'\n    end\n"
        "  end\nend\n");
    menu = dynamic_cast<TPopupMenu*>(form->FindComponent("Menu1"));
    for (int i = 0; i < 2; ++i) {
      auto* item = menu->Items()->Items(i);
      // The index is captured by value because the handler runs long after the loop has ended;
      // chosen thus records which items fired, in order.
      item->OnClick = [this, i](TObject*) { chosen.push_back(i); };
    }
    host.Show(form.get());
    host.PaintPending();
  }
  // The form is destroyed before the host, as members go in reverse order of declaration, so the
  // host must let go of it first.
  void TearDown() override { host.Show(nullptr); }
  COLORREF Pixel(int x, int y) const { return static_cast<COLORREF>(form->Surface()->GetPixelColor(x, y)); }
  // The right and bottom edges are exclusive: {63, 53, 80, 85} covers 17 by 32 pixels.
  int Count(const TRect& r, TColor c) const {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Pixel(x, y) == ColorToRGB(c) ? 1 : 0;
    return n;
  }

  THeadlessHost host;
  std::unique_ptr<TForm> form;
  TPopupMenu* menu = nullptr;
  std::vector<int> chosen;
};

TEST_F(MeterMenu, ARightClickOnTheMeterShowsItsMenuInTheHostsPicture) {
  // Kept row by row; the loop after the click walks the same 60 by 40 area in the same order, so i
  // pairs each pixel with its earlier colour.
  std::vector<COLORREF> before;
  for (int y = 50; y < 90; ++y)
    for (int x = 60; x < 120; ++x) before.push_back(Pixel(x, y));
  host.Click(60, 50, mbRight);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->PopupComponent(), form->FindComponent("Meter"));
  EXPECT_EQ(Pixel(60, 50), ColorToRGB(cl3DLight)) << "the frame's corner at the pointer";
  int changed = 0;
  for (int y = 50, i = 0; y < 90; ++y)
    for (int x = 60; x < 120; ++x, ++i) changed += Pixel(x, y) != before[static_cast<size_t>(i)] ? 1 : 0;
  EXPECT_GT(changed, 300) << "the menu covers the meter's face";
  EXPECT_GT(Count({63, 53, 80, 85}, clMenu), 17 * 32 / 2) << "the menu's face left of the captions";
  EXPECT_GT(Count({63, 53, 140, 85}, clMenuText), 20) << "its captions";
}

TEST_F(MeterMenu, AnItemChosenWithTheMouseOrTheKeysRaisesItsClickOnce) {
  host.Click(60, 50, mbRight);
  // The first Down lands on item 0 and the second on item 1, so Enter records 1.
  host.PressKey(VK_DOWN);
  host.PressKey(VK_DOWN);
  host.PressKey(VK_RETURN);
  EXPECT_EQ(chosen, std::vector<int>{1});
  host.Click(60, 50, mbRight);
  // This point is 20 right of and 10 below the menu's corner, which lies on the first item.
  host.MouseMove(80, 60);
  host.MouseDown(80, 60);
  host.MouseUp(80, 60);
  EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(MeterMenu, EscapeAndAnOutsideClickCloseWithNoEvent) {
  host.Click(60, 50, mbRight);
  host.PressKey(VK_ESCAPE);
  EXPECT_FALSE(menu->IsOpen());
  host.Click(60, 50, mbRight);
  // The meter ends at x = 210 and y = 180, so this point is on the bare form, clear of both meter
  // and menu.
  host.Click(230, 190);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
